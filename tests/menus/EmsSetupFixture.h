// A powered instrument on EMS SETUP, reached by the key road from power-on: the menu key,
// the quick menu's MENU row, the EMS SETUP tile; then the tile of the page under test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition/MainMenu.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "support/InstrumentFixture.h"

class EmsSetupTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    ToEmsSetup();
  }

  // From the home page: the quick menu's MENU row, then MAIN MENU tile 4.
  void ToEmsSetup() {
    Keys({6, 8, 6});       // quick menu, "-" from EXIT to MENU, push: MAIN MENU
    Keys({7, 7, 7, 7, 6}); // tile 4, EMS SETUP
    ASSERT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  }

  // Opens EMS SETUP tile `tile` and draws the page once.
  void OpenTile(int tile) {
    while (ListCursor != tile) Key(7);
    Key(6);
    Pass();
  }

  // Moves the cursor (in cursor mode) to `item`; helpers end with a pass that draws the state.
  void MoveTo(int item) {
    for (int guard = 0; ListCursor != item && guard < 64; ++guard) Key(7);
    ASSERT_EQ(ListCursor, item);
    Pass();
  }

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
