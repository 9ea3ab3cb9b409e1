/*
 * Checks the attitude indicator's drawing routines pixel by pixel on the 480 × 272 frame: the
 * horizon between sky and ground at row 136, shifted four rows per degree of pitch and turned by
 * bank, then the pitch ladder, the fixed and moving bank scales, the aircraft symbol, the slip
 * ball and the turn-rate bar. Each test sets the shared globals Pitch, Bank, Slip, TurnRate and
 * Settings, calls one draw routine and reads FrameBuffer through the fixture's pixel and colour
 * queries. Shapes drawn inside Reference are compared with a box of the frame by RegionMatches.
 */
#include <cmath>

#include "FlightFixture.h"
#include "display/PaletteColours.h"
#include "display/Trig.h"
#include "screens/AttitudeIndicator.h"
#include "support/ParamNames.h"

namespace {

class AttitudeTest : public FlightFixture {};

// With no pitch or bank, the white line is row 136, the vertical centre of the 272-row frame.
TEST_F(AttitudeTest, LevelFlightSplitsSkyAndGroundOnRow136) {
  DrawHorizon(240, 479);
  EXPECT_TRUE(AllColour(ColourBlue, 0, 0, 479, 135));
  EXPECT_TRUE(AllColour(ColourWhite, 0, 136, 479, 136));
  EXPECT_TRUE(AllColour(ColourBrown, 0, 137, 479, 271));
}

TEST_F(AttitudeTest, PitchMovesTheHorizonFourRowsPerDegree) {
  for (int16_t pitch : {10, -10, 25}) {
    SCOPED_TRACE(pitch);
    Pitch = pitch;
    DrawHorizon(240, 479);
    // Positive pitch moves the horizon down: 10 gives row 176, -10 gives row 96 and 25 gives row
    // 236.
    const int row = 136 + 4 * pitch;
    EXPECT_TRUE(AllColour(ColourBlue, 0, 0, 479, row - 1));
    EXPECT_TRUE(AllColour(ColourWhite, 0, row, 479, row));
    EXPECT_TRUE(AllColour(ColourBrown, 0, row + 1, 479, 271));
  }
}

TEST_F(AttitudeTest, HorizonOutsideTheWindowFillsTheWholeFrame) {
  // -40 puts the horizon at row -24, above the frame, and 40 puts it at row 296, below the frame,
  // so one colour fills all ScreenBytes pixels.
  Pitch = -40;
  DrawHorizon(240, 479);
  EXPECT_EQ(CountColour(ColourBrown), ScreenBytes);
  Pitch = 40;
  DrawHorizon(240, 479);
  EXPECT_EQ(CountColour(ColourBlue), ScreenBytes);
}

TEST_F(AttitudeTest, Bank180PutsTheSkyBelowALevelHorizon) {
  Bank = 180;
  DrawHorizon(240, 479);
  EXPECT_TRUE(AllColour(ColourBrown, 0, 0, 479, 135));
  EXPECT_TRUE(AllColour(ColourWhite, 0, 136, 479, 136));
  EXPECT_TRUE(AllColour(ColourBlue, 0, 137, 479, 271));
}

// The line stands on the centre column 240, with ground on columns 0 to 239 and sky on 241 to 479.
TEST_F(AttitudeTest, Bank90StandsTheHorizonUpWithTheSkyOnItsRight) {
  Bank = 90;
  DrawHorizon(240, 479);
  EXPECT_TRUE(AllColour(ColourWhite, 240, 0, 240, 271));
  EXPECT_TRUE(AllColour(ColourBrown, 0, 0, 239, 271));
  EXPECT_TRUE(AllColour(ColourBlue, 241, 0, 479, 271));
}

TEST_F(AttitudeTest, GreenGroundSetting) {
  Settings.GroundColor = 1;
  DrawHorizon(240, 479);
  EXPECT_TRUE(AllColour(ColourDarkGreen, 0, 137, 479, 271));
}

// Every pixel of the window is painted, and every pixel more than two and a half pixels
// away from the ideal line (its ends are truncated) lies on the side the
// horizon's side test gives it, in the full-width and the split window, whichever edges
// the line joins (across, top to bottom, or a corner cut off).
struct HorizonCase {
  // cx is the horizon's centre column and xMax is the window's last column. 240/479 is the full
  // width and 170/352 is the split window.
  int16_t bank, pitch;
  uint16_t cx, xMax;
};
void PrintTo(const HorizonCase& c, std::ostream* os) {
  *os << "bank " << c.bank << " pitch " << c.pitch << " window to " << c.xMax;
}
class HorizonSides : public AttitudeTest, public ::testing::WithParamInterface<HorizonCase> {};

TEST_P(HorizonSides, PaintsEachSideWhole) {
  const HorizonCase c = GetParam();
  Bank = c.bank;
  Pitch = c.pitch;
  // ClipRight is one past the window's last column, so drawing must stop at xMax.
  ClipRight = static_cast<int16_t>(c.xMax + 1);
  DrawHorizon(c.cx, c.xMax);
  const double b = c.bank * M_PI / 180;
  int wrong = 0;
  // Each window pixel must be one of the three colours, so none is left unpainted.
  EXPECT_EQ(CountColour(ColourBlue, 0, 0, c.xMax, 271) +
                CountColour(ColourBrown, 0, 0, c.xMax, 271) +
                CountColour(ColourWhite, 0, 0, c.xMax, 271),
            (c.xMax + 1) * ScreenHeight);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x <= c.xMax; ++x) {
      // e is the pixel's signed distance from the ideal line through (cx, 136 + 4 × pitch), turned
      // by bank; a negative value means sky. At bank 0 it reduces to y − 136 − 4 × pitch, so with
      // pitch 5, row 100 gives −56 and must be blue.
      const double e = -(x - c.cx) * std::sin(b) + (y - 136) * std::cos(b) - 4.0 * c.pitch;
      // Pixels within 2.5 of the line may be white or either side's colour, so they are not
      // judged.
      if (std::fabs(e) <= 2.5) continue;
      wrong += Pixel(x, y) != (e < 0 ? ColourBlue : ColourBrown);
    }
  }
  EXPECT_EQ(wrong, 0);
  // In the split window, nothing right of xMax may be lit.
  if (c.xMax < 479) {
    EXPECT_EQ(CountLit(c.xMax + 1, 0, 479, 271), 0);
  }
}

