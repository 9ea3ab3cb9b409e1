// The key road from power-on, as scripts of the headless driver: the home screens, the
// quick menu, MAIN MENU and its two tile menus, and the alarm lamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "composition/QuickMenu.h"
#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "display/Text.h"
#include "instrument/SettingsRecord.h"
#include "screens/AlarmOverlay.h"
#include "support/InstrumentFixture.h"
#include "support/PageWalk.h"
#include "support/ScriptRunner.h"

namespace {

// One key, and the frames until the page has handled it.
using script::Key;

class KeyRoadScript : public ScriptTest {
protected:
  KeyRoadScript() { ResetFirmware(); }

  // Runs a script after power-on past the start-up screens; returns what it printed.
  std::string Run(const std::string& afterPowerOn) {
    return runner.Run(script::QuietPowerOn() + afterPowerOn);
  }
};

TEST_F(KeyRoadScript, SoftKeysStepTheScreensAndTheMenuKeyOpensTheQuickMenu) {
  Run(Key(5) + Key(5));
  EXPECT_EQ(HomeScreenIndex, 2);
  Run(Key(1) + Key(6));
  EXPECT_EQ(HomeScreenIndex, 8);
  EXPECT_EQ(PopupB, ShowInformationQuickMenuPopup);
  EXPECT_EQ(PopupBCountdown, 10);
  EXPECT_EQ(ListCursor, QuickMenuItemCount - 1);
}

TEST_F(KeyRoadScript, MenuRowThenTilesOpenEfisSetupAndEmsSetup) {
  // Menu key, "-" from EXIT to MENU, push; "+" to EFIS SETUP, push.
  const int efis = TileOf(ShowEfisSetupMenuPage), ems = TileOf(ShowEmsSetupMenuPage);
  ASSERT_GT(ems, efis);
  const std::string toEfisSetup = Key(6) + Key(8) + Key(6) + script::Repeat(7, efis) + Key(6);
  Run(toEfisSetup);
  EXPECT_EQ(CurrentPage, ShowEfisSetupMenuPage);
  EXPECT_EQ(ListCursor, 0);
  CurrentPage = ShowHomePage;

  // BACK to MAIN MENU on EFIS SETUP, "+" to EMS SETUP, push.
  Run(toEfisSetup + Key(2) + script::Repeat(7, ems - efis) + Key(6));
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  Run(Key(1)); // power-on keeps the page; EXIT goes home
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

TEST_F(KeyRoadScript, AlarmLampLightsUntilTheAlarmIsAcknowledged) {
  // "Alarms Active" and the carbon-monoxide "Alarm" box.
  EXPECT_EQ(Run("check 7 1\ncheck 5 1\nframes 3\nprint lamp\n" + Key(5) + "frames 2\nprint lamp\n" +
                Key(5)),
            "red\nmaroon\n");
  EXPECT_EQ(HomeScreenIndex, 1); // the first key only acknowledged the alarm
}

std::vector<uint8_t> CurrentFrame() {
  return std::vector<uint8_t>(FrameBuffer, FrameBuffer + ScreenBytes);
}

// "&Off" on a page, then "&On" later, as the window allows: while off the driver goes on
// reading lines (bars and ticks act, the last frame stays); "on" powers on again with the
// start-up screens and factory settings, and the page shown at "&Off" comes back.
TEST_F(KeyRoadScript, OffOnAPageThenOnShowsTheStartupScreensAndThePageAgain) {
  std::vector<uint8_t> pageFrame;
  bool offChecked = false, splashChecked = false, pageChecked = false;
  ScriptFeed feed;
  feed.Add(QuietBarsScript() + script::PowerOn() + script::Frames(1) +
           script::Frames(SettlePasses) + Key(6) + Key(8) + Key(6) + Key(7) + Key(7) + Key(7) +
           Key(6));
  feed.Then([&] {
    ASSERT_EQ(CurrentPage, ShowEfisSetupMenuPage);
    pageFrame = CurrentFrame();
  });
  feed.Add("off\n");
  feed.Then([&] {
    EXPECT_EQ(MainLoopStop, 1);
    Settings.AsiSpan = 1234; // as a setup page would have changed it
  });
  feed.Add("tick 20\n");
  feed.Then([&] {
    EXPECT_EQ(CurrentFrame(), pageFrame) << "the last presented frame stays";
    offChecked = true;
  });
  feed.Add("bar 8 500\nshot " + card.Path("off.png") + "\non\n");
  feed.Then([&] {
    // The first frame of the new power-on: the splash, with factory settings loaded.
    EXPECT_EQ(MainLoopStop, 0);
    EXPECT_NE(CurrentFrame(), pageFrame);
    EXPECT_TRUE(Shows([] { DrawText(479, 255, "Version 2.04", 8, 2, 15); }));
    const uint16_t span = Settings.AsiSpan; // a copy: the packed field is not aligned
    EXPECT_EQ(span, 250);
    splashChecked = true;
  });
  // The start-up skip again, with the splash checked above at its first frame.
  feed.Add(script::PastStartupScreens() + script::Frames(1));
  feed.Then([&] {
    EXPECT_EQ(CurrentPage, ShowEfisSetupMenuPage);
    EXPECT_EQ(CurrentFrame(), pageFrame);
    pageChecked = true;
  });
  feed.Add("print lamp\n");
  const std::string printed = runner.Run(feed);
  EXPECT_TRUE(offChecked);
  EXPECT_TRUE(splashChecked);
  EXPECT_TRUE(pageChecked);
  EXPECT_EQ(printed, "maroon\n");
}

} // namespace
