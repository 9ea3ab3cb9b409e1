// The value boxes and information panels of the VFR screens, each with its highlight
// blinking by BlinkPhase where it should.
#include <cstdio>
#include <initializer_list>

#include "screens/VfrPanels.h"
#include "tests/screens/VfrFixture.h"

namespace {

// These are helpers for drawing one panel element at a time and comparing it with what the display
// kit draws.
class VfrPanel : public VfrTest {
protected:
  // A panel label (grey, x 0) and its value (white, x 115) on a row.
  ::testing::AssertionResult ShowsRow(int y, const char* label, const char* value) {
    // The failure message names which half of the row failed, the label or the value.
    if (auto r = ShowsGrey(0, y, label, 1); !r) return r << " (label " << label << ")";
    if (auto r = ShowsText(115, y, value, 8, 1, ColourWhite); !r)
      return r << " (value " << value << ")";
    return ::testing::AssertionSuccess();
  }
  // The value over a highlight box of rows y + 1..y + 15.
  ::testing::AssertionResult ShowsBoxedRow(int y, const char* value, uint8_t box, uint8_t ink) {
    // The box covers rows y + 1..y + 15 and starts at the value's left edge minus the default pad
    // of 2.
    return ShowsBoxed(115, y, value, 8, 1, box, ink, y + 1, y + 15);
  }
  // Counting starts at x 113, which is 115 minus that pad, so a red or yellow highlight of either
  // kind makes the count non-zero.
  int Boxes(int y) const {
    return CountColour(ColourRed, 113, y + 1, 200, y + 15) +
           CountColour(ColourYellow, 113, y + 1, 200, y + 15);
  }
  ::testing::AssertionResult ShowsCross(int x0, int y0, int x1, int y1) {
    // The two red thick lines run corner to corner and form an X over the box.
    return ShowsLit([=] {
      DrawThickLine(x0, y0, x1, y1, ColourRed);
      DrawThickLine(x0, y1, x1, y0, ColourRed);
    });
  }
};

TEST_F(VfrPanel, VoltsAlarmAndCautionBothBlink) {
  // Volts are in tenths, so 130 gives "13.0". 145 and 105 get a yellow caution box with black ink,
  // while 160 and 95 get a red alarm box with white ink. With BlinkPhase 0 no box shows, and the
  // value is drawn plain.
  const struct {
    uint16_t volts;
    uint8_t blink;
    uint8_t box, ink; // box 0: none
    const char* text;
  } cases[] = {
      {130, 1, 0, ColourWhite, "13.0"},         {145, 1, ColourYellow, ColourBlack, "14.5"},
      {145, 0, 0, ColourWhite, "14.5"},         {105, 1, ColourYellow, ColourBlack, "10.5"},
      {160, 1, ColourRed, ColourWhite, "16.0"}, {160, 0, 0, ColourWhite, "16.0"},
      {95, 1, ColourRed, ColourWhite, "9.5"},
  };
  for (const auto& c : cases) {
    ClearScreen();
    Volts = c.volts;
    BlinkPhase = c.blink;
    DrawVoltsValue(115, 165);
    if (c.box != 0)
      EXPECT_TRUE(ShowsBoxedRow(165, c.text, c.box, c.ink)) << c.volts << " " << int(c.blink);
    else {
      EXPECT_TRUE(ShowsText(115, 165, c.text, 8, 1, ColourWhite)) << c.volts;
      EXPECT_EQ(Boxes(165), 0) << c.volts << " " << int(c.blink);
    }
  }
}

TEST_F(VfrPanel, CoValueBlinksRedWithItsAlarm) {
  CoPpm = 42;
  DrawCoValue(115, 240);
  EXPECT_TRUE(ShowsText(115, 240, "42", 8, 1, ColourWhite));
  EXPECT_EQ(Boxes(240), 0);
  // The box appears only while AlarmCarbonMonoxide is active and BlinkPhase is 1.
  ActiveAlarms = AlarmCarbonMonoxide;
  BlinkPhase = 1;
  DrawCoValue(115, 240);
  EXPECT_TRUE(ShowsBoxedRow(240, "42", ColourRed, ColourWhite));
  // The screen is cleared first because the red box from the previous draw would otherwise still
  // be counted.
  ClearScreen();
  BlinkPhase = 0;
  DrawCoValue(115, 240);
  EXPECT_EQ(Boxes(240), 0);
}

TEST_F(VfrPanel, HeadingBoxBySourceWithItsCross) {
  // HeadingMode 0 shows the magnetic 87 and mode 1 the true 93, both as three digits.
  // CompassDisplay 1 draws white and needs CompassValid; CompassDisplay 2 draws magenta and needs
  // GpsValid. Without its source, the box gets a red cross instead of a number.
  const struct {
    uint8_t display, mode, gps, compass;
    uint8_t colour;
    bool cross;
    const char* text;
  } cases[] = {
      {1, 0, 0, 1, ColourWhite, false, "087"},  {1, 1, 0, 1, ColourWhite, false, "093"},
      {1, 0, 1, 0, ColourWhite, true, "087"},   {2, 0, 1, 0, ColourMagenta, false, "087"},
      {2, 0, 0, 1, ColourMagenta, true, "087"},
  };
  for (const auto& c : cases) {
    ClearScreen();
    Settings.CompassDisplay = c.display, Settings.HeadingMode = c.mode;
    GpsValid = c.gps, CompassValid = c.compass;
    MagneticHeading = 87, TrueHeading = 93;
    DrawHeadingBox(197, 170);
    if (c.cross) {
      EXPECT_TRUE(ShowsCross(197, 170, 250, 194));
      // (210, 194) lies on the bottom edge of the outline, clear of the cross lines.
      EXPECT_EQ(Pixel(210, 194), ColourLightGrey); // the outline beside the cross
    } else {
      EXPECT_TRUE(ShowsLit([] { DrawRect(197, 170, 250, 194, ColourLightGrey); })) << c.text;
      EXPECT_TRUE(ShowsLit([&] { DrawFixedText(201, 172, c.text, 20, c.colour); })) << c.text;
      EXPECT_EQ(CountColour(ColourRed), 0);
    }
  }
}

// GS shows dashes until GpsValid is set. DA shows five dashes with an OAT of 100 or -100.
TEST_F(VfrPanel, LabelledValuesWithTheirDashes) {
  TrueAirspeed = 123;
  Gps.GroundSpeed = 98;
  DensityAltitude = 2500;
  OatCelsius = 20;
  DrawTasBox(18, 120);
  DrawGsBox(15, 0);
  DrawDensityAltBox(165, 0);
  EXPECT_TRUE(ShowsGrey(18, 120, "TAS", 0));
  EXPECT_TRUE(ShowsText(18, 135, "123", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsGrey(15, 0, "GS", 0));
  EXPECT_TRUE(ShowsText(15, 15, "---", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsGrey(165, 0, "DA", 0));
  EXPECT_TRUE(ShowsText(165, 15, "2500", 8, 0, ColourWhite));

  ClearScreen();
  GpsValid = 1;
  OatCelsius = 100;
  DrawGsBox(15, 0);
  DrawDensityAltBox(165, 0);
  EXPECT_TRUE(ShowsText(15, 15, "98", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(165, 15, "-----", 8, 0, ColourWhite));
  ClearScreen();
  OatCelsius = -100;
  DrawDensityAltBox(165, 0);
  EXPECT_TRUE(ShowsText(165, 15, "-----", 8, 0, ColourWhite));
}

TEST_F(VfrPanel, TimePanelRows) {
  // TimerValue 3723 seconds is 1 h 2 min 3 s, which gives "1:02:03". Hobbs 123 hours and 57
  // hundredths shows one decimal, "123.5". Zulu time comes from InstrumentClock and local time
  // from LocalClock.
  InstrumentClock.Hour = 9, InstrumentClock.Minute = 5, InstrumentClock.Second = 7;
  LocalClock.Hour = 11, LocalClock.Minute = 5, LocalClock.Second = 7;
  TimerValue = 3723;
  HobbsHours = 123, HobbsHundredths = 57;
  MaintenanceHours = 45, AirframeHours = 678;
  DrawTimePanel();
  EXPECT_TRUE(ShowsRow(165, "Flight Time:", "0:00"));
  EXPECT_TRUE(ShowsRow(180, "Zulu Time:", "09:05:07"));
  EXPECT_TRUE(ShowsRow(195, "Local Time:", "11:05:07"));
  EXPECT_TRUE(ShowsRow(210, "Timer:", "1:02:03"));
  EXPECT_TRUE(ShowsRow(225, "Hobbs:", "123.5"));
  EXPECT_TRUE(ShowsRow(240, "Maintenance:", "45"));
  EXPECT_TRUE(ShowsRow(255, "Airframe:", "678"));
}

TEST_F(VfrPanel, FlightTimeColonBlinksWhileAFlightRuns) {
  // The colon turns into a space only while a flight runs and BlinkPhase is 1. The exact-region
  // match over x 115..160 checks that no colon remains.
  const struct {
    uint8_t running, blink;
    const char* text;
  } cases[] = {{0, 1, "0:00"}, {1, 0, "0:00"}, {1, 1, "0 00"}};
  for (const auto& c : cases) {
    ClearScreen();
    FlightRunning = c.running, BlinkPhase = c.blink;
    DrawTimePanel();
    EXPECT_TRUE(
        ShowsDrawing([&] { DrawText(115, 165, c.text, 8, 1, ColourWhite); }, 115, 165, 160, 179))
        << c.text;
  }
}

TEST_F(VfrPanel, ExpiredTimersBlinkRed) {
  // Maintenance (row 240) and airframe (row 255) are boxed red only when both hours and minutes
  // are zero and BlinkPhase is 1.
  const struct {
    uint16_t hours;
    uint8_t minutes, blink;
    bool box;
  } cases[] = {{0, 0, 1, true}, {0, 0, 0, false}, {0, 1, 1, false}, {1, 0, 1, false}};
  for (const auto& c : cases) {
    ClearScreen();
    MaintenanceHours = AirframeHours = c.hours;
    MaintenanceMinutes = AirframeMinutes = c.minutes;
    BlinkPhase = c.blink;
    DrawTimePanel();
    char text[8];
    std::snprintf(text, sizeof text, "%u", c.hours);
    for (int y : {240, 255}) {
      if (c.box)
        EXPECT_TRUE(ShowsBoxedRow(y, text, ColourRed, ColourWhite)) << y;
      else
        EXPECT_EQ(Boxes(y), 0) << y << " " << c.hours << ":" << int(c.minutes);
    }
  }
}

TEST_F(VfrPanel, OatVoltsPanelRows) {
  // 130 shows as 13.0 V. Glide ratio 125 shows as 12.5. StaticPressure 1013250 shows as 1013 mb.
  // Units sit five pixels after each value's end. A descent labels the ratio "Glide Ratio:".
  Volts = 130;
  Oat = 15;
  GlideRatio = 125;
  VerticalSpeedFpm = -300;
  StaticPressure = 1013250;
  DrawOatVoltsPanel();
  EXPECT_TRUE(ShowsRow(165, "Volts:", "13.0"));
  const int voltsEnd = Extent(115, 165, "13.0", 8, 1).second;
  EXPECT_TRUE(ShowsGrey(voltsEnd + 5, 165, "V", 1));
  EXPECT_TRUE(ShowsRow(180, "OAT:", "15"));
  const int oatEnd = Extent(115, 180, "15", 8, 1).second;
  EXPECT_TRUE(ShowsGrey(oatEnd + 5, 180,
                        "\xB0"
                        "C",
                        1));
  EXPECT_TRUE(ShowsRow(195, "Glide Ratio:", "12.5"));
  EXPECT_TRUE(ShowsRow(210, "Barometer:", "1013"));
  const int baroEnd = Extent(115, 210, "1013", 8, 1).second;
  EXPECT_TRUE(ShowsGrey(baroEnd + 5, 210, "mb", 1));

  ClearScreen();
  // A climb of 300 fpm relabels the ratio row. With OatUnit 1, an Oat of 301 shows dashes.
  VerticalSpeedFpm = 300;
  Settings.PressureUnit = 1;
  Settings.OatUnit = 1;
  Oat = 301;
  DrawOatVoltsPanel();
  EXPECT_TRUE(ShowsGrey(0, 195, "Climb Ratio:", 1));
  EXPECT_TRUE(ShowsText(115, 180, "---", 8, 1, ColourWhite));
  char inHg[16];
  // 1013250 x 0.0000295307563 is about 29.922, so the reference text is pinned to "29.92" before
  // it is compared.
  std::snprintf(inHg, sizeof inHg, "%.2f", 1013250 * 0.0000295307563);
  EXPECT_STREQ(inHg, "29.92");
  EXPECT_TRUE(ShowsText(115, 210, inHg, 8, 1, ColourWhite));
  const int inHgEnd = Extent(115, 210, inHg, 8, 1).second;
  EXPECT_TRUE(ShowsGrey(inHgEnd + 5, 210, "\"Hg", 1));
}

TEST_F(VfrPanel, OatAlarmBlinksAndBadUnitsFallBack) {
  // An alarm limit of 60 with an OAT of 61 boxes the OAT row red while BlinkPhase is 1.
  Settings.OatHighAlarmOn = 1;
  Settings.OatHighAlarm = 60;
  Oat = 61;
  BlinkPhase = 1;
  DrawOatVoltsPanel();
  EXPECT_TRUE(ShowsBoxedRow(180, "61", ColourRed, ColourWhite));
  ClearScreen();
  BlinkPhase = 0;
  Settings.OatUnit = 9;
  Settings.PressureUnit = 9;
  Oat = 151; // a bad unit reads as degrees C, where 151 is off the scale
  DrawOatVoltsPanel();
  EXPECT_EQ(Boxes(180), 0);
  EXPECT_TRUE(ShowsText(115, 180, "---", 8, 1, ColourWhite));
  const int oatEnd = Extent(115, 180, "---", 8, 1).second;
  EXPECT_TRUE(ShowsGrey(oatEnd + 5, 180,
                        "\xB0"
                        "C",
                        1));
  EXPECT_TRUE(ShowsText(115, 210, "1013", 8, 1, ColourWhite));
}

} // namespace
