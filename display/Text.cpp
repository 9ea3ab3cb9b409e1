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
#include "display/PaletteColours.h"

uint16_t TextLeftX = 0;
uint16_t TextEndX = 0;

void ResetText() {
  TextLeftX = TextEndX = 0;
}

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

// The set bits of count bytes of a glyph row (leftmost pixel in the top bit) from line on,
// each byte setting its pixels among eight at once.
void SetRowPixels(uint8_t* line, const uint8_t* bytes, int count, uint8_t colour) {
  const uint64_t ink = 0x0101010101010101ull * colour;
  for (int k = 0; k < count; ++k, line += 8) {
    if (bytes[k] == 0) continue;
    const uint64_t mask = ByteMasks[bytes[k]];
    uint64_t word;
    std::memcpy(&word, line, 8);
    word = (word & ~mask) | (ink & mask);
    std::memcpy(line, &word, 8);
  }
}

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
      for (int32_t i = a; i <= b; ++i) row[i] = colour;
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
  // display's row).
  void DrawGlyphInside(uint16_t x, uint16_t y, const uint8_t* row, int rowBytes, uint8_t colour,
                       const Window& window) const {
    for (int r = 0; r < height_; ++r, row += rowBytes) {
      const uint16_t py = static_cast<uint16_t>(y + r);
      if (window.HoldsRow(py))
        SetRowPixels(FrameBuffer + ScreenWidth * py + x, row, rowBytes, colour);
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

int CellCount(const FixedFont& font) {
  return font.last - ' ' + 1;
}

// Bytes a row of a cell by rows: the columns padded to whole bytes.
int RowBytes(const FixedFont& font) {
  return (font.columns + 7) / 8;
}

// A font's cells by rows, turned from its column-major table (bit k of a band's byte is
// row k of the band): RowBytes bytes a row, 8 x bands rows a cell, the leftmost column in
// the top bit, as the proportional tables lay out their rows.
void TurnIntoRows(const FixedFont& font, uint8_t* out) {
  const int rowBytes = RowBytes(font), rows = 8 * font.bands;
  for (int g = 0; g < CellCount(font); ++g, out += rows * rowBytes) {
    const uint8_t* column = font.glyphs + g * font.stride;
    for (int k = 0; k < font.columns; ++k, column += font.bands)
      for (int band = 0; band < font.bands; ++band)
        for (int bit = 0; bit < 8; ++bit)
          if (column[band] & BitMasks[bit])
            out[(8 * band + bit) * rowBytes + k / 8] |= static_cast<uint8_t>(0x80 >> (k % 8));
  }
}

// A fixed-cell font and its cells by rows (nullptr: drawn column by column only).
struct FixedCells {
  const FixedFont* font;
  const uint8_t* rows;
};

const FixedFont* const FixedFonts[] = {&FontFixed10Cells, &FontFixed12Cells, &FontFixed20Cells,
                                       &FontFixed30Cells};
constexpr int FixedFontCount = sizeof FixedFonts / sizeof FixedFonts[0];

// The cells of every fixed font by rows, made once; a font whose rows would not fit the
// space is left without them.
struct CellRows {
  const uint8_t* rows[FixedFontCount];
  uint8_t bytes[8192];
};

CellRows MakeCellRows() {
  CellRows cells{};
  size_t used = 0;
  for (int i = 0; i < FixedFontCount; ++i) {
    const FixedFont& font = *FixedFonts[i];
    const size_t size = static_cast<size_t>(CellCount(font)) * 8 * font.bands * RowBytes(font);
    if (CellCount(font) < 1 || size > sizeof cells.bytes - used) continue;
    TurnIntoRows(font, cells.bytes + used);
    cells.rows[i] = cells.bytes + used;
    used += size;
  }
  return cells;
}

FixedCells SelectFixed(uint8_t size) {
  static const CellRows cells = MakeCellRows();
  int i;
  switch (size) {
  case 10:
    i = 0;
    break;
  case 12:
    i = 1;
    break;
  case 20:
    i = 2;
    break;
  case 30:
    i = 3;
    break;
  default:
    return {nullptr, nullptr};
  }
  return {FixedFonts[i], cells.rows[i]};
}

// A cell whose columns (padded to whole bytes) all lie inside the window is written from
// its rows, eight pixels at a time; any other cell column by column, each column's set
// pixels written directly, with the box and the display applied once per column and once
// per text for the rows.
void DrawCells(const FixedCells& cells, uint16_t x, uint16_t y, const char* text, uint8_t colour,
               const ClipBox& box) {
  const FixedFont& font = *cells.font;
  const Window window(box);
  if (window.Empty()) return;
  // Bit r: cell row r lands on a row the window holds.
  uint32_t rows = 0;
  const int cellRows = 8 * font.bands;
  for (int r = 0; r < cellRows; ++r)
    if (window.HoldsRow(static_cast<uint16_t>(y + r))) rows |= 1u << r;
  const int rowBytes = RowBytes(font);
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < ' ' || c > font.last) continue;
    if (cells.rows != nullptr && x >= window.xlo && x + 8 * rowBytes - 1 <= window.xhi) {
      const uint8_t* row = cells.rows + (c - ' ') * cellRows * rowBytes;
      for (int r = 0; r < cellRows; ++r, row += rowBytes) {
        if (rows & (1u << r))
          SetRowPixels(FrameBuffer + ScreenWidth * static_cast<uint16_t>(y + r) + x, row, rowBytes,
                       colour);
      }
    } else {
      const uint8_t* column = font.glyphs + (c - ' ') * font.stride;
      for (int k = 0; k < font.columns; ++k, column += font.bands) {
        const uint16_t px = static_cast<uint16_t>(x + k);
        if (!window.HoldsColumn(px)) continue;
        uint32_t bits = 0;
        for (int band = 0; band < font.bands; ++band) bits |= uint32_t{column[band]} << (8 * band);
        for (bits &= rows; bits != 0; bits &= bits - 1) {
          const uint16_t py = static_cast<uint16_t>(y + std::countr_zero(bits));
          FrameBuffer[px + ScreenWidth * py] = colour;
        }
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
  const FixedCells cells = SelectFixed(size);
  if (cells.font) DrawCells(cells, x, y, text, colour, kWholeRange);
}

void DrawFixedTextClipped(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t colour,
                          uint16_t xmin, uint16_t xmax, uint16_t ymin, uint16_t ymax) {
  const FixedCells cells = SelectFixed(size);
  if (cells.font) DrawCells(cells, x, y, text, colour, ClipBox{xmin, xmax, ymin, ymax});
}

void DrawTapeLabel(uint16_t xcentre, uint16_t y, const char* text, uint16_t xlimit) {
  uint16_t left; // the tape keeps TextLeftX and TextEndX of its readouts
  DrawAligned(ProportionalFont(FontProportional9), xcentre, y, text, 0, ColourWhite,
              ClipBox{70, xlimit - 20, 0, 0xFFFF}, left);
}

void DrawDigits24InBand(uint16_t x, uint16_t y, const char* text, uint8_t halfband) {
  DrawCells(SelectFixed(20), x, y, text, ColourWhite,
            ClipBox{0, 0xFFFF, 136 - halfband, 136 + halfband});
}

void DrawDigits16ClipRows(uint16_t x, uint16_t y, const char* text, uint8_t colour, uint16_t ymin,
                          uint16_t ymax) {
  DrawCells(SelectFixed(12), x, y, text, colour, ClipBox{0, 0xFFFF, ymin, ymax});
}

char ToUpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

size_t CopyFixedText(char* out, size_t outSize, const char* field, size_t fieldSize) {
  if (outSize == 0) return 0;
  size_t n = 0;
  while (n < fieldSize && n + 1 < outSize && field[n] != '\0') {
    out[n] = field[n];
    ++n;
  }
  out[n] = '\0';
  return n;
}
