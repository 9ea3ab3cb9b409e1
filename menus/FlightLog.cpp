// FLIGHT LOG as a row table, the (empty) log view and the erase confirmation.
#include "menus/FlightLog.h"

#include <cstdio>

#include "display/ConfirmPage.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/FlightRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/GpsInfoScreen.h"

// Scroll position of the log view, kept within 0..ViewPositions - 1 by the key handling.
uint16_t FlightLogViewPos = 0;

void ResetFlightLog() {
  FlightLogViewPos = 0;
}

namespace {

constexpr uint16_t ViewPositions = 20;

// Names for Settings.FlightDetectMode. Value 1, AUTOMATIC, shows the minimum RPM and ASI rows.
const char* const Detect[] = {"MANUAL", "AUTOMATIC"};

// The CSV export: this system has no log store to export, so it does nothing.
void ExportFlightLogCsv() {}

// PreviousPage is set before the page changes, so the insert-card page has a page to return to.
// Cursor and edit mode are reset for that return.
void ExportLog() {
  PreviousPage = ShowFlightLogPage;
  if (SdCardPresent == 1)
    ExportFlightLogCsv();
  else
    CurrentPage = ShowInsertCardPage;
  ListCursor = 0;
  EditMode = 0;
}

void OpenView() {
  // The view always opens at its top.
  FlightLogViewPos = 0;
  CurrentPage = ShowFlightLogViewPage;
}

void OpenErase() {
  ListCursor = 0; // NO
  CurrentPage = ShowEraseFlightLogPage;
}

bool Automatic() {
  return Settings.FlightDetectMode == 1;
}

void FormatMinimumAsi(char* text, size_t size) {
  // A unit above 2 falls back to 0, so SpeedUnitTexts is only read at indexes 0..2.
  const uint8_t unit = Settings.SpeedUnit < 3 ? Settings.SpeedUnit : 0;
  snprintf(text, size, "%d%s", static_cast<int>(Settings.FlightDetectMinAsi), SpeedUnitTexts[unit]);
}

// Pilot number runs 0..255, minimum RPM 100..99000 in steps of 10, and minimum ASI 10..250. The
// last two rows are hidden in MANUAL.
constexpr ListRow FlightLogRows[] = {
    ActionRow("EXPORT FLIGHT LOG TO SD CARD (.CSV)", ExportLog),
    ActionRow("VIEW FLIGHT LOG", OpenView),
    ActionRow("ERASE FLIGHT LOG", OpenErase),
    WrapRow("PILOT NUMBER: ", LIST_FIELD(Settings.PilotNumber), 0, 255),
    ToggleRow("FLIGHT DETECT: ", LIST_FIELD(Settings.FlightDetectMode), Detect, 2),
    WrapRow("FLIGHT DETECT MINIMUM RPM: ", LIST_FIELD(Settings.FlightDetectMinRpm), 100, 99000)
        .Stepped(10)
        .ShownIf(Automatic),
    WrapRow("FLIGHT DETECT MINIMUM ASI: ", LIST_FIELD(Settings.FlightDetectMinAsi), 10, 250)
        .Stepped(1)
        .FormatWith(FormatMinimumAsi)
        .ShownIf(Automatic),
};

// The rows that BACK from their pages returns to.
constexpr uint8_t ViewRow = ListRowOf(FlightLogRows, OpenView);
// Found by the row's action at compile time, so reordering the table still brings BACK to the
// right row.
constexpr uint8_t EraseRow = ListRowOf(FlightLogRows, OpenErase);

// The log is erased before the done page opens. That page returns to FLIGHT LOG through
// PreviousPage, with the cursor on ERASE.
void EraseConfirmed() {
  EraseFlightLog();
  ListCursor = EraseRow;
  PreviousPage = ShowFlightLogPage;
  CurrentPage = ShowMessageDonePage;
}

void BackFromView() {
  ListCursor = ViewRow;
  EditMode = 0;
  CurrentPage = ShowFlightLogPage;
}

void EraseRefused() {
  ListCursor = EraseRow;
  CurrentPage = ShowFlightLogPage;
}

} // namespace

void ShowFlightLogPage() {
  // stepOnAnyRow lets the step setting apply on any row, not only on an edited one.
  static const ListPage page = {.title = "FLIGHT LOG",
                                .tilePage = ShowFlightLogPage,
                                .stepMin = 1,
                                .stepMax = 10,
                                .stepOnAnyRow = true};
  RunListPage(page, FlightLogRows);
}

void ShowFlightLogViewPage() {
  // Only the column headings and the rule below them are drawn.
  DrawPageHeader("FLIGHT LOG", "VIEW FLIGHT LOG");
  DrawText(40, 55, "TIME", 8, 1, ColourLightGrey);
  DrawText(125, 47, "FLIGHT", 8, 1, ColourLightGrey);
  DrawText(135, 62, "TIME", 8, 1, ColourLightGrey);
  DrawText(195, 55, "PILOT", 8, 1, ColourLightGrey);
  DrawText(253, 47, "ALT MAX", 8, 1, ColourLightGrey);
  DrawText(253, 62, "ASI MAX", 8, 1, ColourLightGrey);
  DrawText(331, 47, "VSI MIN", 8, 1, ColourLightGrey);
  DrawText(331, 62, "VSI MAX", 8, 1, ColourLightGrey);
  DrawText(406, 47, "HOBBS", 8, 1, ColourLightGrey);
  DrawText(406, 62, "MAINT", 8, 1, ColourLightGrey);
  DrawHLine(0, 462, 80, ColourLightGrey);
  // No entries are stored in this system, so no entry lines follow the headings.
  DrawListScrollBar(FlightLogViewPos, ViewPositions);
  DrawSoftKeyBar(1);

  // TakeExitBackKey handles exit and back, with BACK running BackFromView, and passes the other
  // keys on. PLUS and MINUS move the position without wrapping: PLUS stops at 19 and MINUS at 0.
  switch (TakeExitBackKey(BackFromView)) {
  case KeyPlus:
    if (FlightLogViewPos + 1 < ViewPositions) ++FlightLogViewPos;
    break;
  case KeyMinus:
    if (FlightLogViewPos > 0) --FlightLogViewPos;
    break;
  default:
    break;
  }
}

void ShowEraseFlightLogPage() {
  // Title, heading, two message lines, then the actions for the confirm and refuse choices.
  static const ConfirmPage erase = {"FLIGHT LOG",
                                    "ERASE FLIGHT LOG",
                                    {"ARE YOU SURE YOU WANT TO", "ERASE THE FLIGHT LOG"},
                                    EraseConfirmed,
                                    EraseRefused};
  RunConfirmPage(erase);
}
