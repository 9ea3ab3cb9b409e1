// The card's file system gone or hanging under SDCARD's road: a FUSE card whose driver died
// is said unreachable once, however many card accesses meet it; a card whose driver is
// stopped holds up no line that reaches no card, whether the road stays (SDCARD made again
// with its text) or leads away from the card held into names that only the stopped driver
// could answer. A watchdog kills a driver that waits on the card, so that the test fails
// rather than hangs.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/CardLetGo.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/WaypointFile.h"
#include "support/DriverOnAPipe.h"
#include "support/FrameChecks.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"
#include "tools/headless/HeadlessProgram.h"

namespace {

namespace fs = std::filesystem;
using HungClock = std::chrono::steady_clock;

const std::string HungSampleCard = std::string(PELORA_SOURCE_DIR) + "/card";

// The FUSE daemon's mount point, the card's root.
std::string RootOf(const MountedCard& card) {
  return fs::path(card.Card()).parent_path().string();
}

// A FUSE card whose driver dies with GOTO/NEAREST shown (its database and waypoint file
// open), the card's folder its root: SDCARD a link to it, or the root mounted on SDCARD
// itself, whose look meets the dead mount's root, which the kernel still answers for from
// its records. GOTO/NEAREST again and MARK WAYPT, two card accesses: the driver says once
// that the card cannot be reached, and MARK WAYPT shows no DONE.
TEST(CardRoadHung, ACardWhoseFuseDriverDiedIsSaidUnreachableOnce) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  const struct {
    const char* what;
    bool onSdcard; // the card's root mounted on SDCARD, else linked to
  } rows[] = {
      {"SDCARD a link to the card's root", false},
      {"the card's root mounted on SDCARD itself", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    MountedCard mounted(FuseExfat);
    ASSERT_EQ(mounted.Error(), "");
    const std::string root = RootOf(mounted);
    fs::copy(HungSampleCard, root, fs::copy_options::recursive);
    ASSERT_TRUE(mounted.Push());
    fs::current_path(card.Root());
    const std::string sdcard = card.Root() + "/SDCARD";
    if (!row.onSdcard)
      card.LinkTo(root);
    else
      ASSERT_EQ(mount(root.c_str(), sdcard.c_str(), nullptr, MS_BIND, nullptr), 0)
          << std::strerror(errno);
    ForgetCardFolderForTest();
    ResetFirmware();
    bool shown = false, died = false, done = true;
    ScriptFeed feed;
    feed.Add(script::PowerOn() + script::Key(2)).Then([&] {
      shown = CurrentPage == ShowNearestPage && NavDbOpen == 1 && WaypointFileOpen == 1;
      died = mounted.EndDaemon();
    });
    feed.Add(script::Key(1) + script::Key(2) + script::Frames(2));
    // MARK WAYPT from the home page: the quick menu, its row, the editor's SAVE.
    feed.Add(script::Key(1) + script::Keys({6, 7, 6, 3})).Then([&] {
      done = ShowsIn(FrameBuffer, DrawReference([] {
                       PendingKey = 0;
                       ShowMessageDonePage();
                     }));
    });
    feed.Add(script::Key(1) + script::Frames(2));
    std::istream in(&feed);
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
    ForgetCardFolderForTest();
    ResetFirmware();
    if (row.onSdcard) umount2(sdcard.c_str(), MNT_DETACH);
    EXPECT_TRUE(shown) << "GOTO/NEAREST was not shown with its files open";
    EXPECT_TRUE(died);
    EXPECT_FALSE(done) << "MARK WAYPT showed DONE on a card whose driver died";
    const std::string unreachable = "cannot be reached (Transport endpoint is not connected); "
                                    "the card features do nothing\n";
    EXPECT_EQ(
        err.str(),
        "pelora-headless: warning: " +
            (row.onSdcard ? "SDCARD/ " : "SDCARD is a symbolic link to '" + root + "', which ") +
            unreachable);
  }
}

// Lets a stopped FUSE daemon go on when the test ends, however it ends, before the drivers
// waiting on its card are killed: a process that ends closes its card files, which waits on
// the daemon.
struct StoppedCardGoesOn {
  const MountedCard& card;
  ~StoppedCardGoesOn() { card.ContinueDaemon(); }
};

// How many descriptors process `pid` holds on the folder `folder` or on files under it, by
// the kernel's record of their paths, which asks no file system (nor a stopped driver).
int HeldOnTheCardBy(pid_t pid, const std::string& folder) {
  int held = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    if (!ec && (target == folder || target.starts_with(folder + "/"))) ++held;
  }
  return held;
}

// Where SDCARD leads once made again, from the card folder held (CARD<n> on the stopped card).
struct StalledRoad {
  const char* what;
  // SDCARD's new text, from the stopped card's root, the card folder held and the other
  // stopped card's folder.
  std::function<std::string(const std::string& root, const std::string& held,
                            const std::string& other)>
      text;
  bool kept; // the card held is still held after the next line
};

