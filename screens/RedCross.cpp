#include "screens/RedCross.h"

#include "display/PaletteColours.h"
#include "display/Primitives.h"

void DrawRedCross(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  DrawThickLine(x0, y0, x1, y1, ColourRed);
  DrawThickLine(x0, y1, x1, y0, ColourRed);
}
