// Setup pages reached from power-on the way a user gets there: the menu key, the quick
// menu's MENU row, MAIN MENU's tiles (support/PageWalk.h opens them by their pages); with
// checks of the list rows as the display kit draws them.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "instrument/SettingsRecord.h"
#include "support/PageWalk.h"

class SetupPageTest : public PageWalkTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    Keys({6, 8, 6}); // quick menu, "-" from EXIT to MENU, push: MAIN MENU
    Pass();
  }
  // Item `item` shows on its screen row with this label and value.
  ::testing::AssertionResult ShowsRow(int item, const char* label, const char* value) const {
    return Shows([&] { DrawListItem(static_cast<int8_t>(item - ListScroll), label, value); });
  }
  // An action item: plain text at x 100, red while the cursor is on it.
  ::testing::AssertionResult ShowsAction(int item, const char* label) const {
    return Shows([&] {
      DrawText(100, static_cast<uint16_t>(50 + 18 * (item - ListScroll)), label, 8, 1,
               item == ListCursor ? 247 : 15);
    });
  }
  ::testing::AssertionResult ShowsStepLabel(const char* text) const {
    return Shows([&] { DrawText(186, 254, text, 8, 0, 15); });
  }
  // The bytes of the settings file after SAVE, at a field's place in the record.
  template <class T> T SavedField(size_t offset) {
    const std::string bytes = card.Read("SETTINGS.JW");
    T v{};
    if (bytes.size() >= offset + sizeof v) memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
  }
};
