/*
 * Each test sets the inputs of one EFIS value box, draws it into FrameBuffer, and compares the
 * result with the same box drawn through the kit's text calls, or checks colours over small
 * rectangles. The fixture's ShowsText forwards only the text arguments to ShowsLit. Its two
 * unnamed ints, which are the expected horizontal extent, are ignored. Several checks use
 * TextLeftX and TextEndX, the extent of the text the kit drew last, to place a label or a
 * highlight box next to a value.
 */
#include <initializer_list>

#include "FlightFixture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "screens/EfisValueBoxes.h"

namespace {

class ValueBoxTest : public FlightFixture {
protected:
  ::testing::AssertionResult ShowsText(uint16_t x, uint16_t y, const char* text, uint8_t size,
                                       uint8_t align, int, int, uint8_t colour = 15) {
    // The two unnamed int parameters play no part in the comparison, and the colour defaults to
    // 15.
    return ShowsLit([=] { DrawText(x, y, text, size, align, colour); });
  }
};

TEST_F(ValueBoxTest, BaroBoxInHectopascalsAndInches) {
  // With the default setting the box shows "1013" and "mB". Unit 1 shows "29.92" and "IN". The
  // white outline runs along row 0 from x 409 and down the right edge at x 479.
  DrawBaroBox(409);
  EXPECT_TRUE(AllColour(ColourWhite, 409, 0, 479, 0));
  EXPECT_TRUE(AllColour(ColourWhite, 479, 0, 479, 20));
  EXPECT_TRUE(ShowsText(434, 2, "1013", 9, 0, 410, 453));
  EXPECT_TRUE(ShowsText(455, 4, "mB", 8, 1, 455, 478));
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  Settings.PressureUnit = 1;
  DrawBaroBox(409);
  EXPECT_TRUE(ShowsText(434, 2, "29.92", 9, 0, 410, 459));
  EXPECT_TRUE(ShowsText(460, 4, "IN", 8, 1, 460, 478));
}

TEST_F(ValueBoxTest, DensityAltitudeOrDashes) {
  DensityAltitude = 2345;
  OatCelsius = 99;
  DrawDensityAltitude(382);
  EXPECT_TRUE(ShowsText(382, 190, "2345", 9, 2, 300, 382));
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  OatCelsius = 100;
  DrawDensityAltitude(382);
  EXPECT_TRUE(ShowsDrawing(
      [] {
        DrawText(382, 190, "-----", 9, 2, 15);
        // When OAT is 100, the density altitude becomes five dashes. The "DA:" label ends 2 px to
        // the left of whatever text was drawn last, so it follows the width of the dashes.
        DrawText(TextLeftX - 2, 192, "DA:", 8, 2, 15);
      },
      250, 190, 382, 210));
}

TEST_F(ValueBoxTest, VsiValueBoxAndScaleLabels) {
  // At scale 0, 500 fpm reads " +500", padded to five characters and right-aligned at x 448. The
  // scale line runs down x 460 from row 36 to row 236, with a 10 px tick at row 86 and a 6 px tick
  // at row 61.
  VerticalSpeed = 500;
  Settings.VsiScale = 0;
  DrawVsiScale(385);
  EXPECT_TRUE(ShowsText(448, 252, " +500", 9, 2, 394, 448));
  EXPECT_TRUE(ShowsText(478, 254, "fpm", 8, 2, 449, 478));
  EXPECT_TRUE(AllColour(ColourWhite, 460, 36, 460, 236));
  EXPECT_TRUE(AllColour(ColourWhite, 460, 86, 470, 86));
  EXPECT_TRUE(AllColour(ColourWhite, 460, 61, 466, 61));
  EXPECT_TRUE(ShowsText(472, 26, "1", 9, 1, 472, 479));
  EXPECT_TRUE(ShowsText(472, 74, ".", 9, 1, 472, 479));

  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // With unit 1, -254 reads " -2.5" m/s, and scale 2 relabels the marks "2" at row 20 and "1" at
  // row 69.
  Settings.VsiUnit = 1;
  Settings.VsiScale = 2;
  VerticalSpeed = -254;
  DrawVsiScale(385);
  EXPECT_TRUE(ShowsText(448, 252, " -2.5", 9, 2, 394, 448));
  EXPECT_TRUE(ShowsText(478, 254, "m/s", 8, 2, 449, 478));
  EXPECT_TRUE(ShowsText(472, 20, "2", 9, 1, 472, 479));
  EXPECT_TRUE(ShowsText(472, 69, "1", 9, 1, 472, 479));
}

TEST_F(ValueBoxTest, VsiBarLengthByScale) {
  struct Case {
    int16_t fpm;
    uint8_t scale;
    int first, last;
  } cases[] = {{-1500, 0, 136, 235},
               {500, 1, 112, 136},
               {500, 5, 112, 136},
               {3000, 2, 62, 136},
               {0, 0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fpm);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    VerticalSpeedFpm = c.fpm;
    Settings.VsiScale = c.scale;
    DrawVsiScale(385);
    EXPECT_EQ(CountColour(ColourMagenta), c.last >= c.first ? 10 * (c.last - c.first + 1) : 0);
    if (c.last >= c.first) {
      EXPECT_TRUE(AllColour(ColourMagenta, 461, c.first, 470, c.last));
    }
  }
}

TEST_F(ValueBoxTest, TasGroundSpeedAndGLoad) {
  TrueAirspeed = 123;
  DrawEfisTasBox();
  EXPECT_TRUE(ShowsText(3, 254, "TAS", 8, 1, 1, 30));
  EXPECT_TRUE(ShowsText(64, 253, "123", 9, 2, 31, 65));
  DrawGroundSpeedBox();
  // Without valid GPS the ground speed shows "---" in the fixed font. With a speed of 87 it shows
  // " 87", padded to three cells.
  EXPECT_TRUE(ShowsDrawing([] { DrawFixedText(29, 4, "---", 12, 15); }, 29, 1, 59, 19));
  GpsValid = 1;
  Gps.GroundSpeed = 87;
  DrawGroundSpeedBox();
  EXPECT_TRUE(ShowsDrawing([] { DrawFixedText(29, 4, " 87", 12, 15); }, 29, 1, 59, 19));
  EXPECT_TRUE(ShowsText(3, 3, "GS", 8, 1, 1, 28));
  // A G value of -15 is in tenths and reads "-1.5".
  GForce = -15;
  DrawGLoad(369);
  EXPECT_TRUE(ShowsText(369, 210, "-1.5", 9, 2, 330, 369));
  EXPECT_TRUE(ShowsText(382, 212, "G", 8, 2, 370, 382));
}

// A value and its unit as the kit draws them: the unit 3 pixels after the value's end.
void DrawValueAndUnit(const char* value, const char* unit) {
  // The value is drawn at (56, 62) in size 9, and the unit follows 3 px after it, 2 px lower, in
  // size 8.
  DrawText(56, 62, value, 9, 1, 15);
  DrawText(TextEndX + 3, 64, unit, 8, 1, 15);
}

TEST_F(ValueBoxTest, OatHighlightBlinksAndDashesAboveRange) {
  // Oat 45 is above the alarm of 40, so in phase 1 the value sits in a red box starting 2 px to
  // the left of it, with the value in white. In phase 0 nothing is red.
  Settings.OatHighAlarmOn = 1;
  Settings.OatHighAlarm = 40;
  Oat = 45;
  BlinkPhase = 1;
  DrawOatBox(56, 62);
  EXPECT_TRUE(AllColour(ColourRed, 54, 63, 55, 78)); // from TextLeftX - 2
  EXPECT_EQ(Pixel(54, 62), 0);
  EXPECT_GT(CountColour(ColourWhite, 56, 63, 75, 78), 0);
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  BlinkPhase = 0;
  DrawOatBox(56, 62);
  EXPECT_EQ(CountColour(ColourRed), 0);
  EXPECT_TRUE(ShowsDrawing(
      [] {
        // The degree sign and the letter are separate literals because "\xB0C" would be read as a
        // single hex escape that swallows the C.
        DrawValueAndUnit("45", "\xB0"
                               "C");
      },
      50, 60, 130, 82));

  struct Case {
    uint8_t unit;
    int16_t oat;
    const char *text, *unitText;
  } cases[] = {{0, 151, "---",
                "\xB0"
                "C"},
               {0, 150, "150",
                "\xB0"
                "C"},
               {1, 300, "300",
                "\xB0"
                "F"},
               {1, 301, "---",
                "\xB0"
                "F"}};
  Settings.OatHighAlarmOn = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oat);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Settings.OatUnit = c.unit;
    Oat = c.oat;
    DrawOatBox(56, 62);
    EXPECT_TRUE(ShowsDrawing([&] { DrawValueAndUnit(c.text, c.unitText); }, 50, 60, 130, 82));
  }
}

