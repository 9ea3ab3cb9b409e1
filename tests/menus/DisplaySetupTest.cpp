// DISPLAY SETUP, a page of the list-page engine: its rows switch the home screens on and
// off, and BACK comes back to its MAIN MENU tile.
#include <gtest/gtest.h>

#include "composition/MainMenu.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "instrument/SettingsRecord.h"
#include "menus/DisplaySetup.h"
#include "support/PageWalk.h"

namespace {

// DISPLAY SETUP, opened from its MAIN MENU tile as a user does.
class DisplaySetupTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    GoMainMenu(TileOf(ShowDisplaySetupPage));
    Pass();
    Key(6);
    ASSERT_EQ(CurrentPage, ShowDisplaySetupPage);
    Pass();
  }
};

TEST_F(DisplaySetupTest, RowsToggleTheirScreensAndBackHighlightsTheTile) {
  struct Row {
    const char* label;
    int element;
  };
  const Row rows[] = {{"EFIS DISPLAY: ", 0},     {"EFIS/EMS DISPLAY: ", 1},
                      {"EFIS/HSI DISPLAY: ", 2}, {"VFR DISPLAY: ", 3},
                      {"VFR/EMS DISPLAY: ", 4},  {"EMS DISPLAY: ", 5},
                      {"GPS DISPLAY: ", 7},      {"INFO/CHECKLIST DISPLAY: ", 8}};
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "DISPLAY SETUP"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 8); }));
  for (int r = 0; r < 8; ++r) {
    const uint8_t before = Settings.ScreenEnabled[rows[r].element];
    const uint8_t pdu = Settings.ScreenEnabled[6];
    EXPECT_TRUE(Shows([&] { DrawListItem(r, rows[r].label, before ? "ON" : "OFF"); }))
        << rows[r].label;
    Keys({6, 7, 6});
    EXPECT_EQ(Settings.ScreenEnabled[rows[r].element], before ? 0 : 1) << rows[r].label;
    EXPECT_EQ(Settings.ScreenEnabled[6], pdu); // the unit screen is not on this page
    Pass();
    EXPECT_TRUE(Shows([&] { DrawListItem(r, rows[r].label, before ? "OFF" : "ON"); }));
    Key(7);
    Pass();
  }
  EXPECT_EQ(ListCursor, 0); // wrapped from row 7
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowDisplaySetupPage));
}

} // namespace
