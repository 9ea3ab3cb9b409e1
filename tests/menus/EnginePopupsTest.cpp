// MIN/MAX, BACKLIGHT, LEAN and CRUISE MODE, FUEL TOTALS and FUEL REFILL from power-on
// through the headless driver: their keys, texts, countdown rule and the state they leave.
#include <gtest/gtest.h>

#include <cstdio>

#include "PopupScript.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "instrument/MinMax.h"
#include "instrument/SettingsRecord.h"
#include "menus/EnginePopups.h"
#include "support/ParamNames.h"

namespace {

// These are palette indices: Grey for labels, White for values and outlines, Red for titles,
// highlights and bars.
constexpr uint8_t Grey = 250, White = 15, Red = 247;

class EnginePopupsTest : public PopupScript {
protected:
  // Menu key, "-" from EXIT round to the row, push.
  PopupScript& OpenRow(int row) {
    Key(6);
    // The loop presses "-" row + 1 times, starting from EXIT. For example, OpenRow(1) presses it
    // twice: EXIT to MENU, then MENU to BACKLIGHT.
    for (int i = 0; i <= row; ++i) Key(8);
    return Key(6);
  }
  static void ExpectBottomBar(const char* title, const char* k2) {
    // Only the strip from (0,250) to (370,271) is compared. This covers the title and keys 1 and
    // 2, with keys 3 to 6 blank.
    EXPECT_TRUE(
        RegionShows([&] { DrawBottomBar(title, "EXIT", k2, "", "", ""); }, 0, 250, 370, 271));
  }
  // The pop-up is open and stays so across fifteen one-second steps: it re-arms every pass.
  PopupScript& ExpectStaysOpen(PageFunction popup) {
    // Fifteen seconds is longer than the countdown of 10 the pop-up starts with. A countdown that
    // was not re-armed would have closed the pop-up before the check.
    for (int i = 0; i < 15; ++i) Ticks(10).Frames(1);
    return Then([popup] {
      EXPECT_EQ(PopupB, popup);
      EXPECT_EQ(PopupBCountdown, 10);
    });
  }
};

TEST_F(EnginePopupsTest, BacklightStepsByTwoWithinItsRangeAndStaysOpen) {
  Start([] { Settings.Backlight = 28; });
  OpenRow(1).Then([] {
    EXPECT_EQ(PopupB, ShowBacklightPopup);
    EXPECT_TRUE(RegionShows(
        [] {
          FillRect(150, 80, 330, 190, 0);
          DrawRect(150, 80, 330, 190, White);
          DrawText(240, 85, "USE THE ROTARY", 8, 0, White);
          DrawText(240, 105, "CONTROL TO ADJUST", 8, 0, White);
          DrawText(240, 125, "THE BACKLIGHT", 8, 0, White);
          // The bar is 5 pixels per backlight step, so 28 gives 140 pixels, ending at x 302. The
          // outline ends at 317, where a backlight of 31 reaches.
          FillRect(162, 155, 162 + 5 * 28, 170, Red);
          DrawRect(162, 155, 317, 170, White);
        },
        150, 80, 330, 190));
  });
  ExpectStaysOpen(ShowBacklightPopup);
  // "+" adds 2 but stops at 31. In the same way, "-" stops at 2, whether it starts from 3 or is
  // already at 2.
  Key(7).Then([] { EXPECT_EQ(Settings.Backlight, 30); });
  Key(7).Then([] { EXPECT_EQ(Settings.Backlight, 31); });
  Key(7).Then([] { EXPECT_EQ(Settings.Backlight, 31); });
  Then([] { Settings.Backlight = 4; }).Key(8).Then([] { EXPECT_EQ(Settings.Backlight, 2); });
  Then([] { Settings.Backlight = 3; }).Key(8).Then([] { EXPECT_EQ(Settings.Backlight, 2); });
  Key(8).Then([] { EXPECT_EQ(Settings.Backlight, 2); });
  // Key 6 closes the pop-up and fires HookSettingsChanged exactly once.
  Key(6).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
  });
  Run();
}

