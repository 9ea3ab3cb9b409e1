// The arc dial of the engine monitor: colour bands by a scale's limits and a needle. The
// manifold-pressure and RPM dials draw on it.
#pragma once

#include <cstdint>

// One dial scale with its limits, in the units of the value shown.
struct TDialScale {
  int64_t Value, Min, Max, LowAlarm, LowCaution, HighCaution, HighAlarm;
};

// A dial of span degrees from startAngle (screen angles, clockwise): bands red, yellow,
// green, yellow, red by the limits, each end clamped to the dial, then the needle (white
// from hubRadius to the band, black across it), clamped to the dial's ends. mirror -1
// reflects x about cx. A scale without width draws nothing.
void DrawArcDial(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t bandWidth, uint16_t hubRadius,
                 int16_t startAngle, int16_t span, int8_t mirror, const TDialScale& scale);
