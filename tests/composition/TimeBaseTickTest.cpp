// The time base's tick: the tick counters, the blink phase, the one-second step and what
// it counts.
#include "instrument/AirData.h"
#include "instrument/AltitudeEncoder.h"
#include "instrument/RawInputs.h"
#include "instrument/StoreHooks.h"
#include "support/HostFixture.h"

namespace {

// Fixture for the tick tests: the default Settings are loaded before each test, so tests that read
// Settings.HobbsMinimumRpm or Settings.FlightDetectMinAsi see those defaults.
class TimeBase : public HostTest {
protected:
  TimeBase() { SetFactoryDefaults(); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) core.Timer1Timer();
  }
  // One one-second step is ten Timer1Timer ticks, as the first test checks: nine ticks leave
  // PopupBCountdown alone, and the tenth steps it.
  void Steps(int n) { Ticks(10 * n); }
};

TEST_F(TimeBase, OneSecondStepRunsOnTheTenthTick) {
  // PopupACountdown starts at 1 so the first step takes it to 0, and the second step shows that it
  // stays there.
  PopupBCountdown = 5;
  PopupACountdown = 1;
  Ticks(9);
  EXPECT_EQ(PopupBCountdown, 5);
  Ticks(1);
  EXPECT_EQ(TickCount, 10u);
  EXPECT_EQ(PopupBCountdown, 4);
  EXPECT_EQ(PopupACountdown, 0);
  Ticks(10);
  EXPECT_EQ(PopupACountdown, 0); // stops at 0
  EXPECT_EQ(PopupBCountdown, 3);
}

// Over 45 ticks the phase flips at TickCount 11, 22, 33 and 44, so there are four changes and none
// on the tenth tick of a step.
TEST_F(TimeBase, BlinkPhaseTogglesEveryElevenTicks) {
  std::vector<uint32_t> changes;
  uint8_t last = BlinkPhase;
  for (int i = 0; i < 45; ++i) {
    core.Timer1Timer();
    if (BlinkPhase != last) changes.push_back(TickCount);
    last = BlinkPhase;
  }
  EXPECT_EQ(changes, (std::vector<uint32_t>{11, 22, 33, 44}));
}

// Unlike the popup countdowns, this one runs per tick: 3 becomes 1 after two ticks, and five more
// ticks leave it at 0.
TEST_F(TimeBase, CommandTimeoutCountsDownEveryTickAndStopsAtZero) {
  CommandTimeout = 3;
  Ticks(2);
  EXPECT_EQ(CommandTimeout, 1);
  Ticks(5);
  EXPECT_EQ(CommandTimeout, 0);
}

// The pattern has a period of eight steps: set on steps 1 to 3, clear on steps 4 to 8, then the
// same again.
TEST_F(TimeBase, SlowBlinkIsSetForThreeStepsThenClearForFive) {
  std::string pattern;
  for (int i = 0; i < 16; ++i) {
    Steps(1);
    pattern += static_cast<char>('0' + SlowBlink);
  }
  EXPECT_EQ(pattern, "1110000011100000");
}

// The timer starts at 1 and counts down, so the first step reaches 0 and the next two hold it
// there. Counting up, two steps give 2. Once TimerShown is cleared, it stands still even though
// TimerRunning is still set.
TEST_F(TimeBase, UserTimerCountsOnlyWhileShownAndRunning) {
  TimerValue = 1;
  TimerShown = 1;
  TimerRunning = 1;
  Steps(3);
  EXPECT_EQ(TimerValue, 0u); // a count-down stops at 0
  TimerCountUp = 1;
  Steps(2);
  EXPECT_EQ(TimerValue, 2u);
  TimerShown = 0;
  Steps(2);
  EXPECT_EQ(TimerValue, 2u);
}

// With CompassTimeout at 1, the first step uses up the timeout and leaves CompassValid set; the
// second step finds no timeout and clears it.
TEST_F(TimeBase, CompassValidIsClearedByEveryStepWithoutATimeout) {
  CompassValid = 1;
  CompassTimeout = 1;
  Steps(1);
  EXPECT_EQ(CompassValid, 1);
  Steps(1);
  EXPECT_EQ(CompassValid, 0);
}

