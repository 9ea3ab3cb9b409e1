// Sunrise and sunset against NOAA's general solar position equations (double
// precision). The almanac method agrees with them within a few minutes away from the
// polar circles.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "composition/ResetFirmware.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"
#include "instrument/SunTimes.h"

namespace {

constexpr double Rad = M_PI / 180;

// Minutes after midnight UTC of sunrise (rise) or sunset, by the NOAA equations for the
// solar declination and the equation of time, zenith 90.833 degrees.
double NoaaMinutesUtc(int year, int month, int day, double lat, double lon, bool rise) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  time_t s = timegm(&t);
  std::tm back{};
  gmtime_r(&s, &back);
  double yearDays = (year % 4 == 0) ? 366 : 365;
  double minutes = 720;
  for (int iteration = 0; iteration < 3; ++iteration) { // at the hour of the event
    double g = 2 * M_PI / yearDays * (back.tm_yday + (minutes / 60 - 12) / 24);
    double eqTime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                              0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                  0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                  0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    double ha = std::acos(std::cos(90.833 * Rad) / (std::cos(lat * Rad) * std::cos(decl)) -
                          std::tan(lat * Rad) * std::tan(decl)) /
                Rad;
    minutes = 720 - 4 * (lon + (rise ? ha : -ha)) - eqTime;
  }
  return minutes;
}

class SunTimes : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmware();
    SetFactoryDefaults();
  }
  float Compute(uint8_t which, int y, int m, int d, float lat, float lon) {
    InstrumentClock = TClockRecord{
        0, 0, 12, static_cast<uint8_t>(d), static_cast<uint8_t>(m), static_cast<uint16_t>(y)};
    Gps.Latitude = lat;
    Gps.Longitude = lon;
    ComputeSunTime(which);
    return SunTime;
  }
};

TEST_F(SunTimes, AgreeWithNoaaAcrossPlacesAndSeasons) {
  const struct {
    float lat, lon;
  } places[] = {{47.38f, 8.54f},  {51.48f, 0.0f},   {-33.87f, 151.21f}, {40.71f, -74.0f},
                {1.35f, 103.82f}, {-54.8f, -68.3f}, {60.17f, 24.94f},   {34.05f, -118.24f}};
  const struct {
    int y, m, d;
  } dates[] = {{2020, 3, 20}, {2021, 6, 21}, {2022, 9, 23}, {2023, 12, 21},
               {2024, 2, 29}, {2025, 1, 15}, {2026, 7, 4},  {2027, 11, 2}};
  for (const auto& p : places) {
    for (const auto& d : dates) {
      for (uint8_t which : {1, 0}) {
        float got = Compute(which, d.y, d.m, d.d, p.lat, p.lon);
        double expected = NoaaMinutesUtc(d.y, d.m, d.d, p.lat, p.lon, which == 1) / 60;
        double diff = std::fmod(got - expected + 36, 24) - 12; // hours, across midnight
        EXPECT_NEAR(diff, 0.0, 4.0 / 60) << p.lat << "," << p.lon << " " << d.y << "-" << d.m << "-"
                                         << d.d << (which == 1 ? " rise" : " set");
      }
    }
  }
}

TEST_F(SunTimes, UtcOffsetShiftsTheLocalTime) {
  float ut = Compute(1, 2021, 6, 21, 47.38f, 8.54f);
  Settings.UtcOffset = -90;
  EXPECT_NEAR(Compute(1, 2021, 6, 21, 47.38f, 8.54f), ut - 1.5f, 1e-4);
  Settings.UtcOffset = 135;
  EXPECT_NEAR(Compute(1, 2021, 6, 21, 47.38f, 8.54f), ut + 2.25f, 1e-4);
  // A London summer sunset (20:21 UTC) 14 hours ahead of UTC: not brought below 24.
  Settings.UtcOffset = 14 * 60;
  EXPECT_NEAR(Compute(0, 2021, 6, 21, 51.48f, 0.0f), 34.35f, 0.1f);
}

TEST_F(SunTimes, PolarDayAndNightAreNotFinite) {
  EXPECT_TRUE(std::isnan(Compute(1, 2021, 6, 21, 78.2f, 15.6f)));  // midnight sun
  EXPECT_TRUE(std::isnan(Compute(0, 2021, 12, 21, 78.2f, 15.6f))); // polar night
  EXPECT_TRUE(std::isnan(Compute(1, 2021, 3, 1, 90.0f, 0.0f)));
  EXPECT_TRUE(std::isfinite(Compute(1, 2021, 3, 20, 78.2f, 15.6f)));
  EXPECT_TRUE(std::isnan(Compute(1, 2021, 3, 20, NAN, 15.6f)));
}

} // namespace
