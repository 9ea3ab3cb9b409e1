// The run-time bugs and the level-pitch offset: set by the home pop-ups, drawn by the
// flight screens, reset at power-on.
#pragma once

#include <cstdint>

extern int16_t HeadingBug;  // degrees 0..359
extern int32_t AltitudeBug; // feet
extern int16_t PitchOffset; // level-pitch offset, degrees

// Power-on: heading bug 0, altitude bug 1000 ft, no pitch offset.
void PowerOnBugs();
// Program start: the same values.
void ResetBugs();
