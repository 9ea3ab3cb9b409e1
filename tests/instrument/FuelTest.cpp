// Fuel levels, the fuel computer and the fuel-system type.
#include "MeasureFixture.h"
#include "support/ParamNames.h"

namespace {

class FuelTest : public MeasureFixture {};

TEST_F(FuelTest, FactorySettingsGiveTypeZero) {
  EXPECT_EQ(FuelSystemType, 0);
}

struct TypeCase {
  uint8_t flow1, flow2, flowMode, tank1, tank2;
  uint8_t type;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << "flows " << int(c.flow1) << int(c.flow2) << " mode " << int(c.flowMode) << " tanks "
      << int(c.tank1) << int(c.tank2);
}

// A case's flow senders and tanks set, and the fuel-system type selected from them.
template <class Case> void ApplyFuelCase(const Case& c) {
  Settings.Flow1On = c.flow1;
  Settings.Flow2On = c.flow2;
  Settings.FlowMode = c.flowMode;
  Settings.Tank1Mode = c.tank1;
  Settings.Tank2Mode = c.tank2;
  SelectFuelSystemType();
}

class FuelSystemTypeTest : public MeasureFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FuelSystemTypeTest, Derives) {
  const TypeCase& c = GetParam();
  ApplyFuelCase(c);
  EXPECT_EQ(FuelSystemType, c.type);
}

// Tank modes: 0 SENDER, 1 CALCULATED, 2 OFF; flow modes 0 DUAL, 1 DIFFERENTIAL, 2 SUMMATION.
INSTANTIATE_TEST_SUITE_P(
    Table, FuelSystemTypeTest,
    ::testing::Values(
        TypeCase{1, 0, 0, 0, 2, 0}, TypeCase{0, 1, 0, 2, 0, 1}, TypeCase{1, 0, 0, 1, 2, 0},
        TypeCase{0, 0, 0, 0, 2, 2}, TypeCase{0, 0, 0, 2, 0, 3}, TypeCase{0, 0, 0, 0, 0, 4},
        TypeCase{0, 0, 0, 1, 0, 9}, TypeCase{0, 0, 0, 2, 2, 9}, TypeCase{1, 0, 0, 2, 2, 5},
        TypeCase{0, 1, 0, 2, 2, 6}, TypeCase{1, 1, 0, 2, 2, 7}, TypeCase{1, 1, 1, 2, 2, 8},
        TypeCase{1, 1, 2, 2, 2, 8}, TypeCase{1, 1, 0, 0, 0, 10}, TypeCase{1, 1, 0, 0, 1, 10},
        TypeCase{1, 1, 1, 0, 0, 11}, TypeCase{1, 1, 2, 1, 0, 11}, TypeCase{1, 0, 0, 0, 0, 11},
        TypeCase{0, 1, 0, 0, 0, 11}, TypeCase{1, 1, 0, 0, 2, 9}, TypeCase{1, 1, 1, 0, 2, 12},
        TypeCase{1, 1, 2, 1, 2, 12}, TypeCase{1, 1, 0, 2, 0, 9}, TypeCase{1, 1, 1, 2, 1, 13},
        TypeCase{1, 0, 0, 1, 0, 14}, TypeCase{0, 1, 0, 0, 1, 14}, TypeCase{1, 0, 0, 2, 0, 9},
        TypeCase{0, 1, 0, 0, 2, 9}, TypeCase{1, 1, 0, 1, 1, 9}, TypeCase{1, 0, 0, 1, 1, 9},
        TypeCase{0, 0, 0, 1, 1, 9}, TypeCase{1, 0, 0, 7, 2, 9}, TypeCase{1, 1, 1, 7, 7, 9}),
    PrintedName());

TEST_F(FuelTest, BothTanksOffResetsTheLitreResolution) {
  Settings.TankLitreResolution = 1;
  Settings.Tank1Mode = 0;
  SelectFuelSystemType();
  EXPECT_EQ(Settings.TankLitreResolution, 1);
  Settings.Tank1Mode = 2;
  SelectFuelSystemType();
  EXPECT_EQ(FuelSystemType, 5);
  EXPECT_EQ(Settings.TankLitreResolution, 0);
}

