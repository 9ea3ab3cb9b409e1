// The driver's look at SDCARD before each line asks the working folder and the card
// folder's own watch, never the card: lines that do not reach a card whose file system
// hangs run all the same, and a card folder moved away under an unchanged link is let go
// before the next line.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "composition/ResetFirmware.h"
#include "display/CardFiles.h"
#include "display/Page.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "host/Descriptor.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/WaypointFile.h"
#include "support/CardHolders.h"
#include "support/DriverOnAPipe.h"
#include "support/MountedCard.h"
#include "support/NoWatch.h"
#include "support/ReaderRoads.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"
#include "tools/headless/HeadlessProgram.h"

namespace {

using WatchClock = std::chrono::steady_clock;

// A card whose FUSE daemon is stopped while the driver has it, taken before or let go of with
// "SD Card Mounted" cleared: the lines that reach no card (a tick, a print, a home screen's
// frames) run, and the script ends. A watchdog kills a driver that waits on the card.
TEST(CardWatch, LinesThatReachNoCardRunWhileTheCardsFileSystemHangs) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  const struct {
    const char* what;
    std::string before;   // before the daemon stops, after power-on
    bool mountedOnSdcard; // the card's folder mounted on SDCARD itself, else linked to
  } rows[] = {
      {"the card held since the start", "", false},
      {"the card let go of with SD Card Mounted cleared", "check 3 0\n" + script::Frames(2), false},
      {"the card mounted on SDCARD itself, held since the start", "", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    MountedCard mounted(FuseExfat);
    ASSERT_EQ(mounted.Error(), "");
    std::filesystem::current_path(card.Root());
    const std::string sdcard = card.Root() + "/SDCARD";
    // The card linked to from the working directory, as a card in a reader is; or its
    // folder mounted on SDCARD, so that the look at SDCARD meets the card's own root.
    if (!row.mountedOnSdcard)
      card.LinkTo(mounted.Card());
    else
      ASSERT_EQ(mount(mounted.Card().c_str(), sdcard.c_str(), nullptr, MS_BIND, nullptr), 0)
          << std::strerror(errno);

    DriverOnAPipe driver({PELORA_HEADLESS_PROGRAM});
    ASSERT_TRUE(driver.Started());
    driver.Write(script::PowerOn() + row.before + script::Frames(2) + "print lamp\n");
    ASSERT_TRUE(driver.Printed("maroon\n", WatchClock::now() + std::chrono::seconds(30)))
        << driver.output;
    ASSERT_TRUE(mounted.StopDaemon());
    const auto watchdog = WatchClock::now() + std::chrono::seconds(30);
    // A file made in the working folder: the watch's hint, on which the look asks SDCARD.
    std::ofstream(card.Root() + "/NOTES.TXT") << "made while the card hangs\n";
    driver.Write("tick 1\nprint lamp\n" + script::Frames(3) + "print label 48\n", true);
    int status = -1;
    const bool ended = driver.Ended(watchdog, status);
    mounted.ContinueDaemon();
    if (row.mountedOnSdcard) umount2(sdcard.c_str(), MNT_DETACH);
    EXPECT_TRUE(ended) << "the driver waited on the card, and was killed after 30 s";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(driver.output, "maroon\nmaroon\n31000\n");
  }
}

// With GOTO/NEAREST shown (its database and waypoint file open on the card) and the card's
// FUSE daemon stopped, each road out lets go of the card without waiting on it: the line
// after it runs at once. The files let go close once the daemon answers, and the card is
// free then.
TEST(CardWatch, EachRoadOutOfAStalledCardLetsTheNextLineRunAtOnce) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  const struct {
    const char* what;
    std::string line;                               // the road out as a line, else ""
    std::function<void(const ScratchCard&)> change; // the road out made by the test
    std::string said;                               // the driver's line about it
  } rows[] = {
      {"off", "off\n", nullptr, ""},
      {"SD Card Mounted cleared", "check 3 0\n", nullptr, ""},
      {"the link removed", "",
       [](const ScratchCard& card) { std::filesystem::remove(card.Root() + "/SDCARD"); },
       "pelora-headless: warning: no SDCARD/ folder in the working directory; the card "
       "features do nothing\n"},
      {"the link pointed at another folder", "",
       [](const ScratchCard& card) { card.LinkTo(card.Root() + "/other"); }, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    MountedCard mounted(FuseExfat);
    ASSERT_EQ(mounted.Error(), "");
    std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mounted.Card(),
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(mounted.Push());
    std::filesystem::current_path(card.Root());
    card.LinkTo(mounted.Card());

    DriverOnAPipe driver({PELORA_HEADLESS_PROGRAM});
    ASSERT_TRUE(driver.Started());
    const DaemonGoesOnAtTheEnd goesOn{mounted};
    driver.Write(script::PowerOn() + script::Key(2) + "print lamp\n");
    ASSERT_TRUE(driver.Printed("maroon\n", WatchClock::now() + std::chrono::seconds(30)))
        << driver.output;
    EXPECT_GT(DescriptorsOfUnder(driver.Pid(), mounted.Card()), 0)
        << "GOTO/NEAREST holds no file of the card";
    ASSERT_TRUE(mounted.StopDaemon());

    const auto start = WatchClock::now();
    if (row.change) row.change(card);
    driver.Write(row.line + "print lamp\n");
    const bool ran =
        driver.Printed("maroon\n" + row.said + "maroon\n", start + std::chrono::seconds(10));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(WatchClock::now() - start);
    mounted.ContinueDaemon();
    EXPECT_TRUE(ran) << "the line after the road out did not run within 10 s: " << driver.output;
    EXPECT_LT(waited.count(), 1000) << "the line after the road out waited on the card";

    // The closes the let-go left end once the daemon answers: nothing holds the card.
    int held = -1;
    for (const auto deadline = WatchClock::now() + std::chrono::seconds(10);
         (held = DescriptorsOfUnder(driver.Pid(), mounted.Card())) != 0 &&
         WatchClock::now() < deadline;)
      usleep(10000);
    EXPECT_EQ(held, 0) << "the files let go were not closed once the daemon answered";
    driver.Write("", true);
    int status = -1;
    EXPECT_TRUE(driver.Ended(WatchClock::now() + std::chrono::seconds(30), status));
    EXPECT_EQ(status, 0);
  }
}

// The card folder moved away under an unchanged link, with GOTO/NEAREST shown (its
// database and waypoint file open): the driver lets go of it before its next line, which
// reaches no card, and says that the link names nothing; the card ejects.
TEST(CardWatch, ACardFolderMovedAwayIsLetGoOfBeforeTheNextLine) {
  ScratchCard card;
  const std::string mount = card.Root() + "/media/B";
  std::optional<CardInAReader> reader(std::in_place, mount);
  if (!reader->Error().empty()) GTEST_SKIP() << reader->Error();
  std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mount + "/CARD",
                        std::filesystem::copy_options::recursive);
  card.LinkTo(mount + "/CARD");
  ForgetCardFolderForTest();
  ResetFirmware();
  bool shown = false;
  int before = -1, after = -1;
  std::string held;
  ScriptFeed feed;
  feed.Add(script::PowerOn() + script::Key(2)).Then([&] {
    shown = CurrentPage == ShowNearestPage && NavDbOpen == 1 && WaypointFileOpen == 1;
    before = reader->Eject();
    std::filesystem::rename(mount + "/CARD", mount + "/GONE");
  });
  feed.Add("print lamp").Then([&] {
    held = DescriptorsUnder(mount);
    after = reader->Eject();
  });
  feed.Add(script::Frames(2)); // the page runs on with the card gone
  std::istream in(&feed);
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
  ForgetCardFolderForTest();
  ResetFirmware();
  reader.reset();
  EXPECT_TRUE(shown) << "GOTO/NEAREST was not shown with its files open";
  EXPECT_EQ(before, EBUSY) << "the card is held before the move";
  EXPECT_EQ(after, 0) << "the card was busy after the line, held by " << held;
  EXPECT_EQ(out.str(), "maroon\n");
  EXPECT_EQ(err.str(), "pelora-headless: warning: SDCARD is a symbolic link to '" + mount +
                           "/CARD', which names nothing; the card features do nothing\n");
}

