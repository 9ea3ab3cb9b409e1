// Home screens 3 and 4 drawn whole: where each dial, box and panel lands, the information
// panel by HomeInfoPanelMode and the fuel lines of screen 4.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "screens/Hsi.h"
#include "screens/VfrDisplay.h"
#include "tests/screens/VfrFixture.h"

namespace {

class VfrLayout : public VfrTest {
protected:
  void SetUp() override {
    VfrTest::SetUp();
    Settings.NavGForceDisplay = 1;
    Settings.WindDisplay = 0;
  }
  // Nothing of the narrow layout right of its divider.
  int LitRightOfDivider() const { return CountLit(341, 0, 479, 271); }
};

// Screen 3 is checked by colour and by position. The test paints colour 7 over the screen, draws
// the full layout, then requires that no pixel of 7 is left, so every pixel of the frame gets
// overwritten. Each label, box and mark is then compared with what the display kit draws at that
// spot.
TEST_F(VfrLayout, Screen3PlacesTheDialsAndBoxes) {
  FillScreen(7); // the layout clears the screen first
  DrawVfrDisplay(VfrFullLayout);
  EXPECT_EQ(CountColour(7), 0);
  EXPECT_TRUE(ShowsGrey(87, 59, "ASI", 0));
  EXPECT_TRUE(ShowsGrey(393, 59, "ALT", 0));
  EXPECT_TRUE(ShowsGrey(240, 59, "VSI", 0));
  // Dial angle 180 is the screen angle 90, so At gives (240 + 0, 67 + 66) = (240, 133), the bottom
  // of the VSI rim.
  EXPECT_EQ(DialPixel(240, 67, 180, 66), ColourLightGrey); // the large VSI's rim
  EXPECT_TRUE(ShowsGrey(18, 120, "TAS", 0));
  EXPECT_TRUE(ShowsGrey(15, 0, "GS", 0));
  EXPECT_TRUE(ShowsGrey(165, 0, "DA", 0));
  EXPECT_TRUE(ShowsLit([] { DrawRect(197, 170, 250, 194, ColourLightGrey); }));
  EXPECT_TRUE(ShowsText(450, 5, "AQ", 8, 1, ColourRed));
  EXPECT_TRUE(ShowsGrey(380, 209, "G", 0)); // the G meter at (380, 217)
  EXPECT_TRUE(ShowsGrey(0, 165, "Flight Time:", 1));
  // x 340 is where the narrow layout puts its divider; the full layout leaves that column black.
  EXPECT_EQ(Pixel(340, 100), ColourBlack); // no divider
}

TEST_F(VfrLayout, Screen4PacksTheDialsLeftOfTheDivider) {
  // Each panel mode is drawn with wind, a 3D fix, an active nav leg and fuel figures, so each
  // panel shows as much as it can. The narrow layout must still leave x 341..479 dark.
  for (uint8_t mode : {0, 1, 2, 3}) {
    ClearScreen();
    HomeInfoPanelMode = mode;
    Settings.WindDisplay = 1;
    GpsValid = 1, Gps.FixType = 3, Gps.GroundSpeedMph = Gps.GroundSpeed = 90;
    TrueAirspeed = 100, TrueHeading = 40, Gps.Track = 60;
    // The large negative fuel at the waypoint and the range of 60000 give long value texts, which
    // would reach x 341 if a panel drew past its column.
    NavActive = 1, FuelAtWaypoint = -123456, FuelEndurance = 61, FuelRange = 60000;
    DrawVfrDisplayNarrow(VfrNarrowLayout);
    EXPECT_EQ(LitRightOfDivider(), 0) << int(mode);
    // The divider column runs over rows 0..271 inclusive, which is 272 pixels.
    EXPECT_EQ(CountColour(ColourLightGrey, 340, 0, 340, 271), 272) << int(mode);
  }
  // GPS, wind and panel mode are reset so the fixed labels below appear with no wind or fix marks.
  ClearScreen();
  Settings.WindDisplay = 0;
  GpsValid = 0, Gps.FixType = 0;
  HomeInfoPanelMode = 0;
  DrawVfrDisplayNarrow(VfrNarrowLayout);
  EXPECT_TRUE(ShowsGrey(87, 59, "ASI", 0));
  EXPECT_TRUE(ShowsGrey(267, 59, "ALT", 0));
  EXPECT_TRUE(ShowsGrey(267, 209, "VSI", 0));
  // Dial angle 90 is screen angle 0, so the point is (267 + 54, 217). It is grey at radius 54 and
  // black at radius 66, so this VSI is smaller than the one on screen 3.
  EXPECT_EQ(DialPixel(267, 217, 90, 54), ColourLightGrey); // the small VSI's rim
  EXPECT_EQ(DialPixel(267, 217, 90, 66), ColourBlack);
  EXPECT_TRUE(ShowsGrey(178, 35, "DA", 0));
  EXPECT_TRUE(ShowsLit([] { DrawRect(151, 0, 204, 24, ColourLightGrey); }));
  EXPECT_TRUE(ShowsText(317, 5, "AQ", 8, 1, ColourRed));
  EXPECT_TRUE(ShowsGrey(0, 255, "Airframe:", 1));
}

// With CompassDisplay 0, the heading box areas are empty on both screens. These are the same
// rectangles whose outlines the first two tests find.
TEST_F(VfrLayout, NoHeadingBoxWithoutACompass) {
  Settings.CompassDisplay = 0;
  DrawVfrDisplay(VfrFullLayout);
  EXPECT_EQ(CountLit(197, 170, 250, 194), 0);
  ClearScreen();
  DrawVfrDisplayNarrow(VfrNarrowLayout);
  EXPECT_EQ(CountLit(151, 0, 204, 24), 0);
}

TEST_F(VfrLayout, Screen3SecondPanelShowsRegistrationAndCo) {
  HomeInfoPanelMode = 1;
  DrawVfrDisplay(VfrFullLayout);
  EXPECT_TRUE(ShowsGrey(0, 165, "Volts:", 1));
  EXPECT_TRUE(ShowsGrey(0, 225, "Aircraft Reg:", 1));
  EXPECT_TRUE(ShowsText(115, 225, "REG NO  ", 8, 1, ColourWhite));
  // Rows 241..271 hold the CO line when it is shown.
  EXPECT_EQ(CountLit(0, 241, 200, 271), 0); // CoMonitor 0: no CO line

  ClearScreen();
  Settings.CoMonitor = 1;
  CoPpm = 7;
  DrawVfrDisplay(VfrFullLayout);
  // The CO link never reports here: the label is crossed out.
  const int end = Extent(0, 240, "CO PPM:", 8, 1).second;
  EXPECT_TRUE(ShowsLit([=] {
    DrawText(0, 240, "CO PPM:", 8, 1, ColourLightGrey);
    DrawThickLine(0, 242, end, 254, ColourRed);
    DrawThickLine(0, 254, end, 242, ColourRed);
  }));
  EXPECT_TRUE(ShowsText(115, 240, "7", 8, 1, ColourWhite));
}

TEST_F(VfrLayout, RegistrationWithoutATerminatorStopsAtItsField) {
  HomeInfoPanelMode = 1;
  std::memset(Settings.AircraftRegistration, 'W', sizeof Settings.AircraftRegistration);
  // With no terminator in the field and 'X' stored just after it, the exact match over x 115..300
  // requires the W's alone, with no 'X' drawn after them.
  Settings.FlightDetectMode = 'X'; // the byte after the field
  DrawVfrDisplay(VfrFullLayout);
  EXPECT_TRUE(
      ShowsDrawing([] { DrawText(115, 225, "WWWWWWWWW", 8, 1, ColourWhite); }, 115, 225, 300, 239));
}

// For these fuel system types the panel gives endurance and range. 125 minutes shows as 2:05 (2 x
// 60 + 5). FuelUnit 2 puts "nm" two pixels after the end of the range value.
TEST_F(VfrLayout, Screen4FuelLinesByFuelSystemType) {
  HomeInfoPanelMode = 1;
  FuelEndurance = 125;
  FuelRange = 340;
  Settings.FuelUnit = 2;
  for (uint8_t type : {0, 1, 10, 14}) {
    ClearScreen();
    FuelSystemType = type;
    DrawVfrDisplayNarrow(VfrNarrowLayout);
    EXPECT_TRUE(ShowsGrey(0, 225, "Fuel Endur:", 1)) << int(type);
    EXPECT_TRUE(ShowsText(115, 225, "2:05", 8, 1, ColourWhite)) << int(type);
    EXPECT_TRUE(ShowsGrey(0, 240, "Fuel Range:", 1));
    EXPECT_TRUE(ShowsText(115, 240, "340", 8, 1, ColourWhite));
    const int end = Extent(115, 240, "340", 8, 1).second;
    EXPECT_TRUE(ShowsGrey(end + 2, 240, "nm", 1));
  }
  // These types keep Volts at row 165 and leave rows 225..271 empty.
  for (uint8_t type : {2, 9, 15}) {
    ClearScreen();
    FuelSystemType = type;
    DrawVfrDisplayNarrow(VfrNarrowLayout);
    EXPECT_TRUE(ShowsGrey(0, 165, "Volts:", 1)) << int(type);
    EXPECT_EQ(CountLit(0, 225, 200, 271), 0) << int(type);
  }
}

TEST_F(VfrLayout, UnknownEnduranceAndRange) {
  HomeInfoPanelMode = 1;
  // 65535 in both endurance and range shows as question marks. FuelUnit 5 gives the range unit
  // "km".
  FuelEndurance = FuelRange = 65535;
  Settings.FuelUnit = 5;
  NavActive = 1;
  DrawVfrDisplayNarrow(VfrNarrowLayout);
  EXPECT_TRUE(ShowsText(115, 225, "?:??", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsText(115, 240, "?", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsGrey(Extent(115, 240, "?", 8, 1).second + 2, 240, "km", 1));
  EXPECT_TRUE(ShowsText(115, 255, "---", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsGrey(Extent(115, 255, "---", 8, 1).second + 2, 255, "G", 1));
}

TEST_F(VfrLayout, FuelAtTheDestinationBlinksRedWhenShort) {
  HomeInfoPanelMode = 1;
  FuelEndurance = 60;
  // A red box is expected only when nav is active, BlinkPhase is 1 and the fuel at the waypoint is
  // negative. With nav off, the whole row stays dark.
  const struct {
    uint8_t nav, blink;
    int32_t fuel;
    bool box;
  } cases[] = {{1, 1, -12, true}, {1, 0, -12, false}, {1, 1, 30, false}, {0, 1, -12, false}};
  for (const auto& c : cases) {
    ClearScreen();
    NavActive = c.nav, BlinkPhase = c.blink, FuelAtWaypoint = c.fuel;
    DrawVfrDisplayNarrow(VfrNarrowLayout);
    char text[8];
    // The expected value text is the plain signed number, so -12 gives "-12".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(c.fuel));
    if (c.nav == 0) {
      EXPECT_EQ(CountLit(0, 256, 200, 271), 0);
      continue;
    }
    EXPECT_TRUE(ShowsGrey(0, 255, "Fuel at WPT:", 1));
    if (c.box)
      EXPECT_TRUE(ShowsBoxed(115, 255, text, 8, 1, ColourRed, ColourWhite, 256, 270));
    else
      EXPECT_EQ(CountColour(ColourRed, 0, 255, 200, 271), 0) << c.fuel << " " << int(c.blink);
    // The "L" unit follows two pixels after the value's end, whether or not the value is boxed.
    EXPECT_TRUE(ShowsGrey(Extent(115, 255, text, 8, 1).second + 2, 255, "L", 1));
  }
}

// In panel mode 2, NavGForceDisplay selects the G meter. Turning it off gives the HSI at (55, 216)
// with the nav panel at (155, 165). Mode 9 draws no panel at all.
TEST_F(VfrLayout, Screen4ThirdPanelShowsGMeterOrHsi) {
  HomeInfoPanelMode = 2;
  DrawVfrDisplayNarrow(VfrNarrowLayout);
  EXPECT_TRUE(ShowsGrey(100, 209, "G", 0));
  ClearScreen();
  Settings.NavGForceDisplay = 0;
  DrawVfrDisplayNarrow(VfrNarrowLayout);
  EXPECT_TRUE(ShowsLit([] { DrawHsi(55, 216); }));
  EXPECT_TRUE(ShowsLit([] { DrawNavPanel(155, 165); }));
  ClearScreen();
  HomeInfoPanelMode = 9;
  DrawVfrDisplayNarrow(VfrNarrowLayout);
  EXPECT_EQ(CountLit(0, 150, 30, 271), 0); // no panel
}

TEST_F(VfrLayout, Screen3HsiOrGMeterAndWind) {
  Settings.NavGForceDisplay = 0;
  Settings.WindDisplay = 1;
  GpsValid = 1, Gps.FixType = 3, Gps.GroundSpeedMph = Gps.GroundSpeed = 90;
  TrueAirspeed = 100;
  // With a 3D fix, the corner reads "3D" in white instead of the red "AQ". The wind figure of 10
  // is TAS 100 minus ground speed 90.
  DrawVfrDisplay(VfrFullLayout);
  EXPECT_TRUE(ShowsLit([] { DrawHsi(320, 216); }));
  EXPECT_TRUE(ShowsLit([] { DrawNavPanel(420, 165); }));
  EXPECT_TRUE(ShowsText(450, 5, "3D", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsText(224, 205, "10", 9, 0, ColourWhite)); // head wind of 10
}

} // namespace
