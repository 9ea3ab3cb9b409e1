// The attitude indicator of the flight screens.
//
// Points turned by the bank angle are computed the way the instrument's processor does it,
// in extended precision (long double) from the tabled single-precision sine and cosine,
// and truncated toward zero; that is what puts, for one, the fixed bank pointer's tip on
// (cx, 68) in level flight.
#include "screens/AttitudeIndicator.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "display/FrameBuffer.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Saturate.h"
#include "display/Trig.h"
#include "instrument/SettingsRecord.h"

int16_t Pitch = 0;
int16_t Bank = 0;
int16_t Slip = 0;
int16_t TurnRate = 0;

uint16_t* RasterX = nullptr;
uint16_t* RasterY = nullptr;
uint16_t RasterPointCount = 0;

namespace {

constexpr uint8_t SkyColour = ColourBlue;
constexpr int CentreY = 136;
constexpr int LastRow = ScreenHeight - 1;

uint8_t GroundColour() {
  return Settings.GroundColor == 1 ? ColourDarkGreen : ColourBrown;
}

// The bank angle for the tables: inside -360..360 as it stands (the tables hold separate
// entries for negative angles), anything beyond reduced by whole turns.
int16_t BankAngle() {
  return static_cast<int16_t>(ReduceWholeTurns(Bank));
}

// Four pixels per degree of pitch, saturated far outside the window so that a wild
// reading keeps its sign instead of wrapping.
int16_t PitchOffset4() {
  int32_t p = 4 * static_cast<int32_t>(Pitch);
  if (p > 2000) p = 2000;
  if (p < -2000) p = -2000;
  return static_cast<int16_t>(p);
}

int16_t TruncToI16(long double v) {
  return Saturate<int16_t>(v);
}

// A point given relative to (cx, 136) turned by the bank angle, back in screen coordinates.
void TurnAboutCentre(int16_t x, int16_t y, float c, float s, uint16_t cx, int16_t* outX,
                     int16_t* outY) {
  uint16_t rx, ry;
  RotatePoint(x, y, c, s, &rx, &ry);
  *outX = static_cast<int16_t>(cx + rx);
  *outY = static_cast<int16_t>(CentreY + ry);
}

// The painters' runs of rows: row y from column x0 to x1 (inclusive) in one colour, each
// run held back while the next one continues it in the same colour, so that the rows of a
// full-width window wholly on one side go to the frame as one block.
class RowRuns {
public:
  RowRuns() = default;
  RowRuns(const RowRuns&) = delete;
  RowRuns& operator=(const RowRuns&) = delete;
  ~RowRuns() { Flush(); }

  void Fill(int y, int x0, int x1, uint8_t colour) {
    if (FrameBuffer == nullptr || y < 0 || y > LastRow) return;
    if (x0 < 0) x0 = 0;
    if (x1 >= ScreenWidth) x1 = ScreenWidth - 1;
    if (x0 > x1) return;
    const size_t start = static_cast<size_t>(x0 + ScreenWidth * y);
    const size_t length = static_cast<size_t>(x1 - x0 + 1);
    if (length_ != 0 && colour == colour_ && start_ + length_ == start) {
      length_ += length;
      return;
    }
    Flush();
    start_ = start, length_ = length, colour_ = colour;
  }

private:
  void Flush() {
    if (length_ != 0) std::memset(FrameBuffer + start_, colour_, length_);
    length_ = 0;
  }

