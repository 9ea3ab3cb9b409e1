// TIMERS SETUP and its pages: one row table, the digit pages as a table of their looks and
// commits over the shared digit-entry model, the code message and the UTC editor.
#include "menus/TimersSetup.h"

#include <cstdio>
#include <cstdlib>

#include "display/ConfirmPage.h"
#include "display/DigitEntry.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/HobbsMasterCode.h"

namespace {
// Between ENTER NEW CODE and CONFIRM NEW CODE the new code; after a code page decided, the
// outcome shown by the code message (1 changed, 0 incorrect).
uint16_t CodeScratch = 0;
} // namespace

// Working date and time of the UTC editor: OpenUtcEditor fills them from InstrumentClock and
// StepUtcField changes them.
uint16_t RtcEditYear = 2000;
uint8_t RtcEditMonth = 1;
uint8_t RtcEditDay = 1;
uint8_t RtcEditHour = 0;
uint8_t RtcEditMinute = 0;
uint8_t RtcEditSecond = 0;

// Restores the start values, including the editor's date of 2000-01-01 00:00:00.
void ResetTimersSetup() {
  CodeScratch = 0;
  RtcEditYear = 2000;
  RtcEditMonth = RtcEditDay = 1;
  RtcEditHour = RtcEditMinute = RtcEditSecond = 0;
}

