// The navigation maths against an independent great-circle computation (unit vectors in
// double precision), and the ETE and ETA texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "composition/ResetFirmware.h"
#include "display/Trig.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/NavigationMaths.h"
#include "instrument/SettingsRecord.h"

namespace {

constexpr double Radius = 6372.797560856;
constexpr double Rad = M_PI / 180;

struct Vec {
  double x, y, z;
};
Vec Unit(double lat, double lon) {
  return {std::cos(lat * Rad) * std::cos(lon * Rad), std::cos(lat * Rad) * std::sin(lon * Rad),
          std::sin(lat * Rad)};
}
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Norm(Vec a) {
  return std::sqrt(Dot(a, a));
}

double VectorDistanceKm(double lat1, double lon1, double lat2, double lon2) {
  Vec a = Unit(lat1, lon1), b = Unit(lat2, lon2);
  return Radius * std::atan2(Norm(Cross(a, b)), Dot(a, b));
}

// The direction of point 2 in the local east and north axes at point 1.
double VectorBearing(double lat1, double lon1, double lat2, double lon2) {
  Vec b = Unit(lat2, lon2);
  Vec east{-std::sin(lon1 * Rad), std::cos(lon1 * Rad), 0};
  Vec north{-std::sin(lat1 * Rad) * std::cos(lon1 * Rad),
            -std::sin(lat1 * Rad) * std::sin(lon1 * Rad), std::cos(lat1 * Rad)};
  double deg = std::atan2(Dot(b, east), Dot(b, north)) / Rad;
  return deg < 0 ? deg + 360 : deg;
}

const struct Leg {
  float lat1, lon1, lat2, lon2;
} Legs[] = {
    {51.4775f, -0.4614f, 40.6398f, -73.7789f},   // London to New York
    {-33.9461f, 151.1772f, 37.6213f, -122.379f}, // Sydney to San Francisco
    {47.4502f, 8.5618f, 47.3769f, 8.5417f},      // a short hop
    {64.13f, -21.94f, -54.8f, -68.3f},
    {10.0f, 10.0f, 10.0f, 11.0f},
    {45.5f, 170.0f, 46.5f, -170.0f}, // across the date line
};

TEST(NavigationMaths, DistanceAgreesWithAVectorComputation) {
  for (const Leg& l : Legs) {
    double expected = VectorDistanceKm(l.lat1, l.lon1, l.lat2, l.lon2);
    double got = static_cast<double>(ComputeGreatCircleKm(l.lat1, l.lon1, l.lat2, l.lon2));
    // Single-precision intermediates: a few metres on a short hop, under 0.01 % beyond.
    EXPECT_NEAR(got, expected, 0.005 + expected * 1e-4) << l.lat1 << "," << l.lon1;
  }
  EXPECT_EQ(ComputeGreatCircleKm(47.0f, 8.0f, 47.0f, 8.0f), 0.0L);
  EXPECT_NEAR(static_cast<double>(ComputeGreatCircleKm(10.0f, 20.0f, 11.0f, 20.0f)),
              Radius * M_PI / 180, 0.01);
}

TEST(NavigationMaths, BearingAgreesWithAVectorComputation) {
  for (const Leg& l : Legs) {
    double expected = VectorBearing(l.lat1, l.lon1, l.lat2, l.lon2);
    int got = ComputeInitialBearing(l.lat1, l.lon1, l.lat2, l.lon2);
    // Whole degrees, truncated: within one degree below the exact bearing.
    double diff = std::fmod(expected - got + 360, 360);
    EXPECT_TRUE(diff >= -1e-3 && diff < 1.001) << expected << " vs " << got;
  }
}

TEST(NavigationMaths, BearingCases) {
  EXPECT_EQ(ComputeInitialBearing(10, 10, 10, 11), 89);
  EXPECT_EQ(ComputeInitialBearing(10, 10, 11, 10), 0);
  EXPECT_EQ(ComputeInitialBearing(10, 10, 9, 10), 180);
  EXPECT_EQ(ComputeInitialBearing(10, 10, 10, 9), 270);
  EXPECT_EQ(ComputeInitialBearing(0.0f, 10, 10, 9), 1);
  EXPECT_EQ(ComputeInitialBearing(10, 10, 10, 0.0f), 1);
  EXPECT_EQ(ComputeInitialBearing(NAN, 10, 10, 9), 0); // no undefined conversion
}

TEST(NavigationMaths, WrapValue) {
  EXPECT_EQ(WrapValue(-10, 0, 360), 350);
  EXPECT_EQ(WrapValue(370, 0, 360), 10);
  EXPECT_EQ(WrapValue(360, 0, 360), 360);
  EXPECT_EQ(WrapValue(0, 0, 360), 0);
  EXPECT_EQ(WrapValue(-400, 0, 360), -40); // each correction at most once
}

class NavigationPass : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmware();
    SetFactoryDefaults();
    GpsValid = 1;
    NavActive = 1;
  }
};