// A hundredth of an hour is 36 seconds, or 36 steps. Rpm exactly at the minimum counts as running.
// The maintenance timer loses a minute every 60 steps (1:00 becomes 0:59), and 3600 steps make a
// full hour, which carries into HobbsHours and resets the hundredths.
TEST_F(TimeBase, HobbsGainsAHundredthEvery36StepsWithTheEngineRunning) {
  EngineUnitPresent = 1;
  Rpm1 = static_cast<int32_t>(Settings.HobbsMinimumRpm);
  MaintenanceHours = 1;
  MaintenanceMinutes = 0;
  Steps(35);
  EXPECT_EQ(HobbsHundredths, 0);
  Steps(1);
  EXPECT_EQ(HobbsHundredths, 1);
  Steps(24); // 60 steps: one minute off the maintenance timer
  EXPECT_EQ(MaintenanceHours, 0);
  EXPECT_EQ(MaintenanceMinutes, 59);
  Steps(3600 - 60); // 100 hundredths
  EXPECT_EQ(HobbsHours, 1);
  EXPECT_EQ(HobbsHundredths, 0);
}

// At 10000 hours the carry is dropped, but the hundredths still wrap from 99 to 0.
TEST_F(TimeBase, HobbsHoursStopAt10000WhileTheHundredthsCycle) {
  EngineUnitPresent = 1;
  Rpm1 = 5000;
  HobbsHours = 10000;
  HobbsHundredths = 99;
  Steps(36);
  EXPECT_EQ(HobbsHours, 10000);
  EXPECT_EQ(HobbsHundredths, 0);
}

// Both an engine unit and Rpm1 at or above the minimum are needed; one rpm short keeps the
// maintenance minutes at 10.
TEST_F(TimeBase, HourMetersStandStillWithoutEngineOrBelowMinimumRpm) {
  EngineUnitPresent = 0;
  Rpm1 = 5000;
  MaintenanceMinutes = 10;
  Steps(120);
  EXPECT_EQ(HobbsHundredths, 0);
  EXPECT_EQ(MaintenanceMinutes, 10);
  EngineUnitPresent = 1;
  Rpm1 = static_cast<int32_t>(Settings.HobbsMinimumRpm) - 1;
  Steps(120);
  EXPECT_EQ(MaintenanceMinutes, 10);
}

TEST_F(TimeBase, ExpiredTimersStayAtZero) {
  EngineUnitPresent = 1;
  Rpm1 = 5000;
  Airspeed = 200;
  MaintenanceHours = MaintenanceMinutes = 0;
  AirframeHours = AirframeMinutes = 0;
  Steps(130);
  EXPECT_EQ(MaintenanceHours, 0);
  EXPECT_EQ(MaintenanceMinutes, 0);
  EXPECT_EQ(AirframeHours, 0);
  EXPECT_EQ(AirframeMinutes, 0);
}

// The hook fires once per flown minute even though the airframe timer is already 0:00: 120 steps
// give two calls, and 60 steps with no airspeed add none.
TEST_F(TimeBase, TheAirframeHookIsCalledEachFlownMinuteAlsoAtZero) {
  Airspeed = 200;
  AirframeHours = AirframeMinutes = 0;
  ClearStoreHookCalls();
  Steps(120);
  EXPECT_EQ(StoreHookCalls[HookAirframeTimerChanged], 2u);
  Airspeed = 0;
  Steps(60);
  EXPECT_EQ(StoreHookCalls[HookAirframeTimerChanged], 2u);
}

// Power-on must not reset the time base, so the tick count and blink phase are the same before and
// after.
TEST_F(TimeBase, PowerOnLeavesTheCountersRunning) {
  Steps(3);
  const uint32_t ticks = TickCount;
  const uint8_t blink = BlinkPhase;
  PowerOnAndRun(1);
  EXPECT_EQ(TickCount, ticks);
  EXPECT_EQ(BlinkPhase, blink);
}

// Airspeed equal to FlightDetectMinAsi counts as flight, so two minutes take 2:01 to 1:59. One
// knot less stops the count.
TEST_F(TimeBase, AirframeTimerCountsDownInFlight) {
  Airspeed = Settings.FlightDetectMinAsi;
  AirframeHours = 2;
  AirframeMinutes = 1;
  Steps(120);
  EXPECT_EQ(AirframeHours, 1);
  EXPECT_EQ(AirframeMinutes, 59);
  Airspeed = Settings.FlightDetectMinAsi - 1;
  Steps(120);
  EXPECT_EQ(AirframeMinutes, 59);
}

