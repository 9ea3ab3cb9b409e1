// The heading tape across the top of the flight screens: ticks every 5 degrees, labels
// every 10, the heading bug, the GPS track marker, the bearing marker of the active
// destination, and the boxed heading readout at the tape's centre.
#pragma once

#include <cstdint>

// The tape moves (xEnd - xStart) / spanDivisor pixels per degree and starts halfSpanDeg
// degrees left of the heading at xStart; the heading box sits at cx.
void DrawHeadingTape(uint16_t cx, uint16_t xStart, uint16_t xEnd, uint8_t spanDivisor,
                     uint16_t halfSpanDeg);
void DrawEfisHeadingBox(uint16_t cx, int16_t heading);
