// Text drawing: proportional fonts with alignment and extent, fixed-cell fonts, and the
// clipped variants of the tapes.
//
// A character outside the selected table's code range (below 32 or past 127 in sizes 9,
// 12, 16 and 20; outside space to '9', or to 'Z' for the 10 x 16 cells, in the fixed
// fonts) is skipped: it draws nothing, advances nothing, and no byte of the table is read
// for it. A size without a font draws nothing.
#include "display/Text.h"

#include <array>
#include <bit>
#include <cstring>

#include "display/Fonts.h"
#include "display/FrameBuffer.h"

uint16_t TextLeftX = 0;
uint16_t TextEndX = 0;

namespace {

// The pixels a drawing may write, before the display's own bounds. Signed 32-bit bounds,
// so a bound computed below 0 (a small xlimit or a wide band) admits nothing.
struct ClipBox {
  int32_t xmin, xmax, ymin, ymax;
};
constexpr ClipBox kWholeRange = {0, 0xFFFF, 0, 0xFFFF};

// ByteMasks[b]: 0xFF in byte i of the word (byte 0 lowest, the leftmost pixel in memory)
// where bit 7 - i of b is set, the leftmost pixel being the top bit of a glyph's byte.
constexpr auto ByteMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (0x80 >> i)) masks[b] |= uint64_t{0xFF} << (8 * i);
  return masks;
}();
static_assert(std::endian::native == std::endian::little, "byte 0 is a word's lowest");

// The box met with the display: the columns and rows a glyph pixel may land on. Glyph
// positions are 16-bit, so a glyph running past 65535 comes back in at column 0.
struct Window {
  int32_t xlo, xhi, ylo, yhi;
  Window(const ClipBox& box)
      : xlo(box.xmin > 0 ? box.xmin : 0), xhi(box.xmax < ScreenWidth ? box.xmax : ScreenWidth - 1),
        ylo(box.ymin > 0 ? box.ymin : 0),
        yhi(box.ymax < ScreenHeight ? box.ymax : ScreenHeight - 1) {}
  bool Empty() const { return FrameBuffer == nullptr || xlo > xhi || ylo > yhi; }
  bool HoldsRow(uint16_t y) const { return y >= ylo && y <= yhi; }
  bool HoldsColumn(uint16_t x) const { return x >= xlo && x <= xhi; }

  // Columns first..last of row y (32-bit, before the 16-bit wrap) set to colour.
  void FillRun(uint32_t first, uint32_t last, uint16_t y, uint8_t colour) const {
    uint8_t* row = FrameBuffer + ScreenWidth * y;
    auto fill = [&](int32_t a, int32_t b) {
      if (a < xlo) a = xlo;
      if (b > xhi) b = xhi;
      for (int32_t i = a; i <= b; ++i) row[i] = colour; // a few pixels: no call
    };
    if (first <= 0xFFFF)
      fill(static_cast<int32_t>(first), static_cast<int32_t>(last < 0xFFFF ? last : 0xFFFF));
    if (last > 0xFFFF)
      fill(static_cast<int32_t>(first > 0xFFFF ? first - 0x10000 : 0),
           static_cast<int32_t>(last - 0x10000));
  }
};

class ProportionalFont {
public:
  explicit ProportionalFont(const uint8_t* table)
      : table_(table), first_(static_cast<uint16_t>(table[2] | table[3] << 8)),
        last_(static_cast<uint16_t>(table[4] | table[5] << 8)), height_(table[7]) {}

  bool Holds(unsigned char c) const { return c >= first_ && c <= last_; }
  // Only for codes the table holds.
  const uint8_t* Descriptor(unsigned char c) const { return table_ + 8 + 4 * (c - first_); }
  uint8_t Width(unsigned char c) const { return Descriptor(c)[1]; }

