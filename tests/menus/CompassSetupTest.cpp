// COMPASS SETUP and the compass unit's command pages from power-on: the rows that follow
// the settings, the in-flight calibration, the deviation pages with their acknowledgement
// wait, the alignment and COMMUNICATION ERROR.
#include <gtest/gtest.h>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/Pictures.h"
#include "instrument/CompassCalibration.h"
#include "instrument/DeviceLinks.h"
#include "instrument/GpsState.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/CompassSetup.h"
#include "tests/menus/SetupPageFixture.h"

namespace {

// Fixture on SetupPageTest whose helpers put COMPASS SETUP into a known state; tests set the
// compass globals directly, and TearDown resets the three they touch.
class CompassSetupTest : public SetupPageTest {
protected:
  // The page reads these globals on every pass, so a calibration, error or variation left set here
  // would change the rows of the next test.
  void TearDown() override {
    CompassCalibrating = 0;
    CompassCommError = 0;
    MagVariation = 0;
  }
  // ASSERT_EQ returns from this helper only, so a caller that must stop on failure wraps it in
  // ASSERT_NO_FATAL_FAILURE.
  void Open() {
    OpenTileOf(ShowCompassSetupPage);
    ASSERT_EQ(CurrentPage, ShowCompassSetupPage);
  }
  // Display on with type 0, which the tests show as MAGNETIC SENSOR with GROUND CALIBRATION and
  // the deviation and alignment rows.
  void SetGround() {
    Settings.CompassDisplay = 1;
    Settings.CompassType = 0;
  }
  // COMPASS SETUP with the in-flight type, START pushed: the calibration runs.
  void StartInFlightCalibration() {
    Settings.CompassDisplay = 1;
    Settings.CompassType = 1;
    Open();
    // With the display on, row 3 holds the calibration action and Key(6) pushes it.
    Select(3);
    Key(6);
    ASSERT_EQ(CompassCalibrating, 1);
  }
};

TEST_F(CompassSetupTest, OffAndMagneticShowTwoRowsAndTheCursorWraps) {
  Settings.CompassDisplay = 0;
  Settings.HeadingMode = 0;
  Open();
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "COMPASS SETUP"); }));
  EXPECT_TRUE(ShowsRow(0, "COMPASS DISPLAY: ", "OFF"));
  EXPECT_TRUE(ShowsRow(1, "HEADING MODE: ", "MAGNETIC"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 2); }));
  // Only two rows, so two forward steps go 0, 1 and back to 0.
  Keys({7, 7});
  EXPECT_EQ(ListCursor, 0);
  Settings.CompassDisplay = 7; // recalled out of range reads OFF
  Pass();
  EXPECT_TRUE(ShowsRow(0, "COMPASS DISPLAY: ", "OFF"));
  // Key(2) leaves for MAIN MENU with the cursor back on this page's tile.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowCompassSetupPage));
}

TEST_F(CompassSetupTest, GroundCalibrationWithManualVariationShowsTenRows) {
  SetGround();
  Settings.HeadingMode = 1;
  Settings.VariationMode = 1;
  Settings.ManualVariation = -5;
  Settings.CompassTape = 0;
  Settings.CompassFilter = 0;
  Open();
  EXPECT_TRUE(ShowsRow(0, "COMPASS DISPLAY: ", "MAGNETIC SENSOR"));
  EXPECT_TRUE(ShowsRow(1, "COMPASS TYPE: ", "GROUND CALIBRATION"));
  EXPECT_TRUE(ShowsRow(2, "COMPASS TAPE: ", "NUMERIC"));
  EXPECT_TRUE(ShowsAction(3, "START DEVIATION CALIBRATION"));
  EXPECT_TRUE(ShowsAction(4, "CLEAR DEVIATION CALIBRATION"));
  EXPECT_TRUE(ShowsAction(5, "SET ALIGNMENT"));
  EXPECT_TRUE(ShowsRow(6, "COMPASS FILTER: ", "NONE"));
  EXPECT_TRUE(ShowsRow(7, "HEADING MODE: ", "TRUE"));
  EXPECT_TRUE(ShowsRow(8, "LOCAL VARIATION: ", "MANUAL"));
  // A negative variation reads west: -5 shows as 5°W.
  EXPECT_TRUE(ShowsRow(9, "MANUAL LOCAL VARIATION: ", "5\xB0W"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 10); }));
  Settings.ManualVariation = -180;
  // At -180, one step back leaves the value at -180: the lower end holds rather than wrapping.
  Edit(9, {8});
  EXPECT_EQ(+Settings.ManualVariation, -180);
  Settings.ManualVariation = 179;
  // From 179, two forward steps stop at 180, so the range is -180 to 180.
  Edit(9, {7, 7});
  EXPECT_EQ(+Settings.ManualVariation, 180);
  Pass();
  // The literal is split after \xB0 because an "E" directly after the escape would be read as one
  // more hex digit.
  EXPECT_TRUE(ShowsRow(9, "MANUAL LOCAL VARIATION: ",
                       "180\xB0"
                       "E"));
  // One step back from NONE gives HIGH, so the filter choices wrap.
  Edit(6, {8});
  Pass();
  EXPECT_TRUE(ShowsRow(6, "COMPASS FILTER: ", "HIGH"));
  Select(3); // the action rows are red under the cursor
  EXPECT_TRUE(ShowsAction(3, "START DEVIATION CALIBRATION"));
}

