// What one firmware pass costs beside what writing the frame costs: a pass of every built
// home screen and of the main menu on a powered instrument, next to a memset and a memcpy
// of the 130560-byte frame. Each pass benchmark times its own copies of the frame after
// its passes and reports its cost as multiples of them ("x_memcpy", "x_memset"), so one
// run gives the ratios; both in the thread's CPU time, so that a busy machine's other
// work does not count. The flight screen is also timed at banks from 0 to 180 degrees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "bench/BenchHost.h"
#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "host/HostCore.h"

namespace {

// Bar positions at which the factory settings raise no alarm, so no overlay blinks.
constexpr struct {
  int bar;
  int32_t position;
} QuietBars[] = {{10, 1600}, {11, 2457}, {33, 1700}, {25, 200}, {26, 300}, {27, 200}, {43, 1500}};
constexpr int PitchBar = 1, BankBar = 2;

double ThreadNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e9 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec);
}

std::vector<uint8_t> CopySource(ScreenBytes, 7), CopyTarget(ScreenBytes);

// Nanoseconds of one memcpy (or memset) of the frame: the best of a few short rounds.
double FrameWriteNs(bool copy) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    constexpr int Count = 200;
    const double start = ThreadNs();
    for (int i = 0; i < Count; ++i) {
      if (copy)
        std::memcpy(CopyTarget.data(), CopySource.data(), ScreenBytes);
      else
        std::memset(CopyTarget.data(), i, ScreenBytes);
      benchmark::ClobberMemory();
    }
    best = std::min(best, (ThreadNs() - start) / Count);
  }
  return best;
}

void BM_FrameMemset(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    std::memset(CopyTarget.data(), ++value, ScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemset);

void BM_FrameMemcpy(benchmark::State& state) {
  for (auto _ : state) {
    std::memcpy(CopyTarget.data(), CopySource.data(), ScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

// A powered instrument past its start-up screens with quiet bars, in a banked climb.
struct PoweredInstrument {
  TestHost host;
  HostCore core{host};
  PoweredInstrument(int pitch, int bank) {
    PowerOnPastStartup(host, core);
    for (const auto& q : QuietBars) core.ScrollBarChange(q.bar, q.position);
    core.ScrollBarChange(PitchBar, pitch);
    core.ScrollBarChange(BankBar, bank);
    for (int i = 0; i < 30; ++i) core.RunPass(); // filtered readings settle
  }
  ~PoweredInstrument() { core.FormDestroy(); }
};

void TimePasses(benchmark::State& state, HostCore& core) {
  const double start = ThreadNs();
  for (auto _ : state) core.RunPass();
  const double passNs = (ThreadNs() - start) / static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = passNs / FrameWriteNs(true);
  state.counters["x_memset"] = passNs / FrameWriteNs(false);
}

// state.range(0) is the home screen.
void BM_PassOfHomeScreen(benchmark::State& state) {
  PoweredInstrument instrument(5, 15);
  HomeScreenIndex = static_cast<uint8_t>(state.range(0));
  instrument.core.RunPass();
  TimePasses(state, instrument.core);
}
// 0-2 the flight screens, 3 and 4 the VFR screens, 5 the engine page, 6 the power unit,
// 7 the GPS page, 8 the information screen.
BENCHMARK(BM_PassOfHomeScreen)->DenseRange(0, 8);

void BM_PassOfMainMenu(benchmark::State& state) {
  PoweredInstrument instrument(5, 15);
  // The menu key opens the quick menu, "-" moves from EXIT to MENU, the push opens it.
  for (int key : {6, 8, 6}) {
    instrument.core.KeyClick(key);
    instrument.core.RunPass();
  }
  TimePasses(state, instrument.core);
}
BENCHMARK(BM_PassOfMainMenu);

// Home screen 0 at pitch 5 and the bank state.range(0), in degrees.
void BM_PassOfFlightScreenAtBank(benchmark::State& state) {
  PoweredInstrument instrument(5, static_cast<int>(state.range(0)));
  HomeScreenIndex = 0;
  instrument.core.RunPass();
  TimePasses(state, instrument.core);
}
BENCHMARK(BM_PassOfFlightScreenAtBank)->DenseRange(0, 90, 15)->Arg(44)->Arg(46)->Arg(135)->Arg(180);

} // namespace
