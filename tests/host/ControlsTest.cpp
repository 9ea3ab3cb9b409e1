// The simulated sensors, switches and keys: what each control writes into the firmware.
#include "instrument/GpsBinaryRecords.h"
#include "instrument/GpsState.h"
#include "instrument/RawInputs.h"
#include "support/HostFixture.h"
#include "support/ParamNames.h"

namespace {

// One scroll bar's case: the position it is set to, the raw input it should write, and the label
// index with the text that label should then show.
struct BarCase {
  int bar;
  int32_t position;
  // A lambda, so that the global is read after ScrollBarChange has run rather than when the table
  // is built.
  std::function<int64_t()> input; // the raw input the bar writes
  int label;
  const char* labelText;
};
// Names each instantiation by its bar number in gtest output.
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << "ScrollBar" << c.bar;
}

class Bars : public HostTest, public ::testing::WithParamInterface<BarCase> {};

// The raw input equals the position unchanged, the label shows it in decimal, and
// ScrollBarPosition reads the position back.
TEST_P(Bars, WriteTheirRawInputAndLabel) {
  const BarCase& c = GetParam();
  core.ScrollBarChange(c.bar, c.position);
  EXPECT_EQ(c.input(), c.position);
  EXPECT_EQ(host.labels[c.label], c.labelText);
  EXPECT_EQ(core.ScrollBarPosition(c.bar), c.position);
}

// Bars 12, 17 and 23 write TcRaw[0], TcRaw[5] and TcRaw[11]. Bars 28 and 29 are set to 4095 and
// 65535 and still read back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Bars,
    ::testing::Values(BarCase{2, -170, [] { return SimBank; }, 4, "-170"},
                      BarCase{3, 40, [] { return SimSlip; }, 6, "40"},
                      BarCase{4, -1790, [] { return SimTurn; }, 7, "-1790"},
                      BarCase{6, 12, [] { return GForceRaw; }, 12, "12"},
                      BarCase{7, 3000, [] { return AltitudeRaw; }, 20, "3000"},
                      BarCase{8, 800, [] { return AirspeedRaw; }, 21, "800"},
                      BarCase{9, -5000, [] { return VsiRaw; }, 22, "-5000"},
                      BarCase{10, 2900, [] { return VoltsRaw; }, 17, "2900"},
                      BarCase{11, 2457, [] { return OatRaw; }, 19, "2457"},
                      BarCase{12, -200, [] { return TcRaw[0]; }, 35, "-200"},
                      BarCase{17, 650, [] { return TcRaw[5]; }, 40, "650"},
                      BarCase{23, 1200, [] { return TcRaw[11]; }, 46, "1200"},
                      BarCase{24, 1000, [] { return Rpm1Raw; }, 48, "1000"},
                      BarCase{25, 1, [] { return AnalogInput1Raw; }, 63, "1"},
                      BarCase{26, 2, [] { return AnalogInput2Raw; }, 64, "2"},
                      BarCase{27, 3, [] { return AnalogInput3Raw; }, 65, "3"},
                      BarCase{28, 4095, [] { return AnalogInput4Raw; }, 66, "4095"},
                      BarCase{29, 65535, [] { return Flow1Raw; }, 57, "65535"},
                      BarCase{30, 100, [] { return Tank1Raw; }, 60, "100"},
                      BarCase{31, 200, [] { return Flow2Raw; }, 62, "200"},
                      BarCase{32, 300, [] { return Tank2Raw; }, 61, "300"},
                      BarCase{33, 400, [] { return MapRaw; }, 59, "400"},
                      BarCase{34, 2500, [] { return Rpm2; }, 68, "2500"},
                      BarCase{38, 4096, [] { return CjcRaw; }, 75, "4096"},
                      BarCase{41, 999, [] { return CoPpm; }, 82, "999"},
                      BarCase{42, 500, [] { return CurrentRaw; }, 84, "500"},
                      BarCase{43, 600, [] { return FuelPressureRaw; }, 86, "600"}),
    PrintedName());

// With PitchOffset 3, position 10 writes SimPitch 10 - 3 = 7 while label 3 still shows 10.
// PitchOffset is a global, so it is put back to 0 for later tests.
TEST_F(HostTest, PitchBarSubtractsTheLevelOffsetButShowsThePosition) {
  PitchOffset = 3;
  core.ScrollBarChange(1, 10);
  EXPECT_EQ(SimPitch, 7);
  EXPECT_EQ(host.labels[3], "10");
  PitchOffset = 0;
}

