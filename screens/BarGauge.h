// The horizontal colour-band bar gauges of the engine monitor, the limit highlight every
// engine readout uses, and the unit texts they share.
#pragma once

#include <cstdint>

#include "display/PaletteColours.h"

#pragma pack(push, 1)
// The one parameter block of the bar gauges: each caller fills what it needs, then paints.
struct TBarGauge {
  uint16_t X;     // left edge
  int16_t Y;      // top edge
  uint16_t Width; // bar length
  int16_t Height; // the bar covers rows Y to Y + Height
  int32_t Value;  // shown by the pointer
  int32_t Max;    // value at the right end
  int32_t Min;    // value at the left end
  int32_t LowRedEnd;
  int32_t LowYellowEnd;    // start of green
  int32_t HighYellowStart; // end of green (five-band painter only)
  int32_t HighRedStart;    // (five-band painter only)
};
#pragma pack(pop)
static_assert(sizeof(TBarGauge) == 36);

extern TBarGauge BarGauge;
// Program start: every parameter 0.
void ResetBarGauge();

// Red, yellow, green, yellow, red and the pointer; raises LowRedEnd and LowYellowEnd to
// Min in BarGauge itself.
void DrawBarGauge();
// Red, yellow, green from the left and the pointer (the tank bars).
void DrawThreeZoneBar();

// How a value stands against its limits (strict comparisons).
enum LimitStatus : uint8_t { LimitNormal = 0, LimitCaution = 1, LimitAlarm = 2 };
LimitStatus CheckLimits(int64_t value, int64_t lowAlarm, int64_t highAlarm, int64_t lowCaution,
                        int64_t highCaution);

// The text in white, then its highlight: for an alarm a red box (drawn only while
// BlinkPhase is 1) with the text again in white; for a caution a steady yellow box with the
// text again in black. The box spans TextLeftX - leftPad .. TextEndX over rows top..bottom.
void DrawHighlightedText(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t align,
                         LimitStatus status, int32_t top, int32_t bottom, uint8_t leftPad = 2);
// A filled box clipped to the display's columns, so it never runs onto the next row.
void FillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour);

// Light grey size-8 labels and units.
void DrawLabel(uint16_t x, uint16_t y, const char* text, uint8_t align);

// Unit texts, indexed by the unit settings (entry 0 for a value outside the table).
extern const char TempUnitTexts[2][3]; // degrees C, degrees F
const char* PressureUnitName(uint8_t unit);
const char* TempUnitText(uint8_t unit);
const char* MapUnitText(uint8_t unit);
