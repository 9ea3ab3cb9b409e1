// A card in a reader taken out while the window runs, on each road the window offers: "&Off",
// "SD Card Mounted" cleared, and its link removed or pointed elsewhere, with no other click
// or key in between, the instrument on or off. On, each road comes after a write, or with
// GOTO/NEAREST shown (which holds the database and the waypoint file open). The desktop's
// eject must find the card free.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composition/ResetFirmware.h"
#include "display/Page.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "host/window/MainWindow.h"
#include "menus/MiscSetup.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/WaypointFile.h"
#include "support/CardHolders.h"
#include "support/MountedCard.h"
#include "support/PageWalk.h"
#include "support/ScratchCard.h"

namespace {

const QString NoCardLine =
    "no SDCARD/ folder in the working directory; the card features do nothing";

// The line is due at once, after the pass in progress; a user sees it within a second,
// which is long enough for a pass to end on a loaded machine.
constexpr int SayingLimitMs = 1000;

// One step of a user at the window, asked again from a timer until it is done.
using Step = std::function<bool()>;

Step Do(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}

// Waits until `condition` holds or `limitMs` have passed since the step's turn came; the
// steps after it check what it waited for.
Step WaitFor(std::function<bool()> condition, int limitMs = 30000) {
  auto clock = std::make_shared<std::optional<QElapsedTimer>>();
  return [condition, limitMs, clock] {
    if (!*clock) clock->emplace().start();
    return condition() || (*clock)->elapsed() >= limitMs;
  };
}

// The window with the card's notice in its status bar, shown and created.
class Window {
public:
  Window() {
    frame.show();
    shown = QTest::qWaitForWindowExposed(&frame);
    frame.FormCreate();
    notice = frame.StatusBar1->findChild<QLabel*>("CardFolderNotice");
  }
  // The line the status bar shows ("": none).
  QString Says() const { return notice && notice->isVisible() ? notice->text() : QString(); }

  // Clicks `key` as the user does (1..5 the soft keys, 6 the push, 7 "+", 8 "-") once no key
  // waits, then waits for the page to take it and for two passes after the click, as a
  // script's "key" line does.
  Step Key(int key) {
    auto clicked = std::make_shared<long>(-1);
    return [this, key, clicked] {
      if (*clicked < 0) {
        if (PendingKey != 0) return false;
        QWidget* const keys[] = {frame.Image2, frame.Image3, frame.Image4,  frame.Image5,
                                 frame.Image7, frame.Image8, frame.Button3, frame.Button4};
        *clicked = frame.Core().Passes();
        QTest::mouseClick(keys[key - 1], Qt::LeftButton);
        return false;
      }
      return PendingKey == 0 && frame.Core().Passes() >= *clicked + 2;
    };
  }
  // "&On" past the start-up screens.
  Step PowerOn() {
    auto clicked = std::make_shared<bool>(false);
    return [this, clicked] {
      HostCore& core = frame.Core();
      if (!*clicked) {
        // Not from inside this step: the loop runs in the click's handler.
        QTimer::singleShot(0, &frame, [this] { QTest::mouseClick(frame.Button1, Qt::LeftButton); });
        *clicked = true;
      }
      if (core.Running() && core.Passes() == 0 && PendingKey == 0)
        QTest::mouseClick(frame.Image2, Qt::LeftButton); // soft key 1 passes each screen
      return core.Passes() >= 2;
    };
  }

  // Carries out `steps` one after another from a timer: inside the firmware loop's message
  // processing while the instrument is on, in this test's own loop while it is off. Ends
  // when the last is done and no loop runs; a step that never ends fails the test, and
  // the instrument is switched off.
  void Run(std::vector<Step> steps) {
    std::deque<Step> left(steps.begin(), steps.end());
    QElapsedTimer clock;
    clock.start();
    bool asking = false;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (asking) return;
      asking = true;
      while (!left.empty() && left.front()()) left.pop_front();
      if (!left.empty() && clock.elapsed() > 60000) {
        ADD_FAILURE() << left.size() << " steps left undone";
        left.clear();
        frame.Core().RequestStop();
      }
      asking = false;
    });
    timer.start();
    while ((!left.empty() || frame.Core().Running()) && clock.elapsed() < 70000)
      QCoreApplication::processEvents();
  }

  TfrmMain frame;
  bool shown = false;
  QLabel* notice = nullptr;
};