// Bar 35 set to 9 holds 3, and bar 24 set to 0 writes Rpm1Raw 1. Bars 0 and 44 lie outside the
// known bars, so setting them changes nothing and bar 44 still reads 0.
TEST_F(HostTest, BarPositionsClampToTheirRangesAndUnknownBarsAreIgnored) {
  core.ScrollBarChange(35, 9);
  EXPECT_EQ(core.ScrollBarPosition(35), 3);
  core.ScrollBarChange(24, 0);
  EXPECT_EQ(Rpm1Raw, 1);
  core.ScrollBarChange(44, 5);
  core.ScrollBarChange(0, 5);
  EXPECT_EQ(core.ScrollBarPosition(44), 0);
}

// The track label divides by 100000 and truncates: 12399999 shows 123, and 36000000 (360) shows 0.
// The ground speed bar's label 72 shows its position as it is.
TEST_F(HostTest, TrackLabelShowsWholeDegreesWith360AsZero) {
  core.ScrollBarChange(37, 36000000);
  EXPECT_EQ(host.labels[74], "0");
  core.ScrollBarChange(37, 12399999);
  EXPECT_EQ(host.labels[74], "123");
  core.ScrollBarChange(36, 5000);
  EXPECT_EQ(host.labels[72], "5000");
}

// The label shows the position times 10000: -45000 becomes -450000000, and 180000 becomes
// 1800000000, which still fits in int32.
TEST_F(HostTest, PositionLabelsShowTheRecordValue) {
  core.ScrollBarChange(39, -45000);
  EXPECT_EQ(host.labels[79], "-450000000");
  core.ScrollBarChange(40, 180000);
  EXPECT_EQ(host.labels[80], "1800000000");
}

// Before any change, the bars hold their starting positions and four check boxes their starting
// states, and no label has been written.
TEST_F(HostTest, BarsStartAtTheirDesignPositionsWithoutWritingInputs) {
  EXPECT_EQ(core.ScrollBarPosition(7), 3218);
  EXPECT_EQ(core.ScrollBarPosition(24), 31000);
  EXPECT_EQ(core.ScrollBarPosition(34), 1);
  EXPECT_EQ(core.ScrollBarPosition(38), 2240);
  EXPECT_TRUE(core.CheckBoxChecked(1));
  EXPECT_TRUE(core.CheckBoxChecked(4));
  EXPECT_FALSE(core.CheckBoxChecked(5));
  EXPECT_FALSE(core.CheckBoxChecked(7));
  EXPECT_TRUE(host.labels.empty());
}

// A second click is dropped while PendingKey is set; keys 0 and 9 never set it. PendingKey is
// cleared by hand here, as a pass would clear it.
TEST_F(HostTest, OnlyTheFirstOfTwoKeysBeforeAPassIsKept) {
  core.KeyClick(7);
  core.KeyClick(8);
  EXPECT_EQ(PendingKey, 7);
  PendingKey = 0;
  core.KeyClick(0);
  core.KeyClick(9);
  EXPECT_EQ(PendingKey, 0);
  for (int k = 1; k <= 8; ++k) {
    PendingKey = 0;
    core.KeyClick(k);
    EXPECT_EQ(PendingKey, k);
  }
}

// The heading filter on a history of bar positions (oldest first).
struct HeadingCase {
  const char* name;
  uint8_t filter;
  std::vector<int> positions;
  int magnetic;
};
void PrintTo(const HeadingCase& c, std::ostream* os) {
  *os << c.name;
}

class Heading : public HostTest, public ::testing::WithParamInterface<HeadingCase> {};

// HeadingHistory is zeroed so that positions from earlier tests don't enter the average. Label 10
// shows the newest raw position, not the filtered heading.
TEST_P(Heading, AveragesTheLastPositionsAroundTheNewest) {
  const HeadingCase& c = GetParam();
  SetFactoryDefaults();
  Settings.CompassFilter = c.filter;
  std::fill(std::begin(HeadingHistory), std::end(HeadingHistory), 0);
  for (int p : c.positions) core.ScrollBarChange(5, p);
  EXPECT_EQ(MagneticHeading, c.magnetic);
  EXPECT_EQ(host.labels[10], std::to_string(c.positions.back()));
}

