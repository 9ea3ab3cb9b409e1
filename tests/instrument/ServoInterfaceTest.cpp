// The servo interface byte for byte through the store-hook observer, the direction flags,
// the preflight lock-out and the engagement decision with its refusal reasons.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "composition/ResetFirmware.h"
#include "instrument/AirData.h"
#include "instrument/Autopilot.h"
#include "instrument/FlightRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "support/ServoFrameLog.h"

namespace {

using Frame = std::array<uint8_t, 5>;

// Both servos are installed with AHRS valid; bank torque 30 and pitch torque 100 give the speed
// bytes 0x41 and 0xF1 seen below.
class ServoInterfaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmware();
    SetFactoryDefaults();
    AhrsValid = 1;
    Settings.BankServoInstalled = 1;
    Settings.PitchServoInstalled = 1;
    Settings.BankServoTorque = 30;
    Settings.PitchServoTorque = 100;
    ClearStoreHookCalls();
  }
  void TearDown() override {
    ResetAutopilot();
    TickCount = 0;
  }

  // Each logged entry holds an id byte, then the five frame bytes that Sent returns.
  static size_t SentCount() { return ServoFrameLog::Frames().size(); }
  static uint8_t SentId(size_t i) { return ServoFrameLog::Frames()[i][0]; }
  static Frame Sent(size_t i) {
    Frame f{};
    for (int b = 0; b < 5; ++b) f[b] = ServoFrameLog::Frames()[i][b + 1];
    return f;
  }
  static void ClearSent() {
    ClearStoreHookCalls();
    ServoFrameLog::Clear();
  }

  ServoFrameLog log;
  // One frame of a position at the given id byte and speed byte.
  static Frame Expected(uint8_t servo, uint8_t speed, uint16_t position) {
    // Length 4, servo number, speed byte, then the position low byte first.
    return {4, servo, speed, static_cast<uint8_t>(position & 0xFF),
            static_cast<uint8_t>(position >> 8)};
  }
};

// Positions lie on a 4096-step circle, and moves follow the shorter arc between the limits. From
// 4000 to 100 that arc passes 0 and is 196 steps, so a quarter is 4000 + 49 = 4049, the middle
// 4098 - 4096 = 2 and three-quarters 4147 - 4096 = 51. A limit of 5000 is sent as 4095.
TEST_F(ServoInterfaceTest, TestMovesSendOneFrameAlongTheShorterArc) {
  struct Case {
    const char* name;
    uint8_t axis;
    uint16_t a, b; // left/down, right/up
    void (*move)();
    uint16_t position;
  };
  const Case cases[] = {
      {"limit A", 0, 4000, 100, MoveServoToLimitA, 4000},
      {"limit B", 0, 4000, 100, MoveServoToLimitB, 100},
      {"quarter through 0", 0, 4000, 100, MoveServoToQuarter, 4049},
      {"middle through 0", 0, 4000, 100, MoveServoToMiddle, 2},
      {"three-quarter past 0", 0, 4000, 100, MoveServoToThreeQuarter, 51},
      {"quarter upward", 0, 1000, 3000, MoveServoToQuarter, 1500},
      {"quarter downward", 0, 3000, 1000, MoveServoToQuarter, 2500},
      {"pitch middle through 0 upward", 1, 100, 4000, MoveServoToMiddle, 2},
      {"pitch three-quarter", 1, 1000, 3000, MoveServoToThreeQuarter, 2500},
      {"a limit beyond the circle", 1, 5000, 3000, MoveServoToLimitA, 4095},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSent();
    ServoAxis = c.axis;
    if (c.axis == 0) {
      Settings.BankLeftLimit = c.a;
      Settings.BankRightLimit = c.b;
    } else {
      Settings.PitchDownLimit = c.a;
      Settings.PitchUpLimit = c.b;
    }
    c.move();
    ASSERT_EQ(SentCount(), 1u);
    EXPECT_EQ(SentId(0), 0x11);
    // The bank axis is servo 1 at torque 30, pitch servo 2 at torque 100.
    EXPECT_EQ(Sent(0), c.axis == 0 ? Expected(1, 0x41, c.position) : Expected(2, 0xF1, c.position));
    EXPECT_EQ(ServoCommanded, 1);
    // The other axis's frame is cleared by every move.
    const TServoFrame& other = c.axis == 0 ? PitchServoFrame : BankServoFrame;
    EXPECT_EQ(other.Length, 0);
  }
}

