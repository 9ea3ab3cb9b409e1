// The horizon painted by rows is the horizon the column painter drew, pixel for pixel: the
// column painter is kept here as the oracle, and both paint every degree of bank at a
// range of pitches, in the full-width and the split window, over a frame that already
// holds a pattern, so that the pixels neither should touch are checked too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "display/FrameBuffer.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Trig.h"
#include "instrument/SettingsRecord.h"
#include "screens/AttitudeIndicator.h"

namespace {

// ---- The column painter, as it was ----
namespace oracle {

constexpr int CentreY = 136;
constexpr int LastRow = ScreenHeight - 1;

uint8_t GroundColour() {
  return Settings.GroundColor == 1 ? 254 : 253;
}

int16_t BankAngle() {
  return Bank >= -360 && Bank <= 360 ? Bank : static_cast<int16_t>(Bank % 360);
}

int16_t PitchOffset4() {
  int32_t p = 4 * static_cast<int32_t>(Pitch);
  if (p > 2000) p = 2000;
  if (p < -2000) p = -2000;
  return static_cast<int16_t>(p);
}

void TurnAboutCentre(int16_t x, int16_t y, float c, float s, uint16_t cx, int16_t* outX,
                     int16_t* outY) {
  uint16_t rx, ry;
  RotatePoint(x, y, c, s, &rx, &ry);
  *outX = static_cast<int16_t>(cx + rx);
  *outY = static_cast<int16_t>(CentreY + ry);
}

void FillColumn(int x, int y0, int y1, uint8_t colour) {
  if (FrameBuffer == nullptr || x < 0 || x >= ScreenWidth) return;
  if (y0 < 0) y0 = 0;
  if (y1 > LastRow) y1 = LastRow;
  uint8_t* p = FrameBuffer + x + ScreenWidth * y0;
  for (int y = y0; y <= y1; ++y, p += ScreenWidth) *p = colour;
}

void FillRow(int y, int x0, int x1, uint8_t colour) {
  if (FrameBuffer == nullptr || y < 0 || y > LastRow) return;
  if (x0 < 0) x0 = 0;
  if (x1 >= ScreenWidth) x1 = ScreenWidth - 1;
  if (x0 > x1) return;
  std::memset(FrameBuffer + x0 + ScreenWidth * y, colour, static_cast<size_t>(x1 - x0 + 1));
}

uint8_t SideColourAt(int x, int y, uint16_t cx, float c, float s) {
  const long double e =
      -static_cast<long double>(x - cx) * s + static_cast<long double>(y - CentreY) * c;
  return e < static_cast<long double>(PitchOffset4()) ? ColourBlue : GroundColour();
}

void PaintByColumns(int xMax, uint16_t cx, float c, float s) {
  const uint8_t above = c > 0 ? ColourBlue : GroundColour();
  const uint8_t below = c > 0 ? GroundColour() : ColourBlue;
  const int n = RasterPointCount;
  for (int i = 0; i < n; ++i) {
    const int x = RasterX[i], y = RasterY[i];
    if (y > 0) FillColumn(x, 0, y - 1, above);
    FillColumn(x, y, LastRow, below);
  }
  const int first = RasterX[0] <= RasterX[n - 1] ? 0 : n - 1;
  const int last = n - 1 - first;
  auto sideBeyond = [&](int end, int column) {
    if (RasterY[end] == 0) return below;
    if (RasterY[end] == LastRow) return above;
    return SideColourAt(column, CentreY, cx, c, s);
  };
  if (RasterX[first] > 0) {
    const uint8_t colour = sideBeyond(first, 0);
    for (int x = 0; x < RasterX[first]; ++x) FillColumn(x, 0, LastRow, colour);
  }
  if (RasterX[last] < xMax) {
    const uint8_t colour = sideBeyond(last, xMax);
    for (int x = RasterX[last] + 1; x <= xMax; ++x) FillColumn(x, 0, LastRow, colour);
  }
}

void PaintByRows(int xMax, uint16_t cx, float c, float s) {
  const uint8_t left = s > 0 ? GroundColour() : ColourBlue;
  const uint8_t right = s > 0 ? ColourBlue : GroundColour();
  const int n = RasterPointCount;
  for (int i = 0; i < n; ++i) {
    const int x = RasterX[i], y = RasterY[i];
    if (x > 0) FillRow(y, 0, x - 1, left);
    FillRow(y, x, xMax, right);
  }
  const int first = RasterY[0] <= RasterY[n - 1] ? 0 : n - 1;
  const int last = n - 1 - first;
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

void DrawHorizon(uint16_t cx, uint16_t xMax) {
  AllocateRasterPoints();
  if (xMax > ScreenWidth - 1) xMax = ScreenWidth - 1;
  const int16_t bank = BankAngle();
  const float c = CosDeg(bank), s = SinDeg(bank);
  int16_t x0, y0, x1, y1;
  TurnAboutCentre(-300, PitchOffset4(), c, s, cx, &x0, &y0);
  TurnAboutCentre(300, PitchOffset4(), c, s, cx, &x1, &y1);
  if (!ClipLine(x0, y0, x1, y1)) {
    FillScreen(Pitch < 0 ? GroundColour() : ColourBlue);
    return;
  }
  const int16_t cx0 = ClippedX0, cy0 = ClippedY0, cx1 = ClippedX1, cy1 = ClippedY1;
  RasteriseLineToPoints(cx0, cy0, cx1, cy1);
  if (AbsInt(cx1 - cx0) >= AbsInt(cy1 - cy0))
    PaintByColumns(xMax, cx, c, s);
  else
    PaintByRows(xMax, cx, c, s);
  DrawLine(cx0, cy0, cx1, cy1, 15);
}

} // namespace oracle

// The two windows of the layouts, and three whose line's clipping edge lies beyond or
// short of the window's last column.
struct Window {
  uint16_t cx, xMax;
  int16_t clipRight;
};
constexpr Window Windows[] = {
    {240, 479, 480}, {170, 352, 353}, {170, 352, 480}, {100, 200, 320}, {240, 479, 300}};

class HorizonIdentity : public ::testing::Test {
protected:
  void SetUp() override {
    BuildTrigTables();
    SetFactoryDefaults();
    AllocateRasterPoints();
    // Every byte value, in a pattern that differs from row to row.
    for (int i = 0; i < ScreenBytes; ++i) pattern_[i] = static_cast<uint8_t>(i * 7 + i / 480);
  }
  void TearDown() override {
    FrameBuffer = nullptr;
    ClipRight = ScreenWidth;
    Pitch = Bank = 0;
  }

