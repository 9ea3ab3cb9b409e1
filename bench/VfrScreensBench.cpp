// Cost of one pass of the VFR screens 3 and 4 beside the EFIS screen 0 and the engine
// page 5: the measurement processors of the pass, then the screen drawn, in a climb with a
// valid GPS, an active destination and the wind shown; and the same screens as whole
// firmware passes of a powered instrument.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchHost.h"
#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "host/HostCore.h"
#include "instrument/Fuel.h"
#include "instrument/GpsState.h"
#include "instrument/Measurements.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/AttitudeIndicator.h"
#include "screens/EfisDisplay.h"
#include "screens/EngineDisplay.h"
#include "screens/VfrDisplay.h"

namespace {

uint8_t BenchFrame[ScreenBytes];

void SetUpClimb() {
  MagneticHeading = TrueHeading = 87;
  AhrsValid = CompassValid = 1;
  Pitch = 5, Bank = 15;
  AltitudeRaw = 3000;
  AirspeedRaw = 400;
  VoltsRaw = 1600;
  OatRaw = 2400;
  VsiRaw = 500;
  GpsValid = 1;
  Gps.FixType = 3;
  Gps.GroundSpeedMph = Gps.GroundSpeed = 95;
  Gps.Track = Gps.MagneticTrack = 90;
  NavActive = 1;
  TargetBearing = TargetCourse = 92;
  TargetDistance = 42;
  Settings.WindDisplay = 1;
  Settings.CoMonitor = 1;
}

void DrawScreen0() {
  DrawEfisDisplay(EfisFullWidthLayout);
}
void DrawScreen3() {
  DrawVfrDisplay(VfrFullLayout);
}
void DrawScreen4() {
  DrawVfrDisplayNarrow(VfrNarrowLayout);
  DrawEmsColumn();
}
void DrawScreen5() {
  DrawEmsDisplay();
}

// state.range(0): the screen; state.range(1): HomeInfoPanelMode.
template <void (*Draw)()> void BM_ScreenPass(benchmark::State& state) {
  PowerOnForDrawing(BenchFrame);
  SetUpClimb();
  HomeScreenIndex = static_cast<uint8_t>(state.range(0));
  HomeInfoPanelMode = static_cast<uint8_t>(state.range(1));
  for (auto _ : state) {
    UpdateMeasurements();
    UpdateAnalogChannels();
    Draw();
    benchmark::DoNotOptimize(BenchFrame[ScreenBytes / 2]);
  }
  HomeInfoPanelMode = 0;
  FrameBuffer = nullptr;
}
BENCHMARK_TEMPLATE(BM_ScreenPass, DrawScreen0)->Args({0, 0})->Name("Screen0Pass");
BENCHMARK_TEMPLATE(BM_ScreenPass, DrawScreen3)->Args({3, 0})->Args({3, 1})->Name("Screen3Pass");
BENCHMARK_TEMPLATE(BM_ScreenPass, DrawScreen4)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Name("Screen4Pass");
BENCHMARK_TEMPLATE(BM_ScreenPass, DrawScreen5)->Args({5, 0})->Name("Screen5Pass");

// A whole firmware pass of a powered instrument on the screen.
void BM_FirmwarePass(benchmark::State& state) {
  TestHost host;
  HostCore core(host);
  PowerOnPastStartup(host, core);
  HomeScreenIndex = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) core.RunPass();
  state.counters["passes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  core.FormDestroy();
}
BENCHMARK(BM_FirmwarePass)->Arg(0)->Arg(3)->Arg(4)->Arg(5)->Name("FirmwarePassOnScreen");

} // namespace
