// The window's watches on the card: the card folder moved away under an unchanged link is
// let go of at once, and a working folder that changes while the card's file system hangs
// holds up nothing of the window, since neither watch asks the card anything.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "composition/ResetFirmware.h"
#include "display/Page.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "host/window/MainWindow.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/WaypointFile.h"
#include "support/CardHolders.h"
#include "support/MountedCard.h"
#include "support/ReaderRoads.h"
#include "support/ScratchCard.h"

#include "WindowWithoutInotify.h"

namespace {

// What a user sees within a second; the steps that wait longer fail at 30 s.
constexpr int SeenLimitMs = 1000;
constexpr int StepLimitMs = 30000;

// The window shown and created, as the program starts it, in a working directory where
// SDCARD names the card; the firmware as the program starts it.
class CardWindow {
public:
  CardWindow() {
    ForgetCardFolderForTest();
    ResetFirmware();
    frame.show();
    shown = QTest::qWaitForWindowExposed(&frame);
    frame.FormCreate();
    notice = frame.StatusBar1->findChild<QLabel*>("CardFolderNotice");
  }
  ~CardWindow() {
    ForgetCardFolderForTest();
    ResetFirmware(); // nothing of this card left open for the next test
  }
  // The line the status bar shows ("": none).
  std::string Says() const {
    return notice && notice->isVisible() ? notice->text().toStdString() : std::string();
  }

  // Carries out `steps` one after another, each asked again from a timer until it is done:
  // inside the firmware loop's message processing while the instrument is on, in this
  // test's own loop while it is off. A step not done within 30 s fails the test, and the
  // instrument is switched off.
  void Run(std::vector<std::function<bool()>> steps) {
    size_t next = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 stepStart = 0;
    bool asking = false;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (asking) return;
      asking = true;
      while (next < steps.size() && steps[next]()) {
        ++next;
        stepStart = clock.elapsed();
      }
      if (next < steps.size() && clock.elapsed() - stepStart > StepLimitMs) {
        ADD_FAILURE() << "step " << next << " not done within 30 s";
        next = steps.size();
        frame.Core().RequestStop();
      }
      asking = false;
    });
    timer.start();
    while (next < steps.size() || frame.Core().Running()) QCoreApplication::processEvents();
  }

  // "&On" past the start-up screens, key 1 passing each.
  std::function<bool()> PowerOn() {
    bool clicked = false;
    return [this, clicked]() mutable {
      HostCore& core = frame.Core();
      if (!clicked) {
        // Not from inside the step: the loop runs in the click's handler.
        QTimer::singleShot(0, &frame, [this] { QTest::mouseClick(frame.Button1, Qt::LeftButton); });
        clicked = true;
      }
      if (core.Running() && core.Passes() == 0 && PendingKey == 0)
        QTest::mouseClick(frame.Image2, Qt::LeftButton);
      return core.Passes() >= 2;
    };
  }
  // Soft key 2 clicked, and two passes after the page took it.
  std::function<bool()> SoftKey2() {
    long clicked = -1;
    return [this, clicked]() mutable {
      if (clicked < 0) {
        if (PendingKey != 0) return false;
        clicked = frame.Core().Passes();
        QTest::mouseClick(frame.Image3, Qt::LeftButton);
        return false;
      }
      return PendingKey == 0 && frame.Core().Passes() >= clicked + 2;
    };
  }
  std::function<bool()> Off() {
    bool clicked = false;
    return [this, clicked]() mutable {
      if (!clicked) QTest::mouseClick(frame.Button2, Qt::LeftButton);
      clicked = true;
      return !frame.Core().Running();
    };
  }

  TfrmMain frame;
  bool shown = false;
  QLabel* notice = nullptr;
};

std::function<bool()> Do(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}

// The card folder moved away under its unchanged link, the instrument on with GOTO/NEAREST
// shown (its database and waypoint file open) or off: within a second the window has let
// go of it, so that the card in the reader ejects, and the status bar says the link names
// nothing, with no click or key.
TEST(CardWatch, ACardFolderMovedAwayIsLetGoOfAtOnce) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "GOTO/NEAREST shown" : "the instrument off");
    ScratchCard card;
    const std::string mount = card.Root() + "/media/B";
    CardInAReader reader(mount);
    if (!reader.Error().empty()) GTEST_SKIP() << "no card in a reader: " << reader.Error();
    std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mount + "/CARD",
                          std::filesystem::copy_options::recursive);
    card.LinkTo(mount + "/CARD");
    const std::string namesNothing = "SDCARD is a symbolic link to '" + mount +
                                     "/CARD', which names nothing; the card features do nothing";
    CardWindow window;
    ASSERT_TRUE(window.shown);
    int before = -1, ejected = -1;
    std::string held;
    QElapsedTimer moved;
    std::vector<std::function<bool()>> steps;
    if (on) {
      steps = {window.PowerOn(), window.SoftKey2(), Do([] {
                 EXPECT_EQ(CurrentPage, ShowNearestPage);
                 EXPECT_EQ(NavDbOpen, 1);
                 EXPECT_EQ(WaypointFileOpen, 1);
               })};
    }
    steps.push_back(Do([&] {
      before = reader.Eject();
      std::filesystem::rename(mount + "/CARD", mount + "/GONE");
      moved.start();
    }));
    steps.push_back([&] {
      if (ejected != 0) ejected = reader.Eject();
      if (ejected != 0) held = DescriptorsUnder(mount);
      return (ejected == 0 && window.Says() == namesNothing) || moved.elapsed() > SeenLimitMs;
    });
    if (on) steps.push_back(window.Off());
    window.Run(std::move(steps));
    EXPECT_EQ(before, EBUSY) << "the card is held before the move";
    EXPECT_EQ(ejected, 0) << "the card was busy a second after the move, held by " << held;
    EXPECT_EQ(window.Says(), namesNothing);
  }
}

