// Information pictures and checklists.
#include "navigation/Documents.h"

#include "display/Page.h"

uint8_t FileBrowserKind = 0;
uint8_t ChecklistCursor = 0;
uint8_t ChecklistLineCount = 0;

// The file browser arrives with the information display; until then choosing a folder is
// all a row does.
void OpenFileBrowser() {}

void OpenChecklists() {
  FileBrowserKind = 1;
  OpenFileBrowser();
}

void OpenInfoPages() {
  FileBrowserKind = 0;
  OpenFileBrowser();
}
