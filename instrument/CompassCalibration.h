// The compass unit's calibration state: the in-flight calibration's progress (started and
// ended on COMPASS SETUP, shown over the home page while it runs), the acknowledgements
// of its commands and its magnetometer readings. No compass unit is connected in this
// system: nothing sets the acknowledgements, the error flag or the readings.
#pragma once

#include <cstdint>

extern uint8_t CompassCalibrating;
extern uint16_t CompassCalCount;
extern uint16_t CompassCalFit; // tenths of a percent

extern uint8_t CompassAckStart;     // START DEVIATION CALIBRATE acknowledged
extern uint8_t CompassAckCalibrate; // the end of the deviation calibration acknowledged
extern uint8_t CompassCommError;    // 1: the unit does not communicate, no wait is made
extern int16_t MagnetometerEw;
extern int16_t MagnetometerNs;
extern int16_t MagnetometerZ;
// EW max, EW min, NS max, NS min, Z min, Z max seen during the deviation calibration.
extern int16_t MagnetometerRange[6];

// Program start: no calibration running, nothing acknowledged, every reading 0.
void ResetCompassCalibration();
