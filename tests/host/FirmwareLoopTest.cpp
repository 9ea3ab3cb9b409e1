// The firmware loop as the host runs it: window creation, the lamp and the controls copied
// before the page, the attitude path, the firmware's waits, and the ways the loop stops and
// restarts.
#include "composition/HomePage.h"
#include "instrument/GpsBinaryRecords.h"
#include "instrument/GpsState.h"
#include "instrument/RawInputs.h"
#include "screens/AttitudeIndicator.h"
#include "support/FrameChecks.h"
#include "support/HostFixture.h"

namespace {

TEST_F(Loop, WindowCreationGivesAZeroedFrameAndTheHomePage) {
  for (int i = 0; i < ScreenBytes; ++i) ASSERT_EQ(FrameBuffer[i], 0) << i;
  EXPECT_EQ(CurrentPage, &ShowHomePage);
  EXPECT_EQ(PreviousPage, &ShowHomePage);
}

// ProbePage records what the host had done when the page ran. The checks below therefore show the
// order: one lamp set and no frame presented before the page, then one present and one pump after
// it.
TEST_F(Loop, APassSetsTheLampAndSwitchesBeforeThePageThenPresents) {
  CurrentPage = ProbePage;
  AlarmShown = 1;
  // With box 1 cleared and box 4 checked, Probe.ahrs reads 0 and Probe.engine reads 1. Box 5
  // raises alarm bit 0x2000, as the CO alarm test below also checks.
  core.SetCheckBox(1, false);
  core.SetCheckBox(4, true);
  core.SetCheckBox(5, true);
  core.KeyClick(6);
  core.RunPass();
  EXPECT_EQ(Probe.lampSetsBefore, 1);
  EXPECT_TRUE(host.lampRed);
  EXPECT_EQ(Probe.presentedBefore, 0);
  EXPECT_EQ(host.presented, 1);
  EXPECT_EQ(host.pumps, 1);
  EXPECT_EQ(PixelOf(host.lastFrame.data(), 5, 7), 42);
  EXPECT_EQ(Probe.ahrs, 0);
  EXPECT_EQ(Probe.engine, 1);
  EXPECT_EQ(Probe.alarms & 0x2000, 0x2000u);
  EXPECT_EQ(Probe.key, 6);
  // With AlarmShown cleared, the next pass leaves the lamp not red, so the lamp follows the flag
  // on every pass.
  AlarmShown = 0;
  core.RunPass();
  EXPECT_FALSE(host.lampRed);
}

struct SwitchCase {
  int box;
  bool checked;
  uint8_t* flag;
  uint8_t value;
};

TEST_F(Loop, CheckBoxesReachTheirFlagsEveryPass) {
  CurrentPage = OtherPage;
  // Box 6 works inverted: checked gives CoUnitFault 0 and cleared gives 1. Every other box copies
  // its state straight to its flag.
  const SwitchCase cases[] = {
      {7, true, &AlarmsEnabled, 1},     {7, false, &AlarmsEnabled, 0},
      {6, true, &CoUnitFault, 0},       {6, false, &CoUnitFault, 1},
      {1, true, &AhrsValid, 1},         {1, false, &AhrsValid, 0},
      {2, true, &CompassValid, 1},      {2, false, &CompassValid, 0},
      {3, true, &SdCardPresent, 1},     {3, false, &SdCardPresent, 0},
      {4, true, &EngineUnitPresent, 1}, {4, false, &EngineUnitPresent, 0},
  };
  for (const SwitchCase& c : cases) {
    // Each flag is set to 7 before the pass. No row expects 7, so a pass that skipped the write
    // fails the check.
    core.SetCheckBox(c.box, c.checked);
    *c.flag = 7;
    core.RunPass();
    EXPECT_EQ(*c.flag, c.value) << "CheckBox" << c.box << " " << c.checked;
  }
}

TEST_F(Loop, TheCoAlarmBitFollowsItsBoxAndClearsItsAcknowledgement) {
  CurrentPage = OtherPage;
  core.SetCheckBox(5, true);
  core.RunPass();
  EXPECT_EQ(ActiveAlarms & 0x2000, 0x2000u);
  AcknowledgedAlarms = 0x2000 | 0x40000; // bit 18: nothing else touches it
  // Clearing box 5 drops bit 0x2000 from both words while bit 18 survives. The acknowledgement is
  // cleared by mask, not by zeroing AcknowledgedAlarms.
  core.SetCheckBox(5, false);
  core.RunPass();
  EXPECT_EQ(ActiveAlarms & 0x2000, 0u);
  EXPECT_EQ(AcknowledgedAlarms, 0x40000u);
}

TEST_F(Loop, OffEndsTheLoopAfterThePassInProgress) {
  PowerOnAndRun(3);
  // There is one lamp set per pass, so a count of 3 shows no pass ran after the stop.
  EXPECT_EQ(host.lampSets, 3);
  EXPECT_FALSE(core.Running());
}

TEST_F(Loop, OffDuringTheStartupScreensLetsThemRunThenNoPassRuns) {
  // The stop at pump 2 falls during the splash, and the key at pump 5 ends the splash. Both boxes
  // then run their full frame limits, and with no pass after them lampSets stays 0.
  host.onPump = [&](long n) {
    if (n == 2) core.RequestStop();
    if (n == 5) core.KeyClick(1); // ends the splash
  };
  core.Button1Click();
  EXPECT_EQ(host.lampSets, 0);
  EXPECT_EQ(host.presented, 5 + MaintenanceBoxFrames + AirframeBoxFrames);
}

TEST_F(Loop, OnWhileRunningRestartsPowerOnInTheSameLoop) {
  // depth tracks nesting inside onPump. A maximum of 1 shows that the second Button1Click did not
  // power on inside the pump.
  int depth = 0, maxDepth = 0;
  bool restarted = false;
  StartupKeys startup(host, core);
  host.onPump = [&](long) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    const bool afterPass = startup();
    if (afterPass && host.lampSets == 2 && !restarted) {
      restarted = true;
      // CompassFilter is zeroed here so that reading 3 at the end proves power-on ran a second
      // time.
      Settings.CompassFilter = 0;
      core.Button1Click(); // returns at once: the running loop powers on again
    }
    // Stopping at the fourth lamp set gives passes 1 and 2, the restart's three start-up frames,
    // then passes 3 and 4.
    if (host.lampSets == 4) core.RequestStop();
    --depth;
  };
  core.Button1Click();
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(Settings.CompassFilter, 3); // power-on ran again
  // 3 start-up frames, 2 passes, 3 start-up frames again, then passes 3 and 4.
  EXPECT_EQ(host.presented, 3 + 2 + 3 + 2);
  EXPECT_FALSE(core.Running());
}

