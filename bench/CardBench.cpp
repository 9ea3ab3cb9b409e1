// The card calls as the pages make them, on a card folder in the temporary folder: a file
// found by a name of another case, a record appended in place, and a rewrite through its
// TEMP file (the pushes onto the card, fsync of the file and then of its folder, are most
// of that; an append changes no name, and pushes only its file), and a route renamed (the
// file moved and its folder pushed). And the driver's look at SDCARD before each line, with
// the card held: quiet, and after a hint of the watch (the working folder changed itself), when
// the road is walked again.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "display/CardFiles.h"
#include "host/CardFolder.h"

namespace fs = std::filesystem;

namespace {

// A working folder with SDCARD/ holding a waypoint file of four records; entered while a
// benchmark runs.
class BenchCardFolder {
public:
  BenchCardFolder() {
    root_ = fs::temp_directory_path() / ("pelora-cardbench-" + std::to_string(getpid()));
    fs::create_directories(root_ / "SDCARD");
    std::ofstream(root_ / "SDCARD" / "WAYPOINT.NVB", std::ios::binary) << std::string(192, 'w');
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~BenchCardFolder() {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

private:
  fs::path root_, previous_;
};

void BM_CardOpenByAnotherCase(benchmark::State& state) {
  BenchCardFolder folder;
  for (auto _ : state) {
    CardFile* file = CardOpen("SDCARD\\waypoint.nvb", "rb");
    if (!file) state.SkipWithError("cannot open the file");
    benchmark::DoNotOptimize(CardGetc(file));
    CardClose(file);
  }
}
BENCHMARK(BM_CardOpenByAnotherCase);

void BM_CardAppendRecord(benchmark::State& state) {
  BenchCardFolder folder;
  const std::string record(48, 'r');
  for (auto _ : state) {
    CardFile* file = CardOpen("SDCARD\\WAYPOINT.NVB", "r+b");
    const bool ok = file && CardSeek64(file, 0, CardSeekEnd) &&
                    CardWrite(file, record.data(), record.size()) == record.size() &&
                    CardTruncate(file, 192) && CardClose(file);
    if (!ok) state.SkipWithError("the append failed");
  }
}
BENCHMARK(BM_CardAppendRecord)->Unit(benchmark::kMicrosecond);

void BM_CardRewrite(benchmark::State& state) {
  BenchCardFolder folder;
  const std::string records(192, 'n');
  for (auto _ : state) {
    CardFile* temp = CardOpen("SDCARD\\TEMP.NVB", "wb");
    if (temp) CardWrite(temp, records.data(), records.size());
    if (!CardCommit(temp, "SDCARD\\WAYPOINT.NVB")) state.SkipWithError("the rewrite failed");
  }
}
BENCHMARK(BM_CardRewrite)->Unit(benchmark::kMicrosecond);

void BM_CardRename(benchmark::State& state) {
  BenchCardFolder folder;
  const char* names[] = {"SDCARD\\WAYPOINT.NVB", "SDCARD\\BLPS0000.RUX"};
  int at = 0;
  for (auto _ : state) {
    if (!CardRename(names[at], names[1 - at])) state.SkipWithError("the rename failed");
    at = 1 - at;
  }
}
BENCHMARK(BM_CardRename)->Unit(benchmark::kMicrosecond);

void BM_CardLookQuiet(benchmark::State& state) {
  BenchCardFolder folder;
  if (ReachCardFolder().fd < 0) state.SkipWithError("no card folder");
  for (auto _ : state) LetGoOfCardFolderNoLongerNamed();
  LetGoOfCardFolder();
}
BENCHMARK(BM_CardLookQuiet);

void BM_CardLookAfterAHint(benchmark::State& state) {
  BenchCardFolder folder;
  if (ReachCardFolder().fd < 0) state.SkipWithError("no card folder");
  for (auto _ : state) {
    // A change of the working folder itself (its times), which the watch hears as a hint.
    utimensat(AT_FDCWD, ".", nullptr, 0);
    LetGoOfCardFolderNoLongerNamed();
  }
  LetGoOfCardFolder();
}
BENCHMARK(BM_CardLookAfterAHint);

} // namespace
