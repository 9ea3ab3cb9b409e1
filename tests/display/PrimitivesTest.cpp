/*
 * Tests the low-level drawing calls against FrameFixture's 480×272 frame. The calls covered are
 * pixels, lines, thick lines, runs, rectangles, the half-tone fill, outcode line clipping,
 * circles, arcs, ring sectors, whole-screen and background copies, and AbsInt. Most calls take
 * uint16_t coordinates, so negative values arrive wrapped near 65535. Several tests check that
 * such values are dropped or clipped, and that unclipped fills stop at the frame's end. ExpectOnly
 * checks both that the listed pixels carry the colour and that nothing else is lit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "display/Primitives.h"
#include "display/Trig.h"
#include "support/FrameFixture.h"
#include "support/ParamNames.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

class Primitives : public FrameFixture {
protected:
  // Exactly these pixels are lit, in colour.
  void ExpectOnly(const Points& points, uint8_t colour) {
    for (const auto& [x, y] : points) EXPECT_EQ(Pixel(x, y), colour) << x << ", " << y;
    EXPECT_EQ(CountLit(), static_cast<int>(points.size()));
  }
};

// (479, 271) is the last pixel of the display, and x 480 or y 272 lie just past it.
TEST_F(Primitives, PutPixelWritesOnlyInsideTheDisplay) {
  PutPixel(479, 271, 9);
  PutPixel(480, 0, 9);
  PutPixel(0, 272, 9);
  PutPixel(65535, 5, 9); // a coordinate that wrapped below 0
  PutPixel(5, 65535, 9);
  ExpectOnly({{479, 271}}, 9);
}

// With FrameBuffer null every call must return without writing. The fixture's frame is put back
// before counting, so the count reads that frame.
TEST_F(Primitives, EveryCallDropsItsWritesWithoutAFrameBuffer) {
  FrameBuffer = nullptr;
  PutPixel(1, 1, 9);
  DrawLine(0, 0, 100, 100, 9);
  DrawThickLine(0, 0, 100, 100, 9);
  DrawHLine(0, 479, 5, 9);
  DrawVLine(0, 271, 5, 9);
  DrawRect(1, 1, 50, 50, 9);
  FillRect(1, 1, 50, 50, 9);
  FillRectChecker(1, 1, 50, 50, 9);
  DrawCircle(100, 100, 20, 9);
  DrawArc(100, 100, 20, 0, 360, 9);
  FillArcBand(100, 100, 5, 20, 0, 360, 9);
  FillArcBandMirrored(100, 100, 5, 20, 0, 360, 9);
  FillScreen(9);
  ClearScreen();
  CopyBackgroundToScreen();
  FrameBuffer = const_cast<uint8_t*>(Frame().data());
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(Primitives, LinesFollowBresenham) {
  struct Case {
    int x0, y0, x1, y1;
    Points pixels;
  };
  // 4,2 to 0,0 reverses 0,0 to 4,2 but lights (3,2) instead of (3,1). The line steps from its own
  // start rather than being normalised.
  const Case cases[] = {
      {10, 10, 10, 10, {{10, 10}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {20, 5, 20, 1, {{20, 5}, {20, 4}, {20, 3}, {20, 2}, {20, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    ClearScreen();
    DrawLine(c.x0, c.y0, c.x1, c.y1, 15);
    ExpectOnly(c.pixels, 15);
  }
}

// A start that wrapped below 0 (-5 as 65531) is a point left of the display.
TEST_F(Primitives, LineFromLeftOfTheDisplayIsCutAtTheEdge) {
  // The line runs from x 65531 to 10 and is cut to x 0 to 10, which is 11 pixels.
  DrawLine(static_cast<uint16_t>(-5), 10, 10, 10, 15);
  EXPECT_EQ(CountColour(15, 0, 10, 10, 10), 11);
  EXPECT_EQ(CountLit(), 11);
}

TEST_F(Primitives, ThickLinePutsACrossAtEveryPixel) {
  // Each of the three pixels gets its four neighbours: row 10 spans x 9 to 13 (5 pixels), and rows
  // 9 and 11 get 3 each, so 11 in all.
  DrawThickLine(10, 10, 12, 10, 15);
  EXPECT_EQ(CountColour(15, 9, 10, 13, 10), 5);
  EXPECT_EQ(CountColour(15, 10, 9, 12, 9), 3);
  EXPECT_EQ(CountColour(15, 10, 11, 12, 11), 3);
  EXPECT_EQ(CountLit(), 11);

  ClearScreen();
  // At (0,0) the neighbours at -1 wrap to 65535 and are dropped.
  DrawThickLine(0, 0, 0, 0, 15); // the arms left of and above the corner are dropped
  ExpectOnly({{0, 0}, {1, 0}, {0, 1}}, 15);
}

TEST_F(Primitives, HorizontalAndVerticalRunsIncludeBothEnds) {
  DrawHLine(10, 20, 5, 7);
  DrawHLine(30, 29, 6, 7); // x0 > x1: nothing
  DrawVLine(40, 45, 100, 8);
  DrawVLine(50, 49, 101, 8);
  EXPECT_EQ(CountColour(7, 10, 5, 20, 5), 11);
  EXPECT_EQ(CountColour(8, 100, 40, 100, 45), 6);
  // Ends are inclusive (10 to 20 is 11 pixels, 40 to 45 is 6), and a reversed range draws nothing.
  EXPECT_EQ(CountLit(), 17);
}

TEST_F(Primitives, FilledRectangleNeedsTwoRows) {
  FillRect(10, 20, 50, 20, 9);
  FillRect(10, 21, 50, 20, 9);
  DrawRect(10, 20, 50, 20, 9);
  EXPECT_EQ(CountLit(), 0);

  FillRect(10, 20, 50, 21, 9);
  // 41 columns by 2 rows gives 82 pixels.
  EXPECT_EQ(CountColour(9, 10, 20, 50, 21), 82);
  EXPECT_EQ(CountLit(), 82);
}

TEST_F(Primitives, RectangleOutline) {
  DrawRect(10, 20, 50, 30, 9);
  EXPECT_EQ(CountColour(9, 10, 20, 50, 20), 41);
  EXPECT_EQ(CountColour(9, 10, 30, 50, 30), 41);
  EXPECT_EQ(CountColour(9, 10, 21, 10, 29), 9);
  EXPECT_EQ(CountColour(9, 50, 21, 50, 29), 9);
  // Two rows of 41 and two side columns of 9 (rows 21 to 29) give 100 pixels.
  EXPECT_EQ(CountLit(), 100);
}

TEST_F(Primitives, HalfToneFillAlternatesByRowInsideABlackOutline) {
  FillScreen(3);
  FillRectChecker(10, 10, 20, 14, 9);
  for (int y = 11; y <= 13; ++y) {
    // Inside the outline a pixel takes the colour when (x-10)%2 equals (y-10)%2. For example
    // (11,11) is lit and (12,11) keeps the background 3.
    const int phase = (y - 10) % 2;
    for (int x = 11; x <= 19; ++x) {
      EXPECT_EQ(Pixel(x, y), ((x - 10) % 2 == phase) ? 9 : 3) << x << ", " << y;
    }
  }
  // The black outline holds two rows of 11 and two columns of 3 interior rows, which is 28 pixels.
  EXPECT_EQ(CountColour(0, 10, 10, 20, 14), 11 + 11 + 3 + 3);
  EXPECT_EQ(CountColour(0), 28); // nothing outside the outline
}

// The runs stay unclipped inside the buffer, but nothing is written past its end.
TEST_F(Primitives, UnclippedFillsNeverWritePastTheFrame) {
  // 470 to 489 is 20 pixels: 10 end row 10 and 10 continue at the start of row 11, since a row is
  // 480 bytes.
  DrawHLine(470, 489, 10, 5); // wraps onto the next row, inside the buffer
  EXPECT_EQ(CountColour(5, 470, 10, 479, 10), 10);
  EXPECT_EQ(CountColour(5, 0, 11, 9, 11), 10);

  ClearScreen();
  // On the last row only x 400 to 479 fit before the end of the frame (80 pixels), and rows 300
  // and 65535 write nothing.
  DrawHLine(400, 600, 271, 5);
  DrawHLine(0, 479, 300, 5);
  DrawHLine(0, 65535, 65535, 5);
  EXPECT_EQ(CountColour(5, 400, 271, 479, 271), 80);
  EXPECT_EQ(CountLit(), 80);

  ClearScreen();
  // The run from 0 to 65535 stops after row 271 (272 pixels), and one starting at row 300 writes
  // nothing.
  DrawVLine(0, 65535, 5, 5);
  DrawVLine(300, 400, 6, 5);
  EXPECT_EQ(CountColour(5, 5, 0, 5, 271), 272);
  EXPECT_EQ(CountLit(), 272);

  ClearScreen();
  FillRect(0, 270, 479, 400, 5);
  // Rows 270 and 271 across the full width give 960 pixels.
  EXPECT_EQ(CountLit(), 2 * 480);
  FillRect(0, 0, 65535, 65535, 6);
  FillRectChecker(0, 260, 479, 65535, 7);
  FillRectChecker(400, 65000, 600, 65535, 7);
  DrawRect(470, 260, 600, 400, 8);
  DrawRect(0, 0, 65535, 65535, 8);
  // The fixture checks the guard bytes after the frame when the test ends.
}

// clipRight is the exclusive right bound. result is 1 when part of the line remains, and cx0 to
// cy1 are the expected clipped ends, all 0 when the line is rejected.
struct ClipCase {
  int16_t clipRight;
  int16_t x0, y0, x1, y1;
  uint8_t result;
  int16_t cx0, cy0, cx1, cy1;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << "right " << c.clipRight << " line " << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
}

class ClipLineCases : public FrameFixture, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipLineCases, LeavesTheClippedEnds) {
  const ClipCase& c = GetParam();
  ClipRight = c.clipRight;
  // 77 is preset so the check shows ClipLine writes every end, including the zeros on rejection.
  ClippedX0 = ClippedY0 = ClippedX1 = ClippedY1 = 77;
  EXPECT_EQ(ClipLine(c.x0, c.y0, c.x1, c.y1), c.result);
  EXPECT_EQ(ClippedX0, c.cx0);
  EXPECT_EQ(ClippedY0, c.cy0);
  EXPECT_EQ(ClippedX1, c.cx1);
  EXPECT_EQ(ClippedY1, c.cy1);
  EXPECT_EQ(CountLit(), 0); // clipping draws nothing
}

// Worked: -10 to 500 on row 100 becomes 0 to 479 with ClipRight 480 and 0 to 352 with 353. For 0,0
// to 600,300 the right edge at x 479 leaves y at 239, half of 479 rounded down.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ClipLineCases,
    ::testing::Values(ClipCase{480, -10, 100, 500, 100, 1, 0, 100, 479, 100},
                      ClipCase{353, -10, 100, 500, 100, 1, 0, 100, 352, 100},
                      ClipCase{480, -10, -10, -5, -20, 0, 0, 0, 0, 0},
                      ClipCase{480, 5, 5, 100, 200, 1, 5, 5, 100, 200},
                      ClipCase{480, 100, 100, 100, 400, 1, 100, 100, 100, 271},
                      ClipCase{480, 100, -50, 100, 50, 1, 100, 0, 100, 50},
                      // Bottom edge first (its intersection taken on row 272), then the right one.
                      ClipCase{480, 0, 0, 600, 300, 1, 0, 0, 479, 239},
                      ClipCase{353, 400, 10, 500, 20, 0, 0, 0, 0, 0},
                      // Extreme ends: the products are taken in 64 bits.
                      ClipCase{480, -32768, -32768, 32767, 32767, 1, 0, 0, 272, 271},
                      ClipCase{480, 32767, -32768, -32768, 32767, 0, 0, 0, 0,
                               0}, // passes above the corner
                      // No area left at all.
                      ClipCase{0, 5, 5, 10, 10, 0, 0, 0, 0, 0}),
    PrintedName());

// Bits: 1 for y ≥ 272, 2 for y < 0, 4 for x ≥ ClipRight, 8 for x < 0, combined by OR, so (400,300)
// gives 5 and (-4,-4) gives 10. ClipRight is reset to 480 at the end because this plain TEST has
// no fixture.
TEST(OutCode, NamesTheRegion) {
  ClipRight = 353;
  EXPECT_EQ(ComputeOutCode(10, 10), 0);
  EXPECT_EQ(ComputeOutCode(10, 272), 1);
  EXPECT_EQ(ComputeOutCode(10, -1), 2);
  EXPECT_EQ(ComputeOutCode(353, 10), 4);
  EXPECT_EQ(ComputeOutCode(-1, 10), 8);
  EXPECT_EQ(ComputeOutCode(400, 300), 5);
  EXPECT_EQ(ComputeOutCode(-4, -4), 10);
  ClipRight = 480;
}

TEST_F(Primitives, CircleOfRadiusZeroIsItsCentre) {
  DrawCircle(100, 100, 0, 15);
  ExpectOnly({{100, 100}}, 15);
}

TEST_F(Primitives, CircleIsSymmetricAndTouchesItsFourExtremes) {
  DrawCircle(100, 100, 10, 15);
  for (const auto& [x, y] : Points{{110, 100}, {90, 100}, {100, 110}, {100, 90}})
    EXPECT_EQ(Pixel(x, y), 15) << x << ", " << y;
  // Each lit pixel must have its mirror images across x, across y and across the diagonal. Its
  // squared distance must lie within 20 of 100.
  for (int y = 85; y <= 115; ++y) {
    for (int x = 85; x <= 115; ++x) {
      if (Pixel(x, y) == 0) continue;
      const int dx = x - 100, dy = y - 100;
      EXPECT_EQ(Pixel(100 - dx, y), 15);
      EXPECT_EQ(Pixel(x, 100 - dy), 15);
      EXPECT_EQ(Pixel(100 + dy, 100 + dx), 15);
      EXPECT_NEAR(dx * dx + dy * dy, 100, 20) << x << ", " << y;
    }
  }
  EXPECT_EQ(CountLit(85, 85, 115, 115), CountLit());
}

TEST_F(Primitives, CircleNearAnEdgeIsCutOffCleanly) {
  // Centred at x 2 with radius 10, the left part falls below x 0 and must be dropped, while the
  // right extreme (12,100) is drawn.
  DrawCircle(2, 100, 10, 15);
  EXPECT_EQ(CountLit(13, 0, 479, 271), 0); // nothing wrapped to the right side
  EXPECT_EQ(Pixel(12, 100), 15);
  ClearScreen();
  DrawCircle(475, 268, 20, 15);
  EXPECT_EQ(CountLit(0, 0, 400, 240), 0);
  EXPECT_EQ(Pixel(455, 268), 15);
}

TEST_F(Primitives, ArcDrawsOnePixelPerDegreeUpToTheEndAngle) {
  DrawArc(100, 100, 50, 0, 90, 15);
  // Angles grow clockwise on screen from the right. The end angle is excluded, so 0 to 90 draws 90
  // points; at 89 degrees x rounds back to 100 and y to 149.
  EXPECT_EQ(Pixel(150, 100), 15);        // 0 degrees: to the right
  EXPECT_EQ(Pixel(100, 149), 15);        // 89 degrees: just short of straight down
  EXPECT_EQ(Pixel(100, 150), 0);         // 90 itself is excluded
  EXPECT_EQ(CountLit(0, 0, 479, 99), 0); // 0 to 89 degrees lie at or below the centre
  EXPECT_EQ(CountLit(0, 0, 99, 271), 0);

  ClearScreen();
  DrawArc(100, 100, 50, -90, -89, 15); // negative angles point up
  ExpectOnly({{100, 50}}, 15);
}

TEST_F(Primitives, EmptyOrReversedAngleRangesDrawNothing) {
  // An end at or before the start draws nothing in all three calls.
  const int16_t ranges[][2] = {{0, 0}, {90, 90}, {90, 0}, {360, -360}};
  for (const auto& r : ranges) {
    DrawArc(100, 100, 50, r[0], r[1], 15);
    FillArcBand(100, 100, 10, 50, r[0], r[1], 15);
    FillArcBandMirrored(100, 100, 10, 50, r[0], r[1], 15);
  }
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(Primitives, RingSectorJoinsOuterAndInnerPointsWithThickLines) {
  // One degree yields a single thick line from the outer point (250,150) to the inner (240,150).
  // Its crosses give 13 pixels on row 150 and 11 on each neighbouring row.
  FillArcBand(200, 150, 10, 50, 0, 1, 15);
  // One thick line from (250, 150) to (240, 150).
  EXPECT_EQ(CountColour(15, 239, 150, 251, 150), 13);
  EXPECT_EQ(CountColour(15, 240, 149, 250, 149), 11);
  EXPECT_EQ(CountLit(), 13 + 2 * 11);

  ClearScreen();
  // The mirrored sector is reflected across the centre's column, x to 400 - x, so it lies at x 149
  // to 161.
  FillArcBandMirrored(200, 150, 10, 50, 0, 1, 15);
  EXPECT_EQ(CountColour(15, 149, 150, 161, 150), 13);
  EXPECT_EQ(CountLit(201, 0, 479, 271), 0);

  ClearScreen();
  FillArcBand(200, 150, 10, 50, 0, 90, 15);
  const auto reference = Reference([] { FillArcBandMirrored(200, 150, 10, 50, 0, 90, 15); });
  for (int y = 100; y <= 210; ++y)
    for (int x = 140; x <= 260; ++x)
      EXPECT_EQ(Pixel(x, y), PixelOf(reference.data(), 400 - x, y)) << x << ", " << y;
}

TEST_F(Primitives, WholeScreenFillsAndTheBackground) {
  FillScreen(42);
  EXPECT_EQ(CountColour(42), ScreenBytes);
  ClearScreen();
  EXPECT_EQ(CountLit(), 0);

  // 480 is not a multiple of 251, so rows of the pattern differ and a shifted or partial copy
  // would fail the memcmp.
  for (int i = 0; i < ScreenBytes; ++i) BackgroundBuffer[i] = static_cast<uint8_t>(i % 251);
  CopyBackgroundToScreen();
  EXPECT_EQ(std::memcmp(Frame().data(), BackgroundBuffer, ScreenBytes), 0);
  ClearBackground();
  for (int i = 0; i < ScreenBytes; ++i) ASSERT_EQ(BackgroundBuffer[i], 0);
}

TEST(AbsIntTest, Magnitude) {
  EXPECT_EQ(AbsInt(-5), 5);
  EXPECT_EQ(AbsInt(7), 7);
  EXPECT_EQ(AbsInt(0), 0);
  EXPECT_EQ(AbsInt(INT32_MAX), INT32_MAX);
  EXPECT_EQ(AbsInt(-INT32_MAX), INT32_MAX);
  // INT32_MIN is returned unchanged, since its magnitude does not fit in 32 bits.
  EXPECT_EQ(AbsInt(INT32_MIN), INT32_MIN); // no overflow; the one value without a magnitude
}

} // namespace
