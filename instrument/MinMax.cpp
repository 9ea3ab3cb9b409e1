// The min/max record and its reset.
#include "instrument/MinMax.h"

#include "instrument/AirData.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Engine.h"
#include "instrument/GpsState.h"
#include "instrument/RawInputs.h"
#include "instrument/StoreHooks.h"

TMinMaxRecord MinMax = {};

void ResetMinMax() {
  TMinMaxRecord& m = MinMax;
  m.MaxAirspeed = Airspeed;
  m.MinVolts = m.MaxVolts = Volts;
  m.MaxAltitude = Altitude;
  m.MinOat = m.MaxOat = Oat;
  m.MinMap = m.MaxMap = Map;
  m.MinGForce = m.MaxGForce = GForce;
  m.MaxWindSpeed = WindSpeed;
  m.MaxGroundSpeed = Gps.GroundSpeed;
  m.MaxRpm1 = Rpm1;
  m.MaxRpm2 = Rpm2;
  for (int i = 0; i < EngineChannelCount; ++i) m.MaxEgtCht[i] = EgtCht[i];
  for (int k = 0; k < AnalogChannelCount; ++k) {
    m.MaxAnalogPressure[k] = AnalogPressure[k];
    m.MaxAnalogTemp[k] = AnalogTemperature[k];
    m.MinAnalogCurrent[k] = m.MaxAnalogCurrent[k] = AnalogCurrentAmps[k];
  }
  m.MaxFuelPressure = FuelPressure;
  m.MinCurrent = m.MaxCurrent = CurrentAmps;
}

void PowerOnMinMax() {
  ResetMinMax();
}

void ResetMinMaxRecord() {
  MinMax = {};
}

namespace {

template <typename T> void Raise(T& entry, T value) {
  if (value > entry) {
    entry = value;
    OnMinMaxChanged();
  }
}

template <typename T> void Lower(T& entry, T value) {
  if (value < entry) {
    entry = value;
    OnMinMaxChanged();
  }
}

} // namespace

void RaiseMax(uint16_t& entry, uint16_t value) {
  Raise(entry, value);
}
void RaiseMax(int16_t& entry, int16_t value) {
  Raise(entry, value);
}
void RaiseMax(int32_t& entry, int32_t value) {
  Raise(entry, value);
}
void LowerMin(uint16_t& entry, uint16_t value) {
  Lower(entry, value);
}
void LowerMin(int16_t& entry, int16_t value) {
  Lower(entry, value);
}