namespace {

const char* const RtcSources[] = {"INTERNAL RTC", "GPS"};

// Shared return: leaves edit mode and puts the cursor on the TIMERS SETUP row that opened the
// page.
void ReturnToTimersSetup(uint8_t row) {
  ListCursor = row;
  EditMode = 0;
  CurrentPage = ShowTimersSetupPage;
}

void ClearCodeDigits() {
  // A code uses the first four of EntryDigits.
  for (int i = 0; i < 4; ++i) EntryDigits[i] = 0;
}

// The Hobbs meter as four digits of hours and the tenths of an hour; a meter past the
// page's largest entry shows as 9999.9 rather than as a cut-off figure.
void LoadHobbsMeter() {
  // Digits 0..3 hold the hours.
  LoadEntryDigits(HobbsHours, 0, 4);
  // Hundredths above 99 are capped, so the tenths digit stays in 0..9.
  const uint8_t hundredths = HobbsHundredths > 99 ? 99 : HobbsHundredths;
  // For example, 1234 hours and 57 hundredths load as 1234.5; the last hundredth is dropped.
  EntryDigits[4] = HobbsHours > LargestEntry(4) ? 9 : static_cast<uint8_t>(hundredths / 10);
}

void OpenHobbsTime() {
  ListCursor = 0;
  EditMode = 0;
  // A code of 0 means no code is set, and the time page opens at once.
  if (Settings.HobbsCode == 0) {
    LoadHobbsMeter();
    CurrentPage = ShowSetHobbsTimePage;
  } else {
    ClearCodeDigits();
    CurrentPage = ShowEnterHobbsCodePage;
  }
}

// The current code is always asked for first. With no code set, 0000 matches it.
void OpenChangeCode() {
  ClearCodeDigits();
  ListCursor = 0;
  CurrentPage = ShowEnterCurrentHobbsCodePage;
}

void OpenMaintenanceTimer() {
  ListCursor = 0;
  EditMode = 0;
  // Three whole-hour digits; any minutes are not shown.
  LoadEntryDigits(MaintenanceHours, 0, 3);
  CurrentPage = ShowSetMaintenanceTimerPage;
}

void OpenAirframeTimer() {
  ListCursor = 0;
  EditMode = 0;
  LoadEntryDigits(AirframeHours, 0, 3);
  CurrentPage = ShowSetAirframeTimerPage;
}

void OpenUtcEditor() {
  ListCursor = 0;
  EditMode = 0;
  // The editor starts from the clock's present value.
  RtcEditYear = InstrumentClock.Year;
  RtcEditMonth = InstrumentClock.Month;
  RtcEditDay = InstrumentClock.Day;
  RtcEditHour = InstrumentClock.Hour;
  RtcEditMinute = InstrumentClock.Minute;
  RtcEditSecond = InstrumentClock.Second;
  CurrentPage = ShowSetUtcDateTimePage;
}

bool InternalClock() {
  return Settings.RtcSource == 0;
}

void FormatUtcOffset(char* text, size_t size) {
  // The offset is in minutes; -330 shows as "-05:30".
  const int32_t offset = Settings.UtcOffset;
  const int32_t magnitude = abs(offset);
  snprintf(text, size, "%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>(magnitude / 60),
           static_cast<int>(magnitude % 60));
}

// Half-hour steps whatever the step key chose for the RPM row; no wrap past +-13 hours.
constexpr ListRow UtcOffsetRow() {
  // -780..780 minutes is ±13 hours. Setting step after the row is built overrides any step the row
  // would take from the page.
  ListRow row = StopRow("UTC OFFSET: ", LIST_FIELD(Settings.UtcOffset), -780, 780)
                    .FormatWith(FormatUtcOffset);
  row.step = 30;
  return row;
}

// The order of this table sets the row indexes found below. SET UTC DATE & TIME is hidden while
// the RTC source is GPS.
constexpr ListRow TimersSetupRows[] = {
    WrapRow("HOBBS MINIMUM RPM 1: ", LIST_FIELD(Settings.HobbsMinimumRpm), 100, 99000).Stepped(10),
    ActionRow("SET HOBBS TIME", OpenHobbsTime),
    ActionRow("CHANGE HOBBS CODE", OpenChangeCode),
    ActionRow("SET MAINTENANCE TIMER", OpenMaintenanceTimer),
    ActionRow("SET AIRFRAME INSPECTION TIMER", OpenAirframeTimer),
    ToggleRow("EFIS FLIGHT TIMER DISPLAY: ", LIST_FIELD(Settings.EfisFlightTimerDisplay),
              OffOnNames, 2),
    UtcOffsetRow(),
    ToggleRow("RTC SOURCE: ", LIST_FIELD(Settings.RtcSource), RtcSources, 2),
    ActionRow("SET UTC DATE & TIME", OpenUtcEditor).ShownIf(InternalClock),
};

// TIMERS SETUP rows that lead to the pages below (BACK returns to them).
constexpr uint8_t HobbsTimeRow = ListRowOf(TimersSetupRows, OpenHobbsTime);
// Each row index is found from its action function, so reordering the table keeps the BACK targets
// right.
constexpr uint8_t HobbsCodeRow = ListRowOf(TimersSetupRows, OpenChangeCode);
constexpr uint8_t MaintenanceRow = ListRowOf(TimersSetupRows, OpenMaintenanceTimer);
constexpr uint8_t AirframeRow = ListRowOf(TimersSetupRows, OpenAirframeTimer);
constexpr uint8_t UtcRow = ListRowOf(TimersSetupRows, OpenUtcEditor);

// ---- The digit pages ------------------------------------------------------------------

struct Prompt {
  // Null for an unused prompt slot; DrawPrompts skips it.
  const char* text;
  uint16_t y;
};

// One digit page: header, up to three prompts, digit layout, the TIMERS SETUP row that BACK
// returns to, the action run on commit and optional extra drawing.
struct DigitPage {
  const char* group;
  const char* title;
  Prompt prompts[3];
  DigitEntry entry;
  uint8_t backRow;
  void (*commit)();
  void (*drawExtra)();
};

// X positions of each digit. The fifth Hobbs digit at 276 sits to the right of the point drawn at
// 265.
constexpr uint16_t CodeX[] = {210, 230, 250, 270};
constexpr uint16_t HobbsX[] = {185, 205, 225, 245, 276};
constexpr uint16_t TimerX[] = {170, 190, 210};
constexpr DigitEntry CodeEntry = {.count = 4, .x = CodeX, .align = 0};
constexpr DigitEntry HobbsEntry = {.count = 5, .x = HobbsX, .align = 1};
constexpr DigitEntry TimerEntry = {.count = 3, .x = TimerX, .align = 1};

// CodeScratch is reused for the outcome, which replaces any new code still held there.
void ShowCodeResult(uint16_t outcome) {
  CodeScratch = outcome;
  CurrentPage = ShowHobbsCodeResultPage;
}

void CommitEnterHobbsCode() {
  // Only the instrument's own code opens the Hobbs time; the master code does not.
  if (EntryDigitsValue(0, 4) == Settings.HobbsCode) {
    ListCursor = 0;
    EditMode = 0;
    LoadHobbsMeter();
    CurrentPage = ShowSetHobbsTimePage;
  } else {
    // After a wrong code here, the result page returns to the CHANGE HOBBS CODE row, not to SET
    // HOBBS TIME.
    ListCursor = 0;
    ShowCodeResult(0);
  }
}

void CommitHobbsTime() {
  // Digits 0..3 give the hours, and the tenths digit is stored as hundredths: 0123 and 7 give 123
  // hours and 70 hundredths.
  HobbsHours = static_cast<uint16_t>(EntryDigitsValue(0, 4));
  HobbsHundredths = static_cast<uint8_t>(10 * EntryDigits[4]);
  // The second counter restarts so the new time counts from a fresh second before
  // OnEngineTimersChanged is called.
  HobbsSecondCounter = 0;
  OnEngineTimersChanged();
  ReturnToTimersSetup(HobbsTimeRow);
}

void CommitCurrentCode() {
  const uint32_t entry = EntryDigitsValue(0, 4);
  // Both the instrument's code and a master code let the change go on.
  if (entry == Settings.HobbsCode || IsHobbsMasterCode(entry)) {
    ClearCodeDigits();
    ListCursor = 0;
    CurrentPage = ShowEnterNewHobbsCodePage;
  } else {
    ListCursor = HobbsCodeRow;
    ShowCodeResult(0);
  }
}

void CommitNewCode() {
  // The new code is held here until CONFIRM NEW CODE compares against it.
  CodeScratch = static_cast<uint16_t>(EntryDigitsValue(0, 4));
  ClearCodeDigits();
  ListCursor = 0;
  CurrentPage = ShowConfirmNewHobbsCodePage;
}

void CommitConfirmCode() {
  // Only a matching confirmation stores the code. A mismatch keeps the old code and shows
  // INCORRECT CODE.
  if (EntryDigitsValue(0, 4) == CodeScratch) {
    Settings.HobbsCode = CodeScratch;
    ShowCodeResult(1);
  } else {
    ShowCodeResult(0);
  }
}

void CommitMaintenanceTimer() {
  MaintenanceHours = static_cast<uint16_t>(EntryDigitsValue(0, 3));
  // Whole hours only: minutes and the second counter restart from 0.
  MaintenanceMinutes = 0;
  MaintenanceSecondCounter = 0;
  OnEngineTimersChanged();
  ReturnToTimersSetup(MaintenanceRow);
}

void CommitAirframeTimer() {
  // The second counter keeps running: the first minute ends with the one already begun.
  AirframeHours = static_cast<uint16_t>(EntryDigitsValue(0, 3));
  AirframeMinutes = 0;
  // Runs after both fields are written, so the new hours and zero minutes are applied together.
  OnAirframeTimerChanged();
  ReturnToTimersSetup(AirframeRow);
}

void DrawHobbsPoint() {
  // The point between the fourth and fifth Hobbs digits.
  DrawText(265, 160, ".", 20, 1, ColourWhite);
}

void DrawHoursUnit() {
  DrawText(250, 174, "HOURS", 10, 1, ColourWhite);
}

// BACK from the code page returns to the SET HOBBS TIME row.
constexpr DigitPage EnterHobbsCode = {"TIMERS SETUP", "HOBBS CODE", {{"ENTER HOBBS CODE", 96}},
                                      CodeEntry,      HobbsTimeRow, CommitEnterHobbsCode,
                                      nullptr};
constexpr DigitPage HobbsTime = {
    "TIMERS SETUP",
    "HOBBS TIME",
    {{"USE THE ROTARY CONTROL", 96}, {"TO ADJUST THE HOBBS TIME", 114}},
    HobbsEntry,
    HobbsTimeRow,
    CommitHobbsTime,
    DrawHobbsPoint};
constexpr DigitPage EnterCurrentCode = {
    "TIMER SETUPS",    "HOBBS CODE", {{"ENTER CURRENT HOBBS CODE", 96}}, CodeEntry, HobbsCodeRow,
    CommitCurrentCode, nullptr};
constexpr DigitPage EnterNewCode = {"TIMERS SETUP", "HOBBS CODE", {{"ENTER NEW CODE", 96}},
                                    CodeEntry,      HobbsCodeRow, CommitNewCode,
                                    nullptr};
constexpr DigitPage ConfirmNewCode = {"TIMERS SETUP", "HOBBS CODE", {{"CONFIRM NEW CODE", 96}},
                                      CodeEntry,      HobbsCodeRow, CommitConfirmCode,
                                      nullptr};
constexpr DigitPage MaintenanceTimer = {
    "TIMERS SETUP",
    "MAINTENANCE TIMER",
    {{"USE THE ROTARY CONTROL", 96}, {"TO ADJUST THE MAINTENANCE TIMER", 114}},
    TimerEntry,
    MaintenanceRow,
    CommitMaintenanceTimer,
    DrawHoursUnit};
constexpr DigitPage AirframeTimer = {
    "TIMERS SETUP",
    "AIRFRAME TIMER",
    {{"USE THE ROTARY CONTROL", 76}, {"TO ADJUST THE AIRFRAME", 94}, {"INSPECTION TIMER", 114}},
    TimerEntry,
    AirframeRow,
    CommitAirframeTimer,
    DrawHoursUnit};

// Each non-null prompt is drawn at its own y; the pages use one to three of them.
void DrawPrompts(const Prompt (&prompts)[3]) {
  for (const Prompt& p : prompts)
    if (p.text) DrawText(240, p.y, p.text, 10, 0, ColourWhite);
}

// Each pass draws the page and then handles one key: a commit runs the page's action, EXIT goes
// home and BACK returns to its row.
void RunDigitPage(const DigitPage& page) {
  DrawPageHeader(page.group, page.title);
  DrawPrompts(page.prompts);
  DrawEntryDigits(page.entry);
  if (page.drawExtra) page.drawExtra();
  DrawSoftKeyBar(1);
  switch (HandleDigitEntryKey(page.entry)) {
  case DigitKey::Committed:
    page.commit();
    break;
  case DigitKey::Exit:
    GoHome();
    break;
  case DigitKey::Back:
    ReturnToTimersSetup(page.backRow);
    break;
  default:
    break;
  }
}

// ---- The UTC editor -------------------------------------------------------------------

// A field stepped by `by`; past hi it becomes lo and below lo it becomes hi.
template <class T> void WrapField(T& value, int32_t by, int32_t lo, int32_t hi) {
  // Month 12 plus 1 gives 13, which becomes 1. Year 2095 stepped by 10 gives 2105, which becomes
  // 2000, not 2005.
  const int32_t next = static_cast<int32_t>(value) + by;
  value = static_cast<T>(next > hi ? lo : next < lo ? hi : next);
}

void StepUtcField(uint8_t field, int8_t direction) {
  // Year, minute and second move by EditStep; month, day and hour always move by 1.
  const int32_t step = direction * static_cast<int32_t>(EditStep);
  switch (field) {
  case 0:
    WrapField(RtcEditYear, step, 2000, 2100);
    break;
  case 1:
    WrapField(RtcEditMonth, direction, 1, 12);
    break;
  case 2:
    // Days run 1..31 whatever the month.
    WrapField(RtcEditDay, direction, 1, 31);
    break;
  case 3:
    WrapField(RtcEditHour, direction, 0, 23);
    break;
  case 4:
    WrapField(RtcEditMinute, step, 0, 59);
    break;
  default:
    WrapField(RtcEditSecond, step, 0, 59);
    break;
  }
}

void DrawUtcField(uint8_t field, uint16_t x, uint16_t y, const char* format, unsigned value) {
  char text[12];
  snprintf(text, sizeof text, format, value);
  // ListCursor serves as the selected field number, 0 (year) to 5 (second).
  DrawText(x, y, text, 20, 1, ListCursor == field ? ColourRed : ColourWhite);
}

} // namespace

