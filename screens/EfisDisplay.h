// The flight screens of the home page: the flight display over the whole width, or split
// into columns 0..339 beside the engine column or the HSI.
#pragma once

#include <cstdint>

#include "screens/WidgetLayout.h"

// Where the flight display's parts stand; x positions unless named otherwise.
struct EfisLayout {
  int16_t clipRight;             // ClipRight while the display draws
  uint16_t horizonXMax, cx;      // the horizon's last column and the attitude's centre
  uint16_t tapeXStart, tapeXEnd; // the heading tape's columns
  uint8_t tapeDivisor;           // its scale
  uint16_t tapeHalfSpan;         // and half its span
  uint16_t altitudeTape, baroBox, densityAltitude, vsi, gLoad;
  uint16_t windX, windY, arrowX, arrowY;
  uint8_t arrowSize;
  uint16_t coLevel;
  bool split;        // columns 340..479 are cleared for what stands beside
  TapeReadout tapes; // the readouts of the altitude and airspeed tapes
};

inline constexpr EfisLayout EfisFullWidthLayout = {
    480, 479, 240, 60, 418, 70, 36, 347, 409,   382,
    385, 369, 359, 40, 359, 85, 1,  382, false, TapeReadout::Large};
inline constexpr EfisLayout EfisSplitLayout = {
    353, 352, 170, 60, 278, 40, 22, 210, 269,  264,
    245, 251, 250, 35, 250, 70, 0,  264, true, TapeReadout::Compact};

// "EFIS DISPLAY" (full width).
void DrawEfisDisplay(const EfisLayout& layout);
// "EFIS/EMS DISPLAY": the display (split) and the engine column.
void DrawEfisEmsScreen(const EfisLayout& layout);
// "EFIS/HSI DISPLAY": the display (split), the HSI and the navigation panel.
void DrawEfisHsiScreen(const EfisLayout& layout);
