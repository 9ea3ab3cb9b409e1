// The round flight dials of the VFR screens.
//
// A dial angle is measured clockwise from the top and drawn at the screen angle d - 90.
// Every point is computed from the tabled sine and cosine in floating point, each offset
// truncated; the whole-degree angle is reduced to 0..359 first, so an angle from any input
// reads inside the tables.
#include "screens/VfrDials.h"

#include <cstdio>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/AirData.h"
#include "instrument/FlightRecord.h"
#include "instrument/MinMax.h"
#include "instrument/SettingsRecord.h"
#include "screens/BarGauge.h"
#include "screens/GpsInfoScreen.h"

namespace {

// The unit of the vertical speed value, by VsiUnit (entry 0 for a value outside the table).
const char VsiUnitTexts[2][4] = {"fpm", "m/s"};

constexpr uint16_t AsiNeedleStop = 340; // dial degrees

struct Point {
  uint16_t x, y;
};

// The point at radius r on a whole-degree screen angle.
Point OnDial(uint16_t cx, uint16_t cy, int32_t screenAngle, int32_t r) {
  const int16_t a = static_cast<int16_t>(Modulo360(screenAngle));
  const float fr = static_cast<float>(r);
  return {static_cast<uint16_t>(cx + static_cast<int32_t>(CosDeg(a) * fr)),
          static_cast<uint16_t>(cy + static_cast<int32_t>(SinDeg(a) * fr))};
}

// A whole-degree screen angle from a fractional one, truncated toward zero and kept in
// the range an int holds.
int32_t WholeDegrees(double angle) {
  if (!(angle > -1e9 && angle < 1e9)) return 0;
  return static_cast<int32_t>(angle);
}

void DrawNeedle(uint16_t cx, uint16_t cy, int32_t screenAngle, int32_t r0, int32_t r1,
                uint8_t colour) {
  const Point a = OnDial(cx, cy, screenAngle, r0), b = OnDial(cx, cy, screenAngle, r1);
  DrawThickLine(a.x, a.y, b.x, b.y, colour);
}

void DrawGreyText(uint16_t x, uint16_t y, const char* text, uint8_t align) {
  DrawText(x, y, text, 8, align, ColourLightGrey);
}

// Alignment codes of DrawText.
constexpr uint8_t L = 1, C = 0, R = 2;

struct AsiLabel {
  int16_t angle, dx, dy;
  uint8_t align;
};
constexpr AsiLabel AsiLabels[] = {{40, 39, -41, R},   {80, 54, -15, R},  {120, 49, 14, R},
                                  {160, 30, 35, R},   {200, -25, 35, L}, {240, -47, 14, L},
                                  {280, -52, -15, L}, {320, -40, -41, L}};

struct DigitPlace {
  char text[3];
  int8_t dx, dy;
};
constexpr DigitPlace AltimeterDigits[] = {
    {"0", -3, -63}, {"1", 28, -52}, {"2", 49, -25}, {"3", 49, 9},    {"4", 28, 36},
    {"5", -3, 46},  {"6", -35, 36}, {"7", -55, 9},  {"8", -55, -25}, {"9", -35, -52}};

// The label places of the vertical speed dial: [geometry][size], geometry 0 the
// 8-label table, 1 the 10-label table; size 0 small, 1 large.
struct LabelPlaces {
  int16_t dx[10], dy[10];
};
constexpr LabelPlaces VsiPlaces[2][2] = {
    {{{-49, -40, 1, 40, 51, -38, 1, 40}, {-8, -37, -52, -37, -8, 22, 38, 22}},
     {{-60, -48, 1, 46, 61, -46, 1, 48}, {-8, -46, -63, -46, -8, 30, 48, 30}}},
    {{{-49, -40, -16, 10, 33, 52, -40, -16, 10, 33}, {-8, -35, -50, -50, -35, -8, 20, 35, 35, 20}},
     {{-60, -49, -20, 15, 42, 63, -49, -20, 15, 42}, {-8, -41, -60, -60, -41, -8, 26, 44, 44, 26}}},
};

struct VsiLabel {
  char text[4];
  uint8_t align;
  int8_t dx = 0, dy = 0; // extra shift
};
struct VsiLabelSet {
  uint8_t geometry; // 0 the 8-label table, 1 the 10-label table
  uint8_t count;    // labels 1..count
  VsiLabel labels[9];
};
// By unit (ft/min, m/s) and scale (0, 1, 2).
constexpr VsiLabelSet VsiLabelSets[2][3] = {
    {{0, 7, {{".25", L}, {".5", C}, {".75", R}, {"1", R}, {".25", L}, {".5", C}, {".75", R}}},
     {0, 7, {{".5", L}, {"1", C}, {"1.5", R}, {"2", R}, {".5", L}, {"1", C}, {"1.5", R}}},
     {0,
      7,
      {{"1", L, 4, -1},
       {"2", C},
       {"3", R, -3, -1},
       {"4", R},
       {"1", L, 2, 2},
       {"2", C},
       {"3", R, -3, 2}}}},
    {{1,
      9,
      {{"1", L}, {"2", L}, {"3", L}, {"4", L}, {"5", R}, {"1", L}, {"2", L}, {"3", L}, {"4", L}}},
     {1,
      9,
      {{"2", L}, {"4", L}, {"6", L}, {"8", L}, {"10", R}, {"2", L}, {"4", L}, {"6", L}, {"8", L}}},
     {0,
      7,
      {{"5", L, 5, 0}, {"10", C}, {"15", R}, {"20", R}, {"5", L, 5, 0}, {"10", C}, {"15", R}}}},
};
// Full scale by unit and scale: ft/min, and m/s x 100.
constexpr int32_t VsiFullScale[2][3] = {{1000, 2000, 4000}, {500, 1000, 2000}};

// The climb and descent arrowheads of the vertical speed dial: pixel columns relative to
// the symbol's centre, rows y0..y1.
struct PixelRun {
  int8_t dx, y0, y1;
};
constexpr PixelRun VsiArrowHeads[] = {
    {-28, -17, -17}, {-27, -17, -16}, {-26, -18, -15}, {-25, -18, -15}, {-24, -19, -14},
    {-23, -19, -13}, {-22, -20, -12}, {-21, -20, -16}, {-20, -21, -21}, {-28, 18, 18},
    {-27, 17, 18},   {-26, 16, 19},   {-25, 16, 19},   {-24, 15, 20},   {-23, 14, 20},
    {-22, 13, 21},   {-21, 16, 21},   {-20, 20, 22}};

void DrawVsiSymbol(uint16_t ax, uint16_t y) {
  DrawArc(ax, y, 30, 140, 219, ColourLightGrey);
  for (const PixelRun& run : VsiArrowHeads)
    for (int row = run.y0; row <= run.y1; ++row)
      PutPixel(static_cast<uint16_t>(ax + run.dx), static_cast<uint16_t>(y + row), ColourLightGrey);
}

// Screen angle of a G value (0.1 g): 1 g at the left, 6 g at the right over the top.
int32_t GMeterAngle(int16_t g) {
  int32_t v = g;
  if (v < -30) v = -30;
  if (v > 60) v = 60;
  int32_t a = WholeDegrees(v * 3.6 + 144);
  if (a >= 360) a -= 360;
  return a;
}

// A radial line of thickness 3 from radius r to r - width at every whole dial angle
// d0..d1 - 1 (nothing when d1 is not above d0).
void FillDialArc(uint16_t cx, uint16_t cy, uint16_t r, uint16_t width, uint16_t d0, uint16_t d1,
                 uint8_t colour) {
  const int32_t inner = static_cast<int32_t>(r) - width;
  for (int32_t d = d0; d < d1; ++d) {
    const Point a = OnDial(cx, cy, d - 90, r), b = OnDial(cx, cy, d - 90, inner);
    DrawThickLine(a.x, a.y, b.x, b.y, colour);
  }
}

// The speed at that dial angle, rounded to a multiple of 10, at (x + dx, y + dy).
void DrawAsiScaleLabel(int16_t dialAngle, uint16_t x, uint16_t y, int16_t dx, int16_t dy,
                       uint8_t align) {
  const int32_t value = static_cast<int32_t>(Settings.AsiSpan) * dialAngle / 330;
  const int32_t rounded = (value + (value >= 0 ? 5 : -5)) / 10 * 10;
  char text[12];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(rounded));
  DrawGreyText(static_cast<uint16_t>(x + dx), static_cast<uint16_t>(y + dy), text, align);
}

} // namespace

