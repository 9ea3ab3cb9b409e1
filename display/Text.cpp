// Text drawing: proportional fonts with alignment and extent, fixed-cell fonts, and the
// clipped variants of the tapes.
//
// A character outside the selected table's code range (below 32 or past 127 in sizes 9,
// 12, 16 and 20; outside space to '9', or to 'Z' for the 10 x 16 cells, in the fixed
// fonts) is skipped: it draws nothing, advances nothing, and no byte of the table is read
// for it. A size without a font draws nothing.
#include "display/Text.h"

#include "display/Fonts.h"
#include "display/Primitives.h"

uint16_t TextLeftX = 0;
uint16_t TextEndX = 0;

namespace {

// The pixels a drawing may write, before PutPixel clips to the display. Signed 32-bit
// bounds, so a bound computed below 0 (a small xlimit or a wide band) admits nothing.
struct ClipBox {
  int32_t xmin, xmax, ymin, ymax;
};
constexpr ClipBox kWholeRange = {0, 0xFFFF, 0, 0xFFFF};

inline void PutClipped(uint16_t x, uint16_t y, uint8_t colour, const ClipBox& box) {
  if (x >= box.xmin && x <= box.xmax && y >= box.ymin && y <= box.ymax) PutPixel(x, y, colour);
}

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

  // Draws every held character from x on and returns the x after the last one.
  uint16_t Draw(uint16_t x, uint16_t y, const char* text, uint8_t colour,
                const ClipBox& box) const {
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (!Holds(c)) continue;
      const uint8_t* d = Descriptor(c);
      const uint8_t width = d[1];
      const uint8_t* row = table_ + (d[0] << 16 | d[3] << 8 | d[2]);
      const int rowBytes = (width + 7) / 8;
      for (int r = 0; r < height_; ++r, row += rowBytes) {
        const uint16_t py = static_cast<uint16_t>(y + r);
        for (int j = 0; j < rowBytes; ++j) {
          // Every bit of the byte, also past the width: the tables pad with zeros.
          const uint8_t bits = row[j];
          for (int b = 0; bits && b < 8; ++b) {
            if (bits & (0x80 >> b)) {
              PutClipped(static_cast<uint16_t>(x + 8 * j + b), py, colour, box);
            }
          }
        }
      }
      x = static_cast<uint16_t>(x + width + 1);
    }
    return x;
  }

private:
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

void DrawCells(const FixedFont& font, uint16_t x, uint16_t y, const char* text, uint8_t colour,
               const ClipBox& box) {
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < ' ' || c > font.last) continue;
    const uint8_t* column = font.glyphs + (c - ' ') * font.stride;
    for (int k = 0; k < font.columns; ++k) {
      const uint16_t px = static_cast<uint16_t>(x + k);
      for (int band = 0; band < font.bands; ++band, ++column) {
        const uint8_t bits = *column;
        for (int bit = 0; bits && bit < 8; ++bit) {
          if (bits & BitMasks[bit]) {
            PutClipped(px, static_cast<uint16_t>(y + 8 * band + bit), colour, box);
          }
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
