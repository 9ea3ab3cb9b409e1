// The arc dial: bands by the scale's limits, then the needle.
#include "screens/ArcDial.h"

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Trig.h"

namespace {

// Multiplies a unit cosine or sine by a radius and truncates toward zero, so each coordinate of a
// needle point leans toward the centre.
inline int16_t Truncated(float unit, int32_t r) {
  return static_cast<int16_t>(static_cast<int32_t>(unit * static_cast<float>(r)));
}

} // namespace

void DrawArcDial(uint16_t cx, uint16_t cy, uint16_t radius, uint16_t bandWidth, uint16_t hubRadius,
                 int16_t startAngle, int16_t span, int8_t mirror, const TDialScale& scale) {
  // Returns before any division, since the range and the span both serve as divisors below.
  if (scale.Max <= scale.Min || span <= 0) return;
  const int64_t range = scale.Max - scale.Min;
  // Value units per degree; the 160-degree dials take it as range x 0.00625.
  const float unitsPerDegree = span == 160 ? static_cast<float>(range * 0.00625)
                                           : static_cast<float>(range) / static_cast<float>(span);
  // Turns a limit into whole degrees from the dial's start. For example, Min 0, Max 3200 and span
  // 160 give 20 units per degree, so a LowAlarm of 500 maps to 25. Limits at or below Min map to
  // 0, and limits at or beyond Max map to span.
  auto degrees = [&](int64_t limit) -> int16_t {
    const float a = static_cast<float>(limit - scale.Min) / unitsPerDegree;
    if (!(a > 0.0f)) return 0;
    if (a >= static_cast<float>(span)) return span;
    return static_cast<int16_t>(a);
  };
  const int16_t ends[6] = {0,
                           degrees(scale.LowAlarm),
                           degrees(scale.LowCaution),
                           degrees(scale.HighCaution),
                           degrees(scale.HighAlarm),
                           span};
  static const uint8_t Colours[5] = {ColourRed, ColourYellow, ColourGreen, ColourYellow, ColourRed};
  for (int i = 0; i < 5; ++i) {
    const int16_t from = static_cast<int16_t>(startAngle + ends[i]);
    const int16_t to = static_cast<int16_t>(startAngle + ends[i + 1]);
    // Out-of-order limits give a band that ends before it starts. That band is skipped, and the
    // next band draws from that earlier end.
    if (from >= to) continue;
    if (mirror < 0)
      FillArcBandMirrored(cx, cy, bandWidth, radius, from, to, Colours[i]);
    else
      FillArcBand(cx, cy, bandWidth, radius, from, to, Colours[i]);
  }

  // On that scale, a Value of 1600 puts the needle 80 degrees past startAngle. A value off the
  // scale rests on the nearer end.
  float angle = static_cast<float>(scale.Value - scale.Min) *
                    (static_cast<float>(span) / static_cast<float>(range)) +
                static_cast<float>(startAngle);
  if (!(angle > startAngle)) angle = startAngle;
  if (angle > startAngle + span) angle = static_cast<float>(startAngle + span);
  const int16_t needle = static_cast<int16_t>(angle);
  const float c = CosDeg(needle), s = SinDeg(needle);
  const int32_t inner = radius - bandWidth;
  auto px = [&](int32_t r) { return static_cast<uint16_t>(cx + mirror * Truncated(c, r)); };
  auto py = [&](int32_t r) { return static_cast<uint16_t>(cy + Truncated(s, r)); };
  DrawThickLine(px(hubRadius), py(hubRadius), px(inner), py(inner), ColourWhite);
  DrawThickLine(px(inner), py(inner), px(radius), py(radius), ColourBlack);
}
