// The NO/YES confirmation and the MESSAGE page looks.
#include "display/ConfirmPage.h"

#include "display/Image.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Pictures.h"
#include "display/Text.h"

// ListCursor 1 highlights YES; any other value, 0 or a stray one, highlights NO, so a cursor left
// over from another page still shows exactly one choice.
void DrawConfirmChoice(uint16_t y) {
  DrawText(170, y, "NO", 10, 0, ListCursor == 1 ? ColourWhite : ColourRed);
  DrawText(310, y, "YES", 10, 0, ListCursor == 1 ? ColourRed : ColourWhite);
}

namespace {

// Header, the question lines, QuestionIcon at (45, 95) and the choice; no soft-key bar.
void DrawConfirmPage(const ConfirmPage& page) {
  DrawPageHeader(page.group, page.title);
  // A null entry in lines is skipped, and each line keeps its fixed y, so a one-line question
  // leaves the lower two places empty.
  for (int i = 0; i < 3; ++i)
    if (page.lines[i])
      DrawText(260, static_cast<uint16_t>(100 + 20 * i), page.lines[i], 10, 0, ColourWhite);
  DrawImage(45, 95, QuestionIcon);
  DrawConfirmChoice();
}

} // namespace

void RunConfirmPage(const ConfirmPage& page) {
  DrawConfirmPage(page);
  const uint8_t key = TakeKey();
  if (key == KeyPlus || key == KeyMinus) {
    // Either key flips the choice the same way; a stray cursor value becomes 1 (YES).
    ListCursor = ListCursor == 1 ? 0 : 1;
  } else if (key == KeyPush) {
    // The action is picked at the push by the same rule as the colours; with no action the push
    // does nothing and the page stays.
    void (*action)() = ListCursor == 1 ? page.onYes : page.onNo;
    if (action) action();
  }
}

void DrawMessagePage(uint16_t iconX, uint16_t textX, const char* line1, uint16_t y1,
                     const char* line2, uint16_t y2) {
  DrawPageHeader("", "MESSAGE");
  DrawImage(iconX, 115, MessageIcon);
  if (line1) DrawText(textX, y1, line1, 20, 0, ColourWhite);
  if (line2) DrawText(textX, y2, line2, 20, 0, ColourWhite);
}

void ReturnToPreviousOnAnyKey() {
  // TakeKey gives 0 when no key is pending, and then the page stays. A key with no PreviousPage is
  // still consumed.
  if (TakeKey() == 0) return;
  if (PreviousPage != nullptr) CurrentPage = PreviousPage;
}
