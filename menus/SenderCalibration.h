// CALIBRATE SENDER: edits a scratch copy of a USER sender table (up to 16 points of a value
// and its raw reading). BACK writes the scratch back into the record, EXIT drops it, so the
// measurements see a table only once it is committed.
#pragma once

#include <cstdint>

#include "display/Page.h"
#include "instrument/SettingsRecord.h"

extern TSenderCurve CalibrationScratch;
// Program start: an empty scratch table of the pressure kind.
void ResetSenderCalibration();

void ShowSenderCalibrationPage();
// The ten-row form of DrawListItem (screen rows 0..9; any other row is ignored).
void DrawListItem10(int8_t row, const char* label, const char* value);
// Fills the scratch from `curve` (its point count pulled into 2..16), sets the kind (0 the
// table of the pressure record at PressureSetupPtr, 1 of the temperature record at
// TempSetupPtr), the page BACK returns to (PreviousPage) and the cursor, and opens the page.
void OpenSenderCalibration(uint8_t kind, const TSenderCurve& curve, PageFunction parent);
