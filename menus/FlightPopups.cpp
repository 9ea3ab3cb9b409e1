// TIMER, HEADING BUG, ALTITUDE BUG, TRANSPONDER and the immediate flight actions.
#include "menus/FlightPopups.h"

#include <algorithm>
#include <cstdio>

#include "display/DigitEntry.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PopupLook.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Bugs.h"
#include "instrument/DeviceLinks.h"
#include "instrument/FlightRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"

// Seconds that RESET loads into TimerValue. Each digit change on the timer pop-up rewrites it.
uint32_t TimerPreset = 0;

void ResetFlightPopups() {
  TimerPreset = 0;
}

namespace {

// Alignment codes passed to the digit and field drawing calls.
constexpr uint8_t Centred = 0, FromLeft = 1;
constexpr uint8_t TimerDigits = 5;
constexpr int32_t AltitudeBugTop = 40000;
constexpr uint8_t TransponderSendTicks = 20;

void KeepOpen() {
  // Called on every pass, so the pop-up stays open while it is being drawn and only the close keys
  // set the countdown to 0.
  PopupBCountdown = PopupOpenSeconds;
}

void Close() {
  PopupBCountdown = 0;
}

uint8_t Toggled(uint8_t flag) {
  // Any value other than 1 becomes 1, so a recalled odd value turns on first.
  return flag == 1 ? 0 : 1;
}

// The timer digits h, tens of minutes, minutes, tens of seconds, seconds; the tens run
// over 0..5.
uint8_t TimerDigitTop(uint8_t index) {
  // Digits 1 and 3 are the tens of minutes and tens of seconds.
  return index == 1 || index == 3 ? 5 : 9;
}

uint32_t TimerEntrySeconds() {
  const uint8_t* d = EntryDigits;
  // Example: digits 1,2,3,4,5 give 3600 + 1200 + 180 + 40 + 5 = 5025 s, which is 1:23:45.
  return d[0] * 3600u + d[1] * 600u + d[2] * 60u + d[3] * 10u + d[4];
}

// The two fields of the bug pop-ups: the coarse one (ListCursor 0) and the fine one
// (ListCursor 1); the push moves between them.
void SwitchBugField() {
  ListCursor = ListCursor == 0 ? 1 : 0;
}

int16_t CurrentHeading() {
  return BugHeadingFrom(Settings.HeadingMode == 1 ? TrueHeading : MagneticHeading);
}

void TransponderChanged() {
  // Re-arms the send countdown before calling the change hook.
  TransponderSendCountdown = TransponderSendTicks;
  OnTransponderChanged();
}

} // namespace

int16_t BugHeadingFrom(int32_t heading) {
  // The added 360 corrects C++'s negative remainder. Example: -10 gives -10 + 360 = 350, and 725
  // gives 5.
  return static_cast<int16_t>((heading % 360 + 360) % 360);
}

uint16_t OctalSquawk(uint32_t code) {
  // Each decimal digit is capped at 7. Example: 1289 becomes 1277; any code above 7777 gives 7777.
  if (code > 7777) return 7777;
  uint32_t result = 0;
  for (uint32_t place = 1000; place != 0; place /= 10)
    result = result * 10 + std::min<uint32_t>(code / place % 10, 7);
  return static_cast<uint16_t>(result);
}

void OpenTimerPopup() {
  // A preset beyond the entry's 9:59:59 shows as that.
  const uint32_t preset = std::min<uint32_t>(TimerPreset, 9 * 3600 + 59 * 60 + 59);
  // Example: a preset of 5025 gives hours 1, minutes 23 and seconds 45, spread over the five
  // digits.
  const uint32_t m = preset % 3600 / 60, s = preset % 60;
  EntryDigits[0] = static_cast<uint8_t>(preset / 3600);
  EntryDigits[1] = static_cast<uint8_t>(m / 10);
  EntryDigits[2] = static_cast<uint8_t>(m % 10);
  EntryDigits[3] = static_cast<uint8_t>(s / 10);
  EntryDigits[4] = static_cast<uint8_t>(s % 10);
  ListCursor = 0;
  PopupB = ShowTimerPopup;
}

