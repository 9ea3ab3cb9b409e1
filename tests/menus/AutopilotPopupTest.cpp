// The AUTOPILOT pop-up and the AP PREFLIGHT test from power-on through the headless
// driver: engagement and its refusals as time passes, the countdown that is never re-armed,
// and the preflight steps with their servo frames byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "PopupScript.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Autopilot.h"
#include "instrument/Bugs.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/AutopilotPopup.h"
#include "support/ServoFrameLog.h"

namespace {

constexpr uint8_t White = 15, Red = 247;

using Frame = SentServoFrame; // id, then the five frame bytes

const std::vector<Frame>& SentFrames() {
  return ServoFrameLog::Frames();
}

Frame Move(uint8_t servo, uint8_t speed, uint16_t position) {
  return {0x11,
          4,
          servo,
          speed,
          static_cast<uint8_t>(position & 0xFF),
          static_cast<uint8_t>(position >> 8)};
}

class AutopilotPopupTest : public PopupScript {
protected:
  ~AutopilotPopupTest() override { ResetAutopilot(); }

  ServoFrameLog servoFrames;

  // Servos as a setup page leaves them; a status that has just arrived, so the servo
  // counts as healthy for the next 1000 ticks.
  void StartWithServos(uint8_t bank, uint8_t pitch, uint8_t source = 0) {
    Start([bank, pitch, source] {
      ResetAutopilot();
      Settings.BankServoInstalled = bank;
      Settings.PitchServoInstalled = pitch;
      Settings.AttitudeSource = source;
      Settings.BankServoTorque = 30;
      Settings.PitchServoTorque = 100;
      Settings.BankLeftLimit = 3000;
      Settings.BankRightLimit = 1000;
      Settings.PitchUpLimit = 3500;
      Settings.PitchDownLimit = 500;
      BankServoStatus.Tick = PitchServoStatus.Tick = TickCount;
      ServoFrameLog::Clear();
    });
  }
  static void ExpectBar(const char* wpt, const char* onOff, const char* title = "AUTOPILOT",
                        const char* k2 = "BUGS") {
    EXPECT_TRUE(
        RegionShows([&] { DrawBottomBar(title, "EXIT", k2, wpt, onOff, ""); }, 0, 250, 370, 271));
  }
  static void ExpectBox(uint8_t fill, const char* line1, const char* line2) {
    EXPECT_TRUE(RegionShows(
        [&] {
          FillRect(135, 100, 345, 170, fill);
          DrawRect(135, 100, 345, 170, White);
          DrawText(240, 113, line1, 12, 0, White);
          DrawText(240, 138, line2, 12, 0, White);
        },
        135, 100, 345, 170));
  }
  static void ExpectFail(const char* reason) {
    EXPECT_EQ(PopupB, ShowAutopilotPopup);
    EXPECT_NE(PopupBCountdown, 0);
    ExpectBox(Red, "AUTOPILOT FAIL", reason);
  }
  // AP PREFLIGHT is the row above REALIGN AHRS on the EFIS menu with AHRS and a servo.
  // Its first pass moves the first servo without a step text; the next shows the step.
  PopupScript& OpenPreflight() {
    Key(6);
    for (int i = 0; i <= 8; ++i) Key(8);
    return Key(6).Frames(1);
  }
  static void ExpectStep(const char* text) {
    EXPECT_EQ(PopupB, ShowApPreflightPopup);
    EXPECT_EQ(PopupBCountdown, 10);
    EXPECT_TRUE(RegionShows(
        [&] {
          FillRect(135, 100, 345, 170, 0);
          DrawRect(135, 100, 345, 170, White);
          DrawText(240, 125, text, 12, 0, White);
        },
        135, 100, 345, 170))
        << text;
  }
};

TEST_F(AutopilotPopupTest, BugsEngageOnThePresentHeadingAndAltitude) {
  StartWithServos(0, 1);
  for (int i = 0; i < 48; ++i) Line("bar 5 90"); // past the host's heading average
  Frames(1);
  Key(4).Then([] {
    EXPECT_EQ(PopupB, ShowAutopilotPopup);
    EXPECT_EQ(PopupBCountdown, 10);
    ExpectBar("", "OFF");
  });
  Key(2).Then([] {
    EXPECT_EQ(AutopilotEngaged, 1);
    EXPECT_EQ(PitchChannelEngaged, 1);
    EXPECT_EQ(AutopilotMode, 0);
    EXPECT_EQ(MagneticHeading, 90);
    EXPECT_EQ(HeadingBug, 90);
    EXPECT_EQ(AltitudeBug, Altitude < 0 ? 0 : Altitude);
    EXPECT_EQ(StoreHookCalls[HookBugsChanged], 1u);
    EXPECT_EQ(PopupBCountdown, 0);
  });
  Key(4).Then([] { ExpectBar("", "ON"); });
  Key(4).Then([] {
    EXPECT_EQ(AutopilotEngaged, 0);
    EXPECT_EQ(PopupB, ShowAutopilotPopup);
    EXPECT_EQ(PopupBCountdown, 10);
    ExpectBar("", "OFF");
  });
  Key(4).Then([] { EXPECT_EQ(AutopilotEngaged, 0); }); // disengaged: nothing
  Key(3).Then([] { EXPECT_EQ(AutopilotEngaged, 0); }); // no waypoint: nothing
  Run();
}

TEST_F(AutopilotPopupTest, StaleServoStatusRefusesAndThePopupClosesOnItsOwn) {
  StartWithServos(0, 1);
  Ticks(1001).Frames(1);
  Key(4).Key(2).Then([] {
    EXPECT_EQ(AutopilotEngaged, 0);
    EXPECT_EQ(AutopilotFailReason, 3);
    ExpectFail("PITCH SERVO");
  });
  // Keys do not re-arm it: ten one-second steps after opening it is gone.
  for (int i = 0; i < 8; ++i) Ticks(10).Key(2);
  Then([] {
    EXPECT_EQ(PopupBCountdown, 2);
    ExpectFail("PITCH SERVO");
  });
  Ticks(20).Frames(1).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(CountColour(Red, 135, 100, 345, 170), 0);
  });
  // Opening again clears the reason.
  Key(4).Then([] {
    EXPECT_EQ(AutopilotFailReason, 0);
    EXPECT_EQ(CountColour(Red, 135, 100, 345, 170), 0);
  });
  Run();
}

