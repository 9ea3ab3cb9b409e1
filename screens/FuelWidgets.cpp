// Fuel widgets: flows, tank readouts with their bars, and the panel that picks them.
#include "screens/FuelWidgets.h"

#include <cstdio>
#include <cstring>

#include "display/Text.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Fuel.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/BarGauge.h"
#include "screens/EngineReadouts.h"

void FormatTankQuantity(char* out, int32_t quantity) {
  if (Settings.FuelUnit % 2 == 0 && Settings.TankLitreResolution == 0)
    std::snprintf(out, TankTextSize, "%d", quantity);
  else
    std::snprintf(out, TankTextSize, "%.1f", quantity * 0.1);
}

void GetFuelUnitLetter(char* out) {
  std::strcat(out, Settings.FuelUnit % 2 == 0 ? "L" : "G");
}

namespace {

bool PressureShown() {
  return Settings.FuelPressureDisplay == 1;
}

// FuelFlow1 - FuelFlow2 for DIFFERENTIAL, else the sum.
int32_t CombinedFlow() {
  return Settings.FlowMode == 1 ? int32_t{FuelFlow1} - FuelFlow2 : int32_t{FuelFlow1} + FuelFlow2;
}

int32_t SingleFlow() {
  return Settings.Flow1On == 1 ? FuelFlow1 : FuelFlow2;
}

void DrawFlow(uint16_t x, uint16_t y, int32_t flow, uint8_t size, uint8_t align) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", flow * 0.1);
  DrawText(x, y, text, size, align, ColourWhite);
}

void DrawFlowUnit(uint16_t x, uint16_t y, uint8_t align) {
  DrawLabel(x, y, Settings.FuelUnit % 2 == 0 ? "L/hr" : "G/hr", align);
}

void DrawUnitWord(uint16_t x, uint16_t y, uint8_t align) {
  DrawLabel(x, y, Settings.FuelUnit % 2 == 0 ? "LITRES" : "GALLONS", align);
}

void DrawPressureBar(uint16_t x, uint16_t y) {
  if (PressureShown()) DrawFuelPressureBar(x, y, 80, 8, 1);
}

// Where one tank readout stands. A FAIL place of size 0 is the value's own.
struct TTankPlace {
  uint16_t X, Y;
  uint8_t Size;
  int16_t Top, Bottom;
  uint16_t BarX, BarY, BarWidth, BarHeight;
  const char* Label = nullptr;
  uint16_t LabelX = 0, LabelY = 0;
  bool Calc = false;
  uint16_t CalcX = 0, CalcY = 0;
  uint16_t FailY = 0;
  uint8_t FailSize = 0;
  int16_t FailTop = 0, FailBottom = 0;
  uint8_t LeftPad = 2;
};

void DrawTank(uint8_t tank, const TTankPlace& p) {
  const TTankSetup& setup = tank == 1 ? Settings.Tank1 : Settings.Tank2;
  const uint16_t level = tank == 1 ? Tank1Level : Tank2Level;
  const uint8_t fault = tank == 1 ? Tank1SenderFault : Tank2SenderFault;
  const uint8_t mode = tank == 1 ? Settings.Tank1Mode : Settings.Tank2Mode;
  if (fault == 1) {
    // A failed sender: a red FAIL on blinking passes only.
    if (BlinkPhase == 1) {
      const bool own = p.FailSize == 0;
      const uint16_t y = own ? p.Y : p.FailY;
      const uint8_t size = own ? p.Size : p.FailSize;
      DrawText(p.X, y, "FAIL", size, 1, ColourWhite);
      FillBox(TextLeftX - p.LeftPad, own ? p.Top : p.FailTop, TextEndX,
              own ? p.Bottom : p.FailBottom, ColourRed);
      DrawText(p.X, y, "FAIL", size, 1, ColourWhite);
    }
  } else {
    char text[TankTextSize];
    FormatTankQuantity(text, level);
    // Only low limits: the high ones can never be passed.
    const LimitStatus status =
        CheckLimits(level, setup.LowAlarm, INT64_MAX, setup.LowCaution, INT64_MAX);
    DrawHighlightedText(p.X, p.Y, text, p.Size, 1, status, p.Top, p.Bottom, p.LeftPad);
  }
  if (p.Label != nullptr) DrawLabel(p.LabelX, p.LabelY, p.Label, 1);
  BarGauge.X = p.BarX;
  BarGauge.Y = static_cast<int16_t>(p.BarY);
  BarGauge.Width = p.BarWidth;
  BarGauge.Height = static_cast<int16_t>(p.BarHeight);
  BarGauge.Min = 0;
  BarGauge.Max = setup.Size;
  BarGauge.LowRedEnd = setup.LowAlarm;
  BarGauge.LowYellowEnd = setup.LowCaution;
  BarGauge.Value = level;
  DrawThreeZoneBar();
  if (p.Calc && mode == 1) DrawLabel(p.CalcX, p.CalcY, "CALC", 0);
}