// A card in a reader (a tmpfs of its own on media/B) with a folder CARD that SDCARD links
// to, in a scratch working directory; the card folder held by no simulator yet, and the
// firmware as the program starts it.
class LinkedCard {
public:
  LinkedCard() : reader(card.Root() + "/media/B") {
    if (!reader.Error().empty()) return;
    std::filesystem::create_directory(card.Root() + "/media/B/CARD");
    std::filesystem::remove(Sdcard());
    std::filesystem::create_directory_symlink(card.Root() + "/media/B/CARD", Sdcard());
    ForgetCardFolderForTest();
    ResetFirmware();
  }
  ~LinkedCard() {
    ForgetCardFolderForTest();
    ResetFirmware(); // no index or open file of this card left for the next test
  }
  std::string Sdcard() const { return card.Root() + "/SDCARD"; }
  // The desktop's eject after the road out: whether the card unmounted.
  bool Eject() {
    ejected = reader.Eject();
    if (ejected != 0) heldBy = DescriptorsUnder(card.Root() + "/media/B");
    return ejected == 0;
  }

  ScratchCard card;
  CardInAReader reader;
  int ejected = -1;   // what the eject answered
  std::string heldBy; // what held the card when it did not unmount
};

enum class Road { Off, BoxCleared, LinkRemoved, LinkRepointed };
const struct {
  const char* what;
  Road road;
} Roads[] = {
    {"\"Off\"", Road::Off},
    {"\"SD Card Mounted\" cleared", Road::BoxCleared},
    {"the link removed", Road::LinkRemoved},
    {"the link pointed at another folder", Road::LinkRepointed},
};

// The road out, then the eject, with no other click or key between, whether the instrument
// is on or off.
std::vector<Step> TakeOut(Road road, Window& window, LinkedCard& card) {
  TfrmMain& frame = window.frame;
  HostCore& core = frame.Core();
  auto passes = std::make_shared<long>(0);
  const Step eject = Do([&card] { card.Eject(); });
  switch (road) {
  case Road::Off:
    return {Do([&frame] { QTest::mouseClick(frame.Button2, Qt::LeftButton); }),
            WaitFor([&core] { return !core.Running(); }), eject};
  case Road::BoxCleared:
    // The card is let go between passes: by the end of the first whole one after it.
    return {Do([&frame, &core, passes] {
              frame.CheckBox[3]->click();
              *passes = core.Passes();
            }),
            WaitFor([&core, passes] { return !core.Running() || core.Passes() >= *passes + 2; }),
            eject};
  case Road::LinkRemoved:
    return {Do([&card] { std::filesystem::remove(card.Sdcard()); }),
            WaitFor([&window] { return window.Says() == NoCardLine; }, SayingLimitMs),
            Do([&window] { EXPECT_EQ(window.Says(), NoCardLine) << "with no click"; }), eject};
  case Road::LinkRepointed:
    return {Do([&card] {
              const std::string root = card.card.Root();
              std::filesystem::create_directory(root + "/OTHER");
              std::filesystem::create_directory_symlink(root + "/OTHER", root + "/NEW");
              std::filesystem::rename(root + "/NEW", card.Sdcard()); // as "ln -sfn" repoints
            }),
            // Nothing to see: the folder named instead is decided at the next card access.
            WaitFor([&card] { return card.Eject(); }, SayingLimitMs)};
  }
  return {};
}

