// EGT, CHT and MAP SETUP from power-on: rows, the channel rule that keeps EGT + CHT within
// the twelve inputs, the probe names, the temperature and pressure wraps with their step
// labels, SCAN TIME coming and going, EXIT, BACK and SAVE.
#include <gtest/gtest.h>

#include <cstddef>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/Engine.h"
#include "instrument/SettingsFile.h"
#include "instrument/StoreHooks.h"
#include "menus/EngineSetup.h"
#include "tests/menus/SetupPageFixture.h"

namespace {

// The constant is split into two literals because a hex escape takes every hex digit after it, and
// C is one, so writing the C straight after the escape would fold it in; the row values below
// split the same way.
constexpr const char* DegC = "\xB0"
                             "C";

using EngineSetupTest = SetupPageTest;

// From power-on the page shows two EGT channels, scanning mode and a one-second scan time, so it
// has ten rows.
TEST_F(EngineSetupTest, EgtRowsAndScanTimeComingAndGoing) {
  OpenTileOf(ShowEgtSetupPage);
  ASSERT_EQ(CurrentPage, ShowEgtSetupPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "EGT SETUP"); }));
  // Each entry is a row index with the label and value text that row must draw; SCOPED_TRACE tags
  // any failure with the row index.
  const struct {
    int item;
    const char* label;
    const char* value;
  } rows[] = {{0, "EGT CHANNELS: ", "2"},
              {1, "TEMPERATURE UNIT: ", DegC},
              {2, "DISPLAY MAX: ",
               "850\xB0"
               "C"},
              {3, "DISPLAY MIN: ",
               "400\xB0"
               "C"},
              {4, "HIGH ALARM: ", "ON"},
              {5, "HIGH ALARM: ",
               "800\xB0"
               "C"},
              {6, "HIGH CAUTION: ",
               "700\xB0"
               "C"},
              {7, "PROBE: ", "K-TYPE"},
              {8, "MODE: ", "SCANNING"},
              {9, "SCAN TIME: ", "1S"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.item);
    EXPECT_TRUE(ShowsRow(r.item, r.label, r.value));
  }
  // Ten rows, with the cursor on row 0.
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 10); }));
  // Key 8 on SCAN TIME at its lowest value, 1S, wraps to its top value, 60S.
  Edit(9, {8});
  Pass();
  EXPECT_TRUE(ShowsRow(9, "SCAN TIME: ", "60S"));
  Edit(8, {7}); // HIGHEST: SCAN TIME goes, the cursor wraps from row 8 to row 0
  Pass();
  // With SCAN TIME gone the list has nine rows and the cursor sits on row 8, the last one.
  EXPECT_TRUE(Shows([] { DrawListScrollBar(8, 9); }));
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Edit(7, {7, 7, 7}); // K, J, E, back to K
  // Unary plus promotes a narrow field to at least int, so a failure prints a number rather than a
  // character; the same holds for every + below.
  EXPECT_EQ(+Settings.EgtProbe, 0);
  // Key 2 goes back one level and puts the menu cursor back on the EGT tile.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowEgtSetupPage));
}

// EGT and CHT share twelve inputs, and each EGT step trims CHT to what is left: from 10 + 4, EGT
// 11 leaves 1 for CHT, EGT 12 leaves 0, and the next step wraps EGT to 0 without giving CHT
// anything back.
TEST_F(EngineSetupTest, EgtChannelsTrimTheChtChannels) {
  Settings.EgtChannels = 10;
  Settings.ChtChannels = 4;
  OpenTileOf(ShowEgtSetupPage);
  Edit(0, {7});
  EXPECT_EQ(+Settings.EgtChannels, 11);
  EXPECT_EQ(+Settings.ChtChannels, 1);
  Edit(0, {7});
  EXPECT_EQ(+Settings.ChtChannels, 0);
  Edit(0, {7});
  EXPECT_EQ(+Settings.EgtChannels, 0);
  EXPECT_EQ(+Settings.ChtChannels, 0);
  // Key 8 from 0 wraps EGT to 12, its top.
  Edit(0, {8});
  EXPECT_EQ(+Settings.EgtChannels, 12);
}

