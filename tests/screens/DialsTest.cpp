// The arc dials of manifold pressure and RPM 1, the twin RPM dial and the RPM readouts.
#include "display/Trig.h"
#include "screens/EngineReadouts.h"
#include "screens/RpmGauges.h"
#include "tests/screens/EngineFixture.h"

namespace {

class DialTest : public EngineScreenTest {
protected:
  void SetUp() override {
    EngineScreenTest::SetUp();
    Settings.Rpm1DisplayMin = 0, Settings.Rpm1DisplayMax = 6000;
    Settings.Rpm1LowAlarm = 500, Settings.Rpm1LowCaution = 1000;
    Settings.Rpm1HighCaution = 5000, Settings.Rpm1HighAlarm = 5500;
  }
  // A needle at a whole-degree angle: white to the band, black across it; mirror -1
  // reflects x.
  static void DrawNeedle(int cx, int cy, int hub, int inner, int angle, int mirror = 1,
                         int radius = 60) {
    const float c = CosDeg(angle), s = SinDeg(angle);
    auto x = [&](int r) { return cx + mirror * int(c * r); };
    auto y = [&](int r) { return cy + int(s * r); };
    DrawThickLine(x(hub), y(hub), x(inner), y(inner), ColourWhite);
    DrawThickLine(x(inner), y(inner), x(radius), y(radius), ColourBlack);
  }
};

TEST_F(DialTest, RpmNeedleFollowsTheValueAndStopsAtTheDialEnds) {
  const struct {
    int32_t rpm;
    int angle;
  } cases[] = {{-500, 150}, {0, 150}, {3000, 230}, {6000, 310}, {99999, 310}};
  for (const auto& c : cases) {
    ClearScreen();
    Rpm1 = c.rpm;
    DrawRpmArc(180, 100, 60, 7, 25);
    EXPECT_TRUE(Shows([&] { DrawNeedle(180, 100, 25, 53, c.angle); })) << c.rpm;
  }
}

TEST_F(DialTest, BandsFollowTheLimitsAndClampToTheDial) {
  Rpm1 = 3000;
  DrawRpmArc(180, 100, 60, 7, 25);
  // Low red from 150 to 150 + 500 / 37.5 = 163 degrees, green from 176 to 283.
  auto bandColour = [&](int angle) {
    return Pixel(180 + int(CosDeg(angle) * 57), 100 + int(SinDeg(angle) * 57));
  };
  EXPECT_EQ(bandColour(155), ColourRed);
  EXPECT_EQ(bandColour(170), ColourYellow);
  EXPECT_EQ(bandColour(200), ColourGreen);
  EXPECT_EQ(bandColour(290), ColourYellow);
  EXPECT_EQ(bandColour(305), ColourRed);
  // Limits outside the scale leave no red band at either end.
  ClearScreen();
  Settings.Rpm1LowAlarm = 0;
  Settings.Rpm1HighAlarm = 90000;
  DrawRpmArc(180, 100, 60, 7, 25);
  EXPECT_EQ(CountColour(ColourRed), 0);
  EXPECT_EQ(bandColour(305), ColourYellow);
}

TEST_F(DialTest, DialWithoutWidthDrawsNothing) {
  Settings.Rpm1DisplayMin = Settings.Rpm1DisplayMax = 3000;
  Rpm1 = 3000;
  DrawRpmArc(180, 100, 60, 7, 25);
  Settings.MapDisplayMin = Settings.MapDisplayMax = 500;
  Settings.MapLowAlarm = Settings.MapLowCaution = 0;
  Settings.MapHighAlarm = Settings.MapHighCaution = 2000;
  Settings.MapUnit = 0;
  Map = 500;
  DrawMapGauge(61, 100, 60, 7, 37, 123, 76, 85, 25, 80, 123);
  // Only the MAP texts: nothing of a dial.
  EXPECT_EQ(CountLit(0, 30, 479, 84), 0);
  EXPECT_TRUE(ShowsText(76, 85, "500", 16, 0, ColourWhite));
}

TEST_F(DialTest, MapGaugeTextsAndHighlight) {
  Settings.MapUnit = 1;
  Settings.MapDisplayMin = 100, Settings.MapDisplayMax = 350;
  Settings.MapLowAlarm = 120, Settings.MapLowCaution = 150;
  Settings.MapHighCaution = 300, Settings.MapHighAlarm = 320;
  Map = 310;
  DrawMapGauge(61, 100, 60, 7, 37, 123, 76, 85, 25, 80, 123);
  EXPECT_TRUE(ShowsLabel(37, 123, "MAP", 1));
  EXPECT_TRUE(ShowsBoxedText(76, 85, "31.0", 16, 0, ColourYellow, ColourBlack, 87, 114));
  EXPECT_TRUE(ShowsLabel(80, 123, "\"Hg", 1));
}

TEST_F(DialTest, TwinDialsFaceEachOther) {
  Settings.Rpm2DisplayMode = 0;
  Settings.Rpm2Label = 0;
  Settings.Rpm2DisplayMin = 0, Settings.Rpm2DisplayMax = 600;
  Settings.Rpm2LowAlarm = 0, Settings.Rpm2LowCaution = 0;
  Settings.Rpm2HighCaution = 600, Settings.Rpm2HighAlarm = 600;
  Rpm1 = 99999; // above the scale: the top of the left dial
  Rpm2 = -1;    // below: the bottom of the right dial
  DrawTwinRpmDial();
  EXPECT_TRUE(Shows([] { DrawNeedle(62, 90, 25, 53, 240, -1); }));
  EXPECT_TRUE(Shows([] { DrawNeedle(188, 90, 25, 53, 120); }));
  // The RPM 1 band lies right of its centre, the RPM 2 band left of its own.
  EXPECT_NE(Pixel(62 + 57, 90), 0);
  EXPECT_NE(Pixel(188 - 57, 90), 0);
  EXPECT_TRUE(ShowsText(207, 75, "-1", 16, 0, ColourWhite));
  EXPECT_TRUE(ShowsLabel(207, 39, "ENGINE", 0));
  EXPECT_TRUE(ShowsLabel(39, 52, "RPM", 0));
}

TEST_F(DialTest, PercentModeShowsPercentButHighlightsOnRpm) {
  Settings.Rpm1DisplayMode = 1;
  Rpm1 = 5600, Rpm1Percent = 93;
  BlinkPhase = 1;
  DrawRpm1Readout(200, 85, 200, 129, 0, EngineArea::Page);
  EXPECT_TRUE(ShowsBoxedText(200, 85, "93", 16, 0, ColourRed, ColourWhite, 87, 114, 1));
  EXPECT_TRUE(ShowsLabel(200, 116, "ENGINE", 0));
  EXPECT_TRUE(ShowsLabel(200, 129, "RPM %", 0));
  ClearScreen();
  BlinkPhase = 0;
  DrawRpm1Readout(200, 85, 200, 129, 0, EngineArea::Page);
  EXPECT_EQ(CountColour(ColourRed) + CountColour(ColourYellow), 0);
}

TEST_F(DialTest, ColumnLabelsStandBesideTheValue) {
  Settings.Rpm1Label = 3;
  Rpm1 = 2400;
  DrawRpm1Readout(436, 23, 420, 3, 0, EngineArea::Column);
  EXPECT_TRUE(ShowsLabel(420, 9, "RPM", 1));
  EXPECT_TRUE(ShowsText(436, 23, "2400", 16, 0, ColourWhite));
  ClearScreen();
  DrawRpm1Readout(479, 0, 343, 8, 2, EngineArea::Column);
  EXPECT_TRUE(ShowsLabel(343, 2, "LEFT", 1));
  EXPECT_TRUE(ShowsLabel(343, 14, "RPM", 1));
  ClearScreen();
  Settings.Rpm2DisplayMode = 0; // with RPM 2 shown only the engine label, higher up
  DrawRpm1Readout(479, 0, 343, 20, 2, EngineArea::Column);
  EXPECT_TRUE(ShowsLabel(343, 10, "LEFT", 1));
  EXPECT_EQ(CountLit(343, 26, 400, 40), 0);
  // A label setting outside the table shows entry 0.
  EXPECT_STREQ(EngineLabelName(200), "ENGINE");
}

} // namespace
