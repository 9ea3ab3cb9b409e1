// Home screens 0, 1 and 2 from power-on: the attitude from the sensor bars, the altimeter
// setting keys, and what each layout shows at its places.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

#include "composition/HomePage.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/SettingsRecord.h"
#include "screens/AttitudeIndicator.h"
#include "support/InstrumentFixture.h"

namespace {

class FlightScreensPowerOn : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    // The attitude inputs keep what an earlier instrument left: level them.
    for (int bar : {1, 2, 3, 4}) core.ScrollBarChange(bar, 0);
    Pass();
  }
  // A key, then the pass that shows its effect (a pass draws before it handles its key).
  void KeyAndShow(int key) {
    Key(key);
    Pass();
  }
  // The baro box's value text as the kit draws it, centred on x + 25.
  ::testing::AssertionResult BaroShows(uint16_t x, const char* text) {
    return RegionMatches(Reference([&] { DrawText(x + 25, 2, text, 9, 0, ColourWhite); }), x + 1, 1,
                         x + 44, 19);
  }
};

TEST_F(FlightScreensPowerOn, Screen0ShowsLevelFlight) {
  ASSERT_EQ(HomeScreenIndex, 0);
  EXPECT_EQ(ClipRight, 480);
  for (int x = 150; x <= 190; ++x) EXPECT_EQ(Pixel(x, 136), ColourWhite) << x;
  EXPECT_EQ(Pixel(170, 100), ColourBlue);
  EXPECT_EQ(Pixel(170, 180), ColourBrown);
  EXPECT_EQ(Pixel(300, 100), ColourBlue);
  EXPECT_EQ(Pixel(240, 68), ColourWhite); // the bank pointer's tip
}

TEST_F(FlightScreensPowerOn, PitchAndBankBarsMoveTheHorizon) {
  core.ScrollBarChange(1, 10); // pitch up 10 degrees: the horizon 40 rows down
  Pass();
  EXPECT_EQ(Pitch, 10);
  EXPECT_EQ(Pixel(170, 170), ColourBlue);
  EXPECT_EQ(Pixel(170, 176), ColourWhite);
  EXPECT_EQ(Pixel(170, 182), ColourBrown);
  core.ScrollBarChange(1, 0);
  core.ScrollBarChange(2, 180); // inverted: the sky below the level horizon
  Pass();
  EXPECT_EQ(Pixel(170, 100), ColourBrown);
  EXPECT_EQ(Pixel(170, 180), ColourBlue);
}

TEST_F(FlightScreensPowerOn, AltimeterKeysStepTheBaroBoxWithinItsLimits) {
  EXPECT_TRUE(BaroShows(409, "1013"));
  KeyAndShow(7);
  EXPECT_EQ(AltimeterSetting, 1014250u);
  EXPECT_TRUE(BaroShows(409, "1014"));
  KeyAndShow(8);
  KeyAndShow(8);
  EXPECT_TRUE(BaroShows(409, "1012"));

  AltimeterSetting = 1079250; // the highest setting: a step up is refused
  KeyAndShow(7);
  EXPECT_EQ(AltimeterSetting, 1079250u);
  EXPECT_TRUE(BaroShows(409, "1079"));
  AltimeterSetting = 941250; // the lowest
  KeyAndShow(8);
  EXPECT_EQ(AltimeterSetting, 941250u);
  EXPECT_TRUE(BaroShows(409, " 941"));

  Settings.PressureUnit = 1; // inHg: steps of 0.01 inHg
  AltimeterSetting = 1013250;
  KeyAndShow(7);
  EXPECT_EQ(AltimeterSetting, 1013588u);
  char text[8];
  std::snprintf(text, sizeof text, "%4.2f", 1013588 * 0.0000295307563);
  EXPECT_STREQ(text, "29.93");
  EXPECT_TRUE(BaroShows(409, text));
}

TEST_F(FlightScreensPowerOn, Screen1KeepsTheFlightDisplayLeftOfColumn340) {
  KeyAndShow(5);
  ASSERT_EQ(HomeScreenIndex, 1);
  EXPECT_EQ(ClipRight, 353);
  EXPECT_EQ(CountColour(ColourBlue, 340, 0, 479, 271), 0);
  EXPECT_EQ(CountColour(ColourBrown, 340, 0, 479, 271), 0);
  EXPECT_EQ(Pixel(100, 100), ColourBlue);
  EXPECT_EQ(Pixel(170, 68), ColourWhite); // the bank pointer's tip on the split centre
}

TEST_F(FlightScreensPowerOn, Screen2DrawsTheHsiAndTheNavigationPanel) {
  KeyAndShow(5);
  KeyAndShow(5);
  ASSERT_EQ(HomeScreenIndex, 2);
  EXPECT_EQ(CountColour(ColourBlue, 340, 0, 479, 271), 0);
  for (int y = 22; y <= 34; ++y) EXPECT_EQ(Pixel(410, y), ColourYellow) << y; // lubber line
  EXPECT_TRUE(Shows([] { DrawText(411, 33, "N", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(370, 165, "ETA:", 8, 1, 250); }));
  EXPECT_TRUE(Shows([] { DrawText(415, 165, "--:--", 8, 1, 15); }));
  EXPECT_GT(CountColour(ColourLightGrey, 355, 20, 465, 140), 0); // card ticks
}

} // namespace