  // Both painters over the pattern give the same frame and the same point list.
  bool Same(const Window& w) {
    ClipRight = w.clipRight;
    old_ = pattern_;
    FrameBuffer = old_.data();
    oracle::DrawHorizon(w.cx, w.xMax);
    const uint16_t oldCount = RasterPointCount;
    now_ = pattern_;
    FrameBuffer = now_.data();
    DrawHorizon(w.cx, w.xMax);
    FrameBuffer = nullptr;
    return oldCount == RasterPointCount && old_ == now_;
  }

  std::vector<uint8_t> pattern_ = std::vector<uint8_t>(ScreenBytes);
  std::vector<uint8_t> old_, now_;
};

// Every degree of bank at pitches from below the window to above it, in every window:
// about 14,000 attitudes.
TEST_F(HorizonIdentity, EveryDegreeOfBankAtManyPitches) {
  static constexpr int16_t Pitches[] = {-70, -40, -33, -20, -9, -1, 0, 2, 7, 15, 28, 34, 45, 69};
  for (const Window& w : Windows) {
    int differing = 0, first = 1000;
    for (int16_t pitch : Pitches) {
      for (int bank = -180; bank <= 180; ++bank) {
        Pitch = pitch;
        Bank = static_cast<int16_t>(bank);
        if (!Same(w)) {
          ++differing;
          if (first == 1000) first = bank;
        }
      }
    }
    EXPECT_EQ(differing, 0) << "window cx " << w.cx << " xMax " << w.xMax << ", first bank "
                            << first;
  }
}

// Readings far outside the gauges' ranges: banks reduced by whole turns, pitches saturated.
TEST_F(HorizonIdentity, WildReadings) {
  static constexpr struct {
    int16_t pitch, bank;
  } Cases[] = {{0, 360},     {3, -360},     {5, 361},    {-5, -361}, {10, 725},
               {-12, -1000}, {0, 32767},    {0, -32768}, {500, 30},  {-500, -30},
               {32767, 0},   {-32768, 180}, {20, 90},    {-20, -90}, {0, 270}};
  for (const Window& w : Windows) {
    for (const auto& c : Cases) {
      Pitch = c.pitch;
      Bank = c.bank;
      EXPECT_TRUE(Same(w)) << "pitch " << c.pitch << " bank " << c.bank << " cx " << w.cx;
    }
  }
}

TEST_F(HorizonIdentity, GreenGroundAndEveryTenthDegree) {
  Settings.GroundColor = 1;
  int differing = 0;
  for (int pitch = -35; pitch <= 35; pitch += 5) {
    for (int bank = -180; bank < 180; bank += 10) {
      Pitch = static_cast<int16_t>(pitch);
      Bank = static_cast<int16_t>(bank);
      differing += !Same(Windows[0]);
    }
  }
  EXPECT_EQ(differing, 0);
}

} // namespace
