#include "instrument/NavigationMaths.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/Trig.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"

uint8_t NavActive = 0;
float TargetLat = 0.0f, TargetLon = 0.0f;
float LegStartLat = 0.0f, LegStartLon = 0.0f;
char TargetName[7] = {};
uint8_t RouteActive = 0;

void PowerOnNavigationMaths() {
  NavActive = 0;
  RouteActive = 0;
}

int16_t TargetBearing = 0;
int16_t TargetCourse = 0;
uint32_t TargetDistance = 0;
float CrossTrackNm = 0.0f;
int32_t CrossTrack = 0;
uint32_t EteSeconds = 0;

void ResetNavigationMaths() {
  NavActive = RouteActive = 0;
  TargetLat = TargetLon = 0.0f;
  LegStartLat = LegStartLon = 0.0f;
  std::memset(TargetName, 0, sizeof TargetName);
  TargetBearing = TargetCourse = 0;
  TargetDistance = 0;
  CrossTrackNm = 0.0f;
  CrossTrack = 0;
  EteSeconds = 0;
}

namespace {

constexpr double Pi = 3.141592653589793;

float ToRadians(float degrees) {
  return static_cast<float>(degrees * Pi * (1.0 / 180));
}

// Truncation toward zero that yields 0 for a value outside [lo, hi) (a non-finite result
// of outside input must not become undefined behaviour).
template <typename T> T TruncateOrZero(double v, double lo, double hi) {
  if (!(v >= lo && v < hi)) return 0;
  return static_cast<T>(v);
}

} // namespace

long double ComputeGreatCircleKm(float lat1, float lon1, float lat2, float lon2) {
  float dlat = ToRadians(lat2 - lat1);
  float dlon = ToRadians(lon2 - lon1);
  double sinLat = std::sin(dlat / 2);
  double sinLon = std::sin(dlon / 2);
  float h = static_cast<float>(sinLat * sinLat + sinLon * sinLon * std::cos(ToRadians(lat2)) *
                                                     std::cos(ToRadians(lat1)));
  float c = static_cast<float>(2 * std::atan2(std::sqrt(h), std::sqrt(1 - h)));
  return 6372.797560856L * c;
}

uint16_t ComputeInitialBearing(float lat1, float lon1, float lat2, float lon2) {
  if (lat1 == 0.0f || lon1 == 0.0f || lat2 == 0.0f || lon2 == 0.0f) return 1;
  float p1 = ToRadians(lat1);
  float p2 = ToRadians(lat2);
  float dl = ToRadians(lon2 - lon1);
  double y = std::sin(dl) * std::cos(p2);
  double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  float b = static_cast<float>(std::atan2(y, x));
  return TruncateOrZero<uint16_t>(std::fmod(b * (1 / Pi) * 180 + 360, 360), 0, 360);
}

namespace {

// TargetDistance, CrossTrackNm and CrossTrack from the present position.
void UpdateGotoNav() {
  float d =
      static_cast<float>(ComputeGreatCircleKm(Gps.Latitude, Gps.Longitude, TargetLat, TargetLon));
  TargetDistance = TruncateOrZero<uint32_t>(d, 0, 4294967296.0);
  float t13 = ToRadians(ComputeInitialBearing(TargetLat, TargetLon, Gps.Latitude, Gps.Longitude));
  float t12 = ToRadians(ComputeInitialBearing(TargetLat, TargetLon, LegStartLat, LegStartLon));
  float a = static_cast<float>(static_cast<float>(d * 0.5399) * 0.0002908882086657216);
  double x = std::asin(std::sin(t13 - t12) * std::sin(a));
  CrossTrackNm = static_cast<float>(x * 180 * 60 * (1 / Pi));
  CrossTrack = TruncateOrZero<int32_t>(CrossTrackNm * 10.0, -2147483648.0, 2147483648.0);
}

} // namespace

void UpdateActiveNavigation() {
  if (NavActive != 1) return;
  TargetBearing = ComputeInitialBearing(Gps.Latitude, Gps.Longitude, TargetLat, TargetLon);
  TargetCourse = static_cast<int16_t>(Modulo360(TargetBearing - CurrentVariation()));
  UpdateGotoNav();
}

void FormatEte(char* out) {
  if (Gps.GroundSpeedMph == 0 || GpsValid != 1) {
    std::snprintf(out, TimeTextSize, "--:--");
    EteSeconds = 0;
    return;
  }
  float f = static_cast<float>(TargetDistance * 0.6214 / Gps.GroundSpeedMph);
  uint32_t h = static_cast<uint32_t>(f);
  uint32_t m = static_cast<uint32_t>((f - h) * 60);
  if (h > 99)
    std::snprintf(out, TimeTextSize, "--:--");
  else
    std::snprintf(out, TimeTextSize, "%d:%02d", static_cast<int>(h), static_cast<int>(m));
  EteSeconds = 3600 * h + 60 * m;
}

void FormatEta(char* out) {
  if (Gps.GroundSpeedMph > 0 && GpsValid == 1) {
    TClockRecord eta;
    SecondsToClock(LocalSeconds + EteSeconds, &eta);
    std::snprintf(out, TimeTextSize, "%02d:%02d", eta.Hour, eta.Minute);
  } else {
    std::snprintf(out, TimeTextSize, "--:--");
    EteSeconds = 0;
  }
}

uint32_t ConvertDistanceKm(uint32_t km) {
  switch (Settings.SpeedUnit) {
  case 1:
    return km;
  case 2:
    return static_cast<uint32_t>(km * 0.5399);
  default: // 0, and any value outside the table, in statute miles
    return static_cast<uint32_t>(km * 0.6214);
  }
}

int32_t WrapValue(int32_t v, int32_t lo, int32_t hi) {
  int32_t r = v < lo ? v + hi : v;
  return r > hi ? r - hi : r;
}
