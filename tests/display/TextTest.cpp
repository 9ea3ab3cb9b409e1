// The font tables (layout and metrics) and the text drawing functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/Fonts.h"
#include "display/Text.h"
#include "support/FrameFixture.h"

namespace {

// ---- Reading the tables by their documented layout, independently of the drawing ----

struct ProportionalMetrics {
  uint8_t size;
  const uint8_t* table;
  const uint32_t* bytes;
  int first, last, height, digitWidth, oneWidth, spaceWidth, minWidth, maxWidth;
};

const ProportionalMetrics kProportional[] = {
    {8, FontProportional8, &FontProportional8Bytes, 0, 255, 16, 8, 7, 4, 3, 14},
    {9, FontProportional9, &FontProportional9Bytes, 32, 127, 19, 9, 9, 4, 4, 16},
    {10, FontProportional10, &FontProportional10Bytes, 0, 255, 21, 11, 11, 5, 4, 21},
    {12, FontProportional12, &FontProportional12Bytes, 32, 127, 24, 12, 12, 6, 5, 21},
    {16, FontProportional16, &FontProportional16Bytes, 32, 127, 33, 16, 16, 8, 7, 27},
    {20, FontProportional20, &FontProportional20Bytes, 32, 127, 41, 19, 19, 10, 8, 34},
};

const ProportionalMetrics& Proportional(uint8_t size) {
  for (const ProportionalMetrics& m : kProportional) {
    if (m.size == size) return m;
  }
  ADD_FAILURE() << "no font of size " << int(size);
  return kProportional[0];
}

int U16(const uint8_t* p) {
  return p[0] | p[1] << 8;
}

const uint8_t* Descriptor(const ProportionalMetrics& m, int code) {
  return m.table + 8 + 4 * (code - U16(m.table + 2));
}
int GlyphWidth(const ProportionalMetrics& m, int code) {
  return Descriptor(m, code)[1];
}
uint32_t GlyphOffset(const ProportionalMetrics& m, int code) {
  const uint8_t* d = Descriptor(m, code);
  return static_cast<uint32_t>(d[0] << 16 | d[3] << 8 | d[2]);
}
// Bit (col, row) of a glyph: rows of ceil(width / 8) bytes, most significant bit leftmost.
bool GlyphBit(const ProportionalMetrics& m, int code, int col, int row) {
  const int rowBytes = (GlyphWidth(m, code) + 7) / 8;
  const uint8_t byte = m.table[GlyphOffset(m, code) + row * rowBytes + col / 8];
  return byte & (0x80 >> (col % 8));
}
int GlyphInk(const ProportionalMetrics& m, int code) {
  int ink = 0;
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < GlyphWidth(m, code); ++c) ink += GlyphBit(m, code, c, r);
  return ink;
}
// Sum of width + 1 over the text.
int Advance(const ProportionalMetrics& m, const std::string& text) {
  int total = 0;
  for (unsigned char c : text) total += GlyphWidth(m, c) + 1;
  return total;
}

struct FixedMetrics {
  uint8_t size;
  const uint8_t* glyphs;
  const uint32_t* bytes;
  int columns, rows, stride, last;
};

const FixedMetrics kFixed[] = {
    {10, FontFixed10, &FontFixed10Bytes, 8, 16, 16, '9'},
    {12, FontFixed12, &FontFixed12Bytes, 10, 16, 32, 'Z'},
    {20, FontFixed20, &FontFixed20Bytes, 16, 24, 48, '9'},
    {30, FontFixed30, &FontFixed30Bytes, 23, 32, 92, '9'},
};

// Column-major, one byte per band of 8 rows, the least significant bit on top.
bool CellBit(const FixedMetrics& m, int code, int col, int row) {
  const int bands = m.rows / 8;
  const uint8_t byte = m.glyphs[(code - 32) * m.stride + col * bands + row / 8];
  return byte & BitMasks[row % 8];
}

TEST(FontTables, BitMasksAreTheRowBits) {
  for (int k = 0; k < 8; ++k) EXPECT_EQ(BitMasks[k], 1 << k);
}

