// The horizontal situation indicator (a heading-up compass card with the course needle,
// its deviation bar, the heading bug and the track marker) and the navigation panel with
// the active destination. Home screen 2 draws both right of the split flight screen.
#pragma once

#include <cstdint>

void DrawHsi(uint16_t cx, uint16_t cy);
void DrawNavPanel(uint16_t x, uint16_t y);
