// The maintenance pages from power-on as scripts of the headless driver: the key road from
// the home page through the quick menu and MAIN MENU, as a user takes it.
#include <gtest/gtest.h>

#include <string>

#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
#include "display/Page.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/FlightLog.h"
#include "menus/MiscSetup.h"
#include "menus/TimersSetup.h"
#include "screens/AlarmOverlay.h"
#include "support/PageWalk.h"
#include "support/ScriptRunner.h"

namespace {

// One key, and the frames until the page has handled it; a key n times.
using script::Key;
using script::Repeat;

class MaintenanceScript : public ScriptTest {
protected:
  MaintenanceScript() {
    ResetFirmware();
    CurrentPage = ShowHomePage;
  }
  ~MaintenanceScript() override { Settings.HobbsCode = 0; }

  // Runs a script after power-on past the start-up screens; returns what it printed.
  std::string Run(const std::string& afterPowerOn) {
    return runner.Run(script::QuietPowerOn() + afterPowerOn);
  }
};

// Menu key, "-" from EXIT to MENU, push: MAIN MENU on tile 0.
const std::string ToMainMenu = Key(6) + Key(8) + Key(6);

TEST_F(MaintenanceScript, HobbsTimeIsSetThroughTimersSetup) {
  // Key 5 to the first tile of the second screen, "+" on to TIMERS SETUP, push; "+" to SET
  // HOBBS TIME, push; digits 0 0 1 2 . 5.
  constexpr int TilesAScreen = 8;
  const int timers = TileOf(ShowTimersSetupPage);
  ASSERT_GE(timers, TilesAScreen);
  Run(ToMainMenu + Key(5) + Repeat(7, timers - TilesAScreen) + Key(6) + Key(7) + Key(6) +
      Repeat(6, 2) + Key(7) + Key(6) + Repeat(7, 2) + Key(6) + Repeat(7, 5) + Key(6));
  EXPECT_EQ(HobbsHours, 12);
  EXPECT_EQ(HobbsHundredths, 50);
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 1);
}

TEST_F(MaintenanceScript, SaveFromMiscSetupWritesTheSettingsFile) {
  // "+" to MISC SETUP, push; "+" three times to SAVE, push.
  Run(ToMainMenu + Repeat(7, TileOf(ShowMiscSetupPage)) + Key(6) + Repeat(7, 3) + Key(6));
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(card.Read("SETTINGS.JW"),
            std::string(reinterpret_cast<const char*>(&Settings), sizeof Settings));
  EXPECT_FALSE(card.Exists("TEMP.JW"));
}

TEST_F(MaintenanceScript, FlightLogEraseEndsOnDoneAndReturnsToTheEraseRow) {
  // "+" to FLIGHT LOG, push; "+" twice to ERASE, push; "+" to YES, push; any key.
  Run(ToMainMenu + Repeat(7, TileOf(ShowFlightLogPage)) + Key(6) + Repeat(7, 2) + Key(6) + Key(7) +
      Key(6) + Key(5));
  EXPECT_EQ(CurrentPage, ShowFlightLogPage);
  EXPECT_EQ(ListCursor, 2);
}

} // namespace
