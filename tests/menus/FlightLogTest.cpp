// FLIGHT LOG from power-on: its rows in both detection modes, the view, the erase
// confirmation and the export with and without the card.
#include <gtest/gtest.h>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/PageFurniture.h"
#include "display/Pictures.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/FlightRecord.h"
#include "instrument/SettingsRecord.h"
#include "menus/FlightLog.h"
#include "support/PageWalk.h"

namespace {

// Every test starts on FLIGHT LOG from power-on: the main menu cursor is put on its tile, key 6
// opens the page, and a frame is passed so the page is drawn before any check.
class FlightLogTest : public PageWalkTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    GoMainMenu(TileOf(ShowFlightLogPage));
    Pass();
    Key(6);
    ASSERT_EQ(CurrentPage, ShowFlightLogPage);
    Pass();
  }
};

// Power-on leaves MANUAL detection, so there are five rows; the export row is drawn in 247, the
// cursor's colour, and the others in 15.
TEST_F(FlightLogTest, ManualModeShowsFiveRows) {
  ASSERT_EQ(+Settings.FlightDetectMode, 0);
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "FLIGHT LOG"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 5); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 50, "EXPORT FLIGHT LOG TO SD CARD (.CSV)", 8, 1, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 68, "VIEW FLIGHT LOG", 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 86, "ERASE FLIGHT LOG", 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawListItem(4, "FLIGHT DETECT: ", "MANUAL"); }));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  // Key 8 from row 0 wraps to the last row, 4, and key 7 from there wraps back to 0.
  Key(8);
  EXPECT_EQ(ListCursor, 4);
  Key(7);
  EXPECT_EQ(ListCursor, 0);

  // PILOT NUMBER wraps over 0..255.
  struct Case {
    uint8_t start;
    int key;
    uint8_t expected;
  };
  const Case cases[] = {{255, 7, 0}, {0, 8, 255}, {199, 7, 200}};
  MoveCursorTo(3);
  for (const Case& c : cases) {
    Settings.PilotNumber = c.start;
    // Key 6 enters the edit, the key steps the value once, and key 6 leaves the edit; the start
    // value is streamed on failure.
    Keys({6, c.key, 6});
    EXPECT_EQ(+Settings.PilotNumber, c.expected) << int(c.start);
  }
  Pass();
  EXPECT_TRUE(Shows([] { DrawListItem(3, "PILOT NUMBER: ", "200"); }));
  EXPECT_FALSE(Shows([] { DrawText(186, 254, "X1", 8, 0, 15); })); // no label on row 3
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowFlightLogPage));
}

// Switching to AUTOMATIC adds rows 5 and 6, so the list grows to seven rows with the cursor still
// on row 4.
TEST_F(FlightLogTest, AutomaticModeAddsTheSteppedThresholds) {
  Settings.FlightDetectMinRpm = 98990;
  Settings.FlightDetectMinAsi = 245;
  Settings.SpeedUnit = 2;
  MoveCursorTo(4);
  Keys({6, 7, 6});
  ASSERT_EQ(+Settings.FlightDetectMode, 1);
  Pass();
  EXPECT_TRUE(Shows([] { DrawListScrollBar(4, 7); }));
  EXPECT_TRUE(Shows([] { DrawListItem(4, "FLIGHT DETECT: ", "AUTOMATIC"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(5, "FLIGHT DETECT MINIMUM RPM: ", "98990"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(6, "FLIGHT DETECT MINIMUM ASI: ", "245kts"); }));

  // Row 5: X10 then X100; row 6: X1 then X10.
  Key(7);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(186, 254, "X10", 8, 0, 15); }));
  Keys({6, 7});
  EXPECT_EQ(+Settings.FlightDetectMinRpm, 99000u);
  Key(7);
  EXPECT_EQ(+Settings.FlightDetectMinRpm, 100u);
  // Key 6 leaves the RPM edit, and key 7 moves on to the ASI row, whose label shows the step
  // itself.
  Key(6);
  Key(7);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(186, 254, "X1", 8, 0, 15); }));
  Keys({6, 7});
  EXPECT_EQ(+Settings.FlightDetectMinAsi, 246);
  Key(6);

  // Key 3 on row 3 (no label there) chooses 10 for every row.
  MoveCursorTo(3);
  Key(3);
  EXPECT_EQ(EditStep, 10);
  Settings.FlightDetectMinAsi = 245;
  MoveCursorTo(6);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(186, 254, "X10", 8, 0, 15); }));
  // At step 10, 245 plus ten passes the top and wraps to 10, and ten down from 10 wraps to 250.
  Keys({6, 7});
  EXPECT_EQ(+Settings.FlightDetectMinAsi, 10);
  Key(8);
  EXPECT_EQ(+Settings.FlightDetectMinAsi, 250);
  Key(6);
  Settings.FlightDetectMinRpm = 150;
  // Key 8 from row 6 goes to row 5, whose label now reads X100; 150 less 100 falls below the
  // bottom and wraps to 99000.
  Key(8);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(186, 254, "X100", 8, 0, 15); }));
  Keys({6, 8, 6});
  EXPECT_EQ(+Settings.FlightDetectMinRpm, 99000u);
  // From row 5 the cursor moves to 6 and then wraps to 0, since there are seven rows.
  Key(7);
  EXPECT_EQ(ListCursor, 6);
  Key(7);
  EXPECT_EQ(ListCursor, 0);

  // A unit outside the table reads as the first; MANUAL on row 4 hides rows 5 and 6.
  Settings.SpeedUnit = 9;
  Settings.FlightDetectMinAsi = 80;
  Pass();
  EXPECT_TRUE(Shows([] { DrawListItem(6, "FLIGHT DETECT MINIMUM ASI: ", "80mph"); }));
  MoveCursorTo(4);
  Keys({6, 8, 6});
  EXPECT_EQ(+Settings.FlightDetectMode, 0);
  Pass();
  EXPECT_FALSE(Shows([] { DrawListItem(5, "FLIGHT DETECT MINIMUM RPM: ", "99000"); }));
  // With five rows again, one step down from row 4 wraps to 0.
  Key(7);
  EXPECT_EQ(ListCursor, 0);
}

