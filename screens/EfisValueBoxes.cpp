// The value boxes of the flight screens.
#include "screens/EfisValueBoxes.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/GpsState.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/BarGauge.h"

namespace {

// A white outline with a black inside.
void DrawBlackBox(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  DrawRect(x0, y0, x1, y1, ColourWhite);
  FillRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, ColourBlack);
}

// The labels of the vertical speed scale: a character on its row.
struct ScaleLabel {
  char text[2];
  uint8_t row;
};
struct ScaleLabels {
  uint8_t count;
  ScaleLabel labels[8];
};
// By unit (ft/min, m/s) and scale (0, 1, 2).
constexpr ScaleLabels VsiLabels[2][3] = {
    {{8,
      {{"1", 26}, {"0", 66}, {".", 74}, {"5", 91}, {"0", 167}, {".", 174}, {"5", 191}, {"1", 226}}},
     {4, {{"2", 26}, {"1", 76}, {"1", 176}, {"2", 226}}},
     {4, {{"4", 26}, {"2", 76}, {"2", 176}, {"4", 226}}}},
    {{8,
      {{"5", 27}, {"2", 66}, {".", 74}, {"5", 91}, {"2", 167}, {".", 174}, {"5", 191}, {"5", 227}}},
     {6, {{"1", 20}, {"0", 35}, {"5", 77}, {"5", 177}, {"1", 220}, {"0", 235}}},
     {8,
      {{"2", 20},
       {"0", 35},
       {"1", 69},
       {"0", 86},
       {"1", 170},
       {"0", 185},
       {"2", 220},
       {"0", 235}}}},
};

// A value drawn at (x, y) in size 9, left-aligned, then highlighted: a red box while
// BlinkPhase is 1 for an alarm, a steady yellow box for a caution, the text drawn again
// over it in white or black. The box spans TextLeftX - 2 to TextEndX over rows y + 1..y + 16.
enum class ValueHighlight : uint8_t { None, Alarm, Caution };
void DrawHighlightedValue(uint16_t x, uint16_t y, const char* text, ValueHighlight highlight) {
  DrawText(x, y, text, 9, 1, ColourWhite);
  if (highlight == ValueHighlight::Alarm && BlinkPhase == 1) {
    FillRect(TextLeftX - 2, y + 1, TextEndX, y + 16, ColourRed);
    DrawText(x, y, text, 9, 1, ColourWhite);
  } else if (highlight == ValueHighlight::Caution) {
    FillRect(TextLeftX - 2, y + 1, TextEndX, y + 16, ColourYellow);
    DrawText(x, y, text, 9, 1, ColourBlack);
  }
}

} // namespace

void DrawBaroBox(uint16_t x) {
  DrawBlackBox(x, 0, x + 70, 20);
  char text[16];
  if (Settings.PressureUnit == 1) {
    const long double inHg = static_cast<long double>(AltimeterSetting) * 0.0000295307563L;
    std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(inHg));
    DrawText(x + 25, 2, text, 9, 0, ColourWhite);
    DrawText(x + 51, 4, "IN", 8, 1, ColourWhite);
  } else {
    std::snprintf(text, sizeof text, "%4u", static_cast<unsigned>(AltimeterSetting / 1000));
    DrawText(x + 25, 2, text, 9, 0, ColourWhite);
    DrawText(x + 46, 4, "mB", 8, 1, ColourWhite);
  }
}

void DrawDensityAltitude(uint16_t x) {
  char text[16];
  if (OatCelsius > -100 && OatCelsius < 100)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(DensityAltitude));
  else
    std::snprintf(text, sizeof text, "-----");
  DrawText(x, 190, text, 9, 2, ColourWhite);
  DrawText(TextLeftX - 2, 192, "DA:", 8, 2, ColourWhite);
}

