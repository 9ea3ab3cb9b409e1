// DATA RECORDING SETUP as a row table with the free-space line, and its confirmation.
#include "menus/DataRecording.h"

#include <cstdio>

#include "display/ConfirmPage.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"

// This counts free space, which the setup page multiplies by 1024 and divides by 1000 before
// showing it as MB.
uint32_t FreeSpaceCounter = 0;
uint8_t RecordingFileAllowed = 0;

void ResetDataRecording() {
  FreeSpaceCounter = 0;
  RecordingFileAllowed = 0;
}

namespace {

void CreateRecordingFile() {
  // Without a card, the insert-card message is shown and it returns to this setup page.
  if (SdCardPresent == 1) {
    ListCursor = 0;
    CurrentPage = ShowCreateRecFilePage;
  } else {
    PreviousPage = ShowDataRecordingSetupPage;
    CurrentPage = ShowInsertCardPage;
  }
}

bool Recording() {
  return Settings.DataRecording == 1;
}

void LeaveConfirmation(PageFunction next) {
  ListCursor = 0;
  PreviousPage = ShowDataRecordingSetupPage;
  CurrentPage = next;
}

void CreateConfirmed() {
  // RecordingFileAllowed decides between going ahead and asking for a card, even after the card
  // check that opened the confirmation.
  LeaveConfirmation(RecordingFileAllowed == 1 ? ShowCreatingRecFilePage : ShowInsertCardPage);
}

void CreateRefused() {
  LeaveConfirmation(ShowDataRecordingSetupPage);
}

} // namespace

void ResetFreeDiskSpace() {
  // Unlike ResetDataRecording, this leaves RecordingFileAllowed as it is.
  FreeSpaceCounter = 0;
}

void ShowDataRecordingSetupPage() {
  static const ListPage page = {.title = "DATA RECORDING SETUP",
                                .tilePage = ShowDataRecordingSetupPage};
  static constexpr ListRow rows[] = {
      ActionRow("CREATE RECORDING FILE ON SD CARD", CreateRecordingFile),
      ToggleRow("DATA RECORDING: ", LIST_FIELD(Settings.DataRecording), OffOnNames, 2),
      ToggleRow("RECORD ENGINE DATA: ", LIST_FIELD(Settings.RecordEngineData), OffOnNames, 2)
          .ShownIf(Recording),
      ToggleRow("RECORD ATTITUDE DATA: ", LIST_FIELD(Settings.RecordAttitudeData), OffOnNames, 2)
          .ShownIf(Recording),
      ToggleRow("RECORD GPS DATA: ", LIST_FIELD(Settings.RecordGpsData), OffOnNames, 2)
          .ShownIf(Recording),
  };
  DrawListPage(page, rows, sizeof rows / sizeof rows[0]);
  // The free-space line is drawn only with a card present, between drawing the rows and handling
  // the key.
  if (SdCardPresent == 1) {
    char text[40];
    // The product is formed in 64 bits so a large count cannot overflow. Worked example: 2000
    // gives 2048.
    const uint64_t megabytes = static_cast<uint64_t>(FreeSpaceCounter) * 1024 / 1000;
    snprintf(text, sizeof text, "FREE DISK SPACE: %lu MB", static_cast<unsigned long>(megabytes));
    DrawText(0, 230, text, 8, 1, ColourWhite);
  }
  HandleListPageKey(page, rows, sizeof rows / sizeof rows[0]);
}

void ShowCreateRecFilePage() {
  static const ConfirmPage create = {"DATA RECORDING SETUP",
                                     "CREATE REC FILE",
                                     {"EXISTING RECORDING FILE", "WILL BE ERASED, CONTINUE"},
                                     CreateConfirmed,
                                     CreateRefused};
  RunConfirmPage(create);
}

void ShowCreatingRecFilePage() {
  // This page changes to the setup page on its first pass, with the cursor on the first row.
  ListCursor = 0;
  PreviousPage = ShowDataRecordingSetupPage;
  CurrentPage = ShowDataRecordingSetupPage;
}
