// The EGT and CHT bar graphs: one bar per cylinder with its flight peak, the limit lines,
// channel numbers and the large number; LEAN figures and CRUISE deviation bars.
#pragma once

#include <cstdint>

#include "screens/WidgetLayout.h"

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
