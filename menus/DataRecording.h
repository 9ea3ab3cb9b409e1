// DATA RECORDING SETUP (MAIN MENU tile 11) and its CREATE RECORDING FILE confirmation.
#pragma once

#include <cstdint>

extern uint32_t FreeSpaceCounter;    // free card space counter, shown as x 1024 / 1000 MB
extern uint8_t RecordingFileAllowed; // the file is created only while 1 (nothing sets it)
// Program start: both 0.
void ResetDataRecording();

// The DATA REC tile, before the page opens: the free space counter to 0.
void ResetFreeDiskSpace();
void ShowDataRecordingSetupPage();
void ShowCreateRecFilePage();
// Where the recording file would be created; this system has no recording file, so it
// returns to DATA RECORDING SETUP.
void ShowCreatingRecFilePage();
