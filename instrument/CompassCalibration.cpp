// The compass unit's calibration state.
#include "instrument/CompassCalibration.h"

uint8_t CompassCalibrating = 0;
uint16_t CompassCalCount = 0;
uint16_t CompassCalFit = 0;

uint8_t CompassAckStart = 0;
uint8_t CompassAckCalibrate = 0;
uint8_t CompassCommError = 0;
int16_t MagnetometerEw = 0;
int16_t MagnetometerNs = 0;
int16_t MagnetometerZ = 0;
int16_t MagnetometerRange[6] = {};

void ResetCompassCalibration() {
  CompassCalibrating = 0;
  CompassCalCount = CompassCalFit = 0;
  CompassAckStart = CompassAckCalibrate = CompassCommError = 0;
  MagnetometerEw = MagnetometerNs = MagnetometerZ = 0;
  // Every field returns to 0, including all six range entries, so no count, fit or extreme of an
  // earlier calibration remains.
  for (int16_t& r : MagnetometerRange) r = 0;
}
