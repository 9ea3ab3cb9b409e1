// A card in a reader taken out while the window runs: its link removed or pointed elsewhere,
// with no click or key in between; the desktop's eject must find the card free.
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "host/CardFolder.h"
#include "host/window/MainWindow.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"

namespace {

const QString NoCardLine =
    "no SDCARD/ folder in the working directory; the card features do nothing";

// Long enough for a pass to end on a loaded machine; the line is due at once.
constexpr int SayingLimitMs = 1500;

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

  TfrmMain frame;
  bool shown = false;
  QLabel* notice = nullptr;
};


// With the instrument off, as at start before "On", the window holds the card the start
// reached. Its link removed, the status bar says so at once and the card is free; a card
// linked in its place is decided at the next card access, and the watch goes on: that card
// is free once its link is pointed elsewhere.
TEST(Window, ACardInAReaderIsLetGoAsSoonAsItsLinkGoesWhileTheInstrumentIsOff) {
  ScratchCard card;
  const std::string sdcard = card.Root() + "/SDCARD";
  CardInAReader first(card.Root() + "/media/B"), second(card.Root() + "/media/C");
  if (!first.Error().empty()) GTEST_SKIP() << "no card in a reader: " << first.Error();
  ASSERT_EQ(second.Error(), "");
  std::filesystem::remove(sdcard);
  std::filesystem::create_directory_symlink(card.Root() + "/media/B", sdcard);
  ForgetCardFolderForTest();
  Window window;
  ASSERT_TRUE(window.shown);
  // Whether `condition` came to hold, asked once each few milliseconds.
  const auto pumpUntil = [](const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      if (condition()) return true;
      if (clock.elapsed() >= SayingLimitMs) return false;
      QTest::qWait(5);
    }
  };
  EXPECT_EQ(window.Says(), "");
  EXPECT_EQ(first.Eject(), EBUSY) << "held since the start";

  std::filesystem::remove(sdcard);
  EXPECT_TRUE(pumpUntil([&] { return window.Says() == NoCardLine; })) << window.Says().toStdString();
  EXPECT_EQ(first.Eject(), 0);

  std::filesystem::create_directory_symlink(card.Root() + "/media/C", sdcard);
  QTest::qWait(50);
  EXPECT_EQ(window.Says(), NoCardLine) << "no card access yet";
  EXPECT_TRUE(ReachCardFolder().writable); // a card page
  EXPECT_EQ(window.Says(), "");
  EXPECT_EQ(second.Eject(), EBUSY);

  std::filesystem::create_directory(card.Root() + "/OTHER");
  std::filesystem::create_directory_symlink(card.Root() + "/OTHER", card.Root() + "/NEW");
  std::filesystem::rename(card.Root() + "/NEW", sdcard);
  EXPECT_TRUE(pumpUntil([&] { return second.Eject() == 0; }));
  EXPECT_EQ(window.Says(), "");
  ForgetCardFolderForTest();
}

} // namespace
