// Text, built-in pictures and the checkered fill write whole runs; these are the pixel-by-
// pixel versions they replaced, kept as oracles. Both draw over the same patterned frame,
// at places inside the display, across each of its edges, past 65535 where the 16-bit
// positions wrap, and inside clipping boxes that cut glyphs, and must leave the same frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/Fonts.h"
#include "display/FrameBuffer.h"
#include "display/Image.h"
#include "display/Pictures.h"
#include "display/Primitives.h"
#include "display/Text.h"

namespace {

// ---- The pixel-by-pixel drawing, as it was ----
namespace oracle {

// Signed 32-bit bounds hold values a uint16_t box cannot, such as xlimit - 20 or 136 - halfband
// below zero, so such a box simply clips everything on that side.
struct ClipBox {
  int32_t xmin, xmax, ymin, ymax;
};
// Spans every uint16_t position, so PutClipped passes each pixel on to PutPixel.
constexpr ClipBox kWholeRange = {0, 0xFFFF, 0, 0xFFFF};

// All four bounds are inclusive; a box with a minimum above its maximum lets no pixel through.
void PutClipped(uint16_t x, uint16_t y, uint8_t colour, const ClipBox& box) {
  if (x >= box.xmin && x <= box.xmax && y >= box.ymin && y <= box.ymax) PutPixel(x, y, colour);
}

// Header fields are little-endian: first code at bytes 2-3, last code at 4-5, glyph height at byte
// 7.
struct ProportionalFont {
  explicit ProportionalFont(const uint8_t* t)
      : table(t), first(static_cast<uint16_t>(t[2] | t[3] << 8)),
        last(static_cast<uint16_t>(t[4] | t[5] << 8)), height(t[7]) {}
  bool Holds(unsigned char c) const { return c >= first && c <= last; }
  // Descriptors start at byte 8, four bytes per code counted from first; byte 1 is the width.
  const uint8_t* Descriptor(unsigned char c) const { return table + 8 + 4 * (c - first); }
  // Adds width + 1 for each held code, and skipped codes add nothing. The uint16_t total wraps
  // past 65535 just as the drawing's does.
  uint16_t Measure(const char* text) const {
    uint16_t total = 0;
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (Holds(c)) total = static_cast<uint16_t>(total + Descriptor(c)[1] + 1);
    }
    return total;
  }
  // Returns x after the last glyph's advance, wrapped to 16 bits, or the given x when no code is
  // held.
  uint16_t Draw(uint16_t x, uint16_t y, const char* text, uint8_t colour,
                const ClipBox& box) const {
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (!Holds(c)) continue;
      const uint8_t* d = Descriptor(c);
      const uint8_t width = d[1];
      // The bitmap offset is 24 bits from the table start: byte 0 high, byte 3 middle, byte 2 low.
      const uint8_t* row = table + (d[0] << 16 | d[3] << 8 | d[2]);
      // Rows are padded to whole bytes: a width of 11 reads 2 bytes per row, most significant bit
      // leftmost.
      const int rowBytes = (width + 7) / 8;
      for (int r = 0; r < height; ++r, row += rowBytes) {
        // Rows wrap at 65536, so a glyph started at y 65530 has its row 8 at y 2; the run version
        // must wrap the same way.
        const uint16_t py = static_cast<uint16_t>(y + r);
        for (int j = 0; j < rowBytes; ++j) {
          const uint8_t bits = row[j];
          for (int b = 0; bits && b < 8; ++b)
            if (bits & (0x80 >> b))
              PutClipped(static_cast<uint16_t>(x + 8 * j + b), py, colour, box);
        }
      }
      // One blank column follows every glyph, the last one included.
      x = static_cast<uint16_t>(x + width + 1);
    }
    return x;
  }
  const uint8_t* table;
  uint16_t first, last;
  uint8_t height;
};

// Sizes without a proportional table give nullptr, which the tests turn into drawing nothing.
const uint8_t* ProportionalTable(uint8_t size) {
  switch (size) {
  case 8:
    return FontProportional8;
  case 9:
    return FontProportional9;
  case 10:
    return FontProportional10;
  case 12:
    return FontProportional12;
  case 16:
    return FontProportional16;
  case 20:
    return FontProportional20;
  default:
    return nullptr;
  }
}