TEST_F(EnginePopupsTest, BacklightFromARecalledFileIsDrawnAndSteppedWithinItsRange) {
  Start([] { Settings.Backlight = 200; });
  OpenRow(1).Then([] {
    // The bar ends at the outline, not past the box.
    EXPECT_EQ(CountColour(Red, 318, 155, 479, 170), 0);
    EXPECT_GT(CountColour(Red, 310, 156, 316, 169), 0);
  });
  // "-" from 200 gives 29, which is 31 - 2, so the value is first brought back within its range.
  Key(8).Then([] { EXPECT_EQ(Settings.Backlight, 29); });
  Key(1).Then([] { EXPECT_EQ(PopupBCountdown, 0); });
  Run();
}

TEST_F(EnginePopupsTest, MinMaxListsItsLinesAndResets) {
  Start([] {
    // Six EGT and two CHT channels give eight thermocouple lines. MaxEgtCht[4] belongs to EGT 5.
    Settings.EgtChannels = 6;
    Settings.ChtChannels = 2;
    MinMax.MaxEgtCht[4] = 777;
  });
  OpenRow(2).Then([] {
    EXPECT_EQ(PopupB, ShowMinMaxPopup);
    ExpectBottomBar("MIN/MAX", "RESET");
    EXPECT_TRUE(Shows([] { DrawText(240, 15, "MIN/MAX", 10, 0, Red); }));
    EXPECT_TRUE(Shows([] { DrawText(30, 40, "ALTITUDE (ft):", 8, 1, Grey); }));
    EXPECT_TRUE(Shows([] { DrawText(30, 70, "VOLTS: (V)", 8, 1, Grey); }));
    EXPECT_TRUE(Shows([] {
      char text[16];
      snprintf(text, sizeof text, "%ld", static_cast<long>(MinMax.MaxAltitude));
      DrawText(175, 40, text, 8, 1, White);
    }));
    // Four thermocouple lines a column: EGT 1-4, then EGT 5-6 and CHT 1-2.
    EXPECT_TRUE(Shows([] {
      // The lines are 15 pixels apart, starting at y 155, four to a column. Column one at x 30
      // holds EGT 1 to 4, and column two at x 170 holds EGT 5 and 6 and CHT 1 and 2.
      DrawText(30, 155,
               "EGT 1 (\xB0"
               "C):",
               8, 1, Grey);
    }));
    EXPECT_TRUE(Shows([] {
      DrawText(30, 200,
               "EGT 4 (\xB0"
               "C):",
               8, 1, Grey);
    }));
    EXPECT_TRUE(Shows([] {
      DrawText(170, 155,
               "EGT 5 (\xB0"
               "C):",
               8, 1, Grey);
      DrawText(260, 155, "777", 8, 1, White);
    }));
    EXPECT_TRUE(Shows([] {
      DrawText(170, 185,
               "CHT 1 (\xB0"
               "C):",
               8, 1, Grey);
    }));
    EXPECT_TRUE(Shows([] {
      DrawText(170, 200,
               "CHT 2 (\xB0"
               "C):",
               8, 1, Grey);
    }));
    // With eight lines, no grey label reaches a third column at x 310 or beyond.
    EXPECT_EQ(CountColour(Grey, 310, 155, 400, 215), 0);
    // MaxAltitude is set far from the current altitude, so the reset visibly changes it.
    MinMax.MaxAltitude = 99999;
  });
  ExpectStaysOpen(ShowMinMaxPopup);
  Key(2).Then([] {
    // RESET sets the maximum to the current Altitude, fires HookMinMaxChanged once and keeps the
    // pop-up open.
    EXPECT_EQ(MinMax.MaxAltitude, Altitude);
    EXPECT_EQ(StoreHookCalls[HookMinMaxChanged], 1u);
    EXPECT_EQ(PopupBCountdown, 10);
  });
  // Keys 5 and 6 leave the pop-up as it is. Key 1 closes it.
  Key(5).Key(6).Then([] { EXPECT_EQ(PopupB, ShowMinMaxPopup); });
  Key(1).Then([] { EXPECT_EQ(PopupBCountdown, 0); });
  Run();
}