TEST(FontTables, ProportionalHeadersAndMetrics) {
  for (const ProportionalMetrics& m : kProportional) {
    SCOPED_TRACE("size " + std::to_string(m.size));
    EXPECT_EQ(U16(m.table), 0);
    EXPECT_EQ(U16(m.table + 2), m.first);
    EXPECT_EQ(U16(m.table + 4), m.last);
    EXPECT_EQ(m.table[7], m.height);
    EXPECT_EQ(GlyphWidth(m, ' '), m.spaceWidth);
    for (int c = '0'; c <= '9'; ++c) {
      EXPECT_EQ(GlyphWidth(m, c), c == '1' ? m.oneWidth : m.digitWidth) << "digit " << char(c);
    }
    for (int c = m.first; c <= m.last; ++c) {
      EXPECT_GE(GlyphWidth(m, c), m.minWidth) << "code " << c;
      EXPECT_LE(GlyphWidth(m, c), m.maxWidth) << "code " << c;
    }
  }
}

// The bitmaps follow one another from right after the descriptors to the table's end, so
// no glyph of the table reads outside it; the padding bits past the width are clear.
TEST(FontTables, ProportionalBitmapsTileTheTable) {
  for (const ProportionalMetrics& m : kProportional) {
    SCOPED_TRACE("size " + std::to_string(m.size));
    uint32_t expected = 8 + 4 * static_cast<uint32_t>(m.last - m.first + 1);
    for (int c = m.first; c <= m.last; ++c) {
      ASSERT_EQ(GlyphOffset(m, c), expected) << "code " << c;
      const int width = GlyphWidth(m, c);
      const int rowBytes = (width + 7) / 8;
      expected += static_cast<uint32_t>(m.height * rowBytes);
      ASSERT_LE(expected, *m.bytes) << "code " << c;
      for (int r = 0; r < m.height; ++r) {
        for (int col = width; col < 8 * rowBytes; ++col) {
          EXPECT_FALSE(GlyphBit(m, c, col, r)) << "code " << c << " padding bit " << col;
        }
      }
    }
    EXPECT_EQ(expected, *m.bytes);
  }
}

TEST(FontTables, ProportionalShapes) {
  for (const ProportionalMetrics& m : kProportional) {
    SCOPED_TRACE("size " + std::to_string(m.size));
    EXPECT_EQ(GlyphInk(m, ' '), 0);
    for (int c = 33; c <= 126; ++c) EXPECT_GT(GlyphInk(m, c), 0) << "code " << c;
    if (m.last < 255) continue;
    for (int c = 0; c < 32; ++c) EXPECT_EQ(GlyphInk(m, c), 0) << "code " << c;
    for (int c = 161; c <= 255; ++c) EXPECT_GT(GlyphInk(m, c), 0) << "code " << c;
    // The degree sign sits high: all its ink in the upper half of the cell.
    for (int r = m.height / 2; r < m.height; ++r)
      for (int col = 0; col < GlyphWidth(m, 0xB0); ++col) EXPECT_FALSE(GlyphBit(m, 0xB0, col, r));
  }
}

TEST(FontTables, FixedCells) {
  for (const FixedMetrics& m : kFixed) {
    SCOPED_TRACE("fixed size " + std::to_string(m.size));
    ASSERT_EQ(*m.bytes, static_cast<uint32_t>((m.last - 32 + 1) * m.stride));
    const int used = m.columns * m.rows / 8;
    for (int c = 32; c <= m.last; ++c) {
      int ink = 0;
      for (int col = 0; col < m.columns; ++col)
        for (int row = 0; row < m.rows; ++row) ink += CellBit(m, c, col, row);
      if (c == ' ') {
        EXPECT_EQ(ink, 0);
      } else {
        EXPECT_GT(ink, 0) << "code " << c;
      }
      for (int b = used; b < m.stride; ++b) EXPECT_EQ(m.glyphs[(c - 32) * m.stride + b], 0);
    }
  }
}

// The cell metrics generated beside each fixed table, which the drawing reads, are the
// instrument's and describe that very table.
TEST(FontTables, FixedCellMetrics) {
  const struct {
    uint8_t size;
    const FixedFont* font;
  } kGenerated[] = {{10, &FontFixed10Cells},
                    {12, &FontFixed12Cells},
                    {20, &FontFixed20Cells},
                    {30, &FontFixed30Cells}};
  for (const auto& g : kGenerated) {
    SCOPED_TRACE("fixed size " + std::to_string(g.size));
    const FixedMetrics* m = nullptr;
    for (const FixedMetrics& f : kFixed) {
      if (f.size == g.size) m = &f;
    }
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(g.font->glyphs, m->glyphs);
    EXPECT_EQ(g.font->columns, m->columns);
    EXPECT_EQ(g.font->rows, m->rows);
    EXPECT_EQ(g.font->bands, m->rows / 8);
    EXPECT_EQ(g.font->stride, m->stride);
    EXPECT_EQ(g.font->last, m->last);
  }
}

