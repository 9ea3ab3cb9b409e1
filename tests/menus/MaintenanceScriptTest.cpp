// The maintenance pages from power-on as scripts of the headless driver: the key road from
// the home page through the quick menu and MAIN MENU, as a user takes it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "composition/HomePage.h"
#include "display/Page.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBase.h"
#include "menus/FlightLog.h"
#include "menus/MiscSetup.h"
#include "menus/TimersSetup.h"
#include "screens/AlarmOverlay.h"
#include "support/InstrumentFixture.h"
#include "support/ScratchCard.h"
#include "tools/headless/HeadlessDriver.h"

namespace {

class MaintenanceScript : public ::testing::Test {
protected:
  MaintenanceScript() {
    PendingKey = 0;
    PopupBCountdown = 0;
    AlarmShown = 0;
    CurrentPage = ShowHomePage;
    Settings.HobbsCode = 0;
  }
  ~MaintenanceScript() override { Settings.HobbsCode = 0; }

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

// One key, and the frames until the page has handled it; a key n times.
std::string Press(int key, int times = 1) {
  std::string s;
  for (int i = 0; i < times; ++i) s += "key " + std::to_string(key) + "\nframes 2\n";
  return s;
}

// Menu key, "-" from EXIT to MENU, push: MAIN MENU on tile 0.
const std::string ToMainMenu = Press(6) + Press(8) + Press(6);

TEST_F(MaintenanceScript, HobbsTimeIsSetThroughTimersSetup) {
  // Key 5 to tile 8, push; "+" to SET HOBBS TIME, push; digits 0 0 1 2 . 5.
  Run(ToMainMenu + Press(5) + Press(6) + Press(7) + Press(6) + Press(6, 2) + Press(7) + Press(6) +
      Press(7, 2) + Press(6) + Press(7, 5) + Press(6));
  EXPECT_EQ(HobbsHours, 12);
  EXPECT_EQ(HobbsHundredths, 50);
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 1);
}

TEST_F(MaintenanceScript, SaveFromMiscSetupWritesTheSettingsFile) {
  // "-" four times from tile 0 to tile 13, push; "+" three times to SAVE, push.
  Run(ToMainMenu + Press(8, 4) + Press(6) + Press(7, 3) + Press(6));
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(card.Read("SETTINGS.JW"),
            std::string(reinterpret_cast<const char*>(&Settings), sizeof Settings));
  EXPECT_FALSE(card.Exists("TEMP.JW"));
}

TEST_F(MaintenanceScript, FlightLogEraseEndsOnDoneAndReturnsToTheEraseRow) {
  // Tile 0, push; "+" twice to ERASE, push; "+" to YES, push; any key.
  Run(ToMainMenu + Press(6) + Press(7, 2) + Press(6) + Press(7) + Press(6) + Press(5));
  EXPECT_EQ(CurrentPage, ShowFlightLogPage);
  EXPECT_EQ(ListCursor, 2);
}

} // namespace