TEST_F(EnginePopupsTest, MinMaxStopsAtTwelveThermocoupleLines) {
  Start([] {
    Settings.EgtChannels = 10;
    Settings.ChtChannels = 10;
  });
  // 10 EGT plus 10 CHT would give 20 lines, but only twelve are drawn: EGT 1 to 8, then EGT 9 and
  // 10 and CHT 1 and 2 in the column at x 310.
  OpenRow(2).Then([] {
    EXPECT_TRUE(Shows([] {
      DrawText(310, 200,
               "CHT 2 (\xB0"
               "C):",
               8, 1, Grey);
    }));
    // No grey label appears in a fourth column.
    EXPECT_EQ(CountColour(Grey, 450, 155, 479, 215), 0);
  });
  Run();
}

class EngineModePopups : public EnginePopupsTest {
protected:
  // EMS screen without fuel rows: MENU, BACKLIGHT, MIN/MAX, TIMER, CRUISE MODE (4),
  // LEAN MODE (5), START FLIGHT, MARK WAYPT, EXIT.
  void StartOnEms() {
    Start([] {
      // With both flows off and both tanks OFF there are no fuel rows, so CRUISE and LEAN MODE sit
      // at rows 4 and 5.
      Settings.Flow1On = Settings.Flow2On = 0;
      Settings.Tank1Mode = Settings.Tank2Mode = 2;
      Settings.EgtChannels = 4;
      Settings.ChtChannels = 4;
      HomeScreenIndex = 5;
    });
  }
};

TEST_F(EngineModePopups, CruiseThenLeanTakeTheReferences) {
  StartOnEms();
  OpenRow(4).Then([] {
    EXPECT_EQ(PopupB, ShowCruiseModePopup);
    ExpectBottomBar("CRUISE MODE", "ON");
  });
  ExpectStaysOpen(ShowCruiseModePopup);
  Key(3).Then([] { EXPECT_EQ(PopupBCountdown, 10); }); // swallowed
  Key(2).Then([] {
    // ON turns cruise mode on, closes the pop-up and copies each channel's EgtCht into
    // EgtReference.
    EXPECT_EQ(CruiseMode, 1);
    EXPECT_EQ(PopupBCountdown, 0);
    for (int i = 0; i < EngineChannelCount; ++i) EXPECT_EQ(EgtReference[i], EgtCht[i]);
  });
  // Reopened, the pop-up offers OFF, and key 1 leaves without using it.
  OpenRow(4).Then([] { ExpectBottomBar("CRUISE MODE", "OFF"); });
  Key(1);
  // LEAN MODE while cruising: cruise goes off, the lean references and peak order start.
  Then([] {
    // The peak order and counter are given non-zero values, so the reset by LEAN MODE can be seen.
    for (int i = 0; i < EngineChannelCount; ++i) EgtPeakOrder[i] = 5;
    LeanPeakCounter = 9;
  });
  OpenRow(5).Then([] { ExpectBottomBar("LEAN MODE", "ON"); });
  Key(2).Then([] {
    EXPECT_EQ(LeanMode, 1);
    EXPECT_EQ(CruiseMode, 0);
    // Turning lean mode on restarts LeanPeakCounter at 1, clears every peak order and switches
    // cruise mode off.
    EXPECT_EQ(LeanPeakCounter, 1);
    EXPECT_EQ(PopupBCountdown, 0);
    for (int i = 0; i < EngineChannelCount; ++i) {
      EXPECT_EQ(EgtReference[i], EgtCht[i]);
      EXPECT_EQ(EgtPeakOrder[i], 0);
    }
  });
  // The second key 2 turns lean mode off. Key 6 then closes the pop-up without changing the mode.
  OpenRow(5).Key(2).Then([] { EXPECT_EQ(LeanMode, 0); });
  OpenRow(5).Key(6).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(LeanMode, 0);
  });
  Run();
}