  // The sum of width + 1 over the characters the table holds, in 16 bits.
  uint16_t Measure(const char* text) const {
    uint16_t total = 0;
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (Holds(c)) total = static_cast<uint16_t>(total + Width(c) + 1);
    }
    return total;
  }

  // Draws every held character from x on and returns the x after the last one. Each row
  // of a glyph is written as runs of its set bits.
  uint16_t Draw(uint16_t x, uint16_t y, const char* text, uint8_t colour,
                const ClipBox& box) const {
    const Window window(box);
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (!Holds(c)) continue;
      const uint8_t* d = Descriptor(c);
      const uint8_t width = d[1];
      if (!window.Empty()) {
        const uint8_t* row = table_ + (d[0] << 16 | d[3] << 8 | d[2]);
        DrawGlyph(x, y, row, (width + 7) / 8, colour, window);
      }
      x = static_cast<uint16_t>(x + width + 1);
    }
    return x;
  }

private:
  void DrawGlyph(uint16_t x, uint16_t y, const uint8_t* row, int rowBytes, uint8_t colour,
                 const Window& window) const {
    const uint32_t right = static_cast<uint32_t>(x) + 8 * static_cast<uint32_t>(rowBytes) - 1;
    // Wholly left or right of the window, without wrapping past 65535: nothing to write.
    if (right < static_cast<uint32_t>(window.xlo) || (x > window.xhi && right <= 0xFFFF)) return;
    if (rowBytes <= 8 && x >= window.xlo && right <= static_cast<uint32_t>(window.xhi)) {
      DrawGlyphInside(x, y, row, rowBytes, colour, window);
      return;
    }
    for (int r = 0; r < height_; ++r, row += rowBytes) {
      const uint16_t py = static_cast<uint16_t>(y + r);
      if (!window.HoldsRow(py)) continue;
      // Every bit of the row's bytes, also past the width: the tables pad with zeros.
      // Up to 8 bytes at a time, leftmost pixel in the top bit.
      for (int j = 0; j < rowBytes; j += 8) {
        const int bytes = rowBytes - j < 8 ? rowBytes - j : 8;
        uint64_t bits = 0;
        for (int k = 0; k < bytes; ++k) bits |= uint64_t{row[j + k]} << (56 - 8 * k);
        uint32_t column = static_cast<uint32_t>(x) + 8 * static_cast<uint32_t>(j);
        while (bits != 0) {
          const int gap = std::countl_zero(bits);
          bits <<= gap;
          column += static_cast<uint32_t>(gap);
          const int run = std::countl_one(bits);
          window.FillRun(column, column + static_cast<uint32_t>(run) - 1, py, colour);
          bits = run < 64 ? bits << run : 0;
          column += static_cast<uint32_t>(run);
        }
      }
    }
  }

  // A glyph whose every column lies inside the window (so its padded rows end inside the
  // display's row): each byte of a row sets its pixels among eight at once.
  void DrawGlyphInside(uint16_t x, uint16_t y, const uint8_t* row, int rowBytes, uint8_t colour,
                       const Window& window) const {
    const uint64_t ink = 0x0101010101010101ull * colour;
    for (int r = 0; r < height_; ++r, row += rowBytes) {
      const uint16_t py = static_cast<uint16_t>(y + r);
      if (!window.HoldsRow(py)) continue;
      uint8_t* line = FrameBuffer + ScreenWidth * py + x;
      for (int k = 0; k < rowBytes; ++k, line += 8) {
        if (row[k] == 0) continue;
        const uint64_t mask = ByteMasks[row[k]];
        uint64_t word;
        std::memcpy(&word, line, 8);
        word = (word & ~mask) | (ink & mask);
        std::memcpy(line, &word, 8);
      }
    }
  }

  const uint8_t* table_;
  uint16_t first_, last_;
  uint8_t height_;
};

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

