/*
 * Tests the airspeed and altitude tapes by drawing them straight into the zeroed frame that
 * FlightFixture gives. Each test sets the shared globals (Airspeed, Altitude, AltitudeBug,
 * FlightRunning, BlinkPhase and Settings) and calls a tape function. It then checks pixels against
 * colours worked out from the settings, or against reference frames drawn with the kit's own
 * primitives. Two oracle functions in this file redraw the tapes by walking every whole value.
 * Exhaustive sweeps check that the shorter walks in the drawing code give identical frames. Tests
 * that draw several cases clear FrameBuffer between cases, so no earlier case leaves pixels
 * behind.
 */
#include <cstdio>

#include "FlightFixture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "screens/AirspeedTape.h"
#include "screens/AltitudeTape.h"
#include "screens/GpsInfoScreen.h"

namespace {

// The helpers repeat the tape's pixel arithmetic, so expected rows follow from the settings
// instead of being fixed numbers.
class AirspeedTapeTest : public FlightFixture {
protected:
  // Pixels of speed v on the tape's scale (the quotient in extended precision, truncated).
  static int Pixels(int v) {
    // Takes the quotient in long double and truncates it, like the oracle's pixelsOf below its
    // clamp, so expected rows match the drawn rows exactly.
    return static_cast<int>(static_cast<long double>(v) / AirspeedTapeScale());
  }
  // The tape position of speed v at the present airspeed: its tick lies on row 260 - p.
  int Position(int v) const {
    // The present airspeed always lands on position 124, which is row 136. For example, at
    // Airspeed 100, v = 100 gives trunc(100/s + 124 - trunc(100/s)) = 124, because the fractional
    // part is below 1.
    return static_cast<int>(static_cast<long double>(v) / AirspeedTapeScale() + 124 -
                            Pixels(Airspeed));
  }
  // The band edge row of speed v at the present airspeed, held to the tape rows.
  int EdgeRow(int v) const {
    // Each pixel of speed above the present airspeed moves the edge one row up from 136. Clamping
    // to rows 26..245 parks limits outside the visible span at the tape's ends, as the oracle's
    // edge lambda does.
    int y = 136 - (Pixels(v) - Pixels(Airspeed));
    return y < 26 ? 26 : y > 245 ? 245 : y;
  }
  // Fill colour around the digits, and the digits in their colour as the kit draws them.
  void ExpectReadout(const char* text, uint8_t fill, uint8_t digits) {
    // Both points are inside the pointer box but clear of the glyphs, so they must show the fill
    // colour.
    EXPECT_EQ(Pixel(60, 120), fill);
    EXPECT_EQ(Pixel(52, 150), fill);
    // Only whether a pixel is lit in this reference is used, so the ink colour passed here does
    // not matter.
    const auto glyphs = Reference([=] { DrawFixedText(53, 122, text, 30, 15); });
    int lit = 0, wrong = 0;
    // Every pixel of the digit box must be the digit colour where a glyph is lit and the fill
    // colour elsewhere.
    for (int y = 122; y <= 153; ++y) {
      for (int x = 53; x <= 120; ++x) {
        const bool on = PixelOf(glyphs.data(), x, y) != 0;
        lit += on;
        wrong += Pixel(x, y) != (on ? digits : fill);
      }
    }
    // Keeps an empty or misplaced text from passing because nothing was drawn to compare.
    EXPECT_GT(lit, 0);
    EXPECT_EQ(wrong, 0) << text;
  }
};

// The speeds lie below, between and above the factory limits, so band edges move across the tape
// and some of them clamp at its ends.
TEST_F(AirspeedTapeTest, BandsAtTheFactoryLimits) {
  for (uint16_t speed : {25, 40, 150, 200}) {
    SCOPED_TRACE(speed);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Airspeed = speed;
    DrawAirspeedTape(TapeReadout::Large);
    const TSettingsRecord& s = Settings;
    // Top to bottom: red above Vne, yellow to Vno, green to Vs1, white to Vs0, red below.
    for (int y = 26; y <= 245; ++y) {
      // Rows 118..154 are hidden by the pointer box and readout.
      if (y >= 118 && y <= 154) continue; // under the pointer box
      uint8_t expected = 0;
      // The white band includes the Vs0 edge row, which matches the oracle's fill order: white
      // from Vs1 to Vs0 is filled after the red below Vs0.
      if (y < EdgeRow(s.Vne))
        expected = ColourRed;
      else if (y < EdgeRow(s.Vno))
        expected = ColourYellow;
      else if (y < EdgeRow(s.Vs1))
        expected = ColourGreen;
      else if (y <= EdgeRow(s.Vs0))
        expected = ColourWhite;
      else
        expected = ColourRed;
      // Two fills meet on these edge rows and the later fill wins, so they are left to the oracle
      // test.
      if (y == EdgeRow(s.Vne) || y == EdgeRow(s.Vno) || y == EdgeRow(s.Vs1)) continue;
      // Both the major and minor ticks reach column 38 and run across column 42, so a lit column
      // 38 marks a row to skip.
      if (Pixel(38, y) == ColourWhite) continue; // a scale tick crosses the bands here
      EXPECT_EQ(Pixel(42, y), expected) << "row " << y;
      // The flap arc: white in the narrow column from Vfe to Vs1.
      if (y > EdgeRow(s.Vfe) && y < EdgeRow(s.Vs1)) {
        EXPECT_EQ(Pixel(46, y), ColourWhite) << y;
      }
    }
  }
}

TEST_F(AirspeedTapeTest, ScaleLabelsAndTicks) {
  Airspeed = 100;
  DrawAirspeedTape(TapeReadout::Large);
  // 100 sits on row 136 (its position 124), its label's top at 130.
  ASSERT_EQ(Position(100), 124);
  // A speed's tick sits on row 260 - p and its label's top on row 254 - p, six rows higher.
  const int p110 = Position(110);
  EXPECT_TRUE(
      ShowsDrawing([] { DrawDigits16ClipRows(3, 130, "100", 15, 27, 244); }, 0, 128, 34, 147));
  EXPECT_TRUE(ShowsDrawing([=] { DrawDigits16ClipRows(3, 254 - p110, "110", 15, 27, 244); }, 0,
                           254 - p110, 34, 254 - p110 + 15));
  // A multiple of 10 gets a long tick from column 35. Only the part left of the bands at column 40
  // is checked.
  EXPECT_TRUE(AllColour(ColourWhite, 35, 260 - p110, 39, 260 - p110));
  const int p105 = Position(105);
  // A multiple of 5 gets a short tick starting at column 38, so column 37 stays dark.
  EXPECT_TRUE(AllColour(ColourWhite, 38, 260 - p105, 39, 260 - p105));
  EXPECT_EQ(Pixel(37, 260 - p105), 0);
  // The present speed's own major tick lies on row 136, at position 124.
  EXPECT_TRUE(AllColour(ColourWhite, 35, 136, 42, 136));
}

// Readout rules, as in the oracle: above Vne, or below Vs1 while FlightRunning is 1, the box is
// red in blink phase 1 and black in phase 0, with white digits. Above Vno the box is yellow with
// black digits. At 25 with the flight not running, the box stays black.
TEST_F(AirspeedTapeTest, ReadoutColoursAtTheLimits) {
  struct Case {
    uint16_t speed;
    uint8_t running, blink, fill, digits;
    const char* text;
  } cases[] = {
      {150, 0, 1, ColourBlack, ColourWhite, "150"},  {181, 0, 1, ColourYellow, ColourBlack, "181"},
      {220, 0, 1, ColourYellow, ColourBlack, "220"}, {221, 0, 1, ColourRed, ColourWhite, "221"},
      {221, 0, 0, ColourBlack, ColourWhite, "221"},  {25, 0, 1, ColourBlack, ColourWhite, " 25"},
      {25, 1, 1, ColourRed, ColourWhite, " 25"},     {25, 1, 0, ColourBlack, ColourWhite, " 25"},
  };
  for (const Case& c : cases) {
    // Packs the case into one trace number. For example, speed 221, running 0, blink 1 gives
    // 22101.
    SCOPED_TRACE(c.speed * 100 + c.running * 10 + c.blink);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Airspeed = c.speed;
    FlightRunning = c.running;
    BlinkPhase = c.blink;
    DrawAirspeedTape(TapeReadout::Large);
    ExpectReadout(c.text, c.fill, c.digits);
  }
  EXPECT_TRUE(ShowsDrawing([] { DrawText(85, 155, "mph", 8, 0, 15); }, 60, 155, 110, 170));
}

TEST_F(AirspeedTapeTest, SplitReadoutAndUnitFallback) {
  Airspeed = 100;
  // The oracle uses text 0 for any SpeedUnit of 3 or more, and the expected label below is "mph".
  Settings.SpeedUnit = 7; // outside the unit table: the first text
  DrawAirspeedTape(TapeReadout::Compact);
  // The compact readout draws a box edge along row 121 and down column 103, and smaller digits
  // starting at row 127.
  EXPECT_TRUE(AllColour(ColourWhite, 50, 121, 103, 121));
  EXPECT_TRUE(AllColour(ColourWhite, 103, 122, 103, 150));
  EXPECT_EQ(Pixel(121, 118), 0);
  EXPECT_TRUE(ShowsDrawing([] { DrawFixedText(53, 127, "100", 20, 15); }, 53, 127, 100, 150));
  EXPECT_TRUE(ShowsDrawing([] { DrawText(85, 155, "mph", 8, 0, 15); }, 60, 155, 110, 170));
}

// A view of 0 must draw the same frame as a view of 30.
TEST_F(AirspeedTapeTest, ZeroViewDrawsWithTheFactoryView) {
  Airspeed = 90;
  Settings.AsiInView = 30;
  const auto expected = Reference([] { DrawAirspeedTape(TapeReadout::Large); });
  Settings.AsiInView = 0;
  DrawAirspeedTape(TapeReadout::Large);
  EXPECT_TRUE(RegionMatches(expected, 0, 0, 479, 271));
}

// The tape as it was drawn before its walk started at the first visible speed: every whole
// speed from 0 was visited. Kept here as the oracle of the shorter walk.
void DrawAirspeedTapeVisitingEverySpeed(TapeReadout readout) {
  // Clamps the quotient to ±1e6 before the int32 conversion, so a very small scale cannot overflow
  // it.
  auto pixelsOf = [](long double v, float s) {
    const long double p = v / s;
    if (p > 1e6L) return 1000000;
    if (p < -1e6L) return -1000000;
    return static_cast<int32_t>(p);
  };
  FillRectChecker(0, 26, 40, 245, ColourBlack);
  const float s = AirspeedTapeScale();
  const int32_t a = pixelsOf(Airspeed, s);
  auto edge = [&](uint16_t v) {
    int32_t y = 136 - (pixelsOf(v, s) - a);
    if (y < 26) y = 26;
    if (y > 245) y = 245;
    return static_cast<uint16_t>(y);
  };
  const TSettingsRecord& st = Settings;
  // Fill order matters wherever ranges share an edge row, because the later fill overwrites it.
  // The narrow flap arc goes last, over the white band.
  FillRect(40, edge(st.Vs0), 49, 245, ColourRed);
  FillRect(40, edge(st.Vno), 49, edge(st.Vs1), ColourGreen);
  FillRect(40, edge(st.Vne), 49, edge(st.Vno), ColourYellow);
  FillRect(40, 26, 49, edge(st.Vne), ColourRed);
  FillRect(40, edge(st.Vs1), 49, edge(st.Vs0), ColourWhite);
  FillRect(44, edge(st.Vfe), 49, edge(st.Vs1), ColourWhite);
  // Steps by 1 until it reaches a visible multiple of 5, then by 5. The walk stops past AsiSpan or
  // once a position reaches row 0.
  for (int32_t v = 0; v <= st.AsiSpan;) {
    const long double sum = static_cast<long double>(v) / s + 124 - a;
    const int32_t p = sum >= 1e6L ? 1000000 : static_cast<int32_t>(sum);
    if (p >= 260) break;
    // Only positions above 10 (rows below 250) are drawn. Labels go on multiples of 10 and short
    // ticks on the other multiples of 5.
    if (p > 10 && v % 5 == 0) {
      const uint16_t row = static_cast<uint16_t>(260 - p);
      // Ticks stay within rows 26..245. Labels are clipped on their own, to rows 27..244.
      const bool tickRow = 14 < p && p < 235;
      if (v % 10 == 0) {
        if (tickRow) DrawHLine(35, 49, row, ColourWhite);
        char label[12];
        std::snprintf(label, sizeof label, "%3d", static_cast<int>(v));
        DrawDigits16ClipRows(3, static_cast<uint16_t>(254 - p), label, ColourWhite, 27, 244);
      } else if (tickRow) {
        DrawHLine(38, 49, row, ColourWhite);
      }
      v += 5;
    } else {
      ++v;
    }
  }
  char text[8];
  std::snprintf(text, sizeof text, "%3u", static_cast<unsigned>(Airspeed));
  if (Airspeed > st.Vne || (Airspeed < st.Vs1 && FlightRunning == 1)) {
    DrawAirspeedPointerBox(BlinkPhase == 1 ? ColourRed : ColourBlack, readout);
    DrawAirspeedDigits(text, ColourWhite, readout);
  } else if (Airspeed > st.Vno) {
    DrawAirspeedPointerBox(ColourYellow, readout);
    DrawAirspeedDigits(text, ColourBlack, readout);
  } else {
    DrawAirspeedPointerBox(ColourBlack, readout);
    DrawAirspeedDigits(text, ColourWhite, readout);
  }
  DrawText(85, 155, SpeedUnitTexts[st.SpeedUnit < 3 ? st.SpeedUnit : 0], 8, 0, ColourWhite);
}

// Every span and view the setup allows, at speeds across and beyond them, with both
// readouts: the walk from the first visible speed draws what the walk from 0 drew.
TEST_F(AirspeedTapeTest, WalkFromTheFirstVisibleSpeedDrawsWhatTheWholeWalkDrew) {
  // Spans and views at their limits, and speeds past the span (451, 999), for 2 × 8 × 6 × 9 = 864
  // frames.
  int frames = 0;
  for (TapeReadout readout : {TapeReadout::Large, TapeReadout::Compact}) {
    for (uint16_t span : {10, 11, 37, 100, 250, 333, 449, 450}) {
      for (uint8_t view : {10, 17, 30, 55, 99, 100}) {
        Settings.AsiSpan = span;
        Settings.AsiInView = view;
        for (uint16_t speed : {0, 16, 33, 99, 187, 250, 449, 451, 999}) {
          Airspeed = speed;
          // Each frame is drawn into a fresh reference, and the whole frames are compared.
          const auto expected = Reference([=] { DrawAirspeedTapeVisitingEverySpeed(readout); });
          const auto drawn = Reference([=] { DrawAirspeedTape(readout); });
          ASSERT_EQ(drawn, expected) << "span " << span << ", view " << int(view) << ", speed "
                                     << speed << ", readout " << int(readout);
          ++frames;
        }
      }
    }
  }
  // Because ASSERT_EQ returns on the first mismatch, this count shows that every case was reached.
  EXPECT_EQ(frames, 2 * 8 * 6 * 9);
}

class AltitudeTapeTest : public FlightFixture {
protected:
  static constexpr uint16_t X = 347; // full width
  ::testing::AssertionResult Digit20(uint16_t x, uint16_t y, const char* d) {
    // Compares the 16-column digit cell over the readout rows only.
    return ShowsDrawing([=] { DrawFixedText(x, y, d, 20, 15); }, x, 120, x + 15, 152);
  }
  ::testing::AssertionResult Digit30(uint16_t x, uint16_t y, const char* d) {
    return ShowsDrawing([=] { DrawFixedText(x, y, d, 30, 15); }, x, 119, x + 22, 153);
  }
};

// The scale as it was walked before: every whole value from 350 below to 349 above the
// altitude. Kept here as the oracle of the walk over the multiples of 50.
void DrawAltitudeScaleVisitingEveryValue(uint16_t x, TapeReadout readout) {
  const bool full = readout == TapeReadout::Large;
  const int64_t altitude = Altitude;
  const int64_t bug = AltitudeBug;
  const bool bugOn = Settings.AltitudeBugOn == 1;
  // Two feet per row: pos = v/2 + 114 - altitude/2, using C++ division, which truncates toward
  // zero. For example, altitude 1000 and v 1100 give 550 + 114 - 500 = 164, which is row 86.
  const int64_t centre = altitude / 2;
  // Covers every whole value from 350 below to 349 above the altitude.
  for (int64_t v = altitude - 350; v <= altitude + 349;) {
    const int64_t pos = v / 2 + 114 - centre;
    const int64_t r = 250 - pos;
    bool drawnFifty = false;
    // Only positions 1..219 are drawn, and ticks only in 6..214. Labels are clipped to rows
    // 36..244.
    if (0 < pos && pos < 220) {
      const bool tickRow = 5 < pos && pos < 215;
      // Labels go on multiples of 100: five characters in the full readout, or the hundreds in
      // three characters in the compact one, which sits 20 columns further right.
      if (v % 100 == 0) {
        char label[12];
        if (full)
          std::snprintf(label, sizeof label, "%5d", static_cast<int>(v));
        else
          std::snprintf(label, sizeof label, "%3d", static_cast<int>(v / 100));
        DrawDigits16ClipRows(x + (full ? 42 : 62), static_cast<uint16_t>(r - 8), label, ColourWhite,
                             36, 244);
        if (tickRow) DrawHLine(x + 93, x + 106, static_cast<uint16_t>(r), ColourWhite);
      } else if (v % 50 == 0 && tickRow) {
        DrawHLine(x + 100, x + 106, static_cast<uint16_t>(r), ColourWhite);
      }
      drawnFifty = v % 50 == 0;
    }
    // The bug is drawn at its own row only when a walked value equals it exactly and the row lies
    // strictly between 49 and 231.
    if (bugOn && v == bug && 49 < r && r < 231)
      DrawAltitudeBugGlyph(x, ColourYellow, static_cast<uint16_t>(r));
    // Jumps 50 only from a drawn multiple of 50 and only when the bug is more than 49 higher, so
    // the bug's own value is never stepped over. For example, at altitude 1000 with the bug at
    // 1123, the walk steps by 1 from 1100 and reaches 1123.
    v += drawnFifty && bug > v + 49 ? 50 : 1;
  }
  if (bugOn) {
    // A bug beyond +170 or below -187 is parked in cyan at row 50 or row 230.
    if (bug > altitude + 170)
      DrawAltitudeBugGlyph(x, ColourCyan, 50);
    else if (bug < altitude - 187)
      DrawAltitudeBugGlyph(x, ColourCyan, 230);
  }
}

// Altitudes of both signs and at the readout's limits, the bug on, off and all around
// them, with both readouts: the walk over the multiples of 50 draws what the whole walk drew.
TEST_F(AltitudeTapeTest, WalkOverTheMultiplesOfFiftyDrawsWhatTheWholeWalkDrew) {
  // The offsets sit on both sides of each threshold (-188/-187, 170/171, -351/-350, 349/350) at
  // altitudes from -9999 to 99999: 2 × 2 × 13 × 18 = 936 frames.
  int frames = 0;
  for (TapeReadout readout : {TapeReadout::Large, TapeReadout::Compact}) {
    for (uint8_t bugOn : {0, 1}) {
      Settings.AltitudeBugOn = bugOn;
      for (int32_t altitude : {-9999, -351, -350, -149, -1, 0, 1, 49, 50, 99, 1000, 12345, 99999}) {
        for (int32_t offset : {-400, -351, -350, -188, -187, -100, -51, -50, -7, 0, 1, 49, 50, 170,
                               171, 349, 350, 400}) {
          Altitude = altitude;
          AltitudeBug = altitude + offset;
          const auto expected = Reference([=] { DrawAltitudeScaleVisitingEveryValue(X, readout); });
          const auto drawn = Reference([=] { DrawAltitudeScale(X, readout); });
          ASSERT_EQ(drawn, expected) << "altitude " << altitude << ", bug " << AltitudeBug
                                     << ", on " << int(bugOn) << ", readout " << int(readout);
          ++frames;
        }
      }
    }
  }
  EXPECT_EQ(frames, 2 * 2 * 13 * 18);
}

TEST_F(AltitudeTapeTest, StillDigitsAndTheTensDrum) {
  Altitude = 1234;
  DrawAltitudeTape(X, TapeReadout::Large);
  // At 1234, the hundreds digit and the thousands digit stand still, and the ten-thousands cell is
  // blank.
  EXPECT_TRUE(Digit20(X + 49, 127, "2"));
  EXPECT_TRUE(Digit30(X + 26, 122, "1"));
  EXPECT_EQ(CountLit(X + 4, 119, X + 25, 153), 0); // blank ten-thousands
  // Tens drum: off = 34 x 246 / 100 = 83, "20" at 163, "30" at 138, "40" at 113, ...
  EXPECT_TRUE(ShowsDrawing(
      [] {
        // Five drum labels 25 rows apart. For k = 5 the row is 205 - 125 + 83 = 163.
        for (int k = 5; k <= 9; ++k) {
          static const char* labels[] = {"20", "30", "40", "50", "60"};
          DrawDigits24InBand(X + 65, static_cast<uint16_t>(205 - 25 * k + 83), labels[k - 5], 34);
        }
      },
      X + 65, 101, X + 97, 171));
}

TEST_F(AltitudeTapeTest, HigherDigitsRollInTheLastNineUnits) {
  struct Case {
    int32_t altitude;
    int off;
    // A null next digit means that place does not roll: thousands then draws unclipped at row 122,
    // and ten-thousands draws nothing.
    const char *hundreds, *hundredsNext, *thousands, *thousandsNext, *tenK, *tenKNext;
  } cases[] = {
      {1295, 233, "2", "3", "1", nullptr, " ", nullptr},
      {1995, 233, "9", "0", "1", "2", " ", nullptr},
      {9995, 233, "9", "0", "9", "0", " ", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.altitude);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Altitude = c.altitude;
    DrawAltitudeTape(X, TapeReadout::Large);
    EXPECT_TRUE(ShowsDrawing(
        [&] {
          // The leaving digit sits at off - 95 and the arriving digit one drum step (25 rows)
          // higher. With off 233 these are rows 138 and 113.
          DrawDigits24InBand(X + 49, c.off - 95, c.hundreds, 16);
          DrawDigits24InBand(X + 49, c.off - 120, c.hundredsNext, 16);
        },
        X + 49, 119, X + 62, 153));
    EXPECT_TRUE(ShowsDrawing(
        [&] {
          if (c.thousandsNext) {
            DrawFixedTextClipped(X + 26, c.off - 84, c.thousands, 30, 15, 0, 479, 120, 152);
            DrawFixedTextClipped(X + 26, c.off - 121, c.thousandsNext, 30, 15, 0, 479, 120, 152);
          } else {
            DrawFixedText(X + 26, 122, c.thousands, 30, 15);
          }
          if (c.tenKNext)
            DrawFixedTextClipped(X + 4, c.off - 121, c.tenKNext, 30, 15, 0, 479, 120, 152);
        },
        X + 1, 119, X + 48, 153));
  }
}

TEST_F(AltitudeTapeTest, BelowOneHundredTheHundredsShowZero) {
  Altitude = 50;
  DrawAltitudeTape(X, TapeReadout::Large);
  EXPECT_TRUE(Digit20(X + 49, 127, "0"));
}

TEST_F(AltitudeTapeTest, ReadoutHoldsToWhatFiveCharactersShow) {
  Altitude = 123456;
  // Altitudes beyond five characters draw the same digits as 99999 above and -9999 below.
  const auto clamped = Reference([] { DrawAltitudeDigits(X, TapeReadout::Large); });
  Altitude = 99999;
  const auto limit = Reference([] { DrawAltitudeDigits(X, TapeReadout::Large); });
  EXPECT_EQ(clamped, limit);
  Altitude = -1234567;
  const auto negative = Reference([] { DrawAltitudeDigits(X, TapeReadout::Large); });
  Altitude = -9999;
  EXPECT_EQ(negative, Reference([] { DrawAltitudeDigits(X, TapeReadout::Large); }));
  // Negative altitudes draw their tape inside the frame (the fixture checks its end).
  Altitude = -50;
  DrawAltitudeTape(X, TapeReadout::Large);
  // At -50 the hundreds cell shows the minus sign.
  EXPECT_TRUE(Digit20(X + 49, 127, "-"));
}

TEST_F(AltitudeTapeTest, BugOnTheTapeAndParkedAtItsEnds) {
  struct Case {
    int32_t altitude, bug;
    uint8_t colour;
    int row;
  } cases[] = {{1000, 1200, ColourCyan, 50},   {1000, 800, ColourCyan, 230},
               {1000, 1100, ColourYellow, 86}, {1000, 1123, ColourYellow, 75},
               {1000, 1170, ColourYellow, 51}, {1001, 1000, ColourYellow, 136}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bug);
    std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
    Altitude = c.altitude;
    AltitudeBug = c.bug;
    DrawAltitudeTape(X, TapeReadout::Large);
    // Rows 100..172 are behind the readout, so for those cases only the glyph's top pixel is
    // checked.
    if (c.row < 100 || c.row > 172) {
      // Ticks of later values may cross the glyph up to column x + 106; x + 107 is its own.
      EXPECT_TRUE(AllColour(c.colour, X + 107, c.row - 14, X + 107, c.row + 14));
      EXPECT_NE(Pixel(X + 105, c.row), c.colour);
      // The parked cyan glyph is solid on rows -14..-6 and +6..+14, narrows on row -5 and comes to
      // a point at columns 106..107 on its own row.
      if (c.colour == ColourCyan) {
        EXPECT_TRUE(AllColour(c.colour, X + 100, c.row - 14, X + 107, c.row - 6));
        EXPECT_TRUE(AllColour(c.colour, X + 101, c.row - 5, X + 107, c.row - 5));
        EXPECT_NE(Pixel(X + 100, c.row - 5), c.colour);
        EXPECT_TRUE(AllColour(c.colour, X + 106, c.row, X + 107, c.row));
        EXPECT_TRUE(AllColour(c.colour, X + 100, c.row + 6, X + 107, c.row + 14));
      }
    } else {
      EXPECT_EQ(Pixel(X + 107, c.row - 14), c.colour); // the readout covers the rest
    }
  }
  Settings.AltitudeBugOn = 0;
  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  DrawAltitudeTape(X, TapeReadout::Large);
  // With the bug off, no yellow or cyan is drawn anywhere in the frame.
  EXPECT_EQ(CountColour(ColourYellow) + CountColour(ColourCyan), 0);
}

