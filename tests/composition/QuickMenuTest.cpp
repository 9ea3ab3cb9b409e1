// The quick menus from power-on: the rows of each variant, the cursor, the box and the
// rows that act already (MENU, EXIT, START/STOP FLIGHT, WIG-WAG).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "composition/QuickMenu.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/DeviceLinks.h"
#include "instrument/FlightRecord.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "navigation/Documents.h"
#include "navigation/WaypointPages.h"
#include "support/InstrumentFixture.h"

namespace {

using Rows = std::vector<std::string>;

class QuickMenuTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
  }

  // Opens the quick menu of a screen with the menu key and shows it for one pass.
  void Open(uint8_t screen) {
    HomeScreenIndex = screen;
    Key(6);
    Pass();
  }

  // The menu as the display kit draws it: the box of `count` rows and these labels from
  // the bottom, the cursor row red.
  static void DrawExpectedMenu(int count, const Rows& rows, int cursor) {
    const int top = 257 - 18 * count < 0 ? 0 : 257 - 18 * count;
    FillRect(351, static_cast<uint16_t>(top + 1), 478, 270, 0);
    DrawRect(350, static_cast<uint16_t>(top), 479, 271, 15);
    for (size_t r = 0; r < rows.size(); ++r) {
      const int y = 247 - 18 * static_cast<int>(r);
      DrawText(360, static_cast<uint16_t>(y < 0 ? 0 : y), rows[r].c_str(), 8, 1,
               static_cast<int>(r) == cursor ? 247 : 15);
    }
  }

  ::testing::AssertionResult MenuShows(const Rows& rows, int cursor) {
    const int count = static_cast<int>(rows.size());
    const int top = 257 - 18 * count < 0 ? 0 : 257 - 18 * count;
    return RegionMatches(Reference([&] { DrawExpectedMenu(count, rows, cursor); }), 350, top, 479,
                         271);
  }
};

