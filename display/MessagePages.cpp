// The generic message pages: MESSAGE/DONE, MESSAGE/FILE ERROR and INSERT/SD CARD.
#include "display/Image.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Pictures.h"
#include "display/Primitives.h"
#include "display/Text.h"

namespace {

// Any key dismisses the message: it is consumed, and the stored page runs from the next
// pass on. Without a stored page the message stays.
void ReturnOnAnyKey() {
  if (TakeKey() == 0) return;
  if (PreviousPage != nullptr) CurrentPage = PreviousPage;
}

} // namespace

void ShowMessageDonePage() {
  DrawPageHeader("", "MESSAGE");
  DrawImage(145, 115, MessageIcon);
  DrawText(285, 120, "DONE", 20, 0, ColourWhite);
  ReturnOnAnyKey();
}

// Shown in place of DONE when a card file could not be opened or written; it returns the
// same way.
void ShowFileErrorPage() {
  DrawPageHeader("", "MESSAGE");
  DrawImage(60, 115, MessageIcon);
  DrawText(260, 120, "FILE ERROR", 20, 0, ColourWhite);
  ReturnOnAnyKey();
}

void ShowInsertCardPage() {
  DrawTwoLineRedBox(150, 330, "INSERT", "SD CARD");
  ReturnOnAnyKey();
}
