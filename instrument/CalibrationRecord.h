// The sensor calibration record. It lives in memory only (not in the settings file);
// the calibration pages edit it and power-on writes its defaults.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct TCalibrationRecord {
  int8_t AltitudeCalibration;    // added to the static-pressure reading
  uint8_t AsiCalibration;        // airspeed factor, percent
  uint16_t AsiZero;              // pitot reading stored as zero, subtracted from the reading
  uint8_t VoltsCalibration;      // bus-voltage factor, percent
  int8_t OatCalibration;         // degrees C added to the OAT
  uint8_t VsiCalibration;        // vertical-speed factor, percent
  int8_t MapCalibration;         // added to the manifold-pressure reading
  uint16_t AnalogCurrentZero[4]; // zero of a current sensor on channel 0..3, reading x 16
  uint16_t CurrentZero;          // zero of the dedicated current input, reading x 16
};

#pragma pack(pop)

static_assert(sizeof(TCalibrationRecord) == 18);
static_assert(offsetof(TCalibrationRecord, AltitudeCalibration) == 0);
static_assert(offsetof(TCalibrationRecord, AsiCalibration) == 1);
static_assert(offsetof(TCalibrationRecord, AsiZero) == 2);
static_assert(offsetof(TCalibrationRecord, VoltsCalibration) == 4);
static_assert(offsetof(TCalibrationRecord, OatCalibration) == 5);
static_assert(offsetof(TCalibrationRecord, VsiCalibration) == 6);
static_assert(offsetof(TCalibrationRecord, MapCalibration) == 7);
static_assert(offsetof(TCalibrationRecord, AnalogCurrentZero) == 8);
static_assert(offsetof(TCalibrationRecord, CurrentZero) == 16);

extern TCalibrationRecord Calibration;

// Writes the calibration defaults (factors 100 %, offsets 0, current zeros 2048).
void SetCalibrationDefaults();
// Power-on: the load hook, then the defaults over whatever it loaded.
void PowerOnCalibrationRecord();
// Program start: every field 0.
void ResetCalibrationRecord();
