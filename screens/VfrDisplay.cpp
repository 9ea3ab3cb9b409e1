// The VFR screens: which dial, box and panel goes where, in drawing order.
#include "screens/VfrDisplay.h"

#include <cstdio>

#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/DeviceLinks.h"
#include "instrument/Fuel.h"
#include "instrument/NavigationMaths.h"
#include "instrument/SettingsRecord.h"
#include "screens/BarGauge.h"
#include "screens/EfisOverlays.h"
#include "screens/GpsFixTag.h"
#include "screens/Hsi.h"
#include "screens/RedCross.h"
#include "screens/VfrDials.h"
#include "screens/VfrPanels.h"

namespace {

constexpr uint16_t Unknown = 65535;

// The airspeed dial and the TAS and GS boxes stand at the same place on both layouts. Only the
// altimeter, heading box, density-altitude box and vertical speed dial take their positions from
// the layout.
void DrawDialsAndBoxes(const VfrLayout& l) {
  DrawAsi(87, 67);
  DrawTasBox(18, 120);
  DrawGsBox(15, 0);
  DrawAltimeter(l.altimeterX, 67);
  // A CompassDisplay of 0 hides the heading box. DrawHeadingBox gives the value 2 its own colour
  // and validity check.
  if (Settings.CompassDisplay != 0) DrawHeadingBox(l.headingX, l.headingY);
  DrawDensityAltBox(l.densityX, l.densityY);
  DrawVsi(l.vsiLarge, l.vsiX, l.vsiY);
}

void DrawWind(const VfrLayout& l) {
  // Any WindDisplay other than exactly 1 hides both wind parts. The arrow stands 35 rows below the
  // speed.
  if (Settings.WindDisplay != 1) return;
  DrawWindSpeed(l.windX, l.windY);
  DrawWindArrow(l.windX, l.windY + 35, 0);
}

// The HSI with the navigation panel, or the G meter, by NavGForceDisplay.
void DrawNavOrGMeter(uint16_t hsiX, uint16_t panelX, uint16_t gMeterX) {
  // Only a value of 0 chooses the HSI, at row 216, with the navigation panel at row 165. Every
  // other value draws the G meter at row 217.
  if (Settings.NavGForceDisplay == 0) {
    DrawHsi(hsiX, 216);
    DrawNavPanel(panelX, 165);
  } else {
    DrawGMeter(gMeterX, 217);
  }
}

void DrawRegistrationAndCo() {
  // The buffer is one byte longer than the fixed-width registration field, which leaves room for a
  // terminator after the copy.
  char registration[sizeof Settings.AircraftRegistration + 1];
  CopyFixedText(registration, sizeof registration, Settings.AircraftRegistration,
                sizeof Settings.AircraftRegistration);
  DrawPanelLabel(225, "Aircraft Reg:");
  DrawPanelValue(225, registration);
  // The CO row appears only when CoMonitor is nonzero. When the link is down, the value is still
  // drawn, with a red cross over its area.
  if (Settings.CoMonitor == 0) return;
  DrawPanelLabel(240, "CO PPM:");
  if (CoLinkOk == 0) DrawRedCross(0, 242, TextEndX, 254);
  DrawCoValue(PanelValueX, 240);
}

// The fuel-system types with a range computation.
bool HasRangeComputation() {
  return FlowFeedsTank(FuelSystemType);
}

// "Fuel at WPT:" and the fuel left at the destination, while one is active.
void DrawFuelAtWaypoint(uint16_t x, uint16_t y) {
  // The waypoint fuel line is drawn only when NavActive is exactly 1.
  if (NavActive != 1) return;
  DrawText(x, y, "Fuel at WPT:", 8, 1, ColourLightGrey);
  char text[16];
  // The "---" case depends on FuelEndurance being unknown, not on FuelAtWaypoint. A negative fuel
  // at the waypoint gets the alarm highlight.
  if (FuelEndurance == Unknown)
    std::snprintf(text, sizeof text, "---");
  else
    std::snprintf(text, sizeof text, "%d", static_cast<int>(FuelAtWaypoint));
  DrawHighlightedText(x + PanelValueX, y, text, 8, 1, FuelAtWaypoint < 0 ? LimitAlarm : LimitNormal,
                      y + 1, y + 15);
  // A FuelUnit above 5 is treated as 0. Even units show "L" and odd units "G"; for example, unit 3
  // gives "G".
  const uint8_t unit = Settings.FuelUnit <= 5 ? Settings.FuelUnit : 0;
  DrawText(TextEndX + 2, y, unit % 2 == 0 ? "L" : "G", 8, 1, ColourLightGrey);
}

void DrawFuelLines() {
  // Indexed by unit / 2: units 0 and 1 give "sm", 2 and 3 give "nm", 4 and 5 give "km". The clamp
  // to 5 keeps the index at 2 or below.
  static constexpr char DistanceUnits[3][3] = {"sm", "nm", "km"};
  char text[16];
  DrawPanelLabel(225, "Fuel Endur:");
  if (FuelEndurance == Unknown)
    std::snprintf(text, sizeof text, "?:??");
  else
    std::snprintf(text, sizeof text, "%u:%02u", FuelEndurance / 60u, FuelEndurance % 60u);
  DrawPanelValue(225, text);

  DrawPanelLabel(240, "Fuel Range:");
  if (FuelRange == Unknown)
    std::snprintf(text, sizeof text, "?");
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(FuelRange));
  DrawPanelValue(240, text);
  const uint8_t unit = Settings.FuelUnit <= 5 ? Settings.FuelUnit : 0;
  DrawText(TextEndX + 2, 240, DistanceUnits[unit / 2], 8, 1, ColourLightGrey);
  DrawFuelAtWaypoint(0, 255);
}

} // namespace

