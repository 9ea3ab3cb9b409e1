// The EGT and CHT bar graphs: bars, peaks, limit lines, highlights, LEAN and CRUISE.
#include "screens/CylinderBars.h"
#include "screens/EngineDisplay.h"
#include "tests/screens/EngineFixture.h"

namespace {

// Four EGT channels on the engine page: the scale 400..850 over 77 rows, bars 58 columns
// wide from x 5 every 62 columns; caution 700, alarm 800.
class CylinderBarsTest : public EngineScreenTest {
protected:
  void SetUp() override {
    EngineScreenTest::SetUp();
    Settings.EgtChannels = 4, Settings.ChtChannels = 0;
    Settings.EgtMode = 0;
    Settings.TemperatureUnit = 0;
    SetEgt({500, 900, 800, 900});
  }
  static void SetEgt(std::initializer_list<int16_t> values) {
    int k = 0;
    for (int16_t v : values) EgtCht[k++] = v;
  }
  static int Left(int k) { return 5 + 62 * k; }
  static int Centre(int k) { return Left(k) + 28; }
  // The first row of the bar's fill at its centre column, 231 when it has none.
  int TopRow(int k) {
    int y = 230;
    while (y > 0 && Pixel(Centre(k), y) != 0 && Pixel(Centre(k), y) != ColourWhite) --y;
    return y + 1;
  }
};

TEST_F(CylinderBarsTest, BarsGrowFromRow230InTheirBandColours) {
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_EQ(TopRow(0), 213); // 500: 17 rows
  EXPECT_EQ(Pixel(Centre(0), 220), ColourGreen);
  EXPECT_EQ(TopRow(1), 153); // beyond the scale: the full 77 rows
  EXPECT_EQ(TopRow(2), 162); // 800: exactly the alarm limit is red
  EXPECT_EQ(Pixel(Centre(2), 200), ColourRed);
  EXPECT_EQ(Pixel(Left(0), 225), ColourGreen);
  EXPECT_EQ(Pixel(Left(0) + 57, 225), ColourGreen);
  EXPECT_EQ(Pixel(Left(0) + 58, 225), 0);
  EXPECT_TRUE(ShowsText(0, 258, "EGT", 8, 1, ColourMagenta));
}

TEST_F(CylinderBarsTest, AboveTheScaleTheBarStopsAtTheTopLimit) {
  const struct {
    int16_t value;
    int top;
  } cases[] = {{300, 231}, {400, 231}, {855, 153}, {870, 150}, {880, 153}, {30000, 153}};
  for (const auto& c : cases) {
    ClearScreen();
    SetEgt({c.value, 500, 500, 500});
    DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
    EXPECT_EQ(TopRow(0), c.top) << c.value;
  }
}

TEST_F(CylinderBarsTest, PeakMarkerAndDottedLimitLines) {
  MinMax.MaxEgtCht[0] = 600;
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_EQ(CountColour(ColourWhite, Left(0), 194, Left(0) + 57, 195), 2 * 58);
  EXPECT_EQ(Pixel(Centre(0), 193), 0);
  // Alarm on row 162, caution on row 179: five columns set of every ten from x 5.
  for (int x : {5, 9, 15, 45}) EXPECT_EQ(Pixel(x, 162), ColourRed) << x;
  for (int x : {10, 14, 20}) EXPECT_EQ(Pixel(x, 162), 0) << x;
  EXPECT_EQ(Pixel(5, 179), ColourYellow);
  EXPECT_EQ(Pixel(12, 179), 0);
}

TEST_F(CylinderBarsTest, HighestModeHighlightsEveryHottestChannel) {
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_TRUE(ShowsBoxedText(Centre(1), 233, "2", 8, 0, ColourMagenta, ColourBlack, 233, 248));
  EXPECT_TRUE(ShowsBoxedText(Centre(3), 233, "4", 8, 0, ColourMagenta, ColourBlack, 233, 248));
  EXPECT_TRUE(ShowsText(Centre(0), 233, "1", 8, 0, ColourLightGrey));
  EXPECT_EQ(CountColour(ColourMagenta, Left(0), 233, Left(1) - 1, 248), 0);
  // The large number shows the value once, boxed red (above the alarm), steadily.
  EXPECT_TRUE(ShowsBoxedText(80, 245, "900", 16, 0, ColourRed, ColourWhite, 250, 271));
}

TEST_F(CylinderBarsTest, LargeNumberTestsStrictlyWhileBarsTestInclusively) {
  SetEgt({800, 500, 500, 500});
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_EQ(Pixel(Centre(0), 200), ColourRed);
  EXPECT_TRUE(ShowsBoxedText(80, 245, "800", 16, 0, ColourYellow, ColourBlack, 250, 271));
  ClearScreen();
  SetEgt({700, 500, 500, 500});
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_EQ(CountColour(ColourYellow, 0, 250, 245, 271), 0);
}

TEST_F(CylinderBarsTest, ScanningFollowsTheScanChannel) {
  Settings.EgtMode = 1;
  EgtScanChannel = 2;
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_TRUE(ShowsBoxedText(Centre(2), 233, "3", 8, 0, ColourMagenta, ColourBlack, 233, 248));
  EXPECT_EQ(CountColour(ColourMagenta, Left(0), 233, Left(2) - 1, 248), 0);
  EXPECT_TRUE(ShowsBoxedText(80, 245, "800", 16, 0, ColourYellow, ColourBlack, 250, 271));
  // A scan channel outside the group falls back to its first channel.
  ClearScreen();
  EgtScanChannel = 9;
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_TRUE(ShowsBoxedText(Centre(0), 233, "1", 8, 0, ColourMagenta, ColourBlack, 233, 248));
}

TEST_F(CylinderBarsTest, LeanShowsTemperaturesThenDifferencesAndPeakOrder) {
  LeanMode = 1;
  SetEgt({705, 710, 690, 700});
  EgtPeakOrder[1] = 2, EgtDelta[1] = -12;
  BlinkPhase = 0;
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_TRUE(ShowsText(Centre(0), 145, "705", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(Centre(1), 157, "-12", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(Centre(1) + 1, 232, "2", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(0, 246, "LEAN", 8, 1, ColourWhite));
  EXPECT_TRUE(ShowsBoxedText(90, 245, "710", 16, 0, ColourYellow, ColourBlack, 250, 271));
  // 57 rows for the scale: 705 is 38 rows high; no channel numbers.
  EXPECT_EQ(TopRow(0), 192);
  EXPECT_EQ(CountColour(ColourLightGrey, 0, 233, 245, 243), 0);
  ClearScreen();
  BlinkPhase = 1;
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_EQ(CountLit(0, 246, 30, 271), 0); // the caption flashes
}

TEST_F(CylinderBarsTest, CruiseDrawsDeviationBars) {
  CruiseMode = 1;
  EgtDelta[0] = -100, EgtDelta[1] = 300;
  BlinkPhase = 0;
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  // Bars 58 columns wide from x 10 every 61 columns; 30 rows per 200 degrees C.
  EXPECT_EQ(Pixel(30, 217), ColourCyan);
  EXPECT_EQ(Pixel(30, 218), 0);
  EXPECT_EQ(Pixel(90, 172), ColourCyan);
  EXPECT_EQ(Pixel(90, 171), 0);
  EXPECT_EQ(Pixel(0, 202), ColourLightGrey);
  EXPECT_EQ(Pixel(5, 202), 0);
  EXPECT_TRUE(ShowsText(38, 145, "-100", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(38, 233, "1", 8, 0, ColourLightGrey));
  EXPECT_TRUE(ShowsText(135, 245, "CRUISE", 8, 0, ColourWhite));
  EXPECT_TRUE(ShowsText(55, 245, "900", 16, 0, ColourWhite));
  ClearScreen();
  Settings.TemperatureUnit = 1; // 30 rows per 400 degrees F
  DrawEgtBlock(0, 2450, 0, 4, EngineArea::Page);
  EXPECT_EQ(Pixel(30, 209), ColourCyan);
  EXPECT_EQ(Pixel(30, 210), 0);
}

TEST_F(CylinderBarsTest, ChtBesideTheEgtBarsAndAloneOnThePage) {
  Settings.EgtChannels = 0, Settings.ChtChannels = 4;
  Settings.ChtDisplayMin = 0, Settings.ChtDisplayMax = 150;
  Settings.ChtMode = 0;
  SetEgt({100, 110, 120, 90});
  DrawChtBlockSmall();
  EXPECT_TRUE(ShowsText(0, 258, "CHT", 8, 1, ColourCyan));
  EXPECT_TRUE(ShowsBoxedText(80, 245, "120", 16, 0, ColourYellow, ColourBlack, 250, 271));
  ClearScreen();
  Settings.EgtChannels = 2, Settings.ChtChannels = 2;
  DrawChtBlockSmall();
  EXPECT_TRUE(ShowsText(140, 258, "CHT", 8, 1, ColourCyan));
  EXPECT_TRUE(ShowsBoxedText(220, 245, "120", 16, 0, ColourYellow, ColourBlack, 250, 271));
  // The CHT bars stand right of the EGT area (122 columns).
  EXPECT_EQ(CountLit(0, 150, 121, 230), 0);
  EXPECT_GT(CountColour(ColourGreen, 122, 150, 279, 230), 0);
}

TEST_F(CylinderBarsTest, TwelveChannelsInTheColumnStayInsideTheFrame) {
  for (int group = 0; group < 2; ++group) {
    ClearScreen();
    Settings.EgtChannels = group == 0 ? 12 : 0;
    Settings.ChtChannels = group == 0 ? 0 : 12;
    Settings.ChtDisplayMax = 150;
    for (int k = 0; k < 12; ++k) EgtCht[k] = 30000, MinMax.MaxEgtCht[k] = 30000;
    DrawEmsColumn();
    EXPECT_EQ(CountLit(0, 1, 339, 271), 0) << "group " << group;
    EXPECT_EQ(Pixel(479, 200), ColourRed) << "group " << group;
  }
}

TEST_F(CylinderBarsTest, MoreChannelsThanInputsAreCut) {
  Settings.EgtChannels = 200, Settings.ChtChannels = 200;
  EXPECT_EQ(EgtCount(), 12);
  EXPECT_EQ(ChtCount(), 0);
  Settings.EgtChannels = 8;
  EXPECT_EQ(ChtCount(), 4);
  DrawEmsDisplay(); // reads no channel past the twelve (checked by the sanitizers)
}

} // namespace
