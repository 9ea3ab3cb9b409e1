// TRANSPONDER SETUP and AUTOPILOT SETUP driven from power-on by scripts through the
// headless driver: the keys a user presses, with checks between the passes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "PopupScript.h"
#include "composition/MainMenu.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "instrument/Autopilot.h"
#include "instrument/FlightRecord.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "menus/AutopilotSetup.h"
#include "menus/CompassSetup.h"
#include "menus/TransponderSetup.h"
#include "support/PageWalk.h"
#include "support/ServoFrameLog.h"

namespace {

class DeviceSetupScript : public PopupScript {
protected:
  // From the home page: the quick menu's MENU row, then the MAIN MENU tile of `page`.
  DeviceSetupScript& OpenTile(PageFunction page) {
    Keys({6, 8, 6});
    const uint8_t tile = TileOf(page);
    for (int i = 0; i < tile; ++i) Key(7);
    Key(6);
    return *this;
  }
  template <class T> T Saved(size_t offset) const {
    const std::string bytes = card.Read("SETTINGS.JW");
    T v{};
    if (bytes.size() >= offset + sizeof v) memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
  }
};

TEST_F(DeviceSetupScript, TransponderTakesComOneAndStoresItsSquawkOnExit) {
  Start([] {
    Settings.CoMonitor = 1;
    Settings.GpsSource = 1;
    Settings.NmeaOutput = 2;
  });
  OpenTile(ShowTransponderSetupPage).Then([] {
    ASSERT_EQ(CurrentPage, ShowTransponderSetupPage);
    EXPECT_TRUE(Shows([] { DrawListItem(0, "TRANSPONDER: ", "NONE"); }));
  });
  Keys({6, 7, 6}).Then([] {
    EXPECT_EQ(Settings.TransponderType, 1);
    EXPECT_EQ(Settings.CoMonitor, 0);
    EXPECT_EQ(Settings.GpsSource, 0);
    EXPECT_EQ(Settings.NmeaOutput, 2);
    EXPECT_TRUE(Shows([] { DrawListItem(0, "TRANSPONDER: ", "SANDIA(STX165) - RS232 COM1"); }));
  });
  Keys({7, 6}).Then([] {
    ASSERT_EQ(CurrentPage, ShowEnterVfrSquawkPage);
    EXPECT_TRUE(Shows([] {
      const uint16_t x[] = {210, 230, 250, 270};
      const char* digits[] = {"1", "2", "0", "0"};
      for (int i = 0; i < 4; ++i) DrawText(x[i], 160, digits[i], 20, 0, i == 0 ? 247 : 15);
    }));
  });
  Keys({6, 6, 6, 8}).Then([] {
    EXPECT_TRUE(Shows([] { DrawText(270, 160, "7", 20, 0, 247); }));
    ClearStoreHookCalls();
  });
  Key(1).Then([this] {
    EXPECT_EQ(CurrentPage, ShowHomePage);
    EXPECT_EQ(Settings.VfrSquawk, 1207);
    EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
    SaveSettingsToSdCard();
    EXPECT_EQ(Saved<uint8_t>(offsetof(TSettingsRecord, TransponderType)), 1);
    EXPECT_EQ(Saved<uint16_t>(offsetof(TSettingsRecord, VfrSquawk)), 1207);
    EXPECT_EQ(Saved<uint8_t>(offsetof(TSettingsRecord, CoMonitor)), 0);
  });
  Run();
}

TEST_F(DeviceSetupScript, ServoTestFramesAndIdentifyOnTheGroundOnly) {
  ServoFrameLog log;
  Start([] {
    if (FlightRunning) StopFlight(); // a flight of an earlier script outlives power-on
    Settings.BankLeftLimit = 1000;
    Settings.BankRightLimit = 3000;
  });
  OpenTile(ShowAutopilotSetupPage).Keys({6, 7, 6}).Then([] {
    ASSERT_EQ(CurrentPage, ShowAutopilotSetupPage);
    EXPECT_EQ(Settings.BankServoInstalled, 1);
  });
  // BANK CONTROL SETUP, its test row, and the first two moves.
  Keys({7, 7, 6}).Keys({7, 7, 7, 7, 7, 7, 7, 6}).Then([] {
    ASSERT_EQ(CurrentPage, ShowServoTestPage);
    EXPECT_TRUE(Shows([] { DrawPageHeader("BANK CONTROL SETUP", "BANK SERVO TEST&CHECKS"); }));
  });
  Keys({6, 7, 6}).Then([] {
    const std::vector<SentServoFrame> expected = {{0x11, 4, 1, 0x41, 0xB8, 0x0B},
                                                  {0x11, 4, 1, 0x41, 0xC4, 0x09}};
    EXPECT_EQ(ServoFrameLog::Frames(), expected);
    EXPECT_EQ(ServoCommanded, 1);
  });
  Key(2).Then([] {
    EXPECT_EQ(ServoCommanded, 0);
    EXPECT_EQ(CurrentPage, ShowBankControlSetupPage);
    EXPECT_EQ(ListCursor, 7);
  });
  // Moving: the servo rows go, and the cursor comes round over the four left.
  Line("bar 8 82").Frames(5).Key(7).Then([] {
    EXPECT_EQ(IsApPreflightBlocked(), 1);
    EXPECT_EQ(ListCursor, 0);
    EXPECT_TRUE(Shows([] { DrawText(0, 230, "BANK POSITION FROM SERVO: 0", 8, 1, 15); }));
  });
  Keys({8}).Then([] { EXPECT_EQ(ListCursor, 3); });
  // On the ground again: IDENTIFY BANK SERVO, YES, COMMUNICATION ERROR, any key back.
  Line("bar 8 0").Frames(5).Keys({7, 7, 7, 6, 8, 6}).Then([] {
    EXPECT_EQ(CurrentPage, ShowCommErrorPage);
    EXPECT_EQ(ServoIdentifyFrame[3], 1);
  });
  Key(4).Then([] {
    EXPECT_EQ(CurrentPage, ShowBankControlSetupPage);
    EXPECT_EQ(ListCursor, 6);
  });
  Run();
  EXPECT_EQ(ServoFrameLog::Frames().size(), 2u);
}

} // namespace