TEST_F(ValueBoxTest, VoltsCautionIsSteadyAndAlarmBlinks) {
  // Copies: the packed record's fields are not aligned for gtest's references.
  const uint16_t lowAlarm = Settings.VoltsLowAlarm, lowCaution = Settings.VoltsLowCaution;
  ASSERT_LT(lowAlarm, lowCaution);
  // In both blink phases, a reading one below the caution level gets a steady yellow box with the
  // value redrawn in black. A reading one below the alarm level gets red only in phase 1 and never
  // yellow.
  for (uint8_t blink : {0, 1}) {
    SCOPED_TRACE(blink);
    BlinkPhase = blink;
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Volts = static_cast<uint16_t>(lowCaution - 1); // caution, no alarm
    DrawVoltsBox(56, 82);
    EXPECT_TRUE(AllColour(ColourYellow, 54, 83, 55, 98));
    EXPECT_GT(CountColour(ColourBlack, 56, 83, 70, 98), 0); // the value drawn again in black
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Volts = static_cast<uint16_t>(lowAlarm - 1);
    DrawVoltsBox(56, 82);
    EXPECT_EQ(CountColour(ColourRed) > 0, blink == 1);
    EXPECT_EQ(CountColour(ColourYellow), 0);
  }
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // 138 is in tenths and reads "13.8" with a "V" after it.
  Volts = 138;
  DrawVoltsBox(56, 82);
  EXPECT_TRUE(ShowsDrawing(
      [] {
        DrawText(56, 82, "13.8", 9, 1, 15);
        DrawText(TextEndX + 3, 84, "V", 8, 1, 15);
      },
      50, 80, 130, 102));
}

} // namespace
