// The information display screen.
#include "screens/InformationDisplay.h"

#include <cstring>

#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"

char ChecklistLines[ChecklistMaxLines][ChecklistLineLength] = {};
uint8_t ChecklistLineCount = 0;
uint8_t ChecklistCursor = 0;
uint8_t InfoDisplayContent = 0;

void ResetInformationDisplay() {
  std::memset(ChecklistLines, 0, sizeof ChecklistLines);
  ChecklistLineCount = ChecklistCursor = InfoDisplayContent = 0;
}

void DrawChecklistText() {
  const int first = ChecklistCursor < 13 ? 0 : ChecklistCursor - 12;
  const int count =
      ChecklistLineCount <= ChecklistMaxLines ? ChecklistLineCount : ChecklistMaxLines;
  for (int i = first; i < count; ++i) {
    const int y = 20 * (i - first);
    if (y > 240) break;
    const uint8_t colour = i == ChecklistCursor ? ColourRed : ColourWhite;
    int x = 0;
    for (int c = 0; c < ChecklistLineLength && ChecklistLines[i][c] != 0 && x < 460; ++c) {
      const char glyph[2] = {ChecklistLines[i][c], 0};
      DrawText(static_cast<uint16_t>(x), static_cast<uint16_t>(y), glyph, 10, 1, colour);
      x += TextEndX - TextLeftX;
    }
  }
}

void DrawInformationDisplay() {
  switch (InfoDisplayContent) {
  case 1:
    CopyBackgroundToScreen();
    break;
  case 2:
    ClearScreen();
    DrawChecklistText();
    break;
  default:
    ClearScreen();
    DrawText(240, 90, "INFORMATION", 20, 0, ColourWhite);
    DrawText(240, 140, "DISPLAY", 20, 0, ColourWhite);
    break;
  }
}

void InformationScreenKeys(uint8_t key) {
  if (key == KeyPlus && ChecklistCursor < ChecklistLineCount - 1) ++ChecklistCursor;
  if (key == KeyMinus && ChecklistCursor > 0) --ChecklistCursor;
}