// The speed sits in the high nibble and enable in the low bit: 30 gives 4 and 7 gives 1, as speed
// × 15 / 100 truncated would, and enable 5 sends 1.
TEST_F(ServoInterfaceTest, SpeedAndEnableByte) {
  struct Case {
    uint8_t speed, enable, expected;
  };
  // A torque from a recalled file above 100 runs at 100, not into the enable bit's byte.
  const Case cases[] = {{30, 1, 0x41},  {100, 1, 0xF1}, {0, 1, 0x01},
                        {100, 0, 0xF0}, {7, 5, 0x11},   {250, 1, 0xF1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.speed));
    ClearSent();
    SendServoCommand(0, c.enable, 2048, c.speed);
    ASSERT_EQ(SentCount(), 1u);
    EXPECT_EQ(Sent(0), Expected(1, c.expected, 2048));
  }
}

// With the pitch servo not installed no frame goes out, yet ServoCommanded is still set.
TEST_F(ServoInterfaceTest, MissingServoSendsNothingAndReleaseClears) {
  Settings.PitchServoInstalled = 0;
  ServoAxis = 1;
  MoveServoTo(1234);
  EXPECT_EQ(SentCount(), 0u);
  EXPECT_EQ(ServoCommanded, 1);

  ServoAxis = 0;
  MoveServoTo(1234);
  ASSERT_EQ(SentCount(), 1u);
  EXPECT_EQ(Sent(0), Expected(1, 0x41, 1234));
  EXPECT_EQ(BankServoFrame.PositionLow, 1234 & 0xFF);

  // Release clears ServoCommanded and the stored bank frame without sending.
  ReleaseServo();
  EXPECT_EQ(SentCount(), 1u); // a release sends nothing
  EXPECT_EQ(ServoCommanded, 0);
  EXPECT_EQ(BankServoFrame.Length, 0);
  EXPECT_EQ(BankServoFrame.PositionLow, 0);
}