TEST_F(FuelTest, OneSenderFeedingBothTanksSharesItsKFactor) {
  Settings.Flow1KFactor = 6500;
  Settings.Flow2KFactor = 7000;
  Settings.Tank1Mode = 1;
  Settings.Tank2Mode = 0;
  SelectFuelSystemType();
  EXPECT_EQ(FuelSystemType, 14);
  EXPECT_EQ(int{Settings.Flow2KFactor}, 6500);
  Settings.Flow1On = 0;
  Settings.Flow2On = 1;
  Settings.Flow2KFactor = 5000;
  SelectFuelSystemType();
  EXPECT_EQ(int{Settings.Flow1KFactor}, 5000);
}

struct LevelCase {
  uint16_t raw;
  uint16_t level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "raw " << c.raw;
}

class TankLevelTest : public MeasureFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TankLevelTest, FactoryFallingCalibration) {
  Settings.Tank1.Filter = 0;
  Tank1Raw = GetParam().raw;
  UpdateFuelLevel1();
  EXPECT_EQ(Tank1Level, GetParam().level);
  EXPECT_EQ(Tank1SenderReading, GetParam().raw);
}

INSTANTIATE_TEST_SUITE_P(Readings, TankLevelTest,
                         ::testing::Values(LevelCase{809, 0}, LevelCase{4000, 0},
                                           LevelCase{251, 45}, LevelCase{0, 45}, LevelCase{600, 13},
                                           LevelCase{680, 9}, LevelCase{700, 7},
                                           LevelCase{300, 36 + 9 * 56 / 105}),
                         PrintedName());

TEST_F(FuelTest, RisingCalibrationAndTankTwo) {
  const int16_t rising[6] = {100, 200, 300, 400, 500, 600};
  for (int i = 0; i < 6; ++i) Settings.Tank2.Calibration[i] = rising[i];
  Settings.Tank2.Filter = 0;
  Settings.Tank2Mode = 0;
  const uint16_t cases[][2] = {{100, 0}, {50, 0}, {600, 45}, {700, 45}, {350, 22}, {300, 18}};
  for (const auto& c : cases) {
    Tank2Raw = c[0];
    UpdateFuelLevel2();
    EXPECT_EQ(Tank2Level, c[1]) << c[0];
  }
}

TEST_F(FuelTest, LevelFilterSettles) {
  Tank1Raw = 600; // factory filter HIGH: 32 x state
  UpdateFuelLevel1();
  EXPECT_EQ(Tank1Level, 45); // the filter starts from 0: full
  Passes(300, UpdateFuelLevel1);
  EXPECT_EQ(Tank1Level, 13);
  for (uint8_t filter : {1, 2}) {
    Settings.Tank1.Filter = filter;
    Tank1Filter = 0;
    Passes(300, UpdateFuelLevel1);
    EXPECT_EQ(Tank1Level, 13) << int(filter);
  }
}

TEST_F(FuelTest, SenderFaultAndLowAlarm) {
  Settings.Tank1.Filter = 0;
  Tank1Raw = 4001;
  UpdateFuelLevel1();
  EXPECT_EQ(Tank1SenderFault, 1);
  EXPECT_EQ(Tank1Level, 0);
  EXPECT_NE(ActiveAlarms & AlarmTank1Low, 0u);
  Tank1Raw = 600; // 13, above the low limit 10
  UpdateFuelLevel1();
  EXPECT_EQ(Tank1SenderFault, 0);
  EXPECT_EQ(ActiveAlarms & AlarmTank1Low, 0u);
  Tank1Raw = 700; // 7
  UpdateFuelLevel1();
  EXPECT_NE(ActiveAlarms & AlarmTank1Low, 0u);
  Settings.Tank1Mode = 2; // OFF: the level stays, the alarm goes
  Tank1Raw = 251;
  UpdateFuelLevel1();
  EXPECT_EQ(Tank1Level, 7);
  EXPECT_EQ(ActiveAlarms & AlarmTank1Low, 0u);
  Settings.Tank2Mode = 0;
  Settings.Tank2.Filter = 0;
  Tank2Raw = 700;
  UpdateFuelLevel2();
  EXPECT_NE(ActiveAlarms & AlarmTank2Low, 0u);
}

