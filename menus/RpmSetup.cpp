// The RPM setup pages: the row table of each speed, written once for both.
#include "menus/RpmSetup.h"

#include <cstdio>

#include "display/ListPage.h"
#include "display/Page.h"
#include "instrument/Engine.h"
#include "instrument/SettingsRecord.h"

namespace {

// Values of Settings.Rpm1DisplayMode and Rpm2DisplayMode. They index RpmDisplayNames, so 0 shows
// "RPM", 1 "PERCENT" and 2 "OFF".
constexpr uint8_t ModeRpm = 0, ModePercent = 1, ModeOff = 2;

const char* const RpmDisplayNames[] = {"RPM", "PERCENT", "OFF"};
const char* const RpmResolutionNames[] = {"1 RPM", "5 RPM", "10 RPM", "50 RPM"};
const char* const EngineLabelTexts[] = {"ENGINE", "ROTOR", "PROP", "LEFT",
                                        "RIGHT",  "FRONT", "REAR"};

// PULSES/REV is held in tenths and offers the steps 0.1, 1.0 and 10.0; a larger step chosen
// there is taken back to 1 on the next pass, without a label on that pass.
const char* TenthStepLabel() {
  // Steps of 1, 10 and 100 tenths are the 0.1, 1.0 and 10.0 that the row offers. Any other
  // EditStep falls through to the reset below and gets no label.
  if (EditStep == 1 || EditStep == 10 || EditStep == 100)
    return StepLabelText(EditStep, StepStyle::Tenths);
  EditStep = 1;
  return nullptr;
}

// RPM 1 may be OFF only while RPM 2 is OFF; a recalled mode outside the options counts as RPM.
void StepRpm1Display(int8_t direction) {
  // A stored mode such as 7 is treated as RPM here, so the next PLUS gives PERCENT instead of
  // carrying the bad value along.
  const uint8_t mode = Settings.Rpm1DisplayMode <= ModeOff ? Settings.Rpm1DisplayMode : ModeRpm;
  // RPM 2's mode is read on every step. Setting RPM 2 away from OFF does not change an RPM 1 that
  // is already OFF; the rule only takes effect on RPM 1's next step.
  const bool mayBeOff = Settings.Rpm2DisplayMode == ModeOff;
  uint8_t next = mode;
  // When RPM 2 is OFF, forward runs RPM, PERCENT, OFF, RPM and backward runs RPM, OFF, PERCENT,
  // RPM. Otherwise OFF is skipped, so the mode just toggles between RPM and PERCENT. A stored OFF
  // still steps out to RPM or PERCENT.
  if (direction > 0)
    next = mode == ModeOff   ? ModeRpm
           : mode == ModeRpm ? ModePercent
                             : (mayBeOff ? ModeOff : ModeRpm);
  else
    next = mode == ModePercent ? ModeRpm
           : mode == ModeOff   ? ModePercent
                               : (mayBeOff ? ModeOff : ModePercent);
  // The cleaned mode is written back, so one step replaces an out-of-range stored value.
  Settings.Rpm1DisplayMode = next;
}

// Shows the stored mode as it is, without the clamp that StepRpm1Display applies. Option picks the
// name from RpmDisplayNames.
void FormatRpm1Display(char* text, size_t size) {
  const uint8_t mode = Settings.Rpm1DisplayMode;
  snprintf(text, size, "%s", Option(RpmDisplayNames, mode));
}

// These four tests feed ShownIf in RPM_ROWS. Any mode other than OFF counts as shown, so a stored
// out-of-range mode shows the limit rows but hides the 100% row.
bool Rpm1IsShown() {
  return Settings.Rpm1DisplayMode != ModeOff;
}
bool Rpm1InPercent() {
  return Settings.Rpm1DisplayMode == ModePercent;
}
bool Rpm2IsShown() {
  return Settings.Rpm2DisplayMode != ModeOff;
}
bool Rpm2InPercent() {
  return Settings.Rpm2DisplayMode == ModePercent;
}

// Every row after DISPLAY, for the speed whose fields carry the prefix N.
#define RPM_ROWS(N)                                                                                \
  WrapRow("RPM 100% DISPLAY: ", LIST_FIELD(Settings.Rpm##N##At100Percent), 100, 99000)             \
      .Stepped()                                                                                   \
      .ShownIf(Rpm##N##InPercent),                                                                 \
      WrapRow("DISPLAY MAX: ", LIST_FIELD(Settings.Rpm##N##DisplayMax), 100, 99000)                \
          .Stepped()                                                                               \
          .ShownIf(Rpm##N##IsShown),                                                               \
      WrapRow("DISPLAY MIN: ", LIST_FIELD(Settings.Rpm##N##DisplayMin), 0, 99000)                  \
          .Stepped()                                                                               \
          .ShownIf(Rpm##N##IsShown),                                                               \
      ToggleRow("HIGH ALARM: ", LIST_FIELD(Settings.Rpm##N##HighAlarmOn), OffOnNames, 2)           \
          .ShownIf(Rpm##N##IsShown),                                                               \
      WrapRow("HIGH ALARM: ", LIST_FIELD(Settings.Rpm##N##HighAlarm), 100, 99000)                  \
          .Stepped()                                                                               \
          .ShownIf(Rpm##N##IsShown),                                                               \
      WrapRow("HIGH CAUTION: ", LIST_FIELD(Settings.Rpm##N##HighCaution), 100, 99000)              \
          .Stepped()                                                                               \
          .ShownIf(Rpm##N##IsShown),                                                               \
      WrapRow("LOW CAUTION: ", LIST_FIELD(Settings.Rpm##N##LowCaution), 0, 99000)                  \
          .Stepped()                                                                               \
          .ShownIf(Rpm##N##IsShown),                                                               \
      ToggleRow("LOW ALARM: ", LIST_FIELD(Settings.Rpm##N##LowAlarmOn), OffOnNames, 2)             \
          .ShownIf(Rpm##N##IsShown),                                                               \
      WrapRow("LOW ALARM: ", LIST_FIELD(Settings.Rpm##N##LowAlarm), 0, 99000)                      \
          .Stepped()                                                                               \
          .ShownIf(Rpm##N##IsShown),                                                               \
      WrapRow("PULSES/REV: ", LIST_FIELD(Settings.Rpm##N##PulsesPerRev), 1, 5000)                  \
          .Stepped(1, StepStyle::Tenths)                                                           \
          .StepLabel(TenthStepLabel)                                                               \
          .Tenths("%.1f")                                                                          \
          .ShownIf(Rpm##N##IsShown),                                                               \
      CycleRow("RESOLUTION: ", LIST_FIELD(Settings.Rpm##N##Resolution), RpmResolutionNames, 4)     \
          .ShownIf(Rpm##N##IsShown),                                                               \
      CycleRow("LABEL: ", LIST_FIELD(Settings.Rpm##N##Label), EngineLabelTexts, 7)                 \
          .ShownIf(Rpm##N##IsShown)

} // namespace

// The page and row tables are statics built once. RunListPage draws them and handles one key on
// every pass. Both EXIT and BACK recompute the RPM 1 constant, so the value from PULSES/REV is
// applied whichever way the page is left.
void ShowRpm1SetupPage() {
  // The RPM 1 conversion constant follows PULSES/REV when the page is left.
  static const ListPage page = {.group = "EMS SETUP",
                                .title = "RPM 1 SETUP",
                                .tilePage = ShowRpm1SetupPage,
                                .stepMin = 1,
                                .stepMax = 1000,
                                .stepOnAnyRow = true,
                                .onExit = ComputeRpmConstant,
                                .onBack = ComputeRpmConstant};
  // The DISPLAY row is custom so that StepRpm1Display can enforce the OFF rule. RPM_ROWS(1) then
  // expands to the twelve remaining rows on the Rpm1 fields.
  static constexpr ListRow rows[] = {
      CustomRow("RPM DISPLAY: ", StepRpm1Display).FormatWith(FormatRpm1Display),
      RPM_ROWS(1),
  };
  RunListPage(page, rows);
}

// No onExit or onBack is given here, so leaving RPM 2 SETUP does not call ComputeRpmConstant.
void ShowRpm2SetupPage() {
  static const ListPage page = {.group = "EMS SETUP",
                                .title = "RPM 2 SETUP",
                                .tilePage = ShowRpm2SetupPage,
                                .stepMin = 1,
                                .stepMax = 1000,
                                .stepOnAnyRow = true};
  // RPM 2's DISPLAY is a plain cycle over all three names, with no condition on RPM 1.
  static constexpr ListRow rows[] = {
      CycleRow("RPM DISPLAY: ", LIST_FIELD(Settings.Rpm2DisplayMode), RpmDisplayNames, 3),
      RPM_ROWS(2),
  };
  RunListPage(page, rows);
}
