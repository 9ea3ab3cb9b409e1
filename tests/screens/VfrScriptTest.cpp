// Home screens 3 and 4 from power-on as scripts of the headless driver: soft key 5 steps
// to them, soft key 4 switches their information panel.
#include <gtest/gtest.h>

#include <string>

#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "support/ScriptRunner.h"

namespace {

class VfrScript : public ScriptTest {
protected:
  // Power-on past the start-up screens with the bars at quiet positions, soft key 5 the
  // given number of times, then the rest of the script.
  void Run(int steps, const std::string& rest) {
    HomeInfoPanelMode = 0; // a global of the program that power-on leaves alone
    runner.Run(script::QuietPowerOn() + script::Repeat(5, steps) + rest);
  }
  void TearDown() override { HomeInfoPanelMode = 0; }
  static ::testing::AssertionResult ShowsGrey(int x, int y, const char* text, uint8_t align) {
    return Shows([=] { DrawText(x, y, text, 8, align, ColourLightGrey); });
  }
};

TEST_F(VfrScript, Screen3ShowsTheDialsAndSwitchesItsPanel) {
  Run(3, "frames 2\n");
  ASSERT_EQ(HomeScreenIndex, 3);
  EXPECT_TRUE(ShowsGrey(87, 59, "ASI", 0));
  EXPECT_TRUE(ShowsGrey(393, 59, "ALT", 0));
  EXPECT_TRUE(ShowsGrey(240, 59, "VSI", 0));
  EXPECT_TRUE(ShowsGrey(0, 165, "Flight Time:", 1));
  EXPECT_TRUE(ShowsGrey(0, 255, "Airframe:", 1));
  EXPECT_TRUE(Shows([] { DrawText(450, 5, "AQ", 8, 1, ColourRed); })); // no GPS fix
  EXPECT_TRUE(ShowsGrey(380, 209, "G", 0));                            // factory G-FORCE
  EXPECT_EQ(Pixel(340, 150), 0);                                       // no divider

  Run(3, "key 4\nframes 2\n");
  EXPECT_EQ(HomeInfoPanelMode, 1);
  EXPECT_TRUE(ShowsGrey(0, 165, "Volts:", 1));
  EXPECT_TRUE(ShowsGrey(0, 225, "Aircraft Reg:", 1));
  EXPECT_TRUE(Shows([] { DrawText(115, 225, "REG NO  ", 8, 1, 15); }));
}

TEST_F(VfrScript, Screen4KeepsItsDialsLeftOfTheEngineColumn) {
  Run(4, "frames 2\n");
  ASSERT_EQ(HomeScreenIndex, 4);
  EXPECT_TRUE(ShowsGrey(87, 59, "ASI", 0));
  EXPECT_TRUE(ShowsGrey(267, 59, "ALT", 0));
  EXPECT_TRUE(ShowsGrey(267, 209, "VSI", 0));
  EXPECT_TRUE(ShowsGrey(0, 165, "Flight Time:", 1));
  for (int y = 0; y < ScreenHeight; y += 17) EXPECT_EQ(Pixel(340, y), ColourLightGrey) << y;
  int column = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 341; x < ScreenWidth; ++x) column += Pixel(x, y) != 0;
  EXPECT_GT(column, 0); // the engine column beside the divider

  Run(4, "key 4\nframes 2\nkey 4\nframes 2\n");
  EXPECT_EQ(HomeInfoPanelMode, 2);
  EXPECT_TRUE(ShowsGrey(100, 209, "G", 0)); // the G meter in the panel
  Run(4, "key 4\nframes 2\nkey 4\nframes 2\nkey 4\nframes 2\n");
  EXPECT_EQ(HomeInfoPanelMode, 0);
  EXPECT_TRUE(ShowsGrey(0, 165, "Flight Time:", 1));
}

} // namespace
