// The engine page and the engine column: layouts by dials and auxiliary channels, times,
// fuel computer, the red cross; and both screens driven from power-on through the host.
#include <vector>

#include "display/Primitives.h"
#include "instrument/InstrumentClock.h"
#include "screens/AuxGauges.h"
#include "screens/EngineDisplay.h"
#include "support/InstrumentFixture.h"
#include "support/ParamNames.h"
#include "tests/screens/EngineFixture.h"

namespace {

class EngineDisplayTest : public EngineScreenTest {
protected:
  // Each test starts with no auxiliary channel in use and with label index 0 on every channel, so
  // the labels read "OP" and "OT".
  void SetUp() override {
    EngineScreenTest::SetUp();
    Settings.ChtProbe = 0;
    for (int k = 0; k < 4; ++k) {
      Settings.AnalogFunction[k] = 0;
      Settings.AnalogPressureSetup[k].Label = 0; // "OP"
      Settings.AnalogTempSetup[k].Label = 0;     // "OT"
    }
  }
  // The case names below read RPM modes 2 and 2 as no RPM dial, 0 and 2 as one RPM dial, and 0 and
  // 0 as the twin RPM dial. Map 1 adds the map dial.
  static void SetDials(uint8_t rpm1Mode, uint8_t rpm2Mode, uint8_t map) {
    Settings.Rpm1DisplayMode = rpm1Mode;
    Settings.Rpm2DisplayMode = rpm2Mode;
    Settings.MapDisplay = map;
  }
};

struct LayoutCase {
  const char* name;
  uint8_t rpm1Mode, rpm2Mode, map;
  uint8_t functions[4];
  uint8_t current;
  struct Label {
    int x, y;
    const char* text;
    int align;
  } labels[6];
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class EngineLayoutTest : public EngineDisplayTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EngineLayoutTest, ReadoutsStandWhereTheLayoutPutsThem) {
  const LayoutCase& c = GetParam();
  SetDials(c.rpm1Mode, c.rpm2Mode, c.map);
  for (int k = 0; k < 4; ++k) Settings.AnalogFunction[k] = c.functions[k];
  Settings.CurrentDisplay = c.current;
  DrawEmsDisplay();
  for (const auto& label : c.labels) {
    if (label.text == nullptr) continue;
    EXPECT_TRUE(ShowsLabel(label.x, label.y, label.text, label.align))
        << c.name << ": " << label.text << " at (" << label.x << ", " << label.y << ")";
  }
}

// Labels stand at (x, y - height - 12) of their bars; units right-aligned at x + width.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EngineLayoutTest,
    ::testing::Values(
        LayoutCase{"no dial",
                   2,
                   2,
                   0,
                   {0, 0, 0, 0},
                   0,
                   {{80, 71, "BAT", 1}, {275, 71, "OAT", 1}, {210, 71, "V", 2}}},
        LayoutCase{"no dial, one channel, current",
                   2,
                   2,
                   0,
                   {2, 0, 0, 0},
                   1,
                   {{80, 97, "AMPS", 1},
                    {80, 45, "BAT", 1},
                    {270, 45, "OAT", 1},
                    {270, 97, "OT", 1},
                    {200, 45, "V", 2}}},
        LayoutCase{"map dial, two channels, current",
                   2,
                   2,
                   1,
                   {2, 1, 0, 0},
                   1,
                   {{165, 73, "AMPS", 1},
                    {165, 34, "BAT", 1},
                    {165, 111, "OAT", 1},
                    {325, 34, "OT", 1},
                    {325, 73, "OP", 1}}},
        LayoutCase{
            "rpm dial, one channel, current",
            0,
            2,
            0,
            {0, 0, 0, 3},
            1,
            {{295, 97, "A", 2}, {285, 45, "V", 2}, {325, 45, "OAT", 1}, {325, 97, "AMPS", 1}}},
        LayoutCase{"two dials, four channels, current",
                   0,
                   2,
                   1,
                   {2, 1, 1, 3},
                   1,
                   {{258, 34, "BAT", 1},
                    {258, 73, "AMPS", 1},
                    {258, 111, "OT", 1},
                    {378, 34, "OP", 1},
                    {378, 73, "OP", 1},
                    {378, 111, "AMPS", 1}}},
        LayoutCase{"twin rpm dial",
                   0,
                   0,
                   1,
                   {0, 0, 0, 0},
                   0,
                   {{300, 43, "BAT", 1}, {300, 95, "OAT", 1}, {430, 43, "V", 2}}},
        LayoutCase{"two dials, three channels",
                   0,
                   2,
                   1,
                   {2, 1, 1, 0},
                   0,
                   {{258, 34, "BAT", 1},
                    {258, 73, "OAT", 1},
                    {258, 111, "OT", 1},
                    {378, 34, "OP", 1},
                    {378, 73, "OP", 1},
                    {355, 34, "V", 2}}}),
    PrintedName());

