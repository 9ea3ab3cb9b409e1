// The bar readouts of the electrical and air values and the manifold-pressure dial and
// readout.
#include "screens/EngineReadouts.h"

#include <cstdio>

#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Engine.h"
#include "instrument/SettingsRecord.h"
#include "screens/ArcDial.h"
#include "screens/BarGauge.h"

namespace {

void SetBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  BarGauge.X = x;
  BarGauge.Y = static_cast<int16_t>(y);
  BarGauge.Width = width;
  BarGauge.Height = static_cast<int16_t>(height);
}

} // namespace

void SetBands(int32_t min, int32_t max, int32_t lowAlarm, int32_t lowCaution, int32_t highCaution,
              int32_t highAlarm, int32_t value) {
  BarGauge.Min = min;
  BarGauge.Max = max;
  BarGauge.LowRedEnd = lowAlarm;
  BarGauge.LowYellowEnd = lowCaution;
  BarGauge.HighYellowStart = highCaution;
  BarGauge.HighRedStart = highAlarm;
  BarGauge.Value = value;
}

namespace {

// The texts above a bar readout: value right-aligned at valueX, label at x, unit at x + w.
void DrawBarTexts(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint16_t valueX,
                  const char* value, LimitStatus status, const char* label, const char* unit) {
  const int32_t top = y - h;
  DrawHighlightedText(valueX, static_cast<uint16_t>(top - 14), value, 9, 2, status, top - 13,
                      top + 2);
  DrawLabel(x, static_cast<uint16_t>(top - 12), label, 1);
  DrawLabel(static_cast<uint16_t>(x + w), static_cast<uint16_t>(top - 12), unit, 2);
}

} // namespace

LimitStatus PrepareVoltsGauge(char* text, int size) {
  SetBands(Settings.VoltsDisplayMin, Settings.VoltsDisplayMax, Settings.VoltsLowAlarm,
           Settings.VoltsLowCaution, Settings.VoltsHighCaution, Settings.VoltsHighAlarm, Volts);
  std::snprintf(text, size, "%.1f", Volts * 0.1);
  return CheckLimits(Volts, Settings.VoltsLowAlarm, Settings.VoltsHighAlarm,
                     Settings.VoltsLowCaution, Settings.VoltsHighCaution);
}

void DrawVoltsBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  SetBar(x, y, width, height);
  char text[16];
  const LimitStatus status = PrepareVoltsGauge(text, sizeof text);
  DrawBarGauge();
  DrawBarTexts(x, y, width, height, static_cast<uint16_t>(x + width - 15), text, status, "BAT",
               "V");
}

void DrawFuelPressureBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                         uint8_t withLabel) {
  const TPressureSenderSetup& setup = Settings.FuelPressureSetup;
  SetBar(x, y, width, height);
  SetBands(setup.DisplayMin, setup.DisplayMax, setup.LowAlarm, setup.LowCaution, setup.HighCaution,
           setup.HighAlarm, FuelPressure);
  DrawBarGauge();
  char text[16];
  if (setup.Unit == 1)
    std::snprintf(text, sizeof text, "%d", FuelPressure);
  else
    std::snprintf(text, sizeof text, "%.1f", FuelPressure * 0.1);
  const LimitStatus status = CheckLimits(FuelPressure, setup.LowAlarm, setup.HighAlarm,
                                         setup.LowCaution, setup.HighCaution);
  DrawHighlightedText(static_cast<uint16_t>(x + width + 15), static_cast<uint16_t>(y - 5), text, 9,
                      1, status, y - 4, y + 11);
  if (withLabel == 1)
    DrawLabel(static_cast<uint16_t>(x - 32), static_cast<uint16_t>(y - 4), "FP", 1);
  DrawLabel(static_cast<uint16_t>(x + width + 50), static_cast<uint16_t>(y - 3),
            PressureUnitName(setup.Unit), 1);
}

void DrawAmpsBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  const TCurrentSenderSetup& setup = Settings.CurrentSetup;
  SetBar(x, y, width, height);
  SetBands(setup.DisplayMin, setup.DisplayMax, setup.LowAlarm, setup.LowCaution, setup.HighCaution,
           setup.HighAlarm, CurrentAmps);
  DrawBarGauge();
  char text[16];
  if (CurrentTenths > -100 && CurrentTenths < 100)
    std::snprintf(text, sizeof text, "%.1f", CurrentTenths * 0.1);
  else
    std::snprintf(text, sizeof text, "%d", CurrentAmps);
  const LimitStatus status = CheckLimits(CurrentAmps, setup.LowAlarm, setup.HighAlarm,
                                         setup.LowCaution, setup.HighCaution);
  DrawBarTexts(x, y, width, height, static_cast<uint16_t>(x + width - 17), text, status, "AMPS",
               "A");
}

LimitStatus PrepareOatGauge(char* text, int size) {
  // No yellow bands and no caution box: the alarm limits end both low and both high bands.
  SetBands(Settings.OatDisplayMin, Settings.OatDisplayMax, Settings.OatLowAlarm,
           Settings.OatLowAlarm, Settings.OatHighAlarm, Settings.OatHighAlarm, Oat);
  // "---" at or above 151 degrees C or 301 degrees F: no plausible reading.
  static const int16_t Implausible[2] = {151, 301};
  if (Oat >= Implausible[Settings.OatUnit < 2 ? Settings.OatUnit : 0])
    std::snprintf(text, size, "---");
  else
    std::snprintf(text, size, "%d", Oat);
  return CheckLimits(Oat, Settings.OatLowAlarm, Settings.OatHighAlarm, Settings.OatLowAlarm,
                     Settings.OatHighAlarm);
}

void DrawOatBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  SetBar(x, y, width, height);
  char text[16];
  const LimitStatus status = PrepareOatGauge(text, sizeof text);
  DrawBarGauge();
  DrawBarTexts(x, y, width, height, static_cast<uint16_t>(x + width - 17), text, status, "OAT",
               TempUnitText(Settings.OatUnit));
}

int FormatMapValue(char* out, int16_t value) {
  if (Settings.MapUnit != 0) return std::snprintf(out, MapTextSize, "%.1f", value * 0.1);
  return std::snprintf(out, MapTextSize, "%d", value);
}

namespace {

TDialScale MapScale() {
  return {Map,
          Settings.MapDisplayMin,
          Settings.MapDisplayMax,
          Settings.MapLowAlarm,
          Settings.MapLowCaution,
          Settings.MapHighCaution,
          Settings.MapHighAlarm};
}

LimitStatus MapStatus() {
  return CheckLimits(Map, Settings.MapLowAlarm, Settings.MapHighAlarm, Settings.MapLowCaution,
                     Settings.MapHighCaution);
}

} // namespace

void DrawMapGauge(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t bandWidth, uint16_t labelX,
                  uint16_t labelY, uint16_t valueX, uint16_t valueY, uint16_t hubRadius,
                  uint16_t unitX, uint16_t unitY) {
  DrawLabel(labelX, labelY, "MAP", 1);
  DrawArcDial(cx, cy, radius, bandWidth, hubRadius, 150, 160, 1, MapScale());
  char text[MapTextSize];
  FormatMapValue(text, Map);
  DrawHighlightedText(valueX, valueY, text, 16, 0, MapStatus(), valueY + 2, valueY + 29);
  DrawLabel(unitX, unitY, MapUnitText(Settings.MapUnit), 1);
}

void DrawMapReadout(uint16_t valueX, uint16_t valueY, uint16_t labelX, uint16_t labelY,
                    uint16_t unitX, uint16_t unitY) {
  DrawLabel(labelX, labelY, "MAP", 1);
  char text[MapTextSize];
  FormatMapValue(text, Map);
  DrawHighlightedText(valueX, valueY, text, 12, 2, MapStatus(), valueY + 2, valueY + 20);
  DrawLabel(unitX, unitY, MapUnitText(Settings.MapUnit), 1);
}
