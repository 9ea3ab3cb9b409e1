// The AUTOPILOT and AP PREFLIGHT pop-ups.
#include "menus/AutopilotPopup.h"

#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PopupLook.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Autopilot.h"
#include "instrument/Bugs.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/FlightPopups.h"

// The preflight's step, 0..7. Readers treat anything above 7 as step 0.
uint8_t ApPreflightStep = 0;

namespace {
uint32_t ApPreflightStepTick = 0; // TickCount when the present step started
} // namespace

void ResetAutopilotPopup() {
  ApPreflightStep = 0;
  ApPreflightStepTick = 0;
}

namespace {

constexpr uint8_t Centred = 0;
// 5000 ticks of 100 ms is 500 s before a waiting step gives up.
constexpr uint32_t StepTimeoutTicks = 5000;
constexpr uint16_t PreflightAirspeedMph = 30;

void DrawMessageBox(uint8_t fill, const char* line1, const char* line2) {
  FillRect(135, 100, 345, 170, fill);
  DrawRect(135, 100, 345, 170, PopupWhite);
  DrawText(240, 113, line1, 12, Centred, PopupWhite);
  DrawText(240, 138, line2, 12, Centred, PopupWhite);
}

// The bugs an engagement starts from.
void TakeAltitudeBug() {
  // A negative altitude becomes a bug of 0.
  AltitudeBug = Altitude < 0 ? 0 : Altitude;
}

bool Engage() {
  // Toggles only when disengaged. The result is false if the toggle left the autopilot off, and
  // the pop-up then stays open.
  if (AutopilotEngaged == 0) ToggleAutopilot();
  return AutopilotEngaged == 1;
}

// ---- AP PREFLIGHT -------------------------------------------------------------------

// The text of each step; steps 0 and 4 run at once and show none.
const char* const PreflightTexts[8] = {nullptr, "BANK LEFT", "BANK RIGHT", "BANK ZERO",
                                       nullptr, "PITCH UP",  "PITCH DOWN", "PITCH ZERO"};

uint16_t Middle(uint16_t a, uint16_t b) {
  const uint16_t lo = a < b ? a : b, hi = a < b ? b : a;
  // Order does not matter, and lo + (hi - lo) / 2 stays within 16 bits: Middle(2000, 1000) is
  // 1500.
  return static_cast<uint16_t>(lo + (hi - lo) / 2);
}

// Every move drives the servo of the step it belongs to.
void MoveStepServo(uint8_t axis, uint16_t position) {
  ServoAxis = axis;
  MoveServoTo(position);
  // Restarts the timeout so that it counts from this move.
  ApPreflightStepTick = TickCount;
}

void EndPreflight() {
  PopupBCountdown = 0;
  ReleaseServo();
}

// A waiting step ends after 5000 ticks, on NEXT (which it takes), or when its servo
// reports the target.
bool StepEnds(bool reached) {
  // NEXT is taken here, so the pop-up's own key switch does not also advance the step.
  if (PendingKey == KeySoft2) {
    PendingKey = 0;
    return true;
  }
  // Ends once more than 5000 ticks have passed since the step's move.
  return ApPreflightStepTick + StepTimeoutTicks < TickCount || reached;
}

void RunPreflightStep() {
  const TSettingsRecord& s = Settings;
  const uint16_t left = ServoLimit(s.BankLeftLimit), right = ServoLimit(s.BankRightLimit);
  const uint16_t up = ServoLimit(s.PitchUpLimit), down = ServoLimit(s.PitchDownLimit);
  const uint8_t step = ApPreflightStep > 7 ? 0 : ApPreflightStep;
  // Waiting steps keep the pop-up open; steps 0 and 4 only start a move and do not refresh the
  // countdown.
  if (step != 0 && step != 4) PopupBCountdown = PopupOpenSeconds;
  switch (step) {
  case 0:
    // With no bank servo the preflight goes straight to step 3, which waits for NEXT or the
    // timeout.
    if (s.BankServoInstalled == 0) {
      ApPreflightStep = 3;
    } else {
      MoveStepServo(0, left);
      ApPreflightStep = 1;
    }
    break;
  case 1:
    if (StepEnds(BankServoPosition == left)) {
      MoveStepServo(0, right);
      ApPreflightStep = 2;
    }
    break;
  case 2:
    if (StepEnds(BankServoPosition == right)) {
      MoveStepServo(0, Middle(left, right));
      ApPreflightStep = 3;
    }
    break;
  case 3:
    // The centring steps have no target and end only on NEXT or the timeout.
    if (StepEnds(false)) {
      ReleaseServo();
      ApPreflightStep = 4;
    }
    break;
  case 4:
    if (s.PitchServoInstalled == 0) {
      EndPreflight();
    } else {
      MoveStepServo(1, up);
      ApPreflightStep = 5;
    }
    break;
  case 5:
    if (StepEnds(PitchServoPosition == up)) {
      MoveStepServo(1, down);
      ApPreflightStep = 6;
    }
    break;
  case 6:
    if (StepEnds(PitchServoPosition == down)) {
      MoveStepServo(1, Middle(up, down));
      ApPreflightStep = 7;
    }
    break;
  // Only step 7 reaches here, since values above 7 were mapped to 0. Its end closes the pop-up and
  // releases the servo.
  default:
    if (StepEnds(false)) EndPreflight();
    break;
  }
}

} // namespace

