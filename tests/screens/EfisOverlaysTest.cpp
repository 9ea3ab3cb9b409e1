/*
 * Each test sets the globals and Settings fields that one EFIS overlay drawer reads, draws into
 * the shared FrameBuffer, and then checks the result in one of two ways. Either it redraws the
 * expected picture with the kit's own primitives inside ShowsLit, or it counts lit or coloured
 * pixels over screen rectangles. Tests that draw more than once clear FrameBuffer with std::fill
 * between draws, so that pixels left from an earlier draw cannot satisfy a later check. The
 * fixture adds one helper, which sets GPS, heading, airspeed and the compass switch together
 * because the wind drawers need all of them.
 */
#include <cstring>

#include "FlightFixture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/MinMax.h"
#include "instrument/StoreHooks.h"
#include "screens/EfisOverlays.h"

namespace {

class OverlayTest : public FlightFixture {
protected:
  // GPS and compass as the wind needs them.
  void WindConditions(uint16_t tas, uint16_t gs, int16_t heading, int16_t track) {
    // The wind is shown only when every source this helper sets is present.
    // NoWindWithoutItsSources then breaks these one at a time. Both ground-speed fields get the
    // same value.
    GpsValid = 1;
    Gps.GroundSpeedMph = gs;
    Gps.GroundSpeed = gs;
    Gps.Track = track;
    TrueHeading = heading;
    TrueAirspeed = tas;
    Settings.CompassDisplay = 1;
  }
};

// Only the hours wrap at 8 bits. 3725 s reads 1:02:05, while 256 h plus 61 s loses the 256 hours
// and reads 0:01:01. 255:59:59 is the largest time that reads back unchanged.
TEST_F(OverlayTest, FormatTimerKeepsTheHoursIn8Bits) {
  char text[TimerTextSize];
  TimerValue = 3725;
  FormatTimer(text);
  EXPECT_STREQ(text, "1:02:05");
  TimerValue = 256 * 3600 + 61;
  FormatTimer(text);
  EXPECT_STREQ(text, "0:01:01");
  TimerValue = 255 * 3600 + 3599;
  FormatTimer(text);
  EXPECT_STREQ(text, "255:59:59");
}

TEST_F(OverlayTest, HeadwindReadsTheDifferenceAndPointsDown) {
  // With heading equal to track there is no crosswind, so the wind speed is TAS minus GS: 100 - 80
  // = 20. The maximum starts at 0, so it rises to 20 and fires one MinMax-changed store hook.
  WindConditions(100, 80, 0, 0);
  MinMax.MaxWindSpeed = 0;
  ClearStoreHookCalls();
  DrawWindSpeed(359, 40);
  EXPECT_EQ(WindSpeed, 20);
  EXPECT_EQ(MinMax.MaxWindSpeed, 20);
  EXPECT_EQ(StoreHookCalls[HookMinMaxChanged], 1u);
  EXPECT_TRUE(ShowsLit([] { DrawText(359, 40, "20", 9, 0, 15); }));
  DrawWindArrow(359, 85, 1);
  // Tail (359, 65) to tip (359, 105), barbs at 125 and 55 degrees, radius 15.
  EXPECT_TRUE(ShowsLit([] {
    DrawThickLine(359, 65, 359, 105, 15);
    DrawThickLine(359 - 8, 85 + 12, 359, 105, 15);
    DrawThickLine(359 + 8, 85 + 12, 359, 105, 15);
  }));
  // A lower wind does not lower the maximum.
  WindConditions(100, 90, 0, 0);
  // Ground speed 90 gives a wind of 10. This is below the stored maximum of 20, so the maximum
  // stays at 20 and the hook count stays at 1.
  DrawWindSpeed(359, 40);
  EXPECT_EQ(WindSpeed, 10);
  EXPECT_EQ(MinMax.MaxWindSpeed, 20);
  EXPECT_EQ(StoreHookCalls[HookMinMaxChanged], 1u);
}

TEST_F(OverlayTest, CrosswindFromTheLeftPointsRight) {
  // A track 10 degrees right of the heading gives a pure crosswind from the left. The existing
  // comment below gives the screen geometry of the arrow.
  WindConditions(100, 100, 0, 10);
  DrawWindArrow(250, 70, 0);
  // Screen angle 5: tip (250 + 12, 70 + 1), tail (250 - 12, 70 - 1), length 13.
  EXPECT_EQ(Pixel(262, 71), ColourWhite);
  EXPECT_EQ(Pixel(238, 69), ColourWhite);
  // Every row above 56 and below 85 stays dark, so the arrow lies wholly within a band around row
  // 70.
  EXPECT_EQ(CountLit(0, 0, 479, 55), 0);
  EXPECT_EQ(CountLit(0, 86, 479, 271), 0);
}

TEST_F(OverlayTest, NoWindWithoutItsSources) {
  struct Case {
    uint8_t gpsValid;
    uint16_t gsMph;
    uint8_t compass;
  } cases[] = {{0, 80, 1}, {1, 5, 1}, {1, 80, 2}, {1, 80, 0}};
  for (const Case& c : cases) {
    WindConditions(100, 80, 0, 0);
    GpsValid = c.gpsValid;
    Gps.GroundSpeedMph = c.gsMph;
    Settings.CompassDisplay = c.compass;
    WindSpeed = 33;
    DrawWindSpeed(359, 40);
    DrawWindArrow(359, 85, 1);
    EXPECT_EQ(WindSpeed, 33);
    EXPECT_EQ(CountLit(), 0);
  }
}

TEST_F(OverlayTest, InvalidAttitudeCrossesWhatIsShown) {
  AhrsValid = 0;
  Settings.GForceDisplay = 1;
  // With invalid AHRS and the G readout shown, every shown element gets a pair of thick crossing
  // lines.
  DrawAttitudeWarnings(240);
  EXPECT_TRUE(ShowsLit([] {
    DrawThickLine(185, 91, 295, 181, 247);
    DrawThickLine(185, 181, 295, 91, 247);
    DrawThickLine(190, 251, 290, 271, 247);
    DrawThickLine(190, 35, 290, 44, 247);
    DrawThickLine(345, 214, 380, 224, 247);
  }));
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // The crosses do not simply shift by -70: the G cross moves from x 345 to 226, and the ball
  // cross is drawn with its rows swapped.
  DrawAttitudeWarnings(170); // split positions
  EXPECT_TRUE(ShowsLit([] {
    DrawThickLine(115, 91, 225, 181, 247);
    DrawThickLine(120, 271, 220, 251, 247);
    DrawThickLine(226, 214, 261, 224, 247);
  }));
  // Hidden elements are not crossed; no source, no crosses at all.
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  Settings.SlipBallDisplay = 0;
  Settings.TurnRateIndicator = 0;
  Settings.GForceDisplay = 0;
  DrawAttitudeWarnings(240);
  EXPECT_EQ(CountColour(ColourRed, 0, 190, 479, 271), 0);
  EXPECT_EQ(CountColour(ColourRed, 0, 0, 479, 80), 0);
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // Attitude source 2 lights nothing at all, even though AHRS is invalid and the slip ball is on
  // again.
  Settings.AttitudeSource = 2;
  Settings.SlipBallDisplay = 1;
  DrawAttitudeWarnings(240);
  EXPECT_EQ(CountLit(), 0);
  // With an attitude source of the GPS flight path the G readout is not crossed.
  Settings.AttitudeSource = 1;
  Settings.GForceDisplay = 1;
  DrawAttitudeWarnings(240);
  EXPECT_EQ(CountColour(ColourRed, 300, 200, 479, 230), 0);
  EXPECT_EQ(CountColour(ColourRed, 190, 251, 290, 271), 0); // nor the ball (AHRS unit type 0)
}

TEST_F(OverlayTest, AttitudeExceededBox) {
  // The box has a white top edge along row 113 from x 176 to 304, a red inside, and two white
  // lines of text.
  AttitudeExceeded = 1;
  DrawAttitudeWarnings(240);
  EXPECT_TRUE(AllColour(ColourWhite, 176, 113, 304, 113));
  EXPECT_EQ(Pixel(180, 150), ColourRed);
  EXPECT_TRUE(ShowsLit([] { DrawText(240, 115, "ATTITUDE", 12, 0, 15); }));
  EXPECT_TRUE(ShowsLit([] { DrawText(240, 136, "EXCEEDED", 12, 0, 15); }));
}

TEST_F(OverlayTest, NoAttitudeLabel) {
  DrawNoAttitudeLabel(170);
  EXPECT_TRUE(ShowsLit([] {
    DrawText(170, 77, "GPS FLIGHT PATH", 8, 0, 247);
    DrawText(170, 90, "NO ATTITUDE", 8, 0, 247);
  }));
}

TEST_F(OverlayTest, CourseDeviationBarByScale) {
  struct Case {
    int32_t crossTrack;
    uint8_t scale;
    int dev;
  } cases[] = {{40, 0, 95}, {-40, 0, -95}, {10, 0, 25}, {40, 3, 10}, {-3, 2, -1}, {40, 7, 95}};
  std::strcpy(TargetName, "LFPG");
  for (const Case& c : cases) {
    // The trace tag joins both inputs into one number, for example 403 for a cross-track of 40 at
    // scale 3.
    SCOPED_TRACE(c.crossTrack * 10 + c.scale);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    CrossTrack = c.crossTrack;
    Settings.CdiScale = c.scale;
    DrawCourseDeviation(240);
    const int x = 240 + c.dev;
    // The bar's shape is checked only when it lies more than 5 px off centre, where it cannot
    // overlap the centre mark at x 238..242.
    if (c.dev > 5 || c.dev < -5) {
      EXPECT_TRUE(AllColour(ColourWhite, x - 3, 226, x + 3, 226));
      EXPECT_TRUE(AllColour(ColourWhite, x - 3, 227, x - 3, 248));
      EXPECT_TRUE(
          AllColour(ColourBlack, x - 2, 227, x + 2, 234)); // the dots lie over rows 235..240
    }
    EXPECT_TRUE(AllColour(ColourWhite, 238, 227, 242, 247)); // the centre mark
    // Six dots stand 25 px apart, three on each side of the centre, each 6 px square on rows
    // 235..240.
    for (int left : {163, 188, 213, 262, 287, 312})
      EXPECT_TRUE(AllColour(ColourWhite, left, 235, left + 5, 240)) << left;
    EXPECT_TRUE(ShowsLit([] { DrawText(56, 102, "LFPG", 8, 1, 15); }));
  }
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // With the deviation display off, nothing below row 200 is lit.
  Settings.CdiDisplay = 0;
  DrawCourseDeviation(240);
  EXPECT_EQ(CountLit(0, 200, 479, 271), 0);
}

TEST_F(OverlayTest, TargetNameOfSevenCharactersStopsAtItsField) {
  std::memcpy(TargetName, "ABCDEFG", 7); // no terminator in the field
  DrawCourseDeviation(240);
  // The reference is drawn from a terminated literal, so any byte read past the seven-byte field
  // would show up as a mismatch.
  EXPECT_TRUE(ShowsLit([] { DrawText(56, 102, "ABCDEFG", 8, 1, 15); }));
}

TEST_F(OverlayTest, TimePanelLines) {
  TimerShown = 1;
  TimerValue = 3725;
  Settings.EfisFlightTimerDisplay = 1;
  LocalClock.Hour = 9;
  LocalClock.Minute = 5;
  LocalClock.Second = 7;
  BlinkPhase = 0;
  FlightRunning = 0;
  DrawEfisTimePanel();
  EXPECT_TRUE(ShowsLit([] {
    DrawText(59, 172, "T:", 8, 1, 15);
    DrawText(77, 170, "1:02:05", 9, 1, 15);
    DrawText(59, 192, "F:", 8, 1, 15);
    // The F line is built in three pieces because its colon can blink. DrawText returns the x
    // where the hours end, the colon starts there, and the minutes start 7 px further on.
    const uint16_t end = DrawText(77, 190, "0", 9, 1, 15);
    DrawText(end, 190, ":", 9, 1, 15);
    DrawText(end + 7, 190, "00", 9, 1, 15);
    DrawText(59, 212, "L:", 8, 1, 15);
    DrawText(77, 210, "09:05:07", 9, 1, 15);
  }));
  // During a flight the colon blinks with BlinkPhase.
  const uint16_t colonX = DrawText(77, 400, "0", 9, 1, 0);
  const int withColon = CountLit(colonX, 190, colonX + 3, 208);
  EXPECT_GT(withColon, 0);
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // While a flight runs, BlinkPhase 0 removes the colon, so the colon's cell comes back dark.
  FlightRunning = 1;
  DrawEfisTimePanel();
  EXPECT_EQ(CountLit(colonX, 190, colonX + 3, 208), 0);
}

TEST_F(OverlayTest, CoLevelWithItsAlarmAndCrossedWithoutItsLink) {
  CoPpm = 35;
  CoLinkOk = 1;
  // At 35 ppm with the link up and no alarm set, nothing on the screen is red.
  DrawCoLevel(382);
  EXPECT_EQ(CountColour(ColourRed), 0);
  EXPECT_TRUE(ShowsLit([] {
    DrawText(350, 172, "35", 9, 2, 15);
    DrawText(382, 174, "PPM", 8, 2, 15);
  }));
  // With alarm bit 13 set and BlinkPhase 1, a red box is drawn under the value.
  ActiveAlarms = 1u << 13;
  BlinkPhase = 1;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  DrawCoLevel(382);
  DrawText(350, 400, "35", 9, 2, 0); // the value's extent, measured off the frame
  const uint16_t left = TextLeftX, end = TextEndX;
  // The red box starts two pixels to the left of the value's TextLeftX.
  EXPECT_TRUE(AllColour(ColourRed, left - 2, 173, left - 1, 188));
  EXPECT_TRUE(ShowsLit([] { DrawText(350, 172, "35", 9, 2, 15); }));
  EXPECT_EQ(Pixel(end, 173), ColourRed); // the box reaches TextEndX

  // When the link is lost, the readout is crossed from the value's left edge to x 382. The left
  // edge is captured by value for the lambda.
  CoLinkOk = 0;
  ActiveAlarms = 0;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  DrawCoLevel(382);
  EXPECT_TRUE(ShowsLit([=] {
    DrawThickLine(left, 173, 382, 188, 247);
    DrawThickLine(left, 188, 382, 173, 247);
  }));
}

TEST_F(OverlayTest, TransponderBoxModesAndIdent) {
  Settings.Squawk = 7000;
  // Mode 4 is named "ALT", and squawk 7000 is drawn at x 3.
  TransponderMode = 4;
  TransponderLinkOk = 1;
  DrawTransponderBox();
  EXPECT_TRUE(AllColour(ColourWhite, 0, 209, 56, 209));
  EXPECT_TRUE(ShowsLit([] { DrawText(28, 212, "ALT", 8, 0, 15); }));
  EXPECT_TRUE(ShowsLit([] { DrawText(3, 226, "7000", 9, 1, 15); }));
  EXPECT_EQ(CountColour(ColourRed), 0);

  TransponderIdentActive = 1;
  // While ident is active the name blinks: phase 0 shows "IDENT" and phase 1 shows the mode name
  // again.
  BlinkPhase = 0;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  DrawTransponderBox();
  EXPECT_TRUE(ShowsLit([] { DrawText(28, 212, "IDENT", 8, 0, 15); }));
  BlinkPhase = 1;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  DrawTransponderBox();
  EXPECT_TRUE(ShowsLit([] { DrawText(28, 212, "ALT", 8, 0, 15); }));

  TransponderIdentActive = 0;
  TransponderMode = 9; // outside the name table: the first name
  // A mode outside the table reads as "OFF". A reply draws an "R" at x 43 after the code.
  TransponderReply = 1;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  DrawTransponderBox();
  EXPECT_TRUE(ShowsLit([] { DrawText(28, 212, "OFF", 8, 0, 15); }));
  EXPECT_TRUE(ShowsLit([] { DrawText(43, 226, "R", 9, 1, 247); }));
  // A lost link crosses the whole box, x 0..56 and rows 209..245. The frame is not cleared first,
  // so the cross is checked over the earlier drawing.
  TransponderLinkOk = 0;
  DrawTransponderBox();
  EXPECT_TRUE(ShowsLit([] {
    DrawThickLine(0, 209, 56, 245, 247);
    DrawThickLine(0, 245, 56, 209, 247);
  }));
}

TEST_F(OverlayTest, AutopilotFlag) {
  DrawAutopilotFlag();
  EXPECT_TRUE(ShowsLit([] { DrawText(102, 44, "AP", 10, 1, 247); }));
}

} // namespace