  size_t start_ = 0, length_ = 0;
  uint8_t colour_ = 0;
};

// Sky or ground of one pixel by the horizon's side test; used only for a region whose
// side the line's end does not tell (never reached with the layouts' geometry).
uint8_t SideColourAt(int x, int y, uint16_t cx, float c, float s) {
  const long double e =
      -static_cast<long double>(x - cx) * s + static_cast<long double>(y - CentreY) * c;
  return e < static_cast<long double>(PitchOffset4()) ? SkyColour : GroundColour();
}

// Paints the window 0..xMax x 0..271 from the rasterised horizon when the line runs across
// more columns than rows: within the line's columns a pixel lies above the line while its
// row is above that column's point; columns beyond the line's ends lie wholly on one side.
// Each row is painted as at most four runs, whatever the bank.
void PaintAroundFlatLine(int xMax, uint16_t cx, float c, float s) {
  // Moving down raises the side test by cos(bank): above the line is sky while it is > 0.
  const uint8_t above = c > 0 ? SkyColour : GroundColour();
  const uint8_t below = c > 0 ? GroundColour() : SkyColour;
  const int n = RasterPointCount;
  const int first = RasterX[0] <= RasterX[n - 1] ? 0 : n - 1;
  const int last = n - 1 - first;
  const int xa = RasterX[first], xb = RasterX[last];
  // Beyond an end on the top edge the line runs above the window, on the bottom edge below.
  auto sideBeyond = [&](int end, int column) {
    if (RasterY[end] == 0) return below;
    if (RasterY[end] == LastRow) return above;
    return SideColourAt(column, CentreY, cx, c, s);
  };
  const uint8_t leftColour = xa > 0 ? sideBeyond(first, 0) : above;
  const uint8_t rightColour = xb < xMax ? sideBeyond(last, xMax) : above;
  // The line's points on or above each row: those columns are below the line there. One
  // point per column, and the rows move one way along the line, so they are a run at the
  // end where the line is highest.
  int onOrAbove[ScreenHeight] = {};
  for (int i = 0; i < n; ++i)
    if (RasterY[i] <= LastRow) ++onOrAbove[RasterY[i]];
  const bool fallsRight = RasterY[first] <= RasterY[last];
  RowRuns runs;
  auto FillRow = [&runs](int y, int x0, int x1, uint8_t colour) { runs.Fill(y, x0, x1, colour); };
  int count = 0;
  for (int y = 0; y <= LastRow; ++y) {
    count += onOrAbove[y];
    if (xa > 0) FillRow(y, 0, xa - 1, leftColour);
    if (fallsRight) {
      FillRow(y, xa, xa + count - 1, below);
      FillRow(y, xa + count, xb, above);
    } else {
      FillRow(y, xa, xb - count, above);
      FillRow(y, xb - count + 1, xb, below);
    }
    if (xb < xMax) FillRow(y, xb + 1, xMax, rightColour);
  }
}

// As PaintAroundFlatLine for a line that runs across more rows than columns: each row is
// split at its point, rows beyond the ends lie wholly on one side.
void PaintAroundSteepLine(int xMax, uint16_t cx, float c, float s) {
  // Moving right raises the side test by -sin(bank): right of the line is sky while
  // sin(bank) > 0.
  const uint8_t left = s > 0 ? GroundColour() : SkyColour;
  const uint8_t right = s > 0 ? SkyColour : GroundColour();
  RowRuns runs;
  auto FillRow = [&runs](int y, int x0, int x1, uint8_t colour) { runs.Fill(y, x0, x1, colour); };
  const int n = RasterPointCount;
  for (int i = 0; i < n; ++i) {
    const int x = RasterX[i], y = RasterY[i];
    if (x > 0) FillRow(y, 0, x - 1, left);
    FillRow(y, x, xMax, right);
  }
  const int first = RasterY[0] <= RasterY[n - 1] ? 0 : n - 1;
  const int last = n - 1 - first;
  // Beyond an end on the left edge the line runs left of the window, on the right edge right.
  auto sideBeyond = [&](int end, int row) {
    if (RasterX[end] == 0) return right;
    if (RasterX[end] == xMax) return left;
    return SideColourAt(xMax / 2, row, cx, c, s);
  };
  if (RasterY[first] > 0) {
    const uint8_t colour = sideBeyond(first, 0);
    for (int y = 0; y < RasterY[first]; ++y) FillRow(y, 0, xMax, colour);
  }
  if (RasterY[last] < LastRow) {
    const uint8_t colour = sideBeyond(last, LastRow);
    for (int y = RasterY[last] + 1; y <= LastRow; ++y) FillRow(y, 0, xMax, colour);
  }
}

// One of the bank scale's ticks, in level-flight coordinates relative to (cx, 136) for x
// and absolute rows for y.
struct BankTick {
  int16_t x0, y0, x1, y1;
};
constexpr BankTick BankTicks[] = {
    {14, 62, 13, 67},   {26, 65, 24, 70},    {41, 65, 35, 75},   {54, 82, 50, 86},
    {71, 95, 61, 100},  {-14, 62, -13, 67},  {-26, 65, -24, 70}, {-41, 65, -36, 75},
    {-54, 82, -50, 86}, {-71, 95, -61, 101},
};

// Half widths of the sky index, rows 48 to 54.
constexpr int SkyIndexTop = 48;
constexpr int SkyIndexHalfWidth[] = {4, 3, 3, 2, 2, 1, 1};

// A point at radius r on the screen angle a (0..359) from (cx, 136), each coordinate
// truncated, in extended precision.
void PointOnBankCircle(uint16_t cx, int r, int a, int16_t* x, int16_t* y) {
  const float c = CosDeg(static_cast<int16_t>(a)), s = SinDeg(static_cast<int16_t>(a));
  *x = TruncToI16(static_cast<long double>(cx) + static_cast<long double>(r) * c);
  *y = TruncToI16(static_cast<long double>(CentreY) + static_cast<long double>(r) * s);
}

void DrawOutlineTriangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawLine(x0, y0, x1, y1, ColourWhite);
  DrawLine(x1, y1, x2, y2, ColourWhite);
  DrawLine(x2, y2, x0, y0, ColourWhite);
}

