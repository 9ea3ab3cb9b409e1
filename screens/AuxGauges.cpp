// Auxiliary channel gauges and the engine column's small widgets.
#include "screens/AuxGauges.h"

#include <cstdio>

#include "instrument/AirData.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Engine.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/BarGauge.h"
#include "screens/EngineReadouts.h"
#include "screens/RpmGauges.h"

namespace {

// Short channel names by the setup's Label (entry 0 outside the table).
const char PressureLabelShort[5][4] = {"OP", "FP", "BP", "MAP", "AUX"};
const char TempLabelShort[4][4] = {"OT", "CT", "H20", "AUX"};

// What one channel shows: its bands and value in BarGauge, and its texts.
struct TAuxReading {
  char Value[16];
  const char* Label;
  const char* Unit;
  LimitStatus Status;
};

template <typename Setup> LimitStatus SetChannelBands(const Setup& setup, int32_t value) {
  SetBands(setup.DisplayMin, setup.DisplayMax, setup.LowAlarm, setup.LowCaution, setup.HighCaution,
           setup.HighAlarm, value);
  return CheckLimits(value, setup.LowAlarm, setup.HighAlarm, setup.LowCaution, setup.HighCaution);
}

// Fills BarGauge's scale and the texts of the channel; false for a type without a gauge.
bool ReadChannel(uint8_t channel, uint8_t type, const char* currentLabel, TAuxReading& out) {
  if (channel >= AnalogChannelCount) return false;
  switch (type) {
  case 1: {
    const TPressureSenderSetup& setup = Settings.AnalogPressureSetup[channel];
    const int16_t v = AnalogPressure[channel];
    out.Status = SetChannelBands(setup, v);
    if (setup.Unit == 1)
      std::snprintf(out.Value, sizeof out.Value, "%d", v);
    else
      std::snprintf(out.Value, sizeof out.Value, "%.1f", v * 0.1);
    out.Label = PressureLabelShort[setup.Label < 5 ? setup.Label : 0];
    out.Unit = PressureUnitName(setup.Unit);
    return true;
  }
  case 2: {
    const TTempSenderSetup& setup = Settings.AnalogTempSetup[channel];
    const int16_t v = AnalogTemperature[channel];
    out.Status = SetChannelBands(setup, v);
    std::snprintf(out.Value, sizeof out.Value, "%d", v);
    out.Label = TempLabelShort[setup.Label < 4 ? setup.Label : 0];
    out.Unit = TempUnitText(Settings.TemperatureUnit);
    return true;
  }
  case 3: {
    const int16_t amps = AnalogCurrentAmps[channel], tenths = AnalogCurrentTenths[channel];
    out.Status = SetChannelBands(Settings.AnalogCurrentSetup[channel], amps);
    if (tenths > -100 && tenths < 100)
      std::snprintf(out.Value, sizeof out.Value, "%.1f", tenths * 0.1);
    else
      std::snprintf(out.Value, sizeof out.Value, "%d", amps);
    out.Label = currentLabel;
    out.Unit = "A";
    return true;
  }
  default:
    return false;
  }
}

// The column's row: label left of the bar, value and unit stacked at x 459.
void DrawCompactTexts(uint16_t y, uint16_t labelX, int16_t labelDy, const char* label,
                      const char* value, LimitStatus status, int16_t boxBottom, int16_t unitDy,
                      const char* unit) {
  DrawLabel(labelX, static_cast<uint16_t>(y + labelDy), label, 0);
  DrawHighlightedText(459, static_cast<uint16_t>(y - 11), value, 9, 0, status, y - 9,
                      y + boxBottom);
  DrawLabel(459, static_cast<uint16_t>(y + unitDy), unit, 0);
}

} // namespace

