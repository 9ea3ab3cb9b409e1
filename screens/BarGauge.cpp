// The bar painters and the limit highlight.
//
// The painters keep every fill inside the gauge: a band end beyond the scale is clamped to
// the bar's own extent, and a scale without width (Max not above Min, or no pixels) draws
// no bar at all instead of dividing by zero.
#include "screens/BarGauge.h"

#include "display/FrameBuffer.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/TimeBaseCounters.h"

TBarGauge BarGauge = {};

void ResetBarGauge() {
  BarGauge = {};
}

const char TempUnitTexts[2][3] = {"\xB0"
                                  "C",
                                  "\xB0"
                                  "F"};

namespace {

// Read through PressureUnitName and MapUnitText, which hold the index to the table.
const char PressureUnitNames[3][4] = {"bar", "psi", "psi"};
const char MapUnitTexts[2][4] = {"mb", "\"Hg"};

// Columns from the bar's left end to value v, truncated, within 0..Width.
int32_t BarColumns(int32_t v, float unitsPerPixel) {
  const float columns = static_cast<float>(static_cast<int64_t>(v) - BarGauge.Min) / unitsPerPixel;
  if (!(columns > 0.0f)) return 0;
  if (columns >= static_cast<float>(BarGauge.Width)) return BarGauge.Width;
  return static_cast<int32_t>(columns);
}

void FillBarBand(int32_t from, int32_t to, uint8_t colour) {
  FillBox(BarGauge.X + from, BarGauge.Y, BarGauge.X + to, BarGauge.Y + BarGauge.Height, colour);
}

// The white pointer, 5 columns wide and 3 rows proud of the bar on both sides.
void DrawPointer(float unitsPerPixel) {
  float offset =
      static_cast<float>(static_cast<int64_t>(BarGauge.Value) - BarGauge.Min) / unitsPerPixel;
  if (!(offset > 2.0f)) offset = 2.0f;
  if (offset > static_cast<float>(BarGauge.Width) + 2.0f) offset = BarGauge.Width + 2.0f;
  const int32_t px = BarGauge.X + static_cast<int32_t>(offset);
  FillBox(px - 2, BarGauge.Y - 3, px + 2, BarGauge.Y + BarGauge.Height + 3, ColourWhite);
}

// Value units per pixel, or 0 when the scale has no width.
float UnitsPerPixel() {
  if (BarGauge.Max <= BarGauge.Min || BarGauge.Width == 0) return 0.0f;
  return static_cast<float>(static_cast<int64_t>(BarGauge.Max) - BarGauge.Min) /
         static_cast<float>(BarGauge.Width);
}

} // namespace

void DrawBarGauge() {
  if (BarGauge.LowRedEnd < BarGauge.Min) BarGauge.LowRedEnd = BarGauge.Min;
  if (BarGauge.LowYellowEnd < BarGauge.Min) BarGauge.LowYellowEnd = BarGauge.Min;
  const float scale = UnitsPerPixel();
  if (scale == 0.0f) return;
  const int32_t p1 = BarColumns(BarGauge.LowRedEnd, scale);
  const int32_t p2 = BarColumns(BarGauge.LowYellowEnd, scale);
  const int32_t p3 = BarColumns(BarGauge.HighYellowStart, scale);
  const int32_t p4 = BarColumns(BarGauge.HighRedStart, scale);
  FillBarBand(0, p1, ColourRed);
  FillBarBand(p1, p2, ColourYellow);
  FillBarBand(p2, p3, ColourGreen);
  FillBarBand(p3, p4, ColourYellow);
  FillBarBand(p4, BarGauge.Width, ColourRed);
  DrawPointer(scale);
}

void DrawThreeZoneBar() {
  const float scale = UnitsPerPixel();
  if (scale == 0.0f) return;
  const int32_t p1 = BarColumns(BarGauge.LowRedEnd, scale);
  const int32_t p2 = BarColumns(BarGauge.LowYellowEnd, scale);
  FillBarBand(0, p1, ColourRed);
  FillBarBand(p1, p2, ColourYellow);
  FillBarBand(p2, BarGauge.Width, ColourGreen);
  DrawPointer(scale);
}

LimitStatus CheckLimits(int64_t value, int64_t lowAlarm, int64_t highAlarm, int64_t lowCaution,
                        int64_t highCaution) {
  if (value < lowAlarm || value > highAlarm) return LimitAlarm;
  if (value < lowCaution || value > highCaution) return LimitCaution;
  return LimitNormal;
}

void DrawHighlightedText(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t align,
                         LimitStatus status, int32_t top, int32_t bottom, uint8_t leftPad) {
  DrawText(x, y, text, size, align, ColourWhite);
  if (status == LimitAlarm) {
    if (BlinkPhase != 1) return;
    FillBox(TextLeftX - leftPad, top, TextEndX, bottom, ColourRed);
    DrawText(x, y, text, size, align, ColourWhite);
  } else if (status == LimitCaution) {
    FillBox(TextLeftX - leftPad, top, TextEndX, bottom, ColourYellow);
    DrawText(x, y, text, size, align, ColourBlack);
  }
}

void FillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
  // As FillRect: rows y0 to y1 inclusive, nothing when y0 is not above y1.
  if (y0 >= y1) return;
  if (x0 < 0) x0 = 0;
  if (x1 > ScreenWidth - 1) x1 = ScreenWidth - 1;
  if (y0 < 0) y0 = 0;
  if (y1 > ScreenHeight - 1) y1 = ScreenHeight - 1;
  if (x0 > x1) return;
  for (int32_t y = y0; y <= y1; ++y)
    DrawHLine(static_cast<uint16_t>(x0), static_cast<uint16_t>(x1), static_cast<uint16_t>(y),
              colour);
}

void DrawLabel(uint16_t x, uint16_t y, const char* text, uint8_t align) {
  DrawText(x, y, text, 8, align, ColourLightGrey);
}

const char* PressureUnitName(uint8_t unit) {
  return PressureUnitNames[unit < 3 ? unit : 0];
}

const char* TempUnitText(uint8_t unit) {
  return TempUnitTexts[unit < 2 ? unit : 0];
}

const char* MapUnitText(uint8_t unit) {
  return MapUnitTexts[unit < 2 ? unit : 0];
}