// The fixed pointer of the moving scale: tip (cx, 68), base (cx - 4..cx + 4, 76).
void DrawFixedPointer(uint16_t cx) {
  DrawOutlineTriangle(cx, 68, cx + 4, 76, cx - 4, 76);
}

// A line given for the level picture, turned by the bank about (cx, 136) and clipped to
// the window.
void DrawRollRotatedLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour,
                         uint16_t cx) {
  const int16_t bank = BankAngle();
  const float c = CosDeg(bank), s = SinDeg(bank);
  int16_t ax, ay, bx, by;
  TurnAboutCentre(static_cast<int16_t>(x0 - cx), static_cast<int16_t>(y0 - CentreY), c, s, cx, &ax,
                  &ay);
  TurnAboutCentre(static_cast<int16_t>(x1 - cx), static_cast<int16_t>(y1 - CentreY), c, s, cx, &bx,
                  &by);
  if (ClipLine(ax, ay, bx, by)) DrawLine(ClippedX0, ClippedY0, ClippedX1, ClippedY1, colour);
}

} // namespace

void AllocateRasterPoints() {
  if (RasterX == nullptr) RasterX = new uint16_t[RasterPointCapacity]();
  if (RasterY == nullptr) RasterY = new uint16_t[RasterPointCapacity]();
}

void RotatePoint(int16_t x, int16_t y, float cos, float sin, uint16_t* outX, uint16_t* outY) {
  const long double lx = x, ly = y;
  *outX = static_cast<uint16_t>(TruncToI16(lx * cos - ly * sin));
  *outY = static_cast<uint16_t>(TruncToI16(lx * sin + ly * cos));
}