// DrawText: the start after alignment in left, the end returned.
uint16_t DrawAligned(const ProportionalFont& font, uint16_t x, uint16_t y, const char* text,
                     uint8_t align, uint8_t colour, const ClipBox& box, uint16_t& left) {
  // Align 1 starts at x and 2 ends at x. Every other value centres with half the total rounded
  // down: a total of 25 starts at x - 12.
  uint16_t start = x;
  if (align == 2)
    start = static_cast<uint16_t>(x - font.Measure(text));
  else if (align != 1)
    start = static_cast<uint16_t>(x - (font.Measure(text) >> 1));
  // The start is recorded before drawing, so left holds it even when every pixel is clipped.
  left = start;
  return font.Draw(start, y, text, colour, box);
}

// Cells are column-major: each column is bands bytes of eight rows each, with stride bytes per
// glyph and codes from space to last.
struct FixedFont {
  const uint8_t* glyphs;
  uint8_t columns, bands, stride;
  unsigned char last;
};

const FixedFont* SelectFixed(uint8_t size) {
  // The stride can exceed columns * bands: the 10-column cells use 20 of their 32 bytes, and the
  // unused tail is never read.
  static const FixedFont k8x16 = {FontFixed10, 8, 2, 16, '9'};
  static const FixedFont k10x16 = {FontFixed12, 10, 2, 32, 'Z'};
  static const FixedFont k16x24 = {FontFixed20, 16, 3, 48, '9'};
  static const FixedFont k23x32 = {FontFixed30, 23, 4, 92, '9'};
  switch (size) {
  case 10:
    return &k8x16;
  case 12:
    return &k10x16;
  case 20:
    return &k16x24;
  case 30:
    return &k23x32;
  default:
    return nullptr;
  }
}

void DrawCells(const FixedFont& font, uint16_t x, uint16_t y, const char* text, uint8_t colour,
               const ClipBox& box) {
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Codes below space or above last are skipped with no advance.
    if (c < ' ' || c > font.last) continue;
    const uint8_t* column = font.glyphs + (c - ' ') * font.stride;
    for (int k = 0; k < font.columns; ++k) {
      const uint16_t px = static_cast<uint16_t>(x + k);
      // column moves on per band, so after one column it points at the next column's first band.
      for (int band = 0; band < font.bands; ++band, ++column) {
        const uint8_t bits = *column;
        // Bit i of a band byte is row 8 * band + i, using the BitMasks table.
        for (int bit = 0; bits && bit < 8; ++bit)
          if (bits & BitMasks[bit])
            PutClipped(px, static_cast<uint16_t>(y + 8 * band + bit), colour, box);
      }
    }
    // Cells sit side by side with no gap.
    x = static_cast<uint16_t>(x + font.columns);
  }
}

// Width and height are little-endian at bytes 0-3. In each row's run list, a count n below 0x80
// copies the next n bytes, and n from 0x80 up repeats the next byte n - 0x80 times.
void DrawImage(uint16_t x0, uint16_t y0, const uint8_t* image) {
  const uint16_t width = static_cast<uint16_t>(image[0] | image[1] << 8);
  const uint16_t height = static_cast<uint16_t>(image[2] | image[3] << 8);
  const uint8_t* p = image + 4;
  for (uint32_t row = 0; row < height; ++row) {
    uint32_t x = 0;
    auto put = [&](uint8_t v) {
      // Positions are summed in 32 bits, so a pixel past 65535 is dropped rather than wrapped to
      // the left or top, unlike text.
      const uint32_t px = x0 + x++, py = y0 + row;
      if (px <= 0xFFFF && py <= 0xFFFF)
        PutPixel(static_cast<uint16_t>(px), static_cast<uint16_t>(py), v);
    };
    // A row ends only after a run brings x to or past the width. Overshooting pixels are still
    // drawn, and a literal run of 0 just consumes its count byte.
    do {
      const uint8_t n = *p++;
      if (n < 0x80) {
        for (uint8_t i = 0; i < n; ++i) put(*p++);
      } else {
        const uint8_t value = *p++;
        // 0xFF repeats the value 127 times; 0x80 writes nothing.
        for (uint8_t i = 0x80; i < n; ++i) put(value);
      }
    } while (x < width);
  }
}

