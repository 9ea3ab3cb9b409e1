// The walks a user makes on a powered instrument's pages: the list cursor moved with "+"
// onto a row, and a tile opened by the page it opens (composition/MainMenu.h), so that a
// tile added to a menu moves no test. A row or tile the cursor cannot reach fails the test
// at the caller's line; no walk goes on for ever.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <source_location>

#include "display/Page.h"
#include "support/InstrumentFixture.h"

class PageWalkTest : public InstrumentTest {
protected:
  // "+" until the cursor stands on `item`. Where it first comes back to a row it already
  // stood on (a full turn of the list, or a "+" that moves nothing), the test fails and
  // false is returned.
  bool MoveCursorTo(int item, std::source_location where = std::source_location::current());
  // MoveCursorTo, then the pass that shows the cursor there.
  void Select(int item, std::source_location where = std::source_location::current());
  // Edits `item` with the keys between two pushes: in edit mode after the first, out of it
  // after the second.
  void Edit(int item, std::initializer_list<int> keys,
            std::source_location where = std::source_location::current());
  // On the tile menu that holds the `nth` tile opening `page`, or on MAIN MENU above that
  // menu (whose tile opens first): the cursor onto the tile, the push and the pass that
  // draws the page.
  void OpenTileOf(PageFunction page, uint8_t nth = 0,
                  std::source_location where = std::source_location::current());
};

// The place of the `nth` tile opening `page` in its menu; a test failure where no tile
// opens it.
uint8_t TileOf(PageFunction page, uint8_t nth = 0,
               std::source_location where = std::source_location::current());