// A card whose FUSE daemon is stopped, freshly mounted (the kernel's records of the names no
// take asked for have run out), SDCARD -> CARD<n> on it held with GOTO/NEAREST shown, each row
// a driver of its own on a card folder of its own. SDCARD replaced (by rename) with a link
// that leads the same way, or into names only the stopped daemon could answer: the next line,
// which reaches no card, answers within a second, and says nothing. The card held is kept
// where the road is the one held, else let go of: once the daemon goes on, nothing of it is
// held.
TEST(CardRoadHung, ARoadMadeAgainOrIntoAStoppedCardHoldsUpNoLine) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  const std::vector<StalledRoad> rows = {
      {"SDCARD made again with its own text",
       [](const std::string&, const std::string& held, const std::string&) { return held; }, true},
      {"SDCARD pointed at another folder of the stopped card",
       [](const std::string& root, const std::string&, const std::string&) {
         return root + "/OTHER";
       },
       false},
      {"SDCARD pointed at a name the stopped card never had",
       [](const std::string& root, const std::string&, const std::string&) {
         return root + "/NEVER";
       },
       false},
      {"SDCARD pointed at the card folder held by way of another folder of the card",
       [](const std::string& root, const std::string& held, const std::string&) {
         return root + "/OTHER/../" + fs::path(held).filename().string();
       },
       false},
      {"SDCARD pointed at a folder of another stopped card",
       [](const std::string&, const std::string&, const std::string& other) { return other; },
       false},
  };
  ScratchCard card;
  MountedCard stopped(FuseExfat), other(FuseExfat);
  ASSERT_EQ(stopped.Error(), "");
  ASSERT_EQ(other.Error(), "");
  fs::current_path(card.Root());
  const std::string root = RootOf(stopped);
  fs::create_directory(root + "/OTHER");
  std::vector<std::string> held, working;
  for (size_t i = 0; i < rows.size(); ++i) {
    held.push_back(root + "/CARD" + std::to_string(i + 1));
    fs::copy(HungSampleCard, held.back(), fs::copy_options::recursive);
    working.push_back(card.Root() + "/w" + std::to_string(i + 1));
    fs::create_directory(working.back());
    fs::create_directory_symlink(held.back(), working.back() + "/SDCARD");
  }
  ASSERT_TRUE(stopped.Push());

  std::vector<std::unique_ptr<DriverOnAPipe>> drivers;
  for (const std::string& folder : working) {
    drivers.push_back(std::make_unique<DriverOnAPipe>(
        std::vector<std::string>{PELORA_HEADLESS_PROGRAM}, [folder] {
          if (chdir(folder.c_str()) != 0) _exit(126);
        }));
    ASSERT_TRUE(drivers.back()->Started());
    drivers.back()->Write(script::PowerOn() + script::Key(2) + "print lamp\n");
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    ASSERT_TRUE(drivers[i]->Printed("maroon\n", HungClock::now() + std::chrono::seconds(30)))
        << drivers[i]->output;
    EXPECT_GE(HeldOnTheCardBy(drivers[i]->Pid(), held[i]), 3)
        << "GOTO/NEAREST holds no file of the card";
    drivers[i]->output.clear();
  }
  const StoppedCardGoesOn goesOn{stopped}, otherGoesOn{other};
  // The card's own folder made last: once the kernel's record of it has run out (the stop
  // waits for that), so have its records of every name the drivers and the copies asked.
  fs::remove(stopped.Card());
  fs::create_directory(stopped.Card());
  bool otherStopped = false;
  std::thread stopOther([&] { otherStopped = other.StopDaemon(); });
  const bool stoppedStopped = stopped.StopDaemon();
  stopOther.join();
  ASSERT_TRUE(stoppedStopped);
  ASSERT_TRUE(otherStopped);

  const auto start = HungClock::now();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string link = working[i] + "/SDCARD";
    fs::create_directory_symlink(rows[i].text(root, held[i], other.Card()), link + ".new");
    fs::rename(link + ".new", link);
    drivers[i]->Write("print lamp\n");
  }
  // Every driver's answer, read in turn as it comes: one that waits on the card holds up none
  // of the others' reads.
  std::vector<long> waited(rows.size(), -1);
  for (bool all = false; !all && HungClock::now() < start + std::chrono::seconds(5);) {
    all = true;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (waited[i] < 0 &&
          drivers[i]->Printed("maroon\n", HungClock::now() + std::chrono::milliseconds(5)))
        waited[i] =
            std::chrono::duration_cast<std::chrono::milliseconds>(HungClock::now() - start).count();
      all = all && waited[i] >= 0;
    }
  }
  std::vector<int> heldWhileStopped;
  for (size_t i = 0; i < rows.size(); ++i)
    heldWhileStopped.push_back(HeldOnTheCardBy(drivers[i]->Pid(), held[i]));
  stopped.ContinueDaemon();
  other.ContinueDaemon();
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    EXPECT_GE(waited[i], 0) << "the line did not run within 5 s: the driver waits on the card";
    EXPECT_LT(waited[i], 1000) << "the line waited on the card";
    EXPECT_TRUE(drivers[i]->Printed("maroon\n", HungClock::now() + std::chrono::seconds(10)));
    EXPECT_EQ(drivers[i]->output, "maroon\n");
    if (rows[i].kept) {
      EXPECT_GE(heldWhileStopped[i], 3) << "the card was let go of";
      EXPECT_GE(HeldOnTheCardBy(drivers[i]->Pid(), held[i]), 3) << "the card was let go of";
    } else {
      // The files let go of close once the daemon answers: nothing holds the card then.
      int left = -1;
      for (const auto deadline = HungClock::now() + std::chrono::seconds(10);
           (left = HeldOnTheCardBy(drivers[i]->Pid(), held[i])) != 0 &&
           HungClock::now() < deadline;)
        usleep(10000);
      EXPECT_EQ(left, 0) << "the card held was not let go of";
    }
    drivers[i]->Write("", true);
    int status = -1;
    EXPECT_TRUE(drivers[i]->Ended(HungClock::now() + std::chrono::seconds(30), status));
    EXPECT_EQ(status, 0) << drivers[i]->output;
  }
}

} // namespace
