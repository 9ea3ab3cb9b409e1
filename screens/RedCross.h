// The red cross over a value or a whole area whose source is absent, on every home screen.
#pragma once

#include <cstdint>

// Two thick red diagonals of the box x0..x1, y0..y1.
void DrawRedCross(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