// The view opens at position 0 with twenty positions on its scroll bar.
TEST_F(FlightLogTest, ViewShowsTheHeadingsAndStopsAtItsEnds) {
  MoveCursorTo(1);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowFlightLogViewPage);
  EXPECT_EQ(FlightLogViewPos, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("FLIGHT LOG", "VIEW FLIGHT LOG"); }));
  struct Heading {
    int x, y;
    const char* text;
  };
  const Heading headings[] = {{40, 55, "TIME"},     {125, 47, "FLIGHT"},  {135, 62, "TIME"},
                              {195, 55, "PILOT"},   {253, 47, "ALT MAX"}, {253, 62, "ASI MAX"},
                              {331, 47, "VSI MIN"}, {331, 62, "VSI MAX"}, {406, 47, "HOBBS"},
                              {406, 62, "MAINT"}};
  for (const Heading& h : headings)
    EXPECT_TRUE(Shows([&] { DrawText(h.x, h.y, h.text, 8, 1, 250); })) << h.text;
  EXPECT_TRUE(Shows([] { DrawHLine(0, 462, 80, 250); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 20); }));
  // No colour-15 pixels appear under the rule, so no entry lines are drawn.
  EXPECT_EQ(CountColour(15, 0, 84, 460, 240), 0); // no entry lines under the rule
  // The view does not wrap: key 8 at 0 stays at 0, and 25 presses of key 7 stop at 19, the last
  // position.
  Key(8);
  EXPECT_EQ(FlightLogViewPos, 0);
  for (int i = 0; i < 25; ++i) Key(7);
  EXPECT_EQ(FlightLogViewPos, 19);
  Pass();
  EXPECT_TRUE(Shows([] { DrawListScrollBar(19, 20); }));
  Key(8);
  EXPECT_EQ(FlightLogViewPos, 18);
  // Key 2 returns to FLIGHT LOG with the cursor still on VIEW; key 6 then reopens the view, and
  // key 1 goes to the home page.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowFlightLogPage);
  EXPECT_EQ(ListCursor, 1);
  Keys({6, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

// The confirmation opens on NO, drawn in 247, and has no soft key bar.
TEST_F(FlightLogTest, EraseAsksAndYesClearsTheLog) {
  Flight.FlightHours = 3;
  Flight.FlightMinutes = 20;
  FlightLogCount = 7;
  MoveCursorTo(2);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEraseFlightLogPage);
  EXPECT_EQ(ListCursor, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("FLIGHT LOG", "ERASE FLIGHT LOG"); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 100, "ARE YOU SURE YOU WANT TO", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 120, "ERASE THE FLIGHT LOG", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawImage(45, 95, QuestionIcon); }));
  EXPECT_TRUE(Shows([] { DrawText(170, 200, "NO", 10, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(310, 200, "YES", 10, 0, 15); }));
  EXPECT_FALSE(Shows([] { DrawSoftKeyBar(1); }));

  // NO leaves everything; other keys do nothing.
  Keys({1, 2, 3});
  EXPECT_EQ(CurrentPage, ShowEraseFlightLogPage);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowFlightLogPage);
  EXPECT_EQ(ListCursor, 2);
  EXPECT_EQ(FlightLogCount, 7);

  // Reopening starts on NO again; 7, 8, 7 go to YES, back to NO, then to YES.
  Key(6);
  Keys({7, 8, 7});
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(310, 200, "YES", 10, 0, 247); }));
  // YES clears the log count and the flight hours and minutes, then shows DONE; key 8 there
  // returns to FLIGHT LOG with the cursor on ERASE.
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(FlightLogCount, 0);
  EXPECT_EQ(Flight.FlightHours, 0);
  EXPECT_EQ(Flight.FlightMinutes, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(285, 120, "DONE", 20, 0, 15); }));
  Key(8);
  EXPECT_EQ(CurrentPage, ShowFlightLogPage);
  EXPECT_EQ(ListCursor, 2);
}

// With the card present, key 6 on EXPORT stays on the page with the cursor on row 0 and does not
// enter edit mode.
TEST_F(FlightLogTest, ExportStaysWithTheCardAndAsksForItWithout) {
  Key(6);
  EXPECT_EQ(CurrentPage, ShowFlightLogPage);
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(EditMode, 0);
  // With check box 3 cleared, the next export opens the insert-card page; key 7 there returns to
  // FLIGHT LOG with the cursor on 0.
  core.SetCheckBox(3, false);
  Pass();
  Key(6);
  ASSERT_EQ(CurrentPage, ShowInsertCardPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(240, 104, "INSERT", 16, 0, 15); }));
  Key(7);
  EXPECT_EQ(CurrentPage, ShowFlightLogPage);
  EXPECT_EQ(ListCursor, 0);
}

} // namespace
