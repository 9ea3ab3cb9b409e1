// Home screens 3 and 4: the round flight dials over the whole display, or packed into
// columns 0..340 beside the engine column, each with its information panel in the lower
// left chosen by HomeInfoPanelMode.
#pragma once

#include <cstdint>

// Where the parts both VFR screens draw stand.
struct VfrLayout {
  uint16_t altimeterX;
  uint16_t headingX, headingY;
  uint16_t densityX, densityY;
  uint8_t vsiLarge;
  uint16_t vsiX, vsiY;
  uint16_t fixTagX;
  uint16_t windX, windY;
};
inline constexpr VfrLayout VfrFullLayout = {393, 197, 170, 165, 0, 1, 240, 67, 450, 224, 205};
inline constexpr VfrLayout VfrNarrowLayout = {267, 151, 0, 178, 35, 0, 267, 217, 317, 178, 85};

// "VFR DISPLAY" over the whole display (VfrFullLayout).
void DrawVfrDisplay(const VfrLayout& layout);
// The left part of "VFR/EMS DISPLAY" (x 0..340, VfrNarrowLayout); the engine column
// follows.
void DrawVfrDisplayNarrow(const VfrLayout& layout);
// The screens' own keys on the home page: 4 switches the information panel (screen 3
// between two, screen 4 through three), "+" and "-" step the altimeter setting.
void VfrScreenKeys(uint8_t key);
void VfrEngineScreenKeys(uint8_t key);
