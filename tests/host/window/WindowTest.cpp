// The real main window under a display server: "&On", the start-up screens passed with
// clicks on the key images, and the display panel compared with the frame buffer in
// palette colours, pixel for pixel.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "host/window/DisplayCheck.h"
#include "host/window/MainWindow.h"
#include "instrument/TimeBaseCounters.h"
#include "support/AnotherSimulator.h"
#include "support/AnotherUser.h"
#include "support/FrameChecks.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"
#include "tests/support/InstrumentFixture.h"

// A text of the window, as a failed check shows it.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// The line the card's notice shows for `line`, which the host says in UTF-8 ("": none).
QString Said(const std::string& line) {
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// Pixels of the panel that differ from the frame buffer: frame pixel (x, y) shows at panel
// pixel (x, y + 1); the panel's top row stays black.
long PanelDifferences(TfrmMain& window) {
  DisplayPanel* panel = window.Panel();
  const QImage shot = panel->screen()
                          ->grabWindow(panel->winId(), 0, 0, 480, 273)
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  if (shot.width() != 480 || shot.height() != 273) return -1;
  long differences = 0;
  for (int x = 0; x < 480; ++x) differences += (shot.pixel(x, 0) & 0xFFFFFF) != 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t v = PixelOf(FrameBuffer, x, y);
      const uint32_t expected = v == 255 ? 0 : Palette[v];
      differences += (shot.pixel(x, y + 1) & 0xFFFFFF) != expected;
    }
  return differences;
}

bool MaintenanceBoxShown() {
  return PixelOf(FrameBuffer, 70, 97) == 247 && PixelOf(FrameBuffer, 69, 96) == 15;
}
bool AirframeBoxShown() {
  return PixelOf(FrameBuffer, 96, 97) == 247 && PixelOf(FrameBuffer, 69, 96) == 0;
}

TEST(Window, OnThroughTheStartupScreensPresentsTheFrameBufferExactly) {
  ScratchCard card;
  TfrmMain window;
  for (const QuietBar& q : QuietBars) window.ScrollBar[q.bar]->setValue(q.position);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.FormCreate();
  QElapsedTimer wait;
  wait.start();
  while (!window.Panel()->isExposed() && wait.elapsed() < 5000) QCoreApplication::processEvents();
  ASSERT_TRUE(window.Panel()->isExposed());

  enum Stage { Splash, Maintenance, Airframe, Home, Engine, Measure, Done } stage = Splash;
  long splashDiff = -2, maintenanceDiff = -2, homeDiff = -2, engineDiff = -2;
  long enginePass = 0;
  long measuredFrames = 0;
  double framesPerSecond = 0;
  QElapsedTimer clock;
  long startPresented = 0;
  bool sawAirframe = false;

  // Runs inside the loop's message processing, between two presented frames.
  QTimer scenario;
  scenario.setInterval(5);
  QObject::connect(&scenario, &QTimer::timeout, [&] {
    HostCore& core = window.Core();
    const long presented = window.Panel()->Presented();
    switch (stage) {
    case Splash:
      if (presented >= 2 && !MaintenanceBoxShown()) {
        splashDiff = PanelDifferences(window);
        QTest::mouseClick(window.Image2, Qt::LeftButton);
        stage = Maintenance;
      }
      break;
    case Maintenance:
      if (MaintenanceBoxShown()) {
        maintenanceDiff = PanelDifferences(window);
        QTest::mouseClick(window.Image3, Qt::LeftButton);
        stage = Airframe;
      }
      break;
    case Airframe:
      if (AirframeBoxShown()) {
        sawAirframe = true;
        QTest::mouseClick(window.Image8, Qt::LeftButton);
        stage = Home;
      }
      break;
    case Home:
      if (core.Passes() >= 3) {
        homeDiff = PanelDifferences(window);
        QTest::mouseClick(window.Image7, Qt::LeftButton); // soft key 5: the next screen
        enginePass = core.Passes();
        stage = Engine;
      }
      break;
    case Engine:
      if (core.Passes() >= enginePass + 3) {
        engineDiff = PanelDifferences(window);
        clock.start();
        startPresented = presented;
        stage = Measure;
      }
      break;
    case Measure:
      if (clock.elapsed() >= 2000) {
        measuredFrames = presented - startPresented;
        framesPerSecond = measuredFrames * 1000.0 / clock.elapsed();
        QTest::mouseClick(window.Button2, Qt::LeftButton); // "&Off"
        stage = Done;
      }
      break;
    case Done:
      break;
    }
  });
  scenario.start();
  QTimer::singleShot(0, [&] { QTest::mouseClick(window.Button1, Qt::LeftButton); });
  // "&On" runs the loop inside its click handler; wait for it to start and end.
  wait.restart();
  while (stage != Done && wait.elapsed() < 60000) QCoreApplication::processEvents();
  scenario.stop();

  EXPECT_EQ(stage, Done);
  EXPECT_FALSE(window.Core().Running());
  EXPECT_EQ(splashDiff, 0);
  EXPECT_EQ(maintenanceDiff, 0);
  EXPECT_TRUE(sawAirframe);
  EXPECT_EQ(homeDiff, 0);
  EXPECT_EQ(engineDiff, 0);
  EXPECT_EQ(HomeScreenIndex, 1);
  EXPECT_EQ(CurrentPage, &ShowHomePage);
  EXPECT_GT(TickCount, 0u); // Timer1 ticked while the loop ran
  std::printf("presented frames per second: %.1f (%ld frames)\n", framesPerSecond, measuredFrames);
  ::testing::Test::RecordProperty("FramesPerSecond", static_cast<int>(framesPerSecond));
}

