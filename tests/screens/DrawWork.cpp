// Counting wrappers of the display kit's drawing entry points (linked with --wrap).
#include "tests/screens/DrawWork.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The single record that every wrapper below adds to; a test zeroes it with ResetDrawWork before
// the pass it measures and reads it afterwards.
DrawWork CountedDrawWork;

namespace {

// Counts the integer positions from one coordinate to the other, inclusive and in either order:
// Span(10, 4) is |10 - 4| + 1 = 7, and equal ends give 1, so a one-pixel line still counts one
// pixel. The int difference is taken before the widening to uint64_t.
uint64_t Span(int a, int b) {
  return static_cast<uint64_t>(std::abs(a - b)) + 1;
}

// Each wrapper calls this exactly once before it forwards, so Calls rises by one per kit call.
// Text wrappers pass zero pixels together with the string, and its strlen is added to Glyphs. A
// null text adds no glyphs.
void Count(uint64_t pixels, const char* text = nullptr) {
  ++CountedDrawWork.Calls;
  CountedDrawWork.Pixels += pixels;
  if (text) CountedDrawWork.Glyphs += std::strlen(text);
}

} // namespace

// The names are the kit's functions as the linker sees them.
extern "C" {
// These are the kit's own functions under the "__real_" prefix that --wrap gives them. A call to a
// mangled name reaches the matching "__wrap_" function, and that function reaches the kit through
// these. The suffix letters are the Itanium encoding of the parameters (t unsigned short, s short,
// h unsigned char, PKc const char*), so each declared parameter list has to agree with its suffix.
void __real__Z8DrawLinetttth(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z13DrawThickLinetttth(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z9DrawHLinettth(uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z9DrawVLinettth(uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z8DrawRecttttth(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z8FillRecttttth(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z15FillRectCheckertttth(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z10DrawCirclettth(uint16_t, uint16_t, uint16_t, uint8_t);
void __real__Z7DrawArctttssh(uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t);
void __real__Z11FillArcBandttttssh(uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t,
                                   uint8_t);
void __real__Z19FillArcBandMirroredttttssh(uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t,
                                           uint8_t);
uint16_t __real__Z8DrawTextttPKchhh(uint16_t, uint16_t, const char*, uint8_t, uint8_t, uint8_t);
void __real__Z13DrawFixedTextttPKchh(uint16_t, uint16_t, const char*, uint8_t, uint8_t);
void __real__Z20DrawFixedTextClippedttPKchhtttt(uint16_t, uint16_t, const char*, uint8_t, uint8_t,
                                                uint16_t, uint16_t, uint16_t, uint16_t);
void __real__Z13DrawTapeLabelttPKct(uint16_t, uint16_t, const char*, uint16_t);
void __real__Z18DrawDigits24InBandttPKch(uint16_t, uint16_t, const char*, uint8_t);
void __real__Z20DrawDigits16ClipRowsttPKchtt(uint16_t, uint16_t, const char*, uint8_t, uint16_t,
                                             uint16_t);

// A line counts the span of its longer axis: (0, 0) to (9, 3) counts max(10, 4) = 10 pixels.
void __wrap__Z8DrawLinetttth(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t c) {
  Count(std::max(Span(x0, x1), Span(y0, y1)));
  __real__Z8DrawLinetttth(x0, y0, x1, y1, c);
}
void __wrap__Z13DrawThickLinetttth(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t c) {
  // A thick line counts three times the estimate of the thin line with the same ends.
  Count(3 * std::max(Span(x0, x1), Span(y0, y1)));
  __real__Z13DrawThickLinetttth(x0, y0, x1, y1, c);
}
void __wrap__Z9DrawHLinettth(uint16_t x0, uint16_t x1, uint16_t y, uint8_t c) {
  // Here the first two parameters are the x ends and the third is the row.
  Count(Span(x0, x1));
  __real__Z9DrawHLinettth(x0, x1, y, c);
}
void __wrap__Z9DrawVLinettth(uint16_t y0, uint16_t y1, uint16_t x, uint8_t c) {
  // Here the first two parameters are the y ends and the third is the column.
  Count(Span(y0, y1));
  __real__Z9DrawVLinettth(y0, y1, x, c);
}
void __wrap__Z8DrawRecttttth(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t c) {
  // An outline counts twice the width plus the height, so each corner is counted twice: (0, 0) to
  // (9, 4) counts 2 * (10 + 5) = 30.
  Count(2 * (Span(x0, x1) + Span(y0, y1)));
  __real__Z8DrawRecttttth(x0, y0, x1, y1, c);
}
void __wrap__Z8FillRecttttth(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t c) {
  // A fill counts the area: (0, 0) to (9, 4) counts 10 * 5 = 50.
  Count(Span(x0, x1) * Span(y0, y1));
  __real__Z8FillRecttttth(x0, y0, x1, y1, c);
}
void __wrap__Z15FillRectCheckertttth(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                                     uint8_t c) {
  // The checker fill counts the whole area, exactly as FillRect does.
  Count(Span(x0, x1) * Span(y0, y1));
  __real__Z15FillRectCheckertttth(x0, y0, x1, y1, c);
}
void __wrap__Z10DrawCirclettth(uint16_t cx, uint16_t cy, uint16_t r, uint8_t c) {
  // The radius is widened before the multiplication, so r = 10 counts 7 * 10 + 1 = 71 with no
  // 16-bit overflow.
  Count(7 * uint64_t{r} + 1);
  __real__Z10DrawCirclettth(cx, cy, r, c);
}
void __wrap__Z7DrawArctttssh(uint16_t cx, uint16_t cy, uint16_t r, int16_t a0, int16_t a1,
                             uint8_t c) {
  // An arc counts its angle span times a factor that grows by one every 50 pixels of radius. With
  // integer division, r = 120 gives a factor of 3, and a0 = 0, a1 = 90 then counts 91 * 3 = 273.
  Count(Span(a0, a1) * (uint64_t{r} / 50 + 1));
  __real__Z7DrawArctttssh(cx, cy, r, a0, a1, c);
}
void __wrap__Z11FillArcBandttttssh(uint16_t cx, uint16_t cy, uint16_t w, uint16_t r, int16_t a0,
                                   int16_t a1, uint8_t c) {
  // A band counts its angle span times its width plus one. The radius r plays no part in the
  // count.
  Count(Span(a0, a1) * (uint64_t{w} + 1));
  __real__Z11FillArcBandttttssh(cx, cy, w, r, a0, a1, c);
}
void __wrap__Z19FillArcBandMirroredttttssh(uint16_t cx, uint16_t cy, uint16_t w, uint16_t r,
                                           int16_t a0, int16_t a1, uint8_t c) {
  Count(Span(a0, a1) * (uint64_t{w} + 1));
  __real__Z19FillArcBandMirroredttttssh(cx, cy, w, r, a0, a1, c);
}
uint16_t __wrap__Z8DrawTextttPKchhh(uint16_t x, uint16_t y, const char* t, uint8_t size,
                                    uint8_t align, uint8_t c) {
  // A text counts no pixels, only its characters. The kit's return value is passed back unchanged
  // for callers that place the next text from it.
  Count(0, t);
  return __real__Z8DrawTextttPKchhh(x, y, t, size, align, c);
}
void __wrap__Z13DrawFixedTextttPKchh(uint16_t x, uint16_t y, const char* t, uint8_t size,
                                     uint8_t c) {
  Count(0, t);
  __real__Z13DrawFixedTextttPKchh(x, y, t, size, c);
}
void __wrap__Z20DrawFixedTextClippedttPKchhtttt(uint16_t x, uint16_t y, const char* t, uint8_t size,
                                                uint8_t c, uint16_t x0, uint16_t x1, uint16_t y0,
                                                uint16_t y1) {
  // The clip box is not used in the count: the length of the whole string is added even when part
  // of it is clipped.
  Count(0, t);
  __real__Z20DrawFixedTextClippedttPKchhtttt(x, y, t, size, c, x0, x1, y0, y1);
}
void __wrap__Z13DrawTapeLabelttPKct(uint16_t x, uint16_t y, const char* t, uint16_t limit) {
  // The limit argument does not shorten the count either: Glyphs gains the full strlen.
  Count(0, t);
  __real__Z13DrawTapeLabelttPKct(x, y, t, limit);
}
void __wrap__Z18DrawDigits24InBandttPKch(uint16_t x, uint16_t y, const char* t, uint8_t half) {
  Count(0, t);
  __real__Z18DrawDigits24InBandttPKch(x, y, t, half);
}
void __wrap__Z20DrawDigits16ClipRowsttPKchtt(uint16_t x, uint16_t y, const char* t, uint8_t c,
                                             uint16_t y0, uint16_t y1) {
  Count(0, t);
  __real__Z20DrawDigits16ClipRowsttPKchtt(x, y, t, c, y0, y1);
}
}
