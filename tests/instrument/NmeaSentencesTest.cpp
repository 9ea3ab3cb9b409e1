// The sentence parsers on sentences shaped like a real receiver's output, and on the
// malformed ones a serial line delivers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>

#include "composition/ResetFirmware.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/NmeaSentences.h"
#include "instrument/SettingsRecord.h"

namespace {

// Every test starts from the reset firmware and factory settings, with a known clock and
// UtcSeconds of 12345, so ExpectClockUntouched can tell whether a parser wrote the hour, day, year
// or UTC seconds.
class NmeaSentencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmware();
    SetFactoryDefaults();
    InstrumentClock = TClockRecord{1, 2, 3, 4, 5, 2019};
    // Both clocks start equal, so a later difference between them comes from the parser alone.
    LocalClock = InstrumentClock;
    UtcSeconds = 12345;
  }

  // Writes a body into a slot the way the framer does: the body and its NUL, leaving
  // whatever an older sentence left after them.
  static void Put(char* slot, const char* body) { std::memcpy(slot, body, std::strlen(body) + 1); }

  // The expected UTC seconds for a calendar time: timegm reads the std::tm as UTC with no host
  // time zone, tm_year counts from 1900 and tm_mon from 0, so (2002, 12, 9, ...) becomes tm_year
  // 102 and tm_mon 11.
  static uint32_t Timegm(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<uint32_t>(timegm(&t));
  }

  // Only the hour, day, year and UTC seconds set in SetUp are checked; the minute, second and
  // month are not.
  void ExpectClockUntouched() {
    EXPECT_EQ(InstrumentClock.Hour, 3);
    EXPECT_EQ(InstrumentClock.Day, 4);
    EXPECT_EQ(InstrumentClock.Year, 2019);
    EXPECT_EQ(UtcSeconds, 12345u);
  }
};

TEST_F(NmeaSentencesTest, RmcOfAReceiverWithAFix) {
  Put(RmcSlot, "GPRMC,083559.00,A,4717.11437,N,00833.91522,E,12.5,77.52,091202,,,A");
  ParseRmc();
  EXPECT_NEAR(Gps.Latitude, 47 + 17.11437 / 60, 1e-5);
  EXPECT_NEAR(Gps.Longitude, 8 + 33.91522 / 60, 1e-5);
  EXPECT_EQ(Gps.GroundSpeedMph, 14); // 12.5 kn x 1.15077945 = 14.38
  EXPECT_EQ(Gps.GroundSpeed, 14);
  EXPECT_EQ(Gps.Track, 77);
  EXPECT_EQ(Gps.MagneticTrack, 77);
  EXPECT_EQ(InstrumentClock.Hour, 8);
  EXPECT_EQ(InstrumentClock.Minute, 35);
  EXPECT_EQ(InstrumentClock.Second, 59);
  EXPECT_EQ(InstrumentClock.Day, 9);
  EXPECT_EQ(InstrumentClock.Month, 12);
  EXPECT_EQ(InstrumentClock.Year, 2002);
  EXPECT_EQ(UtcSeconds, Timegm(2002, 12, 9, 8, 35, 59));
  EXPECT_EQ(LocalClock.Hour, 8);
  EXPECT_EQ(LocalClock.Year, 2002);
  // GpsValid comes from the GSA fix type, as GsaFixPrnsAndDilutions shows.
  EXPECT_EQ(GpsValid, 0); // the RMC alone never sets it
}

// 100 kn is 115.08 mph, so GroundSpeedMph is 115 in every unit while GroundSpeed follows the unit:
// 0 gives 115, 1 gives 185 (185.2 km/h) and 2 keeps 100 kn.
TEST_F(NmeaSentencesTest, RmcSpeedInEachUnit) {
  const struct {
    uint8_t unit;
    uint16_t expected;
  } cases[] = {{0, 115}, {1, 185}, {2, 100}};
  for (const auto& c : cases) {
    Settings.SpeedUnit = c.unit;
    Put(RmcSlot, "GPRMC,120000,A,4530.5000,S,00730.0000,W,100.0,360.0,150320");
    ParseRmc();
    EXPECT_EQ(Gps.GroundSpeedMph, 115) << int(c.unit);
    EXPECT_EQ(Gps.GroundSpeed, c.expected) << int(c.unit);
  }
  // Latitude 4530.5 S is -(45 + 30.5 / 60) = -45.508333; the hemisphere letter gives the sign.
  EXPECT_NEAR(Gps.Latitude, -45.508333, 1e-5);
  EXPECT_NEAR(Gps.Longitude, -7.5, 1e-6);
  EXPECT_EQ(Gps.Track, 0); // 360.0 is stored as 0
}