// One scan configuration: the home screen, the EGT and CHT modes and scan-time indexes, the
// channel counts, and how many steps to run.
struct ScanCase {
  const char* name;
  uint8_t screen, egtMode, chtMode, egtScanTime, chtScanTime, egt, cht;
  int steps;
  // EngineBarGroup, EgtScanChannel, ChtScanChannel after each step, as "g:e:c"
  std::vector<std::string> expected;
};
// Gives gtest the case name to print instead of the raw bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name;
}

class EngineScan : public TimeBase, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(EngineScan, StepsTheBarsAsConfigured) {
  const ScanCase& c = GetParam();
  HomeScreenIndex = c.screen;
  Settings.EgtMode = c.egtMode;
  Settings.ChtMode = c.chtMode;
  Settings.EgtScanTime = c.egtScanTime;
  Settings.ChtScanTime = c.chtScanTime;
  Settings.EgtChannels = c.egt;
  Settings.ChtChannels = c.cht;
  // CHT scan channels are numbered after the EGT ones: with 4 EGT channels, the first CHT channel
  // is 4, as the expected strings show.
  ChtScanChannel = c.egt;
  std::vector<std::string> seen;
  for (int i = 0; i < c.steps; ++i) {
    Steps(1);
    seen.push_back(std::to_string(EngineBarGroup) + ":" + std::to_string(EgtScanChannel) + ":" +
                   std::to_string(ChtScanChannel));
  }
  EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EngineScan,
    ::testing::Values(
        // Scanning 4 EGT channels at 3 s on screen 1, then the CHT group (2 channels, 1 s).
        ScanCase{"ScanningEgtThenCht",
                 1,
                 1,
                 1,
                 1,
                 0,
                 4,
                 2,
                 14,
                 {"0:0:4", "0:0:4", "0:1:4", "0:1:4", "0:1:4", "0:2:4", "0:2:4", "0:2:4", "0:3:4",
                  "0:3:4", "0:3:4", "1:0:4", "1:0:5", "0:0:4"}},
        // Both groups HIGHEST on screen 4: five steps each.
        ScanCase{"HighestAlternatesEveryFive",
                 4,
                 0,
                 0,
                 0,
                 0,
                 4,
                 4,
                 11,
                 {"0:0:4", "0:0:4", "0:0:4", "0:0:4", "1:0:4", "1:0:4", "1:0:4", "1:0:4", "1:0:4",
                  "0:0:4", "0:0:4"}},
        // Screen 5 shows both: each scan wraps within its group.
        ScanCase{
            "BothShownWrapInGroup", 5, 1, 1, 0, 0, 2, 2, 4, {"0:1:3", "0:0:2", "0:1:3", "0:0:2"}},
        // Other screens do not scan.
        ScanCase{"NoScanOnScreen0", 0, 1, 1, 0, 0, 4, 4, 3, {"0:0:4", "0:0:4", "0:0:4"}},
        // A recalled scan time outside the dwell table takes its first entry (1 s).
        ScanCase{"ScanTimeOutsideTable", 5, 1, 0, 200, 0, 3, 2, 3, {"0:1:3", "0:2:3", "0:0:3"}},
        // Channel counts beyond the 12 thermocouples are limited to them.
        ScanCase{
            "ChannelsLimitedToTwelve", 5, 1, 1, 0, 0, 10, 10, 3, {"0:1:11", "0:2:10", "0:3:11"}}),
    [](const auto& info) { return info.param.name; });

} // namespace

namespace {

// Settings.AltitudeSerialOutput 2 writes nothing to the memo. With output 1, each step sends the
// sentence built on the step before and then builds a new one. The cleared AltitudeSentence gives
// an empty first line, then "ALT 01500\r" built at 1500 ft, then "ALT 01600\r" at 1600 ft, while
// 1700 ft is not sent yet.
TEST_F(TimeBase, TheAltitudeLineIsTheSentenceOfTheStepBefore) {
  Settings.AltitudeSerialOutput = 2; // COM2: no line
  Settings.AltitudeSerialProtocol = 2;
  Settings.AltitudeSerialResolution = 0;
  PressureAltitudeFt = 1500;
  Steps(2);
  EXPECT_TRUE(host.memo.empty());
  Settings.AltitudeSerialOutput = 1;
  AltitudeSentence[0] = 0;
  Steps(1);
  PressureAltitudeFt = 1600;
  Steps(1);
  PressureAltitudeFt = 1700;
  Steps(1);
  const std::vector<std::string> expected = {"", "ALT 01500\r", "ALT 01600\r"};
  EXPECT_EQ(host.memo, expected);
}

} // namespace
