// The round flight dials of the VFR screens: airspeed with its coloured arcs, the
// altimeter with its setting box and three needles, vertical speed in two sizes and the
// G meter with its minimum and maximum marks. Each takes its centre (and size) from the
// layout that places it.
#pragma once

#include <cstdint>

// The unit of the vertical speed value, by VsiUnit (entry 0 for a value outside the table).
extern const char VsiUnitTexts[2][4];

// Airspeed dial, radius 66.
void DrawAsi(uint16_t x, uint16_t y);
// A radial line of thickness 3 from radius r to r - width at every whole dial angle
// d0..d1 - 1 (nothing when d1 is not above d0).
void FillDialArc(uint16_t cx, uint16_t cy, uint16_t r, uint16_t width, uint16_t d0, uint16_t d1,
                 uint8_t colour);
// The speed at that dial angle, rounded to a multiple of 10, at (x + dx, y + dy).
void DrawAsiScaleLabel(int16_t dialAngle, uint16_t x, uint16_t y, int16_t dx, int16_t dy,
                       uint8_t align);
// Altimeter dial, radius 66.
void DrawAltimeter(uint16_t x, uint16_t y);
// Vertical speed dial: small (radius 53) when large is 0, else large (radius 65).
void DrawVsi(uint8_t large, uint16_t x, uint16_t y);
// G meter, radius 54.
void DrawGMeter(uint16_t cx, uint16_t cy);

// The dial angle of an airspeed on the airspeed dial: 330 degrees for AsiSpan, never
// past the needle's stop at 340, 0 without a span.
uint16_t AsiDialAngle(uint32_t speed);
