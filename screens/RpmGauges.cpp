// RPM readouts, the RPM 1 dial and the twin RPM dial.
#include "screens/RpmGauges.h"

#include <cstdio>

#include "instrument/Engine.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/AlarmOverlay.h"
#include "screens/ArcDial.h"
#include "screens/BarGauge.h"

const char* EngineLabelName(uint8_t label) {
  return EngineLabelNames[label < 9 ? label : 0];
}

void FormatRpmValue(char* out, int size, uint8_t which) {
  if (which == 0) {
    if (Settings.Rpm1DisplayMode == 1)
      std::snprintf(out, size, "%ld", static_cast<long>(Rpm1Percent));
    else
      std::snprintf(out, size, "%ld", static_cast<long>(Rpm1));
  } else {
    std::snprintf(out, size, "%ld",
                  static_cast<long>(Settings.Rpm2DisplayMode == 1 ? Rpm2Percent : Rpm2));
  }
}

TRpmLimits RpmLimits(uint8_t which) {
  if (which == 0)
    return {static_cast<int32_t>(Settings.Rpm1LowAlarm),
            static_cast<int32_t>(Settings.Rpm1HighAlarm),
            static_cast<int32_t>(Settings.Rpm1LowCaution),
            static_cast<int32_t>(Settings.Rpm1HighCaution)};
  return {static_cast<int32_t>(Settings.Rpm2LowAlarm), static_cast<int32_t>(Settings.Rpm2HighAlarm),
          static_cast<int32_t>(Settings.Rpm2LowCaution),
          static_cast<int32_t>(Settings.Rpm2HighCaution)};
}

namespace {

// The dial scale of RPM 1 or RPM 2 (which 0 or 1): the speed in RPM with its settings.
TDialScale RpmDialScale(uint8_t which) {
  const TRpmLimits limits = RpmLimits(which);
  if (which == 0)
    return {Rpm1,
            static_cast<int32_t>(Settings.Rpm1DisplayMin),
            static_cast<int32_t>(Settings.Rpm1DisplayMax),
            limits.LowAlarm,
            limits.LowCaution,
            limits.HighCaution,
            limits.HighAlarm};
  return {Rpm2,
          static_cast<int32_t>(Settings.Rpm2DisplayMin),
          static_cast<int32_t>(Settings.Rpm2DisplayMax),
          limits.LowAlarm,
          limits.LowCaution,
          limits.HighCaution,
          limits.HighAlarm};
}

const char* RpmUnitText(uint8_t mode) {
  return mode == 1 ? "RPM %" : "RPM";
}

void DrawRpmValue(uint16_t valueX, uint16_t valueY, uint8_t valueAlign, uint8_t which) {
  char text[16];
  FormatRpmValue(text, sizeof text, which);
  const TRpmLimits limits = RpmLimits(which);
  const LimitStatus status = CheckLimits(which == 0 ? Rpm1 : Rpm2, limits.LowAlarm,
                                         limits.HighAlarm, limits.LowCaution, limits.HighCaution);
  DrawHighlightedText(valueX, valueY, text, 16, valueAlign, status, valueY + 2, valueY + 29, 1);
}

// Engine label above the unit, both centred on labelX.
void DrawCentredLabels(uint16_t labelX, uint16_t labelY, uint8_t label, uint8_t mode) {
  DrawLabel(labelX, static_cast<uint16_t>(labelY - 13), EngineLabelName(label), 0);
  DrawLabel(labelX, labelY, RpmUnitText(mode), 0);
}

} // namespace

void DrawRpm1Readout(uint16_t valueX, uint16_t valueY, uint16_t labelX, uint16_t labelY,
                     uint8_t valueAlign, EngineArea area) {
  if (area == EngineArea::Column) {
    // Labels left-aligned beside the value.
    if (Settings.Rpm2DisplayMode < 2) {
      DrawLabel(labelX, static_cast<uint16_t>(labelY - 10), EngineLabelName(Settings.Rpm1Label), 1);
    } else {
      DrawLabel(labelX, static_cast<uint16_t>(labelY - 6), EngineLabelName(Settings.Rpm1Label), 1);
      DrawLabel(labelX, static_cast<uint16_t>(labelY + 6), RpmUnitText(Settings.Rpm1DisplayMode),
                1);
    }
  } else {
    DrawCentredLabels(labelX, labelY, Settings.Rpm1Label, Settings.Rpm1DisplayMode);
  }
  DrawRpmValue(valueX, valueY, valueAlign, 0);
}

namespace {

// RPM 2's value and its labels centred over it (the twin dial's).
void DrawRpm2Readout(uint16_t valueX, uint16_t valueY, uint16_t labelX, uint16_t labelY,
                     uint8_t valueAlign) {
  DrawCentredLabels(labelX, labelY, Settings.Rpm2Label, Settings.Rpm2DisplayMode);
  DrawRpmValue(valueX, valueY, valueAlign, 1);
}

} // namespace

void DrawRpmArc(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t bandWidth, uint16_t hubRadius) {
  DrawArcDial(cx, cy, radius, bandWidth, hubRadius, 150, 160, 1, RpmDialScale(0));
}

void DrawTwinRpmDial() {
  DrawArcDial(62, 90, 60, 7, 25, 120, 120, -1, RpmDialScale(0));
  DrawRpm2Readout(207, 75, 207, 52, 0);
  DrawArcDial(188, 90, 60, 7, 25, 120, 120, 1, RpmDialScale(1));
  DrawRpm1Readout(44, 75, 39, 52, 0, EngineArea::Page);
}
