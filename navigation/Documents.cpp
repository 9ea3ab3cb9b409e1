// Information pictures and checklists.
#include "navigation/Documents.h"

#include <cstdio>
#include <cstring>

#include "display/CardFiles.h"
#include "display/Image.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"

// FileIndex is the selected file's place among the matches. FileNameWindow holds the names of up
// to 11 files ending at it or starting from 0.
uint8_t FileBrowserKind = 0;
uint16_t FileMatchCount = 0;
uint16_t FileIndex = 0;
char FileNameWindow[FileNameRows][FileNameSlot] = {};

namespace {
uint16_t FileDirEntryCount = 0; // every entry of the folder, counted when the browser opens
} // namespace

void ResetDocuments() {
  FileBrowserKind = 0;
  FileMatchCount = FileDirEntryCount = FileIndex = 0;
  std::memset(FileNameWindow, 0, sizeof FileNameWindow);
}

namespace {

// 1 MiB (1048576 bytes) is the most read from any one checklist.
constexpr uint32_t ChecklistReadLimit = 1u << 20;

const char* FolderOf(uint8_t kind) {
  return kind == 0 ? "SDCARD\\INFOPAGE" : "SDCARD\\CHECKLST";
}

// The last three characters, upper-cased, equal the extension; shorter names never match.
bool HasExtension(const char* name, const char* extension) {
  const size_t n = strlen(name);
  if (n < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (ToUpperChar(name[n - 3 + i]) != extension[i]) return false;
  return true;
}

// A file of the browser's kind whose name fits a window slot.
bool Wanted(const char* name) {
  // Names of 20 characters or more are left out, so every listed name fits its slot whole. Browser
  // kind 0 lists YMF files and any other kind lists KTZ files.
  if (strlen(name) >= FileNameSlot) return false;
  return HasExtension(name, FileBrowserKind == 0 ? "YMF" : "KTZ");
}

// The names of up to 11 files around the selected one.
void LoadFileNameWindow(uint16_t index) {
  // An index past the count leaves the window as it was.
  if (index > FileMatchCount) return;
  CardDirectory* dir = CardOpenDir(FolderOf(FileBrowserKind));
  if (!dir) return;
  memset(FileNameWindow, 0, sizeof FileNameWindow);
  // For example, index 15 gives start 5, so rows 0 to 10 hold matches 5 to 15 and the selection is
  // the last row.
  const uint32_t start = index < FileNameRows ? 0 : index - (FileNameRows - 1);
  uint32_t match = 0;
  int filled = 0;
  for (uint32_t walked = 0; walked < FileDirEntryCount && filled < FileNameRows; ++walked) {
    const char* name = CardReadDir(dir);
    if (!name) break;
    if (!Wanted(name)) continue;
    if (match++ < start) continue;
    snprintf(FileNameWindow[filled++], FileNameSlot, "%s", name);
  }
  CardCloseDir(dir);
}

} // namespace

void OpenFileBrowser() {
  CardDirectory* dir = CardOpenDir(FolderOf(FileBrowserKind));
  if (!dir) {
    PreviousPage = HomePage;
    CurrentPage = ShowInsertCardPage;
    return;
  }
  // Both counts stop at 65535 so they fit their uint16_t fields.
  uint32_t entries = 0, matches = 0;
  while (const char* name = CardReadDir(dir)) {
    if (entries < 65535) ++entries;
    if (Wanted(name) && matches < 65535) ++matches;
  }
  CardCloseDir(dir);
  FileDirEntryCount = static_cast<uint16_t>(entries);
  FileMatchCount = static_cast<uint16_t>(matches);
  if (FileMatchCount == 0) {
    PreviousPage = HomePage;
    CurrentPage = ShowNoFilesPage;
    return;
  }
  // The list is shown as pop-up B and not as the current page.
  PopupB = ShowFileListPopup;
  FileIndex = 0;
  ListCursor = 0;
  LoadFileNameWindow(0);
}

void OpenChecklists() {
  FileBrowserKind = 1;
  OpenFileBrowser();
}

void OpenInfoPages() {
  FileBrowserKind = 0;
  OpenFileBrowser();
}

namespace {

void OpenChosenFile() {
  PopupBCountdown = 0;
  // A cursor beyond the rows, or on an empty slot, opens nothing.
  const char* name = ListCursor < FileNameRows ? FileNameWindow[ListCursor] : "";
  if (name[0] == 0) return;
  // Sized for the folder, a separator and the longest listed name.
  char path[sizeof "SDCARD\\INFOPAGE\\" + FileNameSlot];
  // The extension, not FileBrowserKind, decides whether a file is shown as a picture or read as a
  // checklist.
  if (HasExtension(name, "YMF")) {
    ClearBackground();
    snprintf(path, sizeof path, "SDCARD\\INFOPAGE\\%s", name);
    LoadImageToBackground(0, 0, path);
    InfoDisplayContent = 1;
  } else {
    snprintf(path, sizeof path, "SDCARD\\CHECKLST\\%s", name);
    ClearBackground();
    ReadChecklistFile(path);
    InfoDisplayContent = 2;
    ChecklistCursor = 0;
  }
  // The kind and path are stored in the settings and reported through OnSettingsChanged.
  Settings.InfoDisplayKind = InfoDisplayContent;
  snprintf(Settings.InfoDisplayPath, sizeof Settings.InfoDisplayPath, "%s", path);
  OnSettingsChanged();
}

} // namespace

void ShowFileListPopup() {
  DrawPageHeader("", FileBrowserKind == 0 ? "INFO PAGES" : "CHECKLISTS");
  DrawListScrollBar(FileIndex, FileMatchCount);
  for (int i = 0; i < FileNameRows; ++i) {
    if (FileNameWindow[i][0] == 0) continue;
    DrawText(175, static_cast<uint16_t>(50 + 18 * i), FileNameWindow[i], 8, 1,
             ListCursor == i ? ColourRed : ColourWhite);
  }
  DrawSoftKeyBar(0);
  // Renewing the countdown on every pass keeps the pop-up open. SOFT 1 sets it to 0 to close it.
  PopupBCountdown = PopupOpenSeconds;
  switch (TakeKey()) {
  case KeySoft1:
    PopupBCountdown = 0;
    break;
  case KeyPush:
    OpenChosenFile();
    break;
  case KeyPlus:
    if (FileIndex + 1 < FileMatchCount) {
      ++FileIndex;
      LoadFileNameWindow(FileIndex);
      // The cursor moves down to row 10 at most. After that the window scrolls under it, matching
      // the window start of index − 10.
      if (ListCursor <= 9) ++ListCursor;
    }
    break;
  case KeyMinus:
    if (FileIndex > 0) {
      --FileIndex;
      LoadFileNameWindow(FileIndex);
      // The cursor moves up only while the window starts at 0, that is, while FileIndex is 9 or
      // less.
      if (FileIndex <= 9 && ListCursor > 0) --ListCursor;
    }
    break;
  default:
    break;
  }
}

void ShowNoFilesPage() {
  ClearScreen();
  DrawRect(140, 96, 340, 176, ColourWhite);
  FillRect(141, 97, 339, 175, ColourRed);
  DrawText(240, 104, "NO FILES", 16, 0, ColourWhite);
  DrawText(240, 138, "ON SD CARD", 16, 0, ColourWhite);
  if (TakeKey() == 0) return;
  // Any key returns to the page that opened this notice, or to the home page.
  CurrentPage = PreviousPage ? PreviousPage : HomePage;
}

void ReadChecklistFile(const char* path) {
  CardFile* file = CardOpen(path, "rb");
  if (!file) return;
  // The lines are cleared only once the file has opened.
  memset(ChecklistLines, 0, sizeof ChecklistLines);
  ChecklistLineCount = 0;
  int column = 0;
  // A huge file without line feeds would otherwise be read to its end a byte at a time.
  for (uint32_t read = 0; ChecklistLineCount < ChecklistMaxLines && read < ChecklistReadLimit;
       ++read) {
    const int c = CardGetc(file);
    if (c < 0) break;
    if (c == '\n') {
      if (column < ChecklistLineLength) ChecklistLines[ChecklistLineCount][column] = 0;
      ++ChecklistLineCount;
      column = 0;
    } else if (c != '\r') {
      // Characters beyond ChecklistLineLength are dropped, and the column stays at that length
      // until the next line feed.
      if (column < ChecklistLineLength)
        ChecklistLines[ChecklistLineCount][column] = static_cast<char>(c);
      if (column < ChecklistLineLength) ++column;
    }
  }
  // A last line without its line feed is not shown: clear what it left in its slot.
  if (ChecklistLineCount < ChecklistMaxLines)
    memset(ChecklistLines[ChecklistLineCount], 0, ChecklistLineLength);
  CardClose(file);
}