TEST(Window, PresentationShowsEachPixelInItsPaletteColour) {
  TfrmMain window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.FormCreate();
  QElapsedTimer wait;
  wait.start();
  while (!window.Panel()->isExposed() && wait.elapsed() < 5000) QCoreApplication::processEvents();
  std::vector<uint8_t> frame(ScreenBytes, 0);
  frame[479 + 480 * 271] = 15; // the bottom-right pixel, white
  frame[10 + 480 * 5] = 246;   // blue, as 12 is
  frame[11 + 480 * 5] = 12;
  frame[12 + 480 * 5] = 255; // no palette colour: black
  frame[13 + 480 * 5] = 247;
  window.Panel()->Present(frame.data());
  QCoreApplication::processEvents();
  DisplayPanel* panel = window.Panel();
  const QImage shot = panel->screen()
                          ->grabWindow(panel->winId(), 0, 0, 480, 273)
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(480, 273));
  auto at = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(479, 272), 0xFFFFFFu);
  EXPECT_EQ(at(10, 6), 0x0000FFu);
  EXPECT_EQ(at(11, 6), 0x0000FFu);
  EXPECT_EQ(at(12, 6), 0u);
  EXPECT_EQ(at(13, 6), 0xFF0000u);
  long lit = 0;
  for (int y = 0; y < 273; ++y)
    for (int x = 0; x < 480; ++x) lit += at(x, y) != 0;
  EXPECT_EQ(lit, 4); // nothing else, and the panel's top row stays black
}

TEST(Window, ClosingTheWindowEndsTheLoopAfterThePassInProgress) {
  ScratchCard card;
  TfrmMain window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.FormCreate();
  long passesAtClose = -1;
  QTimer scenario;
  scenario.setInterval(2);
  QObject::connect(&scenario, &QTimer::timeout, [&] {
    HostCore& core = window.Core();
    if (!core.Running() || passesAtClose >= 0) return;
    if (core.Passes() == 0 && PendingKey == 0) QTest::mouseClick(window.Image2, Qt::LeftButton);
    if (core.Passes() >= 2) {
      passesAtClose = core.Passes();
      window.close();
    }
  });
  scenario.start();
  QTimer::singleShot(0, [&] { QTest::mouseClick(window.Button1, Qt::LeftButton); });
  QElapsedTimer wait;
  wait.start();
  while ((passesAtClose < 0 || window.Core().Running()) && wait.elapsed() < 30000)
    QCoreApplication::processEvents();
  EXPECT_GE(passesAtClose, 2);
  EXPECT_FALSE(window.Core().Running());
  EXPECT_EQ(window.Core().Passes(), passesAtClose); // the close came between two passes
  EXPECT_FALSE(window.isVisible());
}