TEST_F(AutopilotPopupTest, NoAttitudeSourceWithABankServoThenTheServo) {
  StartWithServos(1, 0, 2);
  Key(4).Key(2).Then([] { ExpectFail("NO AHRS"); });
  Key(1).Then([] { EXPECT_EQ(PopupBCountdown, 0); });
  Ticks(1001).Frames(1);
  Key(4).Key(2).Then([] { ExpectFail("BANK SERVO"); });
  Run();
}

TEST_F(AutopilotPopupTest, GpsFlightPathRefuses) {
  StartWithServos(1, 0, 1);
  Key(4).Key(2).Then([] { ExpectFail("GPS AHRS"); });
  Run();
}

TEST_F(AutopilotPopupTest, WaypointEngagesOnlyWithAnActiveTarget) {
  StartWithServos(1, 1);
  Then([] { NavActive = 1; });
  Key(4).Then([] { ExpectBar("WPT", "OFF"); });
  Key(3).Then([] {
    EXPECT_EQ(AutopilotEngaged, 1);
    EXPECT_EQ(AutopilotMode, 1);
    EXPECT_EQ(BankChannelEngaged, 1);
    EXPECT_EQ(PitchChannelEngaged, 1);
    EXPECT_EQ(BankServoReversed, 1);
    EXPECT_EQ(StoreHookCalls[HookBugsChanged], 1u);
    EXPECT_EQ(PopupBCountdown, 0);
    NavActive = 0;
  });
  Run();
}

TEST_F(AutopilotPopupTest, KeyFourOpensItOnlyOnFlightScreensWithAServo) {
  StartWithServos(0, 0);
  Key(4).Then([] { EXPECT_EQ(PopupBCountdown, 0); });
  Then([] { Settings.PitchServoInstalled = 1; });
  Key(5).Key(5).Key(5).Key(4).Then([] {
    EXPECT_EQ(HomeScreenIndex, 3);
    EXPECT_EQ(PopupBCountdown, 0);
  });
  Key(1).Key(4).Then([] {
    EXPECT_EQ(HomeScreenIndex, 2);
    EXPECT_EQ(PopupB, ShowAutopilotPopup);
  });
  Run();
}