void DrawAuxGauge(uint8_t channel, uint8_t type, uint16_t x, uint16_t y, uint16_t width,
                  uint16_t height) {
  BarGauge.X = x;
  BarGauge.Y = static_cast<int16_t>(y);
  BarGauge.Width = width;
  BarGauge.Height = static_cast<int16_t>(height);
  TAuxReading reading;
  if (!ReadChannel(channel, type, "AMPS", reading)) return;
  DrawBarGauge();
  const int32_t top = y - height;
  DrawLabel(x, static_cast<uint16_t>(top - 12), reading.Label, 1);
  const uint16_t valueX = static_cast<uint16_t>(x + width - (type == 1 ? 27 : 17));
  DrawHighlightedText(valueX, static_cast<uint16_t>(top - 14), reading.Value, 9, 2, reading.Status,
                      top - 13, top + 2);
  DrawLabel(static_cast<uint16_t>(x + width), static_cast<uint16_t>(top - 12), reading.Unit, 2);
}

void DrawAuxGaugeCompact(uint8_t channel, uint8_t type, uint16_t y) {
  BarGauge.Y = static_cast<int16_t>(y);
  TAuxReading reading;
  if (!ReadChannel(channel, type, "AMP", reading)) return;
  DrawBarGauge();
  DrawCompactTexts(y, 359, -2, reading.Label, reading.Value, reading.Status, 5, type == 1 ? 5 : 4,
                   reading.Unit);
}

void DrawVoltsBarCompact(uint16_t y) {
  BarGauge.Y = static_cast<int16_t>(y);
  char text[16];
  const LimitStatus status = PrepareVoltsGauge(text, sizeof text);
  DrawBarGauge();
  DrawCompactTexts(y, 357, -3, "BAT", text, status, 4, 4, "V");
}

void DrawOatBarCompact(uint16_t y) {
  BarGauge.Y = static_cast<int16_t>(y);
  char text[16];
  const LimitStatus status = PrepareOatGauge(text, sizeof text);
  DrawBarGauge();
  DrawCompactTexts(y, 357, -3, "OAT", text, status, 4, 4, TempUnitText(Settings.OatUnit));
}

void DrawEngineReadout(uint16_t x, uint16_t y, int32_t lowAlarm, int32_t highAlarm,
                       int32_t lowCaution, int32_t highCaution, uint8_t which) {
  char text[MapTextSize];
  int32_t value;
  if (which == 2) {
    FormatMapValue(text, Map);
    value = Map;
  } else {
    FormatRpmValue(text, sizeof text, which);
    value = which == 0 ? Rpm1 : Rpm2;
  }
  const LimitStatus status = CheckLimits(value, lowAlarm, highAlarm, lowCaution, highCaution);
  if (Settings.MapDisplay == 1)
    DrawHighlightedText(x, y, text, 9, 2, status, y + 2, y + 15);
  else
    DrawHighlightedText(static_cast<uint16_t>(x + 3), static_cast<uint16_t>(y - 4), text, 10, 2,
                        status, y - 2, y + 15);
}

void DrawRpmMapPanel() {
  const bool map = Settings.MapDisplay == 1;
  const uint16_t r1 = map ? 0 : 4, r2 = map ? 18 : 34;
  if (!map) DrawLabel(344, 19, "RPM", 1);
  for (uint8_t which = 0; which < 2; ++which) {
    const uint16_t row = which == 0 ? r1 : r2;
    const TRpmLimits limits = RpmLimits(which);
    DrawLabel(344, row, EngineLabelName(which == 0 ? Settings.Rpm1Label : Settings.Rpm2Label), 1);
    DrawEngineReadout(465, row, limits.LowAlarm, limits.HighAlarm, limits.LowCaution,
                      limits.HighCaution, which);
    const uint8_t mode = which == 0 ? Settings.Rpm1DisplayMode : Settings.Rpm2DisplayMode;
    if (mode == 1) DrawLabel(469, row, "%", 1);
  }
  if (map) {
    DrawLabel(344, 36, "MAP", 1);
    DrawEngineReadout(450, 36, Settings.MapLowAlarm, Settings.MapHighAlarm, Settings.MapLowCaution,
                      Settings.MapHighCaution, 2);
    DrawLabel(452, 36, MapUnitText(Settings.MapUnit), 1);
  }
}