// The flow and tank of the flow-and-tank widgets: the flow that feeds one tank (flow 1 and
// tank 1 for a type they don't serve).
void FlowTankOfType(int32_t& flow, uint8_t& tank) {
  const TFuelSystem& system = FuelSystemOf(FuelSystemType);
  const bool oneTank = system.Feeds == FedTanks::Tank1 || system.Feeds == FedTanks::Tank2;
  tank = system.Feeds == FedTanks::Tank2 ? 2 : 1;
  if (!oneTank || system.Flows == FuelFlows::Flow1)
    flow = FuelFlow1;
  else if (system.Flows == FuelFlows::Flow2)
    flow = FuelFlow2;
  else
    flow = CombinedFlow();
}

// The single-tank widgets show tank 1 while it is on its sender, else tank 2.
uint8_t SingleTank() {
  return Settings.Tank1Mode == 0 ? 1 : 2;
}

// Types 11 and 14: combined by FlowMode 1 or 2, else the single flow.
int32_t OneFlow() {
  return Settings.FlowMode == 1 || Settings.FlowMode == 2 ? CombinedFlow() : SingleFlow();
}

} // namespace

// The widgets read like their layout tables: one place per row.
// clang-format off
void DrawFuelFlowTankLarge() {
  int32_t flow;
  uint8_t tank;
  FlowTankOfType(flow, tank);
  DrawLabel(288, 150, "FUEL", 1);
  DrawLabel(288, 165, "FLOW", 1);
  DrawFlow(430, 146, flow, 20, 2);
  DrawFlowUnit(440, 161, 1);
  DrawTank(tank, {.X = 420, .Y = 187, .Size = 16, .Top = 189, .Bottom = 216, .BarX = 320,
                  .BarY = 195, .BarWidth = 95, .BarHeight = 16, .Label = "FL", .LabelX = 288,
                  .LabelY = 195, .Calc = true, .CalcX = 362, .CalcY = 195, .FailY = 192,
                  .FailSize = 12, .FailTop = 194, .FailBottom = 212});
  if (PressureShown()) DrawFuelPressureBar(320, 227, 80, 8, 1);
}

void DrawFuelFlowTankCompact() {
  int32_t flow;
  uint8_t tank;
  FlowTankOfType(flow, tank);
  DrawLabel(342, 133, "FF", 1);
  DrawFlow(440, 122, flow, 16, 2);
  DrawFlowUnit(445, 133, 1);
  DrawTank(tank, {.X = 435, .Y = 154, .Size = 10, .Top = 156, .Bottom = 174, .BarX = 368,
                  .BarY = 158, .BarWidth = 59, .BarHeight = 13, .Label = "FL", .LabelX = 342,
                  .LabelY = 157, .Calc = true, .CalcX = 397, .CalcY = 157});
}