uint16_t AsiDialAngle(uint32_t speed) {
  const uint16_t span = Settings.AsiSpan;
  if (span == 0) return 0;
  const double s = span * (1.0 / 330);
  const double a = speed / s;
  return a >= AsiNeedleStop ? AsiNeedleStop : static_cast<uint16_t>(a);
}

void DrawAsi(uint16_t x, uint16_t y) {
  const TSettingsRecord& s = Settings;
  // Without a span no band has a place on the dial.
  if (s.AsiSpan != 0) {
    const uint16_t vs0 = AsiDialAngle(s.Vs0), vs1 = AsiDialAngle(s.Vs1);
    const uint16_t vfe = AsiDialAngle(s.Vfe), vno = AsiDialAngle(s.Vno);
    const uint16_t vne = AsiDialAngle(s.Vne);
    FillDialArc(x, y, 64, 7, 0, vs0, ColourRed);
    FillDialArc(x, y, 64, 7, vs0, vs1, ColourWhite);
    FillDialArc(x, y, 64, 7, vs1, vno, ColourGreen);
    FillDialArc(x, y, 64, 2, vs0, vfe, ColourWhite);
    FillDialArc(x, y, 64, 7, vno, vne, ColourYellow);
    FillDialArc(x, y, 64, 7, vne, AsiNeedleStop, ColourRed);
  }
  DrawCircle(x, y, 65, ColourLightGrey);
  DrawCircle(x, y, 66, ColourLightGrey);
  DrawCircle(x, y, 15, ColourLightGrey);
  DrawText(x, y - 8, "ASI", 8, C, ColourLightGrey);
  DrawText(x + 48, y + 72, SpeedUnitTexts[s.SpeedUnit < 3 ? s.SpeedUnit : 0], 8, C,
           ColourLightGrey);
  for (const AsiLabel& l : AsiLabels) DrawAsiScaleLabel(l.angle, x, y, l.dx, l.dy, l.align);

  uint32_t needle = 0;
  if (s.AsiSpan != 0) needle = static_cast<uint32_t>(Airspeed) * 330 / s.AsiSpan;
  if (needle > AsiNeedleStop) needle = AsiNeedleStop;
  const int32_t a = static_cast<int32_t>(needle) - 90;
  DrawNeedle(x, y, a, 16, 57, ColourWhite);
  DrawNeedle(x, y, a, 57, 65, ColourBlack);

  char text[8];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(Airspeed));
  LimitStatus status = LimitNormal;
  if (Airspeed > s.Vne || (Airspeed < s.Vs1 && FlightRunning == 1))
    status = LimitAlarm;
  else if (Airspeed > s.Vno)
    status = LimitCaution;
  DrawHighlightedText(x, y + 64, text, 16, C, status, y + 68, y + 91, 1);
}

