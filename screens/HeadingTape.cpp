// The heading tape of the flight screens.
#include "screens/HeadingTape.h"

#include <cstdio>

#include "display/FrameBuffer.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/Bugs.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/RedCross.h"

namespace {

// Label texts for multiples of 30 degrees by label style (0 NUMERIC, 1 MIXED, 2 CARDINAL);
// nullptr where the degree itself is shown.
const char* const HeadingLabelTexts[3][12] = {
    {},
    {"N", nullptr, nullptr, "E", nullptr, nullptr, "S", nullptr, nullptr, "W", nullptr, nullptr},
    {"N", "NNE", "ENE", "E", "ESE", "SSE", "S", "SSW", "WSW", "W", "WNW", "NNW"},
};

constexpr int TapeRightLimit = 416; // the tape never runs past this column

int16_t ShownHeading() {
  return Settings.HeadingMode == 1 ? TrueHeading : MagneticHeading;
}

// The label text of degree d (a multiple of 10) in the style of the CompassTape setting.
void FormatHeadingLabel(int d, char* out, int size) {
  const uint8_t style = Settings.CompassTape < 3 ? Settings.CompassTape : 0;
  const char* text = d % 30 == 0 ? HeadingLabelTexts[style][Modulo360(d) / 30] : nullptr;
  if (text)
    std::snprintf(out, static_cast<size_t>(size), "%s", text);
  else
    std::snprintf(out, static_cast<size_t>(size), "%03d", d);
}

// One white tick column straight into the frame, only when 70 <= x <= xLimit - 20.
void DrawHeadingTick(uint16_t yTop, uint16_t yBottom, uint16_t x, uint16_t xLimit) {
  if (FrameBuffer == nullptr || x < 70 || x + 20 > xLimit || x >= ScreenWidth) return;
  for (uint32_t y = yTop; y <= yBottom && y < static_cast<uint32_t>(ScreenHeight); ++y)
    FrameBuffer[x + ScreenWidth * y] = ColourWhite;
}

void DrawHeadingBug(uint16_t x, uint8_t colour) {
  DrawHLine(x - 15, x + 15, 32, colour);
  for (int row = 25; row <= 31; ++row) {
    DrawHLine(x - 15, x - (32 - row), row, colour);
    DrawHLine(x + (32 - row), x + 15, row, colour);
  }
}

void DrawTrackMarker(uint16_t x) {
  for (int k = 0; k <= 6; ++k) DrawHLine(x - (6 - k), x + (6 - k), 24 + k, ColourMagenta);
}

void DrawBearingMarker(uint16_t x) {
  DrawThickLine(x - 7, 25, x - 1, 31, ColourMagenta);
  DrawThickLine(x + 1, 31, x + 7, 25, ColourMagenta);
}

} // namespace

void DrawHeadingTape(uint16_t cx, uint16_t xStart, uint16_t xEnd, uint8_t spanDivisor,
                     uint16_t halfSpanDeg) {
  const int16_t h = ShownHeading();
  const int step = spanDivisor ? (xEnd - xStart) / spanDivisor : 0;
  const int16_t track = Settings.HeadingMode == 1 ? Gps.Track : Gps.MagneticTrack;
  const int16_t bearing = Settings.HeadingMode == 1 ? TargetBearing : TargetCourse;
  bool bugShown = false;
  int d = Modulo360(h - halfSpanDeg);
  // A tape without a step would never reach its end: it shows only the box.
  for (int x = xStart; step > 0 && x < xEnd && x < TapeRightLimit; x += step) {
    if (d % 10 == 0) {
      DrawHeadingTick(22, 32, x, xEnd);
      char label[8];
      FormatHeadingLabel(d, label, sizeof label);
      DrawTapeLabel(x, 3, label, xEnd);
    } else if (d % 5 == 0) {
      DrawHeadingTick(26, 32, x, xEnd);
    }
    if (Settings.HeadingBugOn == 1 && d == HeadingBug && xStart < x - 14 && x + 14 < xEnd) {
      DrawHeadingBug(x, ColourYellow);
      bugShown = true;
    }
    if (GpsValid == 1 && d == track && xStart < x - 5 && x + 5 < xEnd) DrawTrackMarker(x);
    if (NavActive == 1 && d == bearing && xStart < x - 6 && x + 6 < xEnd) DrawBearingMarker(x);
    d = d == 359 ? 0 : d + 1;
  }
  if (Settings.HeadingBugOn == 1 && !bugShown) {
    // Parked at the edge of the shorter turn toward the bug; opposite the heading, left.
    const int toBug = Modulo360(HeadingBug - h);
    DrawHeadingBug(toBug >= 1 && toBug <= 179 ? xEnd - 18 : xStart + 15, ColourCyan);
  }
  DrawEfisHeadingBox(cx, h);
}

void DrawEfisHeadingBox(uint16_t cx, int16_t heading) {
  DrawHLine(cx - 26, cx + 26, 0, ColourWhite);
  DrawVLine(0, 23, cx - 27, ColourWhite);
  DrawVLine(0, 23, cx + 27, ColourWhite);
  DrawHLine(cx - 26, cx - 9, 23, ColourWhite);
  DrawHLine(cx + 9, cx + 26, 23, ColourWhite);
  FillRect(cx - 26, 1, cx + 26, 22, ColourBlack);
  char text[8];
  std::snprintf(text, sizeof text, "%03d", heading);
  const bool gpsTrack = Settings.CompassDisplay == 2;
  DrawFixedText(cx - 23, 2, text, 20, gpsTrack ? ColourMagenta : ColourWhite);
  if (gpsTrack ? GpsValid == 0 : CompassValid == 0) DrawRedCross(cx - 26, 0, cx + 26, 23);
  DrawLine(cx - 8, 23, cx, 31, ColourWhite);
  DrawLine(cx + 8, 23, cx, 31, ColourWhite);
}
