// The binary position and velocity records, byte for byte, and their decoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "composition/ResetFirmware.h"
#include "instrument/AirData.h"
#include "instrument/GpsBinaryRecords.h"
#include "instrument/GpsState.h"
#include "instrument/MinMax.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"

namespace {

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

class GpsBinaryRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmware();
    SetFactoryDefaults();
  }

  static void Velocity(uint32_t groundSpeed, int32_t heading) {
    GpsVelocityMessage.GroundSpeed = groundSpeed;
    GpsVelocityMessage.Heading = heading;
    DecodeBinaryVelocity();
  }
};

TEST_F(GpsBinaryRecordsTest, PositionRecordFromItsBytes) {
  std::vector<uint8_t> bytes(28, 0xEE); // time of week and ellipsoid height are not used
  PutU32(bytes, 4, static_cast<uint32_t>(-74005000)); // longitude 1e-7 degree
  PutU32(bytes, 8, 407128000);                        // latitude
  PutU32(bytes, 16, static_cast<uint32_t>(-5000));    // height above mean sea level, mm
  PutU32(bytes, 20, 2999);                            // horizontal accuracy, mm
  PutU32(bytes, 24, 12345);                           // vertical accuracy, mm
  ASSERT_EQ(sizeof GpsPositionMessage, bytes.size());
  std::memcpy(&GpsPositionMessage, bytes.data(), bytes.size());
  DecodeBinaryPosition();
  EXPECT_NEAR(Gps.Longitude, -7.4005, 1e-6);
  EXPECT_NEAR(Gps.Latitude, 40.7128, 1e-6);
  EXPECT_EQ(Gps.AltitudeM, -5);
  EXPECT_EQ(Gps.AltitudeFt, -16);
  EXPECT_EQ(Gps.HorizontalAccuracy, 2u);
  EXPECT_EQ(Gps.VerticalAccuracy, 12u);
}

TEST_F(GpsBinaryRecordsTest, PositionHeightsTruncateTowardZero) {
  const struct {
    int32_t mm, m, ft;
  } cases[] = {{-500, 0, 0}, {-5000, -5, -16}, {1999, 1, 3}, {304800, 304, 997}};
  for (const auto& c : cases) {
    GpsPositionMessage.HeightMsl = c.mm;
    DecodeBinaryPosition();
    EXPECT_EQ(Gps.AltitudeM, c.m) << c.mm;
    EXPECT_EQ(Gps.AltitudeFt, c.ft) << c.mm;
  }
}

TEST_F(GpsBinaryRecordsTest, PositionOutOfRangeIsRejected) {
  GpsPositionMessage.Latitude = 450000000;
  GpsPositionMessage.Longitude = 1200000000;
  DecodeBinaryPosition();
  ASSERT_FLOAT_EQ(Gps.Latitude, 45.0f);
  GpsPositionMessage.Latitude = 900010000;
  GpsPositionMessage.Longitude = -1800010000;
  DecodeBinaryPosition();
  EXPECT_FLOAT_EQ(Gps.Latitude, 45.0f);
  EXPECT_FLOAT_EQ(Gps.Longitude, 120.0f);
}

TEST_F(GpsBinaryRecordsTest, VelocityRecordFromItsBytes) {
  std::vector<uint8_t> bytes(36, 0xEE);          // the fields not used hold anything
  PutU32(bytes, 8, static_cast<uint32_t>(-250)); // velocity down, cm/s
  PutU32(bytes, 20, 1000);                       // ground speed, cm/s
  PutU32(bytes, 24, 9012345);                    // heading, 1e-5 degree
  ASSERT_EQ(sizeof GpsVelocityMessage, bytes.size());
  std::memcpy(&GpsVelocityMessage, bytes.data(), bytes.size());
  DecodeBinaryVelocity();
  EXPECT_EQ(Gps.VelocityDown, -250);
  EXPECT_EQ(Gps.GroundSpeedMph, 22); // 22.37 mph
  EXPECT_EQ(Gps.GroundSpeed, 22);
  EXPECT_EQ(Gps.TrackTenths, 901);
  EXPECT_EQ(Gps.Track, 90);
  EXPECT_EQ(Gps.MagneticTrack, 90);
  EXPECT_EQ(MinMax.MaxGroundSpeed, 22);
}

