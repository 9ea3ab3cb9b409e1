// The rules the instrument palette is built from. The generator prints the table
// display/PaletteTable.cpp and the named indices display/PaletteColours.h from them; the
// display tests check the table against them.
#pragma once

#include <cstdint>

namespace palette_rules {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

constexpr uint32_t Standard16[16] = {0x000000, 0xA52A2A, 0x008000, 0x504000, 0x000080, 0x500080,
                                     0x008080, 0x555555, 0xAAAAAA, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr uint32_t RedLevels[14] = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255};
constexpr uint32_t GreenLevels[5] = {0, 64, 128, 192, 255};
constexpr uint32_t BlueLevels[3] = {0, 128, 255};
constexpr uint32_t Pinks[8] = {0xC89696, 0xD3A5A5, 0xD9B3B3, 0xE5C2C2,
                               0xEFD5D5, 0xF7E7E7, 0xF5FAFA, 0xFCFDFD};
constexpr uint32_t Named[9] = {0x0000FF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xC0C0C0,
                               0x00FFFF, 0x00FF00, 0x8B4513, 0x008000};

// Colour of pixel value v, 0 to 254.
constexpr uint32_t Colour(int v) {
  if (v < 16) return Standard16[v];
  if (v < 224) {
    // Cube combination n = 15 r + 3 g + b (red slowest); n 0 (black) and 209 (white) are
    // left out, so value 16 is combination 1.
    const int n = v - 15;
    return Rgb(RedLevels[n / 15], GreenLevels[(n % 15) / 3], BlueLevels[n % 3]);
  }
  if (v < 238) {
    const uint32_t level = 0x20 + 0x10 * static_cast<uint32_t>(v - 224);
    return Rgb(level, level, level);
  }
  if (v < 246) return Pinks[v - 238];
  return Named[v - 246];
}

// The indices with a fixed meaning everywhere, under the names the code uses.
struct NamedIndex {
  const char* name;
  int value;
  const char* use;
};
constexpr NamedIndex NamedIndices[] = {
    {"ColourBlack", 0, "never drawn"},
    {"ColourDarkGrey", 7, ""},
    {"ColourWhite", 15, "values, needles, normal text"},
    {"ColourBlue", 246, "sky"},
    {"ColourRed", 247, "alarms, red zones, highlights"},
    {"ColourMagenta", 248, ""},
    {"ColourYellow", 249, "cautions"},
    {"ColourLightGrey", 250, "labels, separators"},
    {"ColourCyan", 251, ""},
    {"ColourGreen", 252, "normal zone"},
    {"ColourBrown", 253, "ground"},
    {"ColourDarkGreen", 254, "ground"},
};

} // namespace palette_rules