namespace {

// Types 2, 3.
void DrawTankLevelLarge() {
  if (PressureShown()) {
    DrawPressureBar(320, 250);
    DrawLabel(340, 165, "FUEL LEVEL", 0);
    DrawUnitWord(435, 165, 0);
  } else {
    DrawLabel(380, 165, "FUEL LEVEL", 0);
    DrawUnitWord(380, 235, 0);
  }
  DrawTank(SingleTank(), {.X = 414, .Y = 195, .Size = 16, .Top = 197, .Bottom = 223, .BarX = 290,
                          .BarY = 203, .BarWidth = 110, .BarHeight = 14, .LeftPad = 1});
}

void DrawTankLevelCompact() {
  DrawLabel(410, 119, "FUEL LEVEL", 0);
  DrawUnitWord(410, 161, 0);
  DrawTank(SingleTank(), {.X = 435, .Y = 138, .Size = 10, .Top = 140, .Bottom = 156, .BarX = 345,
                          .BarY = 142, .BarWidth = 80, .BarHeight = 12, .LeftPad = 1});
}

// Type 4.
void DrawTwoTankLevelsLarge() {
  DrawPressureBar(320, 250);
  DrawTank(1, {.X = 414, .Y = 159, .Size = 16, .Top = 161, .Bottom = 187, .BarX = 320, .BarY = 168,
               .BarWidth = 80, .BarHeight = 13, .Label = "FL1", .LabelX = 288, .LabelY = 167});
  DrawTank(2, {.X = 414, .Y = 203, .Size = 16, .Top = 205, .Bottom = 231, .BarX = 320, .BarY = 212,
               .BarWidth = 80, .BarHeight = 13, .Label = "FL2", .LabelX = 288, .LabelY = 211});
  DrawUnitWord(380, PressureShown() ? 190 : 250, 0);
}

void DrawTwoTankLevelsCompact() {
  DrawTank(1, {.X = 435, .Y = 122, .Size = 10, .Top = 124, .Bottom = 140, .BarX = 372, .BarY = 127,
               .BarWidth = 55, .BarHeight = 10, .Label = "FL1", .LabelX = 342, .LabelY = 125});
  DrawTank(2, {.X = 435, .Y = 154, .Size = 10, .Top = 156, .Bottom = 172, .BarX = 372, .BarY = 159,
               .BarWidth = 55, .BarHeight = 10, .Label = "FL2", .LabelX = 342, .LabelY = 157,
               .FailY = 154, .FailSize = 10, .FailTop = 154, .FailBottom = 172});
  DrawUnitWord(350, 141, 1);
}

// Types 5, 6.
void DrawFuelFlowLarge() {
  DrawText(380, 170, "FUEL FLOW", 10, 0, ColourLightGrey);
  DrawFlow(415, 201, SingleFlow(), 20, 2);
  DrawFlowUnit(450, 219, 0);
  DrawPressureBar(320, 255);
}

void DrawFuelFlowCompact() {
  DrawLabel(410, 125, "FUEL FLOW", 0);
  DrawFlow(435, 143, SingleFlow(), 16, 2);
  DrawFlowUnit(460, 156, 0);
}

// Type 7.
void DrawFuelFlowPairLarge() {
  DrawPressureBar(320, 250);
  if (PressureShown()) {
    DrawLabel(290, 155, "FF1", 1);
    DrawLabel(290, 200, "FF2", 1);
    DrawFlow(420, 155, FuelFlow1, 20, 2);
    DrawFlow(420, 200, FuelFlow2, 20, 2);
    DrawFlowUnit(440, 174, 1);
    DrawFlowUnit(440, 219, 1);
  } else {
    DrawLabel(290, 155, "FUEL FLOW 1", 1);
    DrawLabel(290, 215, "FUEL FLOW 2", 1);
    DrawFlow(420, 170, FuelFlow1, 20, 2);
    DrawFlow(420, 230, FuelFlow2, 20, 2);
    DrawFlowUnit(440, 188, 1);
    DrawFlowUnit(440, 248, 1);
  }
}

void DrawFuelFlowPairCompact() {
  DrawLabel(345, 130, "FF1", 1);
  DrawFlow(445, 125, FuelFlow1, 12, 2);
  DrawLabel(345, 155, "FF2", 1);
  DrawFlow(445, 150, FuelFlow2, 12, 2);
  DrawFlowUnit(464, 130, 0);
  DrawFlowUnit(464, 155, 0);
}

// Type 8.
void DrawFuelFlowTotalLarge() {
  DrawPressureBar(320, 255);
  const uint16_t a = PressureShown() ? 10 : 0, b = PressureShown() ? 9 : 0;
  DrawFlow(420, 157 - a, CombinedFlow(), 20, 2);
  DrawLabel(290, 205 - a - b, "FLOW 1", 1);
  DrawFlow(380, 205 - a - b, FuelFlow1, 12, 1);
  DrawLabel(290, 235 - a - b, "FLOW 2", 1);
  DrawFlow(380, 235 - a - b, FuelFlow2, 12, 1);
  DrawFlowUnit(460, 175 - a, 0);
  DrawFlowUnit(460, 210 - a - b, 0);
  DrawFlowUnit(460, 240 - a - b, 0);
}

void DrawFuelFlowTotalCompact() {
  DrawFlow(440, 117, CombinedFlow(), 16, 2);
  DrawLabel(345, 148, "FLOW 1", 1);
  DrawFlow(415, 148, FuelFlow1, 8, 1);
  DrawLabel(345, 163, "FLOW 2", 1);
  DrawFlow(415, 163, FuelFlow2, 8, 1);
  DrawFlowUnit(462, 130, 0);
}

// Tank 1 of the large two-tank widgets with flow, d rows higher with the pressure bar.
void DrawUpperLargeTank(uint16_t d) {
  DrawTank(1, {.X = 414, .Y = uint16_t(171 - d), .Size = 16, .Top = int16_t(173 - d),
               .Bottom = int16_t(199 - d), .BarX = 320, .BarY = uint16_t(181 - d), .BarWidth = 80,
               .BarHeight = 13, .Label = "FL1", .LabelX = 288, .LabelY = uint16_t(180 - d),
               .Calc = true, .CalcX = 362, .CalcY = uint16_t(180 - d)});
}

// Type 10.
void DrawFuelFlowsTwoTanksLarge() {
  DrawPressureBar(320, 230);
  const uint16_t d = PressureShown() ? 3 : 0;
  DrawFlow(320, 145 - d, FuelFlow1, 16, 0);
  DrawFlow(408, 145 - d, FuelFlow2, 16, 0);
  DrawFlowUnit(464, 153 - d, 0);
  DrawUpperLargeTank(d);
  DrawTank(2, {.X = 414, .Y = uint16_t(198 - d), .Size = 16, .Top = int16_t(200 - d),
               .Bottom = int16_t(226 - d), .BarX = 320, .BarY = uint16_t(207 - d), .BarWidth = 80,
               .BarHeight = 13, .Label = "FL2", .LabelX = 288, .LabelY = uint16_t(206 - d),
               .Calc = true, .CalcX = 362, .CalcY = uint16_t(208 - d)});
}

void DrawFuelFlowsTwoTanksCompact() {
  DrawFlow(368, 116, FuelFlow1, 10, 0);
  DrawFlow(424, 116, FuelFlow2, 10, 0);
  DrawFlowUnit(464, 118, 0);
  DrawTank(1, {.X = 435, .Y = 137, .Size = 10, .Top = 139, .Bottom = 155, .BarX = 372, .BarY = 143,
               .BarWidth = 55, .BarHeight = 10, .Label = "FL1", .LabelX = 342, .LabelY = 141,
               .Calc = true, .CalcX = 397, .CalcY = 141});
  DrawTank(2, {.X = 435, .Y = 158, .Size = 10, .Top = 160, .Bottom = 176, .BarX = 372, .BarY = 164,
               .BarWidth = 55, .BarHeight = 10, .Label = "FL2", .LabelX = 342, .LabelY = 162,
               .Calc = true, .CalcX = 397, .CalcY = 162});
}

// Types 11, 14.
void DrawFlowsAndTanksLarge() {
  DrawPressureBar(320, 230);
  const uint16_t d = PressureShown() ? 4 : 0;
  DrawFlow(380, 146 - d, OneFlow(), 16, 0);
  DrawFlowUnit(460, 155 - d, 0);
  DrawUpperLargeTank(d);
  DrawTank(2, {.X = 414, .Y = uint16_t(198 - d), .Size = 16, .Top = int16_t(200 - d),
               .Bottom = int16_t(226 - d), .BarX = 320, .BarY = uint16_t(207 - d), .BarWidth = 80,
               .BarHeight = 13, .Label = "FL2", .LabelX = 288, .LabelY = uint16_t(206 - d),
               .Calc = true, .CalcX = 362, .CalcY = uint16_t(206 - d), .FailY = uint16_t(198 - d),
               .FailSize = 16, .FailTop = int16_t(201 - d), .FailBottom = int16_t(226 - d)});
}

void DrawFlowsAndTanksCompact() {
  DrawFlow(400, 116, OneFlow(), 10, 0);
  DrawFlowUnit(460, 118, 0);
  DrawTank(1, {.X = 435, .Y = 137, .Size = 10, .Top = 139, .Bottom = 155, .BarX = 372, .BarY = 141,
               .BarWidth = 55, .BarHeight = 13, .Label = "FL1", .LabelX = 342, .LabelY = 140,
               .Calc = true, .CalcX = 397, .CalcY = 140});
  DrawTank(2, {.X = 435, .Y = 158, .Size = 10, .Top = 160, .Bottom = 176, .BarX = 372, .BarY = 162,
               .BarWidth = 55, .BarHeight = 13, .Label = "FL2", .LabelX = 342, .LabelY = 161,
               .Calc = true, .CalcX = 397, .CalcY = 161});
}

} // namespace

