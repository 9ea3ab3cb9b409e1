// The cost of the engine monitor's screens: one firmware pass (measurements, the home
// page, clock and decoders) on home screen 5 (the engine page) and on screen 1 (the
// flight display beside the engine column), and the two compositions drawn alone. Every gauge is
// fitted: four EGT and four CHT channels, four auxiliary channels, the current and fuel-pressure
// inputs, both RPM dials and MAP.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchHost.h"
#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Trig.h"
#include "host/HostCore.h"
#include "instrument/SettingsRecord.h"
#include "screens/EngineDisplay.h"

namespace {

void FitEverything() {
  Settings.EgtChannels = 4, Settings.ChtChannels = 4, Settings.ChtProbe = 0;
  for (int k = 0; k < 4; ++k) Settings.AnalogFunction[k] = static_cast<uint8_t>(1 + k % 3);
  Settings.CurrentDisplay = 1, Settings.FuelPressureDisplay = 1;
  Settings.Rpm1DisplayMode = 0, Settings.Rpm2DisplayMode = 0, Settings.MapDisplay = 1;
}

// A powered instrument on the given home screen; state.range(0) is the screen.
void BM_HomeScreenPass(benchmark::State& state) {
  TestHost host;
  HostCore core(host);
  PowerOnPastStartup(host, core);
  FitEverything();
  HomeScreenIndex = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) core.RunPass();
  state.counters["passes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  core.FormDestroy();
}
BENCHMARK(BM_HomeScreenPass)->Arg(5)->Arg(1);

void BM_DrawComposition(benchmark::State& state) {
  std::vector<uint8_t> frame(ScreenBytes);
  uint8_t* const previous = FrameBuffer;
  ResetFirmware();
  FrameBuffer = frame.data();
  PowerOnSettingsRecord();
  PowerOnTrig(); // the dials and arcs need the sine table
  FitEverything();
  const bool page = state.range(0) == 5;
  HomeScreenIndex = static_cast<uint8_t>(state.range(0));
  for (auto _ : state) {
    if (page)
      DrawEmsDisplay();
    else
      DrawEmsColumn();
    benchmark::DoNotOptimize(frame.data());
  }
  FrameBuffer = previous;
}
// 5: DrawEmsDisplay; 1: DrawEmsColumn alone.
BENCHMARK(BM_DrawComposition)->Arg(5)->Arg(1);

} // namespace
