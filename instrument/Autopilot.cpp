// The autopilot's servo interface and engagement state.
#include "instrument/Autopilot.h"

#include <cstring>

#include "instrument/AirData.h"
#include "instrument/FlightRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"

// Each of these five flags is cleared by ResetAutopilot; ToggleAutopilot touches only
// AutopilotEngaged of them.
uint8_t AutopilotEngaged = 0;
uint8_t AutopilotMessageActive = 0;
uint8_t AutopilotMessage = 0;
uint8_t AltitudeAdviceActive = 0;
uint8_t AltitudeAdvice = 0;

TServoFrame BankServoFrame = {};
TServoFrame PitchServoFrame = {};
TServoStatus BankServoStatus = {};
TServoStatus PitchServoStatus = {};
uint16_t BankServoPosition = 0;
uint16_t PitchServoPosition = 0;
uint8_t ServoAxis = 0;
uint8_t ServoCommanded = 0;
uint8_t BankServoReversed = 0;
uint8_t PitchServoReversed = 0;

uint8_t BankChannelEngaged = 0;
uint8_t PitchChannelEngaged = 0;
uint8_t AutopilotFailReason = 0;
uint8_t AutopilotMode = 0;
uint32_t ApControlA = 0;

namespace {

uint32_t ApControlB = 0;

// Servo positions are 12-bit points on a circle of 4096 steps, 0..4095; a gap longer than
// HalfCircle is taken the other way round.
constexpr int32_t ServoCircle = 4096;
constexpr int32_t HalfCircle = 2047;

// The direction flag of a pair of limits: 1 when the second lies below the first along
// the shorter arc.
uint8_t SecondBelowFirst(uint16_t first, uint16_t second) {
  // When first <= second the forward gap decides: first 100, second 3000 gives 2900 >= 2048, so
  // the shorter way runs down through 0 and the flag is 1. When first > second, first 3000, second
  // 100 gives 2900 > 2047 and the flag is 0; a gap of exactly 2048 gives 1 only when first is the
  // smaller.
  if (first <= second) return second - first >= 2048 ? 1 : 0;
  return first - second <= HalfCircle ? 1 : 0;
}

// Any ServoAxis other than 1 reads the bank limits, so limit A is the bank left or the pitch down
// limit, clamped by ServoLimit.
uint16_t LimitA() {
  return ServoLimit(ServoAxis == 1 ? Settings.PitchDownLimit : Settings.BankLeftLimit);
}

uint16_t LimitB() {
  return ServoLimit(ServoAxis == 1 ? Settings.PitchUpLimit : Settings.BankRightLimit);
}

// k counts quarters of the shorter arc from limit A toward limit B; the callers pass 1, 2 and 3.
void MoveServoToPart(uint32_t k) {
  MoveServoTo(static_cast<uint16_t>(InterpolateServoPosition(LimitA(), LimitB(), k)));
}

void ClearServoFrames() {
  BankServoFrame = {};
  PitchServoFrame = {};
}

// 1 when the servo's last status is older than 1000 ticks or reports a fault.
bool IsServoFaulty(const TServoStatus& status) {
  // A status older than 1000 ticks is replaced by the fault bit. So a zeroed status (Tick 0, as
  // after ResetAutopilot) counts as faulty once TickCount passes 1000; Tick 500 with TickCount
  // 1600 gives 1500 < 1600, a fault.
  const uint8_t s = status.Tick + 1000u < TickCount ? 0x80 : status.Status;
  return (s & 0x80) != 0;
}

} // namespace

uint8_t IsApPreflightBlocked() {
  return AirspeedMph > 30 || FlightRunning ? 1 : 0;
}

uint16_t ServoLimit(uint16_t stored) {
  return stored > ServoCircle - 1 ? ServoCircle - 1 : stored;
}

void SendServoCommand(uint8_t axis, uint8_t enable, uint16_t position, uint8_t speed) {
  // Any axis other than 1 fills and sends the bank frame with servo id 1.
  TServoFrame& frame = axis == 1 ? PitchServoFrame : BankServoFrame;
  const uint16_t p = ServoLimit(position);
  const uint32_t s = speed > 100 ? 100 : speed;
  frame.Length = 4;
  frame.ServoId = axis == 1 ? 2 : 1;
  // The clamp to 100 keeps the speed in the upper nibble: 100 gives 4000 / 256 = 15, or 0xF0, and
  // 50 gives 7, so an enabled frame at speed 50 carries 0x71.
  frame.SpeedEnable = static_cast<uint8_t>(((s * 40) / 256) << 4 | (enable != 0 ? 1 : 0));
  // The clamped position is at most 4095, so PositionHigh holds at most 0x0F.
  frame.PositionLow = static_cast<uint8_t>(p & 0xFF);
  frame.PositionHigh = static_cast<uint8_t>(p >> 8);
  uint8_t bytes[sizeof(TServoFrame)];
  // The packed frame is copied to a plain byte buffer for SendServoFrame; the global frame keeps
  // the last values sent on that axis.
  memcpy(bytes, &frame, sizeof bytes);
  SendServoFrame(ServoFrameId, bytes);
}

