#include <gtest/gtest.h>

#include "display/FrameBuffer.h"
#include "display/PaletteColours.h"
#include "tools/palette/PaletteRules.h"

namespace {

struct Entry {
  int value;
  uint32_t rgb;
};

TEST(Palette, HoldsTheDocumentedColours) {
  const Entry entries[] = {
      {0, 0x000000},
      {1, 0xA52A2A},
      {3, 0x504000},
      {7, 0x555555},
      {15, 0xFFFFFF},
      // The colour cube, red slowest, blue fastest, black and white left out.
      {16, 0x000080},
      {17, 0x0000FF},
      {18, 0x004000},
      {30, 0x140000},
      {223, 0xFFFF80},
      // Greys in steps of 0x10.
      {224, 0x202020},
      {225, 0x303030},
      {237, 0xF0F0F0},
      // Pale pinks.
      {238, 0xC89696},
      {241, 0xE5C2C2},
      {245, 0xFCFDFD},
      // Named colours.
      {246, 0x0000FF},
      {247, 0xFF0000},
      {248, 0xFF00FF},
      {249, 0xFFFF00},
      {250, 0xC0C0C0},
      {251, 0x00FFFF},
      {252, 0x00FF00},
      {253, 0x8B4513},
      {254, 0x008000},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(Palette[e.value], e.rgb) << "value " << e.value;
  }
}

TEST(Palette, CommittedTableIsCurrentWithItsGenerator) {
  for (int v = 0; v < 255; ++v) EXPECT_EQ(Palette[v], palette_rules::Colour(v)) << "value " << v;
}

TEST(Palette, NamedIndicesShowTheirColours) {
  const Entry named[] = {
      {ColourBlack, 0x000000},  {ColourDarkGrey, 0x555555},  {ColourWhite, 0xFFFFFF},
      {ColourBlue, 0x0000FF},   {ColourRed, 0xFF0000},       {ColourMagenta, 0xFF00FF},
      {ColourYellow, 0xFFFF00}, {ColourLightGrey, 0xC0C0C0}, {ColourCyan, 0x00FFFF},
      {ColourGreen, 0x00FF00},  {ColourBrown, 0x8B4513},     {ColourDarkGreen, 0x008000},
  };
  for (const Entry& e : named) EXPECT_EQ(Palette[e.value], e.rgb) << "value " << e.value;
  // Two names of one colour: the sky and the pure blue of the 16-colour set must not be
  // mistaken for each other, nor the two greens.
  EXPECT_EQ(ColourBlue, 246);
  EXPECT_EQ(ColourDarkGreen, 254);
}

} // namespace
