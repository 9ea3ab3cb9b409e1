// Drawing primitives into FrameBuffer.
//
// PutPixel clips to the display and everything shaped (lines, circles, arcs, ring sectors)
// draws through it, or writes directly where every pixel it sets is known to lie on the
// display (a thick line's point with its four neighbours). The horizontal and vertical runs and the
// rectangles built from them write straight into the buffer without clipping, so a coordinate past
// the right edge wraps onto the next row; but no write ever lands past the buffer's end, and with
// no FrameBuffer at all every write is dropped.
#include "display/Primitives.h"

#include <bit>
#include <cstring>

#include "display/FrameBuffer.h"
#include "display/PaletteColours.h"
#include "display/Trig.h"

int16_t ClipRight = ScreenWidth;
int16_t ClippedX0 = 0, ClippedY0 = 0, ClippedX1 = 0, ClippedY1 = 0;

void ResetPrimitives() {
  ClipRight = ScreenWidth;
  ClippedX0 = ClippedY0 = ClippedX1 = ClippedY1 = 0;
}

namespace {

// An unclipped write: kept only inside the buffer.
inline void WriteAt(uint32_t offset, uint8_t colour) {
  if (FrameBuffer != nullptr && offset < static_cast<uint32_t>(ScreenBytes))
    FrameBuffer[offset] = colour;
}

inline uint32_t OffsetOf(uint32_t x, uint32_t y) {
  return x + static_cast<uint32_t>(ScreenWidth) * y;
}

// Coordinates that wrapped below 0 stand for negative positions in the 16-bit arithmetic
// of the lines, so differences and directions are taken as signed 16-bit values.
inline int32_t Signed16(uint16_t v) {
  return static_cast<int16_t>(v);
}

// Bresenham walk from (x0, y0) to (x1, y1), both ends included; plot(x, y) per pixel.
template <typename Plot>
void WalkLine(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, Plot plot) {
  const int32_t dx = AbsInt(static_cast<int16_t>(x1 - x0));
  const int32_t dy = AbsInt(static_cast<int16_t>(y1 - y0));
  const uint16_t sx = Signed16(x0) > Signed16(x1) ? uint16_t(0xFFFF) : uint16_t(1);
  const uint16_t sy = Signed16(y0) > Signed16(y1) ? uint16_t(0xFFFF) : uint16_t(1);
  uint16_t x = x0, y = y0;
  if (dx >= dy) {
    int32_t decision = 2 * dy - dx;
    for (int32_t i = 0; i <= dx; ++i) {
      plot(x, y);
      if (decision > 0) {
        y = static_cast<uint16_t>(y + sy);
        decision += 2 * dy - 2 * dx;
      } else {
        decision += 2 * dy;
      }
      x = static_cast<uint16_t>(x + sx);
    }
  } else {
    int32_t decision = 2 * dx - dy;
    for (int32_t i = 0; i <= dy; ++i) {
      plot(x, y);
      if (decision > 0) {
        x = static_cast<uint16_t>(x + sx);
        decision += 2 * dx - 2 * dy;
      } else {
        decision += 2 * dx;
      }
      y = static_cast<uint16_t>(y + sy);
    }
  }
}

// colour into p[0], p[2], p[4], ... below p[length], sixteen bytes at a time (two words
// loaded and stored together are markedly faster here than one at a time).
void StippleRun(uint8_t* p, uint32_t length, uint8_t colour) {
  static_assert(std::endian::native == std::endian::little, "byte 0 is a word's low byte");
  constexpr uint64_t EveryOther = 0x00FF00FF00FF00FFull; // the bytes 0, 2, 4 and 6 of a word
  const uint64_t set = EveryOther & (0x0101010101010101ull * colour);
  uint32_t i = 0;
  for (; i + 16 <= length; i += 16) {
    uint64_t words[2];
    std::memcpy(words, p + i, 16);
    words[0] = (words[0] & ~EveryOther) | set;
    words[1] = (words[1] & ~EveryOther) | set;
    std::memcpy(p + i, words, 16);
  }
  for (; i < length; i += 2) p[i] = colour;
}

inline uint16_t Offset16(uint16_t base, int32_t delta) {
  return static_cast<uint16_t>(base + delta);
}

// trunc(value x r), the offset of a point at radius r along a tabled sine or cosine.
inline int32_t Scaled(float unit, int32_t r) {
  return static_cast<int32_t>(unit * static_cast<float>(r));
}

// Ring sector; mirror -1 reflects x about cx.
void FillBand(uint16_t cx, uint16_t cy, uint16_t width, uint16_t r, int16_t a0, int16_t a1,
              uint8_t colour, int32_t mirror) {
  const int32_t inner = static_cast<int32_t>(r) - static_cast<int32_t>(width);
  for (int32_t a = a0; a < a1; ++a) {
    const float c = CosDeg(static_cast<int16_t>(a)), s = SinDeg(static_cast<int16_t>(a));
    DrawThickLine(Offset16(cx, mirror * Scaled(c, r)), Offset16(cy, Scaled(s, r)),
                  Offset16(cx, mirror * Scaled(c, inner)), Offset16(cy, Scaled(s, inner)), colour);
  }
}

} // namespace

