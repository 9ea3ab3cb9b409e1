// MAIN MENU, EFIS SETUP and EMS SETUP, reached from power-on by the key road: the menu key,
// the quick menu's MENU row, then the tiles.
#include <gtest/gtest.h>

#include <string>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/Image.h"
#include "display/PageFurniture.h"
#include "display/Pictures.h"
#include "display/Text.h"
#include "instrument/SettingsRecord.h"
#include "menus/EcuPage.h"
#include "navigation/WaypointPages.h"
#include "support/PageWalk.h"

namespace {

class MainMenuTest : public PageWalkTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    Keys({6, 8, 6}); // quick menu, "-" from EXIT to MENU, push
    Pass();
  }

  // The frame shows the tile menu's screen: header, highlight of `tile`, and the arrows.
  void ExpectScreen(const char* group, const char* title, int tile, int leftArrowX,
                    bool rightArrow) {
    EXPECT_TRUE(Shows([&] { DrawPageHeader(group, title); }));
    EXPECT_TRUE(Shows([&] { DrawMenuTileHighlight(static_cast<uint8_t>(tile % 8)); }));
    for (int other = 0; other < 8; ++other) {
      if (other == tile % 8) continue;
      EXPECT_FALSE(Shows([&] { DrawMenuTileHighlight(static_cast<uint8_t>(other)); }));
    }
    EXPECT_EQ(Shows([] { DrawLeftArrow(240); }), leftArrowX == 240);
    EXPECT_EQ(Shows([] { DrawLeftArrow(314); }), leftArrowX == 314);
    EXPECT_EQ(Shows([] { DrawRightArrow(); }), rightArrow);
  }
};

TEST_F(MainMenuTest, QuickMenuMenuRowOpensMainMenuPageOne) {
  ASSERT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, 0);
  ExpectScreen("MAIN MENU", "PAGE 1", 0, 240, true);
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(0); }));
  EXPECT_FALSE(Shows([] { DrawText(112, 254, "BACK", 8, 0, 15); }));
  // Tile 3 (column 3, top row): its picture and its two lines.
  EXPECT_TRUE(Shows([] { DrawImage(23 + 128 * 3, 54, EfisSetupIcon); }));
  EXPECT_TRUE(Shows([] { DrawText(48 + 128 * 3, 107, "EFIS", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(48 + 128 * 3, 122, "SETUP", 8, 0, 15); }));
  // Tile 4 (column 0, bottom row).
  EXPECT_TRUE(Shows([] { DrawImage(23, 153, EmsSetupIcon); }));
  EXPECT_TRUE(Shows([] { DrawText(48, 205, "EMS", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(48, 220, "SETUP", 8, 0, 15); }));
}

TEST_F(MainMenuTest, TilesAndPageArrowsCrossTheThreeScreens) {
  Select(7);
  Key(7);
  Pass();
  EXPECT_EQ(ListCursor, 8);
  ExpectScreen("MAIN MENU", "PAGE 2", 8, 240, true);
  EXPECT_TRUE(Shows([] { DrawText(48 + 128, 107, "ELEC SYS", 8, 0, 15); }));
  EXPECT_EQ(Pixel(176, 85), 15);                      // the drawn ELEC SYS tile: white triangle
  EXPECT_EQ(Pixel(165, 62), 247);                     // and its red wedges
  EXPECT_GT(CountColour(252, 284, 60, 324, 100), 20); // green "CO", crossed out in red
  EXPECT_EQ(Pixel(304, 80), 247);
  EXPECT_TRUE(Shows([] { DrawText(432, 160, "AP", 20, 0, 247); }));

  struct Step {
    int key, tile;
  };
  const Step steps[] = {{4, 7},  {4, 16}, {5, 0}, {5, 8}, {5, 16},
                        {4, 15}, {4, 7},  {8, 6}, {2, 6}, {3, 6}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(ListCursor, s.tile) << "key " << s.key;
    EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  }
  Pass();
  ExpectScreen("MAIN MENU", "PAGE 1", 6, 240, true);
  Select(16);
  ExpectScreen("MAIN MENU", "PAGE 3", 16, 240, true);
  EXPECT_TRUE(Shows([] { DrawImage(23, 54, AdcValuesIcon); }));
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Key(8);
  EXPECT_EQ(ListCursor, 16);
}

TEST_F(MainMenuTest, WaypointSetupTileOpensItsPage) {
  Select(1); // WAYPOINT SETUP
  Key(6);
  EXPECT_EQ(CurrentPage, ShowWaypointSetupPage);
}

TEST_F(MainMenuTest, ExitGoesHome) {
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(PopupBCountdown, 0);
}

TEST_F(MainMenuTest, EfisSetupTiles) {
  Select(3);
  EditStep = 10;
  EditMode = 1;
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEfisSetupMenuPage);
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(EditStep, 1);
  EXPECT_EQ(EditMode, 0);
  Pass();
  ExpectScreen("", "EFIS SETUP", 0, 0, false);
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  EXPECT_TRUE(Shows([] { DrawImage(23 + 128 * 2, 54, VsiIcon); }));
  EXPECT_TRUE(Shows([] { DrawText(48, 205, "OAT", 8, 0, 15); }));

  Key(8);
  EXPECT_EQ(ListCursor, 4);
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Keys({7, 7, 5, 4}); // keys 4 and 5 do nothing here
  EXPECT_EQ(ListCursor, 2);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, 3);
  Pass();
  ExpectScreen("MAIN MENU", "PAGE 1", 3, 240, true);
}

