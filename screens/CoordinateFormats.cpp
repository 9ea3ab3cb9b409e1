#include "screens/CoordinateFormats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "instrument/GpsState.h"
#include "instrument/PositionLayouts.h"
#include "instrument/SettingsRecord.h"

namespace {

void FormatPosition(float degrees, char* out, const PositionLayout& layout) {
  // Callers hand over decoded positions; a value no position can have prints as 0
  // rather than converting out of range.
  if (!(std::fabs(degrees) <= 360)) degrees = 0;
  const char hemisphere = degrees >= 0 ? layout.Positive : layout.Negative;
  const float v = std::fabs(degrees);
  // v is at most 360: the clamp changes nothing but lets the compiler bound the texts.
  const int d = std::clamp(static_cast<int>(v), 0, 360);
  const float m = (v - d) * 60;
  switch (Settings.PositionFormat) {
  case 1:
    std::snprintf(out, PositionTextSize, layout.Seconds, hemisphere, d, static_cast<int>(m),
                  FracPart(m) * 60);
    break;
  case 2:
    std::snprintf(out, PositionTextSize, layout.Decimal, hemisphere, v);
    break;
  default: // 0, and any value outside the table
    std::snprintf(out, PositionTextSize, layout.Minutes, hemisphere, d, m);
    break;
  }
}

} // namespace

float FracPart(float v) {
  return v - std::trunc(v);
}

void FormatLatitude(float degrees, char* out) {
  FormatPosition(degrees, out, LatitudeLayout);
}

void FormatLongitude(float degrees, char* out) {
  FormatPosition(degrees, out, LongitudeLayout);
}

void FormatTrack(char* out) {
  const bool trueTrack = Settings.HeadingMode == 1;
  const char letter = trueTrack ? 'T' : 'M';
  if (GpsValid == 1)
    std::snprintf(out, TrackTextSize, "%d\xB0%c", trueTrack ? Gps.Track : Gps.MagneticTrack,
                  letter);
  else
    std::snprintf(out, TrackTextSize, "---\xB0%c", letter);
}
