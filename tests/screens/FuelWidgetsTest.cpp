// The fuel area by fuel-system type, the tank readouts and the fuel text formatters.
#include <cstring>

#include "screens/FuelWidgets.h"
#include "support/ParamNames.h"
#include "tests/screens/EngineFixture.h"

namespace {

// Fixture for every test here: the base SetUp runs first, then these fields are overwritten so
// each test starts from the same flows, levels, tank sizes and unit settings whatever the base
// left behind.
class FuelWidgetTest : public EngineScreenTest {
protected:
  void SetUp() override {
    EngineScreenTest::SetUp();
    Settings.FuelUnit = 0;
    Settings.TankLitreResolution = 0;
    Settings.FuelPressureDisplay = 1;
    // Flows are held in tenths. 123 and 45 are expected as "12.3" and "4.5". The cases with flow
    // mode 2 expect their sum, 16.8, and those with flow mode 1 expect flow 1 minus flow 2, 12.3 -
    // 4.5 = 7.8.
    FuelFlow1 = 123, FuelFlow2 = 45;
    Tank1Level = 30, Tank2Level = 20;
    // Both tank records are value-initialised before the three fields are set, so no other field
    // keeps a value from earlier state.
    Settings.Tank1 = {}, Settings.Tank2 = {};
    Settings.Tank1.Size = Settings.Tank2.Size = 45;
    Settings.Tank1.LowAlarm = Settings.Tank2.LowAlarm = 5;
    // LowLevelHighlights depends on these thresholds. Level 10 is plain, 9 is below the caution
    // value, 5 equals the alarm value and still gets the caution box, and 4 is below the alarm
    // value.
    Settings.Tank1.LowCaution = Settings.Tank2.LowCaution = 10;
  }
};

// What each type shows at its places: up to three texts (x, y, text, size, align).
constexpr EngineArea Page = EngineArea::Page, Column = EngineArea::Column;
// One row of the parameter table: the fuel-system type, the area, the three settings under test
// and up to three expected texts. Trailing texts left out of an initialiser are zeroed, so their
// pointer is null and the loop below skips them.
struct FuelCase {
  uint8_t type;
  EngineArea area;
  uint8_t flowMode, flow1On, tank1Mode;
  struct Text {
    int x, y;
    const char* text;
    int size, align;
  } texts[3];
};

// Gtest picks up this overload to name the parameter in failure output instead of dumping its
// bytes.
void PrintTo(const FuelCase& c, std::ostream* os) {
  *os << "type " << int(c.type) << (c.area == Page ? " page" : " column") << " flow mode "
      << int(c.flowMode) << " flow1 " << int(c.flow1On) << " tank1 mode " << int(c.tank1Mode);
}

class FuelAreaTest : public FuelWidgetTest, public ::testing::WithParamInterface<FuelCase> {};

// Sets the type and settings, draws the area once and checks every listed text at its place, size,
// alignment and colour.
TEST_P(FuelAreaTest, TypeShowsItsFlowsAndTanks) {
  const FuelCase& c = GetParam();
  FuelSystemType = c.type;
  Settings.FlowMode = c.flowMode;
  Settings.Flow1On = c.flow1On;
  Settings.Tank1Mode = c.tank1Mode;
  DrawFuelPanel(c.area);
  for (const auto& t : c.texts) {
    if (t.text == nullptr) continue;
    // The expected colour is chosen from the text's first character. Letters sort above '9', so
    // labels such as "FUEL" are light grey. Digits, '.' and '-' sort below it, so values such as
    // "12.3" or "-3.0" are white.
    const uint8_t colour = t.text[0] > '9' ? ColourLightGrey : ColourWhite;
    EXPECT_TRUE(ShowsText(t.x, t.y, t.text, t.size, t.align, colour))
        << "type " << int(c.type) << (c.area == Page ? " page" : " column") << ": " << t.text;
  }
  // The compact widgets stay inside the column's fuel rows.
  if (c.area == Column) {
    // The two rectangles cover everything except x 340..479, y 115..271, so a column widget
    // lighting any pixel outside that block fails here.
    EXPECT_EQ(CountLit(0, 0, 339, 271) + CountLit(340, 0, 479, 114), 0);
  }
}

// Type 9 has no column row, because TypeWithoutWidgetLeavesTheColumnEmpty covers it. On the page,
// type 9 is expected to show only the fuel-pressure label, since FuelPressureDisplay is 1 in
// SetUp.
INSTANTIATE_TEST_SUITE_P(
    Types, FuelAreaTest,
    ::testing::Values(
        FuelCase{0,
                 Page,
                 0,
                 1,
                 0,
                 {{430, 146, "12.3", 20, 2}, {420, 187, "30", 16, 1}, {288, 150, "FUEL", 8, 1}}},
        FuelCase{1, Page, 0, 0, 2, {{430, 146, "4.5", 20, 2}, {420, 187, "20", 16, 1}}},
        FuelCase{
            2,
            Page,
            0,
            0,
            0,
            {{414, 195, "30", 16, 1}, {340, 165, "FUEL LEVEL", 8, 0}, {435, 165, "LITRES", 8, 0}}},
        FuelCase{3, Page, 0, 0, 2, {{414, 195, "20", 16, 1}}},
        FuelCase{4,
                 Page,
                 0,
                 0,
                 0,
                 {{414, 159, "30", 16, 1}, {414, 203, "20", 16, 1}, {288, 211, "FL2", 8, 1}}},
        FuelCase{5, Page, 0, 1, 2, {{415, 201, "12.3", 20, 2}, {380, 170, "FUEL FLOW", 10, 0}}},
        FuelCase{6, Page, 0, 0, 2, {{415, 201, "4.5", 20, 2}, {450, 219, "L/hr", 8, 0}}},
        FuelCase{7,
                 Page,
                 0,
                 1,
                 2,
                 {{420, 155, "12.3", 20, 2}, {420, 200, "4.5", 20, 2}, {290, 200, "FF2", 8, 1}}},
        FuelCase{8,
                 Page,
                 2,
                 1,
                 2,
                 {{420, 147, "16.8", 20, 2}, {380, 186, "12.3", 12, 1}, {380, 216, "4.5", 12, 1}}},
        FuelCase{9, Page, 0, 0, 2, {{380, 185, "FUEL PRESSURE", 8, 0}}},
        FuelCase{10,
                 Page,
                 0,
                 1,
                 0,
                 {{320, 142, "12.3", 16, 0}, {408, 142, "4.5", 16, 0}, {414, 195, "20", 16, 1}}},
        FuelCase{11,
                 Page,
                 1,
                 1,
                 0,
                 {{380, 142, "7.8", 16, 0}, {414, 167, "30", 16, 1}, {414, 194, "20", 16, 1}}},
        FuelCase{12, Page, 1, 1, 0, {{430, 146, "7.8", 20, 2}, {420, 187, "30", 16, 1}}},
        FuelCase{13, Page, 2, 1, 2, {{430, 146, "16.8", 20, 2}, {420, 187, "20", 16, 1}}},
        FuelCase{14, Page, 0, 0, 0, {{380, 142, "4.5", 16, 0}}},
        FuelCase{0,
                 Column,
                 0,
                 1,
                 0,
                 {{440, 122, "12.3", 16, 2}, {435, 154, "30", 10, 1}, {342, 133, "FF", 8, 1}}},
        FuelCase{1, Column, 0, 0, 2, {{440, 122, "4.5", 16, 2}, {435, 154, "20", 10, 1}}},
        FuelCase{
            2,
            Column,
            0,
            0,
            0,
            {{435, 138, "30", 10, 1}, {410, 119, "FUEL LEVEL", 8, 0}, {410, 161, "LITRES", 8, 0}}},
        FuelCase{3, Column, 0, 0, 2, {{435, 138, "20", 10, 1}}},
        FuelCase{4,
                 Column,
                 0,
                 0,
                 0,
                 {{435, 122, "30", 10, 1}, {435, 154, "20", 10, 1}, {350, 141, "LITRES", 8, 1}}},
        FuelCase{5, Column, 0, 1, 2, {{435, 143, "12.3", 16, 2}, {410, 125, "FUEL FLOW", 8, 0}}},
        FuelCase{6, Column, 0, 0, 2, {{435, 143, "4.5", 16, 2}}},
        FuelCase{7,
                 Column,
                 0,
                 1,
                 2,
                 {{445, 125, "12.3", 12, 2}, {445, 150, "4.5", 12, 2}, {345, 155, "FF2", 8, 1}}},
        FuelCase{8,
                 Column,
                 1,
                 1,
                 2,
                 {{440, 117, "7.8", 16, 2}, {415, 148, "12.3", 8, 1}, {415, 163, "4.5", 8, 1}}},
        FuelCase{10,
                 Column,
                 0,
                 1,
                 0,
                 {{368, 116, "12.3", 10, 0}, {424, 116, "4.5", 10, 0}, {435, 158, "20", 10, 1}}},
        FuelCase{11,
                 Column,
                 2,
                 1,
                 0,
                 {{400, 116, "16.8", 10, 0}, {435, 137, "30", 10, 1}, {435, 158, "20", 10, 1}}},
        FuelCase{12, Column, 1, 1, 0, {{440, 122, "7.8", 16, 2}, {435, 154, "30", 10, 1}}},
        FuelCase{13, Column, 1, 1, 2, {{440, 122, "7.8", 16, 2}, {435, 154, "20", 10, 1}}},
        FuelCase{14, Column, 0, 1, 1, {{400, 116, "12.3", 10, 0}}}),
    PrintedName());

// All three types are drawn before one check, so a single lit pixel from any of them fails the
// test.
TEST_F(FuelWidgetTest, TypeWithoutWidgetLeavesTheColumnEmpty) {
  for (uint8_t type : {9, 15, 200}) {
    FuelSystemType = type;
    DrawFuelPanel(Column);
  }
  EXPECT_EQ(CountLit(), 0);
  // On the engine page only the fuel-pressure bar, and that only while it is switched on.
  Settings.FuelPressureDisplay = 0;
  // FuelSystemType is still 200 here, the loop's last value, and the pressure display is now off.
  DrawFuelPanel(Page);
  EXPECT_EQ(CountLit(), 0);
}

// Blink phase 1 must show the red box with white "FAIL". Phase 0 must leave that area dark while
// the tank bar is still painted green.
TEST_F(FuelWidgetTest, FailedSenderBlinksRedFail) {
  Tank1SenderFault = 1;
  BlinkPhase = 1;
  DrawFuelFlowTankLarge();
  EXPECT_TRUE(ShowsBoxedText(420, 192, "FAIL", 12, 1, ColourRed, ColourWhite, 194, 212));
  // The screen is cleared so the phase-0 checks see only the second draw.
  ClearScreen();
  BlinkPhase = 0;
  DrawFuelFlowTankLarge();
  EXPECT_EQ(CountLit(420, 187, 479, 216), 0);
  // The bar keeps the last level.
  EXPECT_EQ(Pixel(400, 203), ColourGreen);
}

// Rows are level, blink phase, expected box colour (0 for none) and text. Yellow stays for 9 and 5
// in either phase, while red appears for 4 only in phase 1, and phase 0 shows plain white "4".
TEST_F(FuelWidgetTest, LowLevelHighlights) {
  const struct {
    uint16_t level;
    uint8_t blink, box;
    const char* text;
  } cases[] = {{10, 1, 0, "10"},
               {9, 0, ColourYellow, "9"},
               {5, 1, ColourYellow, "5"},
               {4, 1, ColourRed, "4"},
               {4, 0, 0, "4"}};
  for (const auto& c : cases) {
    ClearScreen();
    Tank1Level = c.level;
    BlinkPhase = c.blink;
    DrawFuelFlowTankCompact();
    if (c.box == 0) {
      EXPECT_TRUE(ShowsText(435, 154, c.text, 10, 1, ColourWhite)) << c.text;
      EXPECT_EQ(CountColour(ColourRed, 430, 156, 479, 174), 0) << c.text;
      EXPECT_EQ(CountColour(ColourYellow, 430, 156, 479, 174), 0) << c.text;
    } else {
      EXPECT_TRUE(ShowsBoxedText(435, 154, c.text, 10, 1, c.box,
                                 c.box == ColourRed ? ColourWhite : ColourBlack, 156, 174))
          << c.text;
    }
  }
}

// Type 12 with flow mode 1 marks tank 1 "CALC" while Tank1Mode is 1, and not after it returns to
// 0.
TEST_F(FuelWidgetTest, CalculatedTankIsMarked) {
  FuelSystemType = 12;
  Settings.FlowMode = 1;
  Settings.Tank1Mode = 1;
  DrawFuelPanel(Page);
  EXPECT_TRUE(ShowsLabel(362, 195, "CALC", 0));
  ClearScreen();
  Settings.Tank1Mode = 0;
  DrawFuelPanel(Page);
  EXPECT_FALSE(ShowsLabel(362, 195, "CALC", 0));
}

// Flow mode 1 subtracts: 20 - 50 = -30 tenths, expected as "-3.0" rather than an absolute value.
TEST_F(FuelWidgetTest, DifferentialFlowKeepsItsSign) {
  FuelSystemType = 8;
  Settings.FlowMode = 1;
  FuelFlow1 = 20, FuelFlow2 = 50;
  DrawFuelPanel(Column);
  EXPECT_TRUE(ShowsText(440, 117, "-3.0", 16, 2, ColourWhite));
}

// A tank of size 0 must leave the bar's rectangle unlit instead of drawing a scaled bar.
TEST_F(FuelWidgetTest, TankOfSizeZeroShowsNoBar) {
  Settings.Tank1.Size = 0;
  DrawFuelFlowTankCompact();
  EXPECT_EQ(CountLit(368, 155, 427, 174), 0);
}

// FormatTankQuantity(text, 37): unit 0 gives "37" at resolution 0 and "3.7" at resolution 1. Unit
// 1 gives "3.7" at either resolution, and unit 4 gives "37".
TEST_F(FuelWidgetTest, TankQuantityAndUnitLetter) {
  char text[TankTextSize];
  const struct {
    uint8_t unit, resolution;
    const char* text;
  } cases[] = {{0, 0, "37"}, {0, 1, "3.7"}, {1, 0, "3.7"}, {1, 1, "3.7"}, {4, 0, "37"}};
  for (const auto& c : cases) {
    Settings.FuelUnit = c.unit, Settings.TankLitreResolution = c.resolution;
    FormatTankQuantity(text, 37);
    EXPECT_STREQ(text, c.text);
  }
  // GetFuelUnitLetter appends to the text already in the buffer, so a value is copied in first.
  // Unit 3 adds 'G' and unit 2 adds 'L'.
  std::strcpy(text, "12.5");
  Settings.FuelUnit = 3;
  GetFuelUnitLetter(text);
  EXPECT_STREQ(text, "12.5G");
  std::strcpy(text, "12");
  Settings.FuelUnit = 2;
  GetFuelUnitLetter(text);
  EXPECT_STREQ(text, "12L");
}

} // namespace
