#include "screens/GpsFixTag.h"

#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/GpsState.h"

void DrawGpsFixTag(uint16_t x, uint16_t y) {
  if (Gps.FixType == 2)
    DrawText(x, y, "2D", 8, 1, ColourWhite);
  else if (Gps.FixType == 3)
    DrawText(x, y, "3D", 8, 1, ColourWhite);
  else
    DrawText(x, y, "AQ", 8, 1, ColourRed);
}