// With 8 EGT channels the CHT count runs over 0..4: four steps reach 4, a fifth wraps to 0, and
// key 8 from 0 wraps back to 4.
TEST_F(EngineSetupTest, ChtChannelsNeverPassTheInputsLeft) {
  Settings.EgtChannels = 8;
  Settings.ChtChannels = 0;
  OpenTileOf(ShowChtSetupPage);
  ASSERT_EQ(CurrentPage, ShowChtSetupPage);
  Edit(0, {7, 7, 7, 7});
  EXPECT_EQ(+Settings.ChtChannels, 4);
  Edit(0, {7});
  EXPECT_EQ(+Settings.ChtChannels, 0);
  Edit(0, {8});
  EXPECT_EQ(+Settings.ChtChannels, 4);
  Edit(7, {8}); // NTC: the count stays, then cycles over the two NTC inputs
  EXPECT_EQ(+Settings.ChtProbe, 3);
  EXPECT_EQ(+Settings.ChtChannels, 4);
  // From 4, one step up wraps to 0; one step down from 0 gives 2, the NTC limit, because it is
  // smaller than the 4 inputs left.
  Edit(0, {7});
  EXPECT_EQ(+Settings.ChtChannels, 0);
  Edit(0, {8});
  EXPECT_EQ(+Settings.ChtChannels, 2);

  // The NTC count too stays within the inputs the EGT channels leave.
  Settings.EgtChannels = 11;
  Settings.ChtChannels = 1;
  // EGT 11 leaves one input, fewer than the two NTC inputs, so the count runs over 0..1.
  Edit(0, {7});
  EXPECT_EQ(+Settings.ChtChannels, 0);
  Edit(0, {8});
  EXPECT_EQ(+Settings.ChtChannels, 1);
  Settings.EgtChannels = 12;
  Settings.ChtChannels = 0;
  // With all twelve inputs taken by EGT, up, down and down all leave the count at 0.
  Edit(0, {7, 8, 8});
  EXPECT_EQ(+Settings.ChtChannels, 0);

  // No key sequence makes the sum pass 12; a recalled count above it is clamped in use.
  Settings.EgtChannels = 200;
  Settings.ChtChannels = 3;
  // 200 EGT channels leave nothing, so one step up from 3 wraps to 0 rather than going to 4.
  Edit(0, {7});
  EXPECT_EQ(+Settings.ChtChannels, 0);
}

// A channel count of 1 names one NTC input and a count of 2 names both.
TEST_F(EngineSetupTest, ChtProbeNamesFollowTheChannelCount) {
  Settings.EgtChannels = 4;
  Settings.ChtChannels = 1;
  Settings.ChtProbe = 2;
  OpenTileOf(ShowChtSetupPage);
  EXPECT_TRUE(ShowsRow(7, "PROBE: ", "E-TYPE"));
  // One step up from E-TYPE, value 2, gives NTC.
  Edit(7, {7});
  Pass();
  EXPECT_TRUE(ShowsRow(7, "PROBE: ", "NTC (AUX 1)"));
  Edit(0, {7});
  Pass();
  EXPECT_TRUE(ShowsRow(7, "PROBE: ", "NTC (AUX 1/2)"));
  // One step up from NTC, value 3, wraps the probe to 0.
  Edit(7, {7});
  EXPECT_EQ(+Settings.ChtProbe, 0);
  Key(2);
  EXPECT_EQ(ListCursor, TileOf(ShowChtSetupPage));
}

// Key 3 on row 5 cycles the step through X1, X10 and X100, then back to 1.
TEST_F(EngineSetupTest, TemperaturesWrapOverTheRangeOfTheirUnit) {
  Settings.ChtHighAlarm = 1195;
  OpenTileOf(ShowChtSetupPage);
  Select(5);
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  // 1195 plus ten passes the top of the Celsius range, so the value wraps to 0.
  Edit(5, {7});
  EXPECT_EQ(+Settings.ChtHighAlarm, 0);
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X100"));
  Key(3);
  EXPECT_EQ(EditStep, 1);
  Select(4);
  Key(3); // not a stepped row
  EXPECT_EQ(EditStep, 1);
  Key(2);

  OpenTileOf(ShowEgtSetupPage);
  Edit(1, {7}); // degrees F: the values stay
  EXPECT_EQ(+Settings.TemperatureUnit, 1);
  Settings.EgtDisplayMin = 35;
  Select(3);
  Key(3);
  // One step down from 35 passes the bottom of the Fahrenheit range and wraps to its top, 2190.
  Edit(3, {8});
  EXPECT_EQ(+Settings.EgtDisplayMin, 2190);
  Pass();
  EXPECT_TRUE(ShowsRow(3, "DISPLAY MIN: ",
                       "2190\xB0"
                       "F"));
}

