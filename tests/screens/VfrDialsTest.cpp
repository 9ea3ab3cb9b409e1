// The round dials of the VFR screens: scale ends, arc edges, needle stops, both VSI sizes
// and units and the G meter's marks, at the angles worked out by hand from the dial rules.
#include <initializer_list>

#include "screens/VfrDials.h"
#include "tests/screens/VfrFixture.h"

namespace {

// Every At, DialPixel and ShowsNeedle call below measures from this centre.
constexpr int X = 150, Y = 120; // dial centre of these tests

class AsiDial : public VfrTest {
protected:
  // The white needle from radius 16 to 57 with the black tail to 65 drawn over its end.
  ::testing::AssertionResult ShowsAsiNeedle(int screen) {
    // At gives the point at a screen angle and radius from the centre; screen angle is the dial
    // angle minus 90.
    const Point a = At(X, Y, screen, 16), b = At(X, Y, screen, 57), c = At(X, Y, screen, 65);
    return ShowsLit([=] {
      DrawThickLine(a.x, a.y, b.x, b.y, ColourWhite);
      DrawThickLine(b.x, b.y, c.x, c.y, ColourBlack);
    });
  }
};

TEST_F(AsiDial, ScaleLabelsReadTheSpanRoundedToTens) {
  DrawAsi(X, Y);
  const struct {
    int dx, dy, align;
    const char* text;
  } labels[] = {{39, -41, 2, "20"},   {54, -15, 2, "50"},  {49, 14, 2, "70"},
                {30, 35, 2, "100"},   {-25, 35, 1, "120"}, {-47, 14, 1, "150"},
                {-52, -15, 1, "170"}, {-40, -41, 1, "190"}};
  for (const auto& l : labels)
    EXPECT_TRUE(ShowsGrey(X + l.dx, Y + l.dy, l.text, l.align)) << l.text;
  EXPECT_TRUE(ShowsGrey(X, Y - 8, "ASI", 0));
  EXPECT_TRUE(ShowsGrey(X + 48, Y + 72, "mph", 0));
  // Light-grey rings at radii 65, 66 and 15, sampled at dial angle 90.
  for (int r : {65, 66, 15}) EXPECT_EQ(DialPixel(X, Y, 90, r), ColourLightGrey) << r;
}

// Each point sits 3 degrees either side of a limit angle, for example 63 and 69 around Vs0 at 66.
// The white band lies at the outer radius (64) and green at the inner one, so at 120 degrees both
// show. Past Vfe (165), green fills the whole band width, as at 180. Beyond the 340 stop the dial
// is black.
TEST_F(AsiDial, ArcsChangeColourAtTheSpeedLimits) {
  // Vs0 40 -> 66, Vs1 55 -> 90, Vfe 100 -> 165, Vno 120 -> 198, Vne 150 -> 247 dial degrees.
  Airspeed = 0;
  DrawAsi(X, Y);
  const struct {
    int angle, r;
    uint8_t colour;
  } points[] = {{30, 60, ColourRed},     {63, 60, ColourRed},     {69, 60, ColourWhite},
                {87, 60, ColourWhite},   {93, 60, ColourGreen},   {195, 60, ColourGreen},
                {201, 60, ColourYellow}, {244, 60, ColourYellow}, {250, 60, ColourRed},
                {337, 60, ColourRed},    {345, 60, ColourBlack},  {355, 60, ColourBlack},
                {120, 64, ColourWhite},  {120, 59, ColourGreen},  {180, 64, ColourGreen},
                {75, 58, ColourWhite}};
  for (const auto& p : points) EXPECT_EQ(DialPixel(X, Y, p.angle, p.r), p.colour) << p.angle;
  // AsiDialAngle truncates: 150 x 330 / 200 = 247.5, which gives 247, the start of the Vne red
  // band.
  EXPECT_EQ(AsiDialAngle(150), 247);
  // The edge case of a span of 200 with the factory Vne: red from 247 to the stop.
  Settings.Vne = 150;
  EXPECT_EQ(AsiDialAngle(Settings.Vne), 247);
}

TEST_F(AsiDial, NeedleFollowsTheSpeedAndStopsAt340Degrees) {
  // A = Airspeed x 330 / 200, at most 340; the screen angle A - 90.
  const struct {
    uint16_t speed;
    int screen;
  } cases[] = {{0, -90}, {100, 75}, {206, 249}, {207, 250}, {999, 250}};
  for (const auto& c : cases) {
    ClearScreen();
    Airspeed = c.speed;
    DrawAsi(X, Y);
    EXPECT_TRUE(ShowsAsiNeedle(c.screen)) << c.speed;
    // The black tail cuts the arcs at the needle.
    const Point cut = At(X, Y, c.screen, 61);
    // The tail is checked at radius 61, the middle of the arc band.
    EXPECT_EQ(Pixel(cut.x, cut.y), ColourBlack) << c.speed;
  }
  // Six degrees off the needle the arc is still green, so the tail blanks only a narrow sector.
  const Point beside = At(X, Y, 75 + 6, 61);
  Airspeed = 100;
  ClearScreen();
  DrawAsi(X, Y);
  EXPECT_EQ(Pixel(beside.x, beside.y), ColourGreen);
}

// 160 is above Vne (150): a red box only in the blink phase, otherwise plain white text. 130 lies
// between Vno and Vne: a steady yellow box with black ink. 50 is below Vs1 (55) and blinks red
// only while FlightRunning is set. 80 never gets a box.
TEST_F(AsiDial, ValueBoxBlinksRedForAlarmsAndStaysYellowAboveVno) {
  const int top = Y + 68, bottom = Y + 91;
  const struct {
    uint16_t speed;
    uint8_t running, blink;
    uint8_t box, ink; // box 0: none
  } cases[] = {
      {160, 0, 1, ColourRed, ColourWhite},
      {160, 0, 0, 0, ColourWhite},
      {130, 0, 0, ColourYellow, ColourBlack},
      {130, 0, 1, ColourYellow, ColourBlack},
      {50, 1, 1, ColourRed, ColourWhite},
      {50, 0, 1, 0, ColourWhite},
      {80, 1, 1, 0, ColourWhite},
  };
  for (const auto& c : cases) {
    ClearScreen();
    Airspeed = c.speed;
    FlightRunning = c.running;
    BlinkPhase = c.blink;
    DrawAsi(X, Y);
    char text[8];
    std::snprintf(text, sizeof text, "%u", c.speed);
    if (c.box != 0) {
      EXPECT_TRUE(ShowsBoxed(X, Y + 64, text, 16, 0, c.box, c.ink, top, bottom, 1)) << c.speed;
    } else {
      EXPECT_TRUE(ShowsText(X, Y + 64, text, 16, 0, ColourWhite)) << c.speed;
      EXPECT_EQ(CountColour(ColourRed, X - 40, top, X + 40, bottom), 0) << c.speed;
      EXPECT_EQ(CountColour(ColourYellow, X - 40, top, X + 40, bottom), 0) << c.speed;
    }
  }
}

// Span 20 puts the needle at 10 x 330 / 20 = 165. Every limit clamps to 340, so the first band,
// red up to Vs0, runs to the stop and the green and yellow bands have no width.
TEST_F(AsiDial, SpanBelowTheLimitsKeepsTheArcsOffTheTopGap) {
  // On a span of 20 every limit lies past the needle's stop: without the clamp the bands
  // would run round the dial several times.
  Settings.AsiSpan = 20;
  Settings.Vs0 = 200, Settings.Vs1 = 300, Settings.Vfe = 400, Settings.Vno = 500,
  Settings.Vne = 600;
  Airspeed = 10; // the needle at 165 dial degrees
  DrawAsi(X, Y);
  // The gap from 343 to 356 degrees across the band radii 58..63 must stay black.
  for (int angle = 343; angle <= 356; ++angle)
    for (int r = 58; r <= 63; ++r)
      EXPECT_EQ(DialPixel(X, Y, angle, r), ColourBlack) << angle << " " << r;
  EXPECT_EQ(DialPixel(X, Y, 200, 60), ColourRed);
  EXPECT_EQ(CountColour(ColourGreen), 0);
  EXPECT_EQ(CountColour(ColourYellow), 0);
  EXPECT_EQ(AsiDialAngle(600), 340);
}

// A zero span draws no coloured bands, leaves the needle at dial 0 (screen -90), labels the first
// tick "0", and makes AsiDialAngle return 0.
TEST_F(AsiDial, ZeroSpanDrawsNoBandsAndParksTheNeedle) {
  Settings.AsiSpan = 0;
  Airspeed = 100;
  DrawAsi(X, Y);
  EXPECT_EQ(CountColour(ColourRed), 0);
  EXPECT_EQ(CountColour(ColourGreen), 0);
  EXPECT_EQ(CountColour(ColourYellow), 0);
  EXPECT_TRUE(ShowsAsiNeedle(-90));
  EXPECT_TRUE(ShowsGrey(X + 39, Y - 41, "0", 2));
  EXPECT_EQ(AsiDialAngle(100), 0);
}

TEST_F(AsiDial, UnitTextOfABadSettingIsTheFirst) {
  // Unit 2 shows "kts"; the out-of-range 9 falls back to "mph", the same text as the default.
  Settings.SpeedUnit = 2;
  DrawAsi(X, Y);
  EXPECT_TRUE(ShowsGrey(X + 48, Y + 72, "kts", 0));
  ClearScreen();
  Settings.SpeedUnit = 9;
  DrawAsi(X, Y);
  EXPECT_TRUE(ShowsGrey(X + 48, Y + 72, "mph", 0));
}

using Altimeter = VfrTest;

// The expected angles are dial minus 90 with the fraction dropped toward zero: 12345 gives 2345 x
// 360 / 10000 = 84.4 for thousands, and 84.4 - 90 = -5.6, which becomes -5. At 10000 the thousands
// needle reads 270, a full turn rather than -90. At 20500 the remainder 500 gives 18 dial degrees,
// so -72.
TEST_F(Altimeter, ThreeNeedlesTurnOncePer100000And10000And1000) {
  const struct {
    int32_t altitude;
    int tenThousands, thousands, hundreds; // screen angles
  } cases[] = {
      {12345, -45, -5, 34}, // 44.4, 84.4 and 124.2 dial degrees
      {0, -90, -90, -90},
      {-500, -91, -90, -90}, // below 0: thousands at 0, hundreds count as 0
      {10000, -54, 270, -90},
      {20500, -16, -72, 90},       // thousands from 500
      {2000000000, 270, 270, -90}, // a whole number of turns, read inside the tables
      {-2000000000, 270, -90, -90},
  };
  for (const auto& c : cases) {
    ClearScreen();
    Altitude = c.altitude;
    DrawAltimeter(X, Y);
    EXPECT_TRUE(ShowsNeedle(X, Y, c.tenThousands, 16, 30)) << c.altitude;
    EXPECT_TRUE(ShowsNeedle(X, Y, c.thousands, 16, 45)) << c.altitude;
    EXPECT_TRUE(ShowsNeedle(X, Y, c.hundreds, 16, 60)) << c.altitude;
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(c.altitude));
    // (The unit overlaps the widest values.)
    if (c.altitude > -1000000 && c.altitude < 1000000) {
      EXPECT_TRUE(ShowsText(X, Y + 64, text, 16, 0, ColourWhite)) << c.altitude;
    }
  }
}