// With AUTO variation, row 9 is plain text drawn at y = 50 + 18 × 9 = 212, so only nine rows take
// the cursor.
TEST_F(CompassSetupTest, AutoVariationIsATextLineTheCursorCannotReach) {
  SetGround();
  Settings.HeadingMode = 1;
  Settings.VariationMode = 0;
  Open();
  auto line = [](const char* text) {
    return [text] { DrawText(100, 50 + 18 * 9, text, 8, 1, 15); };
  };
  // The split after \xB0 keeps the following digit from being read as part of the hex escape.
  EXPECT_TRUE(Shows(line("AUTO LOCAL VARIATION: 0\xB0"
                         "0E")));
  // 3 degrees 59.97 minutes west: the minutes are cut, never shown as 60.
  MagVariation = -(3.0f + 59.97f / 60.0f);
  // The value is -3.9995: 3 degrees, minutes 59.97 cut to 59, and W because it is negative.
  Pass();
  EXPECT_TRUE(Shows(line("AUTO LOCAL VARIATION: 3\xB0"
                         "59W")));
  // Nine backward steps from 0 land on 0 again, so exactly nine rows can be reached.
  for (int i = 0; i < 9; ++i) Key(8);
  EXPECT_EQ(ListCursor, 0); // nine rows: round once
}