TEST_F(FuelTest, FlowFromPulses) {
  Flow1Raw = 10; // pulses per second with the 1 s measuring period, K-factor 7000
  UpdateFuelComputer();
  EXPECT_EQ(FuelFlow1, 36000 * 10 / 7000); // 5.1 L/h
  EXPECT_EQ(Flow1Pulses, 10);
  FlowPeriod[0] = 100000;
  UpdateFuelComputer();
  EXPECT_EQ(FuelFlow1, 0);
  FlowPeriod[0] = 0;
  UpdateFuelComputer();
  EXPECT_EQ(FuelFlow1, 0);
  FlowPeriod[0] = 5000; // half a second
  UpdateFuelComputer();
  EXPECT_EQ(FuelFlow1, 72000 * 10 / 7000);
}

TEST_F(FuelTest, InjectorInputs) {
  Settings.FuelSenderMode = 1;
  UpdateFuelComputer();
  EXPECT_EQ(Flow1Pulses, 0);
  Settings.InjectorType = 1; // HIGH
  UpdateFuelComputer();
  EXPECT_EQ(Flow1Pulses, 1000);
  Flow1InjectorRaw = 1200; // above 1000 counts as 0
  UpdateFuelComputer();
  EXPECT_EQ(Flow1Pulses, 1000);
  Flow1InjectorRaw = 300;
  UpdateFuelComputer();
  EXPECT_EQ(Flow1Pulses, 700);
  EXPECT_EQ(ScaleFuelFactor(7000), 70000u);
  EXPECT_EQ(FuelFlow1, 36000 * 700 / 70000);
}

TEST_F(FuelTest, ScaleFuelFactorByUnit) {
  EXPECT_EQ(ScaleFuelFactor(7000), 7000u);
  Settings.FuelUnit = 3; // gallons
  EXPECT_EQ(ScaleFuelFactor(7000), 7000u * 37854 / 10000);
  Settings.FuelSenderMode = 1;
  EXPECT_EQ(ScaleFuelFactor(65535), 655350ull * 37854 / 10000); // no 32-bit wrap
  Settings.FuelUnit = 4;
  EXPECT_EQ(ScaleFuelFactor(65535), 655350u);
}

// The totals against elapsed ticks: 1/900 hour of flow per 40 ticks, however many passes.
struct TotalsCase {
  uint32_t ticks;
  int passesPerTick;
};

void PrintTo(const TotalsCase& c, std::ostream* os) {
  *os << c.ticks << " ticks, " << c.passesPerTick << " passes each";
}

