// The EFIS setup pages from power-on: MAIN MENU, EFIS SETUP, then each page's rows, edits,
// steps, conditional rows, scrolling, EXIT and BACK, and what SAVE writes.
#include <gtest/gtest.h>

#include <cstddef>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/Pictures.h"
#include "instrument/AirData.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsFile.h"
#include "instrument/StoreHooks.h"
#include "menus/EfisSetup.h"
#include "screens/AttitudeIndicator.h"
#include "tests/menus/SetupPageFixture.h"

namespace {

using EfisSetupTest = SetupPageTest;

// Each setup page opened from EFIS SETUP must show its own header. BACK must return to the tile it
// was opened from and fire HookCalibrationChanged exactly once.
TEST_F(EfisSetupTest, TilesOpenTheirPagesAndBackHighlightsTheTile) {
  const struct {
    PageFunction page;
    const char* title;
  } cases[] = {{ShowAltitudeSetupPage, "ALTITUDE SETUP"},
               {ShowAsiSetupPage, "ASI SETUP"},
               {ShowVsiSetupPage, "VSI SETUP"},
               {ShowVoltsSetupPage, "VOLTS SETUP"},
               {ShowOatSetupPage, "OAT SETUP"}};
  // EFIS SETUP is opened once; each case comes back to it with BACK, so the next tile can be
  // opened from there.
  OpenTileOf(ShowEfisSetupMenuPage);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    OpenTileOf(c.page);
    ASSERT_EQ(CurrentPage, c.page);
    EXPECT_TRUE(Shows([&] { DrawPageHeader("EFIS SETUP", c.title); }));
    EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
    // The counter is cleared before each BACK, so the check counts only the call made by leaving
    // this page.
    ClearStoreHookCalls();
    Key(2);
    EXPECT_EQ(CurrentPage, ShowEfisSetupMenuPage);
    EXPECT_EQ(ListCursor, TileOf(c.page));
    EXPECT_EQ(StoreHookCalls[HookCalibrationChanged], 1u);
  }
}

TEST_F(EfisSetupTest, VsiRowsAndTheScaleInEitherUnit) {
  OpenTileOf(ShowVsiSetupPage);
  EXPECT_TRUE(ShowsRow(0, "VSI UNIT: ", "ft/min"));
  EXPECT_TRUE(ShowsRow(1, "VSI SCALE: ", "2000ft/min"));
  EXPECT_TRUE(ShowsRow(2, "VSI CALIBRATION FACTOR: ", "100%"));
  Edit(1, {7, 7, 8}); // a cycle of three: 2, then round to 0 and back to 2
  Pass();
  EXPECT_TRUE(ShowsRow(1, "VSI SCALE: ", "4000ft/min"));
  Edit(0, {7}); // the unit changes, the scale index stays
  Pass();
  // The unary plus prints the uint8_t as a number, not as a character, when the check fails.
  EXPECT_EQ(+Settings.VsiScale, 2);
  EXPECT_TRUE(ShowsRow(0, "VSI UNIT: ", "m/s"));
  // Index 2 is the last of the three scale entries, so one "+" wraps it to index 0, which reads
  // 5m/s.
  EXPECT_TRUE(ShowsRow(1, "VSI SCALE: ", "20m/s"));
  Edit(1, {7});
  Pass();
  EXPECT_TRUE(ShowsRow(1, "VSI SCALE: ", "5m/s"));
  Settings.VsiScale = 9; // a recalled index outside the table reads its first entry
  Pass();
  EXPECT_TRUE(ShowsRow(1, "VSI SCALE: ", "5m/s"));

  // The calibration factor stops at 150: 149 plus two presses stays at 150. It also stops at 50 on
  // the way down. Unlike the scale, it does not wrap.
  Calibration.VsiCalibration = 149;
  Edit(2, {7, 7});
  EXPECT_EQ(+Calibration.VsiCalibration, 150);
  Calibration.VsiCalibration = 50;
  Edit(2, {8});
  EXPECT_EQ(+Calibration.VsiCalibration, 50);
  Select(2);
  // Row 2 is not stepped, so no step label is drawn over soft key 3.
  EXPECT_FALSE(ShowsStepLabel("X1"));
  ClearStoreHookCalls();
  // EXIT from a setup page goes home and still fires the calibration hook exactly once.
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(StoreHookCalls[HookCalibrationChanged], 1u);
}