TEST_F(QuickMenuTest, EachVariantShowsItsRowsWithTheCursorOnExit) {
  struct Case {
    const char* name;
    uint8_t screen;
    void (*setup)(HostCore&);
    PageFunction popup;
    Rows rows;
  };
  const Case cases[] = {
      {"EFIS, factory settings",
       0,
       [](HostCore&) {},
       ShowEfisQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "TIMER", "HEADING BUG", "ALTITUDE BUG", "LEVEL PITCH",
        "REALIGN AHRS", "START FLIGHT", "MARK WAYPT", "EXIT"}},
      {"EFIS/HSI with a transponder, automatic flight, no AHRS",
       2,
       [](HostCore& core) {
         Settings.TransponderType = 1;
         Settings.FlightDetectMode = 1;
         core.SetCheckBox(1, false); // "AHRS Present"
       },
       ShowEfisQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "TIMER", "HEADING BUG", "ALTITUDE BUG", "MARK WAYPT",
        "TRANSPONDER", "EXIT"}},
      {"EFIS/EMS without flow or a calculated tank",
       1,
       [](HostCore&) {
         Settings.Flow1On = 0;
         Settings.Flow2On = 0;
         Settings.Tank1Mode = 0;
         Settings.Tank2Mode = 2;
       },
       ShowEfisEmsQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "TIMER", "HEADING BUG", "ALTITUDE BUG", "LEVEL PITCH",
        "REALIGN AHRS", "START FLIGHT", "MARK WAYPT", "EXIT"}},
      {"VFR screen 3 never shows the fuel rows",
       3,
       [](HostCore&) {
         Settings.Flow1On = 1;
         Settings.Tank1Mode = 1;
       },
       ShowVfrQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "TIMER", "HEADING BUG", "START FLIGHT", "MARK WAYPT",
        "EXIT"}},
      {"VFR screen 4 with flow and a calculated tank",
       4,
       [](HostCore&) {
         Settings.Flow1On = 1;
         Settings.Tank1Mode = 1;
       },
       ShowVfrQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "TIMER", "FUEL TOTALS", "FUEL REFILL", "HEADING BUG",
        "START FLIGHT", "MARK WAYPT", "EXIT"}},
      {"EMS with CHT channels only",
       5,
       [](HostCore&) {
         Settings.Flow1On = 0;
         Settings.Flow2On = 0;
         Settings.Tank1Mode = 0;
         Settings.Tank2Mode = 2;
         Settings.EgtChannels = 0;
         Settings.ChtChannels = 2;
       },
       ShowEmsQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "TIMER", "CRUISE MODE", "START FLIGHT", "MARK WAYPT",
        "EXIT"}},
      {"power-distribution unit screen",
       6,
       [](HostCore&) {},
       ShowVpxGpsQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "START FLIGHT", "MARK WAYPT", "WIG-WAG", "EXIT"}},
      {"GPS screen, automatic flight",
       7,
       [](HostCore&) { Settings.FlightDetectMode = 1; },
       ShowVpxGpsQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "MARK WAYPT", "EXIT"}},
      {"information screen",
       8,
       [](HostCore&) {},
       ShowInformationQuickMenuPopup,
       {"MENU", "BACKLIGHT", "MIN/MAX", "CHECKLISTS", "INFO PAGES", "START FLIGHT", "MARK WAYPT",
        "EXIT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerOn();
    core.SetCheckBox(1, true);
    c.setup(core);
    Open(c.screen);
    const int count = static_cast<int>(c.rows.size());
    EXPECT_EQ(QuickMenuItemCount, count);
    EXPECT_EQ(QuickMenuRowCount(c.screen), count);
    EXPECT_EQ(ListCursor, count - 1);
    EXPECT_EQ(PopupB, c.popup);
    EXPECT_EQ(PopupBCountdown, 10);
    EXPECT_TRUE(MenuShows(c.rows, count - 1));
    Key(8); // "-" wraps from EXIT to MENU
    Pass();
    EXPECT_TRUE(MenuShows(c.rows, 0));
    Keys({7, 7}); // "+" wraps from MENU to EXIT, then moves down a row
    Pass();
    EXPECT_TRUE(MenuShows(c.rows, count - 2));
    Keys({1, 5}); // soft keys do nothing while the menu is open
    EXPECT_EQ(HomeScreenIndex, c.screen);
    EXPECT_EQ(ListCursor, count - 2);
    PopupBCountdown = 0;
  }
}

// The largest menu: screen 1 with every condition met has 15 rows, more than the display
// holds below its top; the box starts at row 0 and nothing is written outside the frame.
TEST_F(QuickMenuTest, FifteenRowMenuBoxIsClampedToTheTopRow) {
  Settings.Flow1On = 1;
  Settings.Tank1Mode = 1;
  Settings.TransponderType = 2;
  Settings.BankServoInstalled = 1;
  Open(1);
  ASSERT_EQ(QuickMenuItemCount, 15);
  EXPECT_EQ(Pixel(350, 0), 15);
  EXPECT_EQ(Pixel(479, 0), 15);
  EXPECT_TRUE(MenuShows({"MENU", "BACKLIGHT", "MIN/MAX", "TIMER", "FUEL TOTALS", "FUEL REFILL",
                         "HEADING BUG", "ALTITUDE BUG", "LEVEL PITCH", "REALIGN AHRS",
                         "AP PREFLIGHT", "START FLIGHT", "MARK WAYPT", "TRANSPONDER", "EXIT"},
                        14));
}

TEST_F(QuickMenuTest, ExitClosesTheMenuAndTheCountdownIsRearmedByTheRotary) {
  Settings.TransponderType = 1;
  Open(1);
  PopupBCountdown = 3;
  Key(7);
  EXPECT_EQ(PopupBCountdown, 10);
  Key(8);
  Pass();
  ASSERT_EQ(ListCursor, QuickMenuItemCount - 1); // back on EXIT
  Key(6);
  EXPECT_EQ(PopupBCountdown, 0);
  EXPECT_EQ(PopupB, ShowEfisEmsQuickMenuPopup); // a closed slot keeps its pop-up
  const uint8_t screen = HomeScreenIndex;
  Key(5); // the home page has the keys again
  EXPECT_NE(HomeScreenIndex, screen);
}

