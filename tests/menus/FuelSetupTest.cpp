// FUEL SETUP, the tank pages, tank calibration and the slope check, from power-on.
#include <gtest/gtest.h>

#include <cstring>

#include "composition/HomePage.h"
#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/Pictures.h"
#include "instrument/Fuel.h"
#include "instrument/SettingsRecord.h"
#include "menus/AnalogSetup.h"
#include "menus/EmsSetupFixture.h"
#include "menus/FuelSetup.h"
#include "menus/SenderCalibration.h"

namespace {

constexpr int FuelLevel1Bar = 30;

class FuelSetupTest : public EmsSetupTest {
protected:
  void OpenFuelSetup() {
    OpenTileOf(ShowFuelSetupPage);
    ASSERT_EQ(CurrentPage, ShowFuelSetupPage);
  }
  // FUEL SETUP's row `row` (an entry) pushed.
  void OpenEntry(int row) {
    Select(row);
    Key(6);
    Pass();
  }
  void SetCalibration(TTankSetup& tank, std::initializer_list<int16_t> values) {
    int i = 0;
    for (int16_t v : values) tank.Calibration[i++] = v;
  }
  int16_t Point(int i) const { return Settings.Tank1.Calibration[i]; }
  // On TANK 1 CALIBRATE from power-on.
  void OpenTank1Calibration() {
    OpenFuelSetup();
    OpenEntry(6);
    OpenEntryOnTank(6);
    ASSERT_EQ(CurrentPage, ShowTank1CalibrationPage);
  }
  void OpenEntryOnTank(int row) {
    Select(row);
    Key(6);
    Pass();
  }
};

TEST_F(FuelSetupTest, RowsFollowTheFlowSendersAndTheSenderMode) {
  OpenFuelSetup();
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "FUEL SETUP"); }));
  ExpectLabels({"UNIT: ", "SPEED: ", "FLOW 1: ", "KFACTOR 1: ", "FLOW 2: ", "MODE: ",
                "TANK 1 SETUP", "TANK 2 SETUP", "FUEL PRESSURE SETUP"});
  EXPECT_TRUE(ShowsItem(0, "UNIT: ", "LITRE/SM"));
  EXPECT_TRUE(ShowsItem(1, "SPEED: ", "GPS-GROUND SPEED"));
  EXPECT_TRUE(ShowsItem(3, "KFACTOR 1: ", "7000"));
  EXPECT_TRUE(ShowsItem(5, "MODE: ", "FLOW SENDER"));
  EXPECT_EQ(CountItems(), 9);

  // Both flow senders with FLOW SENDER mode: FLOW MODE and no INJECTOR.
  Select(4);
  Edit(1);
  ExpectLabels({"UNIT: ", "SPEED: ", "FLOW 1: ", "KFACTOR 1: ", "FLOW 2: ", "KFACTOR 2: ", "MODE: ",
                "FLOW MODE: ", "TANK 1 SETUP", "TANK 2 SETUP", "FUEL PRESSURE SETUP"});
  Select(7);
  Edit(1);
  EXPECT_EQ(int(Settings.FlowMode), 1);
  EXPECT_TRUE(ShowsItem(7, "FLOW MODE: ", "DIFFERENTIAL"));
  // INJECTOR: the flow mode goes back to DUAL and hides; INJECTOR shows instead.
  Select(6);
  Edit(1);
  EXPECT_EQ(int(Settings.FuelSenderMode), 1);
  EXPECT_EQ(int(Settings.FlowMode), 0);
  EXPECT_TRUE(ShowsItem(7, "INJECTOR: ", "LOW"));
  EXPECT_EQ(CountItems(), 11);

  // Both flows off: neither KFACTOR, MODE, INJECTOR nor FLOW MODE.
  Select(2);
  Edit(1);
  Select(3);
  Edit(1);
  EXPECT_EQ(int(Settings.Flow2On), 0);
  ExpectLabels({"UNIT: ", "SPEED: ", "FLOW 1: ", "FLOW 2: ", "TANK 1 SETUP", "TANK 2 SETUP",
                "FUEL PRESSURE SETUP"});
  EXPECT_EQ(CountItems(), 7);
}

