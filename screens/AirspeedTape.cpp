// The airspeed tape of the flight screens.
#include "screens/AirspeedTape.h"

#include <cmath>
#include <cstdio>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/FlightRecord.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/GpsInfoScreen.h"

namespace {

constexpr int TapeTop = 26, TapeBottom = 245;
// Factory span and view, used where a stored 0 would leave the tape without a scale.
constexpr uint16_t DefaultAsiSpan = 250;
constexpr uint8_t DefaultAsiInView = 30;

// Pixels of speed v from 0 on the scale s, truncated.
int32_t PixelsOf(long double v, float s) {
  const long double p = v / s;
  if (p > 1e6L) return 1000000;
  if (p < -1e6L) return -1000000;
  return static_cast<int32_t>(p);
}

// The position of speed v on the tape, counted up from below it (row 260 - p).
int32_t TapePosition(int32_t v, float s, int32_t a) {
  const long double sum = static_cast<long double>(v) / s + 124 - a;
  return sum >= 1e6L ? 1000000 : static_cast<int32_t>(sum);
}

// Every multiple of 5 while they fall on rows of their own, which any span and view the
// setup allows gives (at most about 2 units a row). A recalled image may pack hundreds
// into a row: then only multiples of 10 one row or more apart are walked.
int32_t ScaleStride(float s) {
  return s <= 5 ? 5 : 10 * static_cast<int32_t>(std::ceil(s / 10));
}

// The first multiple of the stride from 0 whose position lies above 10, found from the
// scale and then checked against the walk's own measure; past the span when none does.
int32_t FirstShownSpeed(float s, int32_t a, int32_t stride, int32_t span) {
  // In steps of the stride, held to the span: the loops below move a step or two.
  const long double estimate = (static_cast<long double>(a) - 113) * s / stride;
  const int32_t last = span / stride;
  const int32_t k =
      estimate <= 1 ? 0 : (estimate >= last ? last : static_cast<int32_t>(estimate - 1));
  int32_t v = k * stride;
  while (v > 0 && TapePosition(v - stride, s, a) > 10) v -= stride;
  while (v <= span && TapePosition(v, s, a) <= 10) v += stride;
  return v;
}

} // namespace

float AirspeedTapeScale() {
  // Copies first: the packed record's fields are not aligned.
  const uint16_t storedSpan = Settings.AsiSpan;
  const uint8_t storedView = Settings.AsiInView;
  const uint16_t span = storedSpan ? storedSpan : DefaultAsiSpan;
  const uint8_t view = storedView ? storedView : DefaultAsiInView;
  return static_cast<float>(static_cast<long double>(span) * (1.0 / 219) * view * 0.01);
}

void DrawAirspeedTape(TapeReadout readout) {
  FillRectChecker(0, TapeTop, 40, TapeBottom, ColourBlack);
  const float s = AirspeedTapeScale();
  const int32_t a = PixelsOf(Airspeed, s);
  // The row of a band edge, held to the tape.
  auto edge = [&](uint16_t v) {
    int32_t y = 136 - (PixelsOf(v, s) - a);
    if (y < TapeTop) y = TapeTop;
    if (y > TapeBottom) y = TapeBottom;
    return static_cast<uint16_t>(y);
  };
  const TSettingsRecord& st = Settings;
  FillRect(40, edge(st.Vs0), 49, TapeBottom, ColourRed);
  FillRect(40, edge(st.Vno), 49, edge(st.Vs1), ColourGreen);
  FillRect(40, edge(st.Vne), 49, edge(st.Vno), ColourYellow);
  FillRect(40, TapeTop, 49, edge(st.Vne), ColourRed);
  FillRect(40, edge(st.Vs1), 49, edge(st.Vs0), ColourWhite);
  FillRect(44, edge(st.Vfe), 49, edge(st.Vs1), ColourWhite);

  // Scale: the multiples of 5 from 0 to the span whose position p lies inside the tape
  // (10 < p < 260). The walk starts at the first of them and ends at the first p >= 260,
  // so its cost follows the tape's rows, not the span.
  const int32_t span = st.AsiSpan;
  const int32_t stride = ScaleStride(s);
  for (int32_t v = FirstShownSpeed(s, a, stride, span); v <= span; v += stride) {
    const int32_t p = TapePosition(v, s, a);
    if (p >= 260) break;
    const uint16_t row = static_cast<uint16_t>(260 - p);
    const bool tickRow = 14 < p && p < 235;
    if (v % 10 == 0) {
      if (tickRow) DrawHLine(35, 49, row, ColourWhite);
      char label[12];
      std::snprintf(label, sizeof label, "%3d", static_cast<int>(v));
      DrawDigits16ClipRows(3, static_cast<uint16_t>(254 - p), label, ColourWhite, 27, 244);
    } else if (tickRow) {
      DrawHLine(38, 49, row, ColourWhite);
    }
  }

  char text[8];
  std::snprintf(text, sizeof text, "%3u", static_cast<unsigned>(Airspeed));
  if (Airspeed > st.Vne || (Airspeed < st.Vs1 && FlightRunning == 1)) {
    DrawAirspeedPointerBox(BlinkPhase == 1 ? ColourRed : ColourBlack, readout);
    DrawAirspeedDigits(text, ColourWhite, readout);
  } else if (Airspeed > st.Vno) {
    DrawAirspeedPointerBox(ColourYellow, readout);
    DrawAirspeedDigits(text, ColourBlack, readout);
  } else {
    DrawAirspeedPointerBox(ColourBlack, readout);
    DrawAirspeedDigits(text, ColourWhite, readout);
  }
  DrawText(85, 155, SpeedUnitTexts[st.SpeedUnit < 3 ? st.SpeedUnit : 0], 8, 0, ColourWhite);
}

void DrawAirspeedPointerBox(uint8_t colour, TapeReadout readout) {
  // The large box spans rows 118..154 to x 121, the compact one rows 121..151 to x 103.
  const bool full = readout == TapeReadout::Large;
  const uint16_t right = full ? 121 : 103;
  const uint16_t top = full ? 118 : 121, bottom = full ? 154 : 151;
  for (int i = 0; i <= 6; ++i) {
    DrawHLine(44 + i, right - 1, 136 - i, colour);
    DrawHLine(44 + i, right - 1, 136 + i, colour);
  }
  for (int y = top + 1; y <= 129; ++y) DrawHLine(51, right - 1, y, colour);
  for (int y = 143; y <= bottom - 1; ++y) DrawHLine(51, right - 1, y, colour);
  DrawHLine(50, right, top, ColourWhite);
  DrawHLine(50, right, bottom, ColourWhite);
  DrawVLine(top + 1, bottom - 1, right, ColourWhite);
  DrawVLine(top + 1, 128, 50, ColourWhite);
  DrawVLine(144, bottom - 1, 50, ColourWhite);
  DrawLine(43, 136, 50, 129, ColourWhite);
  DrawLine(43, 136, 50, 143, ColourWhite);
}

void DrawAirspeedDigits(const char* text, uint8_t colour, TapeReadout readout) {
  if (readout == TapeReadout::Large)
    DrawFixedText(53, 122, text, 30, colour);
  else
    DrawFixedText(53, 127, text, 20, colour);
}