void ShowTimerPopup() {
  KeepOpen();
  DrawBottomBar("TIMER", "EXIT", OffOnText(TimerShown), TimerCountUp == 1 ? "UP" : "DOWN",
                TimerRunning == 1 ? "START" : "STOP", "RESET");
  DrawEntryPopupBox("USE THE ROTARY", "CONTROL TO ADJUST", "THE TIMER");
  // Clears a cursor value that points past the five timer digits.
  if (ListCursor >= TimerDigits) ListCursor = 0;
  static const uint16_t digitX[TimerDigits] = {180, 210, 230, 260, 280};
  for (uint8_t i = 0; i < TimerDigits; ++i) DrawPopupDigit(digitX[i], i, FromLeft);
  DrawText(197, 150, ":", 16, FromLeft, PopupWhite);
  DrawText(247, 150, ":", 16, FromLeft, PopupWhite);
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    Close();
    break;
  case KeySoft2:
    TimerShown = Toggled(TimerShown);
    break;
  case KeySoft3:
    TimerCountUp = Toggled(TimerCountUp);
    break;
  case KeySoft4:
    TimerRunning = Toggled(TimerRunning);
    break;
  case KeySoft5:
    TimerValue = TimerPreset;
    break;
  case KeyPush:
    ListCursor = ListCursor + 1 >= TimerDigits ? 0 : static_cast<uint8_t>(ListCursor + 1);
    break;
  case KeyPlus:
  case KeyMinus: {
    uint8_t& d = EntryDigits[ListCursor];
    const uint8_t top = TimerDigitTop(ListCursor);
    // PLUS wraps from the top back to 0. MINUS wraps from 0 up to the top, and a digit above the
    // top also drops to it. Example: a tens digit at 0 goes to 5.
    if (key == KeyPlus)
      d = d >= top ? 0 : static_cast<uint8_t>(d + 1);
    else
      d = d == 0 || d > top ? top : static_cast<uint8_t>(d - 1);
    // The preset follows every digit change, so RESET always uses the entry as it is shown.
    TimerPreset = TimerEntrySeconds();
    break;
  }
  default:
    break;
  }
}

void ShowHeadingBugPopup() {
  KeepOpen();
  DrawBottomBar("HEADING BUG", "EXIT", "CURRENT", OffOnText(Settings.HeadingBugOn), "", "");
  DrawEntryPopupBox("USE THE ROTARY", "CONTROL TO ADJUST", "THE HEADING BUG");
  // The digits are rebuilt from HeadingBug on every pass. Example: 275 shows "27" and "5", and 5
  // shows "00" and "5".
  const int16_t bug = BugHeadingFrom(HeadingBug);
  EntryDigits[0] = static_cast<uint8_t>(bug / 10);
  EntryDigits[1] = static_cast<uint8_t>(bug % 10);
  char text[8];
  snprintf(text, sizeof text, "%02d", EntryDigits[0]);
  DrawPopupField(214, text, FromLeft, ListCursor == 0);
  snprintf(text, sizeof text, "%d", EntryDigits[1]);
  DrawPopupField(248, text, FromLeft, ListCursor == 1);
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    Close();
    OnBugsChanged();
    break;
  case KeySoft2:
    HeadingBug = CurrentHeading();
    break;
  case KeySoft3:
    Settings.HeadingBugOn = Toggled(Settings.HeadingBugOn);
    OnSettingsChanged();
    break;
  case KeyPush:
    SwitchBugField();
    break;
  case KeyPlus:
  case KeyMinus: {
    // The coarse field steps by 10 and the fine one by 1, wrapping within 0..359. Example: 355 +
    // 10 gives 5, and 3 - 10 gives 353.
    const int32_t step = (ListCursor == 1 ? 1 : 10) * (key == KeyPlus ? 1 : -1);
    int32_t next = bug + step;
    if (next < 0) next += 360;
    if (next > 359) next -= 360;
    HeadingBug = static_cast<int16_t>(next);
    break;
  }
  default:
    break;
  }
}