void ShowTimersSetupPage() {
  // The step key offers steps from 1 to 10 on this list.
  static const ListPage page = {
      .title = "TIMERS SETUP", .tilePage = ShowTimersSetupPage, .stepMin = 1, .stepMax = 10};
  RunListPage(page, TimersSetupRows);
}

void ShowEnterHobbsCodePage() {
  RunDigitPage(EnterHobbsCode);
}
void ShowSetHobbsTimePage() {
  RunDigitPage(HobbsTime);
}
void ShowEnterCurrentHobbsCodePage() {
  RunDigitPage(EnterCurrentCode);
}
void ShowEnterNewHobbsCodePage() {
  RunDigitPage(EnterNewCode);
}
void ShowConfirmNewHobbsCodePage() {
  RunDigitPage(ConfirmNewCode);
}
void ShowSetMaintenanceTimerPage() {
  RunDigitPage(MaintenanceTimer);
}
void ShowSetAirframeTimerPage() {
  RunDigitPage(AirframeTimer);
}

void ShowHobbsCodeResultPage() {
  // An outcome of 1 means changed; any other value shows INCORRECT CODE.
  if (CodeScratch == 1)
    DrawMessagePage(70, 250, "CODE", 105, "CHANGED", 145);
  else
    DrawMessagePage(70, 250, "INCORRECT", 105, "CODE", 145);
  // The message stays until a key arrives, and any key returns to the CHANGE HOBBS CODE row.
  if (TakeKey() == 0) return;
  ReturnToTimersSetup(HobbsCodeRow);
}

