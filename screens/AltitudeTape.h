// The altitude tape at the right of the flight screens: a moving scale of 2 units per
// pixel, the altitude bug, and a readout frame at row 136 whose digits roll like a drum
// counter. Home screen 0 draws the large readout, the split screens the compact one.
#pragma once

#include <cstdint>

void DrawAltitudeTape(uint16_t x);
// The scale of the tape: its ticks and labels and the altitude bug (part of
// DrawAltitudeTape).
void DrawAltitudeScale(uint16_t x);
void DrawAltitudeBugGlyph(uint16_t x, uint8_t colour, uint16_t y);
// The rolling digits of the readout (part of DrawAltitudeTape).
void DrawAltitudeDigits(uint16_t x);
// The digit that follows c on a drum: '0' after '9', '1' after a blank, else the next code.
char NextDrumDigit(char c);
