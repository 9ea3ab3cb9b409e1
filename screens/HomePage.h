// The home page: the nine home screens, the screen ring, the two pop-up slots and GoHome.
#pragma once

#include <cstdint>

#include "display/Page.h"

constexpr uint8_t HomeScreenCount = 9;

extern uint8_t HomeScreenIndex; // home screen shown, 0..8

// Pop-up slots. A pop-up is a page-like function drawn over the home screen while its
// countdown (one-second steps, counted down by the time base) is non-zero; it handles
// PendingKey itself. Open one by storing it and setting the countdown to 10; it closes
// itself by setting the countdown to 0. A slot always holds a function (NoPopup at start).
extern PageFunction PopupA; // drawn first; nothing fills it in this system
extern uint8_t PopupACountdown;
extern PageFunction PopupB;
extern uint8_t PopupBCountdown;

extern uint8_t HomeInfoPanelMode;  // information panel of the VFR screens 3 and 4
extern uint8_t QuickMenuItemCount; // rows of the quick menu opened by the menu key

// The pop-up that draws nothing and takes no key.
void NoPopup();

void ShowHomePage();
// Move HomeScreenIndex (already stepped by one) on to the first enabled screen, downward
// or upward with wrap; with no screen enabled the index stays.
void SelectPrevEnabledScreen();
void SelectNextEnabledScreen();
// The way back to the home page from every other page.
void GoHome();

// Power-on: home screen 0.
void PowerOnHomePage();
