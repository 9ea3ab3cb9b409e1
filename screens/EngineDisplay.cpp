// The engine page, home screen 5: times strip, dials, bar readouts and auxiliary gauges,
// the fuel area with the fuel computer, and the EGT and CHT bar graphs.
#include "screens/EngineDisplay.h"

#include <cstdio>

#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/FlightRecord.h"
#include "instrument/Fuel.h"
#include "instrument/InstrumentClock.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/AuxGauges.h"
#include "screens/BarGauge.h"
#include "screens/CylinderBars.h"
#include "screens/EfisOverlays.h"
#include "screens/EngineReadouts.h"
#include "screens/FuelWidgets.h"
#include "screens/GpsFixTag.h"
#include "screens/RedCross.h"
#include "screens/RpmGauges.h"

uint8_t AuxFunction(uint8_t channel) {
  const uint8_t function = channel < 4 ? Settings.AnalogFunction[channel] : 0;
  return function <= 3 ? function : 0;
}

uint8_t ShownAuxChannels(uint8_t channels[4]) {
  uint8_t count = 0;
  const bool ntcHeads = Settings.ChtProbe == 3;
  for (uint8_t channel = 0; channel < 4; ++channel) {
    if (AuxFunction(channel) == 0) continue;
    if (ntcHeads && (channel == 2 || (channel == 3 && Settings.ChtChannels != 1))) continue;
    channels[count++] = channel;
  }
  return count;
}

void DrawTimerValue(uint16_t x, uint16_t y, uint8_t align, const char* text, bool expired,
                    int32_t top, int32_t bottom) {
  DrawText(x, y, text, 8, align, ColourWhite);
  if (!expired || BlinkPhase != 1) return;
  FillBox(TextLeftX - 2, top, TextEndX, bottom, ColourRed);
  DrawText(x, y, text, 8, align, ColourWhite);
}

namespace {

// One bar readout or auxiliary gauge slot of the page's layouts.
enum TSlotKind : uint8_t { SlotNone, SlotVolts, SlotOat, SlotAmps, SlotAux };
struct TSlot {
  TSlotKind Kind;
  uint16_t X, Y;
};
using TLayout = TSlot[6];

constexpr TSlot V(uint16_t x, uint16_t y) {
  return {SlotVolts, x, y};
}
constexpr TSlot O(uint16_t x, uint16_t y) {
  return {SlotOat, x, y};
}
constexpr TSlot A(uint16_t x, uint16_t y) {
  return {SlotAmps, x, y};
}
constexpr TSlot S(uint16_t x, uint16_t y) {
  return {SlotAux, x, y};
}

// [dials 0..2][auxiliary channels 0..4][CurrentDisplay 0, 1]; slots drawn in order, the
// auxiliary ones taken by the channels shown in channel order.
const TLayout Layouts[3][5][2] = {
    {
        {{V(80, 93), O(275, 93)}, {A(185, 93), V(20, 93), O(340, 93)}},
        {{V(20, 93), O(185, 93), S(340, 93)}, {A(80, 117), V(80, 65), O(270, 65), S(270, 117)}},
        {{V(80, 65), O(80, 117), S(270, 65), S(270, 117)},
         {A(80, 93), V(80, 54), O(80, 131), S(270, 54), S(270, 93)}},
        {{V(80, 54), O(80, 93), S(80, 131), S(270, 54), S(270, 93)},
         {A(80, 93), V(80, 54), O(80, 131), S(270, 54), S(270, 93), S(270, 131)}},
        {{V(80, 54), O(80, 93), S(80, 131), S(270, 54), S(270, 93), S(270, 131)},
         {V(80, 54), A(80, 93), S(80, 131), S(270, 54), S(270, 93), S(270, 131)}},
    },
    {
        {{V(165, 93), O(325, 93)}, {A(165, 117), V(165, 65), O(325, 65)}},
        {{V(165, 65), O(165, 117), S(325, 65)}, {A(165, 117), V(165, 65), O(325, 65), S(325, 117)}},
        {{V(165, 65), O(165, 117), S(325, 65), S(325, 117)},
         {A(165, 93), V(165, 54), O(165, 131), S(325, 54), S(325, 93)}},
        {{V(165, 54), O(165, 93), S(165, 131), S(325, 54), S(325, 93)},
         {A(165, 93), V(165, 54), O(165, 131), S(325, 54), S(325, 93), S(325, 131)}},
        {{V(165, 54), O(165, 93), S(165, 131), S(325, 54), S(325, 93), S(325, 131)},
         {V(165, 54), A(165, 93), S(165, 131), S(325, 54), S(325, 93), S(325, 131)}},
    },
    {
        {{V(300, 65), O(300, 117)}, {A(258, 117), V(258, 65), O(378, 65)}},
        {{V(258, 65), O(258, 117), S(378, 65)}, {A(258, 117), V(258, 65), O(378, 65), S(378, 117)}},
        {{V(258, 65), O(258, 117), S(378, 65), S(378, 117)},
         {A(258, 93), V(258, 54), O(258, 131), S(378, 54), S(378, 93)}},
        {{V(258, 54), O(258, 93), S(258, 131), S(378, 54), S(378, 93)},
         {A(258, 93), V(258, 54), O(258, 131), S(378, 54), S(378, 93), S(378, 131)}},
        {{V(258, 54), O(258, 93), S(258, 131), S(378, 54), S(378, 93), S(378, 131)},
         {V(258, 54), A(258, 93), S(258, 131), S(378, 54), S(378, 93), S(378, 131)}},
    },
};

void DrawTimesStrip() {
  char text[24];
  DrawLabel(27, 0, "FLIGHT", 0);
  std::snprintf(text, sizeof text, FlightRunning == 1 && BlinkPhase == 1 ? "%d %02d" : "%d:%02d",
                Flight.FlightHours, Flight.FlightMinutes);
  DrawText(27, 15, text, 8, 0, ColourWhite);

  DrawLabel(107, 0, "LOCAL", 0);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", LocalClock.Hour, LocalClock.Minute,
                LocalClock.Second);
  DrawText(107, 15, text, 8, 0, ColourWhite);