void OpenAutopilotPopup() {
  // With neither servo installed the pop-up never opens.
  if (Settings.BankServoInstalled == 0 && Settings.PitchServoInstalled == 0) return;
  AutopilotFailReason = 0;
  PopupB = ShowAutopilotPopup;
  PopupBCountdown = PopupOpenSeconds;
}

void ShowAutopilotPopup() {
  DrawBottomBar("AUTOPILOT", "EXIT", "BUGS", NavActive == 1 ? "WPT" : "",
                AutopilotEngaged == 1 ? "ON" : "OFF", "");
  if (AutopilotFailReason != 0)
    DrawMessageBox(PopupRed, "AUTOPILOT FAIL", AutopilotFailText(AutopilotFailReason));
  switch (TakeKey()) {
  case KeySoft1:
    PopupBCountdown = 0;
    break;
  case KeySoft2:
    // BUGS engages the autopilot in mode 0 with the heading bug from true or magnetic heading by
    // HeadingMode, plus the altitude bug, then closes.
    if (Engage()) {
      HeadingBug = BugHeadingFrom(Settings.HeadingMode == 1 ? TrueHeading : MagneticHeading);
      TakeAltitudeBug();
      OnBugsChanged();
      AutopilotMode = 0;
      PopupBCountdown = 0;
    }
    break;
  case KeySoft3:
    // WPT works only while navigation is active. It sets mode 1 and leaves the heading bug as it
    // is.
    if (NavActive == 1 && Engage()) {
      TakeAltitudeBug();
      OnBugsChanged();
      AutopilotMode = 1;
      PopupBCountdown = 0;
    }
    break;
  case KeySoft4:
    if (AutopilotEngaged == 1) ToggleAutopilot();
    break;
  default:
    break;
  }
}

void OpenApPreflightPopup() {
  // Without a bank servo the preflight starts at the pitch half. If there is no pitch servo
  // either, step 4 ends it at once.
  ApPreflightStep = Settings.BankServoInstalled == 0 ? 4 : 0;
  PopupB = ShowApPreflightPopup;
}

void ShowApPreflightPopup() {
  DrawBottomBar("AP PREFLIGHT", "EXIT", "NEXT", "", "", "");
  // At 30 mph or more nothing runs, and the countdown is refreshed so that the warning stays up.
  if (AirspeedMph < PreflightAirspeedMph) {
    DrawPopupBox(135, 100, 345, 170);
    const char* text = PreflightTexts[ApPreflightStep > 7 ? 0 : ApPreflightStep];
    if (text) DrawText(240, 125, text, 12, Centred, PopupWhite);
    RunPreflightStep();
  } else {
    // Moving too fast: no step runs and no servo moves, but NEXT still counts the step on.
    DrawMessageBox(PopupRed, "AIRSPEED ABOVE", "30mph");
    PopupBCountdown = PopupOpenSeconds;
  }
  switch (TakeKey()) {
  case KeySoft1:
    ReleaseServo();
    PopupBCountdown = 0;
    break;
  // Reached only where RunPreflightStep did not take NEXT, such as above the airspeed limit or on
  // steps 0 and 4.
  case KeySoft2:
    ++ApPreflightStep;
    break;
  default:
    break;
  }
}