// clang-format on

void DrawFuelPanel(EngineArea area) {
  using Widget = void (*)();
  struct TPair {
    Widget Large, Compact;
  };
  // By FuelSystemType 0..14; type 9 has no widget.
  static const TPair Widgets[15] = {
      {DrawFuelFlowTankLarge, DrawFuelFlowTankCompact},
      {DrawFuelFlowTankLarge, DrawFuelFlowTankCompact},
      {DrawTankLevelLarge, DrawTankLevelCompact},
      {DrawTankLevelLarge, DrawTankLevelCompact},
      {DrawTwoTankLevelsLarge, DrawTwoTankLevelsCompact},
      {DrawFuelFlowLarge, DrawFuelFlowCompact},
      {DrawFuelFlowLarge, DrawFuelFlowCompact},
      {DrawFuelFlowPairLarge, DrawFuelFlowPairCompact},
      {DrawFuelFlowTotalLarge, DrawFuelFlowTotalCompact},
      {nullptr, nullptr},
      {DrawFuelFlowsTwoTanksLarge, DrawFuelFlowsTwoTanksCompact},
      {DrawFlowsAndTanksLarge, DrawFlowsAndTanksCompact},
      {DrawFuelFlowTankLarge, DrawFuelFlowTankCompact},
      {DrawFuelFlowTankLarge, DrawFuelFlowTankCompact},
      {DrawFlowsAndTanksLarge, DrawFlowsAndTanksCompact},
  };
  const bool large = area == EngineArea::Page;
  const TPair none = {nullptr, nullptr};
  const TPair& pair = FuelSystemType < 15 ? Widgets[FuelSystemType] : none;
  const Widget widget = large ? pair.Large : pair.Compact;
  if (widget != nullptr) {
    widget();
  } else if (large && PressureShown()) {
    DrawLabel(380, 185, "FUEL PRESSURE", 0);
    DrawFuelPressureBar(300, 210, 100, 8, 0);
  }
}
