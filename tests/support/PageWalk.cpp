/*
 * Carries out the walks of PageWalk.h through the fixture's Key and Pass, reading the firmware's
 * ListCursor, EditMode and CurrentPage after each step. A failure is reported at the caller's
 * source_location through FAIL_AT and does not stop the test, so each walk returns at once after
 * one, leaving the page where that step left it.
 */
#include "support/PageWalk.h"

#include <gtest/gtest.h>

#include <bitset>

#include "composition/MainMenu.h"

#define FAIL_AT(where) ADD_FAILURE_AT((where).file_name(), static_cast<int>((where).line()))

bool PageWalkTest::MoveCursorTo(int item, std::source_location where) {
  // With 5 rows, the cursor on row 3 and item 7, rows 3, 4, 0, 1 and 2 are marked, and the return
  // to row 3 fails the walk after five presses of "+".
  std::bitset<256> stood; // the cursor's rows so far
  const int from = ListCursor;
  while (ListCursor != item) {
    if (stood[ListCursor]) {
      FAIL_AT(where) << "the cursor never reaches row " << item << ": \"+\" from row " << from
                     << " came back to row " << int(ListCursor);
      return false;
    }
    stood[ListCursor] = true;
    Key(7);
  }
  return true;
}

void PageWalkTest::Select(int item, std::source_location where) {
  if (MoveCursorTo(item, where)) Pass();
}

void PageWalkTest::Edit(int item, std::initializer_list<int> keys, std::source_location where) {
  if (!MoveCursorTo(item, where)) return;
  Pass();
  Key(6);
  if (EditMode != 1) {
    FAIL_AT(where) << "the push on row " << item << " did not start edit mode";
    return;
  }
  Keys(keys);
  Key(6);
  if (EditMode != 0) FAIL_AT(where) << "the push on row " << item << " did not end edit mode";
}

void PageWalkTest::OpenTileOf(PageFunction page, uint8_t nth, std::source_location where) {
  const MenuTile place = FindMenuTile(page, nth);
  if (place.menu == nullptr) {
    FAIL_AT(where) << "no tile opens that page (its tile " << int(nth) << ", counted from 0)";
    return;
  }
  if (CurrentPage != place.menu) {
    // A tile of a menu under MAIN MENU: that menu's own tile first.
    if (CurrentPage != ShowMainMenuPage || FindMenuTile(place.menu, 0).menu == nullptr) {
      FAIL_AT(where) << "the page shown is neither the menu of the page's tile nor MAIN MENU";
      return;
    }
    // Opens the menu's own tile on MAIN MENU; CurrentPage must then be that menu before the cursor
    // looks for the page's tile.
    OpenTileOf(place.menu, 0, where);
    if (CurrentPage != place.menu) {
      FAIL_AT(where) << "the MAIN MENU tile did not open the menu of the page's tile";
      return;
    }
  }
  if (!MoveCursorTo(place.tile, where)) return;
  Key(6);
  Pass();
}

uint8_t TileOf(PageFunction page, uint8_t nth, std::source_location where) {
  const MenuTile place = FindMenuTile(page, nth);
  if (place.menu == nullptr)
    FAIL_AT(where) << "no tile opens that page (its tile " << int(nth) << ", counted from 0)";
  // The tile is returned even where the lookup failed, so the caller then gets whatever
  // FindMenuTile put there.
  return place.tile;
}
