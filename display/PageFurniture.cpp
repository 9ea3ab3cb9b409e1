// Page furniture drawn by menu and setup pages.
#include "display/PageFurniture.h"

#include <initializer_list>

#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"

namespace {

// The alignment values passed as DrawText's fifth argument: text centred on x, starting at x, or
// ending at x.
constexpr uint8_t Centred = 0, FromLeft = 1, FromRight = 2;

constexpr uint16_t ScreenRight = 479;
constexpr uint16_t SoftKeyBarY = 250;
constexpr uint16_t SoftKeyLabelY = 254;

// The loop counter is 32-bit so that an inclusive range ending at 65535 still ends; each x from x0
// to x1 gets one vertical line.
void DrawVRuns(uint16_t x0, uint16_t x1, uint16_t y0, uint16_t y1, uint8_t colour) {
  for (uint32_t x = x0; x <= x1; ++x) DrawVLine(y0, y1, static_cast<uint16_t>(x), colour);
}

// Same as DrawVRuns across rows: each y from y0 to y1, inclusive, gets one horizontal line.
void DrawHRuns(uint16_t y0, uint16_t y1, uint16_t x0, uint16_t x1, uint8_t colour) {
  for (uint32_t y = y0; y <= y1; ++y) DrawHLine(x0, x1, static_cast<uint16_t>(y), colour);
}

} // namespace

// Clears the whole screen first, so it has to come before anything else a page draws on this pass;
// group and title end at x 478 above the rule at y 40.
void DrawPageHeader(const char* group, const char* title) {
  ClearScreen();
  DrawText(5, 2, "P", 20, FromLeft, ColourRed);
  DrawText(30, 2, "elora", 20, FromLeft, ColourWhite);
  DrawText(478, 0, group, 10, FromRight, ColourRed);
  DrawText(478, 20, title, 10, FromRight, ColourWhite);
  DrawHLine(0, ScreenRight, 40, ColourWhite);
}

// EXIT and the rotary symbol are always drawn; bit 0 of flags adds BACK and bit 1 adds SAVE, so
// flags 3 shows both.
void DrawSoftKeyBar(uint8_t flags) {
  DrawHLine(0, ScreenRight, SoftKeyBarY, ColourWhite);
  for (uint16_t x : {74, 148, 222, 296, 371}) DrawVLine(SoftKeyBarY, 271, x, ColourWhite);
  DrawText(36, SoftKeyLabelY, "EXIT", 8, Centred, ColourWhite);
  DrawRotarySymbol();
  if (flags & 1) DrawText(112, SoftKeyLabelY, "BACK", 8, Centred, ColourWhite);
  if (flags & 2) DrawText(186, SoftKeyLabelY, "SAVE", 8, Centred, ColourWhite);
}

// Tip at x, head widening by one pixel each side per column up to 17 pixels at x+8, shaft from x+9
// to x+39; for example, x 100 gives a shaft from 109 to 139.
void DrawLeftArrow(uint16_t x) {
  FillRect(x + 9, 258, x + 39, 264, ColourWhite);
  for (uint16_t k = 1; k <= 8; ++k) DrawVLine(261 - k, 261 + k, x + k, ColourWhite);
  PutPixel(x, 261, ColourWhite);
}

// Mirror of DrawLeftArrow at a fixed place: shaft 315..345, head narrowing to its tip at x 354.
void DrawRightArrow() {
  FillRect(315, 258, 345, 264, ColourWhite);
  for (uint16_t k = 8; k >= 1; --k) DrawVLine(261 - k, 261 + k, 354 - k, ColourWhite);
  PutPixel(354, 261, ColourWhite);
}

void DrawRotarySymbol() {
  DrawArc(428, 274, 20, 220, 319, ColourWhite);

  // Left arrowhead: the triangle's edges, then its inside.
  DrawLine(408, 259, 418, 264, ColourWhite);
  DrawLine(418, 264, 410, 268, ColourWhite);
  DrawLine(410, 268, 408, 259, ColourWhite);
  PutPixel(409, 260, ColourWhite);
  PutPixel(409, 261, ColourWhite);
  DrawVLine(261, 267, 410, ColourWhite);
  DrawVLine(261, 266, 411, ColourWhite);
  DrawVLine(262, 266, 412, ColourWhite);
  DrawVRuns(413, 415, 263, 265, ColourWhite);
  PutPixel(416, 264, ColourWhite);

  // Right arrowhead.
  DrawLine(438, 264, 448, 259, ColourWhite);
  DrawLine(448, 259, 446, 268, ColourWhite);
  DrawLine(446, 268, 438, 264, ColourWhite);
  DrawVRuns(442, 443, 263, 265, ColourWhite);
  DrawVRuns(444, 445, 262, 266, ColourWhite);
  DrawVLine(261, 265, 446, ColourWhite);
  PutPixel(447, 261, ColourWhite);
  PutPixel(440, 264, ColourWhite);
  PutPixel(441, 264, ColourWhite);
}

