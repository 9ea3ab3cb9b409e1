// AUTOPILOT SETUP and the pages under it as row tables; the limit, identify and test rows
// of the bank and pitch pages are offered only while the preflight items are.
#include "menus/AutopilotSetup.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "display/Image.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Pictures.h"
#include "display/Text.h"
#include "instrument/Autopilot.h"
#include "instrument/CompassCalibration.h"
#include "instrument/SettingsRecord.h"
#include "menus/CompassSetup.h"

// Holds the number of the servo that answered an identify request; it is cleared each time YES
// builds a new frame.
uint8_t ServoIdentifyState = 0;
uint8_t ServoIdentifyFrame[5] = {};

// Clears both the reply and the last frame, so nothing from an earlier identify carries over.
void ResetAutopilotSetup() {
  ServoIdentifyState = 0;
  std::memset(ServoIdentifyFrame, 0, sizeof ServoIdentifyFrame);
}

namespace {

const char* const InstalledNames[] = {"NOT INSTALLED", "INSTALLED"};
const char* const ControlSpeedNames[] = {"SLOW", "MEDIUM", "FAST"};

// The limit, identify and test rows of both control pages use this as their ShownIf test, so they
// appear and vanish together.
bool PreflightOffered() {
  return IsApPreflightBlocked() == 0;
}

// Draws at the bottom line of the page, under the rows; the buffer holds the longest format with a
// five-digit position.
void DrawPositionLine(const char* format, uint16_t position) {
  char text[40];
  snprintf(text, sizeof text, format, static_cast<int>(position));
  DrawText(0, 230, text, 8, 1, ColourWhite);
}

// --- AUTOPILOT SETUP ----------------------------------------------------------------------

void OpenControlPage(PageFunction page) {
  // Each control page starts at step 1 with the cursor on its first row and no row in edit.
  EditStep = 1;
  ListCursor = 0;
  EditMode = 0;
  CurrentPage = page;
}
void OpenBankControl() {
  OpenControlPage(ShowBankControlSetupPage);
}
void OpenPitchControl() {
  OpenControlPage(ShowPitchControlSetupPage);
}

// --- BANK CONTROL SETUP -------------------------------------------------------------------

// Stepped by 3 and shown divided by 3; past 60 it starts again at 2, below 3 at 60.
void StepBankMagnitude(int8_t direction) {
  // Worked example: 57 steps up to 60, and 60 steps up to 2, which FormatBankMagnitude shows as 0
  // because 2 / 3 is 0.
  const uint8_t v = Settings.BankServoMagnitude;
  if (direction > 0)
    Settings.BankServoMagnitude = v < 60 ? static_cast<uint8_t>(v + 3) : 2;
  else
    Settings.BankServoMagnitude = v >= 3 ? static_cast<uint8_t>(v - 3) : 60;
}
void FormatBankMagnitude(char* text, size_t size) {
  // The stored value is three times what is shown: 60 shows as 20 and 30 shows as 10.
  snprintf(text, size, "%d", Settings.BankServoMagnitude / 3);
}

void FormatLimit(char* text, size_t size, uint16_t limit, uint16_t position) {
  // Shows the captured limit, then the servo's live position. For example, limit 512 and position
  // 498 read "512  POSITION: 498".
  snprintf(text, size, "%d  POSITION: %d", static_cast<int>(limit), static_cast<int>(position));
}
void FormatBankLeft(char* text, size_t size) {
  FormatLimit(text, size, Settings.BankLeftLimit, BankServoPosition);
}
void FormatBankRight(char* text, size_t size) {
  FormatLimit(text, size, Settings.BankRightLimit, BankServoPosition);
}
void FormatPitchDown(char* text, size_t size) {
  FormatLimit(text, size, Settings.PitchDownLimit, PitchServoPosition);
}
void FormatPitchUp(char* text, size_t size) {
  FormatLimit(text, size, Settings.PitchUpLimit, PitchServoPosition);
}

// A limit is the position the servo reports when the push captures it.
void CaptureBankLeft() {
  // UpdateServoDirections runs straight after each capture, so whatever it derives from the limits
  // follows the new value at once.
  Settings.BankLeftLimit = BankServoPosition;
  UpdateServoDirections();
}
void CaptureBankRight() {
  Settings.BankRightLimit = BankServoPosition;
  UpdateServoDirections();
}
void CapturePitchDown() {
  Settings.PitchDownLimit = PitchServoPosition;
  UpdateServoDirections();
}
void CapturePitchUp() {
  Settings.PitchUpLimit = PitchServoPosition;
  UpdateServoDirections();
}

// The cursor goes to 0 before the page opens; on the identify page that selects CANCEL. ServoAxis
// 0 is bank and 1 is pitch, and both target pages read it.
void OpenServoPage(uint8_t axis, PageFunction page) {
  ListCursor = 0;
  ServoAxis = axis;
  EditMode = 0;
  CurrentPage = page;
}
void OpenBankIdentify() {
  OpenServoPage(0, ShowIdentifyServoPage);
}
void OpenBankTest() {
  OpenServoPage(0, ShowServoTestPage);
}
void OpenPitchIdentify() {
  OpenServoPage(1, ShowIdentifyServoPage);
}
void OpenPitchTest() {
  OpenServoPage(1, ShowServoTestPage);
}

// --- PITCH CONTROL SETUP ------------------------------------------------------------------

// The airspeed and vertical-speed targets step while the result stays strictly inside
// lo..hi; a step that reaches or passes a limit lands on the opposite one.
void StepInside(const ListField& field, int32_t lo, int32_t hi, int8_t direction) {
  // The value is read into 64 bits, so adding a step of up to stepMax (100 on the pitch page)
  // cannot overflow the field type before the bounds check.
  const int64_t v = ReadListField(field);
  const int64_t s = EditStep;
  if (direction > 0)
    WriteListField(field, v + s < hi ? v + s : lo);
  else
    WriteListField(field, v - s > lo ? v - s : hi);
}
void StepLowAsi(int8_t direction) {
  StepInside(LIST_FIELD(Settings.ApLowAsi), 10, 450, direction);
}
void StepHighAsi(int8_t direction) {
  StepInside(LIST_FIELD(Settings.ApHighAsi), 10, 450, direction);
}
void StepAscentVsi(int8_t direction) {
  StepInside(LIST_FIELD(Settings.ApAscentVsi), 0, 2000, direction);
}
void StepDescentVsi(int8_t direction) {
  StepInside(LIST_FIELD(Settings.ApDescentVsi), 0, 2000, direction);
}

// The value and unit are joined with no space. For example, 120 with unit "KT" reads "120KT".
void FormatWithUnit(char* text, size_t size, int value, const char* unit) {
  snprintf(text, size, "%d%s", value, unit);
}
void FormatLowAsi(char* text, size_t size) {
  // The unit name is looked up from the current speed unit setting on every draw, so changing the
  // unit elsewhere relabels these rows without converting the stored number.
  FormatWithUnit(text, size, Settings.ApLowAsi, Option(SpeedUnitNames, Settings.SpeedUnit));
}
void FormatHighAsi(char* text, size_t size) {
  FormatWithUnit(text, size, Settings.ApHighAsi, Option(SpeedUnitNames, Settings.SpeedUnit));
}
void FormatAscentVsi(char* text, size_t size) {
  FormatWithUnit(text, size, Settings.ApAscentVsi, Option(VsiUnitNames, Settings.VsiUnit));
}
void FormatDescentVsi(char* text, size_t size) {
  FormatWithUnit(text, size, Settings.ApDescentVsi, Option(VsiUnitNames, Settings.VsiUnit));
}

// --- The row tables, and the rows that BACK from their sub-pages returns to ---------------

constexpr ListRow AutopilotRows[] = {
    ToggleRow("BANK SERVO: ", LIST_FIELD(Settings.BankServoInstalled), InstalledNames, 2),
    ToggleRow("PITCH SERVO: ", LIST_FIELD(Settings.PitchServoInstalled), InstalledNames, 2),
    ActionRow("BANK CONTROL SETUP", OpenBankControl),
    ActionRow("PITCH CONTROL SETUP", OpenPitchControl),
};

// Rows whose step function is nullptr take no plus or minus edits. They are only shown, and
// captured by a push.
constexpr ListRow BankControlRows[] = {
    WrapRow("TARGET RATE OF TURN: ", LIST_FIELD(Settings.ApTargetTurnRate), 10, 40)
        .Tenths()
        .Unit("\xB0"
              "/SECOND"),
    WrapRow("BANK SERVO TORQUE: ", LIST_FIELD(Settings.BankServoTorque), 0, 100).Unit("%"),
    CustomRow("BANK SERVO MAGNITUDE: ", StepBankMagnitude).FormatWith(FormatBankMagnitude),
    CycleRow("HEADING CONTROL: ", LIST_FIELD(Settings.ApHeadingControl), ControlSpeedNames, 3),
    CustomRow("BANK LEFT LIMIT: ", nullptr)
        .FormatWith(FormatBankLeft)
        .OnPush(CaptureBankLeft)
        .ShownIf(PreflightOffered),
    CustomRow("BANK RIGHT LIMIT: ", nullptr)
        .FormatWith(FormatBankRight)
        .OnPush(CaptureBankRight)
        .ShownIf(PreflightOffered),
    ActionRow("IDENTIFY BANK SERVO", OpenBankIdentify).ShownIf(PreflightOffered),
    ActionRow("BANK SERVO TEST&CHECKS", OpenBankTest).ShownIf(PreflightOffered),
};

constexpr ListRow PitchControlRows[] = {
    CustomRow("LOW ASI,FORCE NOSE LOWER: ", StepLowAsi).FormatWith(FormatLowAsi).Stepped(),
    CustomRow("HIGH ASI,FORCE NOSE UP: ", StepHighAsi).FormatWith(FormatHighAsi).Stepped(),
    CustomRow("TARGET VSI FOR ASCENT: ", StepAscentVsi).FormatWith(FormatAscentVsi).Stepped(),
    CustomRow("TARGET VSI FOR DESCENT: ", StepDescentVsi).FormatWith(FormatDescentVsi).Stepped(),
    WrapRow("PITCH SERVO TORQUE: ", LIST_FIELD(Settings.PitchServoTorque), 0, 100).Unit("%"),
    CycleRow("ALTITUDE CONTROL: ", LIST_FIELD(Settings.ApAltitudeControl), ControlSpeedNames, 3),
    WrapRow("PITCH ANGLE CONTROL MAGNITUDE: ", LIST_FIELD(Settings.PitchAngleMagnitude), 1, 40),
    CycleRow("PITCH CHANGE TO VSI REACTION: ", LIST_FIELD(Settings.ApPitchToVsiReaction),
             ControlSpeedNames, 3),
    CustomRow("PITCH PITCH DOWN LIMIT: ", nullptr)
        .FormatWith(FormatPitchDown)
        .OnPush(CapturePitchDown)
        .ShownIf(PreflightOffered),
    CustomRow("PITCH PITCH UP LIMIT: ", nullptr)
        .FormatWith(FormatPitchUp)
        .OnPush(CapturePitchUp)
        .ShownIf(PreflightOffered),
    ActionRow("IDENTIFY PITCH SERVO", OpenPitchIdentify).ShownIf(PreflightOffered),
    ActionRow("PITCH SERVO TEST&CHECKS", OpenPitchTest).ShownIf(PreflightOffered),
};

// These are computed at compile time from the action each row runs, so moving a row in its table
// keeps BACK landing on that row.
constexpr uint8_t BankControlRow = ListRowOf(AutopilotRows, OpenBankControl);
constexpr uint8_t PitchControlRow = ListRowOf(AutopilotRows, OpenPitchControl);
constexpr uint8_t BankIdentifyRow = ListRowOf(BankControlRows, OpenBankIdentify);
constexpr uint8_t BankTestRow = ListRowOf(BankControlRows, OpenBankTest);
constexpr uint8_t PitchIdentifyRow = ListRowOf(PitchControlRows, OpenPitchIdentify);
constexpr uint8_t PitchTestRow = ListRowOf(PitchControlRows, OpenPitchTest);

// BACK to AUTOPILOT SETUP starts its list at the top.
void ResetScroll() {
  // This is the onBack of the pitch page, whose own scroll would otherwise stay applied to the
  // shorter AUTOPILOT SETUP list.
  ListScroll = 0;
}

} // namespace

