// COMPASS SETUP on the list-page engine, and the compass unit's command pages.
#include "menus/CompassSetup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Pictures.h"
#include "display/Text.h"
#include "instrument/CompassCalibration.h"
#include "instrument/DeviceLinks.h"
#include "instrument/GpsState.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"

namespace {

constexpr uint16_t AcknowledgementTicks = 500; // 50 s at 100 ms per tick

const char* const CompassDisplayNames[] = {"OFF", "MAGNETIC SENSOR", "GPS TRACK"};
const char* const CompassTypeNames[] = {"GROUND CALIBRATION", "IN-FLIGHT CALIBRATION"};
const char* const CompassTapeNames[] = {"NUMERIC", "MIXED", "CARDINAL"};
const char* const HeadingModeNames[] = {"MAGNETIC", "TRUE"};
const char* const VariationModeNames[] = {"AUTO", "MANUAL"};

// The compass unit's answer is awaited for its full length, with the time base running
// (the host lets its ticks through); without a time base there is nothing to wait for.
void WaitForAcknowledgement() {
  // The ticks count down elsewhere; the loop ends when they reach zero or when there is no time
  // base hook. With no hook it returns at once, leaving the acknowledgement flags as the caller
  // set them.
  CommandTimeout = AcknowledgementTicks;
  while (CommandTimeout != 0 && TimeBaseWaitHook != nullptr) WaitForTimeBase();
}

void ShowOutcome(bool done) {
  // The caller sets PreviousPage, because both message pages take the user back through it.
  CurrentPage = done ? ShowMessageDonePage : ShowCommErrorPage;
}

// --- Rows that come and go ---------------------------------------------------------------

bool DisplayOn() {
  return Settings.CompassDisplay != 0;
}
bool MagneticSensor() {
  return Settings.CompassDisplay == 1;
}
// The in-flight row also shows whenever a calibration runs, so that changing the display
// or the type meanwhile cannot leave it running with no way to end it.
bool InFlightRowShown() {
  // A running calibration keeps the row shown even with the display OFF.
  return CompassCalibrating != 0 ||
         (MagneticSensor() && (AhrsUnitType >= 2 || Settings.CompassType == 1));
}
bool StartInFlightShown() {
  return CompassCalibrating == 0 && InFlightRowShown();
}
bool EndInFlightShown() {
  return CompassCalibrating != 0;
}
bool DeviationRowsShown() {
  // The deviation rows and the in-flight rows never show together: the deviation rows need the
  // magnetic sensor with the in-flight row hidden.
  return !InFlightRowShown() && MagneticSensor();
}
bool TrueHeading() {
  return Settings.HeadingMode == 1;
}
bool ManualVariation() {
  // This matches the LOCAL VARIATION row, which itself shows only in true heading, so the manual
  // value appears only when its selector does.
  return TrueHeading() && Settings.VariationMode == 1;
}

void FormatManualVariation(char* text, size_t size) {
  const int v = Settings.ManualVariation;
  // Worked example: -5 reads "5°W", and 0 reads "0°E", because only negative values are west.
  snprintf(text, size, "%d\xB0%s", std::abs(v), v < 0 ? "W" : "E");
}

// The automatic variation as degrees and whole minutes; the minutes are cut, never
// rounded up to 60.
void DrawAutoVariation(uint8_t screenRow) {
  // The sign is dropped here and shown as W or E below. Worked example: -3.5 gives 3 degrees and
  // 30 minutes, "3°30W".
  const double v = std::fabs(static_cast<double>(MagVariation));
  const int degrees = static_cast<int>(v);
  int minutes = static_cast<int>((v - degrees) * 60.0);
  // The clamp keeps a floating-point result just under the next degree from printing as 60
  // minutes.
  if (minutes > 59) minutes = 59;
  char text[48];
  snprintf(text, sizeof text, "AUTO LOCAL VARIATION: %d\xB0%d%s", degrees, minutes,
           MagVariation < 0 ? "W" : "E");
  // The row index is turned into the same 18-pixel row pitch from y = 50, so the line lands where
  // the next list row would be.
  DrawText(100, static_cast<uint16_t>(50 + 18 * screenRow), text, 8, 1, ColourWhite);
}

// --- Actions -----------------------------------------------------------------------------

void InFlightCalibration() {
  // PreviousPage is set first, so the error or done page returns to COMPASS SETUP.
  PreviousPage = ShowCompassSetupPage;
  if (CompassCommError == 1) {
    CurrentPage = ShowCommErrorPage;
  } else if (CompassCalibrating == 1) {
    CompassCalibrating = 0;
    CurrentPage = ShowMessageDonePage;
  } else {
    CompassCalibrating = 1;
    GoHome();
  }
}

// END runs the same action as START; a function of its own lets the quick menus find its row.
void EndInFlightCalibration() {
  InFlightCalibration();
}

void OpenSubPage(PageFunction page) {
  // Each sub-page opens with its first choice selected and no row in edit.
  ListCursor = 0;
  EditMode = 0;
  CurrentPage = page;
}
void OpenStartDeviation() {
  OpenSubPage(ShowStartDeviationPage);
}
void OpenClearDeviation() {
  OpenSubPage(ShowClearDeviationPage);
}
void OpenAlignment() {
  OpenSubPage(ShowCompassAlignmentPage);
}

constexpr ListRow CompassSetupRows[] = {
    CycleRow("COMPASS DISPLAY: ", LIST_FIELD(Settings.CompassDisplay), CompassDisplayNames, 3),
    ToggleRow("COMPASS TYPE: ", LIST_FIELD(Settings.CompassType), CompassTypeNames, 2)
        .ShownIf(DisplayOn),
    CycleRow("COMPASS TAPE: ", LIST_FIELD(Settings.CompassTape), CompassTapeNames, 3)
        .ShownIf(DisplayOn),
    ActionRow("START IN-FLIGHT CALIBRATION", InFlightCalibration).ShownIf(StartInFlightShown),
    ActionRow("END IN-FLIGHT CALIBRATION", EndInFlightCalibration).ShownIf(EndInFlightShown),
    ActionRow("START DEVIATION CALIBRATION", OpenStartDeviation).ShownIf(DeviationRowsShown),
    ActionRow("CLEAR DEVIATION CALIBRATION", OpenClearDeviation).ShownIf(DeviationRowsShown),
    ActionRow("SET ALIGNMENT", OpenAlignment).ShownIf(DeviationRowsShown),
    CycleRow("COMPASS FILTER: ", LIST_FIELD(Settings.CompassFilter), FilterLevelNames, 4)
        .ShownIf(MagneticSensor),
    ToggleRow("HEADING MODE: ", LIST_FIELD(Settings.HeadingMode), HeadingModeNames, 2),
    ToggleRow("LOCAL VARIATION: ", LIST_FIELD(Settings.VariationMode), VariationModeNames, 2)
        .ShownIf(TrueHeading),
    StopRow("MANUAL LOCAL VARIATION: ", LIST_FIELD(Settings.ManualVariation), -180, 180)
        .FormatWith(FormatManualVariation)
        .ShownIf(ManualVariation),
};

// The rows that the sub-pages return to, by their items on this pass.
uint8_t StartDeviationRow() {
  // These are looked up on every call rather than stored, because the row positions depend on
  // which rows are shown at that moment.
  return ListItemOf(CompassSetupRows, OpenStartDeviation);
}
uint8_t ClearDeviationRow() {
  return ListItemOf(CompassSetupRows, OpenClearDeviation);
}
uint8_t AlignmentRow() {
  return ListItemOf(CompassSetupRows, OpenAlignment);
}

void BackToCompassSetup(uint8_t row) {
  ListCursor = row;
  CurrentPage = ShowCompassSetupPage;
}

void StartDeviation() {
  // The flag is cleared before waiting, so only an acknowledgement that arrives during this wait
  // lets the calibration page open.
  CompassAckStart = 0;
  // With a communication error there is no wait, and the cleared flag leads to the error page.
  if (CompassCommError == 0) WaitForAcknowledgement();
  if (CompassAckStart == 1) {
    ListCursor = 0;
    CurrentPage = ShowDeviationCalibratePage;
  } else {
    // On failure the cursor goes to the START row, so the error page returns to COMPASS SETUP with
    // that row selected.
    ListCursor = StartDeviationRow();
    PreviousPage = ShowCompassSetupPage;
    CurrentPage = ShowCommErrorPage;
  }
}
void KeepDeviation() {
  BackToCompassSetup(StartDeviationRow());
}

void ClearDeviation() {
  PreviousPage = ShowCompassSetupPage;
  // The outcome depends only on the communication error flag, with no acknowledgement wait, unlike
  // START and the end of the calibration.
  ShowOutcome(CompassCommError == 0);
  // The cursor is set after choosing the outcome, so the return lands on the CLEAR row.
  ListCursor = ClearDeviationRow();
}
void KeepClearDeviation() {
  BackToCompassSetup(ClearDeviationRow());
}

void SendAlignment() {
  // The alignment page is the return target here, so after the message the user can pick another
  // direction.
  PreviousPage = ShowCompassAlignmentPage;
  ShowOutcome(CompassCommError == 0);
}

} // namespace