void ShowAltitudeBugPopup() {
  KeepOpen();
  DrawBottomBar("ALTITUDE BUG", "EXIT", "CURRENT", OffOnText(Settings.AltitudeBugOn), "", "");
  DrawEntryPopupBox("USE THE ROTARY", "CONTROL TO ADJUST", "THE ALTITUDE BUG");
  // A negative bug is loaded as 0.
  LoadEntryDigits(static_cast<uint32_t>(std::max<int32_t>(AltitudeBug, 0)), 0, 5);
  static const uint16_t digitX[5] = {196, 214, 240, 250, 268};
  static const uint8_t digitAlign[5] = {FromLeft, FromLeft, Centred, FromLeft, FromLeft};
  for (uint8_t i = 0; i < 5; ++i) {
    char text[4];
    snprintf(text, sizeof text, "%d", EntryDigits[i]);
    // The first three digits are highlighted as the coarse field (cursor 0) and the last two as
    // the fine field (cursor 1).
    DrawPopupField(digitX[i], text, digitAlign[i], (i < 3 ? 0 : 1) == ListCursor);
  }
  switch (TakeKey()) {
  case KeySoft1:
    Close();
    OnBugsChanged();
    break;
  case KeySoft2:
    // Altitude is truncated toward zero to a multiple of 10, and a negative result becomes 0.
    // Example: 3457 gives 3450.
    AltitudeBug = std::max<int32_t>(Altitude / 10 * 10, 0);
    break;
  case KeySoft3:
    Settings.AltitudeBugOn = Toggled(Settings.AltitudeBugOn);
    OnSettingsChanged();
    break;
  case KeyPush:
    SwitchBugField();
    break;
  case KeyPlus: {
    // A step that would pass 40000 is dropped, not clamped. Example: 39800 + 500 leaves 39800.
    const int32_t next = AltitudeBug + (ListCursor == 1 ? 50 : 500);
    if (next <= AltitudeBugTop) AltitudeBug = next;
    break;
  }
  case KeyMinus: {
    // The bug is first cut to a multiple of 10 and then stepped down, stopping at 0. Example: 1234
    // with the fine field gives 1230 - 50 = 1180.
    const int32_t next = AltitudeBug / 10 * 10 - (ListCursor == 1 ? 50 : 500);
    AltitudeBug = next < 0 ? 0 : next;
    break;
  }
  default:
    break;
  }
}

void OpenSquawkPopup() {
  LoadEntryDigits(Settings.Squawk, 0, 4, 8);
  ListCursor = 0;
  PopupB = ShowSquawkPopup;
}

void ShowSquawkPopup() {
  KeepOpen();
  DrawBottomBar("TRANSPONDER", "EXIT", "MODE", "IDENT", "VFR", "ACCEPT");
  DrawEntryPopupBox("USE THE ROTARY", "CONTROL TO ADJUST", "THE SQUAWK CODE");
  // Clears a cursor value that points past the four squawk digits.
  if (ListCursor > 3) ListCursor = 0;
  static const uint16_t digitX[4] = {210, 230, 250, 270};
  for (uint8_t i = 0; i < 4; ++i) DrawPopupDigit(digitX[i], i, Centred);
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    Close();
    break;
  case KeySoft2: {
    // The mode cycles 0..4 and back to 0. With TransponderType 2, mode 2 is skipped, so 1 goes
    // straight to 3.
    uint8_t mode = TransponderMode >= 4 ? 0 : static_cast<uint8_t>(TransponderMode + 1);
    // This transponder has no GND mode.
    if (Settings.TransponderType == 2 && mode == 2) mode = 3;
    TransponderMode = mode;
    TransponderChanged();
    break;
  }
  case KeySoft3:
    TransponderIdentRequest = 1;
    Close();
    TransponderChanged();
    break;
  case KeySoft4:
    // The VFR code goes through OctalSquawk, so any digit above 7 is capped before it is stored.
    Settings.Squawk = OctalSquawk(Settings.VfrSquawk);
    Close();
    TransponderChanged();
    OnSettingsChanged();
    break;
  case KeySoft5:
    Settings.Squawk = static_cast<uint16_t>(EntryDigitsValue(0, 4));
    Close();
    TransponderChanged();
    OnSettingsChanged();
    break;
  case KeyPush:
    ListCursor = ListCursor >= 3 ? 0 : static_cast<uint8_t>(ListCursor + 1);
    break;
  case KeyPlus:
  case KeyMinus:
    StepEntryDigit(ListCursor, key == KeyPlus ? 1 : -1, 8);
    break;
  default:
    break;
  }
}

void LevelPitch() {
  // The sum is taken in 32 bits and clamped to the int16_t range. Example: 32000 + 1000 gives
  // 32767.
  const int32_t sum = int32_t{SimPitch} + PitchOffset;
  PitchOffset = static_cast<int16_t>(std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX));
  SimPitch = 0;
  Close();
}

void RealignAhrs() {
  Close();
  // Closes the pop-up and clears the AttitudeExceeded flag.
  AttitudeExceeded = 0;
}

void ToggleFlight() {
  // FlightRunning 0 starts a flight; any other value stops it.
  if (FlightRunning == 0)
    StartFlight();
  else
    StopFlight();
}