void DrawVsiScale(uint16_t x) {
  const uint8_t unit = Settings.VsiUnit == 1 ? 1 : 0;
  const uint8_t scale = Settings.VsiScale == 0 || Settings.VsiScale == 2 ? Settings.VsiScale : 1;
  DrawBlackBox(x + 8, 251, x + 94, 271);
  char text[16];
  if (unit == 1)
    std::snprintf(text, sizeof text, "%+5.1f", VerticalSpeed * 0.01);
  else
    std::snprintf(text, sizeof text, "%+5d", static_cast<int>(VerticalSpeed));
  DrawText(x + 63, 252, text, 9, 2, ColourWhite);
  DrawText(x + 93, 254, unit == 1 ? "m/s" : "fpm", 8, 2, ColourWhite);

  DrawVLine(36, 236, x + 75, ColourWhite);
  for (uint16_t row : {36, 86, 136, 186, 236}) DrawHLine(x + 75, x + 85, row, ColourWhite);
  for (uint16_t row : {61, 111, 161, 211}) DrawHLine(x + 75, x + 81, row, ColourWhite);
  DrawText(x + 87, 127, "0", 9, 1, ColourWhite);
  const ScaleLabels& labels = VsiLabels[unit][scale];
  for (int i = 0; i < labels.count; ++i)
    DrawText(x + 87, labels.labels[i].row, labels.labels[i].text, 9, 1, ColourWhite);

  static constexpr int Divisors[3] = {10, 20, 40};
  const int fpm = VerticalSpeedFpm;
  int n = std::abs(fpm) / Divisors[scale];
  if (n > 100) n = 100;
  for (int i = 0; i < n; ++i)
    DrawHLine(x + 76, x + 85, fpm >= 0 ? 136 - i : 136 + i, ColourMagenta);
}

void DrawEfisTasBox() {
  DrawBlackBox(0, 251, 66, 271);
  DrawText(3, 254, "TAS", 8, 1, ColourWhite);
  char text[8];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(TrueAirspeed));
  DrawText(64, 253, text, 9, 2, ColourWhite);
}

void DrawGroundSpeedBox() {
  DrawBlackBox(0, 0, 60, 20);
  DrawText(3, 3, "GS", 8, 1, ColourWhite);
  char text[8];
  if (GpsValid == 1)
    std::snprintf(text, sizeof text, "%3d", static_cast<int>(Gps.GroundSpeed));
  else
    std::snprintf(text, sizeof text, "---");
  DrawFixedText(29, 4, text, 12, ColourWhite);
}

void DrawGLoad(uint16_t x) {
  char text[16];
  std::snprintf(text, sizeof text, "%+.1f", GForce * 0.1);
  DrawText(x, 210, text, 9, 2, ColourWhite);
  DrawText(x + 13, 212, "G", 8, 2, ColourWhite);
}

void DrawOatBox(uint16_t x, uint16_t y) {
  const TSettingsRecord& s = Settings;
  const uint8_t unit = s.OatUnit == 1 ? 1 : 0;
  char text[8];
  if (Oat > (unit == 1 ? 300 : 150))
    std::snprintf(text, sizeof text, "---");
  else
    std::snprintf(text, sizeof text, "%d", static_cast<int>(Oat));
  const bool alarm = (s.OatLowAlarmOn == 1 && Oat < s.OatLowAlarm) ||
                     (s.OatHighAlarmOn == 1 && Oat > s.OatHighAlarm);
  DrawHighlightedValue(x, y, text, alarm ? ValueHighlight::Alarm : ValueHighlight::None);
  DrawText(TextEndX + 3, y + 2, TempUnitTexts[unit], 8, 1, ColourWhite);
}

void DrawVoltsBox(uint16_t x, uint16_t y) {
  const TSettingsRecord& s = Settings;
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", Volts * 0.1);
  ValueHighlight highlight = ValueHighlight::None;
  if (Volts < s.VoltsLowAlarm || Volts > s.VoltsHighAlarm)
    highlight = ValueHighlight::Alarm;
  else if (Volts < s.VoltsLowCaution || Volts > s.VoltsHighCaution)
    highlight = ValueHighlight::Caution;
  DrawHighlightedValue(x, y, text, highlight);
  DrawText(TextEndX + 3, y + 2, "V", 8, 1, ColourWhite);
}
