// The navigation database: building the nearest index at a few positions and a full
// identifier search, on the sample card's airports and on 250,000 synthetic waypoints.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "NavDbBuilder.h"
#include "composition/ResetFirmware.h"
#include "instrument/GpsState.h"
#include "instrument/SettingsRecord.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"

namespace fs = std::filesystem;

namespace {

// A working folder with SDCARD/ holding the database asked for; entered while a
// benchmark runs.
class BenchCard {
public:
  BenchCard() {
    root_ = fs::temp_directory_path() / ("pelora-navbench-" + std::to_string(getpid()));
    fs::create_directories(root_ / "SDCARD");
    fs::copy_file(fs::path(PELORA_SOURCE_DIR) / "card/NAVIDATA.NVB", root_ / "sample.nvb",
                  fs::copy_options::overwrite_existing);
    WriteFileBytes((root_ / "synthetic.nvb").string(),
                   BuildNavDatabase(SyntheticWaypoints(250000)));
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~BenchCard() {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  void Use(const char* which) {
    fs::copy_file(root_ / which, root_ / "SDCARD/NAVIDATA.NVB",
                  fs::copy_options::overwrite_existing);
  }

private:
  fs::path root_, previous_;
};

BenchCard& Card() {
  static BenchCard card;
  return card;
}

struct Position {
  const char* name;
  float latitude, longitude;
};
constexpr Position Positions[] = {
    {"Zurich", 47.46f, 8.55f},
    {"NewYork", 40.64f, -73.78f},
    {"DateLine", -17.7f, 179.5f},
    {"Greenwich", 51.48f, -0.5f},
};

void Open(const char* which, const Position& at) {
  Card().Use(which);
  ResetFirmware();
  SetFactoryDefaults();
  Gps.Latitude = at.latitude;
  Gps.Longitude = at.longitude;
}

void BM_Nearest(benchmark::State& state, const char* which) {
  const Position& at = Positions[state.range(0)];
  Open(which, at);
  state.SetLabel(at.name);
  for (auto _ : state) {
    BuildNearestFromDatabase();
    benchmark::DoNotOptimize(NearestCount);
  }
  CloseDatabaseFile();
}

// A key no identifier has walks every tile to its end.
void BM_Search(benchmark::State& state, const char* which) {
  Open(which, Positions[0]);
  BuildNearestFromDatabase();
  std::memcpy(SearchText, "Z9Z9Z9", 7);
  SearchLength = 6;
  for (auto _ : state) {
    SearchDatabaseByIdent();
    benchmark::DoNotOptimize(SearchResultCount);
  }
  CloseDatabaseFile();
}

BENCHMARK_CAPTURE(BM_Nearest, sample, "sample.nvb")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Nearest, synthetic250k, "synthetic.nvb")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, sample, "sample.nvb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, synthetic250k, "synthetic.nvb")->Unit(benchmark::kMillisecond);

} // namespace