TEST_F(Loop, OnDuringTheStartupScreensStartsThemAgain) {
  // On at pump 3 restarts the start-up screens. From pump 4, key 1 is sent whenever none is
  // pending, until the first pass stops the loop: 3 + 3 + 1 presents.
  host.onPump = [&](long n) {
    if (n == 3) core.Button1Click();
    if (n >= 4 && host.lampSets == 0 && PendingKey == 0) core.KeyClick(1);
    if (host.lampSets > 0) core.RequestStop();
  };
  core.Button1Click();
  EXPECT_EQ(host.presented, 3 + 3 + 1);
}

TEST_F(Loop, StartupScreensDoNotRunThePage) {
  CurrentPage = ProbePage;
  PowerOnAndRun(1);
  // Three frames were presented before ProbePage first ran, so the start-up screens drew without
  // calling the current page.
  EXPECT_EQ(Probe.presentedBefore, 3);
}

TEST_F(Loop, PowerOnDecodesThePositionFromTheBarsAndClearsTheFix) {
  // Both latitude fields are zeroed and the fix is set non-zero, so the checks show power-on takes
  // the latitude from bar 39 and clears the fix.
  core.ScrollBarChange(39, -45000);
  GpsPositionMessage.Latitude = 0;
  Gps.Latitude = 0;
  GpsValid = 1;
  Gps.SatellitesInView = 5;
  PowerOnAndRun(1);
  EXPECT_FLOAT_EQ(Gps.Latitude, -45.0f);
  EXPECT_EQ(GpsValid, 0);
  EXPECT_EQ(Gps.SatellitesInView, 0);
}

TEST_F(Loop, TheSimulatedAttitudeReachesTheAttitudeInputsFromTheSensorSource) {
  CurrentPage = OtherPage;
  SetFactoryDefaults();
  core.ScrollBarChange(1, 5);
  core.ScrollBarChange(2, -30);
  core.ScrollBarChange(3, 12);
  core.ScrollBarChange(4, 900);
  core.RunPass();
  EXPECT_EQ(Pitch, 5);
  EXPECT_EQ(Bank, -30);
  EXPECT_EQ(Slip, 12);
  EXPECT_EQ(TurnRate, 900);
  Settings.AttitudeSource = 1; // GPS flight path: nothing copied
  core.ScrollBarChange(1, 9);
  core.RunPass();
  EXPECT_EQ(Pitch, 5);
}

TEST_F(Loop, WithTheSerialPortOpenTheAttitudeFreezesAndIsTraced) {
  CurrentPage = OtherPage;
  SetFactoryDefaults();
  // Bars 2 to 4 are zeroed so the trace reads 0 for them. The first pass copies pitch 5. The
  // second, with the port open, keeps Pitch at 5 despite bar 1 reading 20, and traces the five
  // values.
  for (int bar : {2, 3, 4}) core.ScrollBarChange(bar, 0);
  core.ScrollBarChange(1, 5);
  core.ScrollBarChange(6, 10);
  core.RunPass();
  host.serial = true;
  core.ScrollBarChange(1, 20);
  core.RunPass();
  EXPECT_EQ(Pitch, 5);
  EXPECT_EQ(host.memo,
            (std::vector<std::string>{"Pitch:5", "Bank:0", "Slip:0", "Turn:0", "GF:10"}));
}

// Firmware that waits for a countdown of the time base gets its ticks through the host.
void WaitingPage() {
  // The loop ends only when timer ticks count CommandTimeout down. Each wait reaches host.onWait,
  // so five waits give five ticks.
  CommandTimeout = 5;
  while (CommandTimeout != 0) WaitForTimeBase();
  PendingKey = 0;
}

TEST_F(Loop, FirmwareWaitsLetTheTimeBaseRun) {
  CurrentPage = WaitingPage;
  // Without this hook the waits would not advance the countdown, and WaitingPage would never
  // return.
  host.onWait = [&] { core.Timer1Timer(); };
  core.RunPass();
  EXPECT_EQ(host.waits, 5);
  EXPECT_EQ(TickCount, 5u);
}

} // namespace
