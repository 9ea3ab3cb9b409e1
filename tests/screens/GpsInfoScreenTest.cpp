// Home screen 7: the texts at their positions, the sky view, the signal bars and the
// cross without GPS data, each against what the display kit draws there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "composition/ResetFirmware.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"
#include "screens/GpsInfoScreen.h"
#include "support/FrameFixture.h"

namespace {

// Degree character byte, concatenated into the expected latitude, longitude, course and variation
// strings.
const std::string Deg = "\xB0";

// Each test starts from reset firmware and factory defaults with a GPS present. The clock is set
// so the screen shows 9 DEC 2002 03:04:05, which fixes the field order of TClockRecord as seconds,
// minutes, hours, day, month, year.
class GpsInfoScreenTest : public FrameFixture {
protected:
  void SetUp() override {
    ResetFirmware();
    FrameFixture::SetUp();
    SetFactoryDefaults();
    GpsPresent = 1;
    InstrumentClock = TClockRecord{5, 4, 3, 9, 12, 2002};
  }

  // The text column's line at y shows this label and value (compared over the whole
  // line's band left of the sky view).
  ::testing::AssertionResult LineShows(uint16_t y, const char* label, const std::string& value) {
    // Draws the expected line alone: the label at x 0 in colour 250 and the value at x 157 in
    // colour 15. The 20-row band across x 0..265 is then compared, stopping left of the sky view.
    auto reference = Reference([&] {
      DrawText(0, y, label, 8, 1, 250);
      DrawText(157, y, value.c_str(), 8, 1, 15);
    });
    return RegionMatches(reference, 0, y, 265, y + 19);
  }

  // A satellite PRN drawn centred at (x, y) in its colour, compared around it.
  ::testing::AssertionResult PrnAt(int x, int y, const char* prn, uint8_t colour) {
    // Expected picture: the empty sky view plus the PRN centred (alignment 0) at x, y. It is
    // compared over 25 columns and 16 rows around that point.
    auto reference = Reference([&] {
      DrawGpsDisplayWithoutSatellites();
      DrawText(static_cast<uint16_t>(x), static_cast<uint16_t>(y), prn, 8, 0, colour);
    });
    return RegionMatches(reference, x - 12, y, x + 12, y + 15);
  }

  // Draws with no satellites in view and then restores the whole GPS record, so later draws and
  // checks still see the test's satellites.
  void DrawGpsDisplayWithoutSatellites() {
    TGpsData saved = Gps;
    Gps.SatellitesInView = 0;
    DrawGpsDisplay();
    Gps = saved;
  }