void ShowAutopilotSetupPage() {
  static constexpr ListPage page = {
      .title = "AUTOPILOT SETUP", .tilePage = ShowAutopilotSetupPage, .scrollBar = false};
  // RunListPage draws the rows and handles the key in one call, because this page draws nothing
  // between the two.
  RunListPage(page, AutopilotRows);
}

void ShowBankControlSetupPage() {
  static constexpr ListPage page = {.group = "AUTOPILOT SETUP",
                                    .title = "BANK CONTROL SETUP",
                                    .parent = ShowAutopilotSetupPage,
                                    .backCursor = BankControlRow,
                                    .scrollBar = false};
  // The drawing is split around the key handling so the live bank position line can be drawn under
  // the rows, on every pass, before a key can leave the page.
  DrawListPage(page, BankControlRows, std::size(BankControlRows));
  DrawPositionLine("BANK POSITION FROM SERVO: %d", BankServoPosition);
  HandleListPageKey(page, BankControlRows, std::size(BankControlRows));
}

void ShowPitchControlSetupPage() {
  static constexpr ListPage page = {.group = "AUTOPILOT SETUP",
                                    .title = "PITCH CONTROL SETUP",
                                    .parent = ShowAutopilotSetupPage,
                                    .backCursor = PitchControlRow,
                                    .stepMax = 100,
                                    .scrollBar = false,
                                    .onBack = ResetScroll};
  // Scrolled by the cursor on every pass, also while the lower rows are hidden, so a
  // cursor that comes back to the top shows the top.
  ListScroll = ListCursor < 11 ? 0 : static_cast<uint8_t>(ListCursor - 10);
  DrawListPage(page, PitchControlRows, std::size(PitchControlRows));
  // The pitch position line is drawn only while the preflight rows are hidden, unlike the bank
  // page, which always draws it.
  if (!PreflightOffered()) DrawPositionLine("PITCH POSITION FROM SERVO: %d", PitchServoPosition);
  HandleListPageKey(page, PitchControlRows, std::size(PitchControlRows));
}