void RasteriseLineToPoints(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  AllocateRasterPoints();
  // The same walk as DrawLine, so the painted split matches the line drawn over it.
  const int32_t dx = AbsInt(x1 - x0), dy = AbsInt(y1 - y0);
  const int sx = x0 > x1 ? -1 : 1, sy = y0 > y1 ? -1 : 1;
  int32_t x = x0, y = y0;
  const int32_t steps = dx >= dy ? dx : dy;
  int32_t decision = dx >= dy ? 2 * dy - dx : 2 * dx - dy;
  uint16_t count = 0;
  for (int32_t i = 0; i <= steps && count < RasterPointCapacity; ++i) {
    RasterX[count] = static_cast<uint16_t>(x);
    RasterY[count] = static_cast<uint16_t>(y);
    ++count;
    if (dx >= dy) {
      if (decision > 0) {
        y += sy;
        decision += 2 * dy - 2 * dx;
      } else {
        decision += 2 * dy;
      }
      x += sx;
    } else {
      if (decision > 0) {
        x += sx;
        decision += 2 * dx - 2 * dy;
      } else {
        decision += 2 * dx;
      }
      y += sy;
    }
  }
  RasterPointCount = count;
}

void DrawHorizon(uint16_t cx, uint16_t xMax) {
  AllocateRasterPoints();
  if (xMax > ScreenWidth - 1) xMax = ScreenWidth - 1;
  const int16_t bank = BankAngle();
  const float c = CosDeg(bank), s = SinDeg(bank);
  int16_t x0, y0, x1, y1;
  TurnAboutCentre(-300, PitchOffset4(), c, s, cx, &x0, &y0);
  TurnAboutCentre(300, PitchOffset4(), c, s, cx, &x1, &y1);
  if (!ClipLine(x0, y0, x1, y1)) {
    FillScreen(Pitch < 0 ? GroundColour() : SkyColour);
    return;
  }
  const int16_t cx0 = ClippedX0, cy0 = ClippedY0, cx1 = ClippedX1, cy1 = ClippedY1;
  RasteriseLineToPoints(cx0, cy0, cx1, cy1);
  if (AbsInt(cx1 - cx0) >= AbsInt(cy1 - cy0))
    PaintAroundFlatLine(xMax, cx, c, s);
  else
    PaintAroundSteepLine(xMax, cx, c, s);
  DrawLine(cx0, cy0, cx1, cy1, ColourWhite);
}

void DrawPitchLadder(uint16_t cx) {
  static constexpr int16_t Offsets[] = {-20, -15, -10, -5, 5, 10, 15, 20};
  const int16_t bank = BankAngle();
  const float c = CosDeg(bank), s = SinDeg(bank);
  const int16_t pitch4 = PitchOffset4();
  for (int16_t p : Offsets) {
    const bool longRung = p == -20 || p == -10 || p == 10 || p == 20;
    const int16_t h = longRung ? 40 : 20;
    const int16_t y = static_cast<int16_t>(4 * p + pitch4);
    int16_t x0, y0, x1, y1;
    TurnAboutCentre(static_cast<int16_t>(-h), y, c, s, cx, &x0, &y0);
    TurnAboutCentre(h, y, c, s, cx, &x1, &y1);
    if (!ClipLine(x0, y0, x1, y1)) continue;
    const int16_t ends[2][2] = {{ClippedX0, ClippedY0}, {ClippedX1, ClippedY1}};
    DrawLine(ends[0][0], ends[0][1], ends[1][0], ends[1][1], ColourWhite);
    if (!longRung) continue;
    // End ticks point toward the horizon.
    const int16_t a = static_cast<int16_t>(p < 0 ? bank + 90 : bank - 90);
    const int16_t ta = static_cast<int16_t>(ReduceWholeTurns(a));
    const float tc = CosDeg(ta), ts = SinDeg(ta);
    for (const auto& end : ends) {
      const int16_t tx = TruncToI16(static_cast<long double>(end[0]) + 10.0L * tc);
      const int16_t ty = TruncToI16(static_cast<long double>(end[1]) + 10.0L * ts);
      if (ClipLine(end[0], end[1], tx, ty))
        DrawLine(ClippedX0, ClippedY0, ClippedX1, ClippedY1, ColourWhite);
    }
  }
}

