// RPM 1 and RPM 2 SETUP from power-on: the rows of each display mode, the wraps at their
// limits, the step key with its whole and tenth labels, the display rule, EXIT and BACK.
#include <gtest/gtest.h>

#include <cstddef>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "instrument/Engine.h"
#include "instrument/SettingsFile.h"
#include "menus/RpmSetup.h"
#include "tests/menus/SetupPageFixture.h"

namespace {

using RpmSetupTest = SetupPageTest;

TEST_F(RpmSetupTest, RpmModeRowsAndTheirValues) {
  OpenTileOf(ShowRpm1SetupPage);
  ASSERT_EQ(CurrentPage, ShowRpm1SetupPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "RPM 1 SETUP"); }));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 12); }));
  Settings.Rpm1HighAlarmOn = 1;
  Settings.Rpm1HighAlarm = 5800;
  Settings.Rpm1Resolution = 2;
  Settings.Rpm1Label = 6;
  Pass();
  const struct {
    int item;
    const char* label;
    const char* value;
  } rows[] = {{0, "RPM DISPLAY: ", "RPM"},   {1, "DISPLAY MAX: ", "6000"},
              {2, "DISPLAY MIN: ", "0"},     {3, "HIGH ALARM: ", "ON"},
              {4, "HIGH ALARM: ", "5800"},   {9, "PULSES/REV: ", "6.0"},
              {10, "RESOLUTION: ", "10 RPM"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.item);
    EXPECT_TRUE(ShowsRow(r.item, r.label, r.value));
  }
  EXPECT_FALSE(Shows([] { DrawText(100, 50 + 18 * 11, "LABEL: ", 8, 1, 15); }));
  Select(11);
  EXPECT_EQ(ListScroll, 1);
  EXPECT_TRUE(ShowsRow(11, "LABEL: ", "REAR"));
  Key(7);
  EXPECT_EQ(ListCursor, 0);
}

// PERCENT mode adds the RPM 100% DISPLAY row at item 1. That makes 13 items and moves LABEL to 12,
// so selecting it scrolls by two and item 0 is no longer drawn at the top row's y of 50.
TEST_F(RpmSetupTest, PercentModeAddsTheHundredPercentRowAndScrolls) {
  Settings.Rpm1DisplayMode = 1;
  Settings.Rpm1At100Percent = 5500;
  OpenTileOf(ShowRpm1SetupPage);
  EXPECT_TRUE(ShowsRow(1, "RPM 100% DISPLAY: ", "5500"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 13); }));
  Select(12);
  EXPECT_EQ(ListScroll, 2);
  EXPECT_TRUE(ShowsRow(12, "LABEL: ", "ENGINE"));
  EXPECT_FALSE(Shows([] { DrawText(100, 50, "RPM DISPLAY: ", 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(12, 13); }));
}

// DisplayMax at 98995 plus a step of 10 lands on 100, and DisplayMin at 5 minus 10 lands on 99000.
// At step 1, 99000 plus one wraps to 0.
TEST_F(RpmSetupTest, ValuesWrapOverTheirLimitsByTheStep) {
  OpenTileOf(ShowRpm1SetupPage);
  Settings.Rpm1DisplayMax = 98995;
  Select(1);
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  Edit(1, {7});
  EXPECT_EQ(+Settings.Rpm1DisplayMax, 100u);
  Settings.Rpm1DisplayMin = 5;
  Edit(2, {8});
  EXPECT_EQ(+Settings.Rpm1DisplayMin, 99000u);
  Keys({3, 3, 3}); // 100, 1000, back to 1
  ASSERT_EQ(EditStep, 1);
  Edit(2, {7});
  EXPECT_EQ(+Settings.Rpm1DisplayMin, 0u);
  Select(0); // key 3 acts on any row
  Key(3);
  EXPECT_EQ(EditStep, 10);
  // Key 3 changed the step on row 0, yet that row draws no step label.
  EXPECT_FALSE(ShowsStepLabel("X10"));
}