uint8_t EndInFlightCalibrationRow() {
  // Item 3 with the display on; item 1 when COMPASS DISPLAY was turned OFF meanwhile.
  return ListItemOf(CompassSetupRows, EndInFlightCalibration);
}

void ShowCompassSetupPage() {
  static const ListPage page = {.title = "COMPASS SETUP", .tilePage = ShowCompassSetupPage};
  // The drawing is split so the automatic variation line can be drawn after the rows and before
  // key handling, which may leave the page.
  DrawListPage(page, CompassSetupRows, std::size(CompassSetupRows));
  // The automatic variation: a line of text after the rows, never selectable.
  if (TrueHeading() && Settings.VariationMode == 0)
    DrawAutoVariation(CountListItems(CompassSetupRows, std::size(CompassSetupRows)));
  HandleListPageKey(page, CompassSetupRows, std::size(CompassSetupRows));
}

void ShowStartDeviationPage() {
  static const ConfirmPage page = {"COMPASS SETUP",
                                   "START DEVIATION CALIBRATE",
                                   {"PROCEED WITH COMPASS", "DEVIATION CALIBRATION"},
                                   StartDeviation,
                                   KeepDeviation};
  RunConfirmPage(page);
}

void ShowDeviationCalibratePage() {
  DrawPageHeader("COMPASS SETUP", "DEVIATION CALIBRATE");
  DrawText(260, 90, "TURN COMPASS THROUGH", 10, 0, ColourWhite);
  DrawText(260, 110, "360\xB0 TWICE", 10, 0, ColourWhite);
  // Red marks the selection: cursor 0 selects CANCEL and cursor 1 selects DONE.
  DrawText(170, 160, "CANCEL", 10, 0, ListCursor == 1 ? ColourWhite : ColourRed);
  DrawText(310, 160, "DONE", 10, 0, ListCursor == 1 ? ColourRed : ColourWhite);
  DrawImage(45, 85, QuestionIcon);
  DrawText(240, 200, "COMPASS DATA", 10, 0, ColourWhite);
  const struct {
    uint16_t x, y;
    const char* format;
    int16_t value;
  } values[] = {
      {30, 220, "NS: %d", MagnetometerNs},
      {30, 235, "EW: %d", MagnetometerEw},
      {30, 250, "Z: %d", MagnetometerZ},
      {150, 220, "NS MIN: %d", MagnetometerRange[3]},
      {150, 235, "NS MAX: %d", MagnetometerRange[2]},
      {150, 250, "EW MIN: %d", MagnetometerRange[1]},
      {300, 220, "EW MAX: %d", MagnetometerRange[0]},
      {300, 235, "Z MIN: %d", MagnetometerRange[4]},
      {300, 250, "Z MAX: %d", MagnetometerRange[5]},
  };
  // The longest line, "NS MIN: -32768", fits in 24 bytes.
  char text[24];
  for (const auto& v : values) {
    snprintf(text, sizeof text, v.format, static_cast<int>(v.value));
    DrawText(v.x, v.y, text, 10, 1, ColourWhite);
  }
  const uint8_t key = TakeKey();
  if (key == KeyPlus || key == KeyMinus) {
    ListCursor = ListCursor == 1 ? 0 : 1;
  } else if (key == KeyPush) {
    // CANCEL and DONE alike end the calibration on the unit.
    CompassAckCalibrate = 0;
    if (CompassCommError == 0) WaitForAcknowledgement();
    ShowOutcome(CompassAckCalibrate == 1);
    // The cursor and PreviousPage are set after the outcome, so either message returns to COMPASS
    // SETUP on the START row.
    ListCursor = StartDeviationRow();
    PreviousPage = ShowCompassSetupPage;
  }
}

