/*
 * Checks the shared page furniture by drawing into the fixture's frame and testing pixels: header,
 * soft-key bar, rotary symbol, arrows, list rows, scroll bar, tile highlight and the home-popup
 * bottom bar. Text is never checked glyph by glyph. A Reference lambda draws the expected DrawText
 * calls into a separate frame, and RegionMatches compares one rectangle of it. CountLit and
 * CountColour over the remaining area prove nothing was drawn outside. Filling with colour 3
 * beforehand shows which calls clear the screen and which draw over it.
 */
#include <gtest/gtest.h>

#include <utility>

#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "support/PageFixture.h"
#include "support/ParamNames.h"

namespace {

using Furniture = PageFixture;

TEST_F(Furniture, PageHeaderClearsTheScreenAndDrawsTheTitleBar) {
  FillScreen(3);
  DrawPageHeader("EFIS SETUP", "VSI");
  const auto reference = Reference([] {
    DrawText(5, 2, "P", 20, 1, ColourRed);
    DrawText(30, 2, "elora", 20, 1, ColourWhite);
    DrawText(478, 0, "EFIS SETUP", 10, 2, ColourRed);
    DrawText(478, 20, "VSI", 10, 2, ColourWhite);
  });
  // The title bar occupies rows 0 to 39 and must match the four reference texts exactly.
  EXPECT_TRUE(RegionMatches(reference, 0, 0, 479, 39));
  EXPECT_GT(CountColour(ColourRed, 0, 0, 479, 39), 0);
  EXPECT_GT(CountColour(ColourWhite, 0, 0, 479, 39), 0);
  // A full-width white rule on row 40 (all 480 pixels), with everything below it cleared from
  // colour 3.
  EXPECT_EQ(CountColour(ColourWhite, 0, 40, 479, 40), 480);
  EXPECT_EQ(CountLit(0, 41, 479, 271), 0);
}

TEST_F(Furniture, SoftKeyBarShowsBackAndSaveByFlags) {
  // Bit 0 of flags shows BACK and bit 1 shows SAVE, and all four combinations are tried.
  for (uint8_t flags = 0; flags < 4; ++flags) {
    SCOPED_TRACE(::testing::Message() << "flags " << int(flags));
    ClearScreen();
    DrawSoftKeyBar(flags);
    EXPECT_EQ(CountColour(ColourWhite, 0, 250, 479, 250), 480);
    // Five dividers at these x positions, each white from row 250 to 271 (22 pixels).
    for (int x : {74, 148, 222, 296, 371}) EXPECT_EQ(CountColour(ColourWhite, x, 250, x, 271), 22);
    EXPECT_EQ(CountLit(0, 0, 479, 249), 0);

    const auto exit = Reference([] { DrawText(36, 254, "EXIT", 8, 0, ColourWhite); });
    EXPECT_TRUE(RegionMatches(exit, 0, 251, 73, 271));
    // When the bit is clear this reference draws nothing, so the BACK cell must then be blank.
    const auto back = Reference([flags] {
      if (flags & 1) DrawText(112, 254, "BACK", 8, 0, ColourWhite);
    });
    EXPECT_TRUE(RegionMatches(back, 75, 251, 147, 271));
    const auto save = Reference([flags] {
      if (flags & 2) DrawText(186, 254, "SAVE", 8, 0, ColourWhite);
    });
    EXPECT_TRUE(RegionMatches(save, 149, 251, 221, 271));
    // The fourth cell, x 223 to 295, stays empty for every flag value.
    EXPECT_EQ(CountLit(223, 251, 295, 271), 0);
    const auto rotary = Reference(DrawRotarySymbol);
    EXPECT_TRUE(RegionMatches(rotary, 372, 251, 479, 271));
  }
}

TEST_F(Furniture, SoftKeyBarIsDrawnOverThePage) {
  FillScreen(3);
  DrawSoftKeyBar(0);
  // The bar does not clear the page: all 480 × 250 pixels above row 250 keep colour 3.
  EXPECT_EQ(CountColour(3, 0, 0, 479, 249), 480 * 250);
  // Even inside the bar's cells the fill is kept, so the bar only draws its lines and labels over
  // the page.
  EXPECT_EQ(Pixel(100, 260), 3);
}

TEST_F(Furniture, RotarySymbolArcAndArrowheads) {
  DrawRotarySymbol();
  // The arc about (428, 274), radius 20: its top at 270 degrees and its start at 220.
  EXPECT_EQ(Pixel(428, 254), ColourWhite);
  EXPECT_EQ(Pixel(413, 262), ColourWhite);
  // Left arrowhead corners and filling.
  for (const auto& [x, y] : {std::pair{408, 259},
                             {418, 264},
                             {410, 268},
                             {409, 260},
                             {409, 261},
                             {410, 267},
                             {411, 261},
                             {415, 265},
                             {416, 264}})
    EXPECT_EQ(Pixel(x, y), ColourWhite) << x << ", " << y;
  // Right arrowhead corners and filling.
  for (const auto& [x, y] : {std::pair{438, 264},
                             {448, 259},
                             {446, 268},
                             {442, 263},
                             {445, 266},
                             {446, 261},
                             {447, 261},
                             {440, 264},
                             {441, 264}})
    EXPECT_EQ(Pixel(x, y), ColourWhite) << x << ", " << y;
  // One pixel above the arc's top is unlit. The last two checks confine the symbol to x 405 to
  // 450, rows 250 to 271, and to white alone.
  EXPECT_EQ(Pixel(428, 253), 0);
  EXPECT_EQ(CountLit(), CountLit(405, 250, 450, 271));
  EXPECT_EQ(CountLit(), CountColour(ColourWhite));
}

// Worked shape: the tip at column x is one pixel, and each head column adds two, so x+1 has 3 and
// x+8 has 17. The head then holds 1+3+…+17 = 81 pixels (1 + 80), and the shaft has 31 columns of
// rows 258 to 264.
TEST_F(Furniture, LeftArrowAtEachCallerPosition) {
  for (uint16_t x : {17, 240, 314}) {
    SCOPED_TRACE(x);
    ClearScreen();
    DrawLeftArrow(x);
    EXPECT_EQ(Pixel(x, 261), ColourWhite); // tip
    EXPECT_EQ(CountLit(x, 0, x, 271), 1);
    EXPECT_EQ(CountColour(ColourWhite, x + 1, 260, x + 1, 262), 3); // head grows by one a column
    EXPECT_EQ(CountColour(ColourWhite, x + 8, 253, x + 8, 269), 17);
    EXPECT_EQ(CountColour(ColourWhite, x + 9, 258, x + 39, 264), 31 * 7); // shaft
    EXPECT_EQ(CountLit(), 1 + 80 + 31 * 7);
    EXPECT_EQ(CountLit(x, 253, x + 39, 269), CountLit());
  }
}

TEST_F(Furniture, RightArrowMirrorsTheLeftArrowOverSoftKeyFive) {
  DrawRightArrow();
  const auto left = Reference([] { DrawLeftArrow(314); });
  // DrawLeftArrow(314) spans 314..353 and the right arrow 315..354: mirrored about 334.
  for (int y = 250; y <= 271; ++y)
    for (int x = 314; x <= 354; ++x)
      EXPECT_EQ(Pixel(x, y), PixelOf(left.data(), 668 - x, y)) << x << ", " << y;
  EXPECT_EQ(Pixel(354, 261), ColourWhite);
  EXPECT_EQ(CountLit(), 1 + 80 + 31 * 7);
}

// Expected colours of one list row for a given scroll, cursor and edit mode. The cases expect red
// when ListScroll + row equals ListCursor, and in edit mode only the value is red.
struct ListRowCase {
  uint8_t scroll, cursor, editMode;
  int8_t row;
  uint8_t labelColour, valueColour;
};

void PrintTo(const ListRowCase& c, std::ostream* os) {
  *os << "scroll " << int(c.scroll) << " cursor " << int(c.cursor) << " edit " << int(c.editMode)
      << " row " << int(c.row);
}

class ListRows : public PageFixture, public ::testing::WithParamInterface<ListRowCase> {};

TEST_P(ListRows, SelectedRowColours) {
  const ListRowCase& c = GetParam();
  ListScroll = c.scroll;
  ListCursor = c.cursor;
  EditMode = c.editMode;
  DrawListItem(c.row, "VSI SCALE ", "2000");
  // Rows are 18 pixels apart from y 50, so row 3 is drawn at y 104 and row 10 at y 230.
  const uint16_t y = static_cast<uint16_t>(50 + 18 * c.row);
  const auto reference = Reference([&] {
    DrawText(100, y, "VSI SCALE ", 8, 1, c.labelColour);
    // TextEndX after the label gives the value's start, so the value follows the label's width
    // rather than a fixed column.
    DrawText(TextEndX, y, "2000", 8, 1, c.valueColour);
  });
  EXPECT_TRUE(RegionMatches(reference, 0, y, 479, y + 17));
  EXPECT_GT(CountColour(c.labelColour, 100, y, 479, y + 17), 0);
  EXPECT_GT(CountColour(c.valueColour, 100, y, 479, y + 17), 0);
  // Nothing is lit outside the row's 18-pixel band.
  EXPECT_EQ(CountLit(), CountLit(0, y, 479, y + 17));
}

INSTANTIATE_TEST_SUITE_P(Furniture, ListRows,
                         ::testing::Values(
                             // Row 3 with ListScroll 5 is item 8.
                             ListRowCase{5, 8, 0, 3, ColourRed, ColourRed},
                             ListRowCase{5, 8, 1, 3, ColourWhite,
                                         ColourRed}, // editing: only the value
                             ListRowCase{5, 3, 0, 3, ColourWhite, ColourWhite},
                             ListRowCase{0, 0, 0, 0, ColourRed, ColourRed},
                             ListRowCase{0, 10, 1, 10, ColourWhite, ColourRed},
                             ListRowCase{0, 1, 0, 10, ColourWhite, ColourWhite}),
                         PrintedName());

TEST_F(Furniture, ListRowsOutsideTheListAreIgnored) {
  // Rows 11 and -1 lie just outside the 0 to 10 used above, and the int8_t extremes test overflow.
  // The sentinel 999 in TextLeftX and TextEndX shows DrawText never ran.
  for (int8_t row : {int8_t{11}, int8_t{-1}, int8_t{127}, int8_t{-128}}) {
    TextLeftX = TextEndX = 999;
    DrawListItem(row, "LABEL", "VALUE");
    EXPECT_EQ(TextLeftX, 999) << int(row); // no text was drawn at all
    EXPECT_EQ(TextEndX, 999) << int(row);
  }
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(Furniture, ListScrollBarThumb) {
  struct Case {
    uint16_t cursor, count;
    int top, bottom; // -1: no thumb
  };
  // The track is column 470, rows 45 to 245 (201 pixels). With 5 items, item 0's thumb covers rows
  // 45 to 85 and item 4's covers rows 205 to 245, while 1 of 2 covers the lower half from row 145.
  const Case cases[] = {
      {0, 5, 45, 85},   {4, 5, 205, 245}, {0, 1, 45, 245}, {1, 2, 145, 245},
      {3, 200, 48, 49}, {0, 201, -1, -1}, // a thumb less than a pixel high is not drawn
      {0, 0, -1, -1},   {7, 0, -1, -1},   // no items: the track alone, no division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cursor << " of " << c.count);
    ClearScreen();
    DrawListScrollBar(c.cursor, c.count);
    EXPECT_EQ(CountColour(ColourWhite, 470, 45, 470, 245), 201);
    EXPECT_EQ(Pixel(470, 44), 0);
    EXPECT_EQ(Pixel(470, 246), 0);
    if (c.top < 0) {
      EXPECT_EQ(CountLit(), 201);
    } else {
      EXPECT_EQ(CountColour(ColourWhite, 465, c.top, 475, c.bottom), 11 * (c.bottom - c.top + 1));
      // The thumb is 11 wide (x 465 to 475) and covers the track column, so its h rows are not
      // counted twice: 11h + 201 - h.
      EXPECT_EQ(CountLit(), 11 * (c.bottom - c.top + 1) + 201 - (c.bottom - c.top + 1));
    }
  }
}

TEST_F(Furniture, MenuTileHighlightFramesOneTile) {
  struct Case {
    uint8_t tile;
    int x0, y0;
  };
  // Tiles sit in two rows of four, at y 48 and y 148, with x steps of 128 from 2. Each frame spans
  // 93 pixels, from x0 to x0 + 92.
  const Case cases[] = {{0, 2, 48}, {3, 386, 48}, {4, 2, 148}, {5, 130, 148}, {7, 386, 148}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.tile));
    ClearScreen();
    DrawMenuTileHighlight(c.tile);
    const int x1 = c.x0 + 92, y1 = c.y0 + 92;
    EXPECT_EQ(CountColour(ColourRed), CountColour(ColourRed, c.x0, c.y0, x1, y1));
    // Each of the four corners is an L of two-pixel-thick arms 13 long that share a 2×2 square,
    // giving 2·13 + 2·11 = 48 red pixels.
    EXPECT_EQ(CountColour(ColourRed), 4 * (2 * 13 + 2 * 11));
    EXPECT_EQ(CountLit(), CountColour(ColourRed));
    for (const auto& [x, y] : {std::pair{c.x0, c.y0}, {x1, c.y0}, {c.x0, y1}, {x1, y1}})
      EXPECT_EQ(Pixel(x, y), ColourRed) << x << ", " << y;
    // Each corner is an L: the arms end 12 pixels from the corner, the inside stays open.
    EXPECT_EQ(Pixel(c.x0 + 12, c.y0 + 1), ColourRed);
    EXPECT_EQ(Pixel(c.x0 + 13, c.y0), 0);
    EXPECT_EQ(Pixel(c.x0 + 1, c.y0 + 12), ColourRed);
    EXPECT_EQ(Pixel(c.x0, c.y0 + 13), 0);
    // The diagonal pixel just inside both arms is unlit, so the arms are exactly two pixels thick.
    EXPECT_EQ(Pixel(c.x0 + 2, c.y0 + 2), 0);
  }
}