TEST(Window, DesignValuesOfTheComponents) {
  TfrmMain window;
  EXPECT_EQ(window.windowTitle(), "Pelora EFIS Orbex 2 Simulator");
  EXPECT_EQ(window.centralWidget()->height() + window.statusBar()->height(), 496);
  EXPECT_EQ(window.width(), 1070);
  EXPECT_EQ(window.PanelWidget()->geometry(), QRect(34, 65, 480, 273));
  EXPECT_EQ(window.PageControl1->count(), 4);
  EXPECT_EQ(window.PageControl1->tabText(0), "AHRS&&Compass");
  EXPECT_EQ(window.ScrollBar[7]->value(), 3218);
  EXPECT_EQ(window.ScrollBar[37]->maximum(), 36000000);
  EXPECT_EQ(window.Label[48]->text(), "0");
  EXPECT_TRUE(window.CheckBox[1]->isChecked());
  EXPECT_FALSE(window.CheckBox[7]->isChecked());
  EXPECT_FALSE(window.Button11->isVisibleTo(&window));
  // The diagnostics are hidden; a click still writes its listing into Memo1.
  for (QPushButton* b :
       {window.BitBtn1, window.Button6, window.Button7, window.Button8, window.Button9})
    EXPECT_FALSE(b->isVisibleTo(&window)) << b->text().toStdString();
  EXPECT_EQ(window.BitBtn1->text(), "Icons");
  EXPECT_EQ(window.Button8->text(), "Internal Memory");
  window.Memo1->appendPlainText("old line");
  window.Button8->click();
  EXPECT_EQ(window.Memo1->toPlainText(), "0"); // cleared, then the count of the empty index
  EXPECT_EQ(window.Image2->geometry(), QRect(24, 416, 41, 41));
  EXPECT_EQ(window.Image8->geometry(), QRect(464, 400, 49, 49));
  EXPECT_EQ(window.Shape1->BrushColor(), QColor(0x80, 0, 0));
  EXPECT_FALSE(window.Image1->pixmap().isNull()); // the bezel decoded with libjpeg
  // A single fixed border with only the system menu: no minimise, maximise or resize.
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  // A bar moved in the window runs its handler.
  window.ScrollBar[34]->setValue(5000);
  EXPECT_EQ(window.Label[68]->text(), "5000");
  EXPECT_EQ(window.windowTitle(), "Alarm off");
}

// The check the program makes before Qt starts, against sockets that do and do not listen.
// Memo1 shows what the core's memo store keeps: appended a few lines at a time, set anew
// after a listing longer than the store, emptied with it.
TEST(Window, Memo1ShowsTheLinesOfTheCoresStore) {
  ScratchCard card;
  TfrmMain window;
  auto shows = [&window] {
    const MemoStore& memo = window.Core().Memo();
    QStringList lines;
    for (size_t i = 0; i < memo.Count(); ++i) lines << QString::fromStdString(memo.Line(i));
    return window.Memo1->toPlainText() == lines.join('\n');
  };
  card.Write("../icon.YMF", std::string(25, '\x01'));
  window.BitBtn1->click();
  EXPECT_EQ(window.Memo1->document()->blockCount(), 4);
  EXPECT_TRUE(shows());
  card.Write("../icon.YMF", std::string(100000, '\x02'));
  window.BitBtn1->click(); // 10,001 lines: 10,005 in all
  window.BitBtn1->click(); // the store full: the oldest lines gone
  EXPECT_EQ(window.Memo1->document()->blockCount(), static_cast<int>(MemoStore::LineLimit));
  EXPECT_TRUE(shows());
  card.Write("../icon.YMF", std::string(25, '\x03'));
  window.BitBtn1->click(); // appended to a full widget, which drops as many
  EXPECT_EQ(window.Memo1->document()->blockCount(), static_cast<int>(MemoStore::LineLimit));
  EXPECT_TRUE(shows());
  window.Button8->click();
  EXPECT_EQ(window.Memo1->toPlainText(), "0");
  EXPECT_TRUE(shows());
}