TEST_F(GpsBinaryRecordsTest, VelocitySpeedUnitsAndTheMaximum) {
  const struct {
    uint8_t unit;
    uint16_t speed;
  } cases[] = {{0, 22}, {1, 36}, {2, 19}, {5, 22}};
  for (const auto& c : cases) {
    Settings.SpeedUnit = c.unit;
    Velocity(1000, 0);
    EXPECT_EQ(Gps.GroundSpeed, c.speed) << int(c.unit);
  }
  EXPECT_EQ(MinMax.MaxGroundSpeed, 36);
  Velocity(4000000000u, 0); // no wrap into a small speed
  EXPECT_EQ(Gps.GroundSpeedMph, 65535);
}

TEST_F(GpsBinaryRecordsTest, VelocityCourse) {
  const struct {
    int32_t heading;
    int16_t track;
  } cases[] = {{36000000, 0},
               {35999999, 359},
               {-1000000, 350},
               {72500000, 5},
               {0, 0},
               // Beyond 3276.7 degrees the tenths pass 16 bits: reduced in 32 bits.
               {400000000, 40},
               {-400000000, 320},
               {INT32_MAX, 234},
               {INT32_MIN, 126}};
  for (const auto& c : cases) {
    Velocity(1000, c.heading);
    EXPECT_EQ(Gps.Track, c.track) << c.heading;
  }
  Velocity(1000, 400000000);
  EXPECT_EQ(Gps.TrackTenths, 400); // 4000.0 degrees less whole turns

  // Near a standstill the compass gives the track, while it is valid.
  TrueHeading = 123;
  Velocity(100, 9000000);
  EXPECT_EQ(Gps.Track, 90);
  CompassValid = 1;
  Velocity(100, 9000000);
  EXPECT_EQ(Gps.Track, 123);
  Velocity(300, 9000000); // 6 mph
  EXPECT_EQ(Gps.Track, 90);

  Settings.VariationMode = 1;
  Settings.ManualVariation = 100;
  Velocity(1000, 5000000);
  EXPECT_EQ(Gps.MagneticTrack, 310);
  EXPECT_EQ(TrueHeading, 123); // the compass shows its own heading
  Settings.CompassDisplay = 2; // GPS TRACK
  Velocity(1000, 5000000);
  EXPECT_EQ(TrueHeading, 50);
  EXPECT_EQ(MagneticHeading, 310);
}

TEST_F(GpsBinaryRecordsTest, GpsFlightPath) {
  GpsValid = 1;
  Gps.FixType = 3;
  Settings.AttitudeSource = 1;
  AirspeedMph = 100;
  GpsPreviousTrack = 9000000;
  GpsVelocityMessage.VelocityDown = -500;
  Velocity(2000, 9500000); // 5 degrees right since the last record
  EXPECT_EQ(AhrsValid, 1);
  EXPECT_EQ(GpsPreviousTrack, 9500000u);
  EXPECT_EQ(GpsBank, -800); // ((100 / 8) x -200) / 3
  EXPECT_EQ(GpsTurnRateFilter, 200);
  EXPECT_EQ(GpsTurnRate, 50);
  EXPECT_EQ(GpsFlightPathAngle, 64); // atan(1000 / 8800)

  GpsPreviousTrack = 35900000; // through north: 359 to 1 degree is +2
  Velocity(2000, 100000);
  EXPECT_EQ(GpsBank, -320);
  GpsPreviousTrack = 100000;
  Velocity(2000, 35900000);
  EXPECT_EQ(GpsBank, 320);

  GpsPreviousTrack = 0; // a large change saturates the bank
  Velocity(2000, 900000);
  EXPECT_EQ(GpsBank, -900);

  Gps.FixType = 2; // without a 3D fix the vertical speed comes from the air data
  VerticalSpeedFpm = 0;
  Velocity(2000, 900000);
  EXPECT_EQ(GpsFlightPathAngle, 0);

  AirspeedMph = 20;
  Velocity(2000, 900000);
  EXPECT_EQ(GpsBank, 0);
  EXPECT_EQ(GpsTurnRate, 0);
  EXPECT_EQ(GpsFlightPathAngle, 0);

  AirspeedMph = 100;
  Settings.AttitudeSource = 0;
  AhrsValid = 0;
  GpsBank = 5;
  Velocity(2000, 900000);
  EXPECT_EQ(AhrsValid, 0);
  EXPECT_EQ(GpsBank, 0);
}

