// Cost of one pass of each flight screen: the measurement processors of the pass, then the
// whole screen drawn, in a banked climb with a valid GPS and an active destination.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchHost.h"
#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "instrument/Bugs.h"
#include "instrument/GpsState.h"
#include "instrument/Measurements.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/AttitudeIndicator.h"
#include "screens/EfisDisplay.h"

namespace {

uint8_t BenchFrame[ScreenBytes];

void SetUpFlight(uint8_t screen) {
  PowerOnForDrawing(BenchFrame);
  HomeScreenIndex = screen;
  Pitch = 5;
  Bank = 15;
  Slip = 3;
  TurnRate = 6;
  AhrsValid = CompassValid = 1;
  MagneticHeading = TrueHeading = 87;
  HeadingBug = 95;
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
  std::strcpy(TargetName, "LFPG");
  TargetBearing = TargetCourse = 92;
  TargetDistance = 42;
  CrossTrack = 7;
}

template <void (*Draw)(const EfisLayout&), const EfisLayout& Layout>
void BM_FlightScreenPass(benchmark::State& state) {
  SetUpFlight(static_cast<uint8_t>(state.range(0)));
  for (auto _ : state) {
    UpdateMeasurements();
    UpdateAnalogChannels();
    Draw(Layout);
    benchmark::DoNotOptimize(BenchFrame[ScreenBytes / 2]);
  }
  FrameBuffer = nullptr;
}
BENCHMARK_TEMPLATE(BM_FlightScreenPass, DrawEfisDisplay, EfisFullWidthLayout)
    ->Arg(0)
    ->Name("FlightScreen0Pass");
BENCHMARK_TEMPLATE(BM_FlightScreenPass, DrawEfisEmsScreen, EfisSplitLayout)
    ->Arg(1)
    ->Name("FlightScreen1Pass");
BENCHMARK_TEMPLATE(BM_FlightScreenPass, DrawEfisHsiScreen, EfisSplitLayout)
    ->Arg(2)
    ->Name("FlightScreen2Pass");

// The horizon alone, the heaviest part of a pass: the window painted whole.
void BM_DrawHorizon(benchmark::State& state) {
  SetUpFlight(0);
  for (auto _ : state) {
    DrawHorizon(240, 479);
    benchmark::DoNotOptimize(BenchFrame[0]);
  }
  FrameBuffer = nullptr;
}
BENCHMARK(BM_DrawHorizon);

} // namespace
