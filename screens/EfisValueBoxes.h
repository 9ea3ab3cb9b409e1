// The small value boxes of the flight screens around the tapes: altimeter setting,
// density altitude, vertical speed scale, true airspeed, ground speed, G load, outside
// air temperature and bus voltage.
#pragma once

#include <cstdint>

void DrawBaroBox(uint16_t x);
void DrawDensityAltitude(uint16_t x); // right end at x
void DrawVsiScale(uint16_t x);
void DrawEfisTasBox();
void DrawGroundSpeedBox();
void DrawGLoad(uint16_t x); // right end at x
void DrawOatBox(uint16_t x, uint16_t y);
void DrawVoltsBox(uint16_t x, uint16_t y);
