// The min/max record: the highest and lowest values of the measurements since the last
// reset, each in the display unit it had when it was taken. Run-time only.
#pragma once

#include <cstdint>

struct TMinMaxRecord {
  uint16_t MaxAirspeed;
  uint16_t MinVolts;
  uint16_t MaxVolts;
  int32_t MaxAltitude;
  int16_t MinOat;
  int16_t MaxOat;
  int16_t MinMap;
  int16_t MaxMap;
  int16_t MinGForce;
  int16_t MaxGForce;
  uint16_t MaxWindSpeed;   // raised by the wind readout of the EFIS screens
  uint16_t MaxGroundSpeed; // raised by the GPS decoders
  int32_t MaxRpm1;
  int32_t MaxRpm2;       // Rpm2 at the last reset (nothing raises it)
  int16_t MaxEgtCht[16]; // channels 0..11; 12..15 unused
  int16_t MaxAnalogPressure[4];
  int16_t MaxAnalogTemp[4];
  int16_t MinAnalogCurrent[4];
  int16_t MaxAnalogCurrent[4];
  int16_t MaxFuelPressure;
  int16_t MinCurrent;
  int16_t MaxCurrent;
};

extern TMinMaxRecord MinMax;

// Copies the present measurements into the record (power-on and RESET on the MIN/MAX
// pop-up); afterwards every minimum equals its maximum.
void ResetMinMax();
// Power-on: the record reset from the present measurements.
void PowerOnMinMax();
// Program start: every entry 0.
void ResetMinMaxRecord();

// Strict updates used by the processors: the entry takes the value only when it is
// greater (smaller), and each change is followed by OnMinMaxChanged.
void RaiseMax(uint16_t& entry, uint16_t value);
void RaiseMax(int16_t& entry, int16_t value);
void RaiseMax(int32_t& entry, int32_t value);
void LowerMin(uint16_t& entry, uint16_t value);
void LowerMin(int16_t& entry, int16_t value);
