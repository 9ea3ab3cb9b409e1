// The key road from power-on, as scripts of the headless driver: the home screens, the
// quick menu, MAIN MENU and its two tile menus, and the alarm lamp.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "composition/QuickMenu.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "display/Text.h"
#include "instrument/SettingsRecord.h"
#include "screens/AlarmOverlay.h"
#include "support/InstrumentFixture.h"
#include "support/ScratchCard.h"
#include "tools/headless/HeadlessDriver.h"

namespace {

class KeyRoadScript : public ::testing::Test {
protected:
  KeyRoadScript() {
    PendingKey = 0;
    PopupBCountdown = 0;
    AlarmShown = 0;
  }

  // Runs a script after power-on past the start-up screens; returns what it printed.
  std::string Run(const std::string& afterPowerOn) {
    std::istringstream in(QuietBarsScript() +
                          "on\nkey 1\nframes 1\nkey 1\nframes 1\nkey 1\nframes 1\nframes " +
                          std::to_string(SettlePasses) + "\n" + afterPowerOn);
    std::ostringstream out;
    HeadlessDriver driver(in, out);
    driver.Run();
    return out.str();
  }

  ScratchCard card;
};

// One key, and the frames until the page has handled it.
std::string Press(int key) {
  return "key " + std::to_string(key) + "\nframes 2\n";
}

TEST_F(KeyRoadScript, SoftKeysStepTheScreensAndTheMenuKeyOpensTheQuickMenu) {
  Run(Press(5) + Press(5));
  EXPECT_EQ(HomeScreenIndex, 2);
  Run(Press(1) + Press(6));
  EXPECT_EQ(HomeScreenIndex, 8);
  EXPECT_EQ(PopupB, ShowInformationQuickMenuPopup);
  EXPECT_EQ(PopupBCountdown, 10);
  EXPECT_EQ(ListCursor, QuickMenuItemCount - 1);
}

TEST_F(KeyRoadScript, MenuRowThenTilesOpenEfisSetupAndEmsSetup) {
  // Menu key, "-" from EXIT to MENU, push; three "+" to EFIS SETUP, push.
  Run(Press(6) + Press(8) + Press(6) + Press(7) + Press(7) + Press(7) + Press(6));
  EXPECT_EQ(CurrentPage, ShowEfisSetupMenuPage);
  EXPECT_EQ(ListCursor, 0);
  CurrentPage = ShowHomePage;

  // BACK to MAIN MENU on EFIS SETUP, "+" to EMS SETUP, push.
  Run(Press(6) + Press(8) + Press(6) + Press(7) + Press(7) + Press(7) + Press(6) + Press(2) +
      Press(7) + Press(6));
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  Run(Press(1)); // power-on keeps the page; EXIT goes home
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

TEST_F(KeyRoadScript, AlarmLampLightsUntilTheAlarmIsAcknowledged) {
  // "Alarms Active" and the carbon-monoxide "Alarm" box.
  EXPECT_EQ(Run("check 7 1\ncheck 5 1\nframes 3\nprint lamp\n" + Press(5) +
                "frames 2\nprint lamp\n" + Press(5)),
            "red\nmaroon\n");
  EXPECT_EQ(HomeScreenIndex, 1); // the first key only acknowledged the alarm
}

// A script handed to the driver one line at a time, with a check run just before a line
// is read: at that point the driver is where the window processes its messages, so the
// frame buffer holds the last presented frame.
class ScriptFeed : public std::streambuf {
public:
  void Add(const std::string& lines, std::function<void()> before = nullptr) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      lines_.push_back(line + "\n");
      checks_.push_back(nullptr);
    }
    if (before && !checks_.empty()) checks_[checks_.size() - CountLines(lines)] = before;
  }

protected:
  int_type underflow() override {
    if (next_ == lines_.size()) return traits_type::eof();
    if (checks_[next_]) checks_[next_]();
    std::string& line = lines_[next_++];
    setg(line.data(), line.data(), line.data() + line.size());
    return traits_type::to_int_type(line[0]);
  }

private:
  static size_t CountLines(const std::string& lines) {
    size_t n = 0;
    for (char c : lines) n += c == '\n';
    return n;
  }
  std::vector<std::string> lines_;
  std::vector<std::function<void()>> checks_;
  size_t next_ = 0;
};

std::vector<uint8_t> CurrentFrame() {
  return std::vector<uint8_t>(FrameBuffer, FrameBuffer + ScreenBytes);
}

// "&Off" on a page, then "&On" later, as the window allows: while off the driver goes on
// reading lines (bars and ticks act, the last frame stays); "on" powers on again with the
// start-up screens and factory settings, and the page shown at "&Off" comes back.
TEST_F(KeyRoadScript, OffOnAPageThenOnShowsTheStartupScreensAndThePageAgain) {
  const std::string skipScreens = "key 1\nframes 1\nkey 1\nframes 1\nkey 1\nframes 2\n";
  std::vector<uint8_t> pageFrame;
  bool offChecked = false, splashChecked = false, pageChecked = false;
  ScriptFeed feed;
  feed.Add(QuietBarsScript() + "on\n" + skipScreens + "frames " + std::to_string(SettlePasses) +
           "\n" + Press(6) + Press(8) + Press(6) + Press(7) + Press(7) + Press(7) + Press(6));
  feed.Add("off\n", [&] {
    ASSERT_EQ(CurrentPage, ShowEfisSetupMenuPage);
    pageFrame = CurrentFrame();
  });
  feed.Add("tick 20\n", [&] {
    EXPECT_EQ(MainLoopStop, 1);
    Settings.AsiSpan = 1234; // as a setup page would have changed it
  });
  feed.Add("bar 8 500\nshot " + card.Path("off.png") + "\non\n", [&] {
    EXPECT_EQ(CurrentFrame(), pageFrame) << "the last presented frame stays";
    offChecked = true;
  });
  feed.Add("key 1\nframes 1\n", [&] {
    // The first frame of the new power-on: the splash, with factory settings loaded.
    EXPECT_EQ(MainLoopStop, 0);
    EXPECT_NE(CurrentFrame(), pageFrame);
    std::vector<uint8_t> version(ScreenBytes, 0);
    uint8_t* shown = FrameBuffer;
    FrameBuffer = version.data();
    DrawText(479, 255, "Version 2.04", 8, 2, 15);
    FrameBuffer = shown;
    int lit = 0;
    for (int i = 0; i < ScreenBytes; ++i) {
      if (version[i] == 0) continue;
      ++lit;
      ASSERT_EQ(FrameBuffer[i], version[i]) << "pixel " << i;
    }
    EXPECT_GT(lit, 0);
    const uint16_t span = Settings.AsiSpan; // a copy: the packed field is not aligned
    EXPECT_EQ(span, 250);
    splashChecked = true;
  });
  feed.Add("key 1\nframes 1\nkey 1\nframes 2\n");
  feed.Add("print lamp\n", [&] {
    EXPECT_EQ(CurrentPage, ShowEfisSetupMenuPage);
    EXPECT_EQ(CurrentFrame(), pageFrame);
    pageChecked = true;
  });
  std::istream in(&feed);
  std::ostringstream out;
  HeadlessDriver driver(in, out);
  driver.Run();
  EXPECT_TRUE(offChecked);
  EXPECT_TRUE(splashChecked);
  EXPECT_TRUE(pageChecked);
  EXPECT_EQ(out.str(), "maroon\n");
}

} // namespace
