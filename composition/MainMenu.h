// MAIN MENU and the two tile menus under it, EFIS SETUP and EMS SETUP.
#pragma once

#include <cstdint>

#include "display/Page.h"

void ShowMainMenuPage();
void ShowEfisSetupMenuPage();
void ShowEmsSetupMenuPage();

// BACK of the pages directly under MAIN MENU: MAIN MENU with `tile` highlighted.
void GoMainMenu(uint8_t tile);
// BackToTile of display/Page.h: the menu whose `nth` tile opening `page` is found first
// (MAIN MENU, then EFIS SETUP, then EMS SETUP), with that tile highlighted; MAIN MENU is
// entered through GoMainMenu. A page that no tile opens stays.
void BackToMenuTile(PageFunction page, uint8_t nth);
