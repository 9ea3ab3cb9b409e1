// CALIBRATE SENDER on the OIL PRESSURE channel and on a temperature channel, from power-on:
// the scratch table, BACK and EXIT, the file bytes after SAVE, and the gauges.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "composition/HomePage.h"
#include "instrument/AnalogInputs.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "menus/AnalogSetup.h"
#include "menus/EmsSetupFixture.h"
#include "menus/SenderCalibration.h"
#include "screens/AuxGauges.h"

namespace {

constexpr int OilPressureBar = 26, Aux1Bar = 27;
// The OIL PRESSURE channel's user curve in SETTINGS.JW: its pressure setup at 280, the
// curve 24 bytes in.
constexpr size_t OilPressureCurveOffset = 280 + 24;
static_assert(offsetof(TSettingsRecord, AnalogPressureSetup) + sizeof(TPressureSenderSetup) +
                  offsetof(TPressureSenderSetup, UserCurve) ==
              OilPressureCurveOffset);

class SenderCalibrationTest : public EmsSetupTest {
protected:
  TSenderCurve& OilCurve() { return Settings.AnalogPressureSetup[1].UserCurve; }

  // OIL PRESSURE with its sender set to USER, then CALIBRATE SENDER.
  void OpenOilPressureTable() {
    OpenChannel(OilPressureTile);
    if (Settings.AnalogPressureSetup[1].Sender != 1) {
      Select(2);
      Edit(1);
    }
    Select(3);
    Key(6);
    Pass();
    ASSERT_EQ(CurrentPage, ShowSenderCalibrationPage);
  }

  // Point i of the curve as SETTINGS.JW holds it after SAVE.
  TSenderPoint SavedPoint(int i) {
    const PageFunction page = CurrentPage; // SAVE shows DONE; the test stays on its page
    SaveSettingsToSdCard();
    CurrentPage = page;
    const std::string bytes = card.Read("SETTINGS.JW");
    TSenderPoint point{};
    const size_t at = OilPressureCurveOffset + 1 + 4 * i;
    if (bytes.size() >= at + 4) memcpy(&point, bytes.data() + at, 4);
    return point;
  }