// An empty, one-digit or absent time field drops the whole sentence, position included; contrast
// the bad dates below, where the position is still taken.
TEST_F(NmeaSentencesTest, RmcWithoutTimeChangesNothing) {
  Gps.Latitude = 12.0f;
  for (const char* body :
       {"GPRMC,,V,,,,,,,,,N", "GPRMC,1,A,4530.5,N,00730.0,E,5,90,010120", "GPRMC,", "GPRMC"}) {
    Put(RmcSlot, body);
    ParseRmc();
    EXPECT_EQ(Gps.Latitude, 12.0f) << body;
    ExpectClockUntouched();
  }
}

TEST_F(NmeaSentencesTest, RmcStatusVoidIsParsedLikeActive) {
  Put(RmcSlot, "GPRMC,101010,V,5000.0000,N,01000.0000,E,0,0,010120");
  ParseRmc();
  EXPECT_FLOAT_EQ(Gps.Latitude, 50.0f);
  EXPECT_EQ(InstrumentClock.Hour, 10);
}

TEST_F(NmeaSentencesTest, RmcMagneticTrackWrapsBelowZero) {
  Settings.VariationMode = 1;
  Settings.ManualVariation = 10;
  Put(RmcSlot, "GPRMC,101010,A,5000.0000,N,01000.0000,E,5,5.9,010120");
  ParseRmc();
  EXPECT_EQ(Gps.Track, 5);
  EXPECT_EQ(Gps.MagneticTrack, 355);
  Settings.ManualVariation = -10;
  Put(RmcSlot, "GPRMC,101010,A,5000.0000,N,01000.0000,E,5,355,010120");
  ParseRmc();
  EXPECT_EQ(Gps.MagneticTrack, 5);
}

// A time or date that is malformed or not a real calendar value leaves both clocks alone, while
// the position is still read.
TEST_F(NmeaSentencesTest, RmcDateAndTimeMustBeValidToSetTheClock) {
  const char* bad[] = {
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,091302",  // month 13
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,090002",  // month 0
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,300221",  // 30 February
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,290221",  // 29 February of a common year
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,000120",  // day 0
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,31042",   // five digits
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,3104202", // seven digits
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,",        // no date
      "GPRMC,083559,A,4717.1,N,00833.9,E,0,0",         // no date field at all
      "GPRMC,08a559,A,4717.1,N,00833.9,E,0,0,091202",  // not a time
      "GPRMC,246000,A,4717.1,N,00833.9,E,0,0,091202",  // hour 24
      "GPRMC,086000,A,4717.1,N,00833.9,E,0,0,091202",  // minute 60
      "GPRMC,0835,A,4717.1,N,00833.9,E,0,0,091202",    // four digits
  };
  for (const char* body : bad) {
    Put(RmcSlot, body);
    ParseRmc();
    ExpectClockUntouched();
    EXPECT_NEAR(Gps.Latitude, 47.285, 1e-3) << body; // the position is still taken
  }
  // 29 February is accepted in a leap year, and the .99 fraction of a second is dropped, giving
  // 23:59:59.
  Put(RmcSlot, "GPRMC,235959.99,A,4717.1,N,00833.9,E,0,0,290220"); // 29 February 2020
  ParseRmc();
  EXPECT_EQ(UtcSeconds, Timegm(2020, 2, 29, 23, 59, 59));
}

// With RtcSource 0 a valid RMC time and date set neither clock.
TEST_F(NmeaSentencesTest, RmcWithInternalClockLeavesTheClocks) {
  Settings.RtcSource = 0;
  Put(RmcSlot, "GPRMC,083559,A,4717.1,N,00833.9,E,0,0,091202");
  ParseRmc();
  ExpectClockUntouched();
}

// UtcOffset is in minutes: 01:00 on 1 January 2020 minus 90 minutes is 23:30 on 31 December 2019,
// rolling the day, month and year back together.
TEST_F(NmeaSentencesTest, RmcLocalClockFollowsTheOffset) {
  Settings.UtcOffset = -90;
  Put(RmcSlot, "GPRMC,010000,A,4717.1,N,00833.9,E,0,0,010120");
  ParseRmc();
  EXPECT_EQ(LocalClock.Hour, 23);
  EXPECT_EQ(LocalClock.Minute, 30);
  EXPECT_EQ(LocalClock.Day, 31);
  EXPECT_EQ(LocalClock.Month, 12);
  EXPECT_EQ(LocalClock.Year, 2019);
}