// ---- Drawing ----

class TextTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    TextLeftX = TextEndX = 12345; // stale values that every DrawText must replace
  }
  // Pixels lit outside x0..x1, y0..y1.
  int LitOutside(int x0, int y0, int x1, int y1) const {
    return CountLit() - CountLit(x0, y0, x1, y1);
  }
  // The frame shows glyph code of size at (x, y) in colour, exactly, over its whole cell.
  ::testing::AssertionResult ShowsGlyph(uint8_t size, int code, int x, int y, uint8_t colour) {
    const ProportionalMetrics& m = Proportional(size);
    for (int r = 0; r < m.height; ++r) {
      for (int c = 0; c < GlyphWidth(m, code); ++c) {
        const uint8_t want = GlyphBit(m, code, c, r) ? colour : 0;
        if (Pixel(x + c, y + r) != want) {
          return ::testing::AssertionFailure() << "glyph " << code << " pixel (" << c << ", " << r
                                               << ") is " << int(Pixel(x + c, y + r));
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(TextTest, SizeTenAStartsAtXAndAdvancesByWidthPlusOne) {
  EXPECT_EQ(DrawText(100, 50, "A", 10, 1, 15), 114);
  EXPECT_EQ(TextLeftX, 100);
  EXPECT_EQ(TextEndX, 114);
  EXPECT_TRUE(ShowsGlyph(10, 'A', 100, 50, 15));
  EXPECT_EQ(LitOutside(100, 50, 112, 70), 0);
  EXPECT_GT(CountLit(100, 50, 100, 70) + CountLit(112, 50, 112, 70), 0);
}

TEST_F(TextTest, SizeEightRightAligned) {
  EXPECT_EQ(DrawText(479, 240, "12", 8, 2, 249), 479);
  EXPECT_EQ(TextLeftX, 462); // 479 - (8 + 7 + 2)
  EXPECT_EQ(TextEndX, 479);
  EXPECT_TRUE(ShowsGlyph(8, '1', 462, 240, 249));
  EXPECT_TRUE(ShowsGlyph(8, '2', 470, 240, 249));
  EXPECT_EQ(LitOutside(462, 240, 477, 255), 0);
}

// Centring takes half the total advance, rounded down; every align but 1 and 2 centres.
TEST_F(TextTest, CentringAndAlignValues) {
  const ProportionalMetrics& m = Proportional(20);
  const int total = Advance(m, "DONE");
  for (uint8_t align : {0, 3, 255}) {
    SCOPED_TRACE("align " + std::to_string(align));
    EXPECT_EQ(DrawText(285, 100, "DONE", 20, align, 15), 285 - total / 2 + total);
    EXPECT_EQ(TextLeftX, 285 - total / 2);
    EXPECT_TRUE(ShowsGlyph(20, 'D', TextLeftX, 100, 15));
  }
}

TEST_F(TextTest, CentringRoundsHalfTheTotalDown) {
  const ProportionalMetrics& m = Proportional(10);
  std::string text;
  for (int c = 33; c <= 126 && text.empty(); ++c) {
    if (GlyphWidth(m, c) % 2 == 0) text = std::string(1, static_cast<char>(c));
  }
  ASSERT_FALSE(text.empty()) << "no glyph of even width, so no odd total";
  const int total = Advance(m, text);
  DrawText(200, 10, text.c_str(), 10, 0, 15);
  EXPECT_EQ(TextLeftX, 200 - (total - 1) / 2);
  EXPECT_EQ(TextEndX, TextLeftX + total);
}

TEST_F(TextTest, EmptyTextDrawsNothingAndKeepsTheExtentAtX) {
  for (uint8_t align : {0, 1, 2}) {
    EXPECT_EQ(DrawText(77, 30, "", 10, align, 15), 77);
    EXPECT_EQ(TextLeftX, 77);
    EXPECT_EQ(TextEndX, 77);
  }
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(TextTest, SizeWithoutAFontDrawsNothing) {
  for (uint8_t size : {0, 7, 11, 14, 30, 255}) {
    EXPECT_EQ(DrawText(60, 30, "ABC", size, 1, 15), 60);
    EXPECT_EQ(TextLeftX, 60);
    EXPECT_EQ(TextEndX, 60);
  }
  EXPECT_EQ(CountLit(), 0);
}

// A right-aligned text wider than x starts left of 0 in 16 bits: the extent wraps, the
// pixels left of 0 are dropped and the rest land where they belong.
TEST_F(TextTest, StartLeftOfZeroWrapsAndClips) {
  const ProportionalMetrics& m = Proportional(10);
  const int total = Advance(m, "88"); // 24
  DrawText(10, 20, "88", 10, 2, 15);
  EXPECT_EQ(TextLeftX, static_cast<uint16_t>(10 - total));
  EXPECT_EQ(TextEndX, 10);
  const int second = 10 - total + GlyphWidth(m, '8') + 1; // logical x of the second 8
  for (int r = 0; r < m.height; ++r) {
    for (int x = 0; x < 20; ++x) {
      const int c = x - second;
      const bool lit = c >= 0 && c < GlyphWidth(m, '8') && GlyphBit(m, '8', c, r);
      EXPECT_EQ(Pixel(x, 20 + r), lit ? 15 : 0) << x << ", " << r;
    }
  }
  EXPECT_EQ(LitOutside(0, 20, 19, 40), 0);
}

TEST_F(TextTest, SixteenBitTotalWraps) {
  // Enough glyphs for the total to pass 65535: the total, and with it the start, wrap.
  const ProportionalMetrics& m = Proportional(10);
  const int advance = GlyphWidth(m, 'W') + 1;
  const int count = 65536 / advance + 10;
  const std::string wide(count, 'W');
  DrawText(0, 0, wide.c_str(), 10, 2, 15);
  EXPECT_EQ(TextLeftX, static_cast<uint16_t>(-(count * advance)));
  EXPECT_EQ(TextEndX, 0);
}

TEST_F(TextTest, OnlySetBitsAreWritten) {
  std::vector<uint8_t> painted(ScreenBytes, 7);
  std::memcpy(FrameBuffer, painted.data(), ScreenBytes);
  DrawText(10, 10, "H", 12, 1, 247);
  const ProportionalMetrics& m = Proportional(12);
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < GlyphWidth(m, 'H'); ++c)
      EXPECT_EQ(Pixel(10 + c, 10 + r), GlyphBit(m, 'H', c, r) ? 247 : 7);
  EXPECT_EQ(CountColour(7), ScreenBytes - CountColour(247));
}

TEST_F(TextTest, ClippedAtTheDisplayEdges) {
  DrawText(470, 260, "WWW", 20, 1, 15);
  DrawText(479, 0,
           "\xB0"
           "C",
           10, 1, 15);
  EXPECT_GT(CountLit(), 0); // the guard bytes after the frame stay intact (fixture)
}

// Codes outside a table's range are skipped: no pixels, no advance.
TEST_F(TextTest, CharactersOutsideTheTableAreSkipped) {
  for (uint8_t size : {9, 12, 16, 20}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const auto reference = Reference([&] { DrawText(40, 100, "A1", size, 1, 15); });
    const uint16_t end = TextEndX;
    EXPECT_EQ(DrawText(40, 100,
                       "\x80"
                       "A\x1F"
                       "1\xFF",
                       size, 1, 15),
              end);
    EXPECT_EQ(TextLeftX, 40);
    EXPECT_TRUE(RegionMatches(reference, 0, 0, ScreenWidth - 1, ScreenHeight - 1));
    DrawText(200, 30, "\x7F\x80\xFF", size, 0, 15); // 127 is in the table, the rest are not
    const int advance = GlyphWidth(Proportional(size), 127) + 1;
    EXPECT_EQ(TextLeftX, 200 - advance / 2); // measured without the skipped codes
    EXPECT_EQ(TextEndX, TextLeftX + advance);
    std::memset(FrameBuffer, 0, ScreenBytes);
  }
}

// Sizes 8 and 10 hold every byte: all of 1..255 advance by their widths.
TEST_F(TextTest, SizesEightAndTenHoldAllCodes) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  for (uint8_t size : {8, 10}) {
    const ProportionalMetrics& m = Proportional(size);
    DrawText(0, 100, all.c_str(), size, 1, 15);
    EXPECT_EQ(TextEndX, Advance(m, all) & 0xFFFF);
  }
  std::memset(FrameBuffer, 0, ScreenBytes);
  DrawText(300, 50, "25\xB0", 10, 1, 15);
  const ProportionalMetrics& m = Proportional(10);
  EXPECT_TRUE(ShowsGlyph(10, 0xB0, 300 + 2 * (m.digitWidth + 1), 50, 15));
}

TEST_F(TextTest, FixedCellsAdvanceByTheirColumnsWithoutAGap) {
  for (const FixedMetrics& m : kFixed) {
    SCOPED_TRACE("fixed size " + std::to_string(m.size));
    std::memset(FrameBuffer, 0, ScreenBytes);
    const auto reference = Reference([&] {
      DrawFixedText(100, 60, "1", m.size, 15);
      DrawFixedText(100 + m.columns, 60, "2", m.size, 15);
      DrawFixedText(100 + 2 * m.columns, 60, "3", m.size, 15);
    });
    DrawFixedText(100, 60, "123", m.size, 15);
    EXPECT_TRUE(RegionMatches(reference, 0, 0, ScreenWidth - 1, ScreenHeight - 1));
    EXPECT_EQ(LitOutside(100, 60, 100 + 3 * m.columns - 1, 60 + m.rows - 1), 0);
    // Column-major, least significant bit on top.
    for (int col = 0; col < m.columns; ++col)
      for (int row = 0; row < m.rows; ++row)
        EXPECT_EQ(Pixel(100 + m.columns + col, 60 + row), CellBit(m, '2', col, row) ? 15 : 0);
  }
}

TEST_F(TextTest, FixedSizeTwentyIsSixteenWide) {
  DrawFixedText(0, 0, "123", 20, 15);
  EXPECT_EQ(LitOutside(0, 0, 47, 23), 0);
  EXPECT_GT(CountLit(32, 0, 47, 23), 0);
}

TEST_F(TextTest, FixedTextSkipsCodesOutsideItsCells) {
  const auto reference = Reference([] { DrawFixedText(10, 10, "12", 10, 15); });
  DrawFixedText(10, 10,
                "\x1F"
                "1A\x80"
                "2:",
                10, 15); // only 10 x 16 goes past '9'
  EXPECT_TRUE(RegionMatches(reference, 0, 0, ScreenWidth - 1, ScreenHeight - 1));

  std::memset(FrameBuffer, 0, ScreenBytes);
  const auto letters = Reference([] {
    DrawFixedText(10, 10, "A", 12, 15);
    DrawFixedText(20, 10, "Z", 12, 15);
  });
  DrawFixedText(10, 10, "A[Z", 12, 15);
  EXPECT_TRUE(RegionMatches(letters, 0, 0, ScreenWidth - 1, ScreenHeight - 1));
}

TEST_F(TextTest, FixedTextOfAnotherSizeDrawsNothing) {
  for (uint8_t size : {0, 8, 9, 16, 24, 31}) DrawFixedText(10, 10, "88", size, 15);
  DrawFixedTextClipped(10, 10, "88", 16, 15, 0, 479, 0, 271);
  EXPECT_EQ(CountLit(), 0);
}

// The altitude tape's window: rolling 23 x 32 digits half out of the box.
TEST_F(TextTest, FixedTextClippedToItsBox) {
  const auto full = Reference([] { DrawFixedText(200, 100, "8888", 30, 15); });
  DrawFixedTextClipped(200, 100, "8888", 30, 15, 0, 479, 120, 152);
  EXPECT_EQ(LitOutside(0, 120, 479, 152), 0);
  EXPECT_TRUE(RegionMatches(full, 0, 120, 479, 152));
  EXPECT_GT(CountLit(0, 120, 479, 131), 0);

  std::memset(FrameBuffer, 0, ScreenBytes);
  DrawFixedTextClipped(200, 100, "8888", 30, 15, 215, 240, 0, 271);
  EXPECT_EQ(LitOutside(215, 0, 240, 271), 0);
  EXPECT_TRUE(RegionMatches(full, 215, 0, 240, 271));
}

TEST_F(TextTest, TapeLabelCentredAndClippedToItsColumns) {
  // Centred on 78 the label spans about 63 to 92: both bounds cut it.
  const auto full = Reference([] { DrawText(78, 40, "330", 9, 0, 15); });
  ASSERT_LT(TextLeftX, 70);
  ASSERT_GT(TextEndX, 92);
  DrawText(5, 5, "", 9, 1, 15); // the extent the label must leave alone
  DrawTapeLabel(78, 40, "330", 110);
  EXPECT_EQ(TextLeftX, 5);
  EXPECT_EQ(TextEndX, 5);
  EXPECT_EQ(LitOutside(70, 0, 90, 271), 0);
  EXPECT_TRUE(RegionMatches(full, 70, 0, 90, 271));

  std::memset(FrameBuffer, 0, ScreenBytes);
  DrawTapeLabel(70, 40, "330", 90); // only column 70
  EXPECT_TRUE(RegionMatches(Reference([] { DrawText(70, 40, "330", 9, 0, 15); }), 70, 0, 70, 271));
  EXPECT_EQ(LitOutside(70, 0, 70, 271), 0);
  DrawTapeLabel(100, 40, "330", 60); // limit left of 70: nothing, and no wrap
  DrawTapeLabel(100, 40, "330", 10);
  EXPECT_EQ(LitOutside(70, 0, 70, 271), 0);
}

TEST_F(TextTest, DigitsInBandKeepToTheirRows) {
  struct Case {
    uint8_t halfband;
    int top, bottom;
  };
  for (const Case& c : {Case{0, 136, 136}, Case{10, 126, 146}, Case{200, 0, 271}}) {
    SCOPED_TRACE("halfband " + std::to_string(c.halfband));
    std::memset(FrameBuffer, 0, ScreenBytes);
    const auto full = Reference([] { DrawFixedText(300, 124, "8", 20, 15); });
    DrawDigits24InBand(300, 124, "8", c.halfband);
    EXPECT_EQ(LitOutside(0, c.top, 479, c.bottom), 0);
    EXPECT_TRUE(RegionMatches(full, 0, c.top, 479, c.bottom));
  }
  EXPECT_GT(CountLit(), 0);
}

TEST_F(TextTest, DigitsClippedToRows) {
  const auto full = Reference([] { DrawFixedText(20, 90, "42", 12, 249); });
  DrawDigits16ClipRows(20, 90, "42", 249, 95, 100);
  EXPECT_EQ(LitOutside(0, 95, 479, 100), 0);
  EXPECT_TRUE(RegionMatches(full, 0, 95, 479, 100));
  EXPECT_GT(CountLit(), 0);
  std::memset(FrameBuffer, 0, ScreenBytes);
  DrawDigits16ClipRows(20, 90, "42", 249, 100, 95);
  EXPECT_EQ(CountLit(), 0);
}

TEST(ToUpperChar, OnlyLowerCaseLettersChange) {
  const struct {
    char in, out;
  } cases[] = {{'a', 'A'}, {'m', 'M'}, {'z', 'Z'},   {'{', '{'},       {'`', '`'},      {'A', 'A'},
               {'Z', 'Z'}, {'0', '0'}, {'\0', '\0'}, {'\xE9', '\xE9'}, {'\xFF', '\xFF'}};
  for (const auto& c : cases) EXPECT_EQ(ToUpperChar(c.in), c.out) << int(c.in);
}

// A fixed field copied for drawing: bounded by the field and by the output, cut at the
// field's first NUL, always terminated, and nothing written past the output's end.
TEST(CopyFixedText, BoundedByFieldAndOutputAndTerminated) {
  struct Case {
    const char* field; // bytes of the field, fieldSize of them
    size_t fieldSize;
    size_t outSize;
    const char* expected;
  };
  const Case cases[] = {
      {"REG NO  \0", 9, 10, "REG NO  "}, // a full field with its terminator
      {"ABCDEFGHI", 9, 10, "ABCDEFGHI"}, // no terminator in the field: all of it, terminated
      {"ABCDEFGHI", 9, 9, "ABCDEFGH"},   // the output is the field's size: the last byte goes
      {"AB\0DEFGHI", 9, 10, "AB"},       // stops at the first NUL
      {"\0BCDEFGHI", 9, 10, ""},         // an empty field
      {"ABCDEF", 6, 4, "ABC"},           // a short output
      {"ABCDEF", 6, 1, ""},              // room for the terminator only
      {"ABCDEF", 0, 8, ""},              // a field of no bytes
  };
  for (const Case& c : cases) {
    char out[16];
    std::memset(out, 'x', sizeof out);
    const size_t n = CopyFixedText(out, c.outSize, c.field, c.fieldSize);
    EXPECT_STREQ(out, c.expected) << c.field << " " << c.fieldSize << " " << c.outSize;
    EXPECT_EQ(n, std::strlen(c.expected)) << c.field;
    for (size_t i = c.outSize; i < sizeof out; ++i) EXPECT_EQ(out[i], 'x') << c.field << " " << i;
  }
  char untouched = 'x';
  EXPECT_EQ(CopyFixedText(&untouched, 0, "AB", 2), 0u);
  EXPECT_EQ(untouched, 'x');
}

} // namespace
