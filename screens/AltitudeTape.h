// The altitude tape at the right of the flight screens: a moving scale of 2 units per
// pixel, the altitude bug, and a readout frame at row 136 whose digits roll like a drum
// counter, large on the full-width flight display, compact on the split one.
#pragma once

#include <cstdint>

#include "screens/WidgetLayout.h"

void DrawAltitudeTape(uint16_t x, TapeReadout readout);
// The scale of the tape: its ticks and labels and the altitude bug (part of
// DrawAltitudeTape).
void DrawAltitudeScale(uint16_t x, TapeReadout readout);
void DrawAltitudeBugGlyph(uint16_t x, uint8_t colour, uint16_t y);
// The rolling digits of the readout (part of DrawAltitudeTape).
void DrawAltitudeDigits(uint16_t x, TapeReadout readout);