TEST_F(MainMenuTest, EmsSetupTilesOnTwoScreens) {
  Select(4);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  Pass();
  ExpectScreen("EMS SETUP", "PAGE 1", 0, 0, true);
  EXPECT_TRUE(Shows([] { DrawText(48 + 128 * 2, 107, "EGT", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(48 + 128, 220, "PRESSURE", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawImage(23 + 128, 153, ManifoldIcon); }));
  EXPECT_EQ(Pixel(282 + 40, 62 + 15), 247); // EGT probe tip
  EXPECT_EQ(Pixel(410 + 40, 62 + 15), 252); // CHT probe tip
  EXPECT_TRUE(Shows([] { DrawText(282, 70, "EGT", 8, 1, 15); }));

  Keys({7, 7, 7, 5}); // key 5 on tile 3
  EXPECT_EQ(ListCursor, 8);
  Pass();
  ExpectScreen("EMS SETUP", "PAGE 2", 8, 314, false);
  EXPECT_TRUE(Shows([] { DrawText(48, 107, "ANALOG", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(48, 122, "AUX 1", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(432, 69, "ROTAX", 12, 0, 15); }));
  EXPECT_EQ(Pixel(392, 90), 247);

  Keys({7, 7, 5}); // key 5 on tile 10
  EXPECT_EQ(ListCursor, 7);
  Keys({8, 8, 8, 8, 8, 8, 8, 8});
  EXPECT_EQ(ListCursor, 11);
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Key(4);
  EXPECT_EQ(ListCursor, 0);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, 4);
  Select(4);
  Keys({6, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

// BACK from the page of every tile comes back to that tile of its menu: MAIN MENU's way
// (the edit step back to 1) for its own tiles, the plain way for the two setup menus.
TEST_F(MainMenuTest, BackFromEveryTilesPageHighlightsThatTile) {
  struct Menu {
    const char* name;
    int mainTile; // the MAIN MENU tile that opens it, or -1
    PageFunction page;
    int tiles;
  };
  const Menu menus[] = {{"MAIN MENU", -1, ShowMainMenuPage, 17},
                        {"EFIS SETUP", 3, ShowEfisSetupMenuPage, 5},
                        {"EMS SETUP", 4, ShowEmsSetupMenuPage, 12}};
  for (const Menu& menu : menus) {
    for (int tile = 0; tile < menu.tiles; ++tile) {
      SCOPED_TRACE(std::string(menu.name) + " tile " + std::to_string(tile));
      GoMainMenu(0);
      if (menu.mainTile >= 0) {
        Select(menu.mainTile);
        Key(6);
        ASSERT_EQ(CurrentPage, menu.page);
      }
      Select(tile);
      Key(6);
      ASSERT_NE(CurrentPage, menu.page);
      EditStep = 10;
      EditMode = 1;
      Key(2);
      EXPECT_EQ(CurrentPage, menu.page);
      EXPECT_EQ(ListCursor, tile);
      EXPECT_EQ(EditMode, 0);
      EXPECT_EQ(EditStep, menu.mainTile < 0 ? 1 : 10);
    }
  }
}

TEST_F(MainMenuTest, AuxOneTileNamesTheCoolantWithAnEngineControlUnit) {
  Select(4);
  Key(6);
  Select(8);
  EXPECT_TRUE(Shows([] { DrawText(48, 107, "ANALOG", 8, 0, 15); }));
  EcuPresent = 1;
  Pass();
  EcuPresent = 0;
  EXPECT_TRUE(Shows([] { DrawText(48, 107, "COOLANT", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(48, 122, "TEMP", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(48 + 128, 122, "AUX 2", 8, 0, 15); }));
}

} // namespace
