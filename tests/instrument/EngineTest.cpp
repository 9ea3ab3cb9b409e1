// Engine speed, manifold pressure, the cold junction and the thermocouple channels.
#include "MeasureFixture.h"

#include "instrument/ThermocoupleTables.h"
#include "support/ParamNames.h"

namespace {

class EngineTest : public MeasureFixture {};

TEST_F(EngineTest, RpmBarGivesRpm) {
  // Rpm1 is the constant over the raw period, cut down: 1558600 / 1000 = 1558.6 gives 1558, and
  // the percentage is 1558 x 100 / 6000 = 25 of the full scale.
  EXPECT_EQ(RpmConversionConstant, 1558600u); // factory 6.0 pulses per revolution
  Rpm1Raw = 1000;
  UpdateRpm();
  EXPECT_EQ(Rpm1, 1558);
  EXPECT_EQ(Rpm1Percent, 1558 * 100 / 6000);
  // 1558600 / 30000 = 51.95, shown as 51.
  Rpm1Raw = 30000; // still a speed
  UpdateRpm();
  EXPECT_EQ(Rpm1, 51);
  Rpm1Raw = 30001; // stopped: the percentage keeps its value
  UpdateRpm();
  EXPECT_EQ(Rpm1, 0);
  EXPECT_EQ(Rpm1Percent, 0);
  // Above 30000 Rpm1 reads 0 but Rpm1Percent is not recomputed: above it held 0 from the 51 rpm
  // pass, here it holds the 25 from this 1558 rpm pass.
  Rpm1Raw = 1000;
  UpdateRpm();
  Rpm1Raw = 31000;
  UpdateRpm();
  EXPECT_EQ(Rpm1, 0);
  EXPECT_EQ(Rpm1Percent, 25);
}

// One case: the resolution setting, the speed before rounding, and the shown value.
struct ResolutionCase {
  uint8_t resolution;
  uint32_t rpm; // before the step
  int32_t shown;
};

void PrintTo(const ResolutionCase& c, std::ostream* os) {
  *os << "resolution " << int(c.resolution) << " rpm " << c.rpm;
}

class RpmResolutionTest : public MeasureFixture,
                          public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(RpmResolutionTest, RoundsToTheStep) {
  Settings.Rpm1Resolution = GetParam().resolution;
  // With Rpm1Raw 10, a constant of rpm x 10 makes the speed before rounding exactly rpm.
  RpmConversionConstant = GetParam().rpm * 10;
  Rpm1Raw = 10;
  UpdateRpm();
  EXPECT_EQ(Rpm1, GetParam().shown);
}

// Resolution 1 rounds to 5 (1522 to 1520, 1523 to 1525), 2 to 10, 3 to 50, while 0 or an unknown 9
// leaves 1524; 200000 is held at 99999, and on the 50 step comes down to 99950, the largest
// multiple within the display.
INSTANTIATE_TEST_SUITE_P(
    Steps, RpmResolutionTest,
    ::testing::Values(ResolutionCase{0, 1524, 1524}, ResolutionCase{1, 1522, 1520},
                      ResolutionCase{1, 1523, 1525}, ResolutionCase{2, 1524, 1520},
                      ResolutionCase{2, 1525, 1530}, ResolutionCase{3, 1524, 1500},
                      ResolutionCase{3, 1525, 1550}, ResolutionCase{9, 1524, 1524},
                      ResolutionCase{0, 200000, 99999}, ResolutionCase{3, 200000, 99950}),
    PrintedName());

TEST_F(EngineTest, RpmConstantFromPulsesPerRevolution) {
  Settings.Rpm1PulsesPerRev = 20; // 2.0
  ComputeRpmConstant();
  // The constant is 15586 x 6000 / the setting in tenths: 6000 / 20 = 300, and the factory 6.0
  // gives 15586 x 100 = 1558600.
  EXPECT_EQ(RpmConversionConstant, 300u * 15586u);
  Settings.Rpm1PulsesPerRev = 0; // a recalled 0 must not trap
  ComputeRpmConstant();
  // A zero setting leaves the constant 0, and then any raw period, even 0, reads 0 rpm.
  EXPECT_EQ(RpmConversionConstant, 0u);
  Rpm1Raw = 1000;
  UpdateRpm();
  EXPECT_EQ(Rpm1, 0);
  Rpm1Raw = 0;
  UpdateRpm();
  EXPECT_EQ(Rpm1, 0);
}

TEST_F(EngineTest, RpmPercentOfZeroFullScaleIsZero) {
  // A full scale of 0 gives 0 percent.
  Settings.Rpm1At100Percent = 0;
  Rpm1Raw = 1000;
  UpdateRpm();
  EXPECT_EQ(Rpm1Percent, 0);
}

TEST_F(EngineTest, RpmAlarmIsStrictAndOffWithTheDisplay) {
  Rpm1Raw = 1000;
  // 5800000 over raw 1000 reads exactly 5800; the alarm needs strictly more, as 5801 shows.
  RpmConversionConstant = 5800 * 1000; // exactly the high limit
  UpdateRpm();
  EXPECT_EQ(ActiveAlarms & AlarmRpm1, 0u);
  RpmConversionConstant = 5801 * 1000;
  UpdateRpm();
  EXPECT_NE(ActiveAlarms & AlarmRpm1, 0u);
  EXPECT_EQ(MinMax.MaxRpm1, 5801);
  AcknowledgedAlarms = AlarmRpm1;
  // With the display off the pass clears the bit from both the active and the acknowledged masks.
  Settings.Rpm1DisplayMode = 2; // OFF
  UpdateRpm();
  EXPECT_EQ(ActiveAlarms & AlarmRpm1, 0u);
  EXPECT_EQ(AcknowledgedAlarms & AlarmRpm1, 0u);
  Settings.Rpm1DisplayMode = 0;
  // With the low alarm on, 499 rpm falls below the low limit and sets the same bit.
  Settings.Rpm1LowAlarmOn = 1;
  RpmConversionConstant = 499 * 1000;
  UpdateRpm();
  EXPECT_NE(ActiveAlarms & AlarmRpm1, 0u);
}

TEST_F(EngineTest, ManifoldPressureThreshold) {
  Settings.MapFilter = 0;
  Settings.MapUnit = 0;
  // MapMb = (raw + 180) x 100 / 163, cut down: 168 gives 34800 / 163 = 213, while 167 is below the
  // threshold and reads 0.
  MapRaw = 167;
  UpdateMap();
  EXPECT_EQ(MapMb, 0);
  MapRaw = 168;
  UpdateMap();
  EXPECT_EQ(MapMb, 213);
  Settings.MapUnit = 1;
  UpdateMap();
  // In inHg the value is 213 x 100000 / 338638 = 62, in tenths of inHg.
  EXPECT_EQ(Map, 213 * 100000 / 338638);
  // 168 plus a calibration of -1 falls under the threshold and reads 0, while MapRawCopy keeps the
  // raw 168.
  Calibration.MapCalibration = -1; // the calibration joins the threshold test
  UpdateMap();
  EXPECT_EQ(MapMb, 0);
  EXPECT_EQ(MapRawCopy, 168);
}

TEST_F(EngineTest, ManifoldFiltersSettleAndHoldBelowThreshold) {
  Settings.MapUnit = 0;
  // Both filter settings start from an empty state below the target and settle within 1 mb after
  // 100 passes.
  MapRaw = 1500; // (1500 + 180) x 100 / 163 = 1030 mb
  for (uint8_t filter : {1, 2}) {
    Settings.MapFilter = filter;
    MapFilterState = 0;
    UpdateMap();
    EXPECT_LT(MapMb, 1030);
    Passes(100, UpdateMap);
    EXPECT_NEAR(MapMb, 1030, 1);
  }
  const int32_t state = MapFilterState;
  MapRaw = 0;
  // Below the threshold the reading is 0 and the filter state is left as it was.
  UpdateMap();
  EXPECT_EQ(MapMb, 0);
  EXPECT_EQ(MapFilterState, state);
}

TEST_F(EngineTest, ManifoldAlarmInDisplayUnit) {
  Settings.MapFilter = 0;
  MapRaw = 500; // 417 mb, 12.3 inHg: below the factory low limit 27.8 inHg
  UpdateMap();
  EXPECT_NE(ActiveAlarms & AlarmMap, 0u);
  // The limit is compared in the display unit; with MapDisplay off the bit clears.
  Settings.MapDisplay = 0;
  UpdateMap();
  EXPECT_EQ(ActiveAlarms & AlarmMap, 0u);
}

TEST_F(EngineTest, ColdJunction) {
  // Raw readings paired with whole degrees C; -273 goes through uint16_t and is cast back to
  // int16_t for the comparison.
  const uint16_t cases[][2] = {{2240, 0}, {2443, 25}, {2566, 40}, {0, static_cast<uint16_t>(-273)}};
  for (const auto& c : cases) {
    CjcRaw = c[0];
    UpdateColdJunction();
    EXPECT_EQ(CjcTemperature, static_cast<int16_t>(c[1])) << c[0];
    // CjcRawCopy keeps each raw reading.
    EXPECT_EQ(CjcRawCopy, c[0]);
  }
}

// Every row of the reference tables that the instrument's documentation gives.
struct TableRow {
  // Entries lie at 10 C steps from first, so row (celsius - first) / 10 is read: K at 500 C is
  // entry (500 + 270) / 10 = 77.
  const int32_t* table;
  int32_t first; // degrees C of entry 0
  int32_t celsius;
  int32_t microvolts;
};

TEST(ThermocoupleTablesTest, ReferenceRows) {
  const TableRow rows[] = {
      {ThermocoupleTableJ, -210, -210, -8096}, {ThermocoupleTableJ, -210, -100, -4632},
      {ThermocoupleTableJ, -210, 0, 0},        {ThermocoupleTableJ, -210, 100, 5268},
      {ThermocoupleTableJ, -210, 200, 10777},  {ThermocoupleTableJ, -210, 500, 27388},
      {ThermocoupleTableJ, -210, 1000, 57942}, {ThermocoupleTableJ, -210, 1200, 69536},
      {ThermocoupleTableK, -270, -270, -6458}, {ThermocoupleTableK, -270, -100, -3553},
      {ThermocoupleTableK, -270, 0, 0},        {ThermocoupleTableK, -270, 100, 4095},
      {ThermocoupleTableK, -270, 200, 8137},   {ThermocoupleTableK, -270, 500, 20640},
      {ThermocoupleTableK, -270, 1000, 41269}, {ThermocoupleTableK, -270, 1370, 54807},
      {ThermocoupleTableE, -270, -270, -9835}, {ThermocoupleTableE, -270, -100, -5237},
      {ThermocoupleTableE, -270, 0, 0},        {ThermocoupleTableE, -270, 100, 6317},
      {ThermocoupleTableE, -270, 200, 13419},  {ThermocoupleTableE, -270, 500, 36999},
      {ThermocoupleTableE, -270, 1000, 76358},
  };
  for (const TableRow& r : rows)
    EXPECT_EQ(r.table[(r.celsius - r.first) / 10], r.microvolts) << r.celsius;
}

TEST(ThermocoupleTablesTest, Headers) {
  const TThermocoupleHeader* headers[] = {&ThermocoupleHeaderJ, &ThermocoupleHeaderK,
                                          &ThermocoupleHeaderE};
  // Fields in order: segment count, step, then first and last temperature in tenths of C, F, K and
  // Rankine; J's 141 segments are (1200 + 210) / 10, and its -2100 tenths C is -3460 tenths F.
  const int32_t expected[3][10] = {
      {141, 10, -2100, 12000, -3460, 21920, 632, 14732, 1137, 26517},
      {164, 10, -2700, 13700, -4540, 24980, 32, 16431, 57, 29577},
      {127, 10, -2700, 10000, -4540, 18320, 32, 12732, 57, 22917},
  };
  for (int i = 0; i < 3; ++i) {
    const TThermocoupleHeader& h = *headers[i];
    const int32_t got[10] = {h.SegmentCount,    h.Step,           h.FirstCelsius, h.LastCelsius,
                             h.FirstFahrenheit, h.LastFahrenheit, h.FirstKelvin,  h.LastKelvin,
                             h.FirstRankine,    h.LastRankine};
    for (int j = 0; j < 10; ++j) EXPECT_EQ(got[j], expected[i][j]) << i << " " << j;
  }
  // Strictly rising, so every voltage has one segment.
  for (int i = 0; i + 1 < ThermocoupleValuesK; ++i)
    EXPECT_LT(ThermocoupleTableK[i], ThermocoupleTableK[i + 1]);
}

TEST(ThermocoupleConversionTest, VoltageAndTemperatureAreInverse) {
  CjcTemperature = 0;
  for (uint8_t probe : {ProbeK, ProbeJ, ProbeE, ProbeNtc}) {
    // ComputeCjcMicrovolts takes whole degrees C and ComputeThermocoupleTemperature returns
    // tenths, so the round trip must come back within 10 tenths; values like -5 and 5 or 759 and
    // 761 straddle table rows.
    for (int32_t t : {-200, -100, -5, 0, 5, 100, 255, 500, 759, 761, 999}) {
      const int32_t uv = ComputeCjcMicrovolts(t, probe);
      EXPECT_NEAR(ComputeThermocoupleTemperature(uv, probe), t * 10, 10) << int(probe) << " " << t;
    }
  }
  EXPECT_NEAR(ComputeCjcMicrovolts(500, ProbeK), 20640, 1);
  // 505 C lies midway between rows 500 and 510, so its voltage is the mean of their values.
  EXPECT_NEAR(ComputeCjcMicrovolts(505, ProbeK), (20640 + 21066) / 2, 1);
  // Below the first temperature the first segment extrapolates.
  EXPECT_LT(ComputeCjcMicrovolts(-300, ProbeK), -6458);
}

TEST(ThermocoupleConversionTest, AddsTheColdJunctionVoltage) {
  CjcTemperature = 25;
  // The probe sees only hot minus cold, 500 C against a 25 C junction; adding the 25 C voltage
  // back gives 5000 tenths.
  const int32_t hot = ComputeCjcMicrovolts(500, ProbeK) - ComputeCjcMicrovolts(25, ProbeK);
  EXPECT_NEAR(ComputeThermocoupleTemperature(hot, ProbeK), 5000, 10);
}

struct KProbeCase {
  int16_t input;
  int16_t cjc;
};

void PrintTo(const KProbeCase& c, std::ostream* os) {
  *os << c.input << " C, cjc " << c.cjc;
}

class KProbeTest : public MeasureFixture, public ::testing::WithParamInterface<KProbeCase> {};

// TcRaw takes the temperature in degrees C, and the channel must read it back within one degree
// whatever CjcTemperature is, from -20 to 40.
TEST_P(KProbeTest, ReadsItsInputWithinOneDegree) {
  CjcTemperature = GetParam().cjc;
  TcRaw[0] = GetParam().input;
  UpdateThermocouple(0);
  EXPECT_NEAR(EgtCht[0], GetParam().input, 1);
  // With the factory Celsius unit the shown and Celsius values match.
  EXPECT_EQ(EgtChtCelsius[0], EgtCht[0]);
}

INSTANTIATE_TEST_SUITE_P(Inputs, KProbeTest,
                         ::testing::Values(KProbeCase{500, 0}, KProbeCase{500, 25},
                                           KProbeCase{500, 40}, KProbeCase{500, -20},
                                           KProbeCase{0, 25}, KProbeCase{-100, 25},
                                           KProbeCase{850, 30}, KProbeCase{1200, 25},
                                           KProbeCase{-200, 0}),
                         PrintedName());

TEST_F(EngineTest, ThermocoupleInFahrenheit) {
  Settings.TemperatureUnit = 1;
  TcRaw[1] = 500;
  UpdateThermocouple(1);
  EXPECT_EQ(EgtCht[1], CelsiusToFahrenheit(EgtChtCelsius[1]));
  // 500 C is 932 F.
  EXPECT_NEAR(EgtCht[1], 932, 2);
}

TEST_F(EngineTest, OtherProbesReadTheKVoltageThroughTheirTable) {
  TcRaw[0] = 500;
  Settings.EgtProbe = ProbeJ; // a J table gives less for the K voltage of 500 C
  UpdateThermocouple(0);
  const int16_t asJ = EgtCht[0];
  Settings.EgtProbe = ProbeE;
  UpdateThermocouple(0);
  // E reads lower still for the same voltage.
  EXPECT_LT(EgtCht[0], asJ);
  EXPECT_LT(asJ, 500);
  Settings.EgtProbe = 7; // any other code is K
  UpdateThermocouple(0);
  EXPECT_NEAR(EgtCht[0], 500, 1);
}

TEST_F(EngineTest, EgtChtAlarmAtOrAboveTheLimit) {
  TcRaw[0] = 700;
  UpdateThermocouple(0);
  // The first pass measures the channel; its own reading then becomes the limit, the bit sets at
  // equality and clears only once the limit is one above.
  Settings.EgtHighAlarm = EgtCht[0]; // exactly at the limit
  UpdateThermocouple(0);
  EXPECT_NE(ActiveAlarms & AlarmEgtCht, 0u);
  Settings.EgtHighAlarm = static_cast<int16_t>(EgtCht[0] + 1);
  UpdateThermocouple(0);
  EXPECT_EQ(ActiveAlarms & AlarmEgtCht, 0u);

  TcRaw[2] = 140; // the first CHT channel, above the factory 130
  UpdateThermocouple(2);
  EXPECT_NE(ActiveAlarms & AlarmEgtCht, 0u);
  // Switching the CHT high alarm off clears the bit.
  Settings.ChtHighAlarmOn = 0;
  UpdateThermocouple(2);
  EXPECT_EQ(ActiveAlarms & AlarmEgtCht, 0u);

  TcRaw[1] = -150; // an open probe
  UpdateThermocouple(1);
  EXPECT_NE(ActiveAlarms & AlarmEgtCht, 0u);
  // Channel 1 back to 0 removes its open probe, so the next check isolates channel 5.
  TcRaw[1] = 0;
  UpdateThermocouple(1);
  TcRaw[5] = -150; // beyond EgtChannels + ChtChannels: not part of the alarm
  UpdateThermocouple(5);
  EXPECT_EQ(ActiveAlarms & AlarmEgtCht, 0u);
}

TEST_F(EngineTest, ChannelCountsBeyondTwelveStayInsideTheChannels) {
  // 10 + 10 exceeds the 12 channels; channel 11 still falls in the CHT part and alarms at 140.
  Settings.EgtChannels = 10;
  Settings.ChtChannels = 10;
  TcRaw[11] = 140; // a CHT channel
  for (uint8_t k = 0; k < EngineChannelCount; ++k) UpdateThermocouple(k);
  EXPECT_NE(ActiveAlarms & AlarmEgtCht, 0u);
  // With 255 EGT channels every channel counts as EGT, so 140 on channel 11 raises no alarm.
  Settings.EgtChannels = 255;
  Settings.ChtChannels = 255;
  LeanMode = 1;
  for (uint8_t k = 0; k < EngineChannelCount; ++k) UpdateThermocouple(k);
  UpdateThermocouple(12); // no such channel: ignored
  EXPECT_EQ(ActiveAlarms & AlarmEgtCht, 0u);
}

TEST_F(EngineTest, MaxEgtChtFollowsEvenDuringStartupHold) {
  // Startup hold keeps every alarm bit off, but MinMax still takes the 900 reading.
  StartupHold = 1;
  TcRaw[3] = 900;
  UpdateThermocouple(3);
  EXPECT_EQ(MinMax.MaxEgtCht[3], EgtCht[3]);
  EXPECT_EQ(ActiveAlarms, 0u);
}

TEST_F(EngineTest, LeanModeOrdersThePeaks) {
  Settings.EgtChannels = 3;
  LeanMode = 1;
  // LeanPeakCounter is the next order number handed out.
  LeanPeakCounter = 1;
  const auto run = [](int16_t t0, int16_t t1) {
    TcRaw[0] = t0;
    TcRaw[1] = t1;
    UpdateThermocouple(0);
    UpdateThermocouple(1);
  };
  run(600, 600);
  run(650, 640); // rising: the references follow
  EXPECT_EQ(EgtReference[0], EgtCht[0]);
  EXPECT_EQ(EgtDelta[0], 0);
  const int16_t peak0 = EgtReference[0];
  const int16_t peak1 = EgtReference[1];
  // 5 below the peak gives a delta of -5 and still order 0: the margin isn't reached.
  run(static_cast<int16_t>(peak0 - 5), peak1);
  EXPECT_NEAR(EgtDelta[0], -5, 1);
  EXPECT_EQ(EgtPeakOrder[0], 0);
  // 12 and 20 below: both are ordered in channel order, 1 and 2, and the counter moves to 3.
  run(static_cast<int16_t>(peak0 - 12), static_cast<int16_t>(peak1 - 20));
  EXPECT_EQ(EgtPeakOrder[0], 1);
  EXPECT_EQ(EgtPeakOrder[1], 2);
  EXPECT_EQ(LeanPeakCounter, 3);
  run(static_cast<int16_t>(peak0 + 10), static_cast<int16_t>(peak1 - 30));
  EXPECT_EQ(EgtReference[0], peak0); // after its peak the reference stays
  EXPECT_NEAR(EgtDelta[0], 10, 1);
  run(static_cast<int16_t>(peak0 - 30), peak1);
  EXPECT_EQ(EgtPeakOrder[0], 1); // never a second number
  EXPECT_EQ(LeanPeakCounter, 3);
}

TEST_F(EngineTest, LeanMarginIsFifteenInFahrenheit) {
  Settings.TemperatureUnit = 1;
  LeanMode = 1;
  LeanPeakCounter = 1;
  TcRaw[0] = 600;
  UpdateThermocouple(0);
  const int16_t peak = EgtReference[0];
  bool passedTen = false;
  // Stepping down 1 C at a time, readings within 15 F of the peak keep order 0 and the first one
  // further down gets 1; passedTen shows a reading 10 F down was seen without being ordered.
  for (int16_t input = 599; input > 580; --input) {
    TcRaw[0] = input;
    UpdateThermocouple(0);
    if (EgtCht[0] > peak - 15) {
      EXPECT_EQ(EgtPeakOrder[0], 0) << input;
      passedTen |= EgtCht[0] <= peak - 10;
    } else {
      EXPECT_EQ(EgtPeakOrder[0], 1) << input;
      break;
    }
  }
  EXPECT_TRUE(passedTen);
  EXPECT_EQ(EgtPeakOrder[0], 1);
}

TEST_F(EngineTest, CruiseModeDeltaOnEveryChannel) {
  CruiseMode = 1;
  EgtReference[2] = 100;
  TcRaw[2] = 120;
  // Channel 2 is a CHT channel, yet cruise mode still takes its delta against the reference.
  UpdateThermocouple(2);
  EXPECT_EQ(EgtDelta[2], EgtCht[2] - 100);
}

TEST_F(EngineTest, NtcCylinderHeadsFollowTheAuxInputs) {
  Settings.ChtProbe = ProbeNtc;
  Settings.ChtChannels = 1;
  // With NTC heads, CHT channel k reads AnalogInput(k+1)Raw through AnalogTempSetup[k]: channel 2
  // takes input 3, channel 3 input 4.
  AnalogInput3Raw = 720; // VDO 150 C sender of the AUX 1 setup: 50 C
  AnalogInput4Raw = 280; // 80 C
  TcRaw[3] = 500;
  for (uint8_t k = 0; k < 4; ++k) UpdateThermocouple(k);
  EXPECT_EQ(EgtCht[2], 50);
  EXPECT_NEAR(EgtCht[3], 500, 1); // not a CHT channel: a thermocouple
  // Two CHT channels make channel 3 a head too, reading 280 as 80 C.
  Settings.ChtChannels = 2;
  for (uint8_t k = 0; k < 4; ++k) UpdateThermocouple(k);
  EXPECT_EQ(EgtCht[3], 80);
  Settings.AnalogTempSetup[3].Sender = 5; // VDO 120 C: 280 lies between 70 and 60 C
  UpdateThermocouple(3);
  EXPECT_GT(EgtCht[3], 60);
  EXPECT_LT(EgtCht[3], 70);
}

TEST_F(EngineTest, FurtherNtcHeadKeepsItsTemperature) {
  Settings.ChtProbe = ProbeNtc;
  Settings.ChtChannels = 3;
  Settings.TemperatureUnit = 1;
  EgtChtCelsius[4] = 90;
  // Channel 4 is the third CHT channel, with no aux input behind it; its Celsius value stays 90
  // over passes and shows as 90 x 9 / 5 + 32 = 194 F.
  for (int pass = 0; pass < 5; ++pass) UpdateThermocouple(4);
  EXPECT_EQ(EgtChtCelsius[4], 90);
  EXPECT_EQ(EgtCht[4], 194);
}

} // namespace
