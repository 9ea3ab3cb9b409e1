// ELEC SYSTEM, CO MONITOR and GPS SETUP from power-on, and the serial-port rule as the
// rows that assign a port apply it.
#include <gtest/gtest.h>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "instrument/DeviceLinks.h"
#include "instrument/StoreHooks.h"
#include "menus/DeviceSetup.h"
#include "tests/menus/SerialPortFields.h"
#include "tests/menus/SetupPageFixture.h"

namespace {

class DeviceSetupTest : public SetupPageTest {};

TEST_F(DeviceSetupTest, PortRuleOfEachAssigningRow) {
  struct Case {
    const char* name;
    PageFunction page; // opened by its MAIN MENU tile
    int item;          // the assigning row
    Ports before;
    std::initializer_list<int> keys;
    Ports after;
  };
  const Case cases[] = {
      {"ELEC to COM1 takes COM1 from CO, NMEA and altitude",
       ShowElecSystemSetupPage,
       0,
       {1, 0, 1, 2, 0, 1},
       {7},
       {0, 1, 0, 2, 0, 0}},
      {"ELEC stepped on to COM2: COM2 holders cleared, COM1 ones stay cleared",
       ShowElecSystemSetupPage,
       0,
       {1, 0, 1, 2, 0, 2},
       {7, 7},
       {0, 2, 0, 0, 0, 0}},
      {"a transponder of type 3 is never cleared",
       ShowElecSystemSetupPage,
       0,
       {0, 0, 0, 3, 0, 0},
       {7},
       {0, 1, 0, 3, 0, 0}},
      {"CO to the unit's port clears ELEC",
       ShowCoMonitorSetupPage,
       0,
       {0, 2, 0, 0, 0, 0},
       {8},
       {0, 0, 2, 0, 0, 0}},
      {"the GPS source takes its port without clearing",
       ShowGpsSetupPage,
       3,
       {0, 0, 1, 0, 0, 0},
       {7},
       {0, 0, 1, 0, 1, 0}},
      {"NMEA OUTPUT clears ELEC, CO, altitude and transponder",
       ShowGpsSetupPage,
       4,
       {1, 1, 1, 1, 0, 0},
       {7},
       {0, 0, 0, 0, 0, 1}},
      {"a device moved off a port gives nothing back",
       ShowCoMonitorSetupPage,
       0,
       {0, 0, 1, 0, 0, 0},
       {8},
       {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    GoMainMenu(0);
    Pass();
    SetPortFields(c.before);
    Settings.ScreenEnabled[6] = c.before[1] != 0;
    OpenTileOf(c.page);
    Edit(c.item, c.keys);
    EXPECT_EQ(PortFields(), c.after) << c.name;
    EXPECT_EQ(Settings.ScreenEnabled[6], c.after[1] == 1 || c.after[1] == 2 ? 1 : 0) << c.name;
  }
}

TEST_F(DeviceSetupTest, ElecSystemPutsTheUnitScreenInTheRing) {
  OpenTileOf(ShowElecSystemSetupPage);
  EXPECT_TRUE(ShowsRow(0, "SYSTEM: ", "NONE"));
  Edit(0, {7});
  Pass();
  EXPECT_TRUE(ShowsRow(0, "SYSTEM: ", "VERTICAL POWER VP-X - RS232 COM1"));
  EXPECT_TRUE(Shows([] {
    DrawText(0, 212, "HARDWARE: VP-X ", 8, 1, 15);
    DrawText(0, 230, "SOFTWARE VER: 0.0", 8, 1, 15);
  }));
  EXPECT_EQ(Settings.ScreenEnabled[6], 1);
  Key(2); // BACK: MAIN MENU on the tile
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowElecSystemSetupPage));
  Key(1); // EXIT, then the ring from screen 5 reaches screen 6
  HomeScreenIndex = 5;
  Key(5);
  EXPECT_EQ(HomeScreenIndex, 6);

  // From COM2 by "+" and from COM1 by "-": NONE, and the screen leaves the ring.
  GoMainMenu(0);
  Pass();
  OpenTileOf(ShowElecSystemSetupPage);
  Edit(0, {7, 7});
  EXPECT_EQ(Settings.ElecSystem, 0);
  EXPECT_EQ(Settings.ScreenEnabled[6], 0);
  Edit(0, {7, 8});
  EXPECT_EQ(Settings.ElecSystem, 0);
  EXPECT_EQ(Settings.ScreenEnabled[6], 0);
}

TEST_F(DeviceSetupTest, CoMonitorRowsStatusAndReset) {
  OpenTileOf(ShowCoMonitorSetupPage);
  Keys({7, 8});
  EXPECT_EQ(ListCursor, 0);                        // NONE: one row, the rotary does not move
  EXPECT_EQ(CountColour(15, 0, 170, 400, 245), 0); // no status lines
  Edit(0, {7});
  Pass();
  EXPECT_TRUE(ShowsRow(0, "CO MONITOR: ", "CO GUARDIAN - RS232 COM1"));
  EXPECT_TRUE(ShowsAction(1, "RESET CO GUARDIAN"));
  EXPECT_TRUE(Shows([] {
    DrawText(0, 176, "STATUS: UNIT FAIL", 8, 1, 15); // "Unit OK" is clear by design
    DrawText(0, 194, "MODEL: ---", 8, 1, 15);
    DrawText(0, 212, "SOFTWARE VER: -.--", 8, 1, 15);
    DrawText(0, 230, "SERIAL NUMBER: ------", 8, 1, 15);
  }));
  Key(8);
  EXPECT_EQ(ListCursor, 1);
  const uint32_t resets = StoreHookCalls[HookCoMonitorReset];
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(StoreHookCalls[HookCoMonitorReset], resets + 1);
  Key(3);
  EXPECT_EQ(CurrentPage, ShowCoMonitorSetupPage);
  EXPECT_EQ(ListCursor, 1);
}

TEST_F(DeviceSetupTest, GpsSetupRowsFollowTheSource) {
  OpenTileOf(ShowGpsSetupPage);
  Settings.SpeedUnit = 2;
  Settings.CdiScale = 3;
  Pass();
  EXPECT_TRUE(ShowsRow(0, "POSITION FORMAT: ", "d.dddd\xB0"));
  EXPECT_TRUE(ShowsRow(2, "CDI SCALE: ", "10nm"));
  EXPECT_TRUE(ShowsRow(4, "NMEA OUTPUT: ", "OFF"));
  Select(4);
  Key(7);
  EXPECT_EQ(ListCursor, 0); // five rows with NMEA off
  Edit(4, {7});
  Pass();
  EXPECT_TRUE(ShowsRow(5, "NMEA BAUD RATE: ", "4800"));
  Select(5);
  Key(7);
  EXPECT_EQ(ListCursor, 0); // six with it on
  Edit(3, {7});             // an external source hides the NMEA rows, keeping their values
  Pass();
  EXPECT_TRUE(ShowsRow(4, "GPS BAUD RATE: ", "9600"));
  EXPECT_EQ(Settings.NmeaOutput, 1);
  // Recalled values outside the tables read as their first entries.
  Settings.PositionFormat = 9;
  Settings.GpsBaudRate = 200;
  Pass();
  EXPECT_TRUE(ShowsRow(0, "POSITION FORMAT: ", "d\xB0m.mmm"));
  EXPECT_TRUE(ShowsRow(4, "GPS BAUD RATE: ", "1200"));
}

} // namespace