// The look at SDCARD between card accesses (LetGoOfCardNoLongerNamed) on each change of
// the working folder and of the card folder: a card still named is kept, its file working;
// one no longer named is let go of, its file failing, and where SDCARD names no folder the
// line says so.
TEST(CardWatch, TheLookAtSdcardLetsGoOfACardOnlyOnceItIsNoLongerNamed) {
  const std::string noSdcard =
      "no SDCARD/ folder in the working directory; the card features do nothing";
  const auto namesNothing = [](const std::string& media) {
    return "SDCARD is a symbolic link to '" + media +
           "/CARD', which names nothing; the card features do nothing";
  };
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    bool linked; // SDCARD a link to media/CARD, else a folder of its own
    std::function<std::string(const std::string& root)> change; // a reason to skip, or ""
    bool kept;
    std::function<std::string(const std::string& media)> said;
  } rows[] = {
      {"a file made in the working folder", true,
       [](const std::string& root) {
         std::ofstream(root + "/NOTES.TXT") << "notes";
         return "";
       },
       true, nullptr},
      {"the link made anew with its text, as ln -sfn makes it", true,
       [](const std::string& root) {
         fs::create_directory_symlink(fs::read_symlink(root + "/SDCARD"), root + "/NEW");
         fs::rename(root + "/NEW", root + "/SDCARD");
         return "";
       },
       true, nullptr},
      {"the link removed", true,
       [](const std::string& root) {
         fs::remove(root + "/SDCARD");
         return "";
       },
       false, [&](const std::string&) { return noSdcard; }},
      {"the card folder removed", true,
       [](const std::string& root) {
         fs::remove_all(root + "/media/CARD");
         return "";
       },
       false, namesNothing},
      {"the card folder moved away, another made in its place", true,
       [](const std::string& root) {
         fs::rename(root + "/media/CARD", root + "/media/GONE");
         fs::create_directory(root + "/media/CARD");
         return "";
       },
       false, nullptr},
      {"SDCARD's own folder moved away, another made in its place", false,
       [](const std::string& root) {
         fs::rename(root + "/SDCARD", root + "/GONE");
         fs::create_directory(root + "/SDCARD");
         return "";
       },
       false, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    const std::string media = card.Root() + "/media";
    if (row.linked) {
      card.LinkTo(media + "/CARD");
    }
    card.Write("WAYPOINT.NVB", "records");
    std::vector<std::string> notices;
    SetCardFolderNotice([&](const char* text) { notices.emplace_back(text ? text : "(none)"); });
    ForgetCardFolderForTest();
    ASSERT_TRUE(ReachCardFolder().writable);
    CardFile* held = CardOpen("SDCARD\\WAYPOINT.NVB", "rb");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(CardGetc(held), 'r');

    ASSERT_EQ(row.change(card.Root()), "");
    LetGoOfCardNoLongerNamed();
    EXPECT_EQ(CardGetc(held), row.kept ? 'e' : -1);
    EXPECT_TRUE(CardClose(held));
    const std::string said = row.said ? row.said(media) : "";
    EXPECT_EQ(notices, said.empty() ? std::vector<std::string>{} : std::vector{said});
    SetCardFolderNotice(nullptr);
    ForgetCardFolderForTest();
  }
}