  DrawLabel(187, 0, "TIMER", 0);
  FormatTimer(text);
  DrawText(187, 15, text, 8, 0, ColourWhite);

  DrawLabel(270, 0, "HOBBS", 0);
  std::snprintf(text, sizeof text, "%d.%d", HobbsHours, HobbsHundredths / 10);
  DrawText(270, 15, text, 8, 0, ColourWhite);

  DrawLabel(354, 0, "MAINT", 0);
  std::snprintf(text, sizeof text, "%d", MaintenanceHours);
  DrawTimerValue(354, 15, 0, text, MaintenanceHours == 0 && MaintenanceMinutes == 0, 16, 29);

  DrawLabel(441, 0, "AIRFRAME", 0);
  std::snprintf(text, sizeof text, "%d", AirframeHours);
  DrawTimerValue(441, 15, 0, text, AirframeHours == 0 && AirframeMinutes == 0, 16, 29);
}

void DrawSeparator(uint16_t x) {
  DrawVLine(32, 144, x, ColourLightGrey);
}

// The dials of the top area; returns how many were drawn.
uint8_t DrawDials() {
  const bool map = Settings.MapDisplay == 1, rpm1 = Settings.Rpm1DisplayMode < 2;
  if (Settings.Rpm2DisplayMode < 2) {
    DrawSeparator(251);
    DrawTwinRpmDial();
    if (map) {
      DrawVLine(110, 144, 181, ColourLightGrey);
      DrawHLine(181, 251, 110, ColourLightGrey);
      DrawMapReadout(240, 123, 185, 110, 222, 110);
    }
    return 2;
  }
  if (map && rpm1) {
    DrawMapGauge(61, 100, 60, 7, 37, 123, 76, 85, 25, 80, 123);
    DrawRpmArc(180, 100, 60, 7, 25);
    DrawRpm1Readout(200, 85, 200, 129, 0, EngineArea::Page);
    DrawSeparator(249);
    return 2;
  }
  if (map) {
    DrawMapGauge(70, 100, 60, 7, 50, 123, 85, 85, 25, 93, 123);
    DrawSeparator(131);
    return 1;
  }
  if (rpm1) {
    DrawRpmArc(61, 100, 60, 7, 25);
    DrawRpm1Readout(85, 85, 85, 129, 0, EngineArea::Page);
    DrawSeparator(131);
    return 1;
  }
  return 0;
}