TEST_F(EfisSetupTest, AsiSpanWrapsAndTheSpeedsChainBetweenTheirNeighbours) {
  OpenTileOf(ShowAsiSetupPage);
  EXPECT_TRUE(ShowsAction(0, "ZERO ASI SENSOR"));
  // SpeedUnit 2 shows knots, as the later "445kts" check confirms.
  Settings.SpeedUnit = 2;
  Settings.AsiSpan = 445;
  Select(3);
  // A stepped row starts at step 1 (X1). Key 3 raises the step to 10 and changes the label to X10.
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Key(3);
  Pass();
  ASSERT_EQ(EditStep, 10);
  EXPECT_TRUE(ShowsStepLabel("X10"));
  EXPECT_TRUE(ShowsRow(3, "ASI SPAN (TAPE&DIAL): ", "445kts"));
  // With step 10, 445 + 10 goes past the top and wraps to the bottom value 10, not to 455. In the
  // same way, 15 - 10 wraps to 450, so the span runs from 10 to 450.
  Edit(3, {7});
  EXPECT_EQ(+Settings.AsiSpan, 10);
  Settings.AsiSpan = 15;
  Edit(3, {8});
  EXPECT_EQ(+Settings.AsiSpan, 450);

  // With Vno 150 and span 200, Vne can move only between those two. Going above the span wraps it
  // to Vno, and going below Vno wraps it to the span. Moving the span afterwards does not drag Vne
  // with it.
  Settings.AsiSpan = 200;
  Settings.Vne = 200;
  Settings.Vno = 150;
  Edit(5, {7}); // above the span: its lower neighbour
  EXPECT_EQ(+Settings.Vne, 150);
  Edit(5, {8}); // below Vno: its upper neighbour
  EXPECT_EQ(+Settings.Vne, 200);
  Edit(3, {7}); // the span moves, Vne stays
  EXPECT_EQ(+Settings.Vne, 200);

  Settings.Vs0 = 12;
  Settings.Vs1 = 55;
  // "-" on Vs0 at 12 lands on 55, the value of Vs1 above it, the same neighbour wrap that Vne
  // uses.
  Edit(9, {8});
  EXPECT_EQ(+Settings.Vs0, 55);

  // Key 3 acts only on the stepped rows.
  Select(10);
  // EditStep keeps its value of 10 across rows. Only the drawing of the label depends on whether
  // the row is stepped.
  Key(3);
  EXPECT_EQ(EditStep, 10);
  EXPECT_FALSE(ShowsStepLabel("X10"));
}

TEST_F(EfisSetupTest, AsiScrollsUnderTheBottomRowAndHidesTheZeroLine) {
  OpenTileOf(ShowAsiSetupPage);
  // The factor row shows the live airspeed, so it is fixed at 0 before the row's text is worked
  // out.
  AirspeedMph = 0;
  Select(10);
  EXPECT_EQ(ListScroll, 0);
  EXPECT_TRUE(ShowsAction(0, "ZERO ASI SENSOR"));
  // Eleven rows fit on the screen, rows 0 to 10, so putting the cursor on row 12 scrolls the list
  // by 12 - 10 = 2. This pushes the ZERO ASI line off the top.
  Select(12);
  EXPECT_EQ(ListScroll, 2);
  EXPECT_FALSE(Shows([] { DrawText(100, 50, "ZERO ASI SENSOR", 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(12, 13); }));
  char factor[32];
  // "%%" prints a literal percent sign before the speed.
  snprintf(factor, sizeof factor, "100%% %umph", static_cast<unsigned>(AirspeedMph));
  EXPECT_TRUE(ShowsRow(12, "ASI CALIBRATION FACTOR: ", factor));
  EXPECT_TRUE(ShowsRow(11, "Vne ALARM: ", Settings.VneAlarmOn ? "ON" : "OFF"));
  Key(7); // from the last row to the first
  EXPECT_EQ(ListCursor, 0);
}

TEST_F(EfisSetupTest, ZeroAsiConfirmsTakesTheReadingAndReportsDone) {
  OpenTileOf(ShowAsiSetupPage);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowZeroAsiPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("ASI SETUP", "ZERO ASI"); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 100, "ARE YOU SURE YOU WANT TO", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 120, "ZERO THE ASI SENSOR", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawImage(45, 95, QuestionIcon); }));
  EXPECT_TRUE(Shows([] { DrawConfirmChoice(200); }));
  // NO returns to ASI SETUP with the cursor on row 0, the ZERO ASI SENSOR action.
  Key(6); // NO
  EXPECT_EQ(CurrentPage, ShowAsiSetupPage);
  EXPECT_EQ(ListCursor, 0);

  Calibration.AsiZero = 0;
  Keys({6, 7, 1, 6}); // open, YES, a key without effect, push
  // YES followed by a push stores the current raw airspeed reading as the zero, then shows the
  // done message.
  EXPECT_EQ(+Calibration.AsiZero, AirspeedRaw);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  Pass();
  // Key 5 closes the done message and goes back to ASI SETUP.
  Key(5);
  EXPECT_EQ(CurrentPage, ShowAsiSetupPage);
}