// Each body holds only bad values in all four fields: NaN, infinities, latitude over 90 or
// longitude over 180 degrees, 60 or more minutes, signed coordinate numbers, negative or huge
// speeds and tracks outside 0..360; none of them may reach the stored values.
TEST_F(NmeaSentencesTest, RmcRejectsPositionSpeedAndTrackOutOfRange) {
  Gps.Latitude = 1.5f;
  Gps.Longitude = 2.5f;
  Gps.GroundSpeed = Gps.GroundSpeedMph = 7;
  Gps.Track = 33;
  const char* bad[] = {
      "GPRMC,101010,A,nan,N,nan,E,nan,nan,010120",
      "GPRMC,101010,A,inf,N,-inf,E,inf,inf,010120",
      "GPRMC,101010,A,9100.0,N,18100.0,E,99999,360.5,010120",
      "GPRMC,101010,A,1e300,N,1e39,E,1e300,-1,010120",
      "GPRMC,101010,A,4575.0,N,01260.0,E,-0.1,1e10,010120",  // 75 and 60 minutes
      "GPRMC,101010,A,-4500.0,N,-00730.0,E,40000,-5,010120", // signs belong to N/S, E/W
  };
  for (const char* body : bad) {
    Put(RmcSlot, body);
    ParseRmc();
    EXPECT_EQ(Gps.Latitude, 1.5f) << body;
    EXPECT_EQ(Gps.Longitude, 2.5f) << body;
    EXPECT_EQ(Gps.GroundSpeedMph, 7) << body;
    EXPECT_EQ(Gps.Track, 33) << body;
  }
  // Exactly 90 S and 180 W are accepted.
  Put(RmcSlot, "GPRMC,101010,A,9000.0,S,18000.0,W,0,0,010120"); // the limits themselves
  ParseRmc();
  EXPECT_EQ(Gps.Latitude, -90.0f);
  EXPECT_EQ(Gps.Longitude, -180.0f);
}

// A short sentence in a slot that held a longer one: its missing fields are empty and
// read as 0, never as the older sentence's bytes behind the terminator.
TEST_F(NmeaSentencesTest, ShortSentencesNeverReadOlderBytes) {
  Put(RmcSlot, "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  ParseRmc();
  ASSERT_NEAR(Gps.Latitude, 48.1173, 1e-4);
  // This body has a time but no date, so the clock keeps 12:35 of 1994's 230394 date, read as
  // 2094, while position, speed and track become 0.
  Put(RmcSlot, "GPRMC,235959,A");
  ParseRmc();
  EXPECT_EQ(Gps.Latitude, 0.0f);
  EXPECT_EQ(Gps.Longitude, 0.0f);
  EXPECT_EQ(Gps.GroundSpeedMph, 0);
  EXPECT_EQ(Gps.Track, 0);
  EXPECT_EQ(InstrumentClock.Year, 2094); // no date: the clock keeps the earlier sentence's
  EXPECT_EQ(InstrumentClock.Hour, 12);

  Put(GsaSlot, "GPGSA,A,3,04,05,09,12,24,25,29,30,31,02,07,10,2.5,1.3,2.1");
  ParseGsa();
  // The fix type and first PRN come from the short GSA; the other 15 PRN slots and PDOP are
  // zeroed, not left from the longer one.
  Put(GsaSlot, "GPGSA,A,2,04");
  ParseGsa();
  EXPECT_EQ(Gps.FixType, 2);
  EXPECT_EQ(Gps.UsedPrns[0], 4);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(Gps.UsedPrns[i], 0) << i;
  EXPECT_EQ(Gps.Pdop, 0.0f);

  Put(GgaSlot, "GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,");
  ParseGga();
  // The satellite count and altitude fields are absent and read 0.
  Put(GgaSlot, "GPGGA,092726.00,4717.11399,N,00833.91590,E,1");
  ParseGga();
  EXPECT_EQ(Gps.SatellitesUsed, 0);
  EXPECT_EQ(Gps.AltitudeM, 0);

  Put(GsvSlot, "GPGSV,1,1,04,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36");
  ParseGsv();
  // Only one satellite entry is present, so entries 1 to 3 are cleared.
  Put(GsvSlot, "GPGSV,1,1,04,23,38,230,44");
  ParseGsv();
  EXPECT_EQ(Gps.Satellites[0].Prn, 23);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(Gps.Satellites[i].Prn, 0) << i;
    EXPECT_EQ(Gps.Satellites[i].Snr, 0) << i;
  }
}

