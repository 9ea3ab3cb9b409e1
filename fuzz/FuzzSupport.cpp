// The shared fuzzing instrument.
#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "composition/ResetFirmware.h"
#include "display/Page.h"
#include "host/HostCore.h"

namespace {

// A host that shows nothing, reads a fixed clock and ends each start-up screen at once.
class FuzzHost : public HostInterface {
public:
  void PresentFrame() override {}
  void ProcessMessages() override {
    // KeyClick(1) is sent only while PowerOnPastStartup runs, so each start-up screen that waits
    // for a key ends at once and later passes get no key.
    if (starting) core->KeyClick(1);
  }
  void WaitWhileFirmwareWaits() override {}
  void SetLamp(bool) override {}
  void SetCaption(const char*) override {}
  void SetLabel(int, const char*) override {}
  void AddMemoLine(const char*) override {}
  // Runs with the same input always read the same time.
  std::time_t ReadClock() override { return 946684800; }
  HostCore* core = nullptr;
  bool starting = false;
};

FuzzHost Host;
HostCore* Core = nullptr;

void PowerOnPastStartup() {
  Host.starting = true;
  Core->PowerOn();
  Host.starting = false;
}

void EnterScratchFolder() {
  char pattern[] = "/tmp/pelora-fuzz-XXXXXX";
  // After chdir, the relative "SDCARD/..." paths of WriteCardFile land in this scratch folder; any
  // failure aborts, since no fuzzer can run without it.
  const char* dir = mkdtemp(pattern);
  if (!dir || chdir(dir) != 0 || mkdir("SDCARD", 0755) != 0 ||
      mkdir("SDCARD/CHECKLST", 0755) != 0 || mkdir("SDCARD/INFOPAGE", 0755) != 0) {
    std::perror("pelora fuzz: scratch folder");
    std::abort();
  }
}

} // namespace

HostCore& FuzzInstrument() {
  if (!Core) {
    EnterScratchFolder();
    Core = new HostCore(Host);
    // This is set before FormCreate and PowerOn, because ProcessMessages calls core->KeyClick
    // during start-up.
    Host.core = Core;
    Core->FormCreate();
    PowerOnPastStartup();
  }
  return *Core;
}

void WriteCardFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = "SDCARD/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  // A size of 0 leaves an empty file; a short write aborts.
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

void ResetToFactoryState() {
  FuzzInstrument();
  ResetFirmware();
  Core->FormCreate();
  PowerOnPastStartup();
}

void RunEveryScreen() {
  HostCore& core = FuzzInstrument();
  for (uint8_t screen = 0; screen < HomeScreenCount; ++screen) {
    // This is set on every screen, because a pass may change pages.
    CurrentPage = ShowHomePage;
    HomeScreenIndex = screen;
    core.RunPass();
  }
  CurrentPage = ShowMainMenuPage;
  core.RunPass();
  CurrentPage = ShowHomePage;
}
