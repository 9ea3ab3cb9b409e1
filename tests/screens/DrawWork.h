// The drawing work of the pages, counted at the display kit's entry points: the link of
// this test program routes the kit's line, fill, arc and text functions through counters
// (tests.cmake), so a test can bound what one pass asks the kit to draw.
#pragma once

#include <cstdint>

struct DrawWork {
  uint64_t Calls = 0;  // calls of the kit's drawing functions
  uint64_t Pixels = 0; // pixels of the lines, fills and arcs asked for, before clipping
  uint64_t Glyphs = 0; // characters of the texts asked for
};

// What the kit was asked to draw since the last reset.
extern DrawWork CountedDrawWork;
inline void ResetDrawWork() {
  CountedDrawWork = DrawWork{};
}
