// The furniture of menu and setup pages: title bar, soft-key bar, arrows, the rotary
// pictogram, list rows, the list scroll bar, the menu-tile highlight and the bottom bar
// of the home pop-ups.
#pragma once

#include <cstdint>

// The red message box: a white outline at x0..x1, y0..y1 filled red inside.
void DrawRedBox(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
// A cleared screen with the red box at x0..x1, y 96..176 and two lines of size 16 centred
// at x 240, at y 104 and 138 (INSERT SD CARD, the expired timers).
void DrawTwoLineRedBox(uint16_t x0, uint16_t x1, const char* first, const char* second);

// Clears the screen and draws the product name, the group (red) and title (white) at the
// right, and the white line under them at y 40.
void DrawPageHeader(const char* group, const char* title);
// The bar along the bottom: "EXIT", the rotary pictogram, "BACK" with bit 0 of flags and
// "SAVE" with bit 1. Drawn over what is there.
void DrawSoftKeyBar(uint8_t flags);
void DrawLeftArrow(uint16_t x); // tip at (x, 261)
void DrawRightArrow();          // over soft key 5, tip at (354, 261)
void DrawRotarySymbol();
// List row 0 to 10 (other rows are ignored) of item row + ListScroll, at y 50 + 18 row.
void DrawListItem(int8_t row, const char* label, const char* value);
void DrawListScrollBar(uint16_t cursor, uint16_t count);
void DrawMenuTileHighlight(uint8_t tile); // tile 0 to 7 of the 2 x 4 menu grid
void DrawBottomBar(const char* title, const char* k1, const char* k2, const char* k3,
                   const char* k4, const char* k5);
