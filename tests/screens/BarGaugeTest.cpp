// The bar painters, the limit highlight and the bar readouts.
#include <cstring>

#include "screens/EngineReadouts.h"
#include "support/ParamNames.h"
#include "tests/screens/EngineFixture.h"

namespace {

class BarGaugeTest : public EngineScreenTest {
protected:
  // A 100-pixel bar at one value unit per pixel: bands 0..10 red, ..20 yellow, ..80 green,
  // ..90 yellow, ..100 red.
  void SetScale(uint16_t x = 100, int32_t value = 50) {
    BarGauge = {x, 50, 100, 10, value, 100, 0, 10, 20, 80, 90};
  }
};

TEST_F(BarGaugeTest, FiveBandsInOrderWithInclusiveEndsAndAPointer) {
  SetScale();
  DrawBarGauge();
  const struct {
    int x;
    uint8_t colour;
  } columns[] = {{100, ColourRed},
                 {109, ColourRed},
                 {111, ColourYellow},
                 {119, ColourYellow},
                 {121, ColourGreen},
                 {140, ColourGreen},
                 {181, ColourYellow},
                 {189, ColourYellow},
                 {191, ColourRed},
                 {200, ColourRed},
                 {201, 0},
                 {150, ColourWhite}};
  for (const auto& c : columns) EXPECT_EQ(Pixel(c.x, 55), c.colour) << "column " << c.x;
  // The shared boundary column belongs to the later band.
  EXPECT_EQ(Pixel(110, 55), ColourYellow);
  EXPECT_EQ(Pixel(120, 60), ColourGreen);
  // Rows 50..60 are the bar; the pointer stands 3 rows proud at columns 148..152.
  EXPECT_EQ(Pixel(130, 60), ColourGreen);
  EXPECT_EQ(Pixel(130, 61), 0);
  EXPECT_EQ(CountColour(ColourWhite, 148, 47, 152, 63), 5 * 17);
  EXPECT_EQ(CountLit(0, 0, 479, 46), 0);
  EXPECT_EQ(CountLit(0, 64, 479, 271), 0);
}

TEST_F(BarGaugeTest, PointerClampsToTheBarEnds) {
  const struct {
    int32_t value;
    int left;
  } cases[] = {{-100000, 100}, {-1, 100},  {2, 100},    {3, 101},         {50, 148},
               {100, 198},     {102, 200}, {5000, 200}, {2000000000, 200}};
  for (const auto& c : cases) {
    ClearScreen();
    SetScale(100, c.value);
    DrawBarGauge();
    EXPECT_EQ(Pixel(c.left, 47), ColourWhite) << c.value;
    EXPECT_EQ(Pixel(c.left + 4, 47), ColourWhite) << c.value;
    EXPECT_EQ(Pixel(c.left - 1, 47), 0) << c.value;
    EXPECT_EQ(Pixel(c.left + 5, 47), 0) << c.value;
  }
}

TEST_F(BarGaugeTest, FiveBandPainterRaisesLowEndsToMinAndThreeBandLeavesThem) {
  BarGauge = {100, 50, 100, 10, 50, 200, 100, 20, 50, 180, 190};
  DrawBarGauge();
  EXPECT_EQ(BarGauge.LowRedEnd, 100);
  EXPECT_EQ(BarGauge.LowYellowEnd, 100);
  BarGauge = {100, 50, 100, 10, 50, 200, 100, 20, 50, 0, 0};
  DrawThreeZoneBar();
  EXPECT_EQ(BarGauge.LowRedEnd, 20);
  EXPECT_EQ(BarGauge.LowYellowEnd, 50);
  // Both low bands lie below the scale: the bar is green from its left end (the pointer
  // stands on columns 100..104).
  EXPECT_EQ(Pixel(105, 55), ColourGreen);
}

TEST_F(BarGaugeTest, ScaleWithoutWidthDrawsAnEmptyGauge) {
  for (auto paint : {DrawBarGauge, DrawThreeZoneBar}) {
    BarGauge = {100, 50, 100, 10, 5, 0, 0, 0, 0, 0, 0}; // a tank of size 0
    paint();
    BarGauge = {100, 50, 100, 10, 5, 10, 20, 0, 0, 0, 0}; // Max below Min
    paint();
    BarGauge = {100, 50, 0, 10, 5, 10, 0, 2, 4, 6, 8}; // no pixels
    paint();
  }
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(BarGaugeTest, BandEndsBeyondTheScaleStayInsideTheGauge) {
  // Near the right edge an unclipped band would run onto the next rows of the frame.
  BarGauge = {400, 50, 70, 10, 99999, 100, 0, -5000, -40, 30000, 2000000000};
  DrawBarGauge();
  BarGauge = {400, 100, 70, 10, 99999, 100, 0, 1000000, 2000000000, 0, 0};
  DrawThreeZoneBar();
  EXPECT_EQ(CountLit(0, 0, 399, 271), 0);
  EXPECT_EQ(CountLit(475, 0, 479, 271), 0);
  // The high bands start at the clamped end (under the pointer), the low ones end there.
  EXPECT_EQ(Pixel(469, 55), ColourGreen);
  EXPECT_EQ(Pixel(469, 105), ColourRed);
}

// The volts readout's value and its highlight (factory limits: alarm below 10.0 or above
// 15.0 V, caution below 11.0 or above 14.0 V).
struct HighlightCase {
  uint16_t volts;
  uint8_t blink;
  const char* text;
  uint8_t box; // 0 none
};

void PrintTo(const HighlightCase& c, std::ostream* os) {
  *os << c.text << " V blink " << int(c.blink);
}

class VoltsHighlightTest : public EngineScreenTest,
                           public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(VoltsHighlightTest, BoxFollowsTheLimitsAndBlinksOnlyForAlarms) {
  const HighlightCase& c = GetParam();
  Volts = c.volts;
  BlinkPhase = c.blink;
  DrawVoltsBar(100, 100, 130, 10);
  // Value right-aligned at x + w - 15, row y - h - 14; box rows y - h - 13 .. y - h + 2.
  if (c.box == 0) {
    EXPECT_TRUE(ShowsText(215, 76, c.text, 9, 2, ColourWhite));
    EXPECT_EQ(
        CountColour(ColourRed, 100, 77, 230, 85) + CountColour(ColourYellow, 100, 77, 230, 85), 0);
  } else {
    EXPECT_TRUE(ShowsBoxedText(215, 76, c.text, 9, 2, c.box,
                               c.box == ColourRed ? ColourWhite : ColourBlack, 77, 92));
  }
  EXPECT_TRUE(ShowsLabel(100, 78, "BAT", 1));
  EXPECT_TRUE(ShowsLabel(230, 78, "V", 2));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, VoltsHighlightTest,
    ::testing::Values(HighlightCase{125, 1, "12.5", 0}, HighlightCase{110, 1, "11.0", 0},
                      HighlightCase{140, 1, "14.0", 0}, HighlightCase{109, 0, "10.9", ColourYellow},
                      HighlightCase{109, 1, "10.9", ColourYellow},
                      HighlightCase{141, 0, "14.1", ColourYellow},
                      HighlightCase{100, 1, "10.0", ColourYellow},
                      HighlightCase{99, 1, "9.9", ColourRed}, HighlightCase{99, 0, "9.9", 0},
                      HighlightCase{151, 1, "15.1", ColourRed}, HighlightCase{151, 0, "15.1", 0}),
    PrintedName());

TEST_F(EngineScreenTest, AmpsReadoutSwitchesToWholeAmpsAtTen) {
  const struct {
    int16_t tenths, amps;
    const char* text;
  } cases[] = {{99, 9, "9.9"}, {100, 10, "10"}, {-99, -9, "-9.9"}, {-100, -10, "-10"}};
  Settings.CurrentSetup.LowAlarm = Settings.CurrentSetup.LowCaution = -50;
  Settings.CurrentSetup.HighAlarm = Settings.CurrentSetup.HighCaution = 50;
  for (const auto& c : cases) {
    CurrentTenths = c.tenths, CurrentAmps = c.amps;
    ClearScreen();
    DrawAmpsBar(100, 100, 120, 8);
    EXPECT_TRUE(ShowsText(203, 78, c.text, 9, 2, ColourWhite)) << c.text;
  }
}

TEST_F(EngineScreenTest, OatReadoutShowsDashesForImplausibleValuesAndNoCaution) {
  Settings.OatUnit = 0;
  Oat = 151;
  BlinkPhase = 0;
  DrawOatBar(100, 100, 130, 10);
  EXPECT_TRUE(ShowsText(213, 76, "---", 9, 2, ColourWhite));
  ClearScreen();
  Settings.OatUnit = 1;
  Oat = 300; // plausible in degrees F, above the 60-degree alarm: red only while blinking
  DrawOatBar(100, 100, 130, 10);
  EXPECT_TRUE(ShowsText(213, 76, "300", 9, 2, ColourWhite));
  EXPECT_EQ(CountColour(ColourYellow, 100, 77, 230, 92), 0);
  // Inside the alarm limits there is no yellow box and no yellow band.
  Settings.OatUnit = 0;
  Oat = 1;
  DrawOatBar(100, 200, 130, 10);
  EXPECT_EQ(CountColour(ColourYellow, 0, 150, 479, 271), 0);
}

TEST_F(EngineScreenTest, FuelPressureTextByUnit) {
  FuelPressure = 35;
  Settings.FuelPressureSetup.Unit = 1;
  DrawFuelPressureBar(100, 100, 80, 8, 1);
  EXPECT_TRUE(ShowsText(195, 95, "35", 9, 1, ColourWhite));
  EXPECT_TRUE(ShowsLabel(68, 96, "FP", 1));
  EXPECT_TRUE(ShowsLabel(230, 97, "psi", 1));
  ClearScreen();
  Settings.FuelPressureSetup.Unit = 0;
  DrawFuelPressureBar(100, 100, 80, 8, 0);
  EXPECT_TRUE(ShowsText(195, 95, "3.5", 9, 1, ColourWhite));
  EXPECT_TRUE(ShowsLabel(230, 97, "bar", 1));
  EXPECT_EQ(CountLit(60, 90, 90, 99), 0); // no label
}

TEST_F(EngineScreenTest, MapValueFormatByUnit) {
  char text[MapTextSize];
  Settings.MapUnit = 1;
  EXPECT_EQ(FormatMapValue(text, 295), 4);
  EXPECT_STREQ(text, "29.5");
  Settings.MapUnit = 0;
  EXPECT_EQ(FormatMapValue(text, 1013), 4);
  EXPECT_STREQ(text, "1013");
  EXPECT_STREQ(MapUnitText(7), "mb"); // a unit outside the table takes entry 0
}

} // namespace
