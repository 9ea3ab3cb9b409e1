// The auxiliary channel gauges of the engine page and column, the column's compact volts
// and OAT bars, and its RPM and manifold-pressure text panel.
#pragma once

#include <cstdint>

// The engine page's gauge of a channel (type: AnalogFunction 1 pressure, 2 temperature,
// 3 current; any other draws nothing). Always writes the position into BarGauge.
void DrawAuxGauge(uint8_t channel, uint8_t type, uint16_t x, uint16_t y, uint16_t width,
                  uint16_t height);
// The column's gauge: sets only BarGauge.Y; X, Width and Height are the column's.
void DrawAuxGaugeCompact(uint8_t channel, uint8_t type, uint16_t y);
void DrawVoltsBarCompact(uint16_t y);
void DrawOatBarCompact(uint16_t y);

// One value (which: 0 RPM 1, 1 RPM 2, 2 MAP) with its limit highlight.
void DrawEngineReadout(uint16_t x, uint16_t y, int32_t lowAlarm, int32_t highAlarm,
                       int32_t lowCaution, int32_t highCaution, uint8_t which);
// The top of the engine column while RPM 2 is displayed.
void DrawRpmMapPanel();
