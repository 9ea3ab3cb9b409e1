// The engine page from power-on as a script of the headless driver: the thermocouple
// scroll bars set the cylinder temperatures, the soft keys step to the page and the engine
// data unit's check box crosses it out.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "display/Primitives.h"
#include "instrument/RawInputs.h"
#include "screens/BarGauge.h"
#include "support/InstrumentFixture.h"
#include "support/ScratchCard.h"
#include "tools/headless/HeadlessDriver.h"

namespace {

class EngineScript : public ::testing::Test {
protected:
  // Power-on past the start-up screens with the bars at quiet positions, EGT 1 at 900,
  // EGT 2 at 600 and CHT 1 at 120 degrees C, then soft key 5 five times to the engine
  // page, then the rest of the script.
  void Run(const std::string& rest) {
    std::string script = QuietBarsScript() + "bar 12 900\nbar 13 600\nbar 14 120\nbar 15 60\n" +
                         "on\nkey 1\nframes 1\nkey 1\nframes 1\nkey 1\nframes 1\nframes " +
                         std::to_string(SettlePasses) + "\n";
    for (int i = 0; i < 5; ++i) script += "key 5\nframes 2\n";
    std::istringstream in(script + rest);
    std::ostringstream out;
    driver = std::make_unique<HeadlessDriver>(in, out);
    driver->Run();
  }
  // The thermocouple inputs outlive the driver: back to their design positions, so later
  // tests in this program see no EGT alarm.
  void TearDown() override {
    driver.reset();
    for (int k = 0; k < ThermocoupleCount; ++k) TcRaw[k] = 0;
  }
  static uint8_t Pixel(int x, int y) { return FrameBuffer[x + ScreenWidth * y]; }
  // Every pixel the red cross lights shows in the frame.
  static bool ShowsCross() {
    std::vector<uint8_t> reference(ScreenBytes, 0);
    uint8_t* const own = FrameBuffer;
    FrameBuffer = reference.data();
    DrawThickLine(50, 50, 429, 221, ColourRed);
    DrawThickLine(50, 221, 429, 50, ColourRed);
    FrameBuffer = own;
    for (int i = 0; i < ScreenBytes; ++i)
      if (reference[i] != 0 && own[i] != reference[i]) return false;
    return true;
  }

  ScratchCard card;
  std::unique_ptr<HeadlessDriver> driver;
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