// The card's condition stands in the status bar, in no box over the instrument, as the last
// card access found it: each cause that makes the card no card this window writes, and
// nothing for a card of its own. The window says it at start, before "On", decoded as the
// host's text it is (a link's target in UTF-8). A folder of its own put in the place clears
// the line; so does a card that went away while the window runs, once it is back.
TEST(Window, TheCardsConditionIsSaidInTheStatusBarAsItIsNow) {
  enum class Stands { Own, InUse, Nothing, File, DanglingLink, Folder, ReadOnly };
  const auto onlyRead = [](const std::string& cause) {
    return "SDCARD/ " + cause + ": this one only reads the card, and every write shows FILE ERROR";
  };
  const std::string noCard = "; the card features do nothing";
  const std::string none = "no SDCARD/ folder in the working directory" + noCard;
  const struct {
    const char* what;
    Stands stands;
    mode_t folderMode, rootMode; // as another user, when not 0
    std::string line;            // "": none shown
    const char* linkTo = "";     // the dangling link's target, under the working directory
  } cases[] = {
      {"a card of its own", Stands::Own, 0, 0, ""},
      {"a card another simulator has", Stands::InUse, 0, 0,
       onlyRead("is in use by another simulator")},
      {"nothing under the name", Stands::Nothing, 0, 0, none},
      {"a file under the name", Stands::File, 0, 0,
       "SDCARD in the working directory is not a folder" + noCard},
      {"a link that names nothing", Stands::DanglingLink, 0, 0, "", "/media"},
      // A user's name in UTF-8, as the desktop mounts cards under it: "jürgen".
      {"a link that names nothing, in UTF-8", Stands::DanglingLink, 0, 0, "",
       "/media/j\xC3\xBCrgen/CARD"},
      {"a working directory this user may not search", Stands::Folder, 0755, 0600,
       "SDCARD/ cannot be reached (Permission denied)" + noCard},
      {"a folder this user may not read", Stands::Folder, 0300, 0755,
       onlyRead("cannot be read (Permission denied)")},
      {"a folder this user may not write", Stands::Folder, 0555, 0755,
       onlyRead("may not be written by this user")},
      {"a card mounted read-only", Stands::ReadOnly, 0, 0,
       onlyRead("is on a file system mounted read-only")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchCard card;
    const std::string sdcard = card.Root() + "/SDCARD";
    ForgetCardFolderForTest();
    std::string line = c.line;
    if (c.stands == Stands::Nothing || c.stands == Stands::File || c.stands == Stands::DanglingLink)
      std::filesystem::remove(sdcard);
    if (c.stands == Stands::File) std::ofstream(sdcard) << "image";
    if (c.stands == Stands::DanglingLink) {
      const std::string target = card.Root() + c.linkTo;
      std::filesystem::create_directory_symlink(target, sdcard);
      line = "SDCARD is a symbolic link to '" + target + "', which names nothing" + noCard;
    }
    std::optional<AnotherSimulator> other;
    if (c.stands == Stands::InUse) {
      ASSERT_TRUE(other.emplace(card).Holds());
    }
    std::optional<ReadOnlyFolder> readOnly;
    if (c.stands == Stands::ReadOnly && !readOnly.emplace(sdcard).Error().empty()) {
      std::printf("[ SKIPPED  ] the row of a card mounted read-only: %s\n",
                  readOnly->Error().c_str());
      continue;
    }
    TfrmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLabel* notice = window.StatusBar1->findChild<QLabel*>("CardFolderNotice");
    ASSERT_NE(notice, nullptr);
    const auto shows = [&] { return notice->isVisible() ? notice->text() : QString(); };
    {
      std::optional<AsAnotherUser> user;
      if (c.folderMode != 0) user.emplace(card, c.folderMode, c.rootMode);
      window.FormCreate();
      EXPECT_EQ(shows(), Said(line)) << "at start, with no card access after FormCreate";
      EXPECT_EQ(ReachCardFolder().writable, line.empty());
      EXPECT_EQ(shows(), Said(line)) << "at the next access, the condition unchanged";
    }
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());

    // A folder of its own in the place.
    readOnly.reset();
    chmod(sdcard.c_str(), 0755); // a folder its owner may list, to be removed by one not root
    if (c.stands == Stands::InUse) std::filesystem::rename(sdcard, card.Root() + "/FIRST");
    std::filesystem::remove_all(sdcard);
    std::filesystem::create_directory(sdcard);
    EXPECT_TRUE(ReachCardFolder().writable);
    EXPECT_EQ(shows(), Said(""));
    EXPECT_EQ(notice->text(), "");

    // The card taken away while the window runs, and put back.
    std::filesystem::rename(sdcard, card.Root() + "/AWAY");
    EXPECT_FALSE(ReachCardFolder().writable);
    EXPECT_EQ(shows(), Said(none));
    std::filesystem::rename(card.Root() + "/AWAY", sdcard);
    EXPECT_TRUE(ReachCardFolder().writable);
    EXPECT_EQ(shows(), Said(""));
  }
}

