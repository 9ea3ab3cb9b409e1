// Power-on, the firmware's part of "&On": the start-up screens' drawing and frame counts,
// the values power-on sets and the page it keeps.
#include <vector>

#include "composition/PowerOn.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/Bugs.h"
#include "instrument/DeviceLinks.h"
#include "instrument/FlightRecord.h"
#include "instrument/Fuel.h"
#include "screens/AttitudeIndicator.h"
#include "support/FrameChecks.h"
#include "support/HostFixture.h"

namespace {

// Pixels of a rectangle that differ between two frames.
int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0,
                int x1, int y1) {
  // Counts differing pixels inside the inclusive rectangle. Frames are stored one byte per pixel,
  // 480 bytes per row.
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += a[x + 480 * y] != b[x + 480 * y];
  return n;
}

TEST_F(StartupScreens, ShowSplashThenBothTimerBoxesForTheirFullFrameCounts) {
  RunToFirstPass();
  // Presentation runs for exactly the sum of the three screens' frame counts, and each screen is
  // captured once.
  EXPECT_EQ(presentedBeforeFirstPass, SplashFrames + MaintenanceBoxFrames + AirframeBoxFrames);
  ASSERT_EQ(firstFrames.size(), 3u);

  // Splash without a picture file: black, with the registration and the two texts.
  const auto splash = DrawReference([] {
    DrawText(0, 255, "REG NO  ", 8, 1, 15);
    DrawText(479, 240, "s/n: 0000000", 8, 2, 15);
    DrawText(479, 255, "Version 2.04", 8, 2, 15);
  });
  // The splash must match its reference over the whole 480 × 272 frame.
  EXPECT_EQ(Differences(firstFrames[0], splash, 0, 0, 479, 271), 0);

  const auto maintenance = firstFrames[1];
  // In the maintenance box, the white border runs from (69, 96) to (411, 176), the red interior
  // from (70, 97) to (410, 175), and the area outside stays black.
  EXPECT_EQ(PixelOf(maintenance.data(), 69, 96), 15);
  EXPECT_EQ(PixelOf(maintenance.data(), 411, 176), 15);
  EXPECT_EQ(PixelOf(maintenance.data(), 70, 97), 247);
  EXPECT_EQ(PixelOf(maintenance.data(), 410, 175), 247);
  EXPECT_EQ(PixelOf(maintenance.data(), 68, 96), 0);
  const auto maintenanceText = DrawReference([] {
    FillRect(70, 97, 410, 175, 247);
    DrawText(240, 104, "MAINTENANCE TIMER", 16, 0, 15);
    DrawText(240, 138, "HAS EXPIRED", 16, 0, 15);
  });
  // Only the interior is compared with the reference, so the border is not counted twice.
  EXPECT_EQ(Differences(maintenance, maintenanceText, 70, 97, 410, 175), 0);

  const auto airframe = firstFrames[2];
  EXPECT_EQ(PixelOf(airframe.data(), 95, 96), 15);
  EXPECT_EQ(PixelOf(airframe.data(), 385, 176), 15);
  EXPECT_EQ(PixelOf(airframe.data(), 96, 97), 247);
  // The former maintenance border pixel is now black. This shows the airframe box, which is
  // narrower (95 to 385), replaces the earlier box rather than overlaying it.
  EXPECT_EQ(PixelOf(airframe.data(), 69, 96), 0);
  const auto airframeText = DrawReference([] {
    FillRect(96, 97, 384, 175, 247);
    DrawText(240, 104, "AIRFRAME TIMER", 16, 0, 15);
    DrawText(240, 138, "HAS EXPIRED", 16, 0, 15);
  });
  EXPECT_EQ(Differences(airframe, airframeText, 96, 97, 384, 175), 0);
}

TEST_F(StartupScreens, PowerOnLoadsFactorySettingsAndZeroesTheHourMeters) {
  // Every value set here differs from its power-on value, so each check below shows that power-on
  // reset it.
  Settings.CompassFilter = 0;
  MaintenanceHours = 5;
  HobbsHours = 7;
  AirframeMinutes = 3;
  EditStep = 100;
  HomeScreenIndex = 4;
  AltimeterSetting = 990000;
  HeadingBug = 90;
  AltitudeBug = 5000;
  TransponderMode = 3;
  FuelUsed1 = 50;
  FuelRemaining2 = 7;
  FlowPeriod[3] = 1;
  Flight.FlightHours = 2;
  PowerOnAndRun(1);
  EXPECT_EQ(AltimeterSetting, 1013250u);
  EXPECT_EQ(HeadingBug, 0);
  EXPECT_EQ(AltitudeBug, 1000);
  EXPECT_EQ(TransponderMode, 0);
  EXPECT_NE(RasterX, nullptr);
  EXPECT_EQ(FuelUsed1, 0u);
  EXPECT_EQ(FuelRemaining2, 0);
  // Power-on sets the flow period to 10000 rather than to zero.
  EXPECT_EQ(FlowPeriod[3], 10000u);
  EXPECT_EQ(Flight.FlightHours, 0);
  EXPECT_EQ(Settings.CompassFilter, 3);
  EXPECT_EQ(MaintenanceHours, 0);
  EXPECT_EQ(HobbsHours, 0);
  EXPECT_EQ(AirframeMinutes, 0);
  EXPECT_EQ(EditStep, 1);
  EXPECT_EQ(HomeScreenIndex, 0);
}

TEST_F(Loop, ThePageShownAtOffIsShownAgainAfterTheNextPowerOn) {
  CurrentPage = ProbePage;
  // ProbePage counts its calls: two passes give 2 calls. The next power-on keeps the page, so one
  // more pass brings the total to 3.
  PowerOnAndRun(2);
  EXPECT_EQ(Probe.calls, 2);
  PowerOnAndRun(1);
  EXPECT_EQ(Probe.calls, 3);
  EXPECT_EQ(CurrentPage, &ProbePage);
}

} // namespace
