// The window's watches on the card: the card folder moved away under an unchanged link is
// let go of at once, and a working folder that changes while the card's file system hangs
// holds up nothing of the window, since neither watch asks the card anything; nor does a
// road out into a card that hangs. The line of a card whose driver died stands while it
// does.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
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
  // Soft key `key` (1 or 2) clicked, and two passes after the page took it.
  std::function<bool()> SoftKey(int key) {
    long clicked = -1;
    return [this, key, clicked]() mutable {
      if (clicked < 0) {
        if (PendingKey != 0) return false;
        clicked = frame.Core().Passes();
        QTest::mouseClick(key == 1 ? frame.Image2 : frame.Image3, Qt::LeftButton);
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
      steps = {window.PowerOn(), window.SoftKey(2), Do([] {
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
    window.Run({window.PowerOn(), window.SoftKey(2), Do([&] {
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

// Lets a stopped FUSE daemon go on after `wait`, so that a thread waiting on its card ends
// and the test can fail; ended (Done) before that, it does nothing.
class DaemonWatchdog {
public:
  explicit DaemonWatchdog(const MountedCard& card,
                          std::chrono::seconds wait = std::chrono::seconds(30))
      : thread_([this, &card, wait] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, wait, [this] { return finished_; })) {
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

// A card's file system mounted on SDCARD itself, a plain folder of the working folder: the
// mount's root bound there, in the process's own mount namespace as MountedCard mounts, and
// unbound by the destructor.
class MountedOnSdcard {
public:
  MountedOnSdcard(const std::string& root, const std::string& sdcard) : sdcard_(sdcard) {
    bound_ = mount(root.c_str(), sdcard.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (!bound_) error_ = "binding " + root + " on " + sdcard + ": " + std::strerror(errno);
  }
  ~MountedOnSdcard() {
    if (bound_) umount2(sdcard_.c_str(), MNT_DETACH);
  }
  MountedOnSdcard(const MountedOnSdcard&) = delete;
  MountedOnSdcard& operator=(const MountedOnSdcard&) = delete;

  const std::string& Error() const { return error_; }

private:
  std::string sdcard_, error_;
  bool bound_ = false;
};

// The sample card at the root of an exFAT card through exfat-fuse, SDCARD a link to the
// mount's root or the card mounted on SDCARD itself, GOTO/NEAREST shown; then the daemon
// dies. The mount stays, its root still answered from the kernel's records of the daemon's
// answers, but no card access reaches the card: GOTO/NEAREST opened again says why in the
// status bar, and from then on the line stands, sampled at every tick for a second, across
// GOTO/NEAREST opened once more, and a second after: never blank, never another.
TEST(CardWatch, TheLineOfACardWhoseFuseDriverDiedStandsAllTheWhile) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  const std::string unreachable =
      "cannot be reached (Transport endpoint is not connected); the card features do nothing";
  for (const bool onSdcard : {false, true}) {
    SCOPED_TRACE(onSdcard ? "the card mounted on SDCARD itself"
                          : "SDCARD a link to the mount's root");
    ScratchCard card;
    MountedCard mounted(FuseExfat);
    ASSERT_EQ(mounted.Error(), "");
    std::filesystem::current_path(card.Root());
    const std::string root = std::filesystem::path(mounted.Card()).parent_path();
    std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", root,
                          std::filesystem::copy_options::recursive);
    std::optional<MountedOnSdcard> onIt;
    std::string line;
    if (onSdcard) {
      ASSERT_EQ(onIt.emplace(root, card.Root() + "/SDCARD").Error(), "");
      line = "SDCARD/ " + unreachable;
    } else {
      card.LinkTo(root);
      line = "SDCARD is a symbolic link to '" + root + "', which " + unreachable;
    }
    CardWindow window;
    ASSERT_TRUE(window.shown);
    // Each line the status bar shows from the daemon's end on, as it comes.
    std::vector<std::string> shown;
    bool sampling = false;
    QTimer sample;
    sample.setInterval(2);
    QObject::connect(&sample, &QTimer::timeout, [&] {
      if (sampling && (shown.empty() || shown.back() != window.Says()))
        shown.push_back(window.Says());
    });
    sample.start();
    QElapsedTimer standing;
    const auto standsASecond = [&standing] { return standing.elapsed() >= SeenLimitMs; };
    window.Run({window.PowerOn(), window.SoftKey(2), Do([&] {
                  EXPECT_EQ(CurrentPage, ShowNearestPage);
                  EXPECT_EQ(NavDbOpen, 1);
                  EXPECT_EQ(WaypointFileOpen, 1);
                  EXPECT_EQ(window.Says(), "");
                  EXPECT_TRUE(mounted.EndDaemon());
                  sampling = true;
                }),
                window.SoftKey(1), window.SoftKey(2), [&] { return !window.Says().empty(); },
                Do([&] { standing.start(); }), standsASecond, window.SoftKey(1), window.SoftKey(2),
                Do([&] { standing.restart(); }), standsASecond, window.Off()});
    const auto said = std::find_if(shown.begin(), shown.end(),
                                   [](const std::string& text) { return !text.empty(); });
    EXPECT_EQ(std::vector<std::string>(said, shown.end()), std::vector<std::string>{line})
        << "the lines shown from the first that said why on";
  }
}

// A road out into a card whose file system hangs: an exFAT card through exfat-fuse freshly
// mounted (the kernel has no record of a name on it that the road did not ask), SDCARD a
// link to its folder SDCARD, held since the start with the instrument off; its daemon
// stopped, and SDCARD replaced by rename with a link to another name on the same card. The
// window answers a tab click made a moment later within a second, and lets go of the card
// held. A watchdog lets the daemon go on after 3 s, where the main thread waits on the card.
TEST(CardWatch, ARoadIntoACardThatHangsHoldsUpNoClick) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  constexpr int ClickAfterMs = 300; // the watch heard the change, and the timer looked
  for (const char* target : {"OTHER", "NEVER", "OTHER/../SDCARD"}) {
    SCOPED_TRACE(std::string("SDCARD repointed to ") + target);
    ScratchCard card;
    MountedCard mounted(FuseExfat);
    ASSERT_EQ(mounted.Error(), "");
    const std::string root = std::filesystem::path(mounted.Card()).parent_path();
    std::filesystem::create_directory(root + "/OTHER");
    std::filesystem::current_path(card.Root());
    card.LinkTo(mounted.Card());
    CardWindow window;
    ASSERT_TRUE(window.shown);
    ASSERT_NE(DescriptorsUnder(mounted.Card()), "none") << "the card not taken at start";
    ASSERT_TRUE(mounted.StopDaemon());
    std::optional<DaemonWatchdog> watchdog(std::in_place, mounted, std::chrono::seconds(3));

    QTabWidget* const tabs = window.frame.PageControl1;
    const int tab = (tabs->currentIndex() + 1) % tabs->count();
    QElapsedTimer since;
    qint64 clicked = -1;
    bool answered = false;
    std::string held;
    window.Run({Do([&] {
                  std::filesystem::create_directory_symlink(root + "/" + target,
                                                            card.Root() + "/NEW");
                  std::filesystem::rename(card.Root() + "/NEW", card.Root() + "/SDCARD");
                  since.start();
                }),
                [&] { return since.elapsed() >= ClickAfterMs; }, Do([&] {
                  clicked = since.elapsed();
                  QTabBar* const bar = tabs->tabBar();
                  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                  answered = tabs->currentIndex() == tab;
                }),
                [&] {
                  held = DescriptorsUnder(mounted.Card());
                  return held == "none" || since.elapsed() > clicked + SeenLimitMs;
                }});
    const bool waited = watchdog->Done();
    watchdog.reset();
    mounted.ContinueDaemon();
    EXPECT_FALSE(waited) << "the window's main thread waited on the card";
    EXPECT_LT(clicked - ClickAfterMs, SeenLimitMs)
        << "the click came " << clicked - ClickAfterMs << " ms late";
    EXPECT_TRUE(answered) << "the tab was not shown";
    EXPECT_EQ(held, "none") << "the card held still held a second after the click";
  }
}

} // namespace
