// ADC VALUES from power-on: each line follows its sensor bar in the window, live.
#include <gtest/gtest.h>

#include <cstdio>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "instrument/Engine.h"
#include "instrument/RawInputs.h"
#include "menus/AdcValues.h"
#include "support/PageWalk.h"

namespace {

// Each test starts on the ADC VALUES page, reached from power-on through the main menu with the
// page's tile selected and key 6.
class AdcValuesTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    GoMainMenu(TileOf(ShowAdcValuesPage));
    Pass();
    Key(6);
    // ASSERT stops the test if the navigation did not land on the page, since every later check
    // depends on it.
    ASSERT_EQ(CurrentPage, ShowAdcValuesPage);
    Pass();
  }
  // The text must appear at x, y with the same remaining DrawText arguments the page uses, so a
  // shifted line fails.
  bool ShowsLine(int x, int y, const char* text) {
    return Shows([&] { DrawText(x, y, text, 8, 1, 15); });
  }
};

// One sensor bar: its index, the position to move it to, and the screen place and text that must
// follow.
struct BarLine {
  int bar;
  int32_t position;
  int x, y;
  const char* text;
};

TEST_F(AdcValuesTest, PageOneFollowsTheBars) {
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "ADC VALUES"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 2); }));
  EXPECT_TRUE(ShowsLine(400, 230, "PAGE 1"));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  EXPECT_TRUE(ShowsLine(220, 122, "RPM 2: 0")); // no control feeds the second speed input
  const BarLine lines[] = {
      {7, 1234, 0, 50, "ALTITUDE: 1234"},
      {8, 4095, 0, 68, "AIRSPEED: 4095"},
      {11, 77, 0, 96, "OAT: 77"},
      {33, 2001, 0, 122, "MAP: 2001"},
      {29, 65535, 0, 158, "FUEL FLOW 1: 65535"},
      {31, 40000, 0, 176, "FUEL FLOW 2: 40000"},
      {30, 12, 0, 194, "FUEL LEVEL 1: 12"},
      {32, 3000, 0, 212, "FUEL LEVEL 2: 3000"},
      {43, 999, 0, 230, "FUEL PRESSURE: 999"},
      {10, 1601, 220, 50, "VOLTS: 1601"},
      {42, 2222, 220, 68, "CURRENT: 2222"},
      {24, 30999, 220, 104, "RPM 1: 30999"},
      {25, 101, 220, 158, "OIL TEMPERATURE: 101"},
      {26, 302, 220, 176, "OIL PRESSURE: 302"},
      {27, 203, 220, 212, "AUX 1/CHT 1: 203"},
      {28, 4004, 220, 230, "AUX 2/CHT 2: 4004"},
  };
  for (const BarLine& l : lines) {
    // Each bar is moved and two passes run before its line is checked.
    core.ScrollBarChange(l.bar, l.position);
    Pass(2);
    EXPECT_TRUE(ShowsLine(l.x, l.y, l.text)) << l.text;
  }
  // Moved again, the line follows at once.
  core.ScrollBarChange(7, 5);
  Pass(2);
  EXPECT_TRUE(ShowsLine(0, 50, "ALTITUDE: 5"));
}

TEST_F(AdcValuesTest, PageTwoShowsTheThermocouplesSignedAndTheColdJunction) {
  // Key 7 moves to page two; ListCursor holds the page index.
  Key(7);
  EXPECT_EQ(ListCursor, 1);
  const BarLine lines[] = {
      {12, -200, 0, 50, "TC CHANNEL 1: -200"},   {13, 1200, 0, 68, "TC CHANNEL 2: 1200"},
      {17, 345, 0, 140, "TC CHANNEL 6: 345"},    {18, -1, 220, 50, "TC CHANNEL 7: -1"},
      {23, 999, 220, 140, "TC CHANNEL 12: 999"},
  };
  for (const BarLine& l : lines) {
    core.ScrollBarChange(l.bar, l.position);
    Pass(2);
    EXPECT_TRUE(ShowsLine(l.x, l.y, l.text)) << l.text;
  }
  // The expected text is built from CjcTemperature itself, so this checks how the value is shown,
  // not how bar 38's position converts.
  core.ScrollBarChange(38, 2240);
  Pass(2);
  char cjc[40];
  snprintf(cjc, sizeof cjc,
           "CJC TEMPERATURE: %d\xB0"
           "C",
           static_cast<int>(CjcTemperature));
  EXPECT_TRUE(ShowsLine(0, 176, cjc)) << cjc;
  EXPECT_TRUE(ShowsLine(400, 230, "PAGE 2"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(1, 2); }));
  // Page two replaces the page-one label rather than drawing over it.
  EXPECT_FALSE(ShowsLine(400, 230, "PAGE 1"));

  // 7 and 8 switch pages; push and keys 3-5 do nothing; BACK highlights its tile.
  Key(8);
  EXPECT_EQ(ListCursor, 0);
  Key(8);
  EXPECT_EQ(ListCursor, 1);
  Keys({6, 3, 4, 5});
  EXPECT_EQ(CurrentPage, ShowAdcValuesPage);
  EXPECT_EQ(ListCursor, 1);
  // BACK returns to the main menu with the cursor on the ADC VALUES tile, and keys 6 then 1 lead
  // to the home page.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowAdcValuesPage));
  Keys({6, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

} // namespace
