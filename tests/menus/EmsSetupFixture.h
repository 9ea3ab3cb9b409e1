// A powered instrument on EMS SETUP, reached by the key road from power-on: the menu key,
// the quick menu's MENU row, the EMS SETUP tile; then the tile of the page under test
// (support/PageWalk.h opens it by its page).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition/MainMenu.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "menus/AnalogSetup.h"
#include "support/PageWalk.h"

class EmsSetupTest : public PageWalkTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    ToEmsSetup();
  }

  // From the home page: the quick menu's MENU row, then MAIN MENU's EMS SETUP tile.
  void ToEmsSetup() {
    Keys({6, 8, 6}); // quick menu, "-" from EXIT to MENU, push: MAIN MENU
    if (MoveCursorTo(TileOf(ShowEmsSetupMenuPage))) Key(6);
    ASSERT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  }

  // The tiles that open the analog channel page, in their order (the `nth` of OpenTileOf).
  enum ChannelTile : uint8_t { OilTempTile, OilPressureTile, Aux1Tile, Aux2Tile };
  // Opens the channel page by its tile and draws it once.
  void OpenChannel(ChannelTile tile) { OpenTileOf(ShowAnalogChannelSetupPage, tile); }

  // The helpers below end with a pass that draws the state, as Select does.

  // Push, then "+" (count > 0) or "-" (count < 0) |count| times, then push again.
  void Edit(int count) {
    Key(6);
    for (int i = 0; i < count; ++i) Key(7);
    for (int i = 0; i > count; --i) Key(8);
    Key(6);
    Pass(); // the frame shows the new value
  }

  // The number of items: "-" from item 0 wraps onto the last one.
  int CountItems() {
    const uint8_t saved = ListCursor;
    while (ListCursor != 0) Key(8);
    Key(8);
    const int count = ListCursor + 1;
    Key(7);
    while (ListCursor != saved) Key(7);
    Pass();
    return count;
  }

  // The frame shows item `item` (on its screen row) with this label and value.
  ::testing::AssertionResult ShowsItem(int item, const char* label, const std::string& value) {
    const int row = item - ListScroll;
    return Shows([&] { DrawListItem(static_cast<int8_t>(row), label, value.c_str()); });
  }
  ::testing::AssertionResult ShowsAction(int item, const char* text) {
    const int row = item - ListScroll;
    return Shows([&] {
      DrawText(100, static_cast<uint16_t>(50 + 18 * row), text, 8, 1,
               ListCursor == item ? 247 : 15);
    });
  }
  // The labels of the items from item 0 on, on their screen rows (the list unscrolled).
  void ExpectLabels(const std::vector<const char*>& labels) {
    for (size_t i = 0; i < labels.size() && i < 11; ++i)
      EXPECT_TRUE(Shows([&] {
        DrawText(100, static_cast<uint16_t>(50 + 18 * i), labels[i], 8, 1,
                 i == ListCursor && EditMode == 0 ? 247 : 15);
      })) << "item "
          << i << " " << labels[i];
  }
  ::testing::AssertionResult ShowsStepLabel(const char* label) {
    return Shows([&] { DrawText(186, 254, label, 8, 0, 15); });
  }
  // Nothing over soft key 3 but the soft-key bar itself.
  ::testing::AssertionResult ShowsNoStepLabel() {
    return RegionMatches(Reference([] { DrawSoftKeyBar(1); }), 150, 250, 222, 271);
  }
};