TEST_F(QuickMenuTest, LeftAloneTheMenuClosesAfterTenSeconds) {
  Open(0);
  Key(7); // the rotary re-arms the countdown
  ASSERT_EQ(PopupBCountdown, 10);
  int ticks = 0;
  while (PopupBCountdown != 0 && ticks < 200) {
    core.Timer1Timer();
    ++ticks;
  }
  EXPECT_GT(ticks, 90); // ten one-second steps of ten ticks
  EXPECT_LE(ticks, 100);
  Key(5); // closed: the home page has the keys again
  EXPECT_EQ(HomeScreenIndex, 1);
}

TEST_F(QuickMenuTest, FlightRowFollowsFlightRunningAndClosesTheMenu) {
  Open(7);
  FlightRunning = 1;
  Pass();
  EXPECT_TRUE(MenuShows({"MENU", "BACKLIGHT", "MIN/MAX", "STOP FLIGHT", "MARK WAYPT", "EXIT"}, 5));
  FlightRunning = 0;
  Keys({8, 8, 8, 8}); // EXIT -> MENU -> BACKLIGHT -> MIN/MAX -> the flight row
  ASSERT_EQ(ListCursor, 3);
  Key(6);
  EXPECT_EQ(PopupBCountdown, 0);
  EXPECT_EQ(FlightRunning, 1); // START FLIGHT started one
  Key(6);
  Keys({8, 8, 8, 8, 6});
  EXPECT_EQ(FlightRunning, 0);
}

TEST_F(QuickMenuTest, MenuRowOpensMainMenuOnTileZero) {
  Open(0);
  EditStep = 100;
  EditMode = 1;
  Keys({8, 6}); // EXIT -> MENU, push
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(EditStep, 1);
  EXPECT_EQ(EditMode, 0);
  EXPECT_EQ(PopupBCountdown, 0);
}

TEST_F(QuickMenuTest, WigWagPopupSwitchesBetweenAutoAndSteady) {
  Settings.ScreenEnabled[6] = 1;
  Open(6);
  Key(7); // EXIT -> WIG-WAG, directly below it
  Key(6);
  EXPECT_EQ(PopupB, ShowWigWagPopup);
  EXPECT_EQ(ListCursor, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(240, 150, "AUTO", 16, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 120, "STEADY", 16, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 85, "WIG-WAG MODE", 8, 0, 15); }));
  Key(7);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(240, 120, "STEADY", 16, 0, 247); }));
  EXPECT_EQ(PopupBCountdown, 10);
  Key(6);
  EXPECT_EQ(PopupBCountdown, 0);
}

TEST_F(QuickMenuTest, DocumentRowsChooseTheFolderAndRowsWithoutPagesKeepTheMenuOpen) {
  Open(8);
  const PageFunction menu = PopupB;
  Keys({8, 8, 8, 8}); // EXIT -> MENU -> BACKLIGHT -> MIN/MAX -> CHECKLISTS
  ASSERT_EQ(ListCursor, 3);
  FileBrowserKind = 0;
  Key(6);
  EXPECT_EQ(FileBrowserKind, 1);
  EXPECT_EQ(CurrentPage, ShowInsertCardPage); // the card has no checklist folder
  Key(1);
  ASSERT_EQ(CurrentPage, ShowHomePage);
  ASSERT_EQ(PopupB, menu); // back home within its countdown: the menu still shows
  Key(8);                  // INFO PAGES
  Key(6);
  EXPECT_EQ(FileBrowserKind, 0);
  EXPECT_EQ(CurrentPage, ShowInsertCardPage);
  Key(1);
  Keys({8, 8}); // MARK WAYPT: the waypoint editor on the present position
  ASSERT_EQ(ListCursor, 6);
  ASSERT_EQ(PopupB, menu);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowWaypointEditorPage);
}

} // namespace
