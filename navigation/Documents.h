// Information pictures and checklists chosen from the card for home screen 8.
#pragma once

#include <cstdint>

extern uint8_t FileBrowserKind;    // 1 checklists, 0 information pictures
extern uint8_t ChecklistCursor;    // line under the cursor on screen 8
extern uint8_t ChecklistLineCount; // lines of the checklist read

// Counts the files of the folder of FileBrowserKind and opens the browser pop-up over the
// quick menu, or a message page.
void OpenFileBrowser();