  ::testing::AssertionResult ShowsItem10(int item, const char* label, const char* value) {
    return Shows([&] { DrawListItem10(static_cast<int8_t>(item - ListScroll), label, value); });
  }
};

TEST_F(SenderCalibrationTest, BackCommitsTheTableAndExitDropsIt) {
  OpenOilPressureTable();
  EXPECT_EQ(ListCursor, 0);
  EXPECT_TRUE(Shows([] { DrawPageHeader("PRESSURE SETUP", "CALIBRATE SENDER"); }));
  // The factory user curve is the VDO 10 bar curve of the general channels.
  EXPECT_TRUE(ShowsItem10(0, "POINTS: ", "6"));
  EXPECT_TRUE(ShowsItem10(1, "DISPLAY 1: ", "0.0 bar"));
  EXPECT_TRUE(ShowsItem10(2, "ADC 1: ", "0020"));
  EXPECT_TRUE(ShowsItem10(9, "DISPLAY 5: ", "8.0 bar"));
  EXPECT_EQ(CountItems(), 13);

  Select(1);
  Edit(5); // 0.5 bar
  Select(2);
  Edit(-3); // raw 17
  EXPECT_TRUE(ShowsItem10(1, "DISPLAY 1: ", "0.5 bar"));
  EXPECT_TRUE(ShowsItem10(2, "ADC 1: ", "0017"));
  const TSenderPoint beforeBack = OilCurve().Points[0];
  EXPECT_EQ(int(beforeBack.Value), 0); // the record waits for BACK
  EXPECT_EQ(int(beforeBack.Adc), 20);

  Key(2);
  EXPECT_EQ(CurrentPage, ShowAnalogChannelSetupPage);
  EXPECT_EQ(ListCursor, 3); // CALIBRATE SENDER
  EXPECT_EQ(EditMode, 0);
  TSenderPoint saved = SavedPoint(0);
  EXPECT_EQ(int(saved.Value), 5);
  EXPECT_EQ(int(saved.Adc), 17);

  // Changes then EXIT: the record and the file keep the committed table.
  Key(6);
  Pass();
  Select(2);
  Edit(10);
  EXPECT_TRUE(ShowsItem10(2, "ADC 1: ", "0027"));
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  saved = SavedPoint(0);
  EXPECT_EQ(int(saved.Adc), 17);
  // Reopening copies the record again.
  Pass();
  ToEmsSetup();
  OpenOilPressureTable();
  EXPECT_TRUE(ShowsItem10(2, "ADC 1: ", "0017"));
}

TEST_F(SenderCalibrationTest, PointCountWrapsAndTheListScrollsUnderTheCursor) {
  OpenOilPressureTable();
  Edit(-4);
  EXPECT_EQ(int(CalibrationScratch.PointCount), 2);
  EXPECT_EQ(CountItems(), 5);
  Edit(-1);
  EXPECT_EQ(int(CalibrationScratch.PointCount), 16);
  EXPECT_EQ(CountItems(), 33);
  EXPECT_TRUE(ShowsItem10(0, "POINTS: ", "16"));
  // Points beyond the old count come back as they were held.
  Key(8); // item 32, the sixteenth raw reading, on the tenth screen row
  Pass();
  EXPECT_EQ(ListCursor, 32);
  EXPECT_EQ(ListScroll, 23);
  char value[8];
  snprintf(value, sizeof value, "%04d", static_cast<int>(CalibrationScratch.Points[15].Adc));
  EXPECT_TRUE(Shows([&] { DrawListItem10(9, "ADC 16: ", value); }));
  snprintf(value, sizeof value, "%04d", static_cast<int>(CalibrationScratch.Points[11].Adc));
  EXPECT_TRUE(ShowsItem10(24, "ADC 12: ", value));
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Edit(1);
  EXPECT_EQ(int(CalibrationScratch.PointCount), 2);
}

TEST_F(SenderCalibrationTest, ValuesAndReadingsWrapByTheStep) {
  OpenOilPressureTable();
  struct Case {
    int item;
    int16_t start;
    int steps; // presses of key 3 from step 1
    int dir;
    int16_t expected;
  };
  const Case cases[] = {
      {1, 995, 1, 1, 0},    {1, 5, 1, -1, 999}, {2, 4090, 2, 1, 0},
      {2, 50, 2, -1, 4095}, {2, 4095, 0, 1, 0}, {3, 999, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item * 100000 + c.start);
    Select(c.item);
    TSenderPoint& point = CalibrationScratch.Points[(c.item - 1) / 2];
    if (c.item % 2)
      point.Value = c.start;
    else
      point.Adc = c.start;
    while (EditStep != 1) Key(3);
    for (int i = 0; i < c.steps; ++i) Key(3);
    Edit(c.dir);
    const TSenderPoint after = point;
    EXPECT_EQ(int(c.item % 2 ? after.Value : after.Adc), c.expected);
  }
  // A step of 100 left on a raw reading falls back to 1 on a value.
  Select(2);
  Keys({3, 3});
  EXPECT_EQ(EditStep, 100);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X100"));
  Key(8);
  Pass();
  EXPECT_EQ(EditStep, 1);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Select(0);
  EXPECT_TRUE(ShowsNoStepLabel());
}

TEST_F(SenderCalibrationTest, PsiValuesAreWholeAndTemperaturesCarryTheirUnit) {
  Settings.AnalogPressureSetup[1].Unit = 1;
  Settings.AnalogPressureSetup[1].UserCurve.Points[0].Value = 25;
  OpenOilPressureTable();
  EXPECT_TRUE(ShowsItem10(1, "DISPLAY 1: ", "025 psi"));
  Select(1);
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Keys({2, 2});

  // AUX 1's temperature table: USER is sender 3, CALIBRATE SENDER row 2.
  OpenChannel(Aux1Tile);
  Select(1);
  Edit(2);
  ASSERT_EQ(int(Settings.AnalogTempSetup[2].Sender), 3);
  Select(2);
  Key(6);
  Pass();
  ASSERT_EQ(CurrentPage, ShowSenderCalibrationPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("TEMPERATURE SETUP", "CALIBRATE SENDER"); }));
  EXPECT_TRUE(ShowsItem10(1, "DISPLAY 1: ",
                          "010 \xB0"
                          "C"));
  EXPECT_TRUE(ShowsItem10(2, "ADC 1: ", "2000"));
  Select(1);
  Edit(1);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowAnalogChannelSetupPage);
  EXPECT_EQ(ListCursor, 2);
  const TSenderPoint first = Settings.AnalogTempSetup[2].UserCurve.Points[0];
  EXPECT_EQ(int(first.Value), 11);
}