// Fills every other pixel of each row straight into FrameBuffer, shifting by one column on
// alternate rows, then outlines the rectangle over the fill.
void FillRectChecker(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour) {
  auto offset = [](uint32_t x, uint32_t y) { return x + static_cast<uint32_t>(ScreenWidth) * y; };
  uint32_t phase = 0;
  // Rows stop once a row's first pixel lies at or past ScreenBytes. y is 32-bit, so a y1 of 65535
  // still ends the loop.
  for (uint32_t y = y0; y <= y1 && offset(x0, y) < static_cast<uint32_t>(ScreenBytes); ++y) {
    // x stays below x1, so column x1 can be written only through the phase shift on alternate
    // rows; offsets at or past ScreenBytes are dropped.
    for (uint32_t x = x0; x < x1; x += 2) {
      const uint32_t o = offset(x + phase, y);
      if (o < static_cast<uint32_t>(ScreenBytes)) FrameBuffer[o] = colour;
    }
    phase ^= 1;
  }
  // The outline is drawn in colour 0 whatever colour filled the inside.
  DrawRect(x0, y0, x1, y1, 0);
}

// The line walk of DrawLine, each point with its four neighbours through PutPixel.
void DrawThickLine(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour) {
  // Plots the point and its four neighbours, each coordinate wrapping in 16 bits, so x 0 also
  // paints x 65535.
  auto plot = [colour](uint16_t x, uint16_t y) {
    PutPixel(x, y, colour);
    PutPixel(static_cast<uint16_t>(x - 1), y, colour);
    PutPixel(static_cast<uint16_t>(x + 1), y, colour);
    PutPixel(x, static_cast<uint16_t>(y - 1), colour);
    PutPixel(x, static_cast<uint16_t>(y + 1), colour);
  };
  // Differences are taken as int16_t, so 0 to 65535 is a span of 1, and the line steps left rather
  // than across the whole range.
  const int32_t dx = AbsInt(static_cast<int16_t>(x1 - x0));
  const int32_t dy = AbsInt(static_cast<int16_t>(y1 - y0));
  // A step of 0xFFFF adds -1 modulo 65536.
  const uint16_t sx = static_cast<int16_t>(x0) > static_cast<int16_t>(x1) ? 0xFFFF : 1;
  const uint16_t sy = static_cast<int16_t>(y0) > static_cast<int16_t>(y1) ? 0xFFFF : 1;
  uint16_t x = x0, y = y0;
  // The longer axis steps at every point; the other steps only when the decision is positive.
  const bool flat = dx >= dy;
  int32_t decision = flat ? 2 * dy - dx : 2 * dx - dy;
  // Plots major span + 1 points, both ends included.
  for (int32_t i = 0; i <= (flat ? dx : dy); ++i) {
    plot(x, y);
    if (decision > 0) {
      if (flat)
        y = static_cast<uint16_t>(y + sy);
      else
        x = static_cast<uint16_t>(x + sx);
      decision += flat ? 2 * dy - 2 * dx : 2 * dx - 2 * dy;
    } else {
      decision += flat ? 2 * dy : 2 * dx;
    }
    if (flat)
      x = static_cast<uint16_t>(x + sx);
    else
      y = static_cast<uint16_t>(y + sy);
  }
}

} // namespace oracle