void DrawBankScaleFixed(uint16_t cx) {
  // Side bars.
  for (int side = -1; side <= 1; side += 2) {
    const int inner = cx + side * 71, outer = cx + side * 96;
    const int lo = side < 0 ? outer : inner, hi = side < 0 ? inner : outer;
    DrawHLine(lo, hi, 135, ColourWhite);
    DrawHLine(lo, hi, 137, ColourWhite);
    DrawHLine(side < 0 ? cx - 97 : cx + 70, side < 0 ? cx - 70 : cx + 97, 136, ColourWhite);
  }
  // Sky index and zero tick.
  for (int r = 0; r < 7; ++r)
    DrawHLine(cx - SkyIndexHalfWidth[r], cx + SkyIndexHalfWidth[r], SkyIndexTop + r, ColourWhite);
  DrawVLine(53, 66, cx, ColourWhite);
  for (const BankTick& t : BankTicks) DrawLine(cx + t.x0, t.y0, cx + t.x1, t.y1, ColourWhite);

  // The pointer turns with the bank; its corner angles are reduced like the tip's, so a
  // bank near 90 degrees still reads inside the tables.
  const int a = Modulo360(270 + Bank);
  int16_t tx, ty, ax, ay, bx, by;
  PointOnBankCircle(cx, 68, a, &tx, &ty);
  PointOnBankCircle(cx, 60, Modulo360(a + 4), &ax, &ay);
  PointOnBankCircle(cx, 60, Modulo360(a - 4), &bx, &by);
  DrawOutlineTriangle(tx + 1, ty, ax + 1, ay, bx + 1, by);
}

void DrawBankScaleMoving(uint16_t cx) {
  const int16_t c = static_cast<int16_t>(cx);
  for (int side = -1; side <= 1; side += 2) {
    DrawRollRotatedLine(c + side * 70, 136, c + side * 97, 136, ColourWhite, cx);
    for (int k = 71; k <= 96; ++k)
      DrawRollRotatedLine(c + side * k, 135, c + side * k, 137, ColourWhite, cx);
  }
  for (int r = 0; r < 7; ++r) {
    const int16_t w = SkyIndexHalfWidth[r];
    DrawRollRotatedLine(c - w, SkyIndexTop + r, c + w, SkyIndexTop + r, ColourWhite, cx);
  }
  // Vertical strokes through the sky index close the gaps the turned rows leave.
  for (int k = -4; k <= 4; ++k) {
    int bottom = SkyIndexTop;
    for (int r = 0; r < 7; ++r)
      if (SkyIndexHalfWidth[r] >= (k < 0 ? -k : k)) bottom = SkyIndexTop + r;
    DrawRollRotatedLine(c + k, SkyIndexTop, c + k, bottom, ColourWhite, cx);
  }
  DrawRollRotatedLine(c, 53, c, 66, ColourWhite, cx);
  for (const BankTick& t : BankTicks)
    DrawRollRotatedLine(c + t.x0, t.y0, c + t.x1, t.y1, ColourWhite, cx);
  DrawFixedPointer(cx);
}

