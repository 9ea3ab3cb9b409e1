// Page furniture drawn by menu and setup pages.
#include "display/PageFurniture.h"

#include <initializer_list>

#include "display/Page.h"
#include "display/Primitives.h"
#include "display/Text.h"

namespace {

constexpr uint8_t Centred = 0, FromLeft = 1, FromRight = 2;
constexpr uint8_t Black = 0, White = 15, Red = 247;

constexpr uint16_t ScreenRight = 479;
constexpr uint16_t SoftKeyBarY = 250;
constexpr uint16_t SoftKeyLabelY = 254;

void DrawVRuns(uint16_t x0, uint16_t x1, uint16_t y0, uint16_t y1, uint8_t colour) {
  for (uint32_t x = x0; x <= x1; ++x) DrawVLine(y0, y1, static_cast<uint16_t>(x), colour);
}

void DrawHRuns(uint16_t y0, uint16_t y1, uint16_t x0, uint16_t x1, uint8_t colour) {
  for (uint32_t y = y0; y <= y1; ++y) DrawHLine(x0, x1, static_cast<uint16_t>(y), colour);
}

} // namespace

void DrawPageHeader(const char* group, const char* title) {
  ClearScreen();
  DrawText(5, 2, "P", 20, FromLeft, Red);
  DrawText(30, 2, "elora", 20, FromLeft, White);
  DrawText(478, 0, group, 10, FromRight, Red);
  DrawText(478, 20, title, 10, FromRight, White);
  DrawHLine(0, ScreenRight, 40, White);
}

void DrawSoftKeyBar(uint8_t flags) {
  DrawHLine(0, ScreenRight, SoftKeyBarY, White);
  for (uint16_t x : {74, 148, 222, 296, 371}) DrawVLine(SoftKeyBarY, 271, x, White);
  DrawText(36, SoftKeyLabelY, "EXIT", 8, Centred, White);
  DrawRotarySymbol();
  if (flags & 1) DrawText(112, SoftKeyLabelY, "BACK", 8, Centred, White);
  if (flags & 2) DrawText(186, SoftKeyLabelY, "SAVE", 8, Centred, White);
}

void DrawLeftArrow(uint16_t x) {
  FillRect(x + 9, 258, x + 39, 264, White);
  for (uint16_t k = 1; k <= 8; ++k) DrawVLine(261 - k, 261 + k, x + k, White);
  PutPixel(x, 261, White);
}

void DrawRightArrow() {
  FillRect(315, 258, 345, 264, White);
  for (uint16_t k = 8; k >= 1; --k) DrawVLine(261 - k, 261 + k, 354 - k, White);
  PutPixel(354, 261, White);
}

void DrawRotarySymbol() {
  DrawArc(428, 274, 20, 220, 319, White);

  // Left arrowhead: the triangle's edges, then its inside.
  DrawLine(408, 259, 418, 264, White);
  DrawLine(418, 264, 410, 268, White);
  DrawLine(410, 268, 408, 259, White);
  PutPixel(409, 260, White);
  PutPixel(409, 261, White);
  DrawVLine(261, 267, 410, White);
  DrawVLine(261, 266, 411, White);
  DrawVLine(262, 266, 412, White);
  DrawVRuns(413, 415, 263, 265, White);
  PutPixel(416, 264, White);

  // Right arrowhead.
  DrawLine(438, 264, 448, 259, White);
  DrawLine(448, 259, 446, 268, White);
  DrawLine(446, 268, 438, 264, White);
  DrawVRuns(442, 443, 263, 265, White);
  DrawVRuns(444, 445, 262, 266, White);
  DrawVLine(261, 265, 446, White);
  PutPixel(447, 261, White);
  PutPixel(440, 264, White);
  PutPixel(441, 264, White);
}

void DrawListItem(int8_t row, const char* label, const char* value) {
  if (row < 0 || row > 10) return;
  const bool selected = row + ListScroll == ListCursor;
  const uint16_t y = static_cast<uint16_t>(50 + 18 * row);
  DrawText(100, y, label, 8, FromLeft, selected && EditMode == 0 ? Red : White);
  DrawText(TextEndX, y, value, 8, FromLeft, selected ? Red : White);
}

void DrawListScrollBar(uint16_t cursor, uint16_t count) {
  DrawVLine(45, 245, 470, White);
  // With no items there is nothing to place a thumb for: the track alone is drawn.
  if (count == 0) return;
  const uint32_t step = 2000u / count; // tenths of a pixel per item
  const uint32_t top = (step * cursor + 450) / 10;
  const uint32_t bottom = top + step / 10;
  FillRect(465, static_cast<uint16_t>(top), 475, static_cast<uint16_t>(bottom), White);
}

void DrawMenuTileHighlight(uint8_t tile) {
  const uint16_t column = tile < 4 ? tile : tile - 4;
  const uint16_t x = static_cast<uint16_t>(128 * column);
  const uint16_t y = tile < 4 ? 0 : 100;
  // Four L-shaped corners, each two pixels thick.
  DrawHRuns(y + 48, y + 49, x + 2, x + 14, Red);
  DrawVRuns(x + 2, x + 3, y + 50, y + 60, Red);
  DrawHRuns(y + 48, y + 49, x + 82, x + 94, Red);
  DrawVRuns(x + 93, x + 94, y + 50, y + 60, Red);
  DrawHRuns(y + 139, y + 140, x + 2, x + 14, Red);
  DrawVRuns(x + 2, x + 3, y + 128, y + 138, Red);
  DrawHRuns(y + 139, y + 140, x + 82, x + 94, Red);
  DrawVRuns(x + 93, x + 94, y + 128, y + 138, Red);
}

void DrawBottomBar(const char* title, const char* k1, const char* k2, const char* k3,
                   const char* k4, const char* k5) {
  FillRect(0, 250, 370, 271, Black);
  DrawHLine(0, 370, 250, White);
  DrawVLine(250, 271, 371, White);
  FillRect(0, 230, 148, 249, Black);
  DrawHLine(0, 148, 229, White);
  for (uint16_t x : {74, 222, 296}) DrawVLine(250, 271, x, White);
  DrawVLine(230, 271, 148, White);
  DrawText(74, 231, title, 8, Centred, Red);
  const char* const keys[] = {k1, k2, k3, k4, k5};
  const uint16_t centres[] = {37, 112, 186, 260, 334};
  for (int i = 0; i < 5; ++i) DrawText(centres[i], SoftKeyLabelY, keys[i], 8, Centred, White);
}

void DrawRedBox(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  DrawRect(x0, y0, x1, y1, 15);
  FillRect(static_cast<uint16_t>(x0 + 1), static_cast<uint16_t>(y0 + 1),
           static_cast<uint16_t>(x1 - 1), static_cast<uint16_t>(y1 - 1), 247);
}

void DrawTwoLineRedBox(uint16_t x0, uint16_t x1, const char* first, const char* second) {
  ClearScreen();
  DrawRedBox(x0, 96, x1, 176);
  DrawText(240, 104, first, 16, 0, 15);
  DrawText(240, 138, second, 16, 0, 15);
}