  static void SetSatellite(int i, uint8_t prn, uint8_t elevation, int16_t azimuth, uint8_t snr) {
    Gps.Satellites[i] = TSatellite{prn, elevation, azimuth, snr, 0};
  }
};

TEST_F(GpsInfoScreenTest, TextColumnWithA3dFix) {
  Gps.FixType = 3;
  GpsValid = 1;
  // 0.2852394 * 60 = 17.114 minutes, so the line reads N47°17.114. The longitude's 0.5652537 * 60
  // = 33.915, and its degrees are padded to three digits, giving E008°33.915.
  Gps.Latitude = 47.2852394f;
  Gps.Longitude = 8.5652537f;
  Gps.AltitudeFt = 1639;
  Gps.AltitudeM = 499;
  Gps.GroundSpeed = 115;
  Gps.Track = 77;
  // With the default heading mode, COG shows the magnetic track, 75°M, not the 77 of Gps.Track.
  Gps.MagneticTrack = 75;
  Gps.SatellitesUsed = 8;
  Gps.SatellitesInView = 10;
  // Each DOP is rounded to one decimal: 1.94 to 1.9, 1.18 to 1.2 and 1.54 to 1.5.
  Gps.Pdop = 1.94f;
  Gps.Hdop = 1.18f;
  Gps.Vdop = 1.54f;
  Settings.PositionFormat = 0;
  Settings.VariationMode = 1;
  // A manual variation of -3 is shown as its size with W: "3° W".
  Settings.ManualVariation = -3;
  DrawGpsDisplay();

  auto heading = Reference([] {
    DrawText(120, 0, "GPS INFORMATION", 10, 0, 250);
    DrawHLine(0, 20, 10, 250);
    DrawHLine(220, 240, 10, 250);
  });
  EXPECT_TRUE(RegionMatches(heading, 0, 0, 265, 22));
  EXPECT_TRUE(LineShows(25, "STATUS:", "3D FIX"));
  EXPECT_TRUE(LineShows(45, "ZULU DATE:", "9 DEC 2002"));
  EXPECT_TRUE(LineShows(65, "ZULU TIME:", "03:04:05"));
  EXPECT_TRUE(LineShows(85, "LATITUDE:", "N47" + Deg + "17.114"));
  EXPECT_TRUE(LineShows(105, "LONGITUDE:", "E008" + Deg + "33.915"));
  EXPECT_TRUE(LineShows(125, "GPS ALTITUDE:", "1639 ft"));
  EXPECT_TRUE(LineShows(145, "SOG:", "115 mph"));
  EXPECT_TRUE(LineShows(165, "COG:", "75" + Deg + "M"));
  EXPECT_TRUE(LineShows(185, "SV USED/TRACKED:", "8/10"));
  EXPECT_TRUE(LineShows(205, "PDOP/HDOP/VDOP:", "1.9/1.2/1.5"));
  // Zurich, 9 December: sunrise 07:00 and sunset 15:35 UTC by the almanac method.
  EXPECT_TRUE(LineShows(225, "SUNRISE/SUNSET:", "07:00/15:35"));
  EXPECT_TRUE(LineShows(245, "MAG VAR (MAN):", "3" + Deg + " W"));
  auto tag = Reference([] { DrawText(479, 20, "ERROR", 8, 2, 247); });
  EXPECT_TRUE(RegionMatches(tag, 430, 18, 479, 34));
}

// Without GpsValid, fields that need a position show dashes. AltitudeUnit 1 gives m, SpeedUnit 2
// gives kts and HeadingMode 1 gives T. Month 13 lies beyond the name table and shows "---".
TEST_F(GpsInfoScreenTest, TextColumnWithout3dFixOrPosition) {
  Gps.FixType = 2;
  Gps.AltitudeFt = 1639;
  Settings.AltitudeUnit = 1;
  Settings.SpeedUnit = 2;
  Settings.HeadingMode = 1;
  InstrumentClock.Month = 13;
  DrawGpsDisplay();
  EXPECT_TRUE(LineShows(25, "STATUS:", "2D FIX"));
  EXPECT_TRUE(LineShows(45, "ZULU DATE:", "9 --- 2002"));
  EXPECT_TRUE(LineShows(125, "GPS ALTITUDE:", "----- m"));
  EXPECT_TRUE(LineShows(145, "SOG:", "--- kts"));
  EXPECT_TRUE(LineShows(165, "COG:", "---" + Deg + "T"));
  EXPECT_TRUE(LineShows(225, "SUNRISE/SUNSET:", "--:--/--:--"));
  // Negated: the AUTO form of the variation line must not appear while GpsValid is 0.
  EXPECT_TRUE(LineShows(245, "MAG VAR (AUTO):", "0" + Deg + "0E") == false);
  EXPECT_TRUE(LineShows(245, "MAG VAR (MAN):", "0" + Deg + " E"));

  // With GpsValid set and fix type 1, the status reads ACQUIRING, the altitude still shows dashes,
  // and the variation line switches to the AUTO form.
  Gps.FixType = 1;
  GpsValid = 1;
  Settings.AltitudeUnit = 7; // outside the table: entry 0
  DrawGpsDisplay();
  EXPECT_TRUE(LineShows(25, "STATUS:", "ACQUIRING"));
  EXPECT_TRUE(LineShows(125, "GPS ALTITUDE:", "----- ft"));
  EXPECT_TRUE(LineShows(245, "MAG VAR (AUTO):", "0" + Deg + "0E"));
}

TEST_F(GpsInfoScreenTest, MonthNames) {
  const char* expected[] = {"JAN",  "FEB", "MAR",  "APR",  "MAY", "JUNE",
                            "JULY", "AUG", "SEPT", "OCT ", "NOV", "DEC"};
  // Entries 1..12 are the months. Some names are four letters, and October carries a trailing
  // space so it stays four wide. Entry 0 repeats JAN.
  for (int m = 1; m <= 12; ++m) EXPECT_STREQ(MonthNames[m], expected[m - 1]);
  EXPECT_STREQ(MonthNames[0], "JAN");
}

TEST_F(GpsInfoScreenTest, SunTimesOutsideTheDayAndInPolarNight) {
  GpsValid = 1;
  Gps.FixType = 3;
  // Longyearbyen in December: polar night, neither time exists.
  Gps.Latitude = 78.22f;
  Gps.Longitude = 15.65f;
  DrawGpsDisplay();
  EXPECT_TRUE(LineShows(225, "SUNRISE/SUNSET:", "--:--/--:--"));

  // Zurich with 14 hours added: the sunset passes midnight (15:35 + 14:00 = 05:35).
  Gps.Latitude = 47.2852394f;
  Gps.Longitude = 8.5652537f;
  // The offset is in minutes, so 14 * 60 = 840. Sunrise 07:00 becomes 21:00, and sunset wraps past
  // midnight to 05:35.
  Settings.UtcOffset = 14 * 60;
  // The frame is cleared between draws so LineShows compares only the new text.
  std::memset(FrameBuffer, 0, ScreenBytes);
  DrawGpsDisplay();
  EXPECT_TRUE(LineShows(225, "SUNRISE/SUNSET:", "21:00/05:35"));
  // And 9 hours behind: the sunrise falls on the day before (07:00 - 9:00 = 22:00).
  Settings.UtcOffset = -9 * 60;
  std::memset(FrameBuffer, 0, ScreenBytes);
  DrawGpsDisplay();
  EXPECT_TRUE(LineShows(225, "SUNRISE/SUNSET:", "22:00/06:35"));
}

// For receiver kind 1, the DOP line becomes PDOP/HACC/VACC, and a Pdop of 250 shows as 2. With the
// default speed unit, accuracy 3 is shown as 10 and 400 exceeds 999, shown as ">999". SpeedUnit 1
// shows 3 and 400 unchanged.
TEST_F(GpsInfoScreenTest, BinaryReceiverAccuracies) {
  GpsReceiverKind = 1;
  Gps.Pdop = 250;
  Gps.HorizontalAccuracy = 3;
  Gps.VerticalAccuracy = 400;
  DrawGpsDisplay();
  EXPECT_TRUE(LineShows(205, "PDOP/HACC/VACC:", "2/10/>999"));
  Settings.SpeedUnit = 1;
  std::memset(FrameBuffer, 0, ScreenBytes);
  DrawGpsDisplay();
  EXPECT_TRUE(LineShows(205, "PDOP/HACC/VACC:", "2/3/400"));
}

// The sky view centre is (376, 79) and the horizon radius is 60: north on the horizon is at y 19,
// east at x 436. A used PRN is drawn in colour 252 and an unused one in 247.
TEST_F(GpsInfoScreenTest, SkyViewPlacesSatellites) {
  Gps.SatellitesInView = 5;
  Gps.UsedPrns[0] = 7;
  SetSatellite(0, 7, 90, 0, 40);    // overhead: the centre
  SetSatellite(1, 12, 0, 0, 30);    // north on the horizon
  SetSatellite(2, 21, 0, 450, 30);  // azimuth 450 is east too (not used: red)
  SetSatellite(3, 30, 95, 180, 20); // elevation above 90: not drawn
  SetSatellite(4, 0, 45, 270, 10);  // no PRN: an empty slot
  DrawGpsDisplay();
  EXPECT_TRUE(PrnAt(376, 79, "7", 252));
  EXPECT_TRUE(PrnAt(376, 19, "12", 247));
  EXPECT_TRUE(PrnAt(436, 79, "21", 247));
  // Nothing but the circles and the cross elsewhere in the sky.
  auto empty = Reference([this] { DrawGpsDisplayWithoutSatellites(); });
  EXPECT_TRUE(RegionMatches(empty, 300, 96, 450, 149));
  EXPECT_TRUE(RegionMatches(empty, 300, 36, 420, 78));
  EXPECT_TRUE(RegionMatches(empty, 300, 79, 363, 95));
}

// Only the first twelve of fourteen satellites get bars, spaced 17 pixels apart from x 274 and 12
// wide, with labels alternating between y 246 and y 259. PRNs 1 and 4 are in use and drawn in 252.
TEST_F(GpsInfoScreenTest, SignalBarsForTwelveOfFourteen) {
  Gps.SatellitesInView = 14;
  for (int i = 0; i < 14; ++i) SetSatellite(i, static_cast<uint8_t>(i + 1), 0, 0, 0);
  for (int i = 0; i < 12; ++i) Gps.Satellites[i].Snr = static_cast<uint8_t>(10 + 3 * i);
  Gps.Satellites[13].Snr = 99; // beyond the twelfth: neither drawn nor part of the scale
  Gps.UsedPrns[0] = 1;
  Gps.UsedPrns[1] = 4;
  DrawGpsDisplay();
  // Expected scale: the largest of the twelve SNRs, 10 + 33 = 43, plus 5, which is 48. A bar's
  // height is SNR * 78 / 48: 10 gives 16 pixels and 43 gives 69.
  const int scale = 10 + 3 * 11 + 5;
  for (int i = 0; i < 12; ++i) {
    const int x = 274 + 17 * i;
    const int h = (10 + 3 * i) * 78 / scale;
    const uint8_t colour = (i == 0 || i == 3) ? 252 : 247;
    auto bar = Reference([&] {
      DrawHLine(270, 479, 243, 250);
      FillRect(static_cast<uint16_t>(x), static_cast<uint16_t>(243 - h),
               static_cast<uint16_t>(x + 11), 243, colour);
      char prn[12];
      std::snprintf(prn, sizeof prn, "%d", i + 1);
      DrawText(static_cast<uint16_t>(x + 4), i % 2 == 0 ? 246 : 259, prn, 8, 0, 15);
    });
    EXPECT_TRUE(RegionMatches(bar, x, 172, x + 11, 243)) << i;
    const int labelY = i % 2 == 0 ? 246 : 259;
    EXPECT_TRUE(RegionMatches(bar, x - 3, labelY, x + 13, labelY + 12)) << i;
    // The bar's top pixel is in its colour and the one above it is dark, which pins the exact
    // height.
    EXPECT_EQ(Pixel(x + 5, 243 - h), colour) << i;
    EXPECT_EQ(Pixel(x + 5, 242 - h), 0) << i;
  }
  // A thirteenth bar would start at x 478.
  EXPECT_EQ(CountLit(274 + 17 * 12, 172, 479, 242), 0); // no thirteenth bar
}

TEST_F(GpsInfoScreenTest, NoGpsDataCrossesTheScreenOut) {
  GpsPresent = 0;
  DrawGpsDisplay();
  auto cross = Reference([] {
    DrawThickLine(50, 50, 429, 221, 247);
    DrawThickLine(50, 221, 429, 50, 247);
  });
  // Every pixel of the reference cross must be colour 247 in the frame. The count above 700
  // ensures the reference actually drew the lines.
  int missing = 0, lines = 0;
  for (int i = 0; i < ScreenBytes; ++i) {
    if (cross[i] != 247) continue;
    ++lines;
    if (Frame()[i] != 247) ++missing;
  }
  EXPECT_GT(lines, 700);
  EXPECT_EQ(missing, 0);
}

} // namespace