// Reversed is set when the shorter arc from the first limit to the second runs downward: 100 to
// 4000 passes 0 going down. An exact half-circle counts as reversed from 0 to 2048 but not from
// 2048 to 0, and equal limits are not reversed.
TEST_F(ServoInterfaceTest, DirectionFlagsFollowTheShorterArc) {
  struct Case {
    uint16_t first, second;
    uint8_t reversed;
  };
  const Case cases[] = {{1000, 3000, 0}, {3000, 1000, 1}, {100, 4000, 1},
                        {4000, 100, 0},  {0, 2047, 0},    {0, 2048, 1},
                        {2047, 0, 1},    {2048, 0, 0},    {500, 500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    Settings.BankLeftLimit = c.first;
    Settings.BankRightLimit = c.second;
    Settings.PitchDownLimit = c.first;
    Settings.PitchUpLimit = c.second;
    UpdateServoDirections();
    EXPECT_EQ(BankServoReversed, c.reversed);
    EXPECT_EQ(PitchServoReversed, c.reversed);
  }
}

// The third argument is in quarters of the shorter arc: 0 gives the first position, 4 the second,
// and 2 from 4000 to 100 wraps to 2.
TEST_F(ServoInterfaceTest, InterpolationWrapsAt4096) {
  EXPECT_EQ(InterpolateServoPosition(4000, 100, 2), 2);
  EXPECT_EQ(InterpolateServoPosition(100, 4000, 2), 2);
  EXPECT_EQ(InterpolateServoPosition(100, 4000, 1), 51);
  EXPECT_EQ(InterpolateServoPosition(4095, 0, 4), 0);
  EXPECT_EQ(InterpolateServoPosition(0, 4095, 4), 4095);
  EXPECT_EQ(InterpolateServoPosition(1000, 3000, 0), 1000);
}

// 30 mph still allows preflight moves; 31 mph or a running flight blocks them.
TEST_F(ServoInterfaceTest, PreflightBlockedAbove30MphOrInFlight) {
  AirspeedMph = 30;
  EXPECT_EQ(IsApPreflightBlocked(), 0);
  AirspeedMph = 31;
  EXPECT_EQ(IsApPreflightBlocked(), 1);
  AirspeedMph = 0;
  FlightRunning = 1;
  EXPECT_EQ(IsApPreflightBlocked(), 1);
  FlightRunning = 0;
}

// Reasons follow AutopilotFailText: 1 no AHRS, 2 GPS AHRS, 3 pitch servo, 4 bank servo. A tick of
// 1000 or less engages, 1001 refuses with the installed servo's reason. A bank status of 0x80
// refuses with reason 4 but leaves the pitch channel engaged. Source 7 behaves like source 0, and
// ApControlA takes the bank left limit of 1000 only on engagement.
TEST_F(ServoInterfaceTest, EngagementAndItsRefusalsAsTimePasses) {
  struct Case {
    const char* name;
    uint8_t source, ahrs, bank, pitch;
    uint32_t tick;
    uint8_t bankStatus;
    uint8_t reason, engaged, bankChannel, pitchChannel;
  };
  const Case cases[] = {
      {"pitch servo, AHRS, early", 0, 1, 0, 1, 1000, 0, 0, 1, 0, 1},
      {"pitch servo, AHRS, late", 0, 1, 0, 1, 1001, 0, 3, 0, 0, 0},
      {"no AHRS source, bank only, early", 2, 1, 1, 0, 500, 0, 1, 0, 0, 0},
      {"no AHRS source, bank only, late", 2, 1, 1, 0, 1001, 0, 4, 0, 0, 0},
      {"AHRS missing", 0, 0, 1, 1, 10, 0, 1, 0, 0, 0},
      {"GPS flight path", 1, 1, 0, 1, 10, 0, 2, 0, 0, 0},
      {"servo fault replaces the attitude reason", 1, 1, 0, 1, 1001, 0, 3, 0, 0, 0},
      {"both servos early", 0, 1, 1, 1, 999, 0, 0, 1, 1, 1},
      {"bank fault keeps the pitch channel", 0, 1, 1, 1, 10, 0x80, 4, 0, 0, 1},
      {"source from a recalled file, AHRS missing", 7, 0, 0, 1, 10, 0, 1, 0, 0, 0},
      {"source from a recalled file, AHRS present", 7, 1, 0, 1, 10, 0, 0, 1, 0, 1},
      {"no servo, no AHRS: refused all the same", 0, 0, 0, 0, 10, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAutopilot();
    Settings.AttitudeSource = c.source;
    AhrsValid = c.ahrs;
    Settings.BankServoInstalled = c.bank;
    Settings.PitchServoInstalled = c.pitch;
    Settings.BankLeftLimit = 1000;
    Settings.BankRightLimit = 3000;
    BankServoStatus.Status = c.bankStatus;
    TickCount = c.tick;
    ToggleAutopilot();
    EXPECT_EQ(AutopilotFailReason, c.reason);
    EXPECT_EQ(AutopilotEngaged, c.engaged);
    EXPECT_EQ(BankChannelEngaged, c.bankChannel);
    EXPECT_EQ(PitchChannelEngaged, c.pitchChannel);
    EXPECT_EQ(ApControlA, c.engaged ? 1000u : 0u);
  }
}

TEST_F(ServoInterfaceTest, ToggleDisengagesAndClearsTheReason) {
  Settings.AttitudeSource = 0;
  // A left limit above the right one makes the shorter arc run downward, so engaging sets
  // BankServoReversed.
  Settings.BankLeftLimit = 3000;
  Settings.BankRightLimit = 1000;
  ToggleAutopilot();
  ASSERT_EQ(AutopilotEngaged, 1);
  EXPECT_EQ(BankServoReversed, 1); // engaging derives the directions
  // The reason is set by hand to show that disengaging clears it.
  AutopilotFailReason = 2;
  ToggleAutopilot();
  EXPECT_EQ(AutopilotEngaged, 0);
  EXPECT_EQ(BankChannelEngaged, 0);
  EXPECT_EQ(PitchChannelEngaged, 0);
  EXPECT_EQ(AutopilotFailReason, 0);
  EXPECT_EQ(SentCount(), 0u); // engaging moves no servo here
}

// Any reason without a text, such as 9, gives an empty string.
TEST(AutopilotFailText, ByReason) {
  EXPECT_STREQ(AutopilotFailText(1), "NO AHRS");
  EXPECT_STREQ(AutopilotFailText(2), "GPS AHRS");
  EXPECT_STREQ(AutopilotFailText(3), "PITCH SERVO");
  EXPECT_STREQ(AutopilotFailText(4), "BANK SERVO");
  EXPECT_STREQ(AutopilotFailText(9), "");
}

} // namespace