TEST_F(EfisSetupTest, AltitudeOutputRowsComeAndGoAndTakeThePort) {
  OpenTileOf(ShowAltitudeSetupPage);
  // With serial output off the page has five rows, as the scroll bar shows (0, 5), and no protocol
  // row.
  ASSERT_EQ(+Settings.AltitudeSerialOutput, 0);
  EXPECT_TRUE(ShowsRow(0, "ALTITUDE UNIT: ", "ft"));
  EXPECT_TRUE(ShowsRow(4, "SERIAL OUTPUT: ", "OFF"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 5); }));
  EXPECT_FALSE(Shows([] { DrawText(100, 50 + 18 * 5, "SERIAL PROTOCOL: ", 8, 1, 15); }));

  // Every setting that can hold a serial port is set first, so the edit shows which ones turning
  // the output on to COM1 clears.
  Settings.ElecSystem = 1;
  Settings.ScreenEnabled[6] = 1;
  Settings.CoMonitor = 2;
  Settings.GpsSource = 1;
  Settings.TransponderType = 3;
  Edit(4, {7});
  Pass();
  EXPECT_EQ(+Settings.AltitudeSerialOutput, 1);
  EXPECT_EQ(+Settings.ElecSystem, 0);
  EXPECT_EQ(+Settings.ScreenEnabled[6], 0);
  EXPECT_EQ(+Settings.GpsSource, 0);
  EXPECT_EQ(+Settings.CoMonitor, 2);       // on the other port
  EXPECT_EQ(+Settings.TransponderType, 3); // a port of its own
  // With output on, three more rows appear: protocol, resolution and the encoder test, giving
  // eight rows as the scroll bar shows (4, 8).
  EXPECT_TRUE(ShowsRow(4, "SERIAL OUTPUT: ", "ON - RS232 COM1"));
  EXPECT_TRUE(ShowsRow(5, "SERIAL PROTOCOL: ", "GARMIN AT"));
  EXPECT_TRUE(ShowsRow(6, "SERIAL RESOLUTION: ", "1ft"));
  EXPECT_TRUE(ShowsAction(7, "TEST ALTITUDE ENCODER"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(4, 8); }));
  Edit(4, {7}); // COM2 clears the COM2 holders
  EXPECT_EQ(+Settings.CoMonitor, 0);

  // "-" from GARMIN AT, the first protocol, wraps to index 5, MICROAIR.
  Edit(5, {8});
  EXPECT_EQ(+Settings.AltitudeSerialProtocol, 5);
  Pass();
  EXPECT_TRUE(ShowsRow(5, "SERIAL PROTOCOL: ", "MICROAIR"));
  // "-" from 1ft wraps round to 100ft.
  Edit(6, {8});
  Pass();
  EXPECT_TRUE(ShowsRow(6, "SERIAL RESOLUTION: ", "100ft"));

  Edit(4, {7}); // OFF: rows 5-7 go, the cursor wraps from row 4 to row 0
  Key(7);
  EXPECT_EQ(ListCursor, 0);
}

// The altitude factor is held within -126 to 126 and does not wrap. Its row shows the signed
// factor followed by the current pressure altitude.
TEST_F(EfisSetupTest, AltitudeFactorStopsAtItsLimitsAndShowsTheAltitude) {
  OpenTileOf(ShowAltitudeSetupPage);
  Calibration.AltitudeCalibration = 126;
  Edit(3, {7});
  EXPECT_EQ(+Calibration.AltitudeCalibration, 126);
  Calibration.AltitudeCalibration = -126;
  Edit(3, {8});
  EXPECT_EQ(+Calibration.AltitudeCalibration, -126);
  Pass();
  char text[32];
  snprintf(text, sizeof text, "-126 %ldft", static_cast<long>(PressureAltitudeFt));
  EXPECT_TRUE(ShowsRow(3, "ALTITUDE CALIBRATION FACTOR: ", text));
  Edit(1, {7});
  Pass();
  // One "+" on the pressure unit row changes the unit shown to "Hg.
  EXPECT_TRUE(ShowsRow(1, "PRESSURE UNIT: ", "\"Hg"));
}

