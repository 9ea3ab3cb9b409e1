// Home screens 3 and 4: the round flight dials over the whole display, or packed into
// columns 0..340 beside the engine column, each with its information panel in the lower
// left chosen by HomeInfoPanelMode.
#pragma once

#include <cstdint>

// Home screen 3, "VFR DISPLAY".
void DrawVfrDisplay();
// The left part of home screen 4, "VFR/EMS DISPLAY" (x 0..340); the engine column follows.
void DrawVfrDisplayNarrow();
// The screens' own keys on the home page: 4 switches the information panel (screen 3
// between two, screen 4 through three), "+" and "-" step the altimeter setting.
void VfrScreenKeys(uint8_t key);
void VfrEngineScreenKeys(uint8_t key);
// "Fuel at WPT:" and the fuel left at the destination, while one is active.
void DrawFuelAtWaypoint(uint16_t x, uint16_t y);