class FuelPopups : public EnginePopupsTest {
protected:
  // EFIS/EMS screen: MENU, BACKLIGHT, MIN/MAX, TIMER, FUEL TOTALS (4), FUEL REFILL (5)
  // with a calculated tank.
  void StartOnEfisEms(std::function<void()> fuelSetup) {
    Start([fuelSetup] {
      HomeScreenIndex = 1;
      fuelSetup();
      SelectFuelSystemType(); // as leaving FUEL SETUP does
    });
  }
  // K1 and K2 are the pulse counts a total treats as one shown unit. That is one litre, or one
  // tenth of a gallon as the gallon test notes.
  static uint32_t K1() { return ScaleFuelFactor(Settings.Flow1KFactor); }
  static uint32_t K2() { return ScaleFuelFactor(Settings.Flow2KFactor); }
  // The label is drawn at x 150. The value is drawn at x 220 in the larger font, 13 pixels higher.
  static void ExpectLine(int labelY, const char* label, const char* value) {
    EXPECT_TRUE(Shows([&] { DrawText(150, labelY, label, 8, 1, Grey); })) << label;
    EXPECT_TRUE(Shows([&] { DrawText(220, labelY - 13, value, 16, 1, White); })) << value;
  }
};

TEST_F(FuelPopups, TotalsOfTwoFlowsInTheTallBoxAndReset) {
  StartOnEfisEms([] {
    Settings.Flow2On = 1;
    Settings.Flow2KFactor = 9000;
    Settings.Tank1Mode = Settings.Tank2Mode = 2;
    Settings.FlowMode = 0;
  });
  Then([this] {
    // Two flows in DUAL mode with both tanks OFF give type 7.
    ASSERT_EQ(FuelSystemType, 7);
    FuelUsed1 = K1() * 123;
    // FuelUsed2 is set to 45 units plus K2 - 1 pulses, and the total shows 45. A part-unit is
    // dropped, not rounded.
    FuelUsed2 = K2() * 45 + K2() - 1;
  });
  OpenRow(4).Then([] {
    EXPECT_EQ(PopupB, ShowFuelTotalsPopup);
    ExpectBottomBar("FUEL TOTALS", "RESET");
    EXPECT_TRUE(Shows([] { DrawRect(140, 80, 340, 182, White); }));
    EXPECT_TRUE(Shows([] { DrawText(240, 90, "FUEL TOTALS", 10, 0, Red); }));
    ExpectLine(127, "TOTAL 1:", "123 L");
    ExpectLine(157, "TOTAL 2:", "45 L");
  });
  ExpectStaysOpen(ShowFuelTotalsPopup);
  // RESET clears both used totals and the shown total, fires HookFuelDataChanged and keeps the
  // pop-up open.
  Key(2).Then([] {
    EXPECT_EQ(FuelUsed1, 0u);
    EXPECT_EQ(FuelUsed2, 0u);
    EXPECT_EQ(FuelUsedShown1, 0u);
    EXPECT_GE(StoreHookCalls[HookFuelDataChanged], 1u);
    EXPECT_EQ(PopupBCountdown, 10);
    ExpectLine(127, "TOTAL 1:", "0 L");
  });
  Key(1).Then([] { EXPECT_EQ(PopupBCountdown, 0); });
  Run();
}

TEST_F(FuelPopups, DifferentialTotalBelowZeroIsNegative) {
  StartOnEfisEms([] {
    Settings.Flow2On = 1;
    Settings.Flow2KFactor = 7000;
    Settings.Tank1Mode = Settings.Tank2Mode = 2;
    Settings.FlowMode = 1;
  });
  Then([this] {
    // In DIFFERENTIAL mode the one line shows flow 1 minus flow 2: 10 - 25 = -15. Because there is
    // only one line, the box ends at y 155.
    ASSERT_EQ(FuelSystemType, 8);
    FuelUsed1 = K1() * 10;
    FuelUsed2 = K2() * 25;
  });
  OpenRow(4).Then([] {
    EXPECT_TRUE(Shows([] { DrawRect(140, 80, 340, 155, White); }));
    ExpectLine(127, "TOTAL:", "-15 L");
  });
  Run();
}

TEST_F(FuelPopups, TotalAtTenthLitreResolutionKeepsItsTenths) {
  StartOnEfisEms([] {
    Settings.Tank1Mode = 1;
    Settings.TankLitreResolution = 1;
  });
  Then([this] {
    // One CALCULATED tank with tenth-litre resolution gives type 0. Half of K1 then shows as .5.
    ASSERT_EQ(FuelSystemType, 0);
    FuelUsed1 = K1() * 12 + K1() / 2; // 12.5 litres
  });
  OpenRow(4).Then([] { ExpectLine(127, "TOTAL:", "12.5 L"); });
  Run();
}

