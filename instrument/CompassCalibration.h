// The in-flight compass calibration's progress: started and ended on COMPASS SETUP, shown
// over the home page while it runs.
#pragma once

#include <cstdint>

extern uint8_t CompassCalibrating;
extern uint16_t CompassCalCount;
extern uint16_t CompassCalFit; // tenths of a percent