void DrawVfrDisplay(const VfrLayout& layout) {
  ClearScreen();
  DrawDialsAndBoxes(layout);
  // Mode 0 shows the time panel. Any other value shows the OAT/volts panel and the registration
  // rows.
  if (HomeInfoPanelMode == 0) {
    DrawTimePanel();
  } else {
    DrawOatVoltsPanel();
    DrawRegistrationAndCo();
  }
  DrawGpsFixTag(layout.fixTagX, 5);
  DrawWind(layout);
  // On the full screen the HSI or G meter is always drawn, at fixed positions to the right of the
  // dials.
  DrawNavOrGMeter(320, 420, 380);
}

void DrawVfrDisplayNarrow(const VfrLayout& layout) {
  ClearScreen();
  DrawDialsAndBoxes(layout);
  // Modes above 2 leave the lower left panel empty. Mode 1 adds the fuel rows only for fuel
  // systems with a range computation.
  switch (HomeInfoPanelMode) {
  case 0:
    DrawTimePanel();
    break;
  case 1:
    DrawOatVoltsPanel();
    if (HasRangeComputation()) DrawFuelLines();
    break;
  case 2:
    // Mode 2 moves the HSI, or the G meter, into the lower left panel area.
    DrawNavOrGMeter(55, 155, 100);
    break;
  default:
    break;
  }
  DrawGpsFixTag(layout.fixTagX, 5);
  DrawWind(layout);
  // Drawn last, this light grey line marks the edge at 340 between these columns and the engine
  // column.
  DrawVLine(0, 271, 340, ColourLightGrey);
}

void VfrScreenKeys(uint8_t key) {
  // Key 4 maps 0 to 1 and every other mode to 0, so a mode 2 left over from screen 4 returns to 0.
  // "+" raises the altimeter setting one step and "-" lowers it.
  if (key == KeySoft4) HomeInfoPanelMode = HomeInfoPanelMode == 0 ? 1 : 0;
  if (key == KeyPlus || key == KeyMinus) StepAltimeterSetting(key == KeyPlus ? 1 : -1);
}

void VfrEngineScreenKeys(uint8_t key) {
  if (key == KeySoft4)
    HomeInfoPanelMode = HomeInfoPanelMode < 2 ? static_cast<uint8_t>(HomeInfoPanelMode + 1) : 0;
  if (key == KeyPlus || key == KeyMinus) StepAltimeterSetting(key == KeyPlus ? 1 : -1);
}