// The card's condition changing while the window runs: the next card access says it in the
// status bar, and the one after it changes back clears the line again (says the condition
// at start). A card in a reader is held while SDCARD names it, and let go at the first
// access that finds SDCARD gone, so that it can be ejected.
TEST(Window, AChangeOfTheCardsConditionIsSaidAtTheNextCardAccess) {
  enum class Stands { Folder, InAReader, OnADriverThatDies };
  const auto onlyRead = [](const std::string& cause) {
    return "SDCARD/ " + cause + ": this one only reads the card, and every write shows FILE ERROR";
  };
  const std::string noCard = "; the card features do nothing";
  const std::string unreadable = onlyRead("cannot be read (Permission denied)");
  // FAT32 through FUSE alone, whatever this kernel has: a driver that can be killed.
  const CardFileSystem fat = {
      "FAT32", {"mkfs.vfat", "-F", "32"}, 64, "", {"fusefat", "-f", "-o", "rw+"}};
  const struct {
    const char* what;
    Stands stands;
    mode_t startMode, changedMode;      // the card folder's, as another user (Stands::Folder)
    std::string startLine, changedLine; // "": none shown
  } cases[] = {
      {"a card taken, then made unreadable", Stands::Folder, 0777, 0300, "", unreadable},
      {"a card taken, then made unreadable to everyone", Stands::Folder, 0777, 0000, "",
       unreadable},
      {"a card taken, then made unwritable", Stands::Folder, 0777, 0555, "",
       onlyRead("may not be written by this user")},
      {"a folder unreadable at start, then made readable", Stands::Folder, 0300, 0777, unreadable,
       ""},
      {"a card in a reader, remounted read-only as a failing card is", Stands::InAReader, 0, 0, "",
       onlyRead("is on a file system mounted read-only")},
      {"a card whose FUSE driver dies", Stands::OnADriverThatDies, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchCard card;
    const std::string sdcard = card.Root() + "/SDCARD";
    ForgetCardFolderForTest(); // a window started anew
    std::string changedLine = c.changedLine;
    std::optional<CardInAReader> reader;
    const std::string readerPoint = card.Root() + "/media/B";
    if (c.stands == Stands::InAReader) {
      if (const std::string why = reader.emplace(readerPoint).Error(); !why.empty()) {
        std::printf("[ SKIPPED  ] the row of a card in a reader: %s\n", why.c_str());
        continue;
      }
      std::filesystem::create_directory(readerPoint + "/CARD");
      std::filesystem::remove(sdcard);
      std::filesystem::create_directory_symlink(readerPoint + "/CARD", sdcard);
    }
    std::optional<MountedCard> mounted;
    if (c.stands == Stands::OnADriverThatDies) {
      if (const std::string why = MountedCard::WhyNotMountable(fat); !why.empty()) {
        std::printf("[ SKIPPED  ] the row of a card whose FUSE driver dies: %s\n", why.c_str());
        continue;
      }
      ASSERT_EQ(mounted.emplace(fat).Error(), "");
      // The working directory stays the scratch one (the mount's destructor changes back to
      // it), where SDCARD names the card on the mount.
      std::filesystem::current_path(card.Root());
      std::filesystem::remove(sdcard);
      std::filesystem::create_directory_symlink(mounted->Card(), sdcard);
      changedLine = "SDCARD is a symbolic link to '" + mounted->Card() +
                    "', which cannot be reached (Transport endpoint is not connected)" + noCard;
    }

    TfrmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLabel* notice = window.StatusBar1->findChild<QLabel*>("CardFolderNotice");
    ASSERT_NE(notice, nullptr);
    const auto shows = [&] { return notice->isVisible() ? notice->text() : QString(); };
    // The effective user is the whole process's: root gives the folder its new mode between
    // two accesses, and the other user makes the access.
    std::optional<AsAnotherUser> user;
    const auto asAnotherUserWithFolder = [&](mode_t mode) {
      user.reset();
      user.emplace(card, mode);
    };
    if (c.stands == Stands::Folder) asAnotherUserWithFolder(c.startMode);
    window.FormCreate();
    EXPECT_EQ(shows(), Said(c.startLine)) << "at start";
    EXPECT_EQ(ReachCardFolder().writable, c.startLine.empty()); // a card taken before the change
    EXPECT_EQ(shows(), Said(c.startLine)) << "at an access before the change";

    switch (c.stands) {
    case Stands::Folder:
      asAnotherUserWithFolder(c.changedMode);
      break;
    case Stands::InAReader:
      ASSERT_TRUE(reader->RemountReadOnly());
      break;
    case Stands::OnADriverThatDies:
      ASSERT_TRUE(mounted->EndDaemon());
      break;
    }
    EXPECT_EQ(ReachCardFolder().writable, changedLine.empty());
    EXPECT_EQ(shows(), Said(changedLine)) << "at the access after the change";

    switch (c.stands) {
    case Stands::Folder:
      asAnotherUserWithFolder(c.startMode);
      break;
    case Stands::InAReader:
      // Remounted writable, as its user can once the card is fine again.
      EXPECT_TRUE(reader->RemountWritable()) << std::strerror(errno);
      break;
    case Stands::OnADriverThatDies:
      // That card is lost for good: a folder of its own is put in the place.
      std::filesystem::remove(sdcard);
      std::filesystem::create_directory(sdcard);
      break;
    }
    EXPECT_EQ(ReachCardFolder().writable, c.startLine.empty());
    EXPECT_EQ(shows(), Said(c.startLine)) << "at the access after the change back";
    user.reset();
    if (c.stands == Stands::Folder) chmod(sdcard.c_str(), 0755); // for the scratch card's end

    if (c.stands == Stands::InAReader) {
      EXPECT_EQ(reader->Eject(), EBUSY) << "the card is held while SDCARD names it";
      std::filesystem::remove(sdcard);
      EXPECT_FALSE(ReachCardFolder().writable);
      EXPECT_EQ(reader->Eject(), 0) << "the access that found SDCARD gone let go of the card";
    }
    ForgetCardFolderForTest();
  }
}

TEST(Window, DisplayCheckFindsOnlyListeningDisplays) {
  EXPECT_TRUE(XDisplayReachable(std::getenv("DISPLAY"))); // the virtual display of this test
  EXPECT_TRUE(DisplayReachable());
  for (const char* name : {":64999", "unix:64999.0", "", ":", ":x", "nocolon"})
    EXPECT_FALSE(XDisplayReachable(name)) << name;
  EXPECT_FALSE(XDisplayReachable(nullptr));

  ScratchCard card;
  const std::string dir = std::filesystem::current_path().string();
  EXPECT_FALSE(WaylandDisplayReachable("wayland-test", dir.c_str()));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir + "/wayland-test";
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  EXPECT_TRUE(WaylandDisplayReachable("wayland-test", dir.c_str()));
  EXPECT_TRUE(WaylandDisplayReachable(path.c_str(), nullptr));
  EXPECT_FALSE(WaylandDisplayReachable("wayland-test", nullptr));
  EXPECT_FALSE(WaylandDisplayReachable(nullptr, dir.c_str()));
  close(fd);
}

} // namespace

int main(int argc, char** argv) {
  // As the program does: the software renderer would otherwise trim and regrow the heap
  // on every frame.
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
