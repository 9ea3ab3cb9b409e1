// The cost of the measurement processors in one firmware pass.
#include <benchmark/benchmark.h>

#include "composition/ResetFirmware.h"
#include "instrument/AirData.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/Fuel.h"
#include "instrument/Measurements.h"
#include "instrument/MinMax.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"

namespace {

void PowerOnWithLiveInputs() {
  ResetFirmware();
  PowerOnCalibrationRecord();
  PowerOnSettingsRecord();
  PowerOnAirData();
  PowerOnFuel();
  AltitudeRaw = 3218;
  AirspeedRaw = 1500;
  VoltsRaw = 1700;
  OatRaw = 2457;
  VsiRaw = 300;
  Rpm1Raw = 600;
  MapRaw = 1500;
  CjcRaw = 2400;
  for (int k = 0; k < 12; ++k) TcRaw[k] = static_cast<int16_t>(k < 6 ? 700 + k : 120 + k);
  Settings.EgtChannels = 6;
  Settings.ChtChannels = 6;
  Tank1Raw = 600;
  Flow1Raw = 30;
  AnalogInput1Raw = 720;
  AnalogInput2Raw = 300;
  AnalogInput3Raw = 500;
  AnalogInput4Raw = 2100;
  FuelPressureRaw = 1178;
  Settings.CurrentDisplay = 1;
  CurrentRaw = 400;
  ResetMinMax();
}

// Steps 4 to 6 of the pass: every processor, the analog channels and the fuel computer
// (its 4-second accumulation once per 40 ticks, one tick per pass here).
void BM_MeasurementPass(benchmark::State& state) {
  PowerOnWithLiveInputs();
  for (auto _ : state) {
    ++TickCount;
    UpdateMeasurements();
    UpdateAnalogChannels();
    benchmark::DoNotOptimize(Airspeed);
  }
}
BENCHMARK(BM_MeasurementPass);

} // namespace
