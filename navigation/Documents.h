// Information pictures and checklists from the card for home screen 8: the file browser
// over "SDCARD\INFOPAGE\" (pictures) and "SDCARD\CHECKLST\" (checklist texts), and the
// checklist reader.
#pragma once

#include <cstdint>

#include "screens/InformationDisplay.h"

constexpr int FileNameRows = 11;
constexpr int FileNameSlot = 20; // 19 characters and a NUL; longer names are not listed

extern uint8_t FileBrowserKind; // 0 pictures, 1 checklists; set by the quick menu
extern uint16_t FileMatchCount;
extern uint16_t FileIndex;
extern char FileNameWindow[FileNameRows][FileNameSlot];
// Program start: the pictures, no files counted or listed.
void ResetDocuments();

// Counts the files of the folder of FileBrowserKind and opens the list pop-up, or the
// INSERT SD CARD or NO FILES page.
void OpenFileBrowser();
// The quick menu's CHECKLISTS and INFO PAGES: the folder to browse, then the browser.
void OpenChecklists();
void OpenInfoPages();
void ShowFileListPopup();
void ShowNoFilesPage();
// Reads a checklist: LF ends a line, CR is skipped, 60 characters a line, 30 lines; a
// last line without LF is dropped. A file that cannot be opened changes nothing.
void ReadChecklistFile(const char* path);