TEST_F(AutopilotPopupTest, PreflightWithOnlyAPitchServoStepsOnNext) {
  StartWithServos(0, 1);
  OpenPreflight().Then([] {
    EXPECT_EQ(SentFrames(), std::vector<Frame>{Move(2, 0xF1, 3500)});
    ExpectStep("PITCH UP");
    ExpectBar("", "", "AP PREFLIGHT", "NEXT");
  });
  Key(2).Then([] { ExpectStep("PITCH DOWN"); });
  Key(2).Then([] {
    ExpectStep("PITCH ZERO");
    EXPECT_EQ(SentFrames(),
              (std::vector<Frame>{Move(2, 0xF1, 3500), Move(2, 0xF1, 500), Move(2, 0xF1, 2000)}));
    EXPECT_EQ(ServoCommanded, 1);
  });
  Key(2).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(ServoCommanded, 0);
    EXPECT_EQ(SentFrames().size(), 3u);
  });
  Run();
}

TEST_F(AutopilotPopupTest, PreflightStepsWaitFiveThousandTicksThenBankToPitch) {
  StartWithServos(1, 1);
  OpenPreflight().Then([] {
    EXPECT_EQ(SentFrames(), std::vector<Frame>{Move(1, 0x41, 3000)});
    ExpectStep("BANK LEFT");
  });
  // Passes keep coming while the step waits; it ends once 5000 ticks have passed.
  for (int i = 0; i < 500; ++i) Ticks(10).Frames(1);
  Then([] {
    ExpectStep("BANK LEFT");
    EXPECT_EQ(SentFrames().size(), 1u);
  });
  Ticks(1).Frames(2).Then([] {
    ExpectStep("BANK RIGHT");
    EXPECT_EQ(SentFrames(), (std::vector<Frame>{Move(1, 0x41, 3000), Move(1, 0x41, 1000)}));
  });
  Key(2).Then([] { ExpectStep("BANK ZERO"); });
  // BANK ZERO releases the bank servo; the pass after it moves the pitch servo.
  Key(2).Frames(1).Then([] {
    ExpectStep("PITCH UP");
    EXPECT_EQ(ServoAxis, 1);
    EXPECT_EQ(SentFrames(), (std::vector<Frame>{Move(1, 0x41, 3000), Move(1, 0x41, 1000),
                                                Move(1, 0x41, 2000), Move(2, 0xF1, 3500)}));
  });
  Key(1).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(ServoCommanded, 0);
  });
  Run();
}

// Above 30 mph no step runs and no servo moves, but NEXT still counts the step on: once
// slow again the test goes on from the step counted to, past 7 from the start.
TEST_F(AutopilotPopupTest, PreflightAbove30MphDrivesNothingButNextStillCounts) {
  StartWithServos(1, 1);
  OpenPreflight().Then([] { ExpectStep("BANK LEFT"); });
  Line("bar 8 82").Frames(5).Then([] {
    ASSERT_GE(AirspeedMph, 30);
    ExpectBox(Red, "AIRSPEED ABOVE", "30mph");
    EXPECT_EQ(PopupBCountdown, 10);
  });
  Key(2).Then([] {
    ExpectBox(Red, "AIRSPEED ABOVE", "30mph");
    EXPECT_EQ(ApPreflightStep, 2);
    EXPECT_EQ(SentFrames().size(), 1u);
  });
  // Slow again: BANK RIGHT waits with the bank servo still on the left limit.
  Line("bar 8 0").Frames(5).Then([] {
    ExpectStep("BANK RIGHT");
    EXPECT_EQ(SentFrames(), std::vector<Frame>{Move(1, 0x41, 3000)});
  });
  Key(2).Then([] {
    ExpectStep("BANK ZERO");
    EXPECT_EQ(SentFrames(), (std::vector<Frame>{Move(1, 0x41, 3000), Move(1, 0x41, 2000)}));
  });
  // Five more while fast: step 8, which starts the bank test again once slow.
  Line("bar 8 82").Frames(5).Keys({2, 2, 2, 2, 2}).Then([] {
    EXPECT_EQ(ApPreflightStep, 8);
    EXPECT_EQ(SentFrames().size(), 2u);
  });
  Line("bar 8 0").Frames(5).Then([] {
    ExpectStep("BANK LEFT");
    EXPECT_EQ(SentFrames(),
              (std::vector<Frame>{Move(1, 0x41, 3000), Move(1, 0x41, 2000), Move(1, 0x41, 3000)}));
  });
  Line("bar 8 82").Frames(5).Key(1).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(ServoCommanded, 0);
  });
  Run();
}

} // namespace