void ShowSetUtcDateTimePage() {
  DrawPageHeader("TIMERS SETUP", "SET UTC DATE & TIME");
  DrawText(240, 76, "USE THE ROTARY CONTROL", 10, 0, ColourWhite);
  DrawText(240, 94, "TO SET THE DATE & TIME", 10, 0, ColourWhite);
  DrawUtcField(0, 149, 140, "%04u", RtcEditYear);
  DrawText(228, 140, "/", 20, 1, ColourWhite);
  DrawUtcField(1, 240, 140, "%02u", RtcEditMonth);
  DrawText(281, 140, "/", 20, 1, ColourWhite);
  DrawUtcField(2, 291, 140, "%02u", RtcEditDay);
  DrawUtcField(3, 168, 180, "%02u", RtcEditHour);
  DrawText(208, 180, ":", 20, 1, ColourWhite);
  DrawUtcField(4, 220, 180, "%02u", RtcEditMinute);
  DrawText(260, 180, ":", 20, 1, ColourWhite);
  DrawUtcField(5, 272, 180, "%02u", RtcEditSecond);
  DrawSoftKeyBar(1);

  // A cursor left above 5 by another page is clamped to the seconds field.
  if (ListCursor > 5) ListCursor = 5;
  // BACK returns to the SET UTC DATE & TIME row.
  const uint8_t key = TakeExitBackKey([] { ReturnToTimersSetup(UtcRow); });
  switch (key) {
  case KeyPush:
    // The last field ends the edit; the instrument clock keeps following the host clock.
    if (ListCursor >= 5)
      ReturnToTimersSetup(UtcRow);
    else
      ++ListCursor;
    break;
  case KeyPlus:
  case KeyMinus:
    StepUtcField(ListCursor, key == KeyPlus ? 1 : -1);
    break;
  default:
    break;
  }
}
