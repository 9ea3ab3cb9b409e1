// The engine page from power-on as a script of the headless driver: the thermocouple
// scroll bars set the cylinder temperatures, the soft keys step to the page and the engine
// data unit's check box crosses it out.
#include <gtest/gtest.h>

#include <string>

#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "display/Primitives.h"
#include "instrument/RawInputs.h"
#include "screens/BarGauge.h"
#include "support/ScriptRunner.h"

namespace {

class EngineScript : public ScriptTest {
protected:
  // Power-on past the start-up screens with the bars at quiet positions, EGT 1 at 900,
  // EGT 2 at 600 and CHT 1 at 120 degrees C, then soft key 5 five times to the engine
  // page, then the rest of the script.
  void Run(const std::string& rest) {
    runner.Run(script::QuietPowerOn("bar 12 900\nbar 13 600\nbar 14 120\nbar 15 60\n") +
               script::Repeat(5, 5) + rest);
  }
  // The thermocouple inputs outlive the driver: back to their design positions, so later
  // tests in this program see no EGT alarm.
  void TearDown() override {
    for (int k = 0; k < ThermocoupleCount; ++k) TcRaw[k] = 0;
  }
  // Every pixel the red cross lights shows in the frame.
  static ::testing::AssertionResult ShowsCross() {
    return Shows([] {
      DrawThickLine(50, 50, 429, 221, ColourRed);
      DrawThickLine(50, 221, 429, 50, ColourRed);
    });
  }
};

TEST_F(EngineScript, CylinderTemperaturesShowAsColouredBars) {
  Run("frames 2\n");
  ASSERT_EQ(HomeScreenIndex, 5);
  // Two EGT and two CHT channels share 245 columns: EGT bars at x 5 and 66, 57 wide;
  // CHT bars from x 147.
  EXPECT_EQ(Pixel(33, 160), ColourRed);   // 900: above the scale and the alarm
  EXPECT_EQ(Pixel(94, 220), ColourGreen); // 600
  EXPECT_EQ(Pixel(94, 180), 0);
  EXPECT_EQ(Pixel(175, 200), ColourYellow); // CHT 120: above the caution
  EXPECT_EQ(Pixel(80, 265), ColourRed);     // the hottest EGT's number boxed red
  EXPECT_FALSE(ShowsCross());
}

TEST_F(EngineScript, AbsentEngineUnitCrossesThePageOut) {
  Run("check 4 0\nframes 2\n");
  EXPECT_TRUE(ShowsCross());
}

} // namespace