TEST_F(AltitudeTapeTest, LabelsAndTicks) {
  Altitude = 1000;
  DrawAltitudeTape(X, TapeReadout::Large);
  // 1100: pos 550 + 114 - 500 = 164, row 86; 1050: row 111.
  EXPECT_TRUE(ShowsDrawing([] { DrawDigits16ClipRows(X + 42, 78, " 1100", 15, 36, 244); }, X + 40,
                           78, X + 91, 93));
  // The long tick of 1100 runs from column 93 and the short tick of 1050 from column 100, so
  // column 99 stays dark on row 111.
  EXPECT_TRUE(AllColour(ColourWhite, X + 93, 86, X + 99, 86));
  EXPECT_TRUE(AllColour(ColourWhite, X + 100, 111, X + 106, 111));
  EXPECT_EQ(Pixel(X + 99, 111), 0);
  EXPECT_TRUE(ShowsDrawing([] { DrawText(X + 22, 155, "ft", 8, 0, 15); }, X, 155, X + 44, 170));

  std::fill(FrameBuffer, FrameBuffer + ScreenBytes, 0);
  // The compact tape at x 210 puts its labels 62 columns in, showing the hundreds only.
  DrawAltitudeTape(210, TapeReadout::Compact); // hundreds only
  EXPECT_TRUE(
      ShowsDrawing([] { DrawDigits16ClipRows(272, 78, " 11", 15, 36, 244); }, 270, 78, 302, 93));
  EXPECT_TRUE(ShowsDrawing([] { DrawFixedText(259, 127, "0", 20, 15); }, 259, 122, 271, 150));
}

} // namespace
