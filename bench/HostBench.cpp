// Passes per second of the firmware loop without a window: each pass as the headless
// driver runs it (inputs, the page, the clock, the decoders, the frame copied out as
// presented).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchHost.h"
#include "display/FrameBuffer.h"
#include "host/HostCore.h"

namespace {

void BM_HeadlessPass(benchmark::State& state) {
  TestHost host;
  HostCore core(host);
  PowerOnPastStartup(host, core);
  for (auto _ : state) core.RunPass();
  state.SetItemsProcessed(state.iterations());
  state.counters["passes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessPass);
} // namespace