void DrawAltimeter(uint16_t x, uint16_t y) {
  const TSettingsRecord& s = Settings;
  DrawRect(x - 23, y + 19, x + 22, y + 36, ColourLightGrey);
  char text[16];
  if (s.PressureUnit == 1)
    std::snprintf(text, sizeof text, "%4.2f", AltimeterSetting * 0.0000295307563);
  else
    std::snprintf(text, sizeof text, "%4u", static_cast<unsigned>(AltimeterSetting / 1000));
  DrawText(x, y + 20, text, 8, C, ColourWhite);

  DrawCircle(x, y, 65, ColourLightGrey);
  DrawCircle(x, y, 66, ColourLightGrey);
  DrawCircle(x, y, 15, ColourLightGrey);
  DrawText(x, y - 8, "ALT", 8, C, ColourLightGrey);
  for (const DigitPlace& d : AltimeterDigits)
    DrawGreyText(static_cast<uint16_t>(x + d.dx), static_cast<uint16_t>(y + d.dy), d.text, L);

  std::snprintf(text, sizeof text, "%ld", static_cast<long>(Altitude));
  DrawText(x, y + 64, text, 16, C, ColourWhite);
  DrawGreyText(x + 46, y + 72, AltitudeUnitTexts[s.AltitudeUnit < 2 ? s.AltitudeUnit : 0], L);

  const int32_t altitude = Altitude;
  int32_t thousands = altitude < 0 ? 0 : altitude;
  if (thousands > 10000) thousands = (thousands - 1) % 10000 + 1; // 10000 itself stays
  int32_t hundreds = altitude % 1000;
  if (hundreds < 0) hundreds = 0;
  DrawNeedle(x, y, WholeDegrees(altitude * 0.0036 - 90), 16, 30, ColourWhite);
  DrawNeedle(x, y, WholeDegrees(thousands * 0.036 - 90), 16, 45, ColourWhite);
  DrawNeedle(x, y, WholeDegrees(hundreds * 0.36 - 90), 16, 60, ColourWhite);
}