// Altitude 499.6 m truncates to 499 m, while feet come from the unrounded value: 499.6 × 3.28084 =
// 1639.1, giving 1639; -12.5 m gives -12 and -41.0 ft, truncating toward zero.
TEST_F(NmeaSentencesTest, GgaGivesSatellitesAndAltitude) {
  Put(GgaSlot, "GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,");
  ParseGga();
  EXPECT_EQ(Gps.SatellitesUsed, 8);
  EXPECT_EQ(Gps.AltitudeM, 499);
  EXPECT_EQ(Gps.AltitudeFt, 1639); // 499.6 m
  EXPECT_EQ(Gps.Latitude, 0.0f);   // the GGA position is not used

  Put(GgaSlot, "GPGGA,092725.00,,,,,0,00,99.99,-12.5,M,,M,,");
  ParseGga();
  EXPECT_EQ(Gps.AltitudeM, -12);
  EXPECT_EQ(Gps.AltitudeFt, -41);

  // An out-of-range altitude of 1e300 keeps the previous -12; the satellite count still reads 0
  // here.
  Put(GgaSlot, "GPGGA,092725.00,,,,,0,1e9,99.99,1e300,M,,M,,"); // kept
  ParseGga();
  EXPECT_EQ(Gps.SatellitesUsed, 0);
  EXPECT_EQ(Gps.AltitudeM, -12);

  // Without a time field nothing is taken, not even the altitude of 100.
  Put(GgaSlot, "GPGGA,,,,,,0,07,,100,M,,M,,"); // no time: nothing is taken
  ParseGga();
  EXPECT_EQ(Gps.SatellitesUsed, 0);
  EXPECT_EQ(Gps.AltitudeM, -12);
}

// Fix type 2 or 3 sets GpsValid; PRNs fill UsedPrns in order and empty PRN fields leave zeros.
TEST_F(NmeaSentencesTest, GsaFixPrnsAndDilutions) {
  Put(GsaSlot, "GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54");
  ParseGsa();
  EXPECT_EQ(Gps.FixType, 3);
  EXPECT_EQ(GpsValid, 1);
  const uint8_t used[16] = {23, 29, 7, 8, 9, 18, 26, 28};
  EXPECT_EQ(std::memcmp(Gps.UsedPrns, used, 16), 0);
  EXPECT_FLOAT_EQ(Gps.Pdop, 1.94f);
  EXPECT_FLOAT_EQ(Gps.Hdop, 1.18f);
  EXPECT_FLOAT_EQ(Gps.Vdop, 1.54f);

  const struct {
    const char* body;
    uint8_t fix;
    uint8_t valid;
  } cases[] = {
      {"GPGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99", 1, 0},
      {"GPGSA,A,2,23,29,07,,,,,,,,,,3.1,2.0,2.4", 2, 1},
      {"GPGSA,A,,,,,,,,,,,,,,,,", 1, 0}, // no fix type
      {"GPGSA,A,9,,,,,,,,,,,,,,,", 1, 0},
      {"GPGSA", 1, 0},
  };
  for (const auto& c : cases) {
    Put(GsaSlot, c.body);
    ParseGsa();
    EXPECT_EQ(Gps.FixType, c.fix) << c.body;
    EXPECT_EQ(GpsValid, c.valid) << c.body;
  }
  // PRNs outside 0..255 are stored as 0 in their own slot, so 12 still lands at index 3.
  Put(GsaSlot, "GPGSA,A,3,300,-4,99999999999,12,,,,,,,,,1,1,1");
  ParseGsa();
  EXPECT_EQ(Gps.UsedPrns[0], 0);
  EXPECT_EQ(Gps.UsedPrns[1], 0);
  EXPECT_EQ(Gps.UsedPrns[2], 0);
  EXPECT_EQ(Gps.UsedPrns[3], 12);
}

// The 99 pre-fill shows that entries beyond the 10 in view are cleared. Message n fills entries (n
// - 1) × 4 upward, so message 3 fills entries 8 and 9.
TEST_F(NmeaSentencesTest, GsvGroupOfThreeFillsTenSatellites) {
  for (auto& s : Gps.Satellites) s = TSatellite{99, 1, 1, 1, 0};
  Put(GsvSlot, "GPGSV,3,1,10,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36");
  ParseGsv();
  Put(GsvSlot, "GPGSV,3,2,10,10,07,189,,05,05,220,,09,34,274,42,18,25,309,44");
  ParseGsv();
  Put(GsvSlot, "GPGSV,3,3,10,26,82,187,47,28,43,056,46");
  ParseGsv();
  EXPECT_EQ(Gps.SatellitesInView, 10);
  const uint8_t prns[10] = {23, 29, 7, 8, 10, 5, 9, 18, 26, 28};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Gps.Satellites[i].Prn, prns[i]) << i;
  EXPECT_EQ(Gps.Satellites[1].Elevation, 71);
  EXPECT_EQ(Gps.Satellites[1].Azimuth, 156);
  EXPECT_EQ(Gps.Satellites[1].Snr, 47);
  EXPECT_EQ(Gps.Satellites[4].Snr, 0); // empty SNR: not tracked
  EXPECT_EQ(Gps.Satellites[9].Azimuth, 56);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(Gps.Satellites[i].Prn, 0) << i;
}