void MoveServoTo(uint16_t position) {
  // Both frames are cleared first, so after a move only the frame of the axis sent holds data, and
  // neither does when the selected servo is not installed; ServoCommanded becomes 1 either way.
  ClearServoFrames();
  ServoCommanded = 1;
  if (ServoAxis == 0 && Settings.BankServoInstalled != 0)
    SendServoCommand(0, 1, position, Settings.BankServoTorque);
  else if (ServoAxis == 1 && Settings.PitchServoInstalled != 0)
    SendServoCommand(1, 1, position, Settings.PitchServoTorque);
}

// Releasing sends no frame; it only empties both stored frames and drops ServoCommanded.
void ReleaseServo() {
  ClearServoFrames();
  ServoCommanded = 0;
}

void MoveServoToLimitA() {
  MoveServoTo(LimitA());
}
void MoveServoToQuarter() {
  MoveServoToPart(1);
}
void MoveServoToMiddle() {
  MoveServoToPart(2);
}
void MoveServoToThreeQuarter() {
  MoveServoToPart(3);
}
void MoveServoToLimitB() {
  MoveServoTo(LimitB());
}

int32_t InterpolateServoPosition(int32_t a, int32_t b, uint32_t k) {
  // The end lying more than half a circle above the other is moved down by 4096, so the straight
  // line between them follows the shorter arc through 0.
  if (a < b && b - a > HalfCircle)
    b -= ServoCircle;
  else if (a >= b && a - b > HalfCircle)
    a -= ServoCircle;
  const int64_t kk = k;
  // Worked: a 100, b 3900, k 2: b becomes -196 and a >= b gives 100 - 296 x 2 / 4 = -48, which the
  // wrap below turns into 4048, halfway along the 296-step arc. k 0 gives a, k 4 gives b; the
  // division truncates toward zero.
  int64_t r = a <= b ? a + (int64_t{b} - a) * kk / 4 : a - (int64_t{a} - b) * kk / 4;
  // For ends in 0..4095, as LimitA and LimitB give, one step of 4096 brings the result back onto
  // the circle.
  if (r < 0) r += ServoCircle;
  if (r > ServoCircle - 1) r -= ServoCircle;
  return static_cast<int32_t>(r);
}

void UpdateServoDirections() {
  BankServoReversed =
      SecondBelowFirst(ServoLimit(Settings.BankLeftLimit), ServoLimit(Settings.BankRightLimit));
  PitchServoReversed =
      SecondBelowFirst(ServoLimit(Settings.PitchDownLimit), ServoLimit(Settings.PitchUpLimit));
}

void ResetAutopilot() {
  AutopilotEngaged = BankChannelEngaged = PitchChannelEngaged = 0;
  AutopilotMessageActive = AutopilotMessage = 0;
  AltitudeAdviceActive = AltitudeAdvice = 0;
  AutopilotFailReason = AutopilotMode = 0;
  ApControlA = ApControlB = 0;
  ClearServoFrames();
  BankServoStatus = PitchServoStatus = {};
  BankServoPosition = PitchServoPosition = 0;
  ServoAxis = ServoCommanded = 0;
  BankServoReversed = PitchServoReversed = 0;
}

void ToggleAutopilot() {
  // Cleared on every toggle, so a disengagement leaves no reason and an engagement attempt never
  // shows the previous one's reason.
  AutopilotFailReason = 0;
  if (AutopilotEngaged == 1) {
    PitchChannelEngaged = 0;
    BankChannelEngaged = 0;
    AutopilotEngaged = 0;
    return;
  }
  // A source from a recalled file outside the three counts as the attitude sensor.
  const uint8_t source = Settings.AttitudeSource > 2 ? 0 : Settings.AttitudeSource;
  // Source 2, or source 0 without a valid AHRS, gives reason 1; source 1 gives reason 2; source 0
  // with a valid AHRS gives none.
  if (source == 2 || (source == 0 && AhrsValid == 0))
    AutopilotFailReason = 1;
  else if (source == 1)
    AutopilotFailReason = 2;
  // Pitch is checked before bank: with both servos installed and faulty the return leaves reason 3
  // and the bank servo is not looked at; a bank refusal after a good pitch check returns with
  // PitchChannelEngaged at 1.
  PitchChannelEngaged = 0;
  BankChannelEngaged = 0;
  if (Settings.PitchServoInstalled != 0) {
    // A servo fault replaces an attitude reason in the message.
    if (IsServoFaulty(PitchServoStatus)) AutopilotFailReason = 3;
    if (AutopilotFailReason != 0) return;
    PitchChannelEngaged = 1;
  }
  if (Settings.BankServoInstalled != 0) {
    if (IsServoFaulty(BankServoStatus)) AutopilotFailReason = 4;
    if (AutopilotFailReason != 0) return;
    BankChannelEngaged = 1;
  }
  // Without a servo installed an attitude reason still refuses the engagement.
  if (AutopilotFailReason != 0) return;
  // Directions are recomputed from the current limits on each engagement, so limits edited while
  // disengaged take effect here.
  UpdateServoDirections();
  ApControlB = 0;
  ApControlA = 1000;
  AutopilotEngaged = 1;
}

const char* AutopilotFailText(uint8_t reason) {
  static const char* const texts[] = {"", "NO AHRS", "GPS AHRS", "PITCH SERVO", "BANK SERVO"};
  // Any reason of 5 or more gets the empty text, like reason 0.
  return reason < sizeof texts / sizeof texts[0] ? texts[reason] : "";
}