TEST_F(EngineDisplayTest, FourChannelsWithCurrentLeaveOutTheOatBar) {
  // With a map dial, an RPM dial, four channels and current all shown, none of the six readout
  // slots of that layout is labelled OAT.
  SetDials(0, 2, 1);
  for (int k = 0; k < 4; ++k) Settings.AnalogFunction[k] = 2;
  Settings.CurrentDisplay = 1;
  Settings.OatDisplayMin = -50, Settings.OatDisplayMax = 100;
  Oat = 20;
  DrawEmsDisplay();
  // No readout is labelled OAT: the four gauges take its place.
  for (int x : {258, 378})
    for (int y : {34, 73, 111}) EXPECT_FALSE(ShowsLabel(x, y, "OAT", 1)) << x << ", " << y;
}

TEST_F(EngineDisplayTest, NtcHeadsTakeTheAuxInputs) {
  for (int k = 0; k < 4; ++k) Settings.AnalogFunction[k] = 1;
  uint8_t channels[4];
  // With probe type 3, the CHT heads use auxiliary inputs: two heads leave 2 channels shown and
  // one head leaves 3. Back on probe 0, a function of 9 on channel 1 drops that channel, so 3 are
  // shown and the second entry is 2.
  Settings.ChtProbe = 3;
  Settings.ChtChannels = 2;
  ASSERT_EQ(ShownAuxChannels(channels), 2);
  EXPECT_EQ(channels[1], 1);
  Settings.ChtChannels = 1;
  ASSERT_EQ(ShownAuxChannels(channels), 3);
  EXPECT_EQ(channels[2], 3);
  Settings.ChtProbe = 0;
  Settings.AnalogFunction[1] = 9; // outside the functions: OFF
  ASSERT_EQ(ShownAuxChannels(channels), 3);
  EXPECT_EQ(channels[1], 2);
}