TEST_F(SenderCalibrationTest, LiveLineFollowsTheInputAlsoInEditMode) {
  core.ScrollBarChange(OilPressureBar, 1234);
  OpenOilPressureTable();
  EXPECT_TRUE(Shows([] { DrawText(100, 230, "PRESSURE SENDER ADC: 1234", 10, 1, 247); }));
  Select(2);
  Key(6);
  core.ScrollBarChange(OilPressureBar, 2000);
  Pass();
  EXPECT_EQ(EditMode, 1);
  EXPECT_TRUE(Shows([] { DrawText(100, 230, "PRESSURE SENDER ADC: 2000", 10, 1, 247); }));
}

// The measurement uses the committed table only: the scratch never reaches the gauges, the
// committed table does in the same run.
TEST_F(SenderCalibrationTest, GaugeFollowsTheCommittedTable) {
  // Only OIL PRESSURE shown on the engine page, so its gauge takes the first slot.
  Settings.AnalogFunction[0] = Settings.AnalogFunction[2] = Settings.AnalogFunction[3] = 0;
  core.ScrollBarChange(OilPressureBar, 56);
  OpenOilPressureTable();
  Select(1);
  Edit(5); // the first point 0.5 bar at 20, the second 2.0 bar at 128
  Pass();
  // The factory first segment: 0 at 20 to 20 at 128: 56 reads 6.7 -> 7.
  EXPECT_EQ(AnalogPressure[1], 7);
  Key(2);
  Pass();
  // Committed: 5 + (56 - 20) x 15 / 108 = 10 (1.0 bar).
  EXPECT_EQ(AnalogPressure[1], 10);
  Key(1);
  for (int i = 0; i < 5; ++i) Key(5);
  ASSERT_EQ(HomeScreenIndex, 5);
  Pass();
  // The factory engine page has two dials; the one channel's gauge is at (378, 65).
  // The gauge draws the committed value (1.0 bar), not what the old table gave (0.7).
  auto gaugeShowing = [this](int16_t pressure) {
    return Shows([pressure] {
      const int16_t measured = AnalogPressure[1];
      AnalogPressure[1] = pressure;
      DrawAuxGauge(1, 1, 378, 65, 97, 8);
      AnalogPressure[1] = measured;
    });
  };
  EXPECT_TRUE(gaugeShowing(10));
  EXPECT_FALSE(gaugeShowing(7));
}

// Two used points with the same raw reading: the lookup gives the first point's value.
TEST_F(SenderCalibrationTest, EqualNeighbouringReadingsGiveTheFirstPointsValue) {
  OpenOilPressureTable();
  Select(1);
  Edit(5); // 0.5 bar at 20
  Select(4);
  Keys({3, 3}); // step 100
  Edit(-1);     // 128 -> 28
  Key(3);       // step 1
  Edit(-8);     // 20: the same reading as the first point
  const TSenderPoint second = CalibrationScratch.Points[1];
  ASSERT_EQ(int(second.Adc), 20);
  Key(2);
  // The reading of both points: the segment of zero width, no division by its width.
  core.ScrollBarChange(OilPressureBar, 20);
  Pass();
  EXPECT_EQ(AnalogPressure[1], 5);
}

// A point count outside 2..16 from a recalled file: the page and the lookup use 2..16 and
// nothing past the sixteen points is read or written.
TEST_F(SenderCalibrationTest, RecalledPointCountIsPulledIntoTheTable) {
  for (uint8_t stored : {200, 0, 17, 1}) {
    SCOPED_TRACE(static_cast<int>(stored));
    SaveSettingsToSdCard();
    std::string bytes = card.Read("SETTINGS.JW");
    ASSERT_GT(bytes.size(), OilPressureCurveOffset);
    bytes[OilPressureCurveOffset] = static_cast<char>(stored);
    bytes[280 + 1] = 1; // the sender: USER
    card.Write("SETTINGS.JW", bytes);
    PreviousPage = ShowEmsSetupMenuPage;
    RecallSettingsFromSdCard();
    Pass();
    Key(6);
    ASSERT_EQ(CurrentPage, ShowEmsSetupMenuPage);
    Pass();
    core.ScrollBarChange(OilPressureBar, 4095); // past the last point: the last segment
    OpenOilPressureTable();
    const int count = stored > 16 ? 16 : 2;
    EXPECT_TRUE(ShowsItem10(0, "POINTS: ", std::to_string(count).c_str()));
    EXPECT_EQ(CountItems(), 2 * count + 1);
    Key(8); // the last raw reading
    Pass();
    EXPECT_EQ(ListCursor, 2 * count);
    Keys({2, 2, 7, 7});
    ASSERT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  }
}

} // namespace
