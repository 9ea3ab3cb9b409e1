// The cost of the headless driver's "shot": the home page written as a PNG file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchHost.h"
#include "display/FrameBuffer.h"
#include "host/HostCore.h"
#include "tools/headless/PngShot.h"

namespace {

void BM_HeadlessShot(benchmark::State& state) {
  TestHost host;
  HostCore core(host);
  PowerOnPastStartup(host, core);
  core.RunPass();
  const std::string path = "bench-shot.png";
  for (auto _ : state)
    if (!WriteFramePng(path, FrameBuffer)) state.SkipWithError("cannot write the shot");
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessShot)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
