// Sunrise and sunset for the date of the instrument clock and the present GPS position.
#pragma once

#include <cstdint>

// Result of the last ComputeSunTime: local decimal hours, not brought back into 0..24.
// Not finite (NaN) when the sun does not rise or set that day (polar day or night).
extern float SunTime;
// Program start: 0.
void ResetSunTimes();

// which: 1 sunrise, any other value sunset.
void ComputeSunTime(uint8_t which);
