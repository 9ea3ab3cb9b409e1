// The waypoint record's text forms, elevation units, names, type table and filter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "NavFixture.h"
#include "screens/CoordinateFormats.h"
#include "support/ScratchCard.h"

namespace {

class WaypointRecordTest : public ::testing::Test {
protected:
  // Settings is shared global state that these tests change, so each test starts from factory
  // defaults and no format, unit or filter flag carries over.
  void SetUp() override { SetFactoryDefaults(); }
};

// Record units are 180000 per degree, which is 3000 per minute and 50 per second.
struct ParseCase {
  uint8_t format;
  bool latitude;
  const char* text;
  int32_t expected;
};

TEST_F(WaypointRecordTest, CoordinateTextsGiveRecordUnitsByTheirFixedPositions) {
  // Worked example: N47°30.500 is 47 × 180000 + 30.5 × 3000 = 8460000 + 91500 = 8551500.
  // W008°15'30.00 is -(8 × 180000 + 15 × 3000 + 30 × 50) = -1486500. The letter S or W negates the
  // value.
  const ParseCase cases[] = {
      {0, true,
       "N47\xB0"
       "30.500",
       8551500},
      {0, true,
       "S47\xB0"
       "30.500",
       -8551500},
      {0, false,
       "E008\xB0"
       "15.500",
       8 * 180000 + 46500},
      {1, false,
       "W008\xB0"
       "15'30.00",
       -1486500},
      {1, true,
       "N47\xB0"
       "30'30.00",
       47 * 180000 + 90000 + 1500},
      {2, true, "S47.50833\xB0", -8551500}, // the product in single precision
      {2, false, "E179.99999\xB0", 32399998},
      // Texts ending early read their missing parts as 0.
      {0, true, "N47", 47 * 180000},
      {1, false, "W", 0},
      {2, true, "", 0},
  };
  for (const ParseCase& c : cases) {
    // The format in Settings decides how the parsers read the text, so it is set before each call.
    Settings.PositionFormat = c.format;
    const int32_t got = c.latitude ? ParseRecordLatitude(c.text) : ParseRecordLongitude(c.text);
    EXPECT_EQ(got, c.expected) << "format " << int(c.format) << " text " << c.text;
  }
}

TEST_F(WaypointRecordTest, RecordUnitsFormatAsThePositionTexts) {
  char text[CoordinateTextSize];
  Settings.PositionFormat = 2;
  FormatRecordLatitude(-8551500, text);
  EXPECT_STREQ(text, "S47.50833\xB0");
  Settings.PositionFormat = 0;
  FormatRecordLatitude(8551500, text);
  EXPECT_STREQ(text, "N47\xB0"
                     "30.500");
  Settings.PositionFormat = 1;
  FormatRecordLongitude(-1486500, text);
  EXPECT_STREQ(text, "W008\xB0"
                     "15'30.00");
}

TEST_F(WaypointRecordTest, RecordAndScreenTextsAgreeWhereBothHoldThePositionExactly) {
  // Degrees of few binary places are exact in a float, a double and record units, so the
  // record's formatter and the screens' write the same bytes, whatever their precision.
  const double degrees[] = {0,  0.0625, -0.0625,  8.25,  -33.5,  47.5, 89.9375,
                            90, -90,    -122.375, 179.5, -179.5, 180,  -180};
  char record[CoordinateTextSize], screen[PositionTextSize];
  for (uint8_t format : {0, 1, 2, 7}) {
    Settings.PositionFormat = format;
    for (double d : degrees) {
      // The product is exact for these degrees. For example, -122.375 × 180000 = -22027500 and 180
      // × 180000 = 32400000.
      const int32_t value = static_cast<int32_t>(d * 180000);
      FormatRecordLatitude(value, record);
      FormatLatitude(static_cast<float>(d), screen);
      EXPECT_STREQ(record, screen) << "latitude " << d << " format " << int(format);
      FormatRecordLongitude(value, record);
      FormatLongitude(static_cast<float>(d), screen);
      EXPECT_STREQ(record, screen) << "longitude " << d << " format " << int(format);
    }
  }
}

TEST_F(WaypointRecordTest, TextsRoundTripWithinTheirResolutionInEveryFormat) {
  // Resolution of the texts in record units: 0.001 minute, 0.01 second, 0.00001 degree.
  const int32_t slack[3] = {4, 2, 3};
  const int32_t values[] = {8551500, -1486500, 0, 16199999, -32399000, 123457};
  char text[CoordinateTextSize];
  for (uint8_t format = 0; format < 3; ++format) {
    Settings.PositionFormat = format;
    for (int32_t v : values) {
      FormatRecordLatitude(v, text);
      // A latitude is round-tripped only within ±90 degrees (16200000 units). 16199999 lies just
      // inside, while -32399000 is checked as a longitude only.
      if (std::abs(v) <= 90 * 180000) {
        EXPECT_NEAR(ParseRecordLatitude(text), v, slack[format]) << text;
      }
      FormatRecordLongitude(v, text);
      EXPECT_NEAR(ParseRecordLongitude(text), v, slack[format]) << text;
    }
  }
}

TEST_F(WaypointRecordTest, ElevationIsFeetPlus1000InEitherAltitudeUnit) {
  Settings.AltitudeUnit = 0;
  EXPECT_EQ(ElevationFromAltitude(500), 1500);
  EXPECT_EQ(AltitudeFromElevation(1500), 500);
  EXPECT_EQ(ElevationFromAltitude(-1000), 0);
  Settings.AltitudeUnit = 1;
  EXPECT_EQ(ElevationFromAltitude(1000), 4281);
  EXPECT_EQ(AltitudeFromElevation(4281), 1000);
  // The expected value is computed in 64 bits because subtracting 1000 from INT32_MIN would
  // overflow int32. The integer division truncates toward zero.
  EXPECT_EQ(AltitudeFromElevation(INT32_MIN),
            static_cast<int32_t>((int64_t{INT32_MIN} - 1000) * 3048 / 10000));
}

TEST_F(WaypointRecordTest, SavedNamesLoseTheirTrailingBlanksButNeverTheFirstCharacter) {
  ScratchCard card;
  struct {
    const char* shortEdit;
    const char* stored;
    uint8_t length;
  } cases[] = {
      {"WPT   ", "WPT", 3}, {"      ", " ", 1}, {"A B   ", "A B", 3}, {"ABCDEF", "ABCDEF", 6}};
  // The editor is filled once. Each save then appends one record with the current short name, so
  // the card holds four records in save order.
  FillEditorWithPresentPosition(WaypointNew);
  for (auto& c : cases) {
    // Seven bytes cover the six name characters and the literal's terminating zero.
    std::memcpy(ShortNameEdit, c.shortEdit, 7);
    ASSERT_TRUE(SaveWaypointRecord());
  }
  auto records = ParseRecords(card.Read("WAYPOINT.NVB"));
  ASSERT_EQ(records.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::string(records[i].ShortName, 6),
              std::string(cases[i].stored) + std::string(6 - std::strlen(cases[i].stored), '\0'));
    EXPECT_EQ(records[i].ShortNameLength, cases[i].length);
    EXPECT_EQ(std::string(records[i].LongName, 8), "WAYPOINT");
    EXPECT_EQ(records[i].LongNameLength, 8);
  }
}