TEST_F(EfisSetupTest, EncoderTestWarningThenTheRingOfTestAltitudes) {
  // Serial output is switched on before the page opens, so row 7, TEST ALTITUDE ENCODER, exists.
  Settings.AltitudeSerialOutput = 1;
  OpenTileOf(ShowAltitudeSetupPage);
  Select(7);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEncoderTestWarningPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("ALTITUDE SETUP", "ALTITUDE ENCODER TEST"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 80, "WARNING", 20, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 180, "FLIGHT", 10, 0, 15); }));
  // BACK from the warning returns to ALTITUDE SETUP with the cursor still on row 7.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowAltitudeSetupPage);
  EXPECT_EQ(ListCursor, 7);

  // The first push opens the warning and the second confirms it, moving to the test page at
  // -1000ft.
  Keys({6, 6});
  ASSERT_EQ(CurrentPage, ShowEncoderTestPage);
  EXPECT_EQ(EncoderTestAltitude, -1000);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(240, 140, "-1000ft", 20, 0, 247); }));
  // The test altitudes do not step evenly: six "+" from -1000 reach 2800. After that the ring goes
  // 6800, 14800, 30800 and back to -1000, and "-" from -1000 goes to 30800.
  Keys({7, 7, 7, 7, 7, 7});
  EXPECT_EQ(EncoderTestAltitude, 2800);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(240, 140, "2800ft", 20, 0, 247); }));
  const int32_t ring[] = {6800, 14800, 30800, -1000};
  for (int32_t expected : ring) {
    Key(7);
    EXPECT_EQ(EncoderTestAltitude, expected);
  }
  Key(8);
  EXPECT_EQ(EncoderTestAltitude, 30800);
  EncoderTestAltitude = 1234; // outside the ring: left as it is
  Keys({7, 8});
  EXPECT_EQ(EncoderTestAltitude, 1234);
  // Leaving the test page also clears edit mode.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowAltitudeSetupPage);
  EXPECT_EQ(ListCursor, 7);
  EXPECT_EQ(EditMode, 0);
}

TEST_F(EfisSetupTest, HorizonRowsAndTheSlipZeroNeedAttitudeData) {
  OpenTileOf(ShowHorizonSetupPage);
  ASSERT_EQ(CurrentPage, ShowHorizonSetupPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "HORIZON SETUP"); }));
  EXPECT_TRUE(ShowsAction(1, "SLIP/SKID ZERO"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 9); }));
  // "-" on row 8 moves the attitude source to NONE.
  Edit(8, {8});
  Pass();
  EXPECT_TRUE(ShowsRow(8, "ATTITUDE SOURCE: ", "NONE"));
  Edit(7, {7});
  Pass();
  // The expected text follows whatever value the toggle left, so the check holds for either
  // starting colour.
  EXPECT_TRUE(ShowsRow(7, "GROUND COLOR: ", Settings.GroundColor ? "GREEN" : "BROWN"));

  // With check box 1 cleared, pushing SLIP/SKID ZERO leaves the page and SlipZero as they were.
  // With it set, the push stores the current Slip value and shows the done message.
  core.SetCheckBox(1, false);
  Settings.SlipZero = 7;
  Select(1);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowHorizonSetupPage);
  EXPECT_EQ(+Settings.SlipZero, 7);
  core.SetCheckBox(1, true);
  Pass();
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(+Settings.SlipZero, Slip);
  Pass();
  Key(7);
  EXPECT_EQ(CurrentPage, ShowHorizonSetupPage);
  // HORIZON SETUP is reached from a tile on MAIN MENU, so BACK returns there and highlights that
  // tile.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowHorizonSetupPage));
}