// With filter 1, a single move to 100 over three zeroed entries gives 100 / 4 = 25. With filter
// 200, eleven entries of 120 and one 0 give 1320 / 12 = 110.
INSTANTIATE_TEST_SUITE_P(
    Filter, Heading,
    ::testing::Values(HeadingCase{"Off", 0, {10, 200}, 200},
                      HeadingCase{"ThroughNorth", 1, {358, 359, 0, 1}, 359},
                      HeadingCase{"TruncatesTowardZero", 1, {358, 358, 358, 1}, 358},
                      HeadingCase{"Settled", 2, {90, 90, 90, 90, 90, 90, 90, 90}, 90},
                      HeadingCase{"FirstMoveAveragesZeros", 1, {100}, 25},
                      // A recalled filter beyond 3 uses the twelve entries there are.
                      HeadingCase{"RecalledFilterClamped",
                                  200,
                                  {120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 0},
                                  110}),
    [](const auto& info) { return info.param.name; });

// Variation is added and the sum brought into 0..359: 355 + 10 = 365 gives 5, 355 + 5 = 360 gives
// 0, and 5 - 10 = -5 gives 355.
TEST_F(HostTest, TrueHeadingAddsTheManualVariation) {
  SetFactoryDefaults();
  Settings.CompassFilter = 0;
  Settings.ManualVariation = 10;
  core.ScrollBarChange(5, 355);
  EXPECT_EQ(TrueHeading, 5);
  Settings.ManualVariation = 5;
  core.ScrollBarChange(5, 355);
  EXPECT_EQ(TrueHeading, 0); // north is 0, like every heading the screens take
  Settings.ManualVariation = -10;
  core.ScrollBarChange(5, 5);
  EXPECT_EQ(TrueHeading, 355);
}

// A recalled settings file may hold any manual variation: the true heading is reduced by
// whole turns, never by one correction of 360 (30000 used to give 29640 in the box).
TEST_F(HostTest, TrueHeadingOfAnyRecalledVariationStaysInOneTurn) {
  // Each sum is reduced modulo 360. For example, 0 + 30000 leaves 30000 - 83 * 360 = 120, and 0 +
  // INT16_MIN is -32768, which gives -8 and so 352.
  SetFactoryDefaults();
  Settings.CompassFilter = 0;
  Settings.VariationMode = 1;
  const struct {
    int32_t bar;
    int16_t variation, heading;
  } cases[] = {{0, 30000, 120},       {0, -30000, 240}, {359, 30000, 119}, {0, INT16_MIN, 352},
               {100, INT16_MAX, 107}, {359, 1, 0},      {0, -360, 0}};
  for (const auto& c : cases) {
    Settings.ManualVariation = c.variation;
    core.ScrollBarChange(5, c.bar);
    EXPECT_EQ(TrueHeading, c.heading) << c.bar << " " << c.variation;
  }
}

// One rotor case: the display mode, the low and high alarm switches and limits, the 100 % value,
// the bar position, and the expected alarm and percent.
struct RotorCase {
  const char* name;
  uint8_t mode, lowOn, highOn;
  uint32_t low, high, full;
  int32_t position;
  bool alarm;
  int32_t percent;
};
void PrintTo(const RotorCase& c, std::ostream* os) {
  *os << c.name;
}

class Rotor : public HostTest, public ::testing::WithParamInterface<RotorCase> {};

// Both alarm words start with every bit set, so the checks can see that bar 34 touches only bit
// 0x8000.
TEST_P(Rotor, SetsTheAlarmBitAndCaption) {
  const RotorCase& c = GetParam();
  Settings.Rpm2DisplayMode = c.mode;
  Settings.Rpm2LowAlarmOn = c.lowOn;
  Settings.Rpm2HighAlarmOn = c.highOn;
  Settings.Rpm2LowAlarm = c.low;
  Settings.Rpm2HighAlarm = c.high;
  Settings.Rpm2At100Percent = c.full;
  ActiveAlarms = AcknowledgedAlarms = 0xFFFFFFFF;
  core.ScrollBarChange(34, c.position);
  EXPECT_EQ(host.caption, c.alarm ? "Alarm on" : "Alarm off");
  EXPECT_EQ((ActiveAlarms & 0x8000) != 0, c.alarm);
  EXPECT_EQ((AcknowledgedAlarms & 0x8000) != 0, c.alarm); // cleared only with the alarm
  EXPECT_EQ(ActiveAlarms | 0x8000, 0xFFFFFFFFu);          // no other bit touched
  EXPECT_EQ(Rpm2Percent, c.percent);
}