// The banks cover every quadrant and the pitches reach 60 degrees, so the line meets the window's
// edges in different ways. The last four cases use the split window.
INSTANTIATE_TEST_SUITE_P(
    BanksAndPitches, HorizonSides,
    ::testing::Values(HorizonCase{30, 5, 240, 479}, HorizonCase{-30, -12, 240, 479},
                      HorizonCase{45, 0, 240, 479}, HorizonCase{60, 10, 240, 479},
                      HorizonCase{-75, -20, 240, 479}, HorizonCase{120, 8, 240, 479},
                      HorizonCase{-150, 30, 240, 479}, HorizonCase{170, -25, 240, 479},
                      HorizonCase{40, 50, 240, 479}, HorizonCase{-40, -55, 240, 479},
                      HorizonCase{135, 55, 240, 479}, HorizonCase{-100, 60, 240, 479},
                      HorizonCase{20, 0, 170, 352}, HorizonCase{-65, 15, 170, 352},
                      HorizonCase{100, -40, 170, 352}, HorizonCase{30, 45, 170, 352}),
    PrintedName());

TEST_F(AttitudeTest, LadderRungsInLevelFlight) {
  // Rungs lie 4 rows per degree from row 136: 20° at row 56, 10° at 96, -10° at 176 and -20° at
  // 216. The short rungs are at rows 76, 116, 156 and 196.
  DrawPitchLadder(240);
  // Long rungs 81 pixels at 20 and 10 degrees, short ones 41 pixels at 15 and 5.
  for (int row : {56, 96, 176, 216}) EXPECT_TRUE(AllColour(ColourWhite, 200, row, 280, row)) << row;
  for (int row : {76, 116, 156, 196}) {
    EXPECT_TRUE(AllColour(ColourWhite, 220, row, 260, row)) << row;
    EXPECT_EQ(CountLit(200, row, 219, row), 0) << row;
  }
  // No rung is drawn on the horizon row itself.
  EXPECT_EQ(CountLit(0, 136, 479, 136), 0);
  // End ticks point toward the horizon: down from the sky rungs, up from the ground rungs.
  for (int x : {200, 280}) {
    // Each end tick is 11 pixels long, for example rows 56 to 66 under the 20-degree rung and rows
    // 166 to 176 above the -10-degree rung.
    EXPECT_TRUE(AllColour(ColourWhite, x, 56, x, 66));
    EXPECT_TRUE(AllColour(ColourWhite, x, 96, x, 106));
    EXPECT_TRUE(AllColour(ColourWhite, x, 166, x, 176));
    EXPECT_TRUE(AllColour(ColourWhite, x, 206, x, 216));
  }
  // Nothing is drawn beyond the outermost rungs.
  EXPECT_EQ(CountLit(0, 0, 479, 55), 0);
  EXPECT_EQ(CountLit(0, 217, 479, 271), 0);
}