int32_t AbsInt(int32_t v) {
  // Negated in unsigned arithmetic: the most negative value stays as it is, without overflow.
  return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
}

void DrawLine(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour) {
  WalkLine(x0, y0, x1, y1, [colour](uint16_t x, uint16_t y) { PutPixel(x, y, colour); });
}

void DrawThickLine(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour) {
  WalkLine(x0, y0, x1, y1, [colour](uint16_t x, uint16_t y) {
    // A point with its four neighbours on the display: no pixel needs its own check.
    if (FrameBuffer != nullptr && x >= 1 && x <= ScreenWidth - 2 && y >= 1 &&
        y <= ScreenHeight - 2) {
      uint8_t* const p = FrameBuffer + OffsetOf(x, y);
      p[0] = p[-1] = p[1] = p[-ScreenWidth] = p[ScreenWidth] = colour;
      return;
    }
    PutPixel(x, y, colour);
    PutPixel(static_cast<uint16_t>(x - 1), y, colour);
    PutPixel(static_cast<uint16_t>(x + 1), y, colour);
    PutPixel(x, static_cast<uint16_t>(y - 1), colour);
    PutPixel(x, static_cast<uint16_t>(y + 1), colour);
  });
}

void DrawHLine(uint16_t x0, uint16_t x1, uint16_t y, uint8_t colour) {
  if (x0 > x1 || FrameBuffer == nullptr) return;
  const uint32_t first = OffsetOf(x0, y);
  if (first >= static_cast<uint32_t>(ScreenBytes)) return;
  uint32_t last = OffsetOf(x1, y);
  if (last >= static_cast<uint32_t>(ScreenBytes)) last = ScreenBytes - 1;
  std::memset(FrameBuffer + first, colour, last - first + 1);
}

void DrawVLine(uint16_t y0, uint16_t y1, uint16_t x, uint8_t colour) {
  for (uint32_t y = y0; y <= y1; ++y) {
    const uint32_t offset = OffsetOf(x, y);
    if (offset >= static_cast<uint32_t>(ScreenBytes)) return;
    WriteAt(offset, colour);
  }
}

uint8_t ComputeOutCode(int16_t x, int16_t y) {
  uint8_t code = 0;
  if (y >= ScreenHeight)
    code = 1;
  else if (y < 0)
    code = 2;
  if (x >= ClipRight)
    code |= 4;
  else if (x < 0)
    code |= 8;
  return code;
}

uint8_t ClipLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  uint8_t code0 = ComputeOutCode(x0, y0);
  uint8_t code1 = ComputeOutCode(x1, y1);
  // Each move puts one end on an edge; a segment needs at most four. The cap only guards
  // against a right bound at or below 0, where no area is left and the ends would be moved
  // back and forth between the left and right edges.
  for (int moves = 0; moves < 8 && ClipRight > 0; ++moves) {
    if ((code0 | code1) == 0) {
      ClippedX0 = x0, ClippedY0 = y0, ClippedX1 = x1, ClippedY1 = y1;
      return 1;
    }
    if ((code0 & code1) != 0) break;
    const uint8_t code = code0 != 0 ? code0 : code1;
    // 64-bit products: a difference of two 16-bit values times another overflows 32 bits.
    // The divisor is never 0: the other end lies on the inner side of the chosen edge.
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    int64_t x, y;
    if (code & 1) {
      x = x0 + dx * (ScreenHeight - y0) / dy;
      y = ScreenHeight - 1;
    } else if (code & 2) {
      x = x0 + dx * (0 - y0) / dy;
      y = 0;
    } else if (code & 4) {
      y = y0 + dy * (ClipRight - x0) / dx;
      x = ClipRight - 1;
    } else {
      y = y0 + dy * (0 - x0) / dx;
      x = 0;
    }
    if (code == code0) {
      x0 = static_cast<int16_t>(x), y0 = static_cast<int16_t>(y);
      code0 = ComputeOutCode(x0, y0);
    } else {
      x1 = static_cast<int16_t>(x), y1 = static_cast<int16_t>(y);
      code1 = ComputeOutCode(x1, y1);
    }
  }
  ClippedX0 = ClippedY0 = ClippedX1 = ClippedY1 = 0;
  return 0;
}