// In millibars the page opens with a step of 10, and key 3 cycles it through 10, 100 and 1000,
// then back to 10, never 1.
TEST_F(EngineSetupTest, MapStepsInMillibarsNeverBelowTen) {
  Settings.MapUnit = 0;
  Settings.MapDisplayMax = 2495;
  OpenTileOf(ShowMapSetupPage);
  ASSERT_EQ(CurrentPage, ShowMapSetupPage);
  EXPECT_EQ(EditStep, 10);
  Select(2);
  EXPECT_TRUE(ShowsStepLabel("X10"));
  EXPECT_TRUE(ShowsRow(2, "DISPLAY MAX: ", "2495mb"));
  // 2495 plus ten passes the top of the range and wraps to 250.
  Edit(2, {7});
  EXPECT_EQ(+Settings.MapDisplayMax, 250);
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X100"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1000"));
  Key(3);
  EXPECT_EQ(EditStep, 10);
  // The page has twelve rows, and selecting row 11 scrolls the list down by one.
  EXPECT_TRUE(Shows([] { DrawListScrollBar(2, 12); }));
  Select(11);
  EXPECT_EQ(ListScroll, 1);
  char text[32];
  // The calibration row shows the factor, then MapMb as an integer in brackets.
  snprintf(text, sizeof text, "0 (%dmB)", static_cast<int>(MapMb));
  EXPECT_TRUE(ShowsRow(11, "MAP CALIBRATION FACTOR: ", text));
  Calibration.MapCalibration = 50;
  // The factor is held within -50..50, so one step up from 50 stays at 50.
  Edit(11, {7});
  EXPECT_EQ(+Calibration.MapCalibration, 50);
  Calibration.MapCalibration = -49;
  Edit(11, {8, 8}); // steps of 1 whatever the step
  EXPECT_EQ(+Calibration.MapCalibration, -50);
  // Only the back key's hook calls are counted: leaving after a factor edit calls the calibration
  // hook once.
  ClearStoreHookCalls();
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowMapSetupPage));
  EXPECT_EQ(StoreHookCalls[HookCalibrationChanged], 1u);
}

// The power-on unit is inches of mercury, stored in tenths, so 299 reads 29.9.
TEST_F(EngineSetupTest, MapInInchesStepsInTenths) {
  ASSERT_EQ(+Settings.MapUnit, 1);
  Settings.MapDisplayMin = 75;
  Settings.MapHighCaution = 299;
  OpenTileOf(ShowMapSetupPage);
  EXPECT_TRUE(ShowsRow(1, "MAP UNIT: ", "\"Hg"));
  EXPECT_TRUE(ShowsRow(6, "HIGH CAUTION: ", "29.9\"Hg"));
  Select(3);
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
  // Key 3 turns X0.1 into X1, a step of ten stored tenths, so one step down from 75 passes the
  // bottom and wraps to the top, 738.
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Edit(3, {8});
  EXPECT_EQ(+Settings.MapDisplayMin, 738);
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  Key(3);
  EXPECT_EQ(EditStep, 1);
  Edit(1, {7}); // to mb: the number stays, the step becomes 10
  Pass();
  EXPECT_EQ(+Settings.MapDisplayMin, 738);
  EXPECT_EQ(EditStep, 10);
  EXPECT_TRUE(ShowsRow(3, "DISPLAY MIN: ", "738mb"));
}

// With MAP DISPLAY off only its own row is left, so keys 7 and 8 keep the cursor on 0.
TEST_F(EngineSetupTest, MapDisplayOffLeavesOneRow) {
  OpenTileOf(ShowMapSetupPage);
  Edit(0, {7});
  EXPECT_EQ(+Settings.MapDisplay, 0);
  Pass();
  EXPECT_TRUE(ShowsRow(0, "MAP DISPLAY: ", "OFF"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 1); }));
  EXPECT_FALSE(Shows([] { DrawText(100, 68, "MAP UNIT: ", 8, 1, 15); }));
  Keys({7, 8, 7});
  EXPECT_EQ(ListCursor, 0);
  ClearStoreHookCalls();
  // Key 1 goes straight to the home page and still calls the calibration hook once.
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(StoreHookCalls[HookCalibrationChanged], 1u);
}

// Keys 3, 3 on row 6 give a step of 100, so 700 becomes 600; on the MAP page, in inches, 278 plus
// one becomes 279. SavedField is given each field's offsetof position in TSettingsRecord, so both
// the values and their places are checked.
TEST_F(EngineSetupTest, SaveWritesTheTemperaturesAndPressuresInTheirPlaces) {
  OpenTileOf(ShowEgtSetupPage);
  Settings.EgtHighCaution = 700;
  Select(6);
  Keys({3, 3});
  Edit(6, {8});
  Key(2);
  OpenTileOf(ShowMapSetupPage);
  Settings.MapLowAlarm = 278;
  Edit(9, {7});
  SaveSettingsToSdCard();
  EXPECT_EQ(SavedField<int16_t>(offsetof(TSettingsRecord, EgtHighCaution)), 600);
  EXPECT_EQ(SavedField<int16_t>(offsetof(TSettingsRecord, MapLowAlarm)), 279);
}

} // namespace