// Every byte 1..255 in one text, so each table's every glyph and every skipped code shows.
std::string AllCodes() {
  std::string s;
  for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

// Places around each edge of the display and past 65535.
constexpr uint16_t Xs[] = {0, 1, 6, 233, 455, 470, 478, 479, 480, 600, 65500, 65530, 65535};
// The values at 65500 and above wrap past 65535 once a glyph's height is added.
constexpr uint16_t Ys[] = {0, 3, 120, 250, 262, 271, 272, 65500, 65530, 65535};

class RunWritingIdentity : public ::testing::Test {
protected:
  // Bytes after the frame that the drawing under test must leave as they were.
  static constexpr int Guard = 4096;
  RunWritingIdentity() {
    // A background that differs from byte to byte and row to row, so a pixel written at a wrong
    // place or skipped shows in the comparison.
    for (size_t i = 0; i < pattern_.size(); ++i)
      pattern_[i] = static_cast<uint8_t>(i * 13 + i / 480);
  }
  // FrameBuffer would otherwise still point into this fixture's vectors after they are freed.
  void TearDown() override { FrameBuffer = nullptr; }

  // The oracle's and the new drawing's frames (and guard bytes past the frame) agree.
  ::testing::AssertionResult Same(const std::function<void()>& old,
                                  const std::function<void()>& now) {
    // Both drawings start from the same pattern, each in its own copy, with FrameBuffer pointed at
    // the copy being drawn.
    oldFrame_ = pattern_;
    FrameBuffer = oldFrame_.data();
    old();
    newFrame_ = pattern_;
    FrameBuffer = newFrame_.data();
    now();
    FrameBuffer = nullptr;
    // Only the new drawing's guard is checked; the frames themselves are compared next.
    if (std::memcmp(newFrame_.data() + ScreenBytes, pattern_.data() + ScreenBytes, Guard) != 0)
      return ::testing::AssertionFailure() << "a write past the frame";
    if (std::memcmp(oldFrame_.data(), newFrame_.data(), ScreenBytes) == 0)
      return ::testing::AssertionSuccess();
    // On a mismatch, the first differing byte is reported as an (x, y) position.
    for (int i = 0; i < ScreenBytes; ++i) {
      if (oldFrame_[i] != newFrame_[i]) {
        return ::testing::AssertionFailure()
               << "first difference at (" << i % ScreenWidth << ", " << i / ScreenWidth << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // One pattern covers the frame and the guard bytes after it.
  std::vector<uint8_t> pattern_ = std::vector<uint8_t>(ScreenBytes + Guard);
  std::vector<uint8_t> oldFrame_, newFrame_;
};

TEST_F(RunWritingIdentity, ProportionalTextEverySizeAlignmentAndPlace) {
  const std::string all = AllCodes();
  // Short texts for the places, the whole code range at a few.
  const std::string texts[] = {"AW", "Mg%", "0123456789", all.substr(31, 40), all.substr(70)};
  // Size 11 has no table and align 7 centres, covering both fallbacks.
  for (uint8_t size : {8, 9, 10, 11, 12, 16, 20}) {
    for (uint8_t align : {0, 1, 2, 7}) {
      for (uint16_t x : Xs) {
        for (uint16_t y : Ys) {
          for (const std::string& t : texts) {
            uint16_t oldEnd = 0, oldLeft = 0, newEnd = 0;
            const bool same = Same(
                [&] {
                  const uint8_t* table = oracle::ProportionalTable(size);
                  // Without a table the extent stays at x on both sides, which DrawText must also
                  // report.
                  oldLeft = oldEnd = x;
                  if (table) {
                    oldEnd = oracle::DrawAligned(oracle::ProportionalFont(table), x, y, t.c_str(),
                                                 align, 249, oracle::kWholeRange, oldLeft);
                  }
                },
                [&] { newEnd = DrawText(x, y, t.c_str(), size, align, 249); });
            ASSERT_TRUE(same) << "size " << int{size} << " align " << int{align} << " at " << x
                              << ", " << y << " text " << t.size() << " bytes";
            // The returned end and the TextEndX and TextLeftX globals must all match the oracle.
            ASSERT_EQ(newEnd, oldEnd);
            ASSERT_EQ(TextEndX, oldEnd);
            ASSERT_EQ(TextLeftX, oldLeft);
          }
        }
      }
    }
  }
}

// Every start column from where a glyph's runs first reach the right edge of the display
// or wrap past 65535.
TEST_F(RunWritingIdentity, ProportionalTextAtEveryColumnNearTheEdges) {
  for (uint8_t size : {8, 20}) {
    for (int x = 440; x <= 480; ++x) {
      // Each column 440..480 is tried as is and shifted to 65495..65535, where the text runs
      // across the 16-bit wrap.
      for (int x16 : {x, 65535 - 480 + x}) {
        ASSERT_TRUE(Same(
            [&] {
              uint16_t left;
              oracle::DrawAligned(oracle::ProportionalFont(oracle::ProportionalTable(size)),
                                  static_cast<uint16_t>(x16), 100, "W@M#", 1, 15,
                                  oracle::kWholeRange, left);
            },
            [&] { DrawText(static_cast<uint16_t>(x16), 100, "W@M#", size, 1, 15); }))
            << "size " << int{size} << " at " << x16;
      }
    }
  }
}

TEST_F(RunWritingIdentity, FixedCellsEverySizeAndPlace) {
  const std::string texts[] = {" 0123456789", "-+.:/ABCXYZ", AllCodes()};
  // Size 16 has no fixed cells, so both sides must draw nothing.
  for (uint8_t size : {10, 12, 20, 30, 16}) {
    for (uint16_t x : Xs) {
      for (uint16_t y : Ys) {
        for (const std::string& t : texts) {
          ASSERT_TRUE(Same(
              [&] {
                if (const oracle::FixedFont* f = oracle::SelectFixed(size))
                  oracle::DrawCells(*f, x, y, t.c_str(), 251, oracle::kWholeRange);
              },
              [&] { DrawFixedText(x, y, t.c_str(), size, 251); }))
              << "size " << int{size} << " at " << x << ", " << y;
        }
      }
    }
  }
}

// Boxes that cut glyphs on every side, lie outside the display, are empty or reversed.
struct Box {
  uint16_t xmin, xmax, ymin, ymax;
};
// Whole range, cuts inside glyphs, a single column and a single row, reversed boxes, boxes beyond
// the display and one at the top of the 16-bit range.
constexpr Box Boxes[] = {{0, 0xFFFF, 0, 0xFFFF},  {3, 17, 5, 12},       {100, 100, 0, 271},
                         {0, 479, 130, 130},      {470, 600, 260, 300}, {20, 10, 0, 271},
                         {0, 479, 50, 40},        {500, 900, 0, 271},   {0, 65535, 280, 65535},
                         {65530, 65535, 0, 65535}};

TEST_F(RunWritingIdentity, ClippedFixedCellsAndTapeDigits) {
  const char* text = "-0123456789";
  for (uint8_t size : {10, 12, 20, 30}) {
    for (const Box& b : Boxes) {
      for (uint16_t x : {0, 5, 90, 470, 65530}) {
        for (uint16_t y : {0, 4, 125, 265, 65530}) {
          ASSERT_TRUE(Same(
              [&] {
                oracle::DrawCells(*oracle::SelectFixed(size), x, y, text, 15,
                                  oracle::ClipBox{b.xmin, b.xmax, b.ymin, b.ymax});
              },
              [&] { DrawFixedTextClipped(x, y, text, size, 15, b.xmin, b.xmax, b.ymin, b.ymax); }))
              << "size " << int{size} << " box " << b.xmin << ".." << b.xmax << " x " << b.ymin
              << ".." << b.ymax << " at " << x << ", " << y;
        }
      }
      // DrawDigits16ClipRows draws the size-12 cells with only the box's rows applied.
      ASSERT_TRUE(Same(
          [&] {
            oracle::DrawCells(*oracle::SelectFixed(12), 20, 100, text, 252,
                              oracle::ClipBox{0, 0xFFFF, b.ymin, b.ymax});
          },
          [&] { DrawDigits16ClipRows(20, 100, text, 252, b.ymin, b.ymax); }));
    }
  }
  // The band is rows 136 - halfband to 136 + halfband. From halfband 137 on, its top bound is
  // negative, which the int32_t box holds.
  for (int halfband = 0; halfband <= 255; halfband += 3) {
    for (uint16_t y : {100, 120, 130, 150}) {
      ASSERT_TRUE(Same(
          [&] {
            oracle::DrawCells(*oracle::SelectFixed(20), 60, y, "0123456789", 15,
                              oracle::ClipBox{0, 0xFFFF, 136 - halfband, 136 + halfband});
          },
          [&] { DrawDigits24InBand(60, y, "0123456789", static_cast<uint8_t>(halfband)); }))
          << "halfband " << halfband << " at row " << y;
    }
  }
}

TEST_F(RunWritingIdentity, TapeLabelsAgainstEveryLimit) {
  for (const char* text : {"N", "NNE", "WSW", "035", "330"}) {
    for (uint16_t xlimit : {0, 10, 19, 20, 75, 90, 200, 352, 416, 479, 600}) {
      for (uint16_t x : {60, 70, 74, 80, 150, 340, 400, 470, 65530}) {
        // Preset extent values that DrawTapeLabel must leave untouched.
        const uint16_t leftBefore = TextLeftX = 11, endBefore = TextEndX = 22;
        ASSERT_TRUE(Same(
            [&] {
              uint16_t left;
              // The label is centred in the size-9 font and kept to columns 70..xlimit - 20, so a
              // limit below 90 leaves a reversed box.
              oracle::DrawAligned(oracle::ProportionalFont(FontProportional9), x, 3, text, 0, 15,
                                  oracle::ClipBox{70, xlimit - 20, 0, 0xFFFF}, left);
            },
            [&] { DrawTapeLabel(x, 3, text, xlimit); }))
            << text << " at " << x << " limit " << xlimit;
        ASSERT_EQ(TextLeftX, leftBefore);
        ASSERT_EQ(TextEndX, endBefore);
      }
    }
  }
}

TEST_F(RunWritingIdentity, EveryBuiltInPictureEverywhere) {
  // Every column from which a picture reaches the right edge, and the places of Xs.
  std::vector<uint16_t> xs(Xs, Xs + sizeof Xs / sizeof Xs[0]);
  for (uint16_t x = 420; x < 480; ++x) xs.push_back(x);
  for (uint16_t p = 0; p < BuiltInPictureCount; ++p) {
    const uint8_t* data = BuiltInPictures[p].Data;
    for (uint16_t x : xs) {
      for (uint16_t y : Ys) {
        ASSERT_TRUE(Same([&] { oracle::DrawImage(x, y, data); }, [&] { DrawImage(x, y, data); }))
            << BuiltInPictures[p].Name << " at " << x << ", " << y;
      }
    }
  }
}

// A picture whose runs overshoot its width and the display's edge, and literal runs of 0.
TEST_F(RunWritingIdentity, PictureRunsPastTheWidth) {
  // 5 x 4: row 0 runs of 3 and 4 (7 pixels), row 1 a literal run of none and a run of 5,
  // row 2 a run of 127, row 3 a literal run of 127.
  const uint8_t picture[] = {5, 0, 4,    0,    0x83, 247,  0x04, 1,   2,
                             3, 4, 0x00, 0x85, 249,  0xFF, 250,  0x7F};
  std::vector<uint8_t> data(picture, picture + sizeof picture);
  // Supplies the 127 literal bytes of row 3.
  for (int i = 0; i < 127; ++i) data.push_back(static_cast<uint8_t>(i));
  for (uint16_t x : {0, 300, 470, 479, 480, 65535}) {
    for (uint16_t y : {0, 269, 270, 271, 65535}) {
      ASSERT_TRUE(Same([&] { oracle::DrawImage(x, y, data.data()); },
                       [&] { DrawImage(x, y, data.data()); }))
          << "at " << x << ", " << y;
    }
  }
}

// Thick lines between points on, beside and just off every edge, and wrapped below 0.
TEST_F(RunWritingIdentity, ThickLinesAcrossTheEdges) {
  // Every pairing of these points, 6561 lines, covers endpoints on, next to and off each edge and
  // at 65535.
  static constexpr uint16_t Lx[] = {0, 1, 2, 240, 477, 478, 479, 480, 65535};
  static constexpr uint16_t Ly[] = {0, 1, 2, 136, 269, 270, 271, 272, 65535};
  for (uint16_t ax : Lx) {
    for (uint16_t ay : Ly) {
      for (uint16_t bx : Lx) {
        for (uint16_t by : Ly) {
          ASSERT_TRUE(Same([&] { oracle::DrawThickLine(ax, ay, bx, by, 248); },
                           [&] { DrawThickLine(ax, ay, bx, by, 248); }))
              << ax << ", " << ay << " to " << bx << ", " << by;
        }
      }
    }
  }
}

TEST_F(RunWritingIdentity, CheckeredFillsOfEveryShape) {
  // Includes reversed corners, single pixels, a column run down to 65535 and a row out to 65535.
  static constexpr struct {
    uint16_t x0, y0, x1, y1;
  } Rects[] = {{0, 26, 40, 245},   {107, 35, 215, 245},  {127, 35, 215, 245}, {0, 0, 479, 271},
               {5, 5, 6, 6},       {5, 5, 5, 9},         {9, 5, 5, 9},        {5, 9, 9, 5},
               {400, 10, 600, 20}, {470, 260, 500, 300}, {0, 271, 479, 271},  {1, 200, 2, 65535},
               {0, 0, 65535, 3},   {60000, 0, 65535, 1}, {0, 272, 100, 280},  {13, 40, 31, 120},
               {13, 40, 30, 121},  {100, 270, 479, 271}, {479, 271, 479, 271}};
  for (const auto& r : Rects) {
    // Colour 0 is also the outline's colour.
    for (uint8_t colour : {0, 15, 255}) {
      ASSERT_TRUE(Same([&] { oracle::FillRectChecker(r.x0, r.y0, r.x1, r.y1, colour); },
                       [&] { FillRectChecker(r.x0, r.y0, r.x1, r.y1, colour); }))
          << r.x0 << ", " << r.y0 << " to " << r.x1 << ", " << r.y1;
    }
  }
}

} // namespace