// No soft-key bar and no way out but the two choices.
void ShowIdentifyServoPage() {
  // ServoAxis was set by OpenServoPage; any value other than 1 is treated as bank.
  const bool pitch = ServoAxis == 1;
  DrawPageHeader(pitch ? "PITCH CONTROL SETUP" : "BANK CONTROL SETUP", "IDENTIFY SERVO");
  const char* const lines[] = {pitch ? "ENSURE THAT YOUR PITCH" : "ENSURE THAT YOUR BANK",
                               "SERVO IS THE ONLY SERVO", "ON THE CAN BUS THAT IS",
                               "POWERED AND READY"};
  for (int i = 0; i < 4; ++i)
    DrawText(260, static_cast<uint16_t>(90 + 20 * i), lines[i], 10, 0, ColourWhite);
  DrawImage(45, 95, QuestionIcon);
  // Red marks the selected choice: cursor 0 selects CANCEL and cursor 1 selects YES.
  DrawText(170, 200, "CANCEL", 10, 0, ListCursor == 1 ? ColourWhite : ColourRed);
  DrawText(310, 200, "YES", 10, 0, ListCursor == 1 ? ColourRed : ColourWhite);

  const uint8_t key = TakeKey();
  if (key == KeyPlus || key == KeyMinus) {
    // Plus and minus both just flip between the two choices, so there is no end to stop at.
    ListCursor = ListCursor == 1 ? 0 : 1;
    return;
  }
  // Any key other than plus, minus and push does nothing, and the page stays.
  if (key != KeyPush) return;
  const PageFunction setupPage = pitch ? ShowPitchControlSetupPage : ShowBankControlSetupPage;
  const bool yes = ListCursor == 1;
  // The cursor is set before leaving on either choice, so the control page comes back with its
  // IDENTIFY row selected.
  ListCursor = pitch ? PitchIdentifyRow : BankIdentifyRow;
  if (!yes) {
    CurrentPage = setupPage;
    return;
  }
  // On YES, the message page that follows returns to the control page through PreviousPage.
  PreviousPage = setupPage;
  // The bank servo is numbered 1 and the pitch servo 2. The last frame byte is that number with
  // every bit inverted.
  const uint8_t servo = pitch ? 2 : 1;
  const uint8_t frame[5] = {4, 0xAA, 0x55, servo, static_cast<uint8_t>(~servo)};
  for (int i = 0; i < 5; ++i) ServoIdentifyFrame[i] = frame[i];
  // The reply is cleared just before the check below reads it.
  ServoIdentifyState = 0;
  // No link carries the frame, so no answer can have arrived: the decision is made here.
  CurrentPage = CompassCommError == 0 && ServoIdentifyState == servo ? ShowMessageDonePage
                                                                     : ShowCommErrorPage;
}

