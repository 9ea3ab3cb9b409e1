// The shared look of the home pop-ups.
#include "display/PopupLook.h"

#include <cstdio>

#include "display/DigitEntry.h"
#include "display/Page.h"
#include "display/Primitives.h"
#include "display/Text.h"

namespace {
constexpr uint8_t Centred = 0;
constexpr uint16_t FieldY = 150;
} // namespace

void DrawPopupBox(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  FillRect(x0, y0, x1, y1, PopupBlack);
  DrawRect(x0, y0, x1, y1, PopupWhite);
}

void DrawEntryPopupBox(const char* line1, const char* line2, const char* line3, uint16_t x0,
                       uint16_t x1) {
  DrawPopupBox(x0, 80, x1, 190);
  DrawText(240, 85, line1, 8, Centred, PopupWhite);
  DrawText(240, 105, line2, 8, Centred, PopupWhite);
  DrawText(240, 125, line3, 8, Centred, PopupWhite);
}

void DrawPopupField(uint16_t x, const char* text, uint8_t align, bool selected) {
  DrawText(x, FieldY, text, 16, align, selected ? PopupRed : PopupWhite);
}

void DrawPopupDigit(uint16_t x, uint8_t index, uint8_t align) {
  char text[4];
  snprintf(text, sizeof text, "%d", EntryDigits[index % sizeof EntryDigits] % 10);
  DrawPopupField(x, text, align, ListCursor == index);
}

const char* OffOnText(uint8_t flag) {
  return flag == 1 ? "ON" : "OFF";
}

const char* OnOffText(uint8_t mode) {
  return mode == 1 ? "OFF" : "ON";
}
