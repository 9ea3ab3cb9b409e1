// The EGT and CHT bar graphs: one bar per cylinder with its flight peak, the limit lines,
// channel numbers and the large number; LEAN figures and CRUISE deviation bars.
#pragma once

#include <cstdint>

#include "screens/WidgetLayout.h"

// group 0 EGT, 1 CHT; channels firstChannel..endChannel-1 of EgtCht. On the engine page the
// CHT bars stand right of the EGT area (areaWidth of its 245 columns) and the bars may rise
// to row 150; in the engine column each group has the area to itself, up to row 188.
void DrawCylinderBars(uint8_t group, uint16_t areaWidth, uint8_t firstChannel, uint8_t endChannel,
                      int16_t highestValue, uint16_t originX, uint16_t fullHeight, EngineArea area);
// CRUISE: each channel's difference to its reference above and below a zero line. The
// engine page draws them in its own columns with the differences over them; the engine
// column keeps them inside x 340..479.
void DrawDeviationBars(uint8_t group, uint16_t areaWidth, uint8_t firstChannel, uint8_t endChannel,
                       EngineArea area);

// The EGT bar block of the engine page or the engine column.
void DrawEgtBlock(uint16_t originX, uint16_t widthBase, uint16_t heightReduction,
                  uint8_t widthDivisor, EngineArea area);
// The CHT bar block of the engine column.
void DrawChtBlock(uint16_t originX, uint16_t widthBase, uint16_t heightReduction);
// The CHT bar block of the engine page, beside the EGT bars or alone.
void DrawChtBlockSmall();

// The channels shown, kept inside the twelve of EgtCht: EGT 0..EgtCount-1, CHT after them.
uint8_t EgtCount();
uint8_t ChtCount();
