/*
 * Tests the HSI compass card, its needles, heading-bug marks and the navigation panel drawn around
 * centre (410, 80), then the full-width and split EFIS layouts. Each test sets globals such as
 * MagneticHeading, GpsValid, NavActive or Settings fields before a draw call and then reads
 * FrameBuffer pixels back. ShowsLit expects the screen to hold what the given drawing calls would
 * produce. AllColour and CountColour inspect pixel rectangles. A test that draws twice clears
 * FrameBuffer with std::fill in between, so pixels from the first draw cannot satisfy the second
 * check.
 */
#include <cstring>

#include "FlightFixture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "screens/CoordinateFormats.h"
#include "screens/EfisDisplay.h"
#include "screens/Hsi.h"

namespace {

class HsiTest : public FlightFixture {};

TEST_F(HsiTest, LettersTurnWithTheHeading) {
  DrawHsi(410, 80);
  // With heading 0, N sits 47 pixels above the centre and E 40 pixels to its right.
  EXPECT_TRUE(ShowsLit([] { DrawText(411, 33, "N", 8, 0, 15); }));
  EXPECT_TRUE(ShowsLit([] { DrawText(451, 73, "E", 8, 0, 15); }));
  EXPECT_TRUE(AllColour(ColourLightGrey, 456, 80, 464, 80)); // a long tick at the right
  // The lubber line fills x 409..411 for y 22..34, that is 3 columns by 13 rows, or 39 yellow
  // pixels; later tests count on that total.
  for (int y = 22; y <= 34; ++y) EXPECT_TRUE(AllColour(ColourYellow, 409, y, 411, y)) << y;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  MagneticHeading = 90;
  HeadingBug = 90;
  DrawHsi(410, 80);
  // At heading 90 the card turns the other way: N moves to the left (371, 73) and E takes the top
  // slot.
  EXPECT_TRUE(ShowsLit([] { DrawText(371, 73, "N", 8, 0, 15); }));
  EXPECT_TRUE(ShowsLit([] { DrawText(411, 33, "E", 8, 0, 15); }));
}

TEST_F(HsiTest, YellowNeedleToTheBugWithoutGps) {
  DrawHsi(410, 80);
  EXPECT_TRUE(ShowsLit([] {
    DrawThickLine(410, 67, 410, 47, 249); // head
    DrawThickLine(415, 59, 410, 47, 249); // barbs
    DrawThickLine(405, 59, 410, 47, 249);
    DrawThickLine(410, 93, 410, 113, 249); // tail
    DrawThickLine(410, 67, 410, 93, 249);  // deviation bar, centred
  }));
  // The no-GPS case must leave no magenta anywhere on the screen.
  EXPECT_EQ(CountColour(ColourMagenta), 0); // no track marker without GPS
  // Dots beside the needle at radii 10, 20 and 30.
  EXPECT_TRUE(ShowsLit([] {
    for (int r : {10, 20, 30}) {
      DrawCircle(410 + r, 80, 2, 250);
      DrawCircle(410 - r, 80, 2, 250);
    }
  }));
}

TEST_F(HsiTest, MagentaNeedleAlongTheTrackAndTheDeviationBar) {
  GpsValid = 1;
  NavActive = 1;
  Gps.Track = Gps.MagneticTrack = 40;
  TargetBearing = 40;
  CrossTrack = 0;
  Settings.HeadingBugOn = 0;
  DrawHsi(410, 80);
  EXPECT_TRUE(ShowsLit([] {
    DrawThickLine(410, 67, 410, 47, 248);
    DrawThickLine(410, 67, 410, 93, 248);
  }));
  // 39 is the lubber-line block checked above, so the bug being off adds no yellow at all.
  EXPECT_EQ(CountColour(ColourYellow), 3 * 13); // the lubber line only: no bug marks

  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // 410 + 35 = 445, which is where the deviation bar is expected.
  CrossTrack = 50; // -50 pixels on scale 0, limited to -35: to the right of a needle up
  Settings.CdiScale = 0;
  DrawHsi(410, 80);
  EXPECT_TRUE(ShowsLit([] { DrawThickLine(445, 67, 445, 93, 248); }));
  // With the bar pushed aside, the centre pixel must no longer be magenta.
  EXPECT_NE(Pixel(410, 80), ColourMagenta);
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  Settings.CdiScale = 9; // outside the table: scale 0
  DrawHsi(410, 80);
  EXPECT_TRUE(ShowsLit([] { DrawThickLine(445, 67, 445, 93, 248); }));
}

TEST_F(HsiTest, HeadingBugMarksOnTheCard) {
  HeadingBug = 0;
  DrawHsi(410, 80);
  // Card directions -6..-3 and 3..6 around north, radius 47 to 54.
  int marks = 0;
  for (int y = 20; y <= 35; ++y)
    for (int x = 395; x <= 425; ++x) marks += Pixel(x, y) == ColourYellow && (x < 409 || x > 411);
  // The x range leaves out the lubber-line columns 409..411, so only bug marks are counted.
  EXPECT_GT(marks, 8 * 6);
  Settings.HeadingBugOn = 0;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  HeadingBug = 180; // the needle points down, away from the lubber line
  DrawHsi(410, 80);
  // With the bug off, the box holds only the 39 lubber-line pixels.
  EXPECT_EQ(CountColour(ColourYellow, 395, 20, 425, 35), 3 * 13);
}

TEST_F(HsiTest, NavigationPanelWithAndWithoutADestination) {
  DrawNavPanel(410, 150);
  char track[TrackTextSize];
  FormatTrack(track);
  EXPECT_TRUE(ShowsLit([&] {
    const char* labels[] = {"ETA:", "ETE:", "TRK:", "DTW:", "CRS:"};
    for (int i = 0; i < 5; ++i) DrawText(370, 165 + 15 * i, labels[i], 8, 1, 250);
    DrawText(415, 165, "--:--", 8, 1, 15);
    DrawText(415, 180, "--:--", 8, 1, 15);
    DrawText(415, 195, track, 8, 1, 15);
    DrawText(415, 210, "-----", 8, 1, 15);
    DrawText(415, 225, "---\xB0", 8, 1, 15);
  }));
  // The rows above the first label row (165) stay dark with no destination name.
  EXPECT_EQ(CountLit(340, 140, 479, 164), 0); // no name

  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  NavActive = 1;
  std::strcpy(TargetName, "EGLL");
  TargetDistance = 100;
  TargetCourse = 123;
  DrawNavPanel(410, 150);
  char eta[TimeTextSize], ete[TimeTextSize], distance[16];
  FormatEta(eta);
  FormatEte(ete);
  // The expected text goes through ConvertDistanceKm, so it matches whatever distance unit the
  // settings select.
  std::snprintf(distance, sizeof distance, "%lu",
                static_cast<unsigned long>(ConvertDistanceKm(100)));
  EXPECT_TRUE(ShowsLit([&] {
    DrawText(410, 150, "EGLL", 8, 0, 15);
    DrawText(415, 165, eta, 8, 1, 15);
    DrawText(415, 180, ete, 8, 1, 15);
    DrawText(415, 210, distance, 8, 1, 15);
    DrawText(415, 225,
             "123\xB0"
             "M",
             8, 1, 15);
  }));
}

class LayoutTest : public FlightFixture {};

TEST_F(LayoutTest, FullWidthScreen) {
  DrawEfisDisplay(EfisFullWidthLayout);
  // Full width leaves the clip edge at the screen width of 480.
  EXPECT_EQ(ClipRight, 480);
  EXPECT_TRUE(AllColour(ColourWhite, 150, 136, 190, 136));
  EXPECT_EQ(Pixel(170, 100), ColourBlue);
  EXPECT_EQ(Pixel(170, 180), ColourBrown);
  EXPECT_EQ(Pixel(240, 68), ColourWhite);                  // bank pointer
  EXPECT_TRUE(AllColour(ColourWhite, 240, 107, 240, 124)); // aircraft fin
  EXPECT_TRUE(AllColour(ColourWhite, 200, 96, 210, 96));   // a ladder rung
  EXPECT_TRUE(AllColour(ColourWhite, 347, 119, 347, 153)); // altitude readout
  EXPECT_TRUE(AllColour(ColourWhite, 409, 0, 479, 0));     // baro box
  EXPECT_TRUE(AllColour(ColourWhite, 50, 118, 121, 118));  // airspeed pointer box
  EXPECT_TRUE(ShowsLit([] { DrawText(77, 210, "00:00:00", 9, 1, 15); }));
  EXPECT_TRUE(ShowsLit([] { DrawText(56, 44, "AQ", 8, 1, 247); }));
  EXPECT_TRUE(ShowsLit([] { DrawText(369, 210, "+1.0", 9, 2, 15); })); // G readout, on by default
}

TEST_F(LayoutTest, SplitScreensLeaveTheRightColumnsToTheirNeighbours) {
  NavActive = 1;
  Settings.CoMonitor = 1;
  Settings.TransponderType = 1;
  DrawEfisDisplay(EfisSplitLayout);
  // The split layout clips at 353, and columns 340..479 stay unlit for the neighbouring screen.
  EXPECT_EQ(ClipRight, 353);
  EXPECT_EQ(CountLit(340, 0, 479, 271), 0);
  EXPECT_EQ(Pixel(170, 68), ColourWhite);
  EXPECT_TRUE(AllColour(ColourWhite, 225, 121, 272, 121)); // altitude readout, split
  EXPECT_TRUE(AllColour(ColourWhite, 168, 227, 172, 247)); // CDI centre mark
  EXPECT_TRUE(AllColour(ColourWhite, 10, 209, 46, 209));   // transponder box (crossed: no link)

  DrawEfisHsiScreen(EfisSplitLayout);
  EXPECT_TRUE(AllColour(ColourYellow, 409, 22, 411, 34));
  // The HSI screen then fills those right columns, with its lubber line and no blue sky.
  EXPECT_EQ(CountColour(ColourBlue, 340, 0, 479, 271), 0);
}

TEST_F(LayoutTest, NoAttitudeSourceGreysTheFrame) {
  // Source 2 without valid AHRS greys both sky and ground, and draws no horizon line or red
  // crosses.
  Settings.AttitudeSource = 2;
  AhrsValid = 0;
  DrawEfisDisplay(EfisFullWidthLayout);
  EXPECT_EQ(Pixel(170, 100), ColourDarkGrey);
  EXPECT_EQ(Pixel(300, 200), ColourDarkGrey);
  EXPECT_EQ(CountColour(ColourWhite, 150, 136, 190, 136), 0);
  EXPECT_EQ(CountColour(ColourRed, 180, 90, 300, 182), 0); // no attitude crosses
  EXPECT_EQ(CountColour(ColourBlue), 0);
}

TEST_F(LayoutTest, GpsFlightPathLabelsAndHidesTheGReadout) {
  Settings.GForceDisplay = 1;
  // With source 1 the frame is labelled NO ATTITUDE and the G readout stays hidden, even though
  // GForceDisplay is set.
  Settings.AttitudeSource = 1;
  DrawEfisDisplay(EfisFullWidthLayout);
  EXPECT_TRUE(ShowsLit([] { DrawText(240, 90, "NO ATTITUDE", 8, 0, 247); }));
  EXPECT_FALSE(ShowsLit([] { DrawText(369, 210, "+1.0", 9, 2, 15); }));
  EXPECT_FALSE(ShowsLit([] { DrawText(382, 212, "G", 8, 2, 15); }));
}

TEST_F(LayoutTest, InvalidAhrsCrossesTheAttitudeLast) {
  AhrsValid = 0;
  DrawEfisDisplay(EfisFullWidthLayout);
  // (240, 136) lies on the white horizon line; it reads red because the crosses are drawn over it.
  EXPECT_EQ(Pixel(240, 136), ColourRed);
  EXPECT_EQ(Pixel(185, 91), ColourRed);
}

} // namespace