void DrawRect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour) {
  if (y0 == y1) return;
  DrawVLine(y0, y1, x0, colour);
  DrawHLine(x0, x1, y0, colour);
  DrawVLine(y0, y1, x1, colour);
  DrawHLine(x0, x1, y1, colour);
}

void FillRect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour) {
  if (y0 >= y1) return;
  for (uint32_t y = y0; y <= y1; ++y) DrawHLine(x0, x1, static_cast<uint16_t>(y), colour);
}

void FillRectChecker(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour) {
  // Every other pixel of x0 + phase .. x1 - 1 + phase, the phase alternating by row; the
  // pixels between keep what is under them.
  const uint32_t count = x1 > x0 ? (x1 - x0 + 1u) / 2 : 0;
  uint32_t phase = 0;
  for (uint32_t y = y0; y <= y1 && OffsetOf(x0, y) < static_cast<uint32_t>(ScreenBytes); ++y) {
    if (count != 0 && FrameBuffer != nullptr) {
      const uint32_t first = OffsetOf(x0 + phase, y);
      uint32_t last = first + 2 * (count - 1);
      if (last >= static_cast<uint32_t>(ScreenBytes)) last = ScreenBytes - 1;
      if (first <= last) StippleRun(FrameBuffer + first, last - first + 1, colour);
    }
    phase ^= 1;
  }
  DrawRect(x0, y0, x1, y1, ColourBlack);
}

namespace {

// The offset (x, y) mirrored into the circle's eight octants, no point drawn twice.
void PlotCirclePoints(uint16_t cx, uint16_t cy, uint16_t x, uint16_t y, uint8_t colour) {
  auto plot = [colour](uint32_t px, uint32_t py) {
    PutPixel(static_cast<uint16_t>(px), static_cast<uint16_t>(py), colour);
  };
  if (x == 0) {
    plot(cx, cy + y), plot(cx, cy - y), plot(cx + y, cy), plot(cx - y, cy);
  } else if (x == y) {
    plot(cx + x, cy + y), plot(cx - x, cy + y), plot(cx + x, cy - y), plot(cx - x, cy - y);
  } else if (x < y) {
    plot(cx + x, cy + y), plot(cx - x, cy + y), plot(cx + x, cy - y), plot(cx - x, cy - y);
    plot(cx + y, cy + x), plot(cx - y, cy + x), plot(cx + y, cy - x), plot(cx - y, cy - x);
  }
}

} // namespace

void DrawCircle(uint16_t cx, uint16_t cy, uint16_t r, uint8_t colour) {
  int16_t x = 0;
  int16_t y = static_cast<int16_t>(r);
  int16_t d = static_cast<int16_t>((5 - 4 * static_cast<int32_t>(r)) / 4);
  PlotCirclePoints(cx, cy, static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour);
  while (x < y) {
    ++x;
    if (d < 0) {
      d = static_cast<int16_t>(d + 2 * x + 1);
    } else {
      --y;
      d = static_cast<int16_t>(d + 2 * (x - y) + 1);
    }
    PlotCirclePoints(cx, cy, static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour);
  }
}

// An empty or reversed range (a0 >= a1) draws nothing.
void DrawArc(uint16_t cx, uint16_t cy, uint16_t r, int16_t a0, int16_t a1, uint8_t colour) {
  for (int32_t a = a0; a < a1; ++a) {
    PutPixel(Offset16(cx, Scaled(CosDeg(static_cast<int16_t>(a)), r)),
             Offset16(cy, Scaled(SinDeg(static_cast<int16_t>(a)), r)), colour);
  }
}

void FillArcBand(uint16_t cx, uint16_t cy, uint16_t width, uint16_t r, int16_t a0, int16_t a1,
                 uint8_t colour) {
  FillBand(cx, cy, width, r, a0, a1, colour, 1);
}

void FillArcBandMirrored(uint16_t cx, uint16_t cy, uint16_t width, uint16_t r, int16_t a0,
                         int16_t a1, uint8_t colour) {
  FillBand(cx, cy, width, r, a0, a1, colour, -1);
}

void FillScreen(uint8_t colour) {
  if (FrameBuffer != nullptr) std::memset(FrameBuffer, colour, ScreenBytes);
}

void ClearScreen() {
  FillScreen(ColourBlack);
}

void CopyBackgroundToScreen() {
  if (FrameBuffer != nullptr) std::memcpy(FrameBuffer, BackgroundBuffer, ScreenBytes);
}

void ClearBackground() {
  std::memset(BackgroundBuffer, 0, ScreenBytes);
}
