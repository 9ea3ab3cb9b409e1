// The RPM readouts of both speeds, the RPM 1 dial and the twin RPM dial of the engine page.
#pragma once

#include <cstdint>

#include "screens/ArcDial.h"
#include "screens/WidgetLayout.h"

// EngineLabelNames[label] (the table the alarm overlay shares), entry 0 for a label outside the
// table.
const char* EngineLabelName(uint8_t label);

// Value (size 16, aligned by valueAlign as DrawText) with the speed's labels and its limit
// highlight on the speed in RPM. RPM 1's labels stand beside the value in the engine
// column, centred over it on the engine page.
void DrawRpm1Readout(uint16_t valueX, uint16_t valueY, uint16_t labelX, uint16_t labelY,
                     uint8_t valueAlign, EngineArea area);
// The RPM 1 dial without text (DrawRpm1Readout draws the value).
void DrawRpmArc(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t bandWidth, uint16_t hubRadius);
// The engine page's two 120-degree dials facing each other and both readouts.
void DrawTwinRpmDial();

// Text of RPM 1 or RPM 2 (which 0 or 1) in its display mode: RPM, or percent in mode 1.
void FormatRpmValue(char* out, int size, uint8_t which);
// How RPM 1 or RPM 2 stands against its RPM limits (also in percent mode).
struct TRpmLimits {
  int32_t LowAlarm, HighAlarm, LowCaution, HighCaution;
};
TRpmLimits RpmLimits(uint8_t which);