TEST_F(EngineDisplayTest, TimesStripAndExpiredTimersBlink) {
  // Maintenance at 0:00 has expired and is boxed in red during phase 1. Airframe at 0:01 has not,
  // and shows no red. During the flight, phase 1 blanks the colon of the flight time ("0 00") and
  // phase 0 shows it ("0:00").
  MaintenanceHours = 0, MaintenanceMinutes = 0;
  AirframeHours = 0, AirframeMinutes = 1;
  BlinkPhase = 1;
  FlightRunning = 1;
  TimerValue = 3725;
  LocalClock.Hour = 9, LocalClock.Minute = 5, LocalClock.Second = 7;
  DrawEmsDisplay();
  EXPECT_TRUE(ShowsBoxedText(354, 15, "0", 8, 0, ColourRed, ColourWhite, 16, 29));
  EXPECT_TRUE(ShowsText(441, 15, "0", 8, 0, ColourWhite));
  EXPECT_EQ(CountColour(ColourRed, 420, 16, 479, 29), 0);
  EXPECT_TRUE(ShowsText(27, 15, "0 00", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(107, 15, "09:05:07", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(187, 15, "1:02:05", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsLabel(441, 0, "AIRFRAME", 0));
  ClearScreen();
  BlinkPhase = 0;
  DrawEmsDisplay();
  EXPECT_EQ(CountColour(ColourRed, 330, 16, 380, 29), 0);
  EXPECT_TRUE(ShowsText(27, 15, "0:00", 8, 0, ColourWhite));
}

TEST_F(EngineDisplayTest, FuelComputerLinesOnlyForTypesWithFlowAndQuantity) {
  Settings.FuelPressureDisplay = 1;
  Settings.FuelUnit = 2;
  Settings.FuelSpeedSource = 0;
  FuelEndurance = 125, FuelRange = 300;
  DrawEmsDisplay();
  EXPECT_TRUE(ShowsLabel(288, 243, "TIME REMAIN:", 1));
  EXPECT_TRUE(ShowsText(403, 243, "2:05", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsText(355, 258, "300", 8, 1, ColourWhite));
  const int end = Extent(355, 258, "300", 8, 1).second;
  EXPECT_TRUE(ShowsLabel(end + 2, 258, "nm", 1));
  ClearScreen();
  Settings.FuelPressureDisplay = 0;
  FuelEndurance = FuelRange = 65535;
  DrawEmsDisplay();
  EXPECT_TRUE(ShowsText(403, 235, "?:??", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsText(355, 250, "?", 8, 1, ColourWhite));
  ClearScreen();
  FuelSystemType = 2;
  DrawEmsDisplay();
  EXPECT_FALSE(ShowsLabel(288, 235, "TIME REMAIN:", 1));
}

TEST_F(EngineDisplayTest, AbsentEngineUnitCrossesThePageAndTheColumn) {
  auto pageCross = [] {
    DrawThickLine(50, 50, 429, 221, ColourRed);
    DrawThickLine(50, 221, 429, 50, ColourRed);
  };
  auto columnCross = [] {
    DrawThickLine(370, 25, 450, 246, ColourRed);
    DrawThickLine(370, 246, 450, 25, ColourRed);
  };
  // The page is drawn once with the engine unit present to show that the cross then does not
  // appear.
  DrawEmsDisplay();
  EXPECT_FALSE(Shows(pageCross));
  EngineUnitPresent = 0;
  DrawEmsDisplay();
  EXPECT_TRUE(Shows(pageCross));
  ClearScreen();
  DrawEmsColumn();
  EXPECT_TRUE(Shows(columnCross));
}

TEST_F(EngineDisplayTest, ColumnShowsHourMetersWithoutRpmAndMap) {
  // 12 h and 57 hundredths read "12.5", so the hundredths are cut rather than rounded. Maintenance
  // at zero is boxed in red during blink phase 1.
  SetDials(2, 2, 0);
  MaintenanceHours = MaintenanceMinutes = 0;
  HobbsHours = 12, HobbsHundredths = 57;
  BlinkPhase = 1;
  DrawEmsColumn();
  EXPECT_TRUE(ShowsLabel(345, 0, "Hobbs:", 1));
  EXPECT_TRUE(ShowsText(430, 0, "12.5", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsBoxedText(430, 18, "0", 8, 1, ColourRed, ColourWhite, 19, 33));
  EXPECT_TRUE(ShowsLabel(345, 36, "Airframe:", 1));
}

TEST_F(EngineDisplayTest, ColumnTopPanelByDials) {
  // The MAP label moves with the dials: to (344, 36) with twin RPM, to (410, 3) with no RPM dial,
  // and to (343, 35) with one RPM dial.
  SetDials(0, 0, 1);
  DrawEmsColumn();
  EXPECT_TRUE(ShowsLabel(344, 36, "MAP", 1));
  ClearScreen();
  SetDials(2, 2, 1);
  DrawEmsColumn();
  EXPECT_TRUE(ShowsLabel(410, 3, "MAP", 1));
  ClearScreen();
  SetDials(0, 2, 1);
  DrawEmsColumn();
  EXPECT_TRUE(ShowsLabel(343, 35, "MAP", 1));
}

// Which channel labels the column's gauge rows show: (row of the label, text).
struct ColumnCase {
  uint8_t functions[4];
  uint8_t slowBlink;
  int labelRows[2]; // label rows, 0 none; the label is centred at x 359
  const char* labels[2];
  // The value SlowBlink is expected to hold after the column is drawn.
  uint8_t slowBlinkAfter;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << "functions ";
  for (uint8_t f : c.functions) *os << int(f);
  *os << " slow blink " << int(c.slowBlink);
}

class ColumnGaugesTest : public EngineDisplayTest,
                         public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnGaugesTest, RowsByChannelCountAndAlternation) {
  const ColumnCase& c = GetParam();
  for (int k = 0; k < 4; ++k) Settings.AnalogFunction[k] = c.functions[k];
  // Both label indices read "AUX", so the third and fourth channels can be told apart from the
  // first two.
  Settings.AnalogTempSetup[2].Label = 3;     // "AUX"
  Settings.AnalogPressureSetup[3].Label = 4; // "AUX"
  // One channel gives a single label at row 79, and two give rows 64 and 94. These also clear
  // SlowBlink. With three channels, SlowBlink 0 shows the first two and 1 shows the third alone.
  // With four, SlowBlink 1 shows the third and fourth. Three or four channels, or none, leave
  // SlowBlink as it was.
  SlowBlink = c.slowBlink;
  DrawEmsColumn();
  for (int i = 0; i < 2; ++i) {
    if (c.labels[i] == nullptr) continue;
    EXPECT_TRUE(ShowsText(359, c.labelRows[i], c.labels[i], 8, 0, ColourLightGrey))
        << c.labels[i] << " at row " << c.labelRows[i];
  }
  EXPECT_EQ(SlowBlink, c.slowBlinkAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ColumnGaugesTest,
    ::testing::Values(ColumnCase{{2, 0, 0, 0}, 1, {79, 0}, {"OT", nullptr}, 0},
                      ColumnCase{{2, 1, 0, 0}, 1, {64, 94}, {"OT", "OP"}, 0},
                      ColumnCase{{2, 1, 2, 0}, 0, {64, 94}, {"OT", "OP"}, 0},
                      ColumnCase{{2, 1, 2, 0}, 1, {79, 0}, {"AUX", nullptr}, 1},
                      ColumnCase{{2, 1, 2, 1}, 1, {64, 94}, {"AUX", "AUX"}, 1},
                      ColumnCase{{0, 0, 0, 0}, 1, {0, 0}, {nullptr, nullptr}, 1}),
    PrintedName());

TEST_F(EngineDisplayTest, ColumnWithoutChannelsShowsVoltsAndOat) {
  // Both values are tens-based inputs: 128 reads "12.8", and Oat 15 reads "15".
  Volts = 128, Oat = 15;
  DrawEmsColumn();
  EXPECT_TRUE(ShowsLabel(357, 63, "BAT", 0));
  EXPECT_TRUE(ShowsText(459, 55, "12.8", 9, 0, ColourWhite));
  EXPECT_TRUE(ShowsLabel(357, 93, "OAT", 0));
  EXPECT_TRUE(ShowsText(459, 85, "15", 9, 0, ColourWhite));
}

TEST_F(EngineDisplayTest, ColumnForcesTheGroupThatHasChannels) {
  // With no EGT channels, the column switches to group 1 and shows CHT in cyan. With no CHT
  // channels it switches back to group 0.
  Settings.EgtChannels = 0, Settings.ChtChannels = 4;
  EngineBarGroup = 0;
  DrawEmsColumn();
  EXPECT_EQ(EngineBarGroup, 1);
  EXPECT_TRUE(ShowsText(344, 258, "CHT", 8, 1, ColourCyan));
  Settings.EgtChannels = 4, Settings.ChtChannels = 0;
  DrawEmsColumn();
  EXPECT_EQ(EngineBarGroup, 0);
}

// From power-on through the host core: the user steps to the screen with soft key 5 and
// the time base advances the scan and the alternation.
class EngineScreensOnInstrument : public InstrumentTest {
protected:
  void ToScreen(int screen) {
    // Soft key 5 steps to the next home screen, so the assertion shows that the key presses landed
    // where the test expects.
    PowerOn();
    Pass();
    for (int i = 0; i < screen; ++i) Key(5);
    ASSERT_EQ(HomeScreenIndex, screen);
  }
  void Seconds(int count) {
    // As this helper counts it, ten Timer1Timer ticks make one second.
    for (int i = 0; i < 10 * count; ++i) core.Timer1Timer();
  }
  // The channel number under EGT bar k of the engine page's two EGT channels, boxed.
  ::testing::AssertionResult NumberHighlighted(int k) {
    // EGT bars are 61 px apart starting at x 5, and the number is centred 28 px into its bar: x 33
    // for k = 0 and 94 for k = 1.
    const int centre = 5 + 61 * k + 28;
    char text[2] = {char('1' + k), 0};
    Reference([&] { DrawText(centre, 233, text, 8, 0, 250); }); // for the text's extent
    const int left = TextLeftX - 2, end = TextEndX;
    // The highlight is a fill of colour 248 from 2 px left of the text to its TextEndX over rows
    // 233..248, with the number drawn in colour 0 on top.
    const std::vector<uint8_t> boxed = Reference([&] {
      FillRect(left, 233, end, 248, 248);
      DrawText(centre, 233, text, 8, 0, 0);
    });
    return RegionMatches(boxed, left, 233, end, 248);
  }
};

TEST_F(EngineScreensOnInstrument, EnginePageScansAndCrossesOut) {
  ToScreen(5);
  Settings.EgtMode = 1;
  // With one second per channel, each Seconds(1) moves the highlight to the other of the two
  // channels: 0, then 1, then 0.
  Settings.EgtScanTime = 0; // one second per channel
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(0, 258, "EGT", 8, 1, 248); }));
  EXPECT_TRUE(Shows([] { DrawText(27, 0, "FLIGHT", 8, 0, 250); }));
  EXPECT_TRUE(NumberHighlighted(0));
  EXPECT_FALSE(NumberHighlighted(1));
  Seconds(1);
  Pass();
  EXPECT_TRUE(NumberHighlighted(1));
  EXPECT_FALSE(NumberHighlighted(0));
  Seconds(1);
  Pass();
  EXPECT_TRUE(NumberHighlighted(0));

  auto cross = [] {
    DrawThickLine(50, 50, 429, 221, 247);
    DrawThickLine(50, 221, 429, 50, 247);
  };
  EXPECT_FALSE(Shows(cross));
  // Clearing check box 4 on the host crosses out the whole page on the next pass.
  core.SetCheckBox(4, false); // "ZANT On/Off"
  Pass();
  EXPECT_TRUE(Shows(cross));
}

TEST_F(EngineScreensOnInstrument, ColumnAlternatesThreeGaugesFiveStepsToThree) {
  ToScreen(1);
  Settings.ChtProbe = 0;
  Settings.AnalogFunction[0] = 2, Settings.AnalogFunction[1] = 1;
  Settings.AnalogFunction[2] = 1, Settings.AnalogFunction[3] = 0;
  int third = 0, pair = 0;
  // At five steps of the first pair to three of the third gauge, 16 one-second steps make two full
  // cycles of 8: 10 steps show the pair and 6 show the third alone.
  for (int step = 0; step < 16; ++step) {
    Seconds(1);
    Pass();
    // The third gauge alone fills row 81; the first two rows 66 and 96.
    const bool alone = Pixel(380, 86) != 0 && Pixel(380, 71) == 0;
    const bool two = Pixel(380, 71) != 0 && Pixel(380, 101) != 0;
    third += alone;
    pair += two;
  }
  EXPECT_EQ(third, 6);
  EXPECT_EQ(pair, 10);
}

} // namespace
