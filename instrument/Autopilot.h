// The autopilot: the servo interface (command frames for the bank and pitch servos, their
// status records, the preflight lock-out) and the engagement state the screens show.
#pragma once

#include <cstddef>
#include <cstdint>

extern uint8_t AutopilotEngaged;
extern uint8_t AutopilotMessageActive;
extern uint8_t AutopilotMessage; // 1..4
extern uint8_t AltitudeAdviceActive;
extern uint8_t AltitudeAdvice; // 1..4

// 1 while the aircraft moves (over 30 mph indicated) or a flight runs: the AP PREFLIGHT
// items are offered only while it is 0.
uint8_t IsApPreflightBlocked();

// A servo command frame, as handed to SendServoFrame under the id 0x11.
#pragma pack(push, 1)
struct TServoFrame {
  uint8_t Length;      // 4
  uint8_t ServoId;     // 1 bank, 2 pitch
  uint8_t SpeedEnable; // ((speed x 40) / 256) << 4, OR 1 when enabled
  uint8_t PositionLow; // 12-bit target position
  uint8_t PositionHigh;
};
#pragma pack(pop)
static_assert(sizeof(TServoFrame) == 5);
static_assert(offsetof(TServoFrame, ServoId) == 1);
static_assert(offsetof(TServoFrame, SpeedEnable) == 2);
static_assert(offsetof(TServoFrame, PositionLow) == 3);
static_assert(offsetof(TServoFrame, PositionHigh) == 4);

constexpr uint8_t ServoFrameId = 0x11;

// What a servo last reported. Nothing reports in this simulator, so an installed servo
// counts as faulty once its status is more than 1000 ticks old.
struct TServoStatus {
  uint8_t Status; // bit 7: servo fault
  uint32_t Tick;  // TickCount when the status arrived
};

extern TServoFrame BankServoFrame;
extern TServoFrame PitchServoFrame;
extern TServoStatus BankServoStatus;
extern TServoStatus PitchServoStatus;
extern uint16_t BankServoPosition; // reported positions (never written here)
extern uint16_t PitchServoPosition;
extern uint8_t ServoAxis;          // servo that MoveServoTo drives: 0 bank, 1 pitch
extern uint8_t ServoCommanded;     // 1 after a move, 0 after release
extern uint8_t BankServoReversed;  // the right limit lies below the left one on the circle
extern uint8_t PitchServoReversed; // the up limit lies below the down one

// Fills the axis's frame (axis 0 bank, 1 pitch) and sends it. A position beyond the circle
// is taken as 4095 and a speed above 100 as 100, so the frame's fields keep their widths.
void SendServoCommand(uint8_t axis, uint8_t enable, uint16_t position, uint8_t speed);
// Drives the servo of ServoAxis, when it is installed, at its torque setting.
void MoveServoTo(uint16_t position);
void ReleaseServo();
// The test moves on the servo of ServoAxis: limit A (left, down), the quarter, middle and
// three-quarter points along the shorter arc, and limit B (right, up).
void MoveServoToLimitA();
void MoveServoToQuarter();
void MoveServoToMiddle();
void MoveServoToThreeQuarter();
void MoveServoToLimitB();
// The point k/4 of the way from a to b along the shorter arc of the 12-bit circle.
int32_t InterpolateServoPosition(int32_t a, int32_t b, uint32_t k);
void UpdateServoDirections();
// A travel limit from the settings as a point of the circle (a larger value is taken as
// 4095).
uint16_t ServoLimit(uint16_t stored);

// Engagement (run-time, not saved; disengaged at program start).
extern uint8_t BankChannelEngaged;
extern uint8_t PitchChannelEngaged;
extern uint8_t AutopilotFailReason; // 0 none, 1 NO AHRS, 2 GPS AHRS, 3 PITCH SERVO, 4 BANK SERVO
extern uint8_t AutopilotMode;       // 0 follow the bugs, 1 follow the active waypoint
extern uint32_t ApControlA;

// Program start: disengaged, no reason, no message or advice, no servo commanded or
// reported (power-on leaves the autopilot alone).
void ResetAutopilot();
// Engages when disengaged, or records in AutopilotFailReason why it cannot; disengages
// when engaged.
void ToggleAutopilot();
// "NO AHRS", "GPS AHRS", "PITCH SERVO", "BANK SERVO" by reason 1..4; "" otherwise.
const char* AutopilotFailText(uint8_t reason);
