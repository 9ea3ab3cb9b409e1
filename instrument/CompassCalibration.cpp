// The in-flight compass calibration's progress.
#include "instrument/CompassCalibration.h"

uint8_t CompassCalibrating = 0;
uint16_t CompassCalCount = 0;
uint16_t CompassCalFit = 0;
