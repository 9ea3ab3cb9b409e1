// TRANSPONDER SETUP as a row table; the octal pages share one description, the call sign
// the character editor.
#include "menus/TransponderSetup.h"

#include "display/CharEditor.h"
#include "display/DigitEntry.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "menus/SerialPortRule.h"

namespace {

// Type 3 has its text for a recalled file; the editor offers 0..2 only.
const char* const TransponderNames[] = {"NONE", "SANDIA(STX165) - RS232 COM1",
                                        "SANDIA(STX165) - RS232 COM2", "GARRECHT - RS232 COM1"};
const char* const SpeedClassNames[] = {"UNKNOWN",        "<=75knts",       ">75 <=150knts",
                                       ">150 <=300knts", ">300 <=600knts", ">600 <=1200knts",
                                       ">1200knts"};
const char* const CategoryNames[] = {"NO TYPE",
                                     "LIGHT < 15500 lbs",
                                     "SMALL 15500 TO 75000 lbs",
                                     "LARGE 75000 TO 300000 lbs",
                                     "HEAVY LARGE VORTEX",
                                     "HEAVY > 300000 lbs",
                                     "HIGHLY MANEUVERABLE",
                                     "ROTORCRAFT",
                                     "RESERVED (8)",
                                     "GLIDER/SAILPLANE",
                                     "LIGHTER THAN AIR",
                                     "PARACHUTIST/SKYDIVER",
                                     "ULTRALIGHT/HANG/PARA GLIDER",
                                     "RESERVED (13)",
                                     "UNMANNED AERIAL VEHICLE",
                                     "SPACE/TRANS-ATMOSPHERIC",
                                     "RESERVED (16)",
                                     "SURFACE/EMERGENCY VEHICLE",
                                     "SURFACE/SERVICE VEHICLE",
                                     "POINT OBSTACLE",
                                     "CLUTTER OBSTACLE",
                                     "LINE OBSTACLE"};

// The index of "GARRECHT - RS232 COM1" in TransponderNames; the call sign, ICAO id, speed,
// category and size rows are shown only for this type.
constexpr uint8_t GarrechtType = 3;

// Bounds for the TRANSPONDER row, given to it through Limits: types 0 to 2, from NONE to the
// second Sandia entry.
void OfferedTypes(int32_t& lo, int32_t& hi) {
  lo = 0;
  hi = 2;
}

// Runs after the TRANSPONDER row changes and hands the new type to the serial port rule for the
// transponder member.
void TakeTransponderPort() {
  ApplySerialPortRule(SerialPortMember::Transponder, Settings.TransponderType);
}

// The squawk row is shown for every unit type from 1 to 3, that is, for every type except NONE.
bool SquawkShown() {
  return Settings.TransponderType >= 1 && Settings.TransponderType <= GarrechtType;
}
bool GarrechtRowsShown() {
  return Settings.TransponderType == GarrechtType;
}

// The octal pages: the stored value is loaded clamped to the page's largest entry (a
// recalled value may have more digits than the page, or digits 8 and 9).
constexpr uint16_t SquawkX[] = {210, 230, 250, 270};
// Eight digit positions, 20 pixels apart. The squawk uses the last four of these positions (210 to
// 270).
constexpr uint16_t IcaoX[] = {170, 190, 210, 230, 250, 270, 290, 310};
// Four octal digits: the largest squawk is 7777 octal, which is 4095, so it fits the uint16_t of
// Settings.VfrSquawk. The eight ICAO digits reach 77777777 octal, which is 16777215.
constexpr DigitEntry SquawkEntry = {.count = 4, .base = 8, .x = SquawkX};
constexpr DigitEntry IcaoEntry = {.count = 8, .base = 8, .x = IcaoX};

// The cursor is set to the first digit, and the stored squawk is loaded as four base-8 digits from
// digit 0. The page is installed for the next pass.
void OpenVfrSquawk() {
  ListCursor = 0;
  LoadEntryDigits(Settings.VfrSquawk, 0, SquawkEntry.count, SquawkEntry.base);
  CurrentPage = ShowEnterVfrSquawkPage;
}

// Nothing is loaded here because the character editor works directly on Settings.CallSign.
// EditMode 0 starts it out of editing.
void OpenCallSign() {
  ListCursor = 0;
  EditMode = 0;
  CurrentPage = ShowEnterCallSignPage;
}

void OpenIcaoId() {
  ListCursor = 0;
  LoadEntryDigits(Settings.IcaoId, 0, IcaoEntry.count, IcaoEntry.base);
  CurrentPage = ShowEnterIcaoIdPage;
}

// One table drives the page. Each ShownIf hides a row for the other transponder types. Length and
// width are stored in tenths (0 to 1000, so 0.0 to 100.0 m) and step by one tenth.
constexpr ListRow TransponderRows[] = {
    CycleRow("TRANSPONDER: ", LIST_FIELD(Settings.TransponderType), TransponderNames, 4)
        .Limits(OfferedTypes)
        .OnChange(TakeTransponderPort),
    ActionRow("ENTER VFR SQUAWK", OpenVfrSquawk).ShownIf(SquawkShown),
    ActionRow("ENTER AIRCRAFT CALL SIGN", OpenCallSign).ShownIf(GarrechtRowsShown),
    ActionRow("ENTER ICAO ID", OpenIcaoId).ShownIf(GarrechtRowsShown),
    CycleRow("AIRCRAFT SPEED: ", LIST_FIELD(Settings.AircraftSpeedClass), SpeedClassNames, 7)
        .ShownIf(GarrechtRowsShown),
    CycleRow("CATEGORY: ", LIST_FIELD(Settings.AircraftCategory), CategoryNames, 22)
        .ShownIf(GarrechtRowsShown),
    WrapRow("LENGTH OF AIRCRAFT: ", LIST_FIELD(Settings.AircraftLength), 0, 1000)
        .Tenths("%.1fm")
        .Stepped(1, StepStyle::Tenths)
        .ShownIf(GarrechtRowsShown),
    WrapRow("WIDTH OF AIRCRAFT: ", LIST_FIELD(Settings.AircraftWidth), 0, 1000)
        .Tenths("%.1fm")
        .Stepped(1, StepStyle::Tenths)
        .ShownIf(GarrechtRowsShown),
};

// The rows the entry pages return to; each is shown only with every row before it, so its
// place in the table is its item.
constexpr uint8_t SquawkRow = ListRowOf(TransponderRows, OpenVfrSquawk);
constexpr uint8_t CallSignRow = ListRowOf(TransponderRows, OpenCallSign);
constexpr uint8_t IcaoRow = ListRowOf(TransponderRows, OpenIcaoId);

// The cast cannot lose digits, because four octal digits are at most 4095.
void StoreVfrSquawk() {
  Settings.VfrSquawk = static_cast<uint16_t>(EntryDigitsValue(0, SquawkEntry.count));
}
void StoreIcaoId() {
  Settings.IcaoId = EntryDigitsValue(0, IcaoEntry.count);
}

// Describes one of the two octal pages. The entry is a reference to one of the constexpr
// DigitEntry descriptions above.
struct OctalPage {
  const char* title;
  const char* prompt; // the second prompt line
  const DigitEntry& entry;
  void (*store)();
  uint8_t row; // of TRANSPONDER SETUP, on the way back
};

void DrawPrompts(const char* second) {
  DrawText(240, 96, "USE THE ROTARY CONTROL", 10, 0, ColourWhite);
  DrawText(240, 114, second, 10, 0, ColourWhite);
}

// Returns to TRANSPONDER SETUP with the cursor on the given row and out of edit mode, so the list
// does not open a row for editing.
void BackToSetup(uint8_t row) {
  ListCursor = row;
  EditMode = 0;
  CurrentPage = ShowTransponderSetupPage;
}

// Every way of leaving stores the digits (EXIT too, unlike the decimal digit pages).
void RunOctalPage(const OctalPage& page) {
  // The page is drawn in full on every pass, and then at most one key is handled.
  DrawPageHeader("TRANSPONDER SETUP", page.title);
  DrawPrompts(page.prompt);
  DrawEntryDigits(page.entry);
  DrawSoftKeyBar(1);
  switch (HandleDigitEntryKey(page.entry)) {
  case DigitKey::Exit:
    page.store();
    GoHome();
    break;
  case DigitKey::Back:
  case DigitKey::Committed:
    page.store();
    BackToSetup(page.row);
    break;
  // Other results, such as a moved or changed digit, keep the page for the next pass.
  default:
    break;
  }
}

} // namespace