TEST_F(FuelPopups, TotalInGallons) {
  StartOnEfisEms([] { Settings.FuelUnit = 1; });
  Then([this] { FuelUsed1 = K1() * 57; }); // pulses x 10 per 0.1 gallon
  OpenRow(4).Then([] { ExpectLine(127, "TOTAL:", "5.7 G"); });
  Run();
}

// The lines of FUEL TOTALS by fuel-system type, with 12 L used by flow 1 and 30 L by flow 2.
struct TotalsCase {
  uint8_t flow1, flow2, flowMode, tank1, tank2;
  uint8_t type;
  const char* label1;
  const char* value1;
  const char* label2; // nullptr: one line
  const char* value2;
};

void PrintTo(const TotalsCase& c, std::ostream* os) {
  *os << "type " << int(c.type) << " flows " << int(c.flow1) << int(c.flow2) << " mode "
      << int(c.flowMode) << " tanks " << int(c.tank1) << int(c.tank2);
}

class FuelTotalsByType : public FuelPopups, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(FuelTotalsByType, ShowTheFlowsOfTheType) {
  // Flow 1 uses 12 units and flow 2 uses 30. A single total shows 12, 30, their sum 42 or their
  // difference -18, depending on the type.
  const TotalsCase c = GetParam();
  StartOnEfisEms([c] {
    Settings.Flow1On = c.flow1;
    Settings.Flow2On = c.flow2;
    Settings.FlowMode = c.flowMode;
    Settings.Tank1Mode = c.tank1;
    Settings.Tank2Mode = c.tank2;
  });
  Then([c] {
    ASSERT_EQ(FuelSystemType, c.type);
    FuelUsed1 = K1() * 12;
    FuelUsed2 = K2() * 30;
  });
  OpenRow(4).Then([c] {
    ASSERT_EQ(PopupB, ShowFuelTotalsPopup);
    // A one-line box ends at y 155 and a two-line box at y 182.
    const int bottom = c.label2 == nullptr ? 155 : 182;
    EXPECT_TRUE(Shows([=] { DrawRect(140, 80, 340, bottom, White); }));
    ExpectLine(127, c.label1, c.value1);
    if (c.label2 != nullptr) {
      ExpectLine(157, c.label2, c.value2);
    } else {
      // With one line, no label may appear where a second line would go.
      for (const char* label : {"TOTAL:", "TOTAL 2:"})
        EXPECT_FALSE(Shows([=] { DrawText(150, 157, label, 8, 1, Grey); })) << label;
    }
  });
  Run();
}

// Tank modes: 0 SENDER, 1 CALCULATED, 2 OFF; flow modes 0 DUAL, 1 DIFFERENTIAL, 2 SUMMATION.
// Type 11 with one sender shows flow 1's total whichever sender is on.
INSTANTIATE_TEST_SUITE_P(
    Types, FuelTotalsByType,
    ::testing::Values(TotalsCase{1, 0, 0, 0, 2, 0, "TOTAL:", "12 L", nullptr, nullptr},
                      TotalsCase{0, 1, 0, 2, 0, 1, "TOTAL:", "30 L", nullptr, nullptr},
                      TotalsCase{1, 0, 0, 2, 2, 5, "TOTAL:", "12 L", nullptr, nullptr},
                      TotalsCase{0, 1, 0, 2, 2, 6, "TOTAL:", "30 L", nullptr, nullptr},
                      TotalsCase{1, 1, 0, 2, 2, 7, "TOTAL 1:", "12 L", "TOTAL 2:", "30 L"},
                      TotalsCase{1, 1, 2, 2, 2, 8, "TOTAL:", "42 L", nullptr, nullptr},
                      TotalsCase{1, 1, 0, 0, 1, 10, "TOTAL 1:", "12 L", "TOTAL 2:", "30 L"},
                      TotalsCase{1, 1, 1, 0, 0, 11, "TOTAL:", "-18 L", nullptr, nullptr},
                      TotalsCase{0, 1, 0, 0, 0, 11, "TOTAL:", "12 L", nullptr, nullptr},
                      TotalsCase{1, 1, 2, 1, 2, 12, "TOTAL:", "42 L", nullptr, nullptr},
                      TotalsCase{1, 1, 1, 2, 0, 13, "TOTAL:", "-18 L", nullptr, nullptr},
                      TotalsCase{1, 0, 0, 1, 0, 14, "TOTAL:", "12 L", nullptr, nullptr},
                      TotalsCase{0, 1, 0, 0, 1, 14, "TOTAL:", "30 L", nullptr, nullptr}),
    PrintedName());

