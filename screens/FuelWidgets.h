// The fuel area of the engine page (large widgets) and of the engine column (compact
// widgets), chosen by the fuel-system type, and the fuel text formatters.
#pragma once

#include <cstdint>

#include "screens/WidgetLayout.h"

// The widget of FuelSystemType: large on the engine page, compact in the engine column.
void DrawFuelPanel(EngineArea area);

// The tank quantity text: whole litres as "%d", tenths of a litre and every gallon unit as
// quantity x 0.1 with "%.1f". out holds at least TankTextSize bytes.
constexpr int TankTextSize = 16;
void FormatTankQuantity(char* out, int32_t quantity);
// Appends "L" (a litre FuelUnit) or "G" (gallons) to the text in out.
void GetFuelUnitLetter(char* out);

// The flow-and-tank widget, types 0, 1, 12 and 13 (the other types' widgets are
// DrawFuelPanel's own).
void DrawFuelFlowTankLarge();
void DrawFuelFlowTankCompact();