TEST_F(CompassSetupTest, InFlightCalibrationStartsOnTheHomePageAndEndsWithDone) {
  Settings.CompassDisplay = 1;
  Settings.CompassType = 1;
  Open();
  EXPECT_TRUE(ShowsAction(3, "START IN-FLIGHT CALIBRATION"));
  // For the in-flight type, row 4 is not CLEAR DEVIATION CALIBRATION.
  EXPECT_FALSE(Shows([] { DrawText(100, 50 + 18 * 4, "CLEAR DEVIATION CALIBRATION", 8, 1, 15); }));
  Select(3);
  // START sets CompassCalibrating and sends the user to the home page while the calibration runs.
  Key(6);
  EXPECT_EQ(CompassCalibrating, 1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  Pass();
  Keys({6, 8, 6}); // the quick menu's MENU row: COMPASS SETUP on the END row
  ASSERT_EQ(CurrentPage, ShowCompassSetupPage);
  // On reopening, the cursor goes straight to the END row.
  EXPECT_EQ(ListCursor, 3);
  Pass();
  EXPECT_TRUE(ShowsAction(3, "END IN-FLIGHT CALIBRATION"));
  // END clears the flag and shows DONE; Key(7) there returns to COMPASS SETUP.
  Key(6);
  EXPECT_EQ(CompassCalibrating, 0);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  Pass();
  Key(7);
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
}

TEST_F(CompassSetupTest, ARunningCalibrationCanAlwaysBeEnded) {
  ASSERT_NO_FATAL_FAILURE(StartInFlightCalibration());
  Keys({6, 8, 6});
  Pass();
  // Turning the display off (or to the ground type) keeps the END row.
  Settings.CompassDisplay = 0;
  Pass();
  // With the display off, COMPASS TYPE and TAPE are hidden, so END moves up to row 1.
  EXPECT_TRUE(ShowsAction(1, "END IN-FLIGHT CALIBRATION"));
  Settings.CompassDisplay = 1;
  Settings.CompassType = 0;
  Pass();
  EXPECT_TRUE(ShowsAction(3, "END IN-FLIGHT CALIBRATION"));
  // While calibrating, the ground type still shows no CLEAR row.
  EXPECT_FALSE(Shows([] { DrawText(100, 50 + 18 * 4, "CLEAR DEVIATION CALIBRATION", 8, 1, 15); }));
  Select(3);
  Key(6);
  EXPECT_EQ(CompassCalibrating, 0);
}

TEST_F(CompassSetupTest, TheMenuRowFindsTheEndRowWithTheDisplayTurnedOff) {
  ASSERT_NO_FATAL_FAILURE(StartInFlightCalibration());
  Settings.CompassDisplay = 0; // COMPASS TYPE and TAPE hidden: END is item 1
  Pass();
  Keys({6, 8, 6});
  ASSERT_EQ(CurrentPage, ShowCompassSetupPage);
  // The MENU route puts the cursor on item 1, where END sits in the shortened list.
  EXPECT_EQ(ListCursor, 1);
  Pass();
  Key(6);
  EXPECT_EQ(CompassCalibrating, 0);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
}

TEST_F(CompassSetupTest, TheAttitudeUnitTypeSelectsTheInFlightRow) {
  SetGround();
  // AhrsUnitType 2 turns the ground type's row 3 into the in-flight start.
  AhrsUnitType = 2;
  Open();
  EXPECT_TRUE(ShowsAction(3, "START IN-FLIGHT CALIBRATION"));
  CompassCommError = 1;
  Select(3);
  Key(6);
  // With CompassCommError set, START opens COMMUNICATION ERROR and the calibration flag stays 0.
  EXPECT_EQ(CurrentPage, ShowCommErrorPage);
  EXPECT_EQ(CompassCalibrating, 0);
  // TearDown does not reset AhrsUnitType, so the test resets it here.
  AhrsUnitType = 0;
}

TEST_F(CompassSetupTest, StartDeviationWaitsFiveHundredTicksThenCommunicationError) {
  SetGround();
  Open();
  Select(3);
  Key(6);
  // The confirmation opens with its cursor at 0, which is NO.
  ASSERT_EQ(CurrentPage, ShowStartDeviationPage);
  EXPECT_EQ(ListCursor, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("COMPASS SETUP", "START DEVIATION CALIBRATE"); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 100, "PROCEED WITH COMPASS", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 120, "DEVIATION CALIBRATION", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawImage(45, 95, QuestionIcon); }));
  Key(6); // NO
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
  EXPECT_EQ(ListCursor, 3);

  Key(6);
  // Back on row 3, a push reopens the page and Key(7) moves to YES.
  Key(7); // YES
  const uint32_t ticks = TickCount;
  const long presented = host.presented;
  // The counters are taken just before the push, so the deltas count only the one pass below.
  host.waits = 0;
  core.KeyClick(6);
  // The click and a single pass are run directly on core, so the figures cover exactly one pass.
  core.RunPass();
  // No acknowledgement comes, so the wait runs all 500 ticks, with one host wait per tick, before
  // giving up.
  EXPECT_EQ(TickCount - ticks, 500u);
  EXPECT_EQ(host.waits, 500);
  EXPECT_EQ(host.presented, presented + 1); // nothing presented during the wait
  // CommandTimeout is back at 0 once the wait has ended.
  EXPECT_EQ(CommandTimeout, 0);
  ASSERT_EQ(CurrentPage, ShowCommErrorPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawMessagePage(40, 260, "COMMUNICATION", 100, "ERROR", 140); }));
  // Key(4) leaves the error for COMPASS SETUP on row 3.
  Key(4);
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
  EXPECT_EQ(ListCursor, 3);
}