class FuelTotalsTest : public MeasureFixture, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(FuelTotalsTest, FollowElapsedTicks) {
  Flow1Raw = 1000; // 514.2 L/h with K 7000
  const int64_t perPeriod = 7000 * (36000 * 1000 / 7000) / 9000;
  for (uint32_t t = 1; t <= GetParam().ticks; ++t) {
    TickCount = t;
    Passes(GetParam().passesPerTick, UpdateFuelComputer);
  }
  const uint32_t periods = GetParam().ticks / 40;
  EXPECT_EQ(FuelUsed1, perPeriod * periods);
  EXPECT_EQ(FuelUsedShown1, perPeriod * periods / 7000);
  EXPECT_EQ(FuelUsed2, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, FuelTotalsTest,
                         ::testing::Values(TotalsCase{39, 50}, TotalsCase{40, 1},
                                           TotalsCase{400, 1}, TotalsCase{400, 7},
                                           TotalsCase{36000, 1}),
                         PrintedName());

TEST_F(FuelTest, OneHourOfFlowUsesTheHourlyAmount) {
  Flow1Raw = 1000;
  TickCount = 36000; // one hour of ticks, caught up in one pass
  UpdateFuelComputer();
  EXPECT_EQ(FuelUsedShown1, 514u); // 514.2 L/h
  EXPECT_EQ(FuelTickMark, 36000u);
  UpdateFuelComputer();
  EXPECT_EQ(FuelUsedShown1, 514u);
}

TEST_F(FuelTest, TicksBeforeTheClockStartAddNothing) {
  Flow1Raw = 1000;
  TickCount = 100000; // the instrument was off
  StartFuelClock();
  UpdateFuelComputer();
  EXPECT_EQ(FuelUsed1, 0u);
  TickCount += 40;
  UpdateFuelComputer();
  EXPECT_EQ(FuelUsed1, 3999u);
}

TEST_F(FuelTest, GallonTotalsInTenths) {
  Settings.FuelUnit = 1;
  Flow1Raw = 1000;
  const uint32_t k = 7000u * 37854 / 10000;
  UpdateFuelComputer();
  EXPECT_EQ(FuelFlow1, 36000u * 1000 / k); // 0.1 gal/h
  TickCount = 36000;
  UpdateFuelComputer();
  const uint32_t perPeriod = k * FuelFlow1 / 9000;
  EXPECT_EQ(FuelUsed1, perPeriod * 900 * 10);
  EXPECT_EQ(FuelUsedShown1, perPeriod * 900 * 10 / k); // 0.1 gallon
  EXPECT_NEAR(FuelUsedShown1, FuelFlow1, 1);
}

TEST_F(FuelTest, CalculatedTankDrains) {
  Settings.Tank1Mode = 1;
  SelectFuelSystemType();
  ASSERT_EQ(FuelSystemType, 0);
  FuelRemaining1 = 45 * 7000; // full, in pulses
  Flow1Raw = 100;             // 51.4 L/h: 399 pulses per 4 s
  UpdateFuelComputer();
  EXPECT_EQ(Tank1Level, 45);
  const uint32_t hooks = StoreHookCalls[HookFuelDataChanged];
  TickCount = 400;
  UpdateFuelComputer();
  EXPECT_EQ(FuelRemaining1, 315000 - 3990);
  EXPECT_EQ(Tank1Level, 44); // RoundTenth(444)
  EXPECT_GT(StoreHookCalls[HookFuelDataChanged], hooks);
  TickCount = 400 + 40 * 900; // an hour later: empty, never negative
  UpdateFuelComputer();
  EXPECT_EQ(FuelRemaining1, 0);
  EXPECT_EQ(Tank1Level, 0);
}

TEST_F(FuelTest, CalculatedLevelInTenthsAndAtMostTheSize) {
  Settings.Tank1Mode = 1;
  Settings.TankLitreResolution = 1;
  Settings.Tank1.Size = 450; // 45.0 L
  FuelRemaining1 = 100 * 7000;
  UpdateFuelComputer();
  EXPECT_EQ(Tank1Level, 450);
  FuelRemaining1 = 12345;
  UpdateFuelComputer();
  EXPECT_EQ(Tank1Level, 18);  // RoundTenth(176)
  FuelRemaining1 = INT32_MAX; // no overflow of the scaled contents
  UpdateFuelComputer();
  EXPECT_EQ(Tank1Level, 450);
}

TEST_F(FuelTest, DifferentialFlowsOnTwoCalculatedSides) {
  // Two senders DIFFERENTIAL, tank 1 CALCULATED, tank 2 OFF: type 12, net flow 1 - 2.
  Settings.Flow2On = 1;
  Settings.FlowMode = 1;
  Settings.Tank1Mode = 1;
  SelectFuelSystemType();
  ASSERT_EQ(FuelSystemType, 12);
  FuelRemaining1 = 100000;
  Flow1Raw = 1000;
  Flow2Raw = 400; // return flow
  TickCount = 40;
  UpdateFuelComputer();
  const int64_t d1 = 7000 * FuelFlow1 / 9000, c = 7000 * FuelFlow2 / 9000;
  EXPECT_EQ(FuelRemaining1, 100000 - d1 + c);
  Settings.FlowMode = 2; // SUMMATION
  TickCount = 80;
  UpdateFuelComputer();
  EXPECT_EQ(FuelRemaining1, 100000 - d1 + c - d1 - c);

  // Type 13: tank 2 CALCULATED alone.
  Settings.FlowMode = 1;
  Settings.Tank1Mode = 2;
  Settings.Tank2Mode = 1;
  SelectFuelSystemType();
  ASSERT_EQ(FuelSystemType, 13);
  FuelRemaining2 = 100000;
  TickCount = 120;
  UpdateFuelComputer();
  const int64_t d2 = 7000 * FuelFlow2 / 9000, c2 = 7000 * FuelFlow1 / 9000;
  EXPECT_EQ(FuelRemaining2, 100000 - c2 + d2);
}

TEST_F(FuelTest, ZeroKFactorsAndHugeFlowsStayInRange) {
  Settings.Flow1KFactor = 0;
  Flow1Raw = 65535;
  TickCount = 4000;
  UpdateFuelComputer();
  EXPECT_EQ(FuelFlow1, 0);
  EXPECT_EQ(FuelUsedShown1, 0u);
  Settings.Flow1KFactor = 1;
  UpdateFuelComputer();
  EXPECT_EQ(FuelFlow1, 65535); // saturated, not wrapped
  Settings.FuelSenderMode = 1;
  Settings.Flow1KFactor = 65535;
  Settings.InjectorType = 1;
  FuelUsed1 = UINT32_MAX - 5;
  TickCount = 400000;
  UpdateFuelComputer();
  EXPECT_EQ(FuelUsed1, UINT32_MAX);
}

TEST_F(FuelTest, RangeAndEndurance) {
  Flow1Raw = 10; // 5.1 L/h
  Tank1Level = 40;
  TrueAirspeedMph = 100; // no valid GPS: the true airspeed
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 100 * 40 * 10 / 51);
  EXPECT_EQ(FuelEndurance, 40 * 600 / 51);
  Settings.FuelUnit = 4; // km
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 160 * 40 * 10 / 51);
  Settings.FuelUnit = 2; // nautical miles
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 86 * 40 * 10 / 51);
  Settings.TankLitreResolution = 1; // 4.0 L in tenths
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 86 * 40 / 51);
  EXPECT_EQ(FuelEndurance, 40 * 60 / 51);
}

