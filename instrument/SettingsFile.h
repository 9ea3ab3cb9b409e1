// SAVE and RECALL of the settings file "SDCARD\\SETTINGS.JW", the byte image of Settings.
#pragma once

// Writes Settings to the card through a temporary file that replaces the old file only
// when every byte, the close and the rename succeeded; then shows DONE, else FILE ERROR.
void SaveSettingsToSdCard();
// Reads the file into Settings byte for byte (a short file changes only its leading
// bytes), forces the version word, derives the fuel-system type and the RPM constant,
// then shows DONE; a file that cannot be opened changes nothing and shows FILE ERROR.
void RecallSettingsFromSdCard();