// A navigation database of no waypoints: the header and an empty tile index.
std::string EmptyNavDatabase() {
  std::string bytes(NavDbHeaderSize + NavDbTileCount * NavDbTileEntrySize, '\0');
  std::memcpy(&bytes[NavDbMagicOffset], "NAVIDATA", 8);
  bytes[NavDbVersionOffset] = static_cast<char>(NavDbMinimumVersion);
  const uint32_t values[][2] = {{NavDbRecordAreaOffset, static_cast<uint32_t>(bytes.size())},
                                {NavDbTileIndexOffset, NavDbHeaderSize}};
  for (const auto& [at, value] : values) std::memcpy(&bytes[at], &value, sizeof value);
  return bytes;
}

// One user waypoint, at latitude and longitude 0.
std::string OneUserWaypoint() {
  TWaypointRecord record{};
  record.Elevation = 1000;
  record.ShortNameLength = 4;
  std::memcpy(record.ShortName, "HOME", 4);
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Each road out while the instrument is on, after each kind of page that leaves the card
// with something more than its folder: a rewrite's TEMP file committed, a file made, one
// appended to, and two files a page keeps open while it is shown. The instrument is left
// running after the eject (except after "Off"), so that the page goes on as with a card
// pulled.
TEST(Window, ACardInAReaderEjectsOnEachRoadOutWhileTheInstrumentIsOn) {
  struct Page {
    const char* what;
    bool waypointFile, database; // on the card before "On"
    std::vector<int> keys;       // from the page shown after power-on
    PageFunction shows;
  };
  std::vector<int> save = {6, 8, 6};
  save.insert(save.end(), TileOf(ShowMiscSetupPage), 7);
  save.insert(save.end(), {6, 7, 7, 7, 6});
  const Page pages[] = {
      {"after SAVE SETTINGS", false, false, save, ShowMessageDonePage},
      {"after MARK WAYPT onto no waypoint file", false, false, {6, 7, 6, 3}, ShowMessageDonePage},
      {"after MARK WAYPT onto a waypoint file", true, false, {6, 7, 6, 3}, ShowMessageDonePage},
      {"with GOTO/NEAREST shown", true, true, {2}, ShowNearestPage},
  };
  for (const auto& road : Roads)
    for (const Page& page : pages) {
      SCOPED_TRACE(std::string(road.what) + ", " + page.what);
      LinkedCard card;
      if (!card.reader.Error().empty())
        GTEST_SKIP() << "no card in a reader: " << card.reader.Error();
      if (page.waypointFile) card.card.Write("WAYPOINT.NVB", OneUserWaypoint());
      if (page.database) card.card.Write("NAVIDATA.NVB", EmptyNavDatabase());
      Window window;
      ASSERT_TRUE(window.shown);
      HostCore& core = window.frame.Core();
      std::vector<Step> steps = {window.PowerOn()};
      for (int key : page.keys) steps.push_back(window.Key(key));
      steps.push_back(Do([&] {
        EXPECT_EQ(CurrentPage, page.shows) << "the page before the road";
        if (page.database) {
          EXPECT_EQ(NavDbOpen, 1);
          EXPECT_EQ(WaypointFileOpen, 1);
        }
        EXPECT_EQ(card.reader.Eject(), EBUSY) << "the card is held before the road";
      }));
      for (Step& step : TakeOut(road.road, window, card)) steps.push_back(std::move(step));
      // A few passes of the page with the card gone, then "Off" where it is still on.
      long passes = 0;
      steps.push_back(Do([&] { passes = core.Passes(); }));
      steps.push_back(WaitFor([&] { return !core.Running() || core.Passes() >= passes + 5; }));
      steps.push_back(Do([&] {
        if (core.Running()) QTest::mouseClick(window.frame.Button2, Qt::LeftButton);
      }));
      window.Run(std::move(steps));
      EXPECT_FALSE(core.Running());
      EXPECT_EQ(card.ejected, 0) << "the card was busy after the road, held by " << card.heldBy;
      if (road.road != Road::LinkRemoved) {
        EXPECT_EQ(window.Says(), "") << "no card access since the road";
      }
    }
}

// Each road out with the instrument off, before any "On": the window holds the card its
// start reached until then.
TEST(Window, ACardInAReaderEjectsOnEachRoadOutWhileTheInstrumentIsOff) {
  for (const auto& road : Roads) {
    SCOPED_TRACE(road.what);
    LinkedCard card;
    if (!card.reader.Error().empty())
      GTEST_SKIP() << "no card in a reader: " << card.reader.Error();
    Window window;
    ASSERT_TRUE(window.shown);
    EXPECT_EQ(card.reader.Eject(), EBUSY) << "held since the start";
    window.Run(TakeOut(road.road, window, card));
    EXPECT_EQ(card.ejected, 0) << "the card was busy after the road, held by " << card.heldBy;
    EXPECT_EQ(window.Says(), road.road == Road::LinkRemoved ? NoCardLine : "");
  }
}

// "&Off" while each start-up screen shows lets go of the card at once: the eject right
// after the click finds it free, with no frame between. The screens, which read nothing
// from the card, still run to their ends (each here on soft key 1), and no pass runs.
TEST(Window, ACardInAReaderEjectsAtOnceAfterOffDuringTheStartupScreens) {
  const char* const screens[] = {"the splash", "the maintenance box", "the airframe box"};
  for (int screen = 0; screen < 3; ++screen) {
    SCOPED_TRACE(screens[screen]);
    LinkedCard card;
    if (!card.reader.Error().empty())
      GTEST_SKIP() << "no card in a reader: " << card.reader.Error();
    Window window;
    ASSERT_TRUE(window.shown);
    TfrmMain& frame = window.frame;
    HostCore& core = frame.Core();
    int ended = 0;         // start-up screens ended on a key
    int endedAtOff = -1;   // of them before "Off"
    bool stepRan = true;   // firmware code ran where "Off" was clicked
    long passesAtOff = -1; // passes of the loop before it
    // Soft key 1 on each screen as it shows (a screen clears the key that ended the one
    // before), until `count` have ended or the loop has.
    const auto endScreens = [&](int count) -> Step {
      return [&, count] {
        if (ended == count || !core.Running()) return true;
        if (PendingKey == 0) {
          QTest::mouseClick(frame.Image2, Qt::LeftButton);
          ++ended;
        }
        return false;
      };
    };
    window.Run({Do([&] {
                  // Not from inside this step: the loop runs in the click's handler.
                  QTimer::singleShot(0, &frame,
                                     [&] { QTest::mouseClick(frame.Button1, Qt::LeftButton); });
                }),
                WaitFor([&] { return core.Running(); }), endScreens(screen),
                WaitFor([&] { return PendingKey == 0 || !core.Running(); }), Do([&] {
                  endedAtOff = ended;
                  stepRan = core.FirmwareRuns();
                  passesAtOff = core.Passes();
                  QTest::mouseClick(frame.Button2, Qt::LeftButton);
                  card.Eject();
                }),
                endScreens(3)});
    EXPECT_FALSE(core.Running());
    EXPECT_EQ(endedAtOff, screen) << "not on the screen";
    EXPECT_FALSE(stepRan);
    EXPECT_EQ(passesAtOff, 0);
    EXPECT_EQ(card.ejected, 0) << "the card was busy after \"Off\", held by " << card.heldBy;
    EXPECT_EQ(ended, 3) << "the screens ended before their keys";
    EXPECT_EQ(core.Passes(), 0);
  }
}

// The watch goes on after SDCARD is removed and made again: once a card is linked in the
// place of one whose link was removed, the status bar's line goes within a second, no card
// taken; the card is decided at the next card access, and is free once its own link is
// removed in turn.
TEST(Window, TheWorkingFolderIsWatchedAfterSdcardIsRemovedAndMadeAgain) {
  LinkedCard card;
  if (!card.reader.Error().empty()) GTEST_SKIP() << "no card in a reader: " << card.reader.Error();
  CardInAReader second(card.card.Root() + "/media/C");
  ASSERT_EQ(second.Error(), "");
  Window window;
  ASSERT_TRUE(window.shown);
  window.Run(TakeOut(Road::LinkRemoved, window, card));
  EXPECT_EQ(card.ejected, 0);

  std::filesystem::create_directory_symlink(card.card.Root() + "/media/C", card.Sdcard());
  window.Run({WaitFor([&] { return window.Says().isEmpty(); }, SayingLimitMs)});
  EXPECT_EQ(window.Says(), "") << "the line stayed after SDCARD named a folder again";
  EXPECT_EQ(DescriptorsUnder(card.card.Root() + "/media/C"), "none") << "taken with no card access";
  EXPECT_TRUE(ReachCardFolder().writable); // a card page
  EXPECT_EQ(window.Says(), "");
  EXPECT_EQ(second.Eject(), EBUSY);

  std::filesystem::remove(card.Sdcard());
  int ejected = -1;
  window.Run({WaitFor([&] { return window.Says() == NoCardLine; }, SayingLimitMs),
              Do([&] { ejected = second.Eject(); })});
  EXPECT_EQ(window.Says(), NoCardLine);
  EXPECT_EQ(ejected, 0);
}

// SDCARD taken away and put back on the working folder's own file system, where the watch
// of the card's road hears nothing that a reader's mount would make, the instrument off: the
// status bar says there is no SDCARD/ within a second, and once SDCARD names a folder again
// the line goes within a second, no card taken and no card access made; the card works at
// the next one.
TEST(Window, TheNoCardLineGoesOnceSdcardIsBackOnTheWorkingFoldersFileSystem) {
  enum class Sdcard { Folder, AbsoluteLink, RelativeLink };
  const struct {
    const char* what;
    Sdcard sdcard;
  } cases[] = {
      {"the sample card's folder moved away and back", Sdcard::Folder},
      {"an absolute link removed and made again", Sdcard::AbsoluteLink},
      {"a relative link removed and made again", Sdcard::RelativeLink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchCard card;
    const std::string root = card.Root(), sdcard = root + "/SDCARD";
    const bool linked = c.sdcard != Sdcard::Folder;
    // The card's folder beside SDCARD where SDCARD links to it.
    const std::string folder = linked ? root + "/CARD" : sdcard;
    const std::string link = c.sdcard == Sdcard::AbsoluteLink ? folder : "CARD";
    std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", folder,
                          std::filesystem::copy_options::recursive);
    if (linked) {
      std::filesystem::remove(sdcard);
      std::filesystem::create_directory_symlink(link, sdcard);
    }
    ForgetCardFolderForTest(); // a window started anew
    ResetFirmware();
    std::string away, back = "not looked at", held;
    {
      Window window;
      ASSERT_TRUE(window.shown);
      ASSERT_EQ(window.Says(), "") << "the card taken at start";
      window.Run({Do([&] {
                    if (linked)
                      std::filesystem::remove(sdcard);
                    else
                      std::filesystem::rename(sdcard, root + "/AWAY");
                  }),
                  WaitFor([&] { return window.Says() == NoCardLine; }, SayingLimitMs), Do([&] {
                    away = window.Says().toStdString();
                    if (linked)
                      std::filesystem::create_directory_symlink(link, sdcard);
                    else
                      std::filesystem::rename(root + "/AWAY", sdcard);
                  }),
                  WaitFor([&] { return window.Says().isEmpty(); }, SayingLimitMs), Do([&] {
                    back = window.Says().toStdString();
                    held = DescriptorsUnder(folder);
                  })});
      EXPECT_EQ(away, NoCardLine.toStdString()) << "a second after SDCARD went";
      EXPECT_EQ(back, "") << "the line stayed a second after SDCARD named a folder again";
      EXPECT_EQ(held, "none") << "taken with no card access";
      EXPECT_TRUE(ReachCardFolder().writable); // a card page
      EXPECT_EQ(window.Says(), "");
    }
    ForgetCardFolderForTest();
    ResetFirmware();
  }
}

} // namespace