void DrawReadouts(uint8_t dials) {
  uint8_t channels[4];
  const uint8_t count = ShownAuxChannels(channels);
  const uint8_t current = Settings.CurrentDisplay == 1 ? 1 : 0;
  // Bar sizes: wide bars while there is room, narrower ones as the slots fill.
  uint16_t width = 120, height = 8, ampsWidth = 120, ampsHeight = 8;
  if (dials < 2 && count == 0) width = ampsWidth = 130, height = ampsHeight = 10;
  if (dials == 1 && count == 1) ampsWidth = 130;
  if (dials == 2) {
    const bool wide = count == 0 && current == 0;
    width = ampsWidth = wide ? 130 : 97;
    height = ampsHeight = wide ? 10 : 8;
  }
  uint8_t next = 0;
  for (const TSlot& slot : Layouts[dials][count][current]) {
    switch (slot.Kind) {
    case SlotVolts:
      DrawVoltsBar(slot.X, slot.Y, width, height);
      break;
    case SlotOat:
      DrawOatBar(slot.X, slot.Y, width, height);
      break;
    case SlotAmps:
      DrawAmpsBar(slot.X, slot.Y, ampsWidth, ampsHeight);
      break;
    case SlotAux:
      if (next < count) {
        const uint8_t channel = channels[next++];
        DrawAuxGauge(channel, AuxFunction(channel), slot.X, slot.Y, width, height);
      }
      break;
    case SlotNone:
      break;
    }
  }
}

void DrawFuelComputer() {
  if (!FlowFeedsTank(FuelSystemType)) return;
  const bool pressure = Settings.FuelPressureDisplay == 1;
  const uint16_t r1 = pressure ? 243 : 235, r2 = pressure ? 258 : 250;
  char text[16];
  DrawLabel(288, r1, "TIME REMAIN:", 1);
  if (FuelEndurance == 65535)
    std::snprintf(text, sizeof text, "?:??");
  else
    std::snprintf(text, sizeof text, "%u:%02u", FuelEndurance / 60u, FuelEndurance % 60u);
  DrawText(403, r1, text, 8, 1, ColourWhite);
  DrawLabel(288, r2, "RANGE:", 1);
  if (FuelRange == 65535)
    std::snprintf(text, sizeof text, "?");
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(FuelRange));
  DrawText(355, r2, text, 8, 1, ColourWhite);
  static const char DistanceUnits[6][3] = {"sm", "sm", "nm", "nm", "km", "km"};
  DrawLabel(static_cast<uint16_t>(TextEndX + 2), r2,
            DistanceUnits[Settings.FuelUnit < 6 ? Settings.FuelUnit : 0], 1);
  if (Settings.FuelSpeedSource == 1) DrawGpsFixTag(450, r2);
}

} // namespace

void DrawEmsDisplay() {
  ClearScreen();
  DrawTimesStrip();
  const uint8_t egt = EgtCount(), cht = ChtCount();
  if (egt > 0) DrawEgtBlock(0, 2450, 0, static_cast<uint8_t>(egt + cht), EngineArea::Page);
  if (cht > 0) DrawChtBlockSmall();
  if (egt > 0 || cht > 0) DrawLabel(260, 258, TempUnitText(Settings.TemperatureUnit), 1);
  DrawReadouts(DrawDials());
  DrawFuelPanel(EngineArea::Page);
  DrawFuelComputer();
  DrawHLine(0, 479, 31, ColourLightGrey);
  DrawHLine(0, 479, 145, ColourLightGrey);
  DrawVLine(146, 271, 280, ColourLightGrey);
  if (EngineUnitPresent == 0) DrawRedCross(50, 50, 429, 221);
}