// The entry as drawn: three digits, the selected one red, the unit, and the point in the
// layouts of tenths.
void DrawTankEntry(const char* line3, const char digits[4], int selected, bool tenths,
                   const char* unit) {
  FillRect(125, 80, 355, 190, 0);
  DrawRect(125, 80, 355, 190, White);
  DrawText(240, 85, "USE THE ROTARY", 8, 0, White);
  DrawText(240, 105, "CONTROL TO MANUALLY", 8, 0, White);
  DrawText(240, 125, line3, 8, 0, White);
  const char d0[2] = {digits[0], 0}, d1[2] = {digits[1], 0}, d2[2] = {digits[2], 0};
  auto colour = [selected](int i) { return static_cast<uint8_t>(i == selected ? Red : White); };
  // The tenths layout moves the first two digits 10 pixels left and puts the point at x 243
  // between digits two and three.
  if (tenths) {
    DrawText(204, 150, d0, 16, 1, colour(0));
    DrawText(230, 150, d1, 16, 0, colour(1));
    DrawText(243, 150, ".", 16, 0, White);
    DrawText(250, 150, d2, 16, 1, colour(2));
  } else {
    DrawText(214, 150, d0, 16, 1, colour(0));
    DrawText(240, 150, d1, 16, 0, colour(1));
    DrawText(250, 150, d2, 16, 1, colour(2));
  }
  DrawText(280, 157, unit, 12, 1, White);
}

TEST_F(FuelPopups, RefillOpensOnTheLevelSoAnAcceptKeepsTheTank) {
  StartOnEfisEms([] {
    Settings.Tank1Mode = 1;
    Settings.Tank1.Size = 100;
  });
  // One frame lets Tank1Level be worked out from FuelRemaining1 before the pop-up opens.
  Then([this] { FuelRemaining1 = static_cast<int32_t>(K1() * 57); });
  Frames(1);
  OpenRow(5).Then([] {
    EXPECT_EQ(PopupB, ShowTank1FuelPopup);
    // The entry opens on the current level of 57, so accepting it with key 1 writes the same fuel
    // back.
    EXPECT_EQ(Tank1Level, 57);
    EXPECT_EQ(ManualLevel1, 57);
    ExpectBottomBar("TANK 1", "FULL");
    EXPECT_TRUE(RegionShows([] { DrawTankEntry("ENTER YOUR FUEL LEVEL 1", "057", 0, false, "L"); },
                            125, 80, 355, 190));
  });
  ExpectStaysOpen(ShowTank1FuelPopup);
  Key(1).Then([this] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(FuelRemaining1, static_cast<int32_t>(K1() * 57));
    EXPECT_EQ(Tank1Level, 57);
  });
  Run();
}

TEST_F(FuelPopups, RefillDigitsFullAndTheSizeLimit) {
  StartOnEfisEms([] {
    Settings.Tank1Mode = 1;
    Settings.Tank1.Size = 100;
  });
  OpenRow(5);
  // 0:0:0 -> "+" on the first digit gives 100, "+" on the last after two pushes 101.
  Key(7).Then([] { EXPECT_EQ(ManualLevel1, 100); });
  Keys({6, 6, 7}).Then([] {
    EXPECT_EQ(ManualLevel1, 101);
    EXPECT_TRUE(RegionShows([] { DrawTankEntry("ENTER YOUR FUEL LEVEL 1", "101", 2, false, "L"); },
                            125, 80, 355, 190));
  });
  Key(6).Then([] { EXPECT_EQ(ListCursor, 0); }); // the last digit wraps to the first
  // "-" on the hundreds digit of 101 gives 1. A second "-" wraps that digit from 0 to 9, giving
  // 901.
  Key(8).Then([] { EXPECT_EQ(ManualLevel1, 1); });
  Key(8).Then([] { EXPECT_EQ(ManualLevel1, 901); });
  // Key 1 accepts the entry, cutting 901 to the tank size of 100. It sets FuelRemaining1 to 100
  // units and fires the fuel-data hook.
  Key(1).Then([this] {
    EXPECT_EQ(ManualLevel1, 100); // cut to the size
    EXPECT_EQ(FuelRemaining1, static_cast<int32_t>(K1() * 100));
    EXPECT_GE(StoreHookCalls[HookFuelDataChanged], 1u);
  });
  // FULL (key 2) sets the level to the tank size and closes the pop-up.
  OpenRow(5).Key(2).Then([this] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(ManualLevel1, 100);
    EXPECT_EQ(FuelRemaining1, static_cast<int32_t>(K1() * 100));
  });
  Run();
}