TEST_F(Furniture, BottomBarOfTheHomePopups) {
  FillScreen(3);
  DrawBottomBar("TIMER", "START", "STOP", "RESET", "", "EXIT");
  // Black tab and bar with white rules; the rest of the page is left alone.
  EXPECT_EQ(CountColour(ColourWhite, 0, 250, 370, 250), 371);
  EXPECT_EQ(CountColour(ColourWhite, 0, 229, 148, 229), 149);
  EXPECT_EQ(CountColour(ColourWhite, 371, 250, 371, 271), 22);
  EXPECT_EQ(CountColour(ColourWhite, 148, 230, 148, 271), 42);
  for (int x : {74, 222, 296}) EXPECT_EQ(CountColour(ColourWhite, x, 250, x, 271), 22);
  // Inside the bar the page is cleared to black. Outside the tab and bar (right of 371, above 250,
  // right of 148 above the bar) colour 3 survives.
  EXPECT_EQ(Pixel(74, 249), 0);
  EXPECT_EQ(Pixel(371, 249), 3);
  EXPECT_EQ(Pixel(149, 240), 3);
  EXPECT_EQ(Pixel(372, 260), 3);
  EXPECT_EQ(Pixel(149, 229), 3);
  EXPECT_EQ(CountColour(3, 0, 0, 479, 228), 480 * 229);

  const auto title = Reference([] { DrawText(74, 231, "TIMER", 8, 0, ColourRed); });
  EXPECT_TRUE(RegionMatches(title, 0, 230, 147, 249));
  const char* const keys[] = {"START", "STOP", "RESET", "", "EXIT"};
  // Each key is centred in its cell. The fourth key is "", so its cell must stay blank.
  const int centres[] = {37, 112, 186, 260, 334};
  const int lefts[] = {0, 75, 149, 223, 297}, rights[] = {73, 147, 221, 295, 370};
  for (int i = 0; i < 5; ++i) {
    const auto key = Reference([&] { DrawText(centres[i], 254, keys[i], 8, 0, ColourWhite); });
    EXPECT_TRUE(RegionMatches(key, lefts[i], 251, rights[i], 271)) << keys[i];
  }
}

TEST_F(Furniture, PresentFrameLeavesTheFrameAsItIs) {
  FillScreen(9);
  PresentFrame();
  // PresentFrame must not alter any of the ScreenBytes pixels.
  EXPECT_EQ(CountColour(9), ScreenBytes);
}

} // namespace
