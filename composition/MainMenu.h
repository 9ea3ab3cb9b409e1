// MAIN MENU and the two tile menus under it, EFIS SETUP and EMS SETUP.
#pragma once

#include <cstdint>

#include "display/Page.h"

void ShowMainMenuPage();
void ShowEfisSetupMenuPage();
void ShowEmsSetupMenuPage();

// BACK of the pages directly under MAIN MENU: MAIN MENU with `tile` highlighted.
void GoMainMenu(uint8_t tile);
// Where a tile stands: the page of its tile menu and its place there.
struct MenuTile {
  PageFunction menu; // null: no tile opens the page
  uint8_t tile;
};
// The `nth` tile opening `page` (counted in each menu) in the first menu that has it: MAIN
// MENU, then EFIS SETUP, then EMS SETUP.
MenuTile FindMenuTile(PageFunction page, uint8_t nth);
// BackToTile of display/Page.h: the menu of FindMenuTile's tile, with that tile
// highlighted; MAIN MENU is entered through GoMainMenu. A page that no tile opens stays.
void BackToMenuTile(PageFunction page, uint8_t nth);