TEST_F(CompassSetupTest, AcknowledgedDeviationCalibrationShowsTheLiveDataAndEnds) {
  SetGround();
  Open();
  Select(3);
  Keys({6, 7});
  // The acknowledgement as a compass link would set it while the page waits.
  host.onWait = [this] {
    core.Timer1Timer();
    CompassAckStart = 1;
  };
  Key(6);
  ASSERT_EQ(CurrentPage, ShowDeviationCalibratePage);
  EXPECT_EQ(ListCursor, 0);
  MagnetometerNs = 12;
  MagnetometerRange[0] = 345; // EW max
  MagnetometerRange[5] = -6;  // Z max
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("COMPASS SETUP", "DEVIATION CALIBRATE"); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 110, "360\xB0 TWICE", 10, 0, 15); }));
  // CANCEL takes colour 247 because the cursor is at 0, while DONE stays 15.
  EXPECT_TRUE(Shows([] { DrawText(170, 160, "CANCEL", 10, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(310, 160, "DONE", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(30, 220, "NS: 12", 10, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(300, 220, "EW MAX: 345", 10, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(300, 250, "Z MAX: -6", 10, 1, 15); }));
  // The live values are zeroed so they do not carry into later tests.
  MagnetometerNs = 0;
  MagnetometerRange[0] = MagnetometerRange[5] = 0;
  Key(7);
  EXPECT_EQ(ListCursor, 1);
  // The DONE push waits for a second, separate acknowledgement flag.
  host.onWait = [this] {
    core.Timer1Timer();
    CompassAckCalibrate = 1;
  };
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  // DONE returns the cursor to row 3 for the way back to setup.
  EXPECT_EQ(ListCursor, 3);
  Pass();
  Key(7);
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
}

TEST_F(CompassSetupTest, WithoutATimeBaseTheWaitEndsAtOnce) {
  SetGround();
  Open();
  Select(3);
  Keys({6, 7});
  void (*hook)() = TimeBaseWaitHook;
  // With no wait hook, no tick can pass, so the wait gives up at once.
  TimeBaseWaitHook = nullptr;
  Key(6);
  // The hook is restored before any check, so a failure cannot leave later tests without a time
  // base.
  TimeBaseWaitHook = hook;
  EXPECT_EQ(CurrentPage, ShowCommErrorPage);
}

TEST_F(CompassSetupTest, WithoutCommunicationNoWaitIsMade) {
  SetGround();
  Open();
  Select(3);
  Keys({6, 7});
  CompassCommError = 1;
  host.waits = 0;
  Key(6);
  // With a communication error already flagged, no waiting is done at all.
  EXPECT_EQ(host.waits, 0);
  EXPECT_EQ(CurrentPage, ShowCommErrorPage);
}

TEST_F(CompassSetupTest, ClearDeviationAndAlignmentReportDone) {
  SetGround();
  Open();
  Select(4);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowClearDeviationPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(260, 140, "DEVIATION", 10, 0, 15); }));
  Key(6); // NO
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
  EXPECT_EQ(ListCursor, 4);
  // A push reopens the page, and on this two-choice page one step back reaches YES.
  Keys({6, 8, 6}); // YES
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  Pass();
  Key(1);
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
  EXPECT_EQ(ListCursor, 4);

  Select(5);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowCompassAlignmentPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("COMPASS SETUP", "SET COMPASS ALIGNMENT"); }));
  const char* const rows[] = {"SET NORTH", "SET SOUTH", "SET EAST", "SET WEST", "CLEAR ALIGNMENT"};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ShowsAction(i, rows[i]));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 5); }));
  // Five alignment rows: one step back from 0 wraps to 4, and Key(7) brings the cursor back to SET
  // NORTH.
  Key(8);
  EXPECT_EQ(ListCursor, 4);
  Key(7);
  Key(6); // SET NORTH
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  Pass();
  Key(3);
  EXPECT_EQ(CurrentPage, ShowCompassAlignmentPage);
  CompassCommError = 1;
  // With the error flag set, an alignment push opens COMMUNICATION ERROR, and Key(6) returns to
  // this page.
  Key(6);
  EXPECT_EQ(CurrentPage, ShowCommErrorPage);
  Pass();
  Key(6);
  EXPECT_EQ(CurrentPage, ShowCompassAlignmentPage);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
  // BACK returns to setup with the cursor on row 5, SET ALIGNMENT.
  EXPECT_EQ(ListCursor, 5);
}

} // namespace
