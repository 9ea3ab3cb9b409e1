// The engine column, x 340..479 beside the flight displays of home screens 1 and 4: RPM
// and manifold pressure at the top, the auxiliary gauges, the compact fuel widgets and
// one EGT or CHT bar block.
#include <cstdio>

#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/AuxGauges.h"
#include "screens/BarGauge.h"
#include "screens/CylinderBars.h"
#include "screens/EngineDisplay.h"
#include "screens/EngineReadouts.h"
#include "screens/FuelWidgets.h"
#include "screens/RedCross.h"
#include "screens/RpmGauges.h"

namespace {

void DrawHourMeters() {
  char text[16];
  DrawLabel(345, 0, "Hobbs:", 1);
  std::snprintf(text, sizeof text, "%d.%d", HobbsHours, HobbsHundredths / 10);
  DrawText(430, 0, text, 8, 1, ColourWhite);
  DrawLabel(345, 18, "Maint:", 1);
  std::snprintf(text, sizeof text, "%d", MaintenanceHours);
  DrawTimerValue(430, 18, 1, text, MaintenanceHours == 0 && MaintenanceMinutes == 0, 19, 33);
  DrawLabel(345, 36, "Airframe:", 1);
  std::snprintf(text, sizeof text, "%d", AirframeHours);
  DrawTimerValue(430, 36, 1, text, AirframeHours == 0 && AirframeMinutes == 0, 37, 52);
}

void DrawTopPanel() {
  const bool map = Settings.MapDisplay == 1, rpm1 = Settings.Rpm1DisplayMode < 2;
  if (Settings.Rpm2DisplayMode < 2) {
    DrawRpmMapPanel();
  } else if (map && rpm1) {
    DrawMapReadout(448, 31, 343, 35, 453, 35);
    DrawRpm1Readout(479, 0, 343, 8, 2, EngineArea::Column);
  } else if (map) {
    DrawMapGauge(380, 33, 30, 4, 410, 3, 440, 20, 5, 455, 3);
  } else if (rpm1) {
    DrawRpmArc(380, 33, 30, 4, 1);
    DrawRpm1Readout(436, 23, 420, 3, 0, EngineArea::Column);
  } else {
    DrawHourMeters();
  }
}

void DrawBarBlock() {
  const uint8_t egt = EgtCount(), cht = ChtCount();
  if (cht == 0 && egt > 0) EngineBarGroup = 0;
  if (egt == 0 && cht > 0) EngineBarGroup = 1;
  if (EngineBarGroup == 0 && egt > 0) DrawEgtBlock(344, 1200, 35, egt, EngineArea::Column);
  if (EngineBarGroup == 1 && cht > 0) DrawChtBlock(344, 1200, 35);
}

void DrawColumnGauges() {
  BarGauge.X = 376;
  BarGauge.Width = 57;
  BarGauge.Height = 10;
  uint8_t channels[4];
  const uint8_t count = ShownAuxChannels(channels);
  if (count == 0) {
    DrawVoltsBarCompact(66);
    DrawOatBarCompact(96);
    return;
  }
  uint8_t first = 0, shown = count;
  if (count <= 2) {
    SlowBlink = 0;
  } else if (SlowBlink == 0) {
    shown = 2;
  } else {
    first = 2, shown = static_cast<uint8_t>(count - 2);
  }
  // One gauge stands in the middle row; two share the rows 66 and 96.
  uint16_t y = shown == 1 ? 81 : 66;
  for (uint8_t i = first; i < first + shown; ++i, y += 30)
    DrawAuxGaugeCompact(channels[i], AuxFunction(channels[i]), y);
}

} // namespace

void DrawEmsColumn() {
  DrawTopPanel();
  DrawHLine(340, 479, 55, ColourLightGrey);
  DrawBarBlock();
  DrawHLine(340, 479, 180, ColourLightGrey);
  if (EgtCount() > 0 || ChtCount() > 0)
    DrawLabel(460, 258, TempUnitText(Settings.TemperatureUnit), 1);
  DrawFuelPanel(EngineArea::Column);
  DrawHLine(340, 479, 115, ColourLightGrey);
  DrawColumnGauges();
  if (EngineUnitPresent == 0) DrawRedCross(370, 25, 450, 246);
}