TEST_F(Altimeter, SettingBoxDigitRingAndUnit) {
  AltimeterSetting = 1013250;
  Altitude = 12345; // needles clear of the digits checked
  DrawAltimeter(X, Y);
  EXPECT_TRUE(ShowsLit([] { DrawRect(X - 23, Y + 19, X + 22, Y + 36, ColourLightGrey); }));
  // 1013250 is shown as "1013"; pressure unit 1 changes it to "29.92". Altitude unit 7 is out of
  // range and falls back to "ft".
  EXPECT_TRUE(ShowsText(X, Y + 20, "1013", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsGrey(X, Y - 8, "ALT", 0));
  EXPECT_TRUE(ShowsGrey(X - 3, Y - 63, "0", 1));
  EXPECT_TRUE(ShowsGrey(X + 49, Y + 9, "3", 1));
  EXPECT_TRUE(ShowsGrey(X - 55, Y - 25, "8", 1));
  EXPECT_TRUE(ShowsGrey(X + 46, Y + 72, "ft", 1));

  ClearScreen();
  Settings.PressureUnit = 1;
  Settings.AltitudeUnit = 1;
  DrawAltimeter(X, Y);
  EXPECT_TRUE(ShowsText(X, Y + 20, "29.92", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsGrey(X + 46, Y + 72, "m", 1));
  ClearScreen();
  Settings.AltitudeUnit = 7;
  DrawAltimeter(X, Y);
  EXPECT_TRUE(ShowsGrey(X + 46, Y + 72, "ft", 1));
}

using VsiDial = VfrTest;

// Scale 0 in ft/min puts 0 at 9 o'clock, +500 at the top, -500 at the bottom, and plus or minus
// 1000 together at 3 o'clock. Values beyond that, such as -5000, stay at 3 o'clock. Scale 1
// doubles the range and scale 2 quadruples it. Scale 7 reads like scale 1. Unit 1 halves each
// figure. Both dial sizes give the same angles; only the needle length (50 or 60) differs.
TEST_F(VsiDial, NeedleByUnitAndScaleMeetsAtThreeOClock) {
  const struct {
    uint8_t unit, scale;
    int16_t vs;
    int screen;
  } cases[] = {
      {0, 0, 0, 180},   {0, 0, 500, 270},  {0, 0, 1000, 0},   {0, 0, -1000, 0},  {0, 0, -5000, 0},
      {0, 0, -500, 90}, {0, 1, 1000, 270}, {0, 2, 2000, 270}, {0, 7, 1000, 270}, {1, 0, 250, 270},
      {1, 1, 500, 270}, {1, 2, -1000, 90}, {4, 0, 500, 270}, // an unknown unit reads as ft/min
  };
  for (uint8_t large : {0, 1}) {
    for (const auto& c : cases) {
      ClearScreen();
      Settings.VsiUnit = c.unit, Settings.VsiScale = c.scale;
      VerticalSpeed = c.vs;
      DrawVsi(large, X, Y);
      EXPECT_TRUE(ShowsNeedle(X, Y, c.screen, 16, large ? 60 : 50))
          << int(large) << " " << int(c.unit) << " " << int(c.scale) << " " << c.vs;
    }
  }
}

TEST_F(VsiDial, LabelsSitAtTheirTableEntries) {
  const struct {
    uint8_t large, unit, scale;
    int dx, dy, align;
    const char* text;
  } labels[] = {
      {0, 0, 0, -49, -8, 1, "0"},   {0, 0, 0, -40, -37, 1, ".25"}, {0, 0, 0, 1, -52, 0, ".5"},
      {0, 0, 0, 51, -8, 2, "1"},    {0, 0, 0, 40, 22, 2, ".75"},   {1, 0, 1, -48, -46, 1, ".5"},
      {1, 0, 1, 46, -46, 2, "1.5"}, {0, 0, 2, -36, -38, 1, "1"},   {0, 0, 2, 37, -38, 2, "3"},
      {0, 0, 2, -36, 24, 1, "1"},   {1, 0, 2, 45, 32, 2, "3"},     {0, 1, 0, -49, -8, 1, "0"},
      {0, 1, 0, -40, -35, 1, "1"},  {0, 1, 0, 52, -8, 2, "5"},     {0, 1, 0, 33, 20, 1, "4"},
      {1, 1, 1, 63, -8, 2, "10"},   {1, 1, 1, -20, -60, 1, "4"},   {1, 1, 1, 42, 26, 1, "8"},
      {0, 1, 2, -35, -37, 1, "5"},  {0, 1, 2, 51, -8, 2, "20"},    {1, 1, 2, -41, 30, 1, "5"},
      {1, 1, 2, 1, 48, 0, "10"},
  };
  for (const auto& l : labels) {
    ClearScreen();
    Settings.VsiUnit = l.unit, Settings.VsiScale = l.scale;
    // The needle at 3 o'clock, or at 9 o'clock for the labels on the right.
    VerticalSpeed = l.dx < 20 ? 30000 : 0;
    DrawVsi(l.large, X, Y);
    EXPECT_TRUE(ShowsGrey(X + l.dx, Y + l.dy, l.text, l.align))
        << int(l.large) << " " << int(l.unit) << " " << int(l.scale) << " " << l.text;
  }
}

TEST_F(VsiDial, ValueUnitAndMultiplierBySizeAndUnit) {
  VerticalSpeed = 500;
  // The small dial prints the value at size 12 to the left and stacks "X" over "1000"; its ring
  // sits at radius 54, with nothing at 66.
  DrawVsi(0, X, Y);
  EXPECT_TRUE(ShowsText(X - 37, Y + 36, "+500", 12, 2, ColourWhite));
  EXPECT_TRUE(ShowsGrey(X + 42, Y - 48, "fpm", 1));
  EXPECT_TRUE(ShowsGrey(X + 56, Y + 30, "X", 0));
  EXPECT_TRUE(ShowsGrey(X + 56, Y + 41, "1000", 0));
  EXPECT_EQ(DialPixel(X, Y, 0, 54), ColourLightGrey);
  EXPECT_EQ(DialPixel(X, Y, 0, 66), ColourBlack);

  ClearScreen();
  // The large dial prints the value at size 16 below the centre, uses a single "X1000", and has
  // its ring at radius 66.
  DrawVsi(1, X, Y);
  EXPECT_TRUE(ShowsText(X, Y + 64, "+500", 16, 0, ColourWhite));
  EXPECT_TRUE(ShowsGrey(X + 46, Y + 72, "fpm", 1));
  EXPECT_TRUE(ShowsGrey(X + 60, Y + 58, "X1000", 0));
  EXPECT_EQ(DialPixel(X, Y, 0, 66), ColourLightGrey);

  Settings.VsiUnit = 1;
  VerticalSpeed = -250;
  ClearScreen();
  DrawVsi(0, X, Y);
  // In unit 1, -250 prints as "-2.5" with no multiplier.
  EXPECT_TRUE(ShowsText(X - 37, Y + 36, "-2.5", 12, 2, ColourWhite));
  EXPECT_TRUE(ShowsGrey(X + 40, Y + 41, "m/s", 1));
  EXPECT_EQ(CountLit(X + 50, Y + 28, X + 62, Y + 39), 0); // no "X"
  ClearScreen();
  DrawVsi(1, X, Y);
  EXPECT_TRUE(ShowsText(X, Y + 64, "-2.5", 16, 0, ColourWhite));
  EXPECT_TRUE(ShowsGrey(X + 46, Y + 72, "m/s", 1));
}

TEST_F(VsiDial, ClimbSymbolArrowheadsBesideTheZeroMark) {
  for (uint8_t large : {0, 1}) {
    ClearScreen();
    VerticalSpeed = 1000; // needle at 3 o'clock, clear of the symbol
    DrawVsi(large, X, Y);
    // The large dial shifts the climb symbol 10 pixels to the left.
    const int ax = large ? X - 10 : X;
    const struct {
      int dx, dy;
    } on[] = {{-28, -17}, {-27, -16}, {-26, -18}, {-24, -14}, {-23, -13},
              {-22, -20}, {-21, -16}, {-20, -21}, {-28, 18},  {-27, 17},
              {-25, 19},  {-23, 14},  {-22, 21},  {-21, 16},  {-20, 22}};
    for (const auto& p : on)
      EXPECT_EQ(Pixel(ax + p.dx, Y + p.dy), ColourLightGrey) << p.dx << " " << p.dy;
    EXPECT_EQ(Pixel(ax - 20, Y - 20), ColourBlack);
    EXPECT_EQ(Pixel(ax - 21, Y + 15), ColourBlack);
    // The arc between the heads, radius 30 at screen angle 180.
    EXPECT_EQ(Pixel(ax - 30, Y), ColourLightGrey);
  }
}

using GMeter = VfrTest;

// The expected angles follow screen = 144 + g x 36 / 10, with g in tenths of a G. So 0 gives 144,
// 10 gives 180, 35 gives 270 and 60 gives 360, that is 0. Values past -30 or 60 stop at 36 and 0.
TEST_F(GMeter, NeedleAndMarksSpanMinus3To6G) {
  const struct {
    int16_t g;
    int screen;
  } cases[] = {{10, 180}, {60, 0}, {0, 144}, {-30, 36}, {-45, 36}, {99, 0}, {35, 270}};
  for (const auto& c : cases) {
    ClearScreen();
    GForce = c.g;
    DrawGMeter(X, Y);
    EXPECT_TRUE(ShowsNeedle(X, Y, c.screen, 16, 50)) << c.g;
  }
  ClearScreen();
  GForce = 10;
  MinMax.MinGForce = -30, MinMax.MaxGForce = 60;
  DrawGMeter(X, Y);
  // The min and max marks are short needles from radius 40 to 54, here at -3 G (36) and 6 G (0).
  EXPECT_TRUE(ShowsNeedle(X, Y, 36, 40, 54));
  EXPECT_TRUE(ShowsNeedle(X, Y, 0, 40, 54));
  EXPECT_TRUE(ShowsText(X - 37, Y + 36, "+1.0", 12, 2, ColourWhite));
}

TEST_F(GMeter, TicksCirclesAndLabels) {
  GForce = 35; // needle and marks straight up, clear of the labels
  MinMax.MinGForce = MinMax.MaxGForce = 35;
  DrawGMeter(X, Y);
  // One tick every 36 degrees, one per G, and black halfway between them at 18 degrees.
  for (int a = 0; a < 360; a += 36)
    EXPECT_EQ(Pixel(At(X, Y, a, 45).x, At(X, Y, a, 45).y), ColourLightGrey) << a;
  EXPECT_EQ(Pixel(At(X, Y, 18, 45).x, At(X, Y, 18, 45).y), ColourBlack);
  const struct {
    int dx, dy;
    const char* text;
  } labels[] = {{-40, -8, "1"}, {-15, -42, "3"}, {33, -8, "6"},
                {-33, 15, "0"}, {-17, 25, "-1"}, {22, 15, "-3"}};
  for (const auto& l : labels) EXPECT_TRUE(ShowsGrey(X + l.dx, Y + l.dy, l.text, 1)) << l.text;
  EXPECT_TRUE(ShowsGrey(X, Y - 8, "G", 0));
}

} // namespace