// Aligns and draws; the start after alignment goes to left.
uint16_t DrawAligned(const ProportionalFont& font, uint16_t x, uint16_t y, const char* text,
                     uint8_t align, uint8_t colour, const ClipBox& box, uint16_t& left) {
  uint16_t start = x;
  if (align == 2) {
    start = static_cast<uint16_t>(x - font.Measure(text));
  } else if (align != 1) {
    start = static_cast<uint16_t>(x - (font.Measure(text) >> 1));
  }
  left = start;
  return font.Draw(start, y, text, colour, box);
}

const FixedFont* SelectFixed(uint8_t size) {
  switch (size) {
  case 10:
    return &FontFixed10Cells;
  case 12:
    return &FontFixed12Cells;
  case 20:
    return &FontFixed20Cells;
  case 30:
    return &FontFixed30Cells;
  default:
    return nullptr;
  }
}

// The cells are stored by columns, so each column's set pixels are written directly, with
// the box and the display applied once per column and once per text for the rows.
void DrawCells(const FixedFont& font, uint16_t x, uint16_t y, const char* text, uint8_t colour,
               const ClipBox& box) {
  const Window window(box);
  if (window.Empty()) return;
  // Bit r: cell row r lands on a row the window holds.
  uint32_t rows = 0;
  for (int r = 0; r < 8 * font.bands; ++r)
    if (window.HoldsRow(static_cast<uint16_t>(y + r))) rows |= 1u << r;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < ' ' || c > font.last) continue;
    const uint8_t* column = font.glyphs + (c - ' ') * font.stride;
    for (int k = 0; k < font.columns; ++k, column += font.bands) {
      const uint16_t px = static_cast<uint16_t>(x + k);
      if (!window.HoldsColumn(px)) continue;
      // Bit k of a band's byte is row k of the band (BitMasks).
      uint32_t bits = 0;
      for (int band = 0; band < font.bands; ++band) bits |= uint32_t{column[band]} << (8 * band);
      for (bits &= rows; bits != 0; bits &= bits - 1) {
        const uint16_t py = static_cast<uint16_t>(y + std::countr_zero(bits));
        FrameBuffer[px + ScreenWidth * py] = colour;
      }
    }
    x = static_cast<uint16_t>(x + font.columns);
  }
}

} // namespace

uint16_t DrawText(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t align,
                  uint8_t colour) {
  const uint8_t* table = ProportionalTable(size);
  if (!table) {
    TextLeftX = TextEndX = x;
    return x;
  }
  TextEndX =
      DrawAligned(ProportionalFont(table), x, y, text, align, colour, kWholeRange, TextLeftX);
  return TextEndX;
}

void DrawFixedText(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t colour) {
  if (const FixedFont* font = SelectFixed(size)) DrawCells(*font, x, y, text, colour, kWholeRange);
}

void DrawFixedTextClipped(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t colour,
                          uint16_t xmin, uint16_t xmax, uint16_t ymin, uint16_t ymax) {
  if (const FixedFont* font = SelectFixed(size)) {
    DrawCells(*font, x, y, text, colour, ClipBox{xmin, xmax, ymin, ymax});
  }
}

void DrawTapeLabel(uint16_t xcentre, uint16_t y, const char* text, uint16_t xlimit) {
  uint16_t left; // the tape keeps TextLeftX and TextEndX of its readouts
  DrawAligned(ProportionalFont(FontProportional9), xcentre, y, text, 0, 15,
              ClipBox{70, xlimit - 20, 0, 0xFFFF}, left);
}

void DrawDigits24InBand(uint16_t x, uint16_t y, const char* text, uint8_t halfband) {
  DrawCells(*SelectFixed(20), x, y, text, 15, ClipBox{0, 0xFFFF, 136 - halfband, 136 + halfband});
}

void DrawDigits16ClipRows(uint16_t x, uint16_t y, const char* text, uint8_t colour, uint16_t ymin,
                          uint16_t ymax) {
  DrawCells(*SelectFixed(12), x, y, text, colour, ClipBox{0, 0xFFFF, ymin, ymax});
}

char ToUpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
