// The almanac method for sunrise and sunset, zenith 90 degrees 50 minutes (cosine
// -0.01454), computed in single precision.
#include "instrument/SunTimes.h"

#include <cmath>
#include <cstdlib>

#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"

// Written only by ComputeSunTime and ResetSunTimes; a failed computation leaves NaN here rather
// than the previous result.
float SunTime = 0.0f;

void ResetSunTimes() {
  SunTime = 0.0f;
}

namespace {

constexpr double Pi = 3.141592653589793;

float SinD(float deg) {
  return static_cast<float>(std::sin(deg * (1.0 / 180) * Pi));
}
float CosD(float deg) {
  return static_cast<float>(std::cos(deg * (1.0 / 180) * Pi));
}
float TanD(float deg) {
  return static_cast<float>(std::tan(deg * (1.0 / 180) * Pi));
}
float Degrees(double radians) {
  return static_cast<float>(radians * 180 * (1 / Pi));
}

// Steps v into 0..range by whole ranges: 370 with range 360 gives 10, and -30 gives 330. A value
// equal to range stays as it is, because the first loop needs v > range.
float IntoRange(float v, float range) {
  while (v > range) v -= range;
  while (v < 0) v += range;
  return v;
}

} // namespace

void ComputeSunTime(uint8_t which) {
  const bool sunrise = which == 1;
  const float lat = Gps.Latitude;
  const float lon = Gps.Longitude;
  // The range loops below would not end on a non-finite angle.
  if (!std::isfinite(lat) || !std::isfinite(lon)) {
    SunTime = NAN;
    return;
  }
  const int y = InstrumentClock.Year;
  const int m = InstrumentClock.Month;
  const int d = InstrumentClock.Day;

  // Day of the year. n3 is 1 when y is divisible by 4 and 2 otherwise. For month 3, day 1 with n3
  // 2: n1 91, n2 1, n 91 - 2 + 1 - 30 = 60.
  int n1 = 275 * m / 9;
  int n2 = (m + 9) / 12;
  int n3 = 1 + (y - 4 * (y / 4) + 2) / 3;
  int n = n1 - n2 * n3 + d - 30;

  float lngHour = lon / 15;
  // lngHour is the longitude in hours at 15 degrees per hour. t estimates the event in days,
  // starting from 6 h local for sunrise and 18 h for sunset.
  float t = n + ((sunrise ? 6 : 18) - lngHour) / 24;

  float meanAnomaly = 0.9856f * t - 3.289f;
  float l = IntoRange(
      meanAnomaly + 1.916f * SinD(meanAnomaly) + 0.02f * SinD(2 * meanAnomaly) + 282.634f, 360);
  float ra = IntoRange(Degrees(std::atan(0.91764f * TanD(l))), 360);
  // Moves the atan result into the quadrant of l, then into hours. For l 100, atan gives about
  // -79.1, IntoRange makes it 280.9, and 280.9 + 90 - 270 = 100.9 degrees, which is about 6.73 h.
  ra = (ra + 90 * std::floor(l / 90) - 90 * std::floor(ra / 90)) / 15;

  float sinDec = 0.39782f * SinD(l);
  float cosDec = static_cast<float>(std::cos(std::asin(sinDec)));
  float cosH = (-0.01454f - sinDec * SinD(lat)) / (CosD(lat) * cosDec);
  // The negated test also sends a NaN cosH down this path.
  if (!(cosH >= -1 && cosH <= 1)) { // the sun stays up, or down, all day
    SunTime = NAN;
    return;
  }
  float h = Degrees(std::acos(cosH));
  // Sunrise uses the morning side of the hour angle.
  if (sunrise) h = 360 - h;
  h /= 15;

  float ut = IntoRange(h + ra - 0.06571f * t - 6.622f - lngHour, 24);

  // UtcOffset is handled in minutes: -330 gives a 330, wholeHours 5 and fraction 0.5, so SunTime =
  // ut - 5.5.
  int a = std::abs(static_cast<int>(Settings.UtcOffset));
  int wholeHours = a / 60;
  float fraction = static_cast<float>(a - 60 * wholeHours) / 60;
  SunTime = Settings.UtcOffset < 0 ? ut - wholeHours - fraction : ut + wholeHours + fraction;
}