// PULSES/REV holds tenths: 4995 is drawn as 499.5. Steps 1, 10 and 100 are labelled X0.1, X1.0 and
// X10.0. 4995 plus 10 wraps to 1, and 5 minus 10 wraps to 5000, drawn as 500.0.
TEST_F(RpmSetupTest, PulsesPerRevStepsInTenthsAndDropsTheLargestStep) {
  OpenTileOf(ShowRpm1SetupPage);
  Settings.Rpm1PulsesPerRev = 4995;
  Select(9);
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1.0"));
  Edit(9, {7});
  EXPECT_EQ(+Settings.Rpm1PulsesPerRev, 1);
  Settings.Rpm1PulsesPerRev = 5;
  Edit(9, {8});
  EXPECT_EQ(+Settings.Rpm1PulsesPerRev, 5000);
  Pass();
  EXPECT_TRUE(ShowsRow(9, "PULSES/REV: ", "500.0"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10.0"));
  Key(3); // 1000: the next pass takes it back to 1 and draws no label
  EXPECT_EQ(EditStep, 1000);
  Pass();
  EXPECT_EQ(EditStep, 1);
  // On the pass that resets the step, no label at all is drawn, neither the tenth forms nor whole
  // forms.
  for (const char* label : {"X0.1", "X1.0", "X10.0", "X1000", "X100.0"})
    EXPECT_FALSE(ShowsStepLabel(label)) << label;
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
}

// Modes 0, 1 and 2 are RPM, PERCENT and OFF. With RPM 2 at OFF, RPM 1 can step to OFF. Once RPM 2
// is set to 0, RPM 1 steps between RPM and PERCENT only, in both directions.
TEST_F(RpmSetupTest, Rpm1MayBeOffOnlyWhileRpm2IsOff) {
  OpenTileOf(ShowRpm1SetupPage);
  ASSERT_EQ(+Settings.Rpm2DisplayMode, 2);
  Edit(0, {7});
  EXPECT_EQ(+Settings.Rpm1DisplayMode, 1);
  Edit(0, {7});
  EXPECT_EQ(+Settings.Rpm1DisplayMode, 2);
  Pass();
  EXPECT_TRUE(ShowsRow(0, "RPM DISPLAY: ", "OFF"));
  // In OFF mode the list has a single row, so keys 7 and 8 both leave the cursor on row 0.
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 1); }));
  Keys({7, 8});
  EXPECT_EQ(ListCursor, 0);
  Edit(0, {8});
  EXPECT_EQ(+Settings.Rpm1DisplayMode, 1);
  Settings.Rpm2DisplayMode = 0;
  Edit(0, {7});
  EXPECT_EQ(+Settings.Rpm1DisplayMode, 0);
  Edit(0, {8});
  EXPECT_EQ(+Settings.Rpm1DisplayMode, 1);
  Settings.Rpm1DisplayMode = 9; // recalled out of range: read and stepped as RPM
  Pass();
  EXPECT_TRUE(ShowsRow(0, "RPM DISPLAY: ", "RPM"));
  Edit(0, {7});
  EXPECT_EQ(+Settings.Rpm1DisplayMode, 1);
}

// The expected constant comes from calling ComputeRpmConstant directly, after BACK has already
// left the page.
TEST_F(RpmSetupTest, LeavingRpm1RecomputesTheConstantAndRpm2DoesNot) {
  OpenTileOf(ShowRpm1SetupPage);
  Settings.Rpm1PulsesPerRev = 20;
  RpmConversionConstant = 0;
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowRpm1SetupPage));
  ComputeRpmConstant();
  const uint32_t expected = RpmConversionConstant;
  // The constant is cleared again so that leaving by EXIT from the reopened page must recompute it
  // as well.
  RpmConversionConstant = 0;
  Key(6);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(RpmConversionConstant, expected);
  EXPECT_NE(expected, 0u);

  Keys({6, 8, 6});
  OpenTileOf(ShowRpm2SetupPage);
  ASSERT_EQ(CurrentPage, ShowRpm2SetupPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "RPM 2 SETUP"); }));
  EXPECT_TRUE(ShowsRow(0, "RPM DISPLAY: ", "OFF"));
  Edit(0, {7, 7, 7, 8}); // a free cycle: RPM, PERCENT, OFF, PERCENT
  EXPECT_EQ(+Settings.Rpm2DisplayMode, 1);
  // Pulses per revolution is changed here so that a recompute on leaving RPM 2 would show up as a
  // nonzero constant.
  Settings.Rpm1PulsesPerRev = 40;
  RpmConversionConstant = 0;
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowRpm2SetupPage));
  EXPECT_EQ(RpmConversionConstant, 0u);
}

// Row 5 at step 100 takes 5000 to 5100, and a label of 0 stepped back wraps to 6. SavedField reads
// the saved file at each field's offset within the record.
TEST_F(RpmSetupTest, SaveWritesTheSpeedsInTheirPlaces) {
  OpenTileOf(ShowRpm1SetupPage);
  Settings.Rpm1HighCaution = 5000;
  Select(5);
  Keys({3, 3});
  Edit(5, {7});
  Settings.Rpm1Label = 0;
  Edit(11, {8});
  SaveSettingsToSdCard();
  EXPECT_EQ(SavedField<uint32_t>(offsetof(TSettingsRecord, Rpm1HighCaution)), 5100u);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, Rpm1Label)), 6);
}

} // namespace