TEST_F(WaypointRecordTest, TypeNamesAndTheTypeFilter) {
  EXPECT_STREQ(WaypointTypeName(0), "WAYPOINT");
  // Types 0 to 25 index the name table, and 25 is its last entry.
  EXPECT_STREQ(WaypointTypeName(25), "OTHER NAV");
  // A type past the table shows as its last entry.
  EXPECT_STREQ(WaypointTypeName(26), "OTHER NAV");
  EXPECT_STREQ(WaypointTypeName(255), "OTHER NAV");

  // The expected filter is a bitmask over types 0 to 31. Waypoints show type 0, airports types 1,
  // 2, 4, 5 and 6, seaplane bases type 3 and heliports type 8, so all four together give 0x17F.
  struct {
    uint8_t airports, waypoints, seaplanes, heliports;
    uint32_t shown;
  } cases[] = {
      {1, 1, 1, 1, 0x17F}, {0, 1, 0, 0, 0x001}, {1, 0, 0, 0, 0x076}, {0, 0, 1, 0, 0x008},
      {0, 0, 0, 1, 0x100}, {2, 2, 2, 2, 0x000}, // a flag counts only when exactly 1
  };
  for (auto& c : cases) {
    Settings.ShowAirports = c.airports;
    Settings.ShowWaypoints = c.waypoints;
    Settings.ShowSeaplaneBases = c.seaplanes;
    Settings.ShowHeliports = c.heliports;
    const uint32_t filter = BuildTypeFilter();
    // Every byte value is tried. Types 32 and above never pass, whatever the flags.
    for (int type = 0; type < 256; ++type)
      EXPECT_EQ(PassesTypeFilter(filter, static_cast<uint8_t>(type)),
                type < 32 && (c.shown >> type & 1) != 0)
          << "type " << type;
  }
}

} // namespace