void DrawAircraftReference(uint16_t cx) {
  // Ring: full rows at the top and bottom, then two side runs per row.
  static constexpr struct {
    int16_t upper, lower, halfWidth;
  } RingRows[] = {{124, 148, 3}, {125, 147, 5}, {126, 146, 7}, {127, 145, 8}, {128, 144, 9}};
  for (const auto& r : RingRows) {
    DrawHLine(cx - r.halfWidth, cx + r.halfWidth, r.upper, ColourWhite);
    DrawHLine(cx - r.halfWidth, cx + r.halfWidth, r.lower, ColourWhite);
  }
  static constexpr struct {
    int16_t upper, lower, from, to;
  } RingSides[] = {{129, 143, 3, 10},
                   {130, 142, 4, 10},
                   {131, 141, 6, 11},
                   {132, 140, 7, 11},
                   {133, 139, 7, 12}};
  for (const auto& r : RingSides) {
    for (int16_t y : {r.upper, r.lower}) {
      DrawHLine(cx - r.to, cx - r.from, y, ColourWhite);
      DrawHLine(cx + r.from, cx + r.to, y, ColourWhite);
    }
  }
  // Fin.
  DrawVLine(107, 124, cx, ColourWhite);
  DrawVLine(108, 124, cx - 1, ColourWhite);
  DrawVLine(108, 124, cx + 1, ColourWhite);
  DrawVLine(109, 124, cx - 2, ColourWhite);
  DrawVLine(109, 124, cx + 2, ColourWhite);
  // Wings.
  static constexpr struct {
    int16_t row, reach;
  } Wings[] = {{134, 38}, {138, 38}, {135, 39}, {137, 39}, {136, 40}};
  for (const auto& w : Wings) {
    DrawHLine(cx - w.reach, cx - 8, w.row, ColourWhite);
    DrawHLine(cx + 8, cx + w.reach, w.row, ColourWhite);
  }
}

void DrawSlipBall(uint16_t cx) {
  int32_t d = static_cast<int32_t>(Slip) - Settings.SlipZero;
  if (Settings.SlipSensitivity == 1) d *= 2;
  if (d > 150) d = 150;
  if (d < -150) d = -150;
  const int bx = cx + d;
  static constexpr int BodyHalfWidth[] = {2, 4, 5, 6, 6, 7, 7, 7, 7, 7, 6, 6, 5, 4, 2};
  for (int r = 0; r < 15; ++r)
    DrawHLine(bx - BodyHalfWidth[r], bx + BodyHalfWidth[r], 254 + r, ColourBlack);
  // Outline, radius 8, as single pixels: rows 253 and 269 a run, the others a pair each.
  DrawHLine(bx - 2, bx + 2, 253, ColourWhite);
  DrawHLine(bx - 2, bx + 2, 269, ColourWhite);
  static constexpr struct {
    int16_t dy;
    int16_t dx[2];
  } Outline[] = {{1, {3, 4}}, {2, {5, 5}}, {3, {6, 6}}, {4, {7, 7}},
                 {5, {7, 7}}, {6, {8, 8}}, {7, {8, 8}}, {8, {8, 8}}};
  for (const auto& o : Outline) {
    for (int16_t y : {static_cast<int16_t>(253 + o.dy), static_cast<int16_t>(269 - o.dy)}) {
      for (int16_t dx : o.dx) {
        PutPixel(bx - dx, y, ColourWhite);
        PutPixel(bx + dx, y, ColourWhite);
      }
    }
  }
  for (int x : {cx - 11, cx - 10, cx + 10, cx + 11}) DrawVLine(251, 271, x, ColourWhite);
}

void DrawTurnRateBar(uint16_t cx, uint16_t y) {
  int32_t w = 2 * static_cast<int32_t>(TurnRate);
  if (w > 70) w = 70;
  if (w < -70) w = -70;
  const int32_t n = w < 0 ? -w : w;
  for (int32_t i = 0; i < n; ++i)
    DrawVLine(y, y + 9, TurnRate >= 0 ? cx + i : cx - i, ColourMagenta);
  for (int x = cx - 1; x <= cx + 1; ++x) DrawVLine(y, y + 9, x, ColourMagenta);
  for (int x : {cx + 59, cx + 60, cx - 59, cx - 60}) DrawVLine(y, y + 9, x, ColourWhite);
}

void PowerOnAttitudeIndicator() {
  Pitch = 0;
  Bank = 0;
  AllocateRasterPoints();
}

void ResetAttitudeIndicator() {
  Pitch = Bank = Slip = TurnRate = 0;
  for (uint16_t* points : {RasterX, RasterY})
    if (points) std::memset(points, 0, RasterPointCapacity * sizeof *points);
  RasterPointCount = 0;
}