void ShowTransponderSetupPage() {
  static constexpr ListPage page = {
      .title = "TRANSPONDER SETUP", .tilePage = ShowTransponderSetupPage, .stepMax = 100};
  RunListPage(page, TransponderRows);
}

void ShowEnterVfrSquawkPage() {
  static constexpr OctalPage page = {"ENTER VFR SQUAWK", "TO ENTER THE VFR SQUAWK CODE",
                                     SquawkEntry, StoreVfrSquawk, SquawkRow};
  RunOctalPage(page);
}

void ShowEnterIcaoIdPage() {
  static constexpr OctalPage page = {"ENTER ICAO ID", "TO ENTER THE ICAO ID", IcaoEntry,
                                     StoreIcaoId, IcaoRow};
  RunOctalPage(page);
}

// The call sign is edited in place; what was changed stays changed on every way out.
void ShowEnterCallSignPage() {
  // Settings.CallSign holds 8 characters and is both drawn and edited with that width.
  DrawPageHeader("TRANSPONDER", "AIRCRAFT ID");
  DrawPrompts("TO ENTER THE AIRCRAFT CALL SIGN");
  DrawCharEditor(Settings.CallSign, 8);
  DrawSoftKeyBar(1);
  // Only Completed calls OnSettingsChanged. Back returns with any edits left in Settings.CallSign
  // but makes no such call, and Exit goes home.
  switch (HandleCharEditorKey(Settings.CallSign, 8, CallSignRing)) {
  case CharKey::Completed:
    OnSettingsChanged();
    BackToSetup(CallSignRow);
    break;
  case CharKey::Back:
    BackToSetup(CallSignRow);
    break;
  case CharKey::Exit:
    GoHome();
    break;
  default:
    break;
  }
}
