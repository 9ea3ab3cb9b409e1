/*
 * Tests the heading tape and the heading box by setting heading, bug, track, navigation and
 * validity globals, drawing through DrawFull or DrawSplit and checking pixels or a reference
 * drawing. The tape spaces degrees 5 pixels apart, with the current heading at the centre column
 * (240, or 170 when split). The numbers 36 and 22 in the draw calls match the degrees between x 60
 * and that centre: (240 - 60) / 5 = 36 and (170 - 60) / 5 = 22. Tests that look at one colour
 * switch the bug off so the colours cannot mix.
 */
#include "screens/HeadingTape.h"
#include "FlightFixture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "support/ParamNames.h"

namespace {

class HeadingTapeTest : public FlightFixture {
protected:
  void DrawFull() { DrawHeadingTape(240, 60, 418, 70, 36); }
  void DrawSplit() { DrawHeadingTape(170, 60, 278, 40, 22); }
  // The tape label drawn alone, compared over its rows in a 50-pixel column around x.
  ::testing::AssertionResult ShowsLabel(uint16_t x, const char* text, uint16_t xEnd = 418) {
    return ShowsDrawing([=] { DrawTapeLabel(x, 3, text, xEnd); }, x - 16, 3, x + 16, 21);
  }
};

// Position is 240 + (degree - heading) * 5, so 330 falls at 240 - 30 * 5 = 90. Multiples of 10 get
// ticks over rows 22..32, other fives over rows 26..32, and only ticks within columns 70..398 are
// drawn.
TEST_F(HeadingTapeTest, TicksEveryFiveDegreesInsideTheTapeWindow) {
  DrawFull(); // heading 0: degree 324 at x 60, five pixels a degree
  EXPECT_TRUE(AllColour(ColourWhite, 90, 22, 90, 32));   // 330, long
  EXPECT_TRUE(AllColour(ColourWhite, 115, 26, 115, 32)); // 335, short
  EXPECT_EQ(CountLit(115, 22, 115, 25), 0);
  EXPECT_EQ(CountLit(60, 22, 69, 32), 0);                // 325 at x 65: left of column 70
  EXPECT_TRUE(AllColour(ColourWhite, 390, 22, 390, 32)); // 30 at x 390
  EXPECT_EQ(CountLit(399, 22, 479, 32), 0);              // 35 at x 415: right of column 398
  EXPECT_EQ(CountLit(91, 22, 114, 32), 0);               // nothing between the ticks
}

struct LabelCase {
  uint8_t style;
  int16_t heading;
  uint16_t x;
  const char* text;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << "style " << int(c.style) << " heading " << c.heading << " shows " << c.text << " at "
      << c.x;
}
class HeadingLabels : public HeadingTapeTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(HeadingLabels, ShowTheStyleText) {
  const LabelCase c = GetParam();
  Settings.CompassTape = c.style;
  MagneticHeading = c.heading;
  DrawFull();
  EXPECT_TRUE(ShowsLabel(c.x, c.text));
}

// At heading 60, x 390 is 60 + 30 = 90 degrees. At heading 359, x 295 is 11 degrees on, degree 10,
// and x 195 is 9 degrees back, degree 350.
INSTANTIATE_TEST_SUITE_P(Styles, HeadingLabels,
                         ::testing::Values(LabelCase{0, 0, 90, "330"}, LabelCase{1, 0, 90, "330"},
                                           LabelCase{2, 0, 90, "NNW"}, LabelCase{2, 0, 390, "NNE"},
                                           LabelCase{0, 60, 390, "090"}, LabelCase{1, 60, 390, "E"},
                                           LabelCase{2, 60, 390, "E"}, LabelCase{1, 0, 140, "340"},
                                           // A style outside the table falls back to numbers.
                                           LabelCase{9, 0, 90, "330"},
                                           // Heading 359 wraps from 359 to 0 along the tape.
                                           LabelCase{0, 359, 295, "010"},
                                           LabelCase{0, 359, 195, "350"}),
                         PrintedName());

// In heading mode 1 the tape and box follow TrueHeading: 60 puts E at x 390 and the box shows
// "060".
TEST_F(HeadingTapeTest, TrueHeadingModeReadsTheTrueHeading) {
  Settings.HeadingMode = 1;
  TrueHeading = 60;
  MagneticHeading = 0;
  DrawFull();
  EXPECT_TRUE(ShowsLabel(390, "E"));
  EXPECT_TRUE(ShowsDrawing([] { DrawFixedText(217, 2, "060", 20, 15); }, 214, 1, 266, 22));
}

// The degree at x 70 is 338 + 2 = 340, and x 245 is 170 + 15 * 5, degree 15.
TEST_F(HeadingTapeTest, SplitTapeStopsAtColumn258) {
  DrawSplit();                                           // heading 0: degree 338 at x 60
  EXPECT_TRUE(AllColour(ColourWhite, 70, 22, 70, 32));   // 340
  EXPECT_TRUE(AllColour(ColourWhite, 245, 26, 245, 32)); // 15
  EXPECT_EQ(CountLit(259, 22, 479, 32), 0);
  EXPECT_TRUE(ShowsDrawing([] { DrawFixedText(147, 2, "000", 20, 15); }, 144, 1, 196, 22));
}

struct BugCase {
  int16_t heading, bug;
  uint8_t colour;
  uint16_t x;
};
void PrintTo(const BugCase& c, std::ostream* os) {
  *os << "heading " << c.heading << " bug " << c.bug;
}
class HeadingBugPlace : public HeadingTapeTest, public ::testing::WithParamInterface<BugCase> {};

// A bug has a 31-pixel bottom row at y 32, two side runs starting at y 25, and an unlit notch at
// its centre on row 31. It is yellow on the tape and cyan when parked at x 75 or x 400.
TEST_P(HeadingBugPlace, OnTheTapeOrParked) {
  const BugCase c = GetParam();
  MagneticHeading = c.heading;
  HeadingBug = c.bug;
  DrawFull();
  EXPECT_TRUE(AllColour(c.colour, c.x - 15, 32, c.x + 15, 32));
  EXPECT_TRUE(AllColour(c.colour, c.x - 15, 25, c.x - 7, 25));
  EXPECT_TRUE(AllColour(c.colour, c.x + 7, 25, c.x + 15, 25));
  EXPECT_NE(Pixel(c.x, 31), c.colour); // the notch
  // One bug only: row 32 and two runs of 9 to 15 pixels on rows 25 to 31 (the box's pointer
  // covers part of a bug at the centre).
  if (c.x != 240) {
    // Each side run grows from 9 to 15 pixels over rows 25..31: 9 + 10 + ... + 15 = 84. One bug is
    // therefore 31 + 2 * 84 pixels.
    EXPECT_EQ(CountColour(ColourYellow) + CountColour(ColourCyan), 31 + 2 * 84);
  }
}

// Offsets of 20, -20 and -30 degrees land at 340, 140 and 90. Bugs 90 and 33 park right at 400,
// while 270 and 180 park left at 75. From heading 350, bug 10 is 20 degrees on (x 340) and bug 100
// parks right.
INSTANTIATE_TEST_SUITE_P(
    Bugs, HeadingBugPlace,
    ::testing::Values(BugCase{0, 0, ColourYellow, 240}, BugCase{0, 20, ColourYellow, 340},
                      BugCase{0, 340, ColourYellow, 140}, BugCase{0, 330, ColourYellow, 90},
                      BugCase{0, 90, ColourCyan, 400}, BugCase{0, 33, ColourCyan, 400},
                      BugCase{0, 270, ColourCyan, 75}, BugCase{0, 180, ColourCyan, 75},
                      BugCase{350, 10, ColourYellow, 340}, BugCase{350, 100, ColourCyan, 400}),
    PrintedName());

TEST_F(HeadingTapeTest, BugSwitchedOffIsNotDrawn) {
  Settings.HeadingBugOn = 0;
  HeadingBug = 90;
  DrawFull();
  EXPECT_EQ(CountColour(ColourYellow) + CountColour(ColourCyan), 0);
}

// The magenta triangle has rows 24..30 of widths 13, 11, ..., 1. It is centred on Gps.Track in
// heading mode 1 (20, x 340) and on Gps.MagneticTrack in mode 0 (10, x 290). It is not drawn when
// GpsValid is 0.
TEST_F(HeadingTapeTest, TrackMarkerFollowsTheHeadingMode) {
  GpsValid = 1;
  Gps.Track = 20;
  Gps.MagneticTrack = 10;
  Settings.HeadingBugOn = 0;
  Settings.HeadingMode = 1;
  DrawFull();
  EXPECT_TRUE(AllColour(ColourMagenta, 334, 24, 346, 24));
  EXPECT_TRUE(AllColour(ColourMagenta, 337, 27, 343, 27));
  EXPECT_EQ(Pixel(340, 30), ColourMagenta);
  EXPECT_EQ(Pixel(339, 30), 0);
  EXPECT_EQ(CountColour(ColourMagenta), 13 + 11 + 9 + 7 + 5 + 3 + 1);

  // The frame is cleared between draws so each count sees one drawing only.
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  Settings.HeadingMode = 0;
  DrawFull();
  EXPECT_TRUE(AllColour(ColourMagenta, 284, 24, 296, 24));
  GpsValid = 0;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  DrawFull();
  EXPECT_EQ(CountColour(ColourMagenta), 0);
}

TEST_F(HeadingTapeTest, BearingMarkerOfTheDestination) {
  NavActive = 1;
  TargetCourse = 20;
  TargetBearing = 30;
  Settings.HeadingBugOn = 0;
  DrawFull();
  // The expected chevron is centred on x 340, degree 20 (TargetCourse's value). No magenta may
  // appear right of x 360, where TargetBearing's 30 degrees would fall at x 390.
  const auto chevron = Reference([] {
    DrawThickLine(333, 25, 339, 31, 248);
    DrawThickLine(341, 31, 347, 25, 248);
  });
  // Column 340 holds the long tick of 20 degrees.
  EXPECT_TRUE(RegionMatches(chevron, 330, 24, 339, 33));
  EXPECT_TRUE(RegionMatches(chevron, 341, 24, 350, 33));
  EXPECT_EQ(CountColour(ColourMagenta, 360, 0, 479, 40), 0);
}

TEST_F(HeadingTapeTest, HeadingBoxCrossedForAnInvalidSource) {
  // The field digits holds the expected digit colour. Display 1 follows CompassValid with white
  // digits, and display 2 follows GpsValid with magenta digits. An invalid source for the chosen
  // display gives the red cross instead of digits.
  struct Case {
    uint8_t display, compassValid, gpsValid, digits;
    bool crossed;
  } cases[] = {{1, 1, 0, ColourWhite, false},
               {1, 0, 1, ColourWhite, true},
               {2, 0, 1, ColourMagenta, false},
               {2, 1, 0, ColourMagenta, true}};
  for (const Case& c : cases) {
    // The trace value is display * 10 + compassValid, so the four cases read 11, 10, 20 and 21.
    SCOPED_TRACE(int(c.display) * 10 + c.compassValid);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Settings.CompassDisplay = c.display;
    CompassValid = c.compassValid;
    GpsValid = c.gpsValid;
    DrawEfisHeadingBox(240, 7);
    if (c.crossed) {
      EXPECT_EQ(Pixel(214, 0), ColourRed);
      EXPECT_EQ(Pixel(266, 0), ColourRed);
      EXPECT_EQ(Pixel(240, 12), ColourRed);
    } else {
      const uint8_t colour = c.digits;
      EXPECT_TRUE(
          ShowsDrawing([colour] { DrawFixedText(217, 2, "007", 20, colour); }, 214, 1, 266, 22));
      EXPECT_EQ(CountColour(ColourRed), 0);
      EXPECT_TRUE(AllColour(ColourWhite, 214, 0, 266, 0));
      EXPECT_TRUE(AllColour(ColourWhite, 213, 0, 213, 23));
      EXPECT_TRUE(AllColour(ColourWhite, 267, 0, 267, 23));
    }
    // In every case the pointer tip below the box is white and the box is open at (240, 23).
    EXPECT_EQ(Pixel(240, 31), ColourWhite); // the pointer's tip
    EXPECT_EQ(Pixel(240, 23), 0);           // open below the pointer
  }
}

} // namespace