TEST_F(FuelTest, RangeFromGroundSpeedWhileTheGpsIsValid) {
  Flow1Raw = 10;
  Tank1Level = 40;
  TrueAirspeedMph = 100;
  Gps.GroundSpeedMph = 120;
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 100 * 40 * 10 / 51); // no fix: the true airspeed
  GpsValid = 1;
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 120 * 40 * 10 / 51);
  Settings.FuelSpeedSource = 0;
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 100 * 40 * 10 / 51);
}

TEST_F(FuelTest, RangeUnknownWithoutFlowAndZeroWithoutFuel) {
  Tank1Level = 40;
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 65535);
  EXPECT_EQ(FuelEndurance, 65535);
  Settings.Tank1AddToRange = 0;
  Flow1Raw = 10;
  UpdateFuelComputer();
  EXPECT_EQ(FuelRange, 0);
  EXPECT_EQ(FuelEndurance, 0);
}

TEST_F(FuelTest, RangeSaturates) {
  Settings.Flow1KFactor = 60000;
  Flow1Raw = 2; // 0.1 L/h
  Tank1Level = 30000;
  TrueAirspeedMph = 250;
  UpdateFuelComputer();
  ASSERT_EQ(FuelFlow1, 1);
  EXPECT_EQ(FuelRange, 65535);
  EXPECT_EQ(FuelEndurance, 65535);
}

// The flow and the tank quantity each fuel-system type computes its range from, with
// flow 1 at 51.4 L/h, flow 2 at 20.5 L/h, tank 1 holding 40 L and tank 2 25 L (read from
// the level senders or, for a CALCULATED tank, from its remaining pulses).
struct RangeCase {
  uint8_t flow1, flow2, flowMode, tank1, tank2;
  uint8_t type;
  int32_t flow, quantity; // 0.1 L/h, L
};

void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << "type " << int(c.type) << " flows " << int(c.flow1) << int(c.flow2) << " mode "
      << int(c.flowMode) << " tanks " << int(c.tank1) << int(c.tank2);
}

class FuelRangeTest : public MeasureFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FuelRangeTest, TakesTheFlowAndTanksOfTheType) {
  const RangeCase& c = GetParam();
  ApplyFuelCase(c);
  ASSERT_EQ(FuelSystemType, c.type);
  Flow1Raw = 100;
  Flow2Raw = 40;
  Tank1Level = 40;
  Tank2Level = 25;
  FuelRemaining1 = 40 * 7000;
  FuelRemaining2 = 25 * 7000;
  TrueAirspeedMph = 100;
  NavActive = 1;
  TargetDistance = 100; // km: 62 sm, 62 hundredths of an hour at 100 mph
  UpdateFuelComputer();
  ASSERT_EQ(FuelFlow1, 514);
  ASSERT_EQ(FuelFlow2, 205);
  EXPECT_EQ(FuelEndurance, c.quantity == 0 ? 0 : c.quantity * 600 / c.flow);
  EXPECT_EQ(FuelRange, c.quantity == 0 ? 0 : 100 * c.quantity * 10 / c.flow);
  EXPECT_EQ(FuelAtWaypoint, c.quantity - 62 * c.flow / 1000);
}