TEST_F(FuelSetupTest, KFactorWrapsAndTheStepKeyCyclesOnEveryRow) {
  OpenFuelSetup();
  for (int step : {10, 100, 1}) {
    Key(3); // on UNIT, a row without a step
    EXPECT_EQ(EditStep, step);
  }
  Settings.Flow1KFactor = 59995;
  Select(3);
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  Edit(1);
  EXPECT_EQ(int(Settings.Flow1KFactor), 10);
  Settings.Flow1KFactor = 15;
  Edit(-1);
  EXPECT_EQ(int(Settings.Flow1KFactor), 60000);
  EXPECT_TRUE(ShowsItem(3, "KFACTOR 1: ", "60000"));
  Select(0);
  EXPECT_TRUE(ShowsNoStepLabel());
  // BACK: EMS SETUP on the FUEL tile.
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowFuelSetupPage));
}

TEST_F(FuelSetupTest, TankSetupRowsLimitsAndUnits) {
  OpenFuelSetup();
  OpenEntry(6);
  ASSERT_EQ(CurrentPage, ShowTank1SetupPage);
  EXPECT_EQ(FuelSetupReturnRow, 6);
  EXPECT_TRUE(Shows([] { DrawPageHeader("FUEL SETUP", "TANK 1 SETUP"); }));
  ExpectLabels({"TANK 1: ", "TANK SIZE: ", "LOW ALARM: ", "LOW ALARM: ", "LOW CAUTION: ",
                "ADD TO RANGE: ", "CALIBRATE TANK", "TANK FILTER: ", "TANK LITRE RESOLUTION: "});
  EXPECT_TRUE(ShowsItem(1, "TANK SIZE: ", "45L"));
  EXPECT_TRUE(ShowsItem(3, "LOW ALARM: ", "10L"));
  EXPECT_TRUE(ShowsItem(7, "TANK FILTER: ", "HIGH"));
  EXPECT_TRUE(ShowsItem(8, "TANK LITRE RESOLUTION: ", "1L"));
  EXPECT_EQ(CountItems(), 9);
  Key(3); // no step on row 0
  EXPECT_EQ(EditStep, 1);

  TTankSetup& tank = Settings.Tank1;
  Select(1);
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  tank.Size = 995;
  Edit(1);
  EXPECT_EQ(int(tank.Size), 0);
  tank.Size = 45;
  Select(3);
  tank.LowAlarm = 3;
  Edit(-1); // step 10 below 0: the tank's size
  EXPECT_EQ(int(tank.LowAlarm), 45);
  Key(3);
  Key(3); // step 1
  EXPECT_EQ(EditStep, 1);
  Edit(1);
  EXPECT_EQ(int(tank.LowAlarm), 0);

  // A tenth of a litre: 45 reads 4.5L and the labels count tenths.
  Select(8);
  Edit(1);
  EXPECT_TRUE(ShowsItem(8, "TANK LITRE RESOLUTION: ", "0.1L"));
  EXPECT_TRUE(ShowsItem(1, "TANK SIZE: ", "4.5L"));
  Select(1);
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
  Settings.TankLitreResolution = 0;

  // A gallon unit: tenths of a gallon, no litre row; tank 2 without the unit letter.
  Settings.FuelUnit = 1;
  tank.Size = 450;
  Settings.Tank2.Size = 450;
  Pass();
  EXPECT_TRUE(ShowsItem(1, "TANK SIZE: ", "45.0G"));
  for (const char* label : {"X0.1", "X1", "X10"}) {
    EXPECT_TRUE(ShowsStepLabel(label));
    Key(3);
    Pass();
  }
  EXPECT_EQ(CountItems(), 8);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowFuelSetupPage);
  EXPECT_EQ(ListCursor, 6);
  OpenEntry(7);
  ASSERT_EQ(CurrentPage, ShowTank2SetupPage);
  // Tank 2 is OFF: one row, the cursor stays on it.
  EXPECT_TRUE(ShowsItem(0, "TANK 2: ", "OFF"));
  Keys({7, 8});
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(CountItems(), 1);
  Edit(1); // SENDER
  EXPECT_TRUE(ShowsItem(1, "TANK SIZE: ", "45.0"));
  EXPECT_TRUE(ShowsItem(7, "FILTER: ", "HIGH"));
  Edit(1); // CALCULATED: no calibration or filter rows
  EXPECT_EQ(CountItems(), 6);
  Settings.FuelUnit = 0;
  Pass();
  EXPECT_TRUE(ShowsItem(6, "TANK LITRE RESOLUTION: ", "1L"));
  EXPECT_EQ(CountItems(), 7);
}