TEST_F(AttitudeTest, LadderFollowsPitchAndDropsRungsOutsideTheWindow) {
  Pitch = 30; // the horizon on row 256: rungs at 20 and 15 degrees below are off the frame
  // With pitch 30, the ladder moves down 4 × 30 = 120 rows along with the horizon.
  DrawPitchLadder(240);
  EXPECT_TRUE(AllColour(ColourWhite, 200, 176, 280, 176)); // -20 degrees
  EXPECT_TRUE(AllColour(ColourWhite, 200, 216, 280, 216)); // -10 degrees
  EXPECT_EQ(CountLit(0, 0, 479, 175), 0);
}

TEST_F(AttitudeTest, FixedPointerTipInLevelFlight) {
  DrawBankScaleFixed(240);
  // The pointer is a triangle whose tip is at (240, 68), 68 pixels above the centre, with its base
  // on row 76.
  const auto pointer = Reference([] {
    DrawLine(240, 68, 245, 76, 15);
    DrawLine(245, 76, 236, 76, 15);
    DrawLine(236, 76, 240, 68, 15);
  });
  EXPECT_TRUE(RegionMatches(pointer, 230, 67, 250, 77));
  EXPECT_TRUE(AllColour(ColourWhite, 240, 53, 240, 66));   // zero tick
  EXPECT_TRUE(AllColour(ColourWhite, 236, 48, 244, 48));   // sky index
  EXPECT_TRUE(AllColour(ColourWhite, 310, 136, 337, 136)); // side bars
  EXPECT_TRUE(AllColour(ColourWhite, 144, 135, 169, 135));
}

TEST_F(AttitudeTest, FixedPointerAtBank30LiesByTheTick) {
  Bank = 30;
  DrawBankScaleFixed(240);
  // The tip at radius 68 on 300 degrees: (274 + 1, 77), just below the tick's end (275, 75).
  EXPECT_EQ(Pixel(275, 77), ColourWhite);
  EXPECT_EQ(Pixel(275, 75), ColourWhite);
}

// Banks near 90 degrees put a corner angle past 360: reduced, it reads inside the tables.
TEST_F(AttitudeTest, FixedPointerCornersNearBank90) {
  for (int16_t bank : {87, 88, 89, -89}) {
    SCOPED_TRACE(bank);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Bank = bank;
    DrawBankScaleFixed(240);
    // The lambda turns a radius r and an angle a in degrees into a pixel about (240, 136),
    // reducing a to 0..359 first. For bank 89, 274 + 89 = 363 becomes 3; for bank -89, 266 − 89 =
    // 177 stays as it is.
    auto at = [](int r, int a, int& x, int& y) {
      const int m = ((a % 360) + 360) % 360;
      x = static_cast<int>(240.0L + r * static_cast<long double>(CosDeg(m))) + 1;
      y = static_cast<int>(136.0L + r * static_cast<long double>(SinDeg(m)));
    };
    int tx, ty, ax, ay, bx, by;
    // The tip is at radius 68 on 270 + bank, and the base corners are at radius 60, 4 degrees
    // either side.
    at(68, 270 + bank, tx, ty);
    at(60, 274 + bank, ax, ay);
    at(60, 266 + bank, bx, by);
    EXPECT_EQ(Pixel(tx, ty), ColourWhite);
    EXPECT_EQ(Pixel(ax, ay), ColourWhite);
    EXPECT_EQ(Pixel(bx, by), ColourWhite);
  }
}

TEST_F(AttitudeTest, MovingScaleTurnsWithBankAndKeepsThePointer) {
  DrawBankScaleMoving(240);
  // At level, the moving scale's side bar is three rows thick, rows 135 to 137.
  EXPECT_TRUE(AllColour(ColourWhite, 311, 135, 336, 137)); // side bar, level
  EXPECT_TRUE(AllColour(ColourWhite, 240, 53, 240, 66));
  const auto pointer = Reference([] {
    DrawLine(240, 68, 244, 76, 15);
    DrawLine(244, 76, 236, 76, 15);
    DrawLine(236, 76, 240, 68, 15);
  });
  EXPECT_TRUE(RegionMatches(pointer, 230, 67, 250, 77));

  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  Bank = 30;
  DrawBankScaleMoving(240);
  // The zero tick turned 30 degrees clockwise about (240, 136): (0, -76) goes to (38, -65.8).
  EXPECT_GT(CountColour(ColourWhite, 276, 68, 280, 72), 0);
  // The pointer stays where it is while the scale turns.
  EXPECT_TRUE(RegionMatches(pointer, 230, 67, 250, 77));
}

