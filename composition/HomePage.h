// The home page: the nine home screens of the ring and their keys. Its state (the screen
// index, the pop-up slots) and the way home are in display/Page.h.
#pragma once

#include <cstdint>

#include "display/Page.h"
#include "instrument/SettingsRecord.h"

// One screen of the ring for each enable flag of the settings.
constexpr uint8_t HomeScreenCount = sizeof(TSettingsRecord::ScreenEnabled);

// The page state's HomePage, the way home and BACK to a tile filled with the composition's
// pages (window creation and power-on do it; tests do it after ResetPageState).
void ConnectPages();
// The home page's pass.
void ShowHomePage();

// Move HomeScreenIndex (already stepped by one) on to the first enabled screen, downward
// or upward with wrap; with no screen enabled the index stays.
void SelectPrevEnabledScreen();
void SelectNextEnabledScreen();
