// The round flight dials of the VFR screens: airspeed with its coloured arcs, the
// altimeter with its setting box and three needles, vertical speed in two sizes and the
// G meter with its minimum and maximum marks. Each takes its centre (and size) from the
// layout that places it.
#pragma once

#include <cstdint>

// Airspeed dial, radius 66.
void DrawAsi(uint16_t x, uint16_t y);
// Altimeter dial, radius 66.
void DrawAltimeter(uint16_t x, uint16_t y);
// Vertical speed dial: small (radius 53) when large is 0, else large (radius 65).
void DrawVsi(uint8_t large, uint16_t x, uint16_t y);
// G meter, radius 54.
void DrawGMeter(uint16_t cx, uint16_t cy);

// The dial angle of an airspeed on the airspeed dial: 330 degrees for AsiSpan, never
// past the needle's stop at 340, 0 without a span.
uint16_t AsiDialAngle(uint32_t speed);