TEST_F(NavigationPass, DistanceCourseAndCrossTrack) {
  // Leg from 10N 10E to 10N 12E, flown 0.1 degree north of it, halfway.
  LegStartLat = 10.0f;
  LegStartLon = 10.0f;
  TargetLat = 10.0f;
  TargetLon = 12.0f;
  Gps.Latitude = 10.1f;
  Gps.Longitude = 11.0f;
  Settings.VariationMode = 1;
  Settings.ManualVariation = 95;
  UpdateActiveNavigation();
  double expected = VectorDistanceKm(10.1, 11.0, 10.0, 12.0);
  EXPECT_EQ(TargetDistance, static_cast<uint32_t>(expected));
  EXPECT_EQ(TargetBearing, static_cast<int>(VectorBearing(10.1f, 11.0f, 10.0f, 12.0f)));
  EXPECT_EQ(TargetCourse, Modulo360(TargetBearing - 95));
  // 6 nm off the leg (bearings from the target, so north of an eastbound leg is
  // positive); the whole-degree bearings cost up to a degree of the 60 nm to go.
  EXPECT_NEAR(CrossTrackNm, 6.0, 1.1);
  EXPECT_EQ(CrossTrack, static_cast<int32_t>(CrossTrackNm * 10));

  NavActive = 0;
  Gps.Latitude = 20.0f;
  UpdateActiveNavigation();
  EXPECT_EQ(TargetDistance, static_cast<uint32_t>(expected)); // untouched while inactive
}

TEST_F(NavigationPass, EteAndEtaTexts) {
  char text[TimeTextSize];
  const struct {
    uint32_t km;
    uint16_t mph;
    const char* ete;
    uint32_t seconds;
  } cases[] = {
      {100, 62, "1:00", 3600},
      {161, 100, "1:00", 3600},
      {1000, 100, "6:12", 6 * 3600 + 12 * 60},
      {16092, 100, "99:59", 99 * 3600 + 59 * 60}, // 99.9957 h
      {16094, 100, "--:--", 100 * 3600},          // still held in EteSeconds
  };
  for (const auto& c : cases) {
    TargetDistance = c.km;
    Gps.GroundSpeedMph = c.mph;
    FormatEte(text);
    EXPECT_STREQ(text, c.ete) << c.km;
    EXPECT_EQ(EteSeconds, c.seconds) << c.km;
  }
  TargetDistance = 1000;
  Gps.GroundSpeedMph = 100;
  FormatEte(text);
  LocalSeconds = 23 * 3600 + 50 * 60;
  FormatEta(text);
  EXPECT_STREQ(text, "06:02"); // past midnight

  Gps.GroundSpeedMph = 0;
  FormatEta(text);
  EXPECT_STREQ(text, "--:--");
  EXPECT_EQ(EteSeconds, 0u);
  FormatEte(text);
  EXPECT_STREQ(text, "--:--");
  Gps.GroundSpeedMph = 100;
  GpsValid = 0;
  FormatEte(text);
  EXPECT_STREQ(text, "--:--");
  EXPECT_EQ(EteSeconds, 0u);
}

TEST_F(NavigationPass, DistanceUnits) {
  const struct {
    uint8_t unit;
    uint32_t expected;
  } cases[] = {{0, 621}, {1, 1000}, {2, 539}, {7, 621}};
  for (const auto& c : cases) {
    Settings.SpeedUnit = c.unit;
    EXPECT_EQ(ConvertDistanceKm(1000), c.expected) << int(c.unit);
  }
}

// A recalled manual variation may hold any 16-bit value: the course is reduced by whole
// turns into 0..359, never by one correction of 360.
TEST_F(NavigationPass, CourseOfAnyRecalledVariation) {
  Gps.Latitude = 10.0f;
  Gps.Longitude = 10.0f;
  TargetLat = LegStartLat = 10.0f;
  TargetLon = LegStartLon = 11.0f; // bearing 89
  Settings.VariationMode = 1;
  const struct {
    int16_t variation;
    int16_t course;
  } cases[] = {{95, 354},       {-95, 184},      {30000, 329}, {-30000, 209},
               {INT16_MAX, 82}, {INT16_MIN, 97}, {89, 0},      {-271, 0}};
  for (const auto& c : cases) {
    Settings.ManualVariation = c.variation;
    UpdateActiveNavigation();
    ASSERT_EQ(TargetBearing, 89);
    EXPECT_EQ(TargetCourse, c.course) << c.variation;
  }
}

} // namespace