// The percent is position * 100 / full, truncated: 2999 * 100 / 3000 gives 99. A position equal to
// the low limit raises no alarm; 6001 against a high limit of 6000 does. Display mode 2 raises
// none even below the low limit.
INSTANTIATE_TEST_SUITE_P(
    Caption, Rotor,
    ::testing::Values(RotorCase{"BelowLow", 0, 1, 0, 5100, 0, 5000, 5000, true, 100},
                      RotorCase{"DisplayOff", 2, 1, 0, 5100, 0, 5000, 5000, false, 100},
                      RotorCase{"AtLowIsNoAlarm", 1, 1, 0, 5000, 0, 5000, 5000, false, 100},
                      RotorCase{"AboveHigh", 1, 0, 1, 0, 6000, 6000, 6001, true, 100},
                      RotorCase{"HighNotEnabled", 1, 0, 0, 0, 6000, 6000, 6001, false, 100},
                      RotorCase{"PercentTruncates", 0, 0, 0, 0, 0, 3000, 2999, false, 99},
                      // Before the first power-on the 100 % value is 0: no division.
                      RotorCase{"NoFullScale", 0, 0, 0, 0, 0, 0, 2999, false, 0}),
    [](const auto& info) { return info.param.name; });

} // namespace

namespace {

// Fix types 0 and 1 leave GpsValid and GpsPresent at 0; types 2 and 3 set both to 1.
TEST_F(HostTest, FixBarSetsTheFixAndTheValidFlags) {
  const std::pair<int, uint8_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
  for (auto [position, valid] : cases) {
    core.ScrollBarChange(35, position);
    EXPECT_EQ(Gps.FixType, position);
    EXPECT_EQ(GpsValid, valid);
    EXPECT_EQ(GpsPresent, valid);
  }
}

// The bar's value is multiplied by 10000 into the record, and the record is decoded at 1e-7
// degree: -45000 becomes -450000000, which is -45.0.
TEST_F(HostTest, PositionBarsFillTheBinaryRecordAndDecodeIt) {
  core.ScrollBarChange(39, -45000);
  EXPECT_EQ(GpsPositionMessage.Latitude, -450000000);
  EXPECT_FLOAT_EQ(Gps.Latitude, -45.0f);
  core.ScrollBarChange(40, 7500);
  EXPECT_EQ(GpsPositionMessage.Longitude, 75000000);
  EXPECT_FLOAT_EQ(Gps.Longitude, 7.5f);
}

// Ground speed and heading go into the velocity record unscaled.
TEST_F(HostTest, VelocityBarsFillTheBinaryRecord) {
  core.ScrollBarChange(36, 1234);
  EXPECT_EQ(GpsVelocityMessage.GroundSpeed, 1234u);
  core.ScrollBarChange(37, 9000000);
  EXPECT_EQ(GpsVelocityMessage.Heading, 9000000);
}

// In mode 0 with fix 3, -7.9 truncates to -7, so 100 - 7 = 93. With fix 1, which the fix test
// shows is not valid, the manual 3 applies instead, giving 103. MagVariation is reset because it
// is a global.
TEST_F(HostTest, TrueHeadingTakesTheGpsVariationOnlyWithAFixInAutoMode) {
  SetFactoryDefaults();
  Settings.CompassFilter = 0;
  Settings.VariationMode = 0;
  Settings.ManualVariation = 3;
  MagVariation = -7.9f;
  core.ScrollBarChange(35, 3);
  core.ScrollBarChange(5, 100);
  EXPECT_EQ(TrueHeading, 93); // the automatic variation, truncated
  core.ScrollBarChange(35, 1);
  core.ScrollBarChange(5, 100);
  EXPECT_EQ(TrueHeading, 103);
  MagVariation = 0;
}

} // namespace