TEST_F(FuelSetupTest, CalibrationLabelsAreTheLevelsOfTheSixPoints) {
  struct Case {
    int16_t size;
    uint8_t unit, resolution;
    std::vector<const char*> labels;
  };
  const Case cases[] = {
      {45, 0, 0, {"0L: ", "9L: ", "18L: ", "27L: ", "36L: ", "45L: "}},
      {44, 0, 0, {"0L: ", "8L: ", "17L: ", "26L: ", "35L: ", "44L: "}},
      {45, 0, 1, {"0.0L: ", "0.9L: ", "1.8L: ", "2.7L: ", "3.6L: ", "4.5L: "}},
      {450, 3, 0, {"0.0G: ", "9.0G: ", "18.0G: ", "27.0G: ", "36.0G: ", "45.0G: "}},
  };
  OpenTank1Calibration();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TANK 1 SETUP", "TANK 1 CALIBRATE"); }));
  EXPECT_TRUE(ShowsItem(0, "MODE: ", "SENDER"));
  EXPECT_EQ(CountItems(), 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Settings.Tank1.Size = c.size;
    Settings.FuelUnit = c.unit;
    Settings.TankLitreResolution = c.resolution;
    Pass();
    for (int i = 0; i < 6; ++i)
      EXPECT_TRUE(ShowsItem(i + 1, c.labels[i], std::to_string(Point(i)))) << i;
  }
}

TEST_F(FuelSetupTest, SenderModeCapturesTheLevelBarAndManualModeTypesIt) {
  core.ScrollBarChange(FuelLevel1Bar, 600);
  OpenTank1Calibration();
  EXPECT_TRUE(Shows([] { DrawText(100, 200, "TANK 1 ADC: 600 ", 10, 1, 247); }));
  Select(3);
  EXPECT_TRUE(ShowsNoStepLabel());
  Key(6); // capture into the point at 40 %
  EXPECT_EQ(Point(2), 600);
  EXPECT_EQ(EditMode, 0);
  Key(6); // in SENDER mode the push never enters edit mode
  EXPECT_EQ(EditMode, 0);
  core.ScrollBarChange(FuelLevel1Bar, 4095);
  Pass();
  Select(6);
  Key(6); // a failed sender's reading is stored as it is
  EXPECT_EQ(Point(5), 4095);

  Select(0);
  Edit(1);
  EXPECT_EQ(TankCalibrationMode, 1);
  EXPECT_TRUE(ShowsItem(0, "MODE: ", "MANUAL"));
  Select(3);
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Key(6); // MANUAL: the push enters edit mode
  EXPECT_EQ(EditMode, 1);
  Settings.Tank1.Calibration[2] = 4096;
  Key(7);
  EXPECT_EQ(Point(2), 0);
  Key(8);
  EXPECT_EQ(Point(2), 4096);
  Key(6);
  Keys({3, 3});
  EXPECT_EQ(EditStep, 100);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X100"));
  Select(0);
  Key(3); // row 0: no step
  EXPECT_EQ(EditStep, 100);
}

TEST_F(FuelSetupTest, SlopeErrorKeepsThePilotOnTheCalibrationPage) {
  OpenTank1Calibration();
  struct Case {
    std::initializer_list<int16_t> table;
    bool passes;
  };
  const Case failing[] = {{{100, 200, 300, 400, 500, 450}, false},
                          {{100, 100, 300, 400, 500, 600}, false},
                          {{809, 680, 520, 520, 356, 251}, false}};
  for (const Case& c : failing) {
    SetCalibration(Settings.Tank1, c.table);
    for (int key : {1, 2}) {
      Key(key);
      ASSERT_EQ(CurrentPage, ShowSlopeErrorPage);
      Pass();
      EXPECT_TRUE(Shows([] { DrawPageHeader("", "MESSAGE"); }));
      EXPECT_TRUE(Shows([] { DrawImage(60, 115, MessageIcon); }));
      EXPECT_TRUE(Shows([] { DrawText(260, 120, "SLOPE ERROR", 20, 0, 15); }));
      Key(7);
      EXPECT_EQ(CurrentPage, ShowTank1CalibrationPage);
    }
    EXPECT_EQ(Point(1), *(c.table.begin() + 1)); // the table stays as entered
  }
  // Rising and falling tables pass: BACK to TANK 1 SETUP on CALIBRATE TANK.
  SetCalibration(Settings.Tank1, {100, 200, 300, 400, 500, 600});
  Key(2);
  EXPECT_EQ(CurrentPage, ShowTank1SetupPage);
  EXPECT_EQ(ListCursor, 6);
  Pass();
  Key(6);
  Pass();
  ASSERT_EQ(CurrentPage, ShowTank1CalibrationPage);
  SetCalibration(Settings.Tank1, {809, 680, 520, 427, 356, 251});
  Settings.Tank2Mode = 0; // both tanks on senders with one flow: type 11 once derived
  EXPECT_EQ(FuelSystemType, 0);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(FuelSystemType, 11);
}

