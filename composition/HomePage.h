// The home page: the screen of the ring, its overlays and its keys; and the way home.
#pragma once

#include <cstdint>

#include "composition/HomeRing.h"
#include "display/Page.h"

// The home page's pass.
void ShowHomePage();

// Fills the page state's HomePage, GoHome and BackToTile with the composition's home page,
// its way home and the tile menus' way back (power-on does it, and InstallHomePage; tests
// do it after ResetPageState).
void ConnectPages();
// Window creation: the pages connected, the home page the current and the return page.
void InstallHomePage();
