// The engine readouts built on the bar gauge and the arc dial: battery volts, fuel
// pressure, current, outside air temperature, and the manifold-pressure dial and readout.
#pragma once

#include <cstdint>

#include "screens/BarGauge.h"

void DrawVoltsBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
// "FP" is drawn only when withLabel is 1.
void DrawFuelPressureBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                         uint8_t withLabel);
void DrawAmpsBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
void DrawOatBar(uint16_t x, uint16_t y, uint16_t width, uint16_t height);

void DrawMapGauge(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t bandWidth, uint16_t labelX,
                  uint16_t labelY, uint16_t valueX, uint16_t valueY, uint16_t hubRadius,
                  uint16_t unitX, uint16_t unitY);
void DrawMapReadout(uint16_t valueX, uint16_t valueY, uint16_t labelX, uint16_t labelY,
                    uint16_t unitX, uint16_t unitY);

// The manifold-pressure text of value (MapUnit 0: mb as "%d", else inHg x 10 as "%.1f")
// into out, which holds at least MapTextSize bytes; returns the characters written.
constexpr int MapTextSize = 16;
int FormatMapValue(char* out, int16_t value);

// The scale, band ends and value of BarGauge for the volts and OAT gauges, with the value
// text (at least 16 bytes) and how it stands against the limits. Position and size are
// left as they are.
LimitStatus PrepareVoltsGauge(char* text, int size);
LimitStatus PrepareOatGauge(char* text, int size);
// Min, Max, the four band ends and Value of BarGauge.
void SetBands(int32_t min, int32_t max, int32_t lowAlarm, int32_t lowCaution, int32_t highCaution,
              int32_t highAlarm, int32_t value);