void ShowClearDeviationPage() {
  static const ConfirmPage page = {"COMPASS SETUP",
                                   "CLEAR DEVIATION",
                                   {"ARE YOU SURE YOU WANT", "TO CLEAR THE COMPASS", "DEVIATION"},
                                   ClearDeviation,
                                   KeepClearDeviation};
  RunConfirmPage(page);
}

void ShowCompassAlignmentPage() {
  // backCursorOf takes a function because the SET ALIGNMENT row moves as rows above it come and
  // go.
  static const ListPage page = {.group = "COMPASS SETUP",
                                .title = "SET COMPASS ALIGNMENT",
                                .parent = ShowCompassSetupPage,
                                .backCursorOf = AlignmentRow};
  static constexpr ListRow rows[] = {
      ActionRow("SET NORTH", SendAlignment),       ActionRow("SET SOUTH", SendAlignment),
      ActionRow("SET EAST", SendAlignment),        ActionRow("SET WEST", SendAlignment),
      ActionRow("CLEAR ALIGNMENT", SendAlignment),
  };
  RunListPage(page, rows);
}

void ShowCommErrorPage() {
  // This page sets no PreviousPage of its own; it returns to whatever the caller left there.
  DrawMessagePage(40, 260, "COMMUNICATION", 100, "ERROR", 140);
  ReturnToPreviousOnAnyKey();
}