// The servo stays commanded while the page shows; every way out releases it.
void ShowServoTestPage() {
  // The five rows are shared by both axes; the move functions act on the servo chosen by
  // ServoAxis.
  static constexpr ListRow rows[] = {
      ActionRow("SET SERVO TO POS 1 FULL", MoveServoToLimitB),
      ActionRow("SET SERVO TO POS 1 HALF", MoveServoToThreeQuarter),
      ActionRow("SET SERVO TO CENTER", MoveServoToMiddle),
      ActionRow("SET SERVO TO POS 2 HALF", MoveServoToQuarter),
      ActionRow("SET SERVO TO POS 2 FULL", MoveServoToLimitA),
  };
  // ReleaseServo is hooked to both onExit and onBack, so leaving by BACK or by any other exit
  // stops commanding the servo.
  static constexpr ListPage bank = {.group = "BANK CONTROL SETUP",
                                    .title = "BANK SERVO TEST&CHECKS",
                                    .parent = ShowBankControlSetupPage,
                                    .backCursor = BankTestRow,
                                    .scrollBar = false,
                                    .onExit = ReleaseServo,
                                    .onBack = ReleaseServo};
  static constexpr ListPage pitch = {.group = "PITCH CONTROL SETUP",
                                     .title = "PITCH SERVO TEST&CHECKS",
                                     .parent = ShowPitchControlSetupPage,
                                     .backCursor = PitchTestRow,
                                     .scrollBar = false,
                                     .onExit = ReleaseServo,
                                     .onBack = ReleaseServo};
  ListScroll = 0; // the five rows stand at fixed places, whatever the pitch list left
  RunListPage(ServoAxis == 0 ? bank : pitch, rows);
}