// Each road out of the card and each change that is none, with GOTO/NEAREST shown (its
// database and waypoint file open): between two lines, the card in a reader (its own
// file system, mounted on a folder of the scratch folder's) is let go of wholly where
// SDCARD no longer names it, and kept, with its files and its lock, where it does.
TEST(CardWatch, EveryRoadOutIsSeenBeforeTheNextLineAndNothingElseIs) {
  for (const ReaderRoad& row : ReaderRoads()) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    const CardOnARoad road(card, row, std::string(PELORA_SOURCE_DIR) + "/card");
    if (!road.Error().empty()) GTEST_SKIP() << road.Error();
    ForgetCardFolderForTest();
    ResetFirmware();
    bool shown = false, filesOpen = false;
    int lockError = 0;
    std::string held;
    ScriptFeed feed;
    feed.Add(script::PowerOn() + script::Key(2)).Then([&] {
      shown = CurrentPage == ShowNearestPage && NavDbOpen == 1 && WaypointFileOpen == 1;
      road.Change();
    });
    feed.Add("print lamp").Then([&] {
      held = road.Held();
      filesOpen = NavDbOpen == 1 && WaypointFileOpen == 1;
      // The lock as another simulator finds it: where the card is kept, through SDCARD from
      // the working folder, wherever that was moved to.
      const Descriptor folder(open(row.kept ? "SDCARD" : road.CardFolder().c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      lockError = flock(folder.Get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    });
    feed.Add(script::Frames(2)); // the page runs on
    std::istream in(&feed);
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
    ForgetCardFolderForTest();
    ResetFirmware();
    EXPECT_TRUE(shown) << "GOTO/NEAREST was not shown with its files open";
    EXPECT_EQ(out.str(), "maroon\n");
    if (row.kept) {
      EXPECT_NE(held, "none") << "the card was let go of";
      EXPECT_TRUE(filesOpen);
      EXPECT_EQ(lockError, EWOULDBLOCK) << "the card's lock was given up";
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(held, "none") << "the card was still held after the line";
    }
  }
}

// Where no inotify instance is left for the user, the driver looks at SDCARD's road before
// each line: a card folder moved away under an unchanged link, with GOTO/NEAREST shown, is
// let go of before the next line all the same.
TEST(CardWatch, WithNoWatchLeftACardFolderMovedAwayIsLetGoOfBeforeTheNextLine) {
  ScratchCard card;
  const std::string mount = card.Root() + "/media/B";
  std::optional<CardInAReader> reader(std::in_place, mount);
  if (!reader->Error().empty()) GTEST_SKIP() << reader->Error();
  std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mount + "/CARD",
                        std::filesystem::copy_options::recursive);
  card.LinkTo(mount + "/CARD");
  DriverOnAPipe driver({PELORA_HEADLESS_PROGRAM}, [] {
    if (!RefuseInotify()) _exit(126);
  });
  ASSERT_TRUE(driver.Started());
  driver.Write(script::PowerOn() + script::Key(2) + "print lamp\n");
  ASSERT_TRUE(driver.Printed("maroon\n", WatchClock::now() + std::chrono::seconds(30)))
      << driver.output;
  EXPECT_EQ(reader->Eject(), EBUSY) << "the card is held before the move";
  std::filesystem::rename(mount + "/CARD", mount + "/GONE");
  driver.Write("print label 48\n");
  ASSERT_TRUE(driver.Printed("31000\n", WatchClock::now() + std::chrono::seconds(30)))
      << driver.output;
  EXPECT_EQ(reader->Eject(), 0) << "the card was busy after the line";
  driver.Write("", true);
  int status = -1;
  EXPECT_TRUE(driver.Ended(WatchClock::now() + std::chrono::seconds(30), status));
  EXPECT_EQ(status, 0) << driver.output;
  EXPECT_EQ(driver.output, "maroon\npelora-headless: warning: SDCARD is a symbolic link to '" +
                               mount +
                               "/CARD', which names nothing; the card features do nothing\n"
                               "31000\n");
}

} // namespace
