// The calibration record and its defaults.
#include "instrument/CalibrationRecord.h"

#include "instrument/StoreHooks.h"

TCalibrationRecord Calibration = {};

void SetCalibrationDefaults() {
  TCalibrationRecord& c = Calibration;
  c.AltitudeCalibration = 0;
  c.AsiCalibration = 100;
  c.AsiZero = 0;
  c.VoltsCalibration = 100;
  c.OatCalibration = 0;
  c.VsiCalibration = 100;
  c.MapCalibration = 0;
  for (int k = 0; k < 4; ++k) c.AnalogCurrentZero[k] = 2048;
  c.CurrentZero = 2048;
}

void PowerOnCalibrationRecord() {
  OnLoadCalibration();
  SetCalibrationDefaults();
}

void ResetCalibrationRecord() {
  // Value-initialization zeroes every field, including both current zeros and the percent factors,
  // so the record holds 0 rather than the defaults until PowerOnCalibrationRecord runs.
  Calibration = {};
}