TEST_F(AttitudeTest, AircraftReferenceShape) {
  // The parts sit around (240, 136): a fin rising from row 107, wings on row 136 at columns
  // 200–232 and 248–280, a ring whose bottom is row 148, and an empty centre pixel.
  DrawAircraftReference(240);
  EXPECT_TRUE(AllColour(ColourWhite, 240, 107, 240, 124)); // fin
  EXPECT_EQ(Pixel(240, 106), 0);
  EXPECT_TRUE(AllColour(ColourWhite, 238, 109, 242, 124));
  EXPECT_TRUE(AllColour(ColourWhite, 248, 136, 280, 136)); // wing
  EXPECT_EQ(Pixel(281, 136), 0);
  EXPECT_TRUE(AllColour(ColourWhite, 200, 136, 232, 136));
  EXPECT_TRUE(AllColour(ColourWhite, 237, 148, 243, 148)); // ring bottom
  EXPECT_EQ(Pixel(240, 136), 0);                           // open centre
  EXPECT_TRUE(AllColour(ColourWhite, 247, 133, 252, 133));
}

struct SlipCase {
  // centre is the expected ball column. The offset from 240 comes from slip minus zero, scaled by
  // sensitivity.
  int16_t slip, zero;
  uint8_t sensitivity;
  int centre;
};
void PrintTo(const SlipCase& c, std::ostream* os) {
  *os << "slip " << c.slip << " zero " << c.zero << " sensitivity " << int(c.sensitivity);
}
class SlipBall : public AttitudeTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(SlipBall, SitsAtItsOffset) {
  const SlipCase c = GetParam();
  Slip = c.slip;
  Settings.SlipZero = c.zero;
  Settings.SlipSensitivity = c.sensitivity;
  // The background is filled with 1 so that the ball's black inside, colour 0, can be told apart
  // from it.
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 1); // a non-black background
  DrawSlipBall(240);
  const int x = c.centre;
  // On row 261 the ball is black within 7 pixels of its centre and white at ±8. Its ring also
  // reaches rows 253 and 269.
  EXPECT_TRUE(AllColour(0, x - 7, 261, x + 7, 261));
  EXPECT_EQ(Pixel(x - 8, 261), ColourWhite);
  EXPECT_EQ(Pixel(x + 8, 261), ColourWhite);
  EXPECT_TRUE(AllColour(ColourWhite, x - 2, 253, x + 2, 253));
  EXPECT_TRUE(AllColour(ColourWhite, x - 2, 269, x + 2, 269));
  // Column x + 9 lies just outside the ring. It is white only where it coincides with one of the
  // reference lines at columns 229, 230, 250 and 251, which run from row 251 to 271.
  const bool reference = x + 9 == 229 || x + 9 == 230 || x + 9 == 250 || x + 9 == 251;
  EXPECT_EQ(Pixel(x + 9, 261), reference ? ColourWhite : 1);
  for (int rx : {229, 230, 250, 251}) EXPECT_TRUE(AllColour(ColourWhite, rx, 251, rx, 271)) << rx;
}

// At sensitivity 0 the offset is slip minus zero in pixels, so -20 gives 220 and 110 − 10 gives
// 340. Sensitivity 1 turns the same 100 into 150, giving 390. -500 stops at 90, 150 pixels left of
// centre.
INSTANTIATE_TEST_SUITE_P(Offsets, SlipBall,
                         ::testing::Values(SlipCase{0, 0, 0, 240}, SlipCase{-20, 0, 0, 220},
                                           SlipCase{110, 10, 1, 390}, SlipCase{110, 10, 0, 340},
                                           SlipCase{-500, 0, 0, 90}),
                         PrintedName());

TEST_F(AttitudeTest, TurnRateBarLimitsAtSeventyPixels) {
  // The bar grows 2 pixels per unit of turn rate from the centre column: -35 reaches column 171,
  // 70 left of 240, and 10 reaches column 259.
  TurnRate = -35;
  DrawTurnRateBar(240, 35);
  EXPECT_TRUE(AllColour(ColourMagenta, 171, 35, 179, 44));
  EXPECT_TRUE(AllColour(ColourMagenta, 182, 35, 241, 44));
  EXPECT_EQ(Pixel(170, 40), 0);
  EXPECT_EQ(Pixel(242, 40), 0);
  // The white marks at 180/181 and 299/300 lie 60 pixels either side of centre. The magenta span
  // breaks at 180 and 181, where the marks are.
  for (int x : {180, 181, 299, 300}) EXPECT_TRUE(AllColour(ColourWhite, x, 35, x, 44)) << x;
  // The bar and the marks fill only rows 35 to 44, ten rows down from the given top row 35.
  EXPECT_EQ(CountLit(0, 34, 479, 34), 0);
  EXPECT_EQ(CountLit(0, 45, 479, 45), 0);
}

TEST_F(AttitudeTest, TurnRateBarToTheRight) {
  TurnRate = 10;
  DrawTurnRateBar(240, 35);
  EXPECT_TRUE(AllColour(ColourMagenta, 239, 35, 259, 44));
  EXPECT_EQ(Pixel(260, 40), 0);
}

} // namespace