// Tank modes: 0 SENDER, 1 CALCULATED, 2 OFF; flow modes 0 DUAL, 1 DIFFERENTIAL, 2 SUMMATION.
// The types without a tank fed by a flow have neither flow nor quantity.
INSTANTIATE_TEST_SUITE_P(
    Types, FuelRangeTest,
    ::testing::Values(RangeCase{1, 0, 0, 0, 2, 0, 514, 40}, RangeCase{0, 1, 0, 2, 0, 1, 205, 25},
                      RangeCase{0, 0, 0, 0, 2, 2, 0, 0}, RangeCase{0, 0, 0, 0, 0, 4, 0, 0},
                      RangeCase{1, 0, 0, 2, 2, 5, 0, 0}, RangeCase{0, 1, 0, 2, 2, 6, 0, 0},
                      RangeCase{1, 1, 0, 2, 2, 7, 0, 0}, RangeCase{1, 1, 1, 2, 2, 8, 0, 0},
                      RangeCase{1, 1, 0, 1, 1, 9, 0, 0}, RangeCase{1, 1, 0, 0, 1, 10, 719, 65},
                      RangeCase{1, 1, 1, 0, 0, 11, 309, 65}, RangeCase{1, 1, 2, 0, 1, 11, 719, 40},
                      RangeCase{1, 1, 1, 1, 0, 11, 309, 25}, RangeCase{1, 0, 0, 0, 0, 11, 514, 65},
                      RangeCase{0, 1, 0, 0, 0, 11, 205, 65}, RangeCase{1, 1, 1, 0, 2, 12, 309, 40},
                      RangeCase{1, 1, 1, 2, 1, 13, 309, 25}, RangeCase{1, 0, 0, 1, 0, 14, 514, 65},
                      RangeCase{0, 1, 0, 0, 1, 14, 205, 65}),
    PrintedName());

struct WaypointCase {
  uint8_t fuelUnit;
  uint8_t tenths;
  uint16_t level;
  int32_t expected;
};

void PrintTo(const WaypointCase& c, std::ostream* os) {
  *os << "fuel unit " << int(c.fuelUnit) << " tenths " << int(c.tenths);
}

class FuelAtWaypointTest : public MeasureFixture,
                           public ::testing::WithParamInterface<WaypointCase> {};

TEST_P(FuelAtWaypointTest, SubtractsInTheTankUnit) {
  Settings.FuelUnit = GetParam().fuelUnit;
  Settings.TankLitreResolution = GetParam().tenths;
  Flow1Raw = 100; // 51.4 L/h (or 13.5 gal/h with a gallon unit)
  Tank1Level = GetParam().level;
  TrueAirspeedMph = 100;
  NavActive = 1;
  TargetDistance = 100; // km
  UpdateFuelComputer();
  EXPECT_EQ(FuelAtWaypoint, GetParam().expected);
}

// 100 km: 62 sm, 53 nm or 100 km; 100 mph: 100 mph, 86 knots or 160 km/h.
INSTANTIATE_TEST_SUITE_P(
    Units, FuelAtWaypointTest,
    ::testing::Values(WaypointCase{0, 0, 40, 40 - (62 * 100 / 100) * 514 / 1000},
                      WaypointCase{0, 1, 400, 400 - (62 * 100 / 100) * 514 / 100},
                      WaypointCase{4, 0, 40, 40 - (100 * 100 / 160) * 514 / 1000},
                      WaypointCase{2, 0, 40, 40 - (53 * 100 / 86) * 514 / 1000},
                      WaypointCase{3, 0, 400, 400 - (53 * 100 / 86) * 135 / 100},
                      WaypointCase{1, 0, 20, 20 - (62 * 100 / 100) * 135 / 100}),
    PrintedName());

TEST_F(FuelTest, FuelAtWaypointKeepsItsValueWithoutDestination) {
  Flow1Raw = 100;
  Tank1Level = 40;
  TrueAirspeedMph = 100;
  FuelAtWaypoint = 17;
  UpdateFuelComputer();
  EXPECT_EQ(FuelAtWaypoint, 17);
  NavActive = 1;
  TrueAirspeedMph = 0; // no speed: unchanged too
  UpdateFuelComputer();
  EXPECT_EQ(FuelAtWaypoint, 17);
}

} // namespace