TEST_F(FuelPopups, RefillAtTenthLitreResolutionShowsThePointAndScalesTheFuel) {
  StartOnEfisEms([] {
    Settings.Tank1Mode = 1;
    Settings.TankLitreResolution = 1;
    Settings.Tank1.Size = 500; // 50.0 litres
  });
  Then([this] { FuelRemaining1 = static_cast<int32_t>(K1() * 25); });
  Frames(1);
  OpenRow(5).Then([] {
    // 25 litres at tenth resolution gives a level of 250, shown as 25.0.
    EXPECT_EQ(Tank1Level, 250);
    EXPECT_TRUE(RegionShows([] { DrawTankEntry("ENTER YOUR FUEL LEVEL 1", "250", 0, true, "L"); },
                            125, 80, 355, 190));
  });
  Key(1).Then([this] { EXPECT_EQ(FuelRemaining1, static_cast<int32_t>(K1() * 25)); });
  Frames(1).Then([] { EXPECT_EQ(Tank1Level, 250); });
  // FULL fills to the size of 500 tenths, that is 50 litres or K1 × 50. On the next frame the
  // level reads 500.
  OpenRow(5).Key(2).Then([this] { EXPECT_EQ(FuelRemaining1, static_cast<int32_t>(K1() * 50)); });
  Frames(1).Then([] { EXPECT_EQ(Tank1Level, 500); });
  Run();
}

TEST_F(FuelPopups, RefillInGallonsAndOnToTank2) {
  StartOnEfisEms([] {
    Settings.FuelUnit = 1;
    Settings.Tank1Mode = 1;
    Settings.Tank1.Size = 200;
  });
  // Tank 2 set CALCULATED as well, the system type not derived again.
  Then([] {
    Settings.Tank2Mode = 1;
    Settings.Tank2.Size = 300;
  });
  OpenRow(5).Then([] {
    // In gallons the entry uses the layout with the point, as the tenths layout does. The level
    // starts at 000.
    EXPECT_TRUE(RegionShows([] { DrawTankEntry("ENTER YOUR FUEL LEVEL 1", "000", 0, true, "G"); },
                            125, 80, 355, 190));
  });
  // FULL on tank 1 moves on to tank 2's pop-up, which stays open because tank 2 is CALCULATED too.
  Key(2).Then([] {
    EXPECT_EQ(PopupB, ShowTank2FuelPopup);
    EXPECT_EQ(PopupBCountdown, 10);
    ExpectBottomBar("TANK 2", "FULL");
    EXPECT_TRUE(Shows([] { DrawText(240, 125, "ENTER YOUR FUEL LEVEL 2", 8, 0, White); }));
  });
  // The tank 1 size of 200 is in tenths, so the fuel is 200 / 10 = 20 shown units of the scaled K
  // factor.
  Then([] { EXPECT_EQ(FuelRemaining1, static_cast<int32_t>(ScaleFuelFactor(7000) * 200 / 10)); });
  Key(2).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(ManualLevel2, 300);
    // The tank 2 fill is K2 × 300 / 10, worked in 64 bits so the product cannot overflow before
    // the division.
    EXPECT_EQ(FuelRemaining2,
              static_cast<int32_t>(int64_t{ScaleFuelFactor(Settings.Flow2KFactor)} * 300 / 10));
  });
  Run();
}

} // namespace