// Each road of the table (tests/support/ReaderRoads.h), with GOTO/NEAREST shown: within a
// second of each road out the window has let go of the card, with no click or key; after
// each change that is none (20,000 names made and removed, more events than the watch
// keeps; the working folder or a folder above it moved) it still holds the card and its
// files half a second on.
TEST(CardWatch, EachRoadOutIsSeenAtOnceAndNothingElseIs) {
  for (const ReaderRoad& row : ReaderRoads()) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    const CardOnARoad road(card, row, std::string(PELORA_SOURCE_DIR) + "/card");
    if (!road.Error().empty()) GTEST_SKIP() << "no card in a reader: " << road.Error();
    CardWindow window;
    ASSERT_TRUE(window.shown);
    std::string held;
    bool filesOpen = false;
    QElapsedTimer changed;
    window.Run({window.PowerOn(), window.SoftKey2(), Do([&] {
                  EXPECT_EQ(CurrentPage, ShowNearestPage);
                  EXPECT_EQ(NavDbOpen, 1);
                  EXPECT_EQ(WaypointFileOpen, 1);
                  road.Change();
                  changed.start();
                }),
                [&] {
                  held = road.Held();
                  filesOpen = NavDbOpen == 1 && WaypointFileOpen == 1;
                  if (row.kept) return changed.elapsed() > SeenLimitMs / 2;
                  return held == "none" || changed.elapsed() > SeenLimitMs;
                },
                window.Off()});
    if (row.kept) {
      EXPECT_NE(held, "none") << "the card was let go of";
      EXPECT_TRUE(filesOpen);
      EXPECT_EQ(window.Says(), "");
    } else {
      EXPECT_EQ(held, "none") << "the card was still held a second after the change";
    }
  }
}

// Where no inotify instance is left to it, the window looks at SDCARD's road on a timer of
// its own: the program started as a user starts it, its card in a reader held since the
// start, the card folder moved away under its link, and within a second the card ejects.
TEST(CardWatch, WithNoWatchLeftTheWindowLetsGoOfAMovedCardFolderAtOnce) {
  ScratchCard card;
  const std::string mount = card.Root() + "/media/B";
  CardInAReader reader(mount);
  if (!reader.Error().empty()) GTEST_SKIP() << "no card in a reader: " << reader.Error();
  std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mount + "/CARD",
                        std::filesystem::copy_options::recursive);
  card.LinkTo(mount + "/CARD");
  struct stat onCard;
  ASSERT_EQ(stat(mount.c_str(), &onCard), 0);
  bool held = false;
  int ejected = -1;
  {
    const WindowWithoutInotify window;
    ASSERT_GT(window.Pid(), 0);
    held = window.TakesAFileOn(onCard.st_dev);
    if (held) {
      std::filesystem::rename(mount + "/CARD", mount + "/GONE");
      QElapsedTimer clock;
      clock.start();
      while ((ejected = reader.Eject()) != 0 && clock.elapsed() < SeenLimitMs) usleep(10000);
    }
  }
  EXPECT_TRUE(held) << "the window never took the card";
  EXPECT_EQ(ejected, 0) << "the card was busy a second after the move";
}

// Lets a stopped FUSE daemon go on after 30 s, so that a thread waiting on its card ends
// and the test can fail; ended (Done) before that, it does nothing.
class DaemonWatchdog {
public:
  explicit DaemonWatchdog(const MountedCard& card)
      : thread_([this, &card] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(30), [this] { return finished_; })) {
            fired_ = true;
            card.ContinueDaemon();
          }
        }) {}
  ~DaemonWatchdog() { Done(); }
  // Whether it had to let the daemon go on.
  bool Done() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false, fired_ = false;
  std::thread thread_;
};

// With the instrument off and the card's FUSE daemon stopped, the card held since the start
// or let go of with "SD Card Mounted" cleared: a file made in the working folder holds up
// nothing of the window's main thread, which then says at once that SDCARD is removed.
TEST(CardWatch, AWorkingFolderChangedWhileTheCardHangsHoldsUpNothing) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  for (const bool letGo : {false, true}) {
    SCOPED_TRACE(letGo ? "the card let go of" : "the card held since the start");
    ScratchCard card;
    MountedCard mounted(FuseExfat);
    ASSERT_EQ(mounted.Error(), "");
    std::filesystem::current_path(card.Root());
    card.LinkTo(mounted.Card());
    CardWindow window;
    ASSERT_TRUE(window.shown);
    if (letGo) window.frame.CheckBox[3]->click();
    EXPECT_EQ(DescriptorsUnder(mounted.Card()) == "none", letGo);
    // This test's own watch on the working folder, which hears the file with the window's.
    QFileSystemWatcher watch({QString::fromStdString(card.Root())});
    bool heard = false;
    QObject::connect(&watch, &QFileSystemWatcher::directoryChanged, [&] { heard = true; });
    ASSERT_TRUE(mounted.StopDaemon());
    std::optional<DaemonWatchdog> watchdog(std::in_place, mounted);

    std::ofstream(card.Root() + "/NOTES.TXT") << "made while the card hangs\n";
    window.Run({[&] { return heard; },
                // Both watches' events came together: the window's has been handled by now.
                Do([&] { std::filesystem::remove(card.Root() + "/SDCARD"); }),
                [&] { return !window.Says().empty(); }});
    EXPECT_FALSE(watchdog->Done()) << "the window's main thread waited on the card";
    watchdog.reset();
    mounted.ContinueDaemon();
    EXPECT_EQ(window.Says(),
              "no SDCARD/ folder in the working directory; the card features do nothing");
  }
}

} // namespace