// Screen rows outside 0..10 are ignored. While editing, only the selected value turns red and its
// label stays white. Row 10 lands at y 230, just above the soft-key bar.
void DrawListItem(int8_t row, const char* label, const char* value) {
  if (row < 0 || row > 10) return;
  const bool selected = row + ListScroll == ListCursor;
  const uint16_t y = static_cast<uint16_t>(50 + 18 * row);
  DrawText(100, y, label, 8, FromLeft, selected && EditMode == 0 ? ColourRed : ColourWhite);
  DrawText(TextEndX, y, value, 8, FromLeft, selected ? ColourRed : ColourWhite);
}

// The thumb divides a 200-pixel track into tenths of a pixel per item. With count 10 the step is
// 200, so cursor 3 gives top (600+450)/10 = 105 and bottom 125. With one item the thumb spans
// 45..245. Above 2000 items the step truncates to 0 and the thumb collapses to its top row.
void DrawListScrollBar(uint16_t cursor, uint16_t count) {
  DrawVLine(45, 245, 470, ColourWhite);
  // With no items there is nothing to place a thumb for: the track alone is drawn.
  if (count == 0) return;
  const uint32_t step = 2000u / count; // tenths of a pixel per item
  const uint32_t top = (step * cursor + 450) / 10;
  const uint32_t bottom = top + step / 10;
  FillRect(465, static_cast<uint16_t>(top), 475, static_cast<uint16_t>(bottom), ColourWhite);
}

// Tiles 0..3 form the upper row and 4..7 the lower row, 128 pixels apart; for example, tile 5 is
// column 1, giving x 128 and y offset 100.
void DrawMenuTileHighlight(uint8_t tile) {
  const uint16_t column = tile < 4 ? tile : tile - 4;
  const uint16_t x = static_cast<uint16_t>(128 * column);
  const uint16_t y = tile < 4 ? 0 : 100;
  // Four L-shaped corners, each two pixels thick.
  DrawHRuns(y + 48, y + 49, x + 2, x + 14, ColourRed);
  DrawVRuns(x + 2, x + 3, y + 50, y + 60, ColourRed);
  DrawHRuns(y + 48, y + 49, x + 82, x + 94, ColourRed);
  DrawVRuns(x + 93, x + 94, y + 50, y + 60, ColourRed);
  DrawHRuns(y + 139, y + 140, x + 2, x + 14, ColourRed);
  DrawVRuns(x + 2, x + 3, y + 128, y + 138, ColourRed);
  DrawHRuns(y + 139, y + 140, x + 82, x + 94, ColourRed);
  DrawVRuns(x + 93, x + 94, y + 128, y + 138, ColourRed);
}

// Blanks only x 0..370 of the bar and a 0..148 title box above it, so the rotary area right of x
// 371 is left as drawn.
void DrawBottomBar(const char* title, const char* k1, const char* k2, const char* k3,
                   const char* k4, const char* k5) {
  FillRect(0, 250, 370, 271, ColourBlack);
  DrawHLine(0, 370, 250, ColourWhite);
  DrawVLine(250, 271, 371, ColourWhite);
  FillRect(0, 230, 148, 249, ColourBlack);
  DrawHLine(0, 148, 229, ColourWhite);
  for (uint16_t x : {74, 222, 296}) DrawVLine(250, 271, x, ColourWhite);
  DrawVLine(230, 271, 148, ColourWhite);
  DrawText(74, 231, title, 8, Centred, ColourRed);
  const char* const keys[] = {k1, k2, k3, k4, k5};
  const uint16_t centres[] = {37, 112, 186, 260, 334};
  for (int i = 0; i < 5; ++i) DrawText(centres[i], SoftKeyLabelY, keys[i], 8, Centred, ColourWhite);
}

void DrawRedBox(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  DrawRect(x0, y0, x1, y1, ColourWhite);
  FillRect(static_cast<uint16_t>(x0 + 1), static_cast<uint16_t>(y0 + 1),
           static_cast<uint16_t>(x1 - 1), static_cast<uint16_t>(y1 - 1), ColourRed);
}

// Both lines are centred on x 240 whatever x0 and x1 are, so the box should be roughly centred on
// the screen.
void DrawTwoLineRedBox(uint16_t x0, uint16_t x1, const char* first, const char* second) {
  ClearScreen();
  DrawRedBox(x0, 96, x1, 176);
  DrawText(240, 104, first, 16, 0, ColourWhite);
  DrawText(240, 138, second, 16, 0, ColourWhite);
}
