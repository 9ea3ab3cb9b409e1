// Air data, attitude and electrical processing.
#include "MeasureFixture.h"
#include "support/ParamNames.h"

namespace {

class AirDataTest : public MeasureFixture {};

TEST_F(AirDataTest, AltitudeBarGivesFactoryAltitude) {
  AltitudeRaw = 3218; // the altitude bar's design position
  UpdateAltitude();
  EXPECT_EQ(StaticPressure, 978707u);
  EXPECT_EQ(PressureAltitudeFt, 956);
  EXPECT_EQ(BaroAltitudeFt, 956);
  EXPECT_EQ(Altitude, 956);
  Settings.AltitudeUnit = 1;
  UpdateAltitude();
  EXPECT_EQ(Altitude, 956 * 1000 / 3281);
}

// The static pressure truncates the exact product of the float pressure and 10000: a
// product rounded to float first reads one too high at these readings.
TEST_F(AirDataTest, StaticPressureTruncatesTheExactProduct) {
  const struct {
    uint16_t raw;
    uint32_t pressure;
    int32_t feet;
  } cases[] = {{2723, 844396, 4958}, {3952, 1177865, -4225}, {1719, 571977, 14993}};
  for (const auto& c : cases) {
    PressureAltitudeFilter = BaroAltitudeFilter = 0;
    AltitudeRaw = c.raw;
    UpdateAltitude();
    EXPECT_EQ(StaticPressure, c.pressure) << c.raw;
    EXPECT_EQ(PressureAltitudeFt, c.feet) << c.raw;
  }
}

// OatCelsius - t is not a float operation: only t and the result are stored as float.
TEST_F(AirDataTest, DensityAltitudeDifferenceInDouble) {
  AltitudeRaw = 2483;
  OatRaw = 2073; // -20 C
  UpdateOat();
  UpdateAltitude();
  ASSERT_EQ(BaroAltitudeFt, 7086);
  EXPECT_EQ(DensityAltitude, 4599);
}

TEST_F(AirDataTest, AltitudeJumpsBeyond25FeetAndFiltersWithin) {
  AltitudeRaw = 3218;
  UpdateAltitude();
  ASSERT_EQ(PressureAltitudeFt, 956);

  // 3221 reads 933 ft on its own: 23 ft away, so the output moves an eighth per pass.
  AltitudeRaw = 3221;
  UpdateAltitude();
  EXPECT_EQ(PressureAltitudeFt, (7 * 8 * 956 + 8 * 933) / 8 / 8);
  Passes(100, UpdateAltitude);
  EXPECT_EQ(PressureAltitudeFt, 933);

  // 3214 is more than 25 ft above: taken at once.
  PressureAltitudeFilter = 0;
  AltitudeRaw = 3214;
  UpdateAltitude();
  const int32_t direct = PressureAltitudeFt;
  AltitudeRaw = 3221;
  Passes(100, UpdateAltitude);
  ASSERT_GT(direct - 933, 25);
  AltitudeRaw = 3214;
  UpdateAltitude();
  EXPECT_EQ(PressureAltitudeFt, direct);
}

TEST_F(AirDataTest, AltimeterSettingShiftsBaroAltitudeOnly) {
  AltitudeRaw = 3218;
  AltimeterSetting = 950000; // below the static pressure: below sea level
  UpdateAltitude();
  EXPECT_EQ(PressureAltitudeFt, 956);
  EXPECT_LT(BaroAltitudeFt, 0);
  Settings.AltitudeUnit = 1;
  OatRaw = 2072; // -21 C
  UpdateOat();
  UpdateAltitude();
  EXPECT_LT(DensityAltitude, 0); // stays negative in metres
}

TEST_F(AirDataTest, AltimeterSettingZeroDoesNotTrap) {
  AltimeterSetting = 0;
  AltitudeRaw = 3218;
  UpdateAltitude();
  EXPECT_EQ(PressureAltitudeFt, 956);
}

TEST_F(AirDataTest, DensityAltitudeAtStandardTemperatureIsNearPressureAltitude) {
  AltitudeRaw = 3218;
  OatRaw = 2457; // 26 C, about 13 C above standard at 956 ft
  UpdateOat();
  UpdateAltitude();
  const float t = static_cast<float>(15 - 0.0019812 * 956);
  EXPECT_EQ(DensityAltitude, static_cast<int32_t>(static_cast<float>(956 + 118.6 * (26 - t))));
}

struct OatCase {
  uint16_t raw;
  uint8_t unit;
  int16_t oat;
};

void PrintTo(const OatCase& c, std::ostream* os) {
  *os << "raw " << c.raw << " unit " << int(c.unit);
}

class OatTest : public MeasureFixture, public ::testing::WithParamInterface<OatCase> {};

TEST_P(OatTest, ReadsInItsUnit) {
  OatRaw = GetParam().raw;
  Settings.OatUnit = GetParam().unit;
  UpdateOat();
  EXPECT_EQ(Oat, GetParam().oat);
}

INSTANTIATE_TEST_SUITE_P(Bar, OatTest,
                         ::testing::Values(OatCase{2457, 0, 26}, OatCase{2457, 1, 78},
                                           OatCase{2236, 0, 0}, OatCase{2236, 1, 32},
                                           OatCase{0, 0, -273}, OatCase{4095, 0, 226}),
                         PrintedName());

TEST(CelsiusToFahrenheitTest, TruncatesBeforeAddingThirtyTwo) {
  const int16_t cases[][2] = {{0, 32},    {-10, 14}, {26, 78}, {100, 212},
                              {-40, -40}, {-1, 31},  {1, 33},  {800, 1472}};
  for (const auto& c : cases) EXPECT_EQ(CelsiusToFahrenheit(c[0]), c[1]) << c[0];
}

TEST_F(AirDataTest, OatCalibrationAddsDegrees) {
  Calibration.OatCalibration = -3;
  OatRaw = 2457;
  UpdateOat();
  EXPECT_EQ(OatCelsius, 23);
}

TEST_F(AirDataTest, VoltsSettleToFullScale) {
  VoltsRaw = 4095;
  UpdateVolts();
  EXPECT_EQ(Volts, 81); // the filter starts from 0
  Passes(100, UpdateVolts);
  EXPECT_EQ(Volts, 327);
  Calibration.VoltsCalibration = 50;
  UpdateVolts();
  EXPECT_EQ(Volts, 163);
}

TEST_F(AirDataTest, VoltsAlarmBelowAndAboveLimits) {
  // Factory limits 10.0 and 15.0 V; 4095 reads 32.7 V, 1500 about 11.9 V.
  VoltsRaw = 1500;
  Passes(100, UpdateVolts);
  EXPECT_EQ(ActiveAlarms & AlarmVolts, 0u);
  VoltsRaw = 4095;
  Passes(100, UpdateVolts);
  EXPECT_NE(ActiveAlarms & AlarmVolts, 0u);
  Settings.VoltsHighAlarmOn = 0;
  UpdateVolts();
  EXPECT_EQ(ActiveAlarms & AlarmVolts, 0u);
  VoltsRaw = 1000;
  Passes(100, UpdateVolts);
  EXPECT_NE(ActiveAlarms & AlarmVolts, 0u); // about 8 V
}

struct VsiCase {
  int32_t raw;
  uint8_t unit;
  int16_t fpm;
  int16_t shown;
};

void PrintTo(const VsiCase& c, std::ostream* os) {
  *os << "raw " << c.raw << " unit " << int(c.unit);
}

class VsiTest : public MeasureFixture, public ::testing::WithParamInterface<VsiCase> {};

TEST_P(VsiTest, SettlesToTruncatedMultipleOfTen) {
  VsiRaw = GetParam().raw;
  Settings.VsiUnit = GetParam().unit;
  Passes(300, UpdateVsi);
  EXPECT_EQ(VerticalSpeedFpm, GetParam().fpm);
  EXPECT_EQ(VerticalSpeed, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Rates, VsiTest,
                         ::testing::Values(VsiCase{19, 0, 10, 10}, VsiCase{-19, 0, -10, -10},
                                           VsiCase{9, 0, 0, 0}, VsiCase{500, 0, 490, 490},
                                           VsiCase{-500, 0, -490, -490}, VsiCase{500, 1, 490, 248},
                                           VsiCase{20000, 0, 9999, 9999},
                                           VsiCase{-20000, 0, -9999, -9999}),
                         PrintedName());

TEST_F(AirDataTest, VsiWidensTheFlightRecordEveryPass) {
  StartupHold = 1; // not gated
  VsiRaw = 1000;
  Passes(300, UpdateVsi);
  VsiRaw = -1000;
  Passes(300, UpdateVsi);
  EXPECT_GE(Flight.MaxVerticalSpeed, 980);
  EXPECT_LE(Flight.MinVerticalSpeed, -980);
}

struct AirspeedCase {
  uint16_t raw;
  uint16_t zero;
  uint8_t calibration;
  uint16_t ias;
};

void PrintTo(const AirspeedCase& c, std::ostream* os) {
  *os << "raw " << c.raw << " zero " << c.zero << " cal " << int(c.calibration);
}

class AirspeedTest : public MeasureFixture, public ::testing::WithParamInterface<AirspeedCase> {};

TEST_P(AirspeedTest, IndicatedAirspeed) {
  Settings.AsiFilter = 0;
  AirspeedRaw = GetParam().raw;
  Calibration.AsiZero = GetParam().zero;
  Calibration.AsiCalibration = GetParam().calibration;
  UpdateAirspeed();
  EXPECT_EQ(AirspeedMph, GetParam().ias);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, AirspeedTest,
    ::testing::Values(AirspeedCase{17, 0, 100, 0},     // sqrt(255) = 15: below 16 reads 0
                      AirspeedCase{18, 0, 100, 16},    // sqrt(270) = 16
                      AirspeedCase{1000, 0, 100, 122}, // sqrt(15000)
                      AirspeedCase{4095, 0, 100, 247}, AirspeedCase{4095, 0, 150, 250},
                      AirspeedCase{1000, 1001, 100, 0}, AirspeedCase{1100, 100, 100, 122},
                      AirspeedCase{65535, 0, 100, 0}), // above 32768 counts as 0
    PrintedName());

TEST_F(AirDataTest, AirspeedFiltersSettle) {
  AirspeedRaw = 1000;
  Settings.AsiFilter = 2; // SLOW
  UpdateAirspeed();
  EXPECT_EQ(AirspeedMph, 61); // sqrt(250 x 15)
  Passes(100, UpdateAirspeed);
  EXPECT_EQ(AirspeedMph, 122);
}

TEST_F(AirDataTest, TrueAirspeedAndUnits) {
  Settings.AsiFilter = 0;
  AirspeedRaw = 2667; // sqrt(40005) = 200 mph
  BaroAltitudeFt = 10000;
  UpdateAirspeed();
  EXPECT_EQ(AirspeedMph, 200);
  EXPECT_EQ(TrueAirspeedMph, 200 + 100 * (200 * 175) / 100000);
  BaroAltitudeFt = -800;
  UpdateAirspeed();
  EXPECT_LT(TrueAirspeedMph, 200);

  BaroAltitudeFt = 0;
  Settings.SpeedUnit = 1;
  UpdateAirspeed();
  EXPECT_EQ(Airspeed, 200 * 1609 / 1000);
  EXPECT_EQ(TrueAirspeed, 200 * 1609 / 1000);
  Settings.SpeedUnit = 2;
  UpdateAirspeed();
  EXPECT_EQ(Airspeed, 200 * 869 / 1000);
}

TEST_F(AirDataTest, GlideRatio) {
  Settings.AsiFilter = 0;
  AirspeedRaw = 667; // sqrt(10005) = 100 mph
  VerticalSpeedFpm = -500;
  UpdateAirspeed();
  ASSERT_EQ(TrueAirspeedMph, 100);
  EXPECT_EQ(GlideRatio, 8800 * 10 / 500);
  VerticalSpeedFpm = 0; // level flight keeps the last ratio
  UpdateAirspeed();
  EXPECT_EQ(GlideRatio, 176);
  VerticalSpeedFpm = -10;
  UpdateAirspeed();
  EXPECT_EQ(GlideRatio, 999);
}

TEST_F(AirDataTest, AirspeedAlarms) {
  Settings.AsiFilter = 0;
  AirspeedRaw = 100; // 38 mph: above Vs1 (30), below Vne (220)
  UpdateAirspeed();
  EXPECT_EQ(ActiveAlarms & AlarmAirspeed, 0u);
  AirspeedRaw = 30; // 21 mph, below Vs1, but no flight runs
  UpdateAirspeed();
  EXPECT_EQ(ActiveAlarms & AlarmAirspeed, 0u);
  FlightRunning = 1;
  UpdateAirspeed();
  EXPECT_NE(ActiveAlarms & AlarmAirspeed, 0u);
  FlightRunning = 0;
  AirspeedRaw = 3300; // 222 mph
  UpdateAirspeed();
  EXPECT_NE(ActiveAlarms & AlarmAirspeed, 0u);
  EXPECT_EQ(MinMax.MaxAirspeed, 222);
  EXPECT_EQ(Flight.MaxAirspeed, 222);
}

TEST_F(AirDataTest, GForceFollowsItsInput) {
  GForceRaw = 25;
  UpdateGForce();
  GForceRaw = -10;
  UpdateGForce();
  EXPECT_EQ(GForce, -10);
  EXPECT_EQ(MinMax.MinGForce, -10);
  EXPECT_EQ(MinMax.MaxGForce, 25);
}

TEST(IntSqrtTest, FloorOfTheRoot) {
  const uint32_t cases[][2] = {
      {0, 0},    {1, 1},       {3, 1},       {4, 2},        {255, 15},
      {256, 16}, {61425, 247}, {65535, 255}, {491520, 701}, {(1u << 30) - 1, 32767}};
  for (const auto& c : cases) EXPECT_EQ(IntSqrt(c[0]), c[1]) << c[0];
}

} // namespace
