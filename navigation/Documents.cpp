// Information pictures and checklists.
#include "navigation/Documents.h"

uint8_t FileBrowserKind = 0;
uint8_t ChecklistCursor = 0;
uint8_t ChecklistLineCount = 0;