void DrawVsi(uint8_t large, uint16_t x, uint16_t y) {
  const TSettingsRecord& s = Settings;
  const uint8_t unit = s.VsiUnit == 1 ? 1 : 0;
  const uint8_t scale = s.VsiScale == 0 || s.VsiScale == 2 ? s.VsiScale : 1;
  const uint8_t size = large != 0 ? 1 : 0;

  DrawCircle(x, y, size ? 65 : 53, ColourLightGrey);
  DrawCircle(x, y, size ? 66 : 54, ColourLightGrey);
  DrawCircle(x, y, 15, ColourLightGrey);
  DrawText(x, y - 8, "VSI", 8, C, ColourLightGrey);
  DrawVsiSymbol(size ? x - 10 : x, y);

  const VsiLabelSet& set = VsiLabelSets[unit][scale];
  const LabelPlaces& zero = VsiPlaces[0][size];
  const LabelPlaces& places = VsiPlaces[set.geometry][size];
  DrawGreyText(static_cast<uint16_t>(x + zero.dx[0]), static_cast<uint16_t>(y + zero.dy[0]), "0",
               L);
  for (int i = 1; i <= set.count; ++i) {
    const VsiLabel& l = set.labels[i - 1];
    DrawGreyText(static_cast<uint16_t>(x + places.dx[i] + l.dx),
                 static_cast<uint16_t>(y + places.dy[i] + l.dy), l.text, l.align);
  }
  if (unit == 0) {
    if (size) {
      DrawGreyText(x + 60, y + 58, "X1000", C);
    } else {
      DrawGreyText(x + 56, y + 30, "X", C);
      DrawGreyText(x + 56, y + 41, "1000", C);
    }
  }

  const int32_t full = VsiFullScale[unit][scale];
  int32_t v = VerticalSpeed;
  if (v < -full) v = -full;
  if (v > full) v = full;
  int32_t a = v * 180 / full + 180;
  if (a >= 360) a -= 360;
  DrawNeedle(x, y, a, 16, size ? 60 : 50, ColourWhite);

  char text[16];
  if (unit == 1)
    std::snprintf(text, sizeof text, "%+.1f", VerticalSpeed * 0.01);
  else
    std::snprintf(text, sizeof text, "%+d", static_cast<int>(VerticalSpeed));
  if (size)
    DrawText(x, y + 64, text, 16, C, ColourWhite);
  else
    DrawText(x - 37, y + 36, text, 12, R, ColourWhite);
  if (size)
    DrawGreyText(x + 46, y + 72, VsiUnitTexts[unit], L);
  else if (unit == 0)
    DrawGreyText(x + 42, y - 48, VsiUnitTexts[unit], L);
  else
    DrawGreyText(x + 40, y + 41, VsiUnitTexts[unit], L);
}

void DrawGMeter(uint16_t cx, uint16_t cy) {
  for (int32_t a = 0; a < 360; a += 36) {
    const Point p = OnDial(cx, cy, a, 45), q = OnDial(cx, cy, a, 54);
    DrawLine(p.x, p.y, q.x, q.y, ColourLightGrey);
  }
  DrawCircle(cx, cy, 53, ColourLightGrey);
  DrawCircle(cx, cy, 54, ColourLightGrey);
  DrawCircle(cx, cy, 15, ColourLightGrey);
  DrawText(cx, cy - 8, "G", 8, C, ColourLightGrey);
  static constexpr DigitPlace Labels[] = {
      {"1", -40, -8}, {"2", -33, -31}, {"3", -15, -42}, {"4", 8, -42}, {"5", 26, -31},
      {"6", 33, -8},  {"0", -33, 15},  {"-1", -17, 25}, {"-2", 4, 25}, {"-3", 22, 15}};
  for (const DigitPlace& l : Labels)
    DrawGreyText(static_cast<uint16_t>(cx + l.dx), static_cast<uint16_t>(cy + l.dy), l.text, L);

  DrawNeedle(cx, cy, GMeterAngle(GForce), 16, 50, ColourWhite);
  char text[16];
  std::snprintf(text, sizeof text, "%+.1f", GForce * 0.1);
  DrawText(cx - 37, cy + 36, text, 12, R, ColourWhite);
  DrawNeedle(cx, cy, GMeterAngle(MinMax.MinGForce), 40, 54, ColourWhite);
  DrawNeedle(cx, cy, GMeterAngle(MinMax.MaxGForce), 40, 54, ColourWhite);
}