TEST_F(EfisSetupTest, VoltsStepInTenthsAndWrapOverTheRange) {
  OpenTileOf(ShowVoltsSetupPage);
  // The volts values are in tenths, so 295 is 29.5V. Key 3 changes the step from 0.1V to 1.0V,
  // which is 10 tenths.
  Settings.VoltsDisplayMax = 295;
  Select(1);
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
  EXPECT_TRUE(ShowsRow(1, "DISPLAY MAX: ", "29.5V"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1.0"));
  Edit(1, {7});
  // 29.5V + 1.0V passes the top and wraps to 8.0V. On row 8, 8.5V - 1.0V drops below 8.0V and
  // wraps to 30.0V.
  EXPECT_EQ(+Settings.VoltsDisplayMax, 80);
  Settings.VoltsLowAlarm = 85;
  Edit(8, {8});
  EXPECT_EQ(+Settings.VoltsLowAlarm, 300);
  Select(9);
  char text[32];
  // Volts is held in tenths and is printed with one decimal after the factor.
  snprintf(text, sizeof text, "100%% %.1fV", Volts * 0.1);
  EXPECT_TRUE(ShowsRow(9, "VOLTS CALIBRATION FACTOR: ", text));
  Key(3); // not a stepped row
  EXPECT_EQ(EditStep, 10);
}

TEST_F(EfisSetupTest, OatLimitsFollowTheUnitWithoutConvertingValues) {
  OpenTileOf(ShowOatSetupPage);
  // Unit 1 is °F. Key 3 on row 2 sets the step to 10 for the edits that follow.
  Settings.OatUnit = 1;
  Settings.OatDisplayMax = 300;
  Select(2);
  Key(3);
  Pass();
  // The literal is split after \xB0 because 'F' is a hex digit; without the split the escape would
  // take the F in as part of its value.
  EXPECT_TRUE(ShowsRow(1, "OAT TEMPERATURE UNIT: ",
                       "\xB0"
                       "F"));
  EXPECT_TRUE(ShowsRow(2, "DISPLAY MAX: ",
                       "300\xB0"
                       "F"));
  Edit(2, {7});
  // In °F, 300 + 10 wraps to -58. Switching to °C keeps -58 unchanged, even though it is below the
  // °C bottom.
  EXPECT_EQ(+Settings.OatDisplayMax, -58);
  Edit(1, {7}); // degrees C: the value stays
  EXPECT_EQ(+Settings.OatDisplayMax, -58);
  Settings.OatDisplayMax = 145;
  Edit(2, {7});
  // In °C, 145 + 10 wraps to -50. The low alarm at -45 - 10 drops below -50 and wraps to 150.
  EXPECT_EQ(+Settings.OatDisplayMax, -50);
  Settings.OatLowAlarm = -45;
  Edit(7, {8});
  EXPECT_EQ(+Settings.OatLowAlarm, 150);
  Calibration.OatCalibration = 20;
  Edit(8, {7});
  // The OAT factor stops at +20 and does not wrap.
  EXPECT_EQ(+Calibration.OatCalibration, 20);
  Pass();
  char text[32];
  snprintf(text, sizeof text, "+20 %d", static_cast<int>(OatCelsius));
  EXPECT_TRUE(ShowsRow(8, "OAT CALIBRATION FACTOR: ", text));
}

TEST_F(EfisSetupTest, SaveWritesTheEditedFieldsWhereTheRecordPutsThem) {
  OpenTileOf(ShowAsiSetupPage);
  Settings.AsiSpan = 300;
  Select(3);
  Key(3);
  // Key 3 set step 10 on the ASI page, so one "+" takes the span from 300 to 310.
  Edit(3, {7});
  Key(2);
  OpenTileOf(ShowVoltsSetupPage);
  Settings.VoltsHighAlarm = 150;
  // On the volts page the step is back to 1, so one "-" takes 150 to 149.
  Edit(4, {8});
  SaveSettingsToSdCard();
  // SavedField reads a uint16_t at the field's offset in the written record. Using offsetof keeps
  // the check tied to the record's own layout.
  EXPECT_EQ(SavedField<uint16_t>(offsetof(TSettingsRecord, AsiSpan)), 310);
  EXPECT_EQ(SavedField<uint16_t>(offsetof(TSettingsRecord, VoltsHighAlarm)), 149);
}

TEST(UnitTexts, AppendTheDegreeTextOfTheirUnit) {
  const uint8_t oat = Settings.OatUnit, engine = Settings.TemperatureUnit;
  Settings.OatUnit = 1;
  // Each append adds the unit's degree text to the end of the string, keeping what is already
  // there.
  Settings.TemperatureUnit = 7; // recalled out of range: the first entry
  char text[16] = "12";
  AppendOatUnit(text);
  EXPECT_STREQ(text, "12\xB0"
                     "F");
  AppendEngineTempUnit(text);
  EXPECT_STREQ(text, "12\xB0"
                     "F\xB0"
                     "C");
  // A plain TEST has no fixture to reset the globals, so both units are put back by hand.
  Settings.OatUnit = oat;
  Settings.TemperatureUnit = engine;
}

} // namespace
