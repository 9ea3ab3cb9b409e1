// The airspeed tape at the left edge of the flight screens: a moving scale with colour
// bands for the V-speeds and a pointer box at row 136 with the present airspeed, large on
// the full-width flight display, compact on the split one.
#pragma once

#include <cstdint>

#include "screens/WidgetLayout.h"

void DrawAirspeedTape(TapeReadout readout);
void DrawAirspeedPointerBox(uint8_t colour, TapeReadout readout);
void DrawAirspeedDigits(const char* text, uint8_t colour, TapeReadout readout);
// Speed units per pixel of the tape: AsiSpan x (1/219) x AsiInView x 0.01 in single
// precision; a span or view of 0 takes its factory value instead.
float AirspeedTapeScale();
