// The navigation database: building the nearest index at a few positions and a full
// identifier search, on the sample card's airports, on 250,000 synthetic waypoints and on
// a hostile file of 1,000,000 whose every tile entry claims all of them. The roads of the
// pages too: the GOTO/NEAREST page opened from the home page, and one step of the SEARCH
// page's rotary (each step searches again).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "NavDbBuilder.h"
#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "instrument/GpsState.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/WaypointFile.h"

namespace fs = std::filesystem;

namespace {

// Every tile entry of a database claims all of its records, from record 0.
std::string ClaimingAllRecords(std::string bytes) {
  uint32_t count, index;
  std::memcpy(&count, bytes.data() + NavDbRecordCountOffset, 4);
  std::memcpy(&index, bytes.data() + NavDbTileIndexOffset, 4);
  const uint32_t first = 0;
  for (uint32_t t = 0; t < NavDbTileCount; ++t) {
    std::memcpy(&bytes[index + t * NavDbTileEntrySize], &count, 4);
    std::memcpy(&bytes[index + t * NavDbTileEntrySize + 4], &first, 4);
  }
  return bytes;
}

// A working folder with SDCARD/ holding the database asked for (each made on its first
// use); entered while a benchmark runs.
class BenchCard {
public:
  BenchCard() {
    root_ = fs::temp_directory_path() / ("pelora-navbench-" + std::to_string(getpid()));
    fs::create_directories(root_ / "SDCARD");
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~BenchCard() {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  void Use(const std::string& which) {
    const fs::path file = root_ / which;
    if (!fs::exists(file)) {
      if (which == "sample.nvb")
        fs::copy_file(fs::path(PELORA_SOURCE_DIR) / "card/NAVIDATA.NVB", file);
      else if (which == "synthetic.nvb")
        WriteFileBytes(file.string(), BuildNavDatabase(SyntheticWaypoints(250000)));
      else if (which == "hostile.nvb")
        WriteFileBytes(file.string(),
                       ClaimingAllRecords(BuildNavDatabase(SyntheticWaypoints(1000000))));
    }
    fs::copy_file(file, root_ / "SDCARD/NAVIDATA.NVB", fs::copy_options::overwrite_existing);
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
  PowerOnSettingsRecord();
  SdCardPresent = 1;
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

uint8_t BenchFrame[ScreenBytes];

// Home key 2: the nearest index built from the database and the user file, and the
// GOTO/NEAREST page's first pass.
void BM_NearestRoad(benchmark::State& state, const char* which) {
  Open(which, Positions[0]);
  FrameBuffer = BenchFrame;
  for (auto _ : state) {
    OpenNearestPage(ShowNearestPage);
    CurrentPage();
    benchmark::DoNotOptimize(BenchFrame[ScreenBytes / 2]);
  }
  CloseDatabaseFile();
  CloseUserWaypointFile();
  FrameBuffer = nullptr;
}

// One rotary step on the SEARCH WAYPOINTS page: the pass that takes the key, then the
// pass that searches for the text it gave. The steps go between "1" and "2", which no
// identifier begins with, so each search walks the whole database.
void BM_SearchStep(benchmark::State& state, const char* which) {
  Open(which, Positions[0]);
  FrameBuffer = BenchFrame;
  OpenNearestPage(ShowNearestPage);
  PendingKey = 3; // SEARCH
  CurrentPage();
  CurrentPage(); // the first search, for "A"
  SearchText[0] = '1';
  uint8_t key = 7;
  for (auto _ : state) {
    PendingKey = key;
    CurrentPage();
    CurrentPage();
    key = key == 7 ? 8 : 7;
    benchmark::DoNotOptimize(SearchResultCount);
  }
  CloseDatabaseFile();
  CloseUserWaypointFile();
  FrameBuffer = nullptr;
}

BENCHMARK_CAPTURE(BM_Nearest, sample, "sample.nvb")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Nearest, synthetic250k, "synthetic.nvb")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Nearest, hostile1M, "hostile.nvb")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, sample, "sample.nvb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, synthetic250k, "synthetic.nvb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, hostile1M, "hostile.nvb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NearestRoad, sample, "sample.nvb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NearestRoad, hostile1M, "hostile.nvb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchStep, sample, "sample.nvb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchStep, hostile1M, "hostile.nvb")->Unit(benchmark::kMillisecond);

} // namespace