// Variations of any 16-bit value (a recalled settings file) and a stale heading of any
// size keep the tracks and the compass heading inside 0..359.
TEST_F(GpsBinaryRecordsTest, RecalledVariationsKeepTracksInOneTurn) {
  const struct {
    int16_t variation;
    int16_t magnetic;
  } cases[] = {{30000, 0}, {-30000, 240}, {INT16_MAX, 113}, {INT16_MIN, 128}, {-360, 120}};
  Settings.VariationMode = 1;
  Settings.CompassDisplay = 2;
  for (const auto& c : cases) {
    Settings.ManualVariation = c.variation;
    Velocity(1000, 12000000); // 120 degrees
    EXPECT_EQ(Gps.Track, 120) << c.variation;
    EXPECT_EQ(Gps.MagneticTrack, c.magnetic) << c.variation;
    EXPECT_EQ(MagneticHeading, c.magnetic) << c.variation;
  }
  // Near a standstill the course comes from the compass heading, times 100000 in 64 bits.
  CompassValid = 1;
  Settings.CompassDisplay = 1;
  Settings.AttitudeSource = 1;
  GpsValid = 1;
  AirspeedMph = 100;
  TrueHeading = 29640;
  Velocity(100, 0);
  EXPECT_EQ(Gps.Track, 120);
  EXPECT_EQ(GpsPreviousTrack, 12000000u);
}

// A down velocity of 2^30 cm/s or more doubles past 32 bits: the vertical speed saturates
// and the flight-path angle stays at its limit with the sign of the climb.
TEST_F(GpsBinaryRecordsTest, FlightPathOfAnyDownVelocity) {
  GpsValid = 1;
  Gps.FixType = 3;
  Settings.AttitudeSource = 1;
  AirspeedMph = 100;
  const struct {
    int32_t down;
    int32_t angle;
  } cases[] = {{1 << 30, -899}, {INT32_MAX, -899}, {-(1 << 30), 899}, {INT32_MIN, 899}, {0, 0}};
  for (const auto& c : cases) {
    GpsVelocityMessage.VelocityDown = c.down;
    Velocity(2000, 9000000);
    EXPECT_EQ(GpsFlightPathAngle, c.angle) << c.down;
  }
}

// Records of every byte value through every mode: nothing overflows (the sanitizer run
// checks), and the tracks stay inside one turn.
TEST_F(GpsBinaryRecordsTest, FilledRecordsInEveryMode) {
  for (uint8_t fill : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
    for (uint8_t mode = 0; mode < 4; ++mode) {
      std::memset(&GpsVelocityMessage, fill, sizeof GpsVelocityMessage);
      std::memset(&GpsPositionMessage, fill, sizeof GpsPositionMessage);
      Settings.ManualVariation = static_cast<int16_t>(fill * 0x0101);
      Settings.VariationMode = mode & 1;
      Settings.AttitudeSource = 1;
      Settings.CompassDisplay = 2;
      Settings.SpeedUnit = fill;
      CompassValid = mode >> 1;
      GpsValid = 1;
      Gps.FixType = 3;
      AirspeedMph = 250;
      GpsPreviousTrack = fill * 0x01010101u;
      GpsTurnRateFilter = fill & 1 ? INT32_MAX / 2 : INT32_MIN / 2;
      DecodeBinaryPosition();
      DecodeBinaryVelocity();
      EXPECT_GE(Gps.Track, 0) << int(fill);
      EXPECT_LE(Gps.Track, 359) << int(fill);
      EXPECT_GE(Gps.MagneticTrack, 0) << int(fill);
      EXPECT_LE(Gps.MagneticTrack, 359) << int(fill);
      EXPECT_LE(std::abs(GpsBank), 900) << int(fill);
      EXPECT_LE(std::abs(GpsFlightPathAngle), 900) << int(fill);
    }
  }
}

} // namespace