// Message 5 would start at entry 16, past the 16 stored entries, so its two satellites are dropped
// while the in-view count of 18 is kept.
TEST_F(NmeaSentencesTest, GsvBeyondSixteenSatellitesAndBadMessageNumbers) {
  Put(GsvSlot, "GPGSV,5,5,18,01,10,010,20,02,20,020,30");
  ParseGsv();
  EXPECT_EQ(Gps.SatellitesInView, 18);
  EXPECT_EQ(Gps.Satellites[15].Prn, 0); // entries 16 and 17 are not stored

  // Message 4 starts at entry 12.
  Put(GsvSlot, "GPGSV,4,4,14,01,10,010,20,02,20,020,30");
  ParseGsv();
  EXPECT_EQ(Gps.Satellites[12].Prn, 1);
  EXPECT_EQ(Gps.Satellites[13].Prn, 2);
  EXPECT_EQ(Gps.Satellites[14].Prn, 0);

  // Message numbers outside 1..9 drop the sentence.
  for (const char* body : {"GPGSV,3,0,10,31,10,010,20", "GPGSV,3,,10,31,10,010,20",
                           "GPGSV,10,10,40,31,10,010,20", "GPGSV,3,-1,10,31,10,010,20"}) {
    Put(GsvSlot, body);
    ParseGsv();
    EXPECT_EQ(Gps.SatellitesInView, 14) << body;
    EXPECT_EQ(Gps.Satellites[12].Prn, 1) << body;
  }
}

TEST_F(NmeaSentencesTest, GsvStoresOddAnglesForTheScreenToSkip) {
  Put(GsvSlot, "GPGSV,1,1,03,01,95,400,20,02,-5,-30,30,03,300,99999,999");
  ParseGsv();
  EXPECT_EQ(Gps.Satellites[0].Elevation, 95);
  EXPECT_EQ(Gps.Satellites[0].Azimuth, 400);
  EXPECT_EQ(Gps.Satellites[1].Elevation, 0);
  EXPECT_EQ(Gps.Satellites[1].Azimuth, -30);
  EXPECT_EQ(Gps.Satellites[2].Elevation, 255);
  EXPECT_EQ(Gps.Satellites[2].Azimuth, 32767);
  EXPECT_EQ(Gps.Satellites[2].Snr, 255);
}

// NmeaToDegrees keeps the sign, so -4530.5 is -(45 + 30.5 / 60), and 17959.99 is 179 + 59.99 / 60.
// ParseInt skips leading spaces, stops at the first non-digit, reads an empty or comma-led field
// as 0 and saturates at the int32 limits. ParseHex takes either letter case, skips spaces and tabs
// and stops at the first non-hex character.
TEST(NmeaNumbers, ConversionsAndNumberReaders) {
  EXPECT_NEAR(NmeaToDegrees(-4530.5f), -45.508333f, 1e-5);
  EXPECT_NEAR(NmeaToDegrees(-730.0f), -7.5f, 1e-6);
  EXPECT_NEAR(NmeaToDegrees(17959.99f), 179.99983f, 1e-4);
  EXPECT_EQ(NmeaToDegrees(0.0f), 0.0f);

  EXPECT_EQ(ParseInt("42,17"), 42);
  EXPECT_EQ(ParseInt(" -7x"), -7);
  EXPECT_EQ(ParseInt(""), 0);
  EXPECT_EQ(ParseInt(",5"), 0);
  EXPECT_EQ(ParseInt("99999999999"), INT32_MAX);
  EXPECT_EQ(ParseInt("-99999999999"), INT32_MIN);

  EXPECT_EQ(ParseHex("5B"), 0x5B);
  EXPECT_EQ(ParseHex("5b"), 0x5B);
  EXPECT_EQ(ParseHex(" \t0f"), 0x0F);
  EXPECT_EQ(ParseHex("7G"), 7);
  EXPECT_EQ(ParseHex(""), 0);
}

} // namespace