TEST_F(FuelSetupTest, FuelSystemTypeIsDerivedOnLeavingThePages) {
  OpenFuelSetup();
  Select(4);
  Edit(1);                      // flow 2 on: two flows DUAL with tank 2 OFF
  EXPECT_EQ(FuelSystemType, 0); // unchanged while the page is open
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(FuelSystemType, 9);

  Key(6); // FUEL SETUP again
  Pass();
  Select(7);
  Edit(1); // DIFFERENTIAL: tank 1 only
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(FuelSystemType, 12);

  // TANK SETUP: BACK leaves the type to FUEL SETUP, EXIT derives it.
  Pass();
  ToEmsSetup();
  OpenFuelSetup();
  OpenEntry(9); // TANK 2 SETUP
  ASSERT_EQ(CurrentPage, ShowTank2SetupPage);
  Edit(1); // OFF -> SENDER
  Key(2);
  EXPECT_EQ(FuelSystemType, 12);
  Pass();
  OpenEntry(9);
  Key(1);
  EXPECT_EQ(FuelSystemType, 11);
}

} // namespace

namespace {

// FUEL PRESSURE SETUP from FUEL SETUP: the pressure rows without LABEL on FuelPressureSetup,
// its own CALIBRATE SENDER and the way back to the FUEL SETUP row.
TEST_F(FuelSetupTest, FuelPressureSetupEditsTheFuelPressureRecord) {
  core.ScrollBarChange(43, 777); // the fuel-pressure input
  OpenFuelSetup();
  OpenEntry(8);
  ASSERT_EQ(CurrentPage, ShowFuelPressureSetupPage);
  EXPECT_EQ(PressureSetupPtr, &Settings.FuelPressureSetup);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "FUEL PRESSURE SETUP"); }));
  EXPECT_TRUE(ShowsItem(0, "FUEL PRESSURE DISPLAY: ", "ON"));
  Edit(1);
  EXPECT_TRUE(ShowsItem(0, "FUEL PRESSURE DISPLAY: ", "OFF"));
  EXPECT_EQ(CountItems(), 1);
  Edit(1);
  // The factory fuel-pressure sender: a 0-5V UMA transducer in tenths of a psi.
  ExpectLabels({"FUEL PRESSURE DISPLAY: ", "TYPE: ", "SENDER: ", "MODEL: ", "PRESSURE UNIT: ",
                "DISPLAY MAX: ", "DISPLAY MIN: ", "HIGH ALARM: ", "HIGH ALARM: ", "HIGH CAUTION: ",
                "LOW CAUTION: "});
  EXPECT_TRUE(ShowsItem(2, "SENDER: ", "UMA"));
  EXPECT_TRUE(ShowsItem(4, "PRESSURE UNIT: ", "psi(0.1)"));
  EXPECT_TRUE(ShowsItem(5, "DISPLAY MAX: ", "10.0 psi"));
  EXPECT_EQ(CountItems(), 13);
  for (int step : {10, 1, 10, 1}) { // 1 and 10 on every row
    Key(3);
    EXPECT_EQ(EditStep, step);
  }

  // USER: CALIBRATE SENDER on row 3 with the fuel-pressure header and live line.
  Select(2);
  Edit(-1);
  ASSERT_EQ(int(Settings.FuelPressureSetup.Sender), 1);
  Select(3);
  Key(6);
  Pass();
  ASSERT_EQ(CurrentPage, ShowSenderCalibrationPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("FUEL PRESSURE SETUP", "CALIBRATE SENDER"); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 230, "FUEL PRESSURE ADC: 777", 10, 1, 247); }));
  Select(2);
  Edit(1);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowFuelPressureSetupPage);
  EXPECT_EQ(ListCursor, 3);
  const TSenderPoint first = Settings.FuelPressureSetup.UserCurve.Points[0];
  EXPECT_EQ(int(first.Adc), 21);
  const TSenderPoint oilFirst = Settings.AnalogPressureSetup[1].UserCurve.Points[0];
  EXPECT_EQ(int(oilFirst.Adc), 20);

  // BACK: FUEL SETUP on the row that opened the page, unscrolled.
  Select(12);
  EXPECT_GT(ListScroll, 0);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowFuelSetupPage);
  EXPECT_EQ(ListCursor, 8);
  EXPECT_EQ(ListScroll, 0);
}

} // namespace
