// The analog channels, the fuel-pressure and current inputs, and the sender curves.
#include "MeasureFixture.h"

#include "instrument/Measurements.h"
#include "instrument/SenderCurves.h"
#include "support/ParamNames.h"

namespace {

// Each helper writes one raw reading and calls a single update directly, so a test drives one
// channel without the full UpdateAnalogChannels pass.
class AnalogTest : public MeasureFixture {
protected:
  // Processes channel k as a pressure channel with its own setup.
  static int16_t Pressure(uint8_t k, uint16_t raw) {
    SetChannelRaw(k, raw);
    // The setup pointer is set by hand before the update, as UpdateAnalogChannels would set it
    // during its pass, so channel k reads Settings.AnalogPressureSetup[k].
    PressureChannelPtr = &Settings.AnalogPressureSetup[k];
    UpdateAuxPressure(k);
    return AnalogPressure[k];
  }
  // Same order as Pressure: raw reading, then TempChannelPtr to channel k's setup, then the
  // update; the result is the shown value in the display unit.
  static int16_t Temperature(uint8_t k, uint16_t raw) {
    SetChannelRaw(k, raw);
    TempChannelPtr = &Settings.AnalogTempSetup[k];
    UpdateAuxTemperature(k);
    return AnalogTemperature[k];
  }
  static void SetChannelRaw(uint8_t k, uint16_t raw) {
    // Channel k maps to AnalogInput(k+1)Raw; k must be 0 to 3, as nothing checks the index.
    uint16_t* inputs[] = {&AnalogInput1Raw, &AnalogInput2Raw, &AnalogInput3Raw, &AnalogInput4Raw};
    *inputs[k] = raw;
  }
  static void SetUserCurve(TSenderCurve& c, std::initializer_list<TSenderPoint> points) {
    // Zeroing the whole curve first means no point of an earlier curve survives past the new
    // count.
    c = {};
    c.PointCount = static_cast<uint8_t>(points.size());
    int i = 0;
    // Points are {Value, Adc}: the tests below interpolate along the second field, the reading.
    for (const TSenderPoint& p : points) c.Points[i++] = p;
  }
};

TEST_F(AnalogTest, VdoTenBarOnAux1InEachUnit) {
  // Raw 216 on the 10 bar curve reads 40 tenths of a bar; in psi that is 4.0 x 14.5 = 58, and the
  // 0.1 psi unit keeps the extra digit, 580.
  EXPECT_EQ(Pressure(2, 216), 40); // 4.0 bar
  // AnalogRawAdc keeps the raw reading next to the converted value.
  EXPECT_EQ(AnalogRawAdc[2], 216);
  Settings.AnalogPressureSetup[2].Unit = 1;
  EXPECT_EQ(Pressure(2, 216), 58); // psi
  Settings.AnalogPressureSetup[2].Unit = 2;
  EXPECT_EQ(Pressure(2, 216), 580); // 0.1 psi
}

TEST_F(AnalogTest, VdoCurvesOfTheOilPressureChannel) {
  // The same reading of a 10 bar sender reads lower on OIL PRESSURE (its own curve).
  EXPECT_EQ(Pressure(1, 320), 40);
  // Channel 0 is oil pressure with its own curve, so raw 320 reads 65 there against 40 on channel
  // 1.
  EXPECT_EQ(Pressure(0, 320), 65);
}

TEST_F(AnalogTest, ExtrapolatesThenClamps) {
  // Below the first point the result is held at 0 rather than extrapolated below zero.
  EXPECT_EQ(Pressure(0, 0), 0);     // below the first point of a rising curve
  EXPECT_EQ(Pressure(0, 800), 220); // along the last segment
  // In 0.1 psi the 220 tenths of a bar become 3190, which the display limit cuts to 999.
  Settings.AnalogPressureSetup[0].Unit = 2;
  EXPECT_EQ(Pressure(0, 800), 999);
}

TEST_F(AnalogTest, FourToTwentyMilliampTransmitter) {
  for (uint8_t k : {0, 1}) {
    Settings.AnalogPressureSetup[k].SenderType = 2;
    Settings.AnalogPressureSetup[k].Sender = 2;
  }
  // Channel 1 spans raw 664 (0) to 1852 (100); the midpoint 1258 reads 50.
  EXPECT_EQ(Pressure(1, 664), 0);
  EXPECT_EQ(Pressure(1, 1852), 100);
  EXPECT_EQ(Pressure(1, 1258), 50);
  // Channel 0 has other end readings, 556 and 1780, for the same 0 to 100 span.
  EXPECT_EQ(Pressure(0, 556), 0);
  EXPECT_EQ(Pressure(0, 1780), 100);
  EXPECT_EQ(Pressure(0, 400), 0); // below 4 mA: clamped
}

TEST_F(AnalogTest, UmaTransducerOnAChannelAndOnFuelPressureAgree) {
  // The same transducer is set on channel 0 and on the dedicated fuel-pressure input, both in bar,
  // and every raw value below must read alike on both.
  TPressureSenderSetup& s = Settings.AnalogPressureSetup[0];
  s.SenderType = 1;
  s.Sender = 2;
  s.UmaModel = 0; // T1EU07, its curve in 0.1 psi
  s.Unit = 0;     // shown in bar
  Settings.FuelPressureSetup.Unit = 0;
  for (uint16_t raw : {160, 668, 1178, 2500, 3722}) {
    FuelPressureRaw = raw;
    UpdateFuelPressure();
    EXPECT_EQ(Pressure(0, raw), FuelPressure) << raw;
  }
  // 3722 reads 70 tenths of psi on this model's curve; 70 x 100 / 145 = 48 hundredths of a bar,
  // which RoundTenth takes to 5 tenths.
  EXPECT_EQ(Pressure(0, 3722), 5); // 7.0 psi = RoundTenth(70 x 100 / 145)
}

// One parameter row: UMA model code, display unit, raw reading and the expected shown value.
struct UmaUnitCase {
  uint8_t model;
  uint8_t unit;
  uint16_t raw;
  int16_t value;
};

// gtest calls PrintTo to show a parameter in failure output, so a failing row names its model,
// unit and raw reading.
void PrintTo(const UmaUnitCase& c, std::ostream* os) {
  *os << "model " << int(c.model) << " unit " << int(c.unit) << " raw " << c.raw;
}

class UmaUnitTest : public AnalogTest, public ::testing::WithParamInterface<UmaUnitCase> {};

TEST_P(UmaUnitTest, ConvertsTheCurveUnit) {
  // Channel 3 is used, so the reading goes through AnalogInput4Raw.
  TPressureSenderSetup& s = Settings.AnalogPressureSetup[3];
  s.SenderType = 1;
  s.Sender = 2;
  s.UmaModel = GetParam().model;
  s.Unit = GetParam().unit;
  EXPECT_EQ(Pressure(3, GetParam().raw), GetParam().value);
}

// Model 2's curve is in whole psi: 3722 reads 70 psi, 700 in 0.1 psi, and 70 x 1000 / 145 = 482
// hundredths of a bar, which RoundTenth takes to 48; the unknown model 9 falls back to model 0.
INSTANTIATE_TEST_SUITE_P(
    Models, UmaUnitTest,
    ::testing::Values(UmaUnitCase{0, 1, 3722, 7},   // 70 x 0.1 psi = 7 psi
                      UmaUnitCase{0, 2, 3722, 70},  // unchanged
                      UmaUnitCase{2, 1, 3722, 70},  // T1EU70: the same curve in psi
                      UmaUnitCase{2, 2, 3722, 700}, // x 10
                      UmaUnitCase{2, 0, 3722, 48},  // RoundTenth(70 x 1000 / 145 = 482)
                      UmaUnitCase{1, 1, 2245, 20},  // T1EU35
                      UmaUnitCase{3, 0, 389, 3},    // T1EU70A 10 inHg: 33 -> 3 (0.1 bar)
                      UmaUnitCase{3, 1, 389, 5},    // RoundTenth(49) psi
                      UmaUnitCase{3, 2, 389, 49},   // RoundTenth(491)
                      UmaUnitCase{4, 1, 1612, 40},  // T1EU100
                      UmaUnitCase{5, 1, 3977, 150}, // T1EU150
                      UmaUnitCase{9, 2, 3722, 70}), // an unknown model reads T1EU07
    PrintedName());

// Every point of every built-in curve reads its own value at its own reading.
struct CurvePoint {
  const char* name;
  const TSenderCurve* curve;
};

void PrintTo(const CurvePoint& c, std::ostream* os) {
  *os << c.name;
}

class BuiltInCurveTest : public AnalogTest, public ::testing::WithParamInterface<CurvePoint> {};

TEST_P(BuiltInCurveTest, EveryPointReadsItsValue) {
  const TSenderCurve& c = *GetParam().curve;
  // Each built-in curve needs at least five points here, since the check below walks the second
  // segment.
  ASSERT_GE(c.PointCount, 5);
  TSenderCurve& user = Settings.AnalogTempSetup[0].UserCurve;
  user = c;
  // The curve is copied into channel 0's user curve so values come back as stored, with no
  // Fahrenheit conversion or display clamp, whatever unit the curve holds.
  Settings.AnalogTempSetup[0].Sender = 3; // USER: no unit conversion, no clamp in range
  for (int i = 0; i < c.PointCount; ++i) {
    EXPECT_EQ(Temperature(0, static_cast<uint16_t>(c.Points[i].Adc)), int{c.Points[i].Value})
        << GetParam().name << " point " << i;
  }
  // Half way along the second segment.
  const TSenderPoint a = c.Points[1], b = c.Points[2];
  // The midpoint reading must land within one unit of the mean of the two values, which checks
  // interpolation inside a segment, not only at the points.
  EXPECT_NEAR(Temperature(0, static_cast<uint16_t>((a.Adc + b.Adc) / 2)), (a.Value + b.Value) / 2.0,
              1.0)
      << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, BuiltInCurveTest,
    ::testing::Values(CurvePoint{"NTC", &TempCurveNtc}, CurvePoint{"VDO150", &TempCurveVdo150},
                      CurvePoint{"Westach", &TempCurveWestach},
                      CurvePoint{"VDO120", &TempCurveVdo120}, CurvePoint{"P0", &PressureCurves[0]},
                      CurvePoint{"P1", &PressureCurves[1]}, CurvePoint{"P2", &PressureCurves[2]},
                      CurvePoint{"P3", &PressureCurves[3]}, CurvePoint{"P4", &PressureCurves[4]},
                      CurvePoint{"P5", &PressureCurves[5]}, CurvePoint{"P6", &PressureCurves[6]},
                      CurvePoint{"P7", &PressureCurves[7]}, CurvePoint{"P8", &PressureCurves[8]},
                      CurvePoint{"P9", &PressureCurves[9]}, CurvePoint{"P10", &PressureCurves[10]}),
    PrintedName());

TEST_F(AnalogTest, TemperatureSendersSelectTheirCurves) {
  const struct {
    uint8_t sender;
    uint16_t raw;
    int16_t celsius;
  } cases[] = {{0, 703, 50},  {1, 720, 50}, {2, 2457, 26},
               {4, 1344, 60}, {5, 472, 50}, {9, 720, 50}};
  // With offset 0 the sender 2 reading of 2457 gives an unadjusted 26.
  Settings.AnalogTempSetup[1].Lm335Offset = 0;
  for (const auto& c : cases) {
    Settings.AnalogTempSetup[1].Sender = c.sender;
    EXPECT_EQ(Temperature(1, c.raw), c.celsius) << int(c.sender);
    // AnalogTempCelsius holds the Celsius value; with the factory unit it equals the shown one.
    EXPECT_EQ(AnalogTempCelsius[1], c.celsius);
  }
}

TEST_F(AnalogTest, Lm335WithOffsetAndClamps) {
  TTempSenderSetup& s = Settings.AnalogTempSetup[0];
  s.Sender = 2;
  s.Lm335Offset = 3;
  // The offset adds whole degrees: 2457 reads 26 C, plus 3 gives 29.
  EXPECT_EQ(Temperature(0, 2457), 29);
  Settings.TemperatureUnit = 1;
  EXPECT_EQ(Temperature(0, 2457), CelsiusToFahrenheit(29));
  // Raw 0 works out to -270 C, shown as -99, the lowest the display holds.
  EXPECT_EQ(Temperature(0, 0), -99); // -270 C
  s.Sender = 3;                      // a USER curve holds its own unit
  SetUserCurve(s.UserCurve, {{100, 100}, {2000, 200}});
  // Raw 150 lies halfway between readings 100 and 200, so it reads (100 + 2000) / 2 = 1050; the
  // shown value stops at 999 while AnalogTempCelsius keeps 1050.
  EXPECT_EQ(Temperature(0, 150), 999);
  EXPECT_EQ(AnalogTempCelsius[0], 1050);
  EXPECT_EQ(Temperature(0, 100), 100); // no Fahrenheit conversion
  SetUserCurve(s.UserCurve, {{100, 100}, {-50, 200}});
  // With a falling second value 200 reads -50, and 300 extrapolates to -200, shown as -99.
  EXPECT_EQ(Temperature(0, 200), -50);
  EXPECT_EQ(Temperature(0, 300), -99);
  SetUserCurve(s.UserCurve, {{100, 100}, {-100, 200}});
  EXPECT_EQ(Temperature(0, 200), -100); // only below -100 reads -99
}

TEST_F(AnalogTest, EqualReadingsInACurveGiveTheFirstValue) {
  TTempSenderSetup& s = Settings.AnalogTempSetup[2];
  s.Sender = 3;
  SetUserCurve(s.UserCurve, {{10, 500}, {20, 500}, {30, 700}});
  // On duplicate readings the lookup takes the first point's value, so raw 500 reads 10, not 20.
  EXPECT_EQ(Temperature(2, 500), 10);
  EXPECT_EQ(Temperature(2, 900), 10);
  SetUserCurve(s.UserCurve, {{10, 500}, {20, 500}});
  // A curve whose only two points share reading 500 still returns the first value, 10.
  EXPECT_EQ(Temperature(2, 100), 10);
  TempChannelPtr = &s;
  // LookupChtCurve follows the same rule through TempChannelPtr.
  EXPECT_EQ(LookupChtCurve(500), 10);
}

TEST_F(AnalogTest, PointCountsOutsideTheirRangeAreClamped) {
  TTempSenderSetup& s = Settings.AnalogTempSetup[0];
  s.Sender = 3;
  s.UserCurve = TempCurveVdo150;
  s.UserCurve.PointCount = 0; // read as 2 points
  // PointCount 0 is read as 2, so only the first two VDO 150 points count, and 400 extrapolates
  // along that segment to 60.
  EXPECT_EQ(Temperature(0, 2000), 10);
  EXPECT_EQ(Temperature(0, 400), 60); // extrapolated along the first segment
  s.UserCurve.PointCount = 200;       // read as 16 (the zero points beyond fall)
  // 200 is read as 16, and raw 720 still reads 50.
  EXPECT_EQ(Temperature(0, 720), 50);
}

TEST_F(AnalogTest, ChtLookupUsesTheFallingRule) {
  TTempSenderSetup& s = Settings.AnalogTempSetup[2];
  TempChannelPtr = &s;
  // On channel 2's factory curve 432 reads 66; 3000 lies past the first reading and extrapolates
  // the first segment to -21.
  EXPECT_EQ(LookupChtCurve(432), 66);
  EXPECT_EQ(LookupChtCurve(3000), -21); // above the first reading: the first segment
  s.Sender = 3;
  SetUserCurve(s.UserCurve, {{10, 100}, {20, 200}, {30, 300}}); // rising
  // On this rising curve 150 reads 15 inside the first segment, and 50, below every reading,
  // extrapolates to 5.
  EXPECT_EQ(LookupChtCurve(150), 15); // the first segment at or above its first reading
  EXPECT_EQ(LookupChtCurve(50), 5);   // the last segment below it
}

TEST_F(AnalogTest, CurrentChannels) {
  TCurrentSenderSetup& s = Settings.AnalogCurrentSetup[3];
  CurrentChannelPtr = &s;
  // Tenths = (raw - 128) x gain / 1000, cut toward zero and held at 32767: 2048 at gain 100 gives
  // 1920 x 100 / 1000 = 192; 0 gives -12.8, so -12; 4095 at 32767 would be about 129986.
  const struct {
    uint16_t raw;
    int16_t gain;
    int16_t tenths;
  } cases[] = {
      {128, 100, 0}, {2048, 100, 192}, {0, 100, -12}, {538, 1000, 410}, {4095, 32767, 32767}};
  for (const auto& c : cases) {
    s.Gain = c.gain;
    AnalogInput4Raw = c.raw;
    UpdateAuxCurrent(3);
    EXPECT_EQ(AnalogCurrentTenths[3], c.tenths) << c.raw;
    // Whole amps are the tenths divided by 10, so 410 gives 41.
    EXPECT_EQ(AnalogCurrentAmps[3], c.tenths / 10);
  }
  // MinMax is cleared so the extremes below come only from these two readings.
  MinMax = {};
  s.Gain = 1000;
  // 538 at gain 1000 is 410 tenths, 41 A, which passes the limit and sets the channel's bit.
  AnalogInput4Raw = 538; // 41 A, above the factory 40
  UpdateAuxCurrent(3);
  EXPECT_NE(ActiveAlarms & AnalogChannelAlarm(3), 0u);
  EXPECT_EQ(MinMax.MaxAnalogCurrent[3], 41);
  // 102 is 26 below zero: -26 tenths, -2 A, the new minimum, and the bit clears.
  AnalogInput4Raw = 128 - 26;
  UpdateAuxCurrent(3);
  EXPECT_EQ(AnalogCurrentAmps[3], -2);
  EXPECT_EQ(MinMax.MinAnalogCurrent[3], -2);
  EXPECT_EQ(ActiveAlarms & AnalogChannelAlarm(3), 0u);
}

TEST_F(AnalogTest, DedicatedCurrentInput) {
  Settings.CurrentSetup.Gain = 1000;
  // The dedicated input uses the same formula: 128 + 250 at gain 1000 is 250 tenths, 25 A.
  CurrentRaw = 128 + 250;
  UpdateAmps();
  EXPECT_EQ(CurrentTenths, 250);
  EXPECT_EQ(CurrentAmps, 25);
  EXPECT_EQ(ActiveAlarms & AlarmCurrent, 0u);
  // 401 tenths is 40 A after the cut, equal to the limit, so no alarm; 411 gives 41 A, which
  // alarms.
  CurrentRaw = 128 + 401; // 40 A: at the limit
  UpdateAmps();
  EXPECT_EQ(ActiveAlarms & AlarmCurrent, 0u);
  CurrentRaw = 128 + 411;
  UpdateAmps();
  EXPECT_NE(ActiveAlarms & AlarmCurrent, 0u);
  EXPECT_EQ(MinMax.MaxCurrent, 41);
  EXPECT_EQ(MinMax.MinCurrent, 0);
}

TEST_F(AnalogTest, ChannelAlarmsFollowTheSetup) {
  // Factory pressure limits 15 and 80 (0.1 bar): channel 1 on its VDO 10 bar curve.
  Settings.AnalogFunction[1] = AnalogPressureFunction;
  // Raw 12 reads 0, under the low limit of 15.
  AnalogInput2Raw = 12; // below the first point: 0
  UpdateAnalogChannels();
  EXPECT_NE(ActiveAlarms & AnalogChannelAlarm(1), 0u);
  // 360 reads 40, inside 15 to 80, which clears the bit.
  AnalogInput2Raw = 360; // 40
  UpdateAnalogChannels();
  EXPECT_EQ(ActiveAlarms & AnalogChannelAlarm(1), 0u);
  // Factory temperature limits 70 and 135 on channel 0 (VDO 150 C): 50 C alarms low.
  AnalogInput1Raw = 720;
  UpdateAnalogChannels();
  EXPECT_NE(ActiveAlarms & AnalogChannelAlarm(0), 0u);
  // Turning the low alarm off clears the bit on the next pass although 50 C is still under 70.
  Settings.AnalogTempSetup[0].LowAlarmOn = 0;
  UpdateAnalogChannels();
  EXPECT_EQ(ActiveAlarms & AnalogChannelAlarm(0), 0u);
}

TEST_F(AnalogTest, SwitchingOffClearsTheBitsAndKeepsTheValues) {
  Settings.AnalogFunction[2] = AnalogTemperatureFunction;
  AnalogInput3Raw = 720;
  UpdateAnalogChannels();
  ASSERT_NE(ActiveAlarms & AnalogChannelAlarm(2), 0u);
  // Every active bit is marked acknowledged, and fuel pressure and current are added to both
  // masks, so the pass must clear them from both.
  AcknowledgedAlarms = ActiveAlarms;
  ActiveAlarms |= AlarmFuelPressure | AlarmCurrent;
  AcknowledgedAlarms |= AlarmFuelPressure | AlarmCurrent;
  Settings.AnalogFunction[2] = AnalogOff;
  Settings.FuelPressureDisplay = 0;
  Settings.CurrentDisplay = 0;
  // Raw 156 is never converted: with the channel off, AnalogTemperature[2] keeps its last 50.
  AnalogInput3Raw = 156;
  UpdateAnalogChannels();
  const uint32_t gone = AnalogChannelAlarm(2) | AlarmFuelPressure | AlarmCurrent;
  EXPECT_EQ(ActiveAlarms & gone, 0u);
  EXPECT_EQ(AcknowledgedAlarms & gone, 0u);
  EXPECT_EQ(AnalogTemperature[2], 50);
}

TEST_F(AnalogTest, PassSetsTheSetupPointers) {
  Settings.AnalogFunction[3] = AnalogPressureFunction;
  UpdateAnalogChannels();
  // After a pass the pressure pointer is left at channel 3's setup, the only pressure channel, and
  // the temperature pointer at channel 2's.
  EXPECT_EQ(PressureChannelPtr, &Settings.AnalogPressureSetup[3]);
  EXPECT_EQ(TempChannelPtr, &Settings.AnalogTempSetup[2]);
  EXPECT_EQ(CurrentChannelPtr, nullptr); // no current channel any more
}

// Rows check halves rounding away from zero (0.5 to 1, -0.5 to -1, 1.5 to 2, -1.5 to -2), a
// zero-width span returning y0 for any x, and an extrapolation to 3,000,000,000 that comes back as
// 214748364.
TEST(InterpolateLinearTest, RoundsHalfAwayFromZero) {
  const struct {
    float x0, x1, y0, y1;
    int32_t x, value;
  } cases[] = {{0, 10, 0, 1, 5, 1},           {0, 10, 0, 1, 4, 0},
               {0, 10, 0, -1, 5, -1},         {0, 10, 0, -1, 4, 0},
               {0, 10, 0, 5, 3, 2},           {0, 10, 0, 5, -3, -2},
               {664, 1852, 0, 100, 1258, 50}, {7, 7, 12, 99, 7, 12},
               {7, 7, -3, 99, 100, -3},       {0, 1, 0, 30000, 100000, 214748364}};
  for (const auto& c : cases)
    EXPECT_EQ(InterpolateLinear(c.x0, c.x1, c.y0, c.y1, c.x), c.value) << c.x0 << " " << c.x;
}

// RoundTenth divides by ten rounding halves away from zero: 25 gives 3, -25 gives -3, 14 gives 1,
// -24 gives -2.
TEST(RoundTenthTest, HalfAwayFromZero) {
  const int32_t cases[][2] = {{0, 0},    {4, 0},    {5, 1},    {14, 1},     {15, 2}, {25, 3},
                              {-25, -3}, {-24, -2}, {580, 58}, {5800, 580}, {-5, -1}};
  for (const auto& c : cases) EXPECT_EQ(RoundTenth(c[0]), c[1]) << c[0];
}

} // namespace
