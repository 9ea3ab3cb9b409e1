// The analog channel pages, CURRENT SETUP and ZERO CURRENT SENSOR, driven from power-on.
#include <gtest/gtest.h>

#include "composition/HomePage.h"
#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/Pictures.h"
#include "instrument/AnalogInputs.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "menus/AnalogSetup.h"
#include "menus/EmsSetupFixture.h"

namespace {

using AnalogSetupTest = EmsSetupTest;

TEST_F(AnalogSetupTest, OilTemperatureSwitchesBetweenOffAndTemperature) {
  OpenChannel(OilTempTile);
  ASSERT_EQ(CurrentPage, ShowAnalogChannelSetupPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "OIL TEMPERATURE SETUP"); }));
  EXPECT_TRUE(ShowsItem(0, "OIL TEMPERATURE DISPLAY: ", "ON"));
  // The temperature block of OIL TEMP has no LABEL row.
  ExpectLabels({"OIL TEMPERATURE DISPLAY: ", "SENDER: ", "TEMPERATURE UNIT: ", "DISPLAY MAX: ",
                "DISPLAY MIN: ", "HIGH ALARM: ", "HIGH ALARM: ", "HIGH CAUTION: ", "LOW CAUTION: ",
                "LOW ALARM: ", "LOW ALARM: "});
  EXPECT_EQ(CountItems(), 11);
  EXPECT_TRUE(ShowsItem(1, "SENDER: ",
                        "VDO 150\xB0"
                        "C"));

  Edit(1); // OFF: the single row
  EXPECT_EQ(int(Settings.AnalogFunction[0]), AnalogOff);
  EXPECT_TRUE(ShowsItem(0, "OIL TEMPERATURE DISPLAY: ", "OFF"));
  Keys({7, 8});
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(CountItems(), 1);

  Edit(-1); // ON again: a temperature input, never another function
  EXPECT_EQ(int(Settings.AnalogFunction[0]), AnalogTemperatureFunction);
  EXPECT_EQ(CountItems(), 11);
}

TEST_F(AnalogSetupTest, EachFunctionShowsItsBlockAndOilPressureHasNoLabel) {
  OpenChannel(OilPressureTile);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "OIL PRESSURE SETUP"); }));
  ExpectLabels({"OIL PRESSURE DISPLAY: ", "TYPE: ", "SENDER: ", "MODEL: ", "PRESSURE UNIT: ",
                "DISPLAY MAX: ", "DISPLAY MIN: ", "HIGH ALARM: ", "HIGH ALARM: ", "HIGH CAUTION: ",
                "LOW CAUTION: "});
  EXPECT_EQ(CountItems(), 13);
  EXPECT_TRUE(ShowsItem(3, "MODEL: ", "10 bar"));
  EXPECT_TRUE(ShowsItem(5, "DISPLAY MAX: ", "10.0 bar"));
  Key(2); // BACK: the channel's tile
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowAnalogChannelSetupPage, OilPressureTile));

  // AUX 1 takes every function, each with its LABEL row; the title names the channel.
  OpenChannel(Aux1Tile);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "ANALOG AUX 1"); }));
  struct Case {
    uint8_t function;
    const char* name;
    int items;
    std::vector<const char*> labels;
  };
  const Case cases[] = {
      {AnalogOff, "OFF", 1, {"FUNCTION: "}},
      {AnalogPressureFunction,
       "PRESSURE",
       14,
       {"FUNCTION: ", "TYPE: ", "SENDER: ", "MODEL: ", "LABEL: ", "PRESSURE UNIT: ",
        "DISPLAY MAX: ", "DISPLAY MIN: ", "HIGH ALARM: ", "HIGH ALARM: ", "HIGH CAUTION: "}},
      {AnalogTemperatureFunction,
       "TEMPERATURE",
       12,
       {"FUNCTION: ", "SENDER: ", "LABEL: ", "TEMPERATURE UNIT: ", "DISPLAY MAX: ", "DISPLAY MIN: ",
        "HIGH ALARM: ", "HIGH ALARM: ", "HIGH CAUTION: ", "LOW CAUTION: ", "LOW ALARM: "}},
      {AnalogCurrentFunction,
       "CURRENT",
       11,
       {"FUNCTION: ", "DISPLAY MAX: ", "DISPLAY MIN: ", "HIGH ALARM: ", "HIGH ALARM: ",
        "HIGH CAUTION: ", "LOW CAUTION: ", "LOW ALARM: ", "LOW ALARM: ", "ZERO CURRENT SENSOR",
        "CURRENT SENSOR GAIN: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit(c.function - Settings.AnalogFunction[2]);
    ASSERT_EQ(int(Settings.AnalogFunction[2]), c.function);
    EXPECT_TRUE(ShowsItem(0, "FUNCTION: ", c.name));
    EXPECT_EQ(CountItems(), c.items);
    ExpectLabels(c.labels);
  }
  EXPECT_TRUE(ShowsItem(1, "DISPLAY MAX: ", "50A"));
}

TEST_F(AnalogSetupTest, TypeChangeCorrectsTheSenderOnThePassAfter) {
  OpenChannel(OilPressureTile);
  Select(1);
  Keys({6, 8}); // RESISTIVE -> 4-20mA, the sender still VDO
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].SenderType), 2);
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].Sender), 0);
  // The pass of the edit drew before it; this pass shows VDO and corrects it.
  Pass();
  EXPECT_TRUE(ShowsItem(2, "SENDER: ", "VDO"));
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].Sender), 2);
  Key(6);
  Pass();
  EXPECT_TRUE(ShowsItem(2, "SENDER: ", "ROTAX"));
  EXPECT_TRUE(ShowsItem(3, "PRESSURE @ 4mA: ", "0.0 bar"));
  EXPECT_TRUE(ShowsItem(4, "PRESSURE @ 20mA: ", "10.0 bar"));
  // Whole psi: a negative pressure (from a recalled file) reads as one, not as a huge count.
  Settings.AnalogPressureSetup[1].Unit = 1;
  Settings.AnalogPressureSetup[1].PressureAt4mA = -5;
  Pass();
  EXPECT_TRUE(ShowsItem(3, "PRESSURE @ 4mA: ", "-5 psi"));
  Settings.AnalogPressureSetup[1].Unit = 0;
  Settings.AnalogPressureSetup[1].PressureAt4mA = 0;
  Pass();

  // The sender toggles between USER and the type's standard sender, both ways.
  Select(2);
  Edit(1);
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].Sender), 1);
  EXPECT_TRUE(ShowsAction(3, "CALIBRATE SENDER"));
  Edit(-1);
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].Sender), 2);

  // 4 mA at 0.0 bar: "-" gives the top of the unit (10.0 bar), "+" from there 0.0.
  Select(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
  Edit(-1);
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].PressureAt4mA), 100);
  Edit(1);
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].PressureAt4mA), 0);

  // 0-5V: the UMA models, and VDO again only for the resistive type.
  Select(1);
  Edit(-1);
  Pass();
  EXPECT_TRUE(ShowsItem(2, "SENDER: ", "UMA"));
  EXPECT_TRUE(ShowsItem(3, "MODEL: ", "T1EU07"));
  Edit(-1);
  Pass();
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].SenderType), 0);
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].Sender), 0);
  EXPECT_TRUE(ShowsItem(2, "SENDER: ", "VDO"));
}

TEST_F(AnalogSetupTest, UnitChangeClampsTheLimitsWithoutConverting) {
  TPressureSenderSetup& p = Settings.AnalogPressureSetup[1];
  OpenChannel(OilPressureTile);
  Select(4);
  Edit(-1); // bar -> psi(0.1)
  ASSERT_EQ(int(p.Unit), 2);
  Select(5);
  Key(3); // step 10
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1.0"));
  while (p.DisplayMax != 990) Edit(1);
  Key(3);
  Edit(9);
  ASSERT_EQ(int(p.DisplayMax), 999);
  EXPECT_TRUE(ShowsItem(5, "DISPLAY MAX: ", "99.9 psi"));

  Select(4);
  Edit(1); // psi(0.1) -> bar: every limit into 1..100
  EXPECT_EQ(int(p.Unit), 0);
  EXPECT_EQ(int(p.DisplayMax), 100);
  EXPECT_EQ(int(p.DisplayMin), 1);
  EXPECT_EQ(int(p.HighAlarm), 80);
  Edit(1); // bar -> psi: 100 stays 100 psi
  EXPECT_EQ(int(p.DisplayMax), 100);
  EXPECT_TRUE(ShowsItem(5, "DISPLAY MAX: ", "100 psi"));
  Select(5);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1"));
}

TEST_F(AnalogSetupTest, TemperatureAndCurrentRowsWrapAndStop) {
  OpenChannel(Aux1Tile); // AUX 1 is a temperature input
  TTempSenderSetup& t = Settings.AnalogTempSetup[2];
  t.HighAlarm = 295;
  Select(7);
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  Edit(1);
  EXPECT_EQ(int(t.HighAlarm), -40);
  t.HighAlarm = -35;
  Edit(-1);
  EXPECT_EQ(int(t.HighAlarm), 300);
  // In degrees F the top is 570; the value is not converted.
  Select(3);
  Edit(1);
  EXPECT_EQ(int(Settings.TemperatureUnit), 1);
  Select(7);
  Edit(1);
  EXPECT_EQ(int(t.HighAlarm), 310);
  EXPECT_TRUE(ShowsItem(7, "HIGH ALARM: ",
                        "310\xB0"
                        "F"));

  // LM335: the offset stops at +-30, one degree per step whatever the step.
  Select(1);
  Edit(1); // VDO 150 -> LM335
  ASSERT_EQ(int(t.Sender), 2);
  t.Lm335Offset = 29;
  Select(2);
  Edit(1);
  EXPECT_EQ(int(t.Lm335Offset), 30);
  Edit(1);
  EXPECT_EQ(int(t.Lm335Offset), 30);
  t.Lm335Offset = -30;
  Edit(-1);
  EXPECT_EQ(int(t.Lm335Offset), -30);
  char text[32];
  snprintf(text, sizeof text,
           "-30 %d\xB0"
           "C",
           AnalogTempCelsius[2]);
  EXPECT_TRUE(ShowsItem(2, "LM335: ", text));

  // AUX 2 is a current input: -100..100 A and the gain 1..1000.
  Key(2);
  OpenChannel(Aux2Tile);
  TCurrentSenderSetup& c = Settings.AnalogCurrentSetup[3];
  c.DisplayMax = 95;
  Select(1);
  Key(3); // step 10
  Edit(1);
  EXPECT_EQ(int(c.DisplayMax), -100);
  Key(3); // back to 1 (two steps off the gain row)
  EXPECT_EQ(EditStep, 1);
  c.Gain = 1;
  Select(10);
  Edit(-1);
  EXPECT_EQ(int(c.Gain), 1000);
}

TEST_F(AnalogSetupTest, StepKeyCyclesByRowAndPage) {
  OpenChannel(Aux2Tile); // CURRENT
  Select(10);            // CURRENT SENSOR GAIN: 1, 10, 100
  for (int step : {10, 100, 1, 10}) {
    Key(3);
    EXPECT_EQ(EditStep, step);
  }
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  Select(1); // any other row: 1 and 10
  for (int step : {1, 10, 1}) {
    Key(3);
    EXPECT_EQ(EditStep, step);
  }
  Select(9); // the action row has no step label
  Pass();
  EXPECT_TRUE(ShowsNoStepLabel());

  Key(2);
  ASSERT_EQ(ListCursor, TileOf(ShowAnalogChannelSetupPage, Aux2Tile));
  OpenTileOf(ShowCurrentSetupPage);
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "CURRENT SETUP"); }));
  EXPECT_TRUE(ShowsItem(0, "CURRENT DISPLAY: ", "OFF"));
  EXPECT_EQ(CountItems(), 1);
  for (int step : {10, 100, 1}) {
    Key(3); // every row of CURRENT SETUP: 1, 10, 100
    EXPECT_EQ(EditStep, step);
  }
  Edit(1);
  EXPECT_EQ(int(Settings.CurrentDisplay), 1);
  EXPECT_EQ(CountItems(), 11);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowCurrentSetupPage));
}

// ZERO CURRENT SENSOR on AUX 2 and on the dedicated input.
TEST_F(AnalogSetupTest, ZeroCurrentSensorStoresTheRawReadingTimesSixteen) {
  core.ScrollBarChange(28, 2048); // AUX 2's input
  const uint16_t factoryZero = Calibration.AnalogCurrentZero[3];
  OpenChannel(Aux2Tile);
  Select(9);
  EXPECT_TRUE(ShowsAction(9, "ZERO CURRENT SENSOR"));
  Key(6);
  Pass();
  ASSERT_EQ(CurrentPage, ShowZeroAnalogCurrentPage);
  EXPECT_EQ(ListCursor, 0);
  EXPECT_TRUE(Shows([] { DrawPageHeader("CURRENT SETUP", "ZERO CURRENT SENSOR"); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 100, "ARE YOU SURE YOU WANT TO", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 120, "ZERO THE CURRENT SENSOR", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawImage(45, 95, QuestionIcon); }));
  EXPECT_TRUE(Shows([] { DrawConfirmChoice(); }));
  Keys({1, 2, 3});
  EXPECT_EQ(CurrentPage, ShowZeroAnalogCurrentPage); // EXIT does nothing here
  Key(6);                                            // NO: straight back, nothing stored
  EXPECT_EQ(CurrentPage, ShowAnalogChannelSetupPage);
  EXPECT_EQ(ListCursor, 9);
  EXPECT_EQ(int(Calibration.AnalogCurrentZero[3]), factoryZero);

  Keys({6, 7, 6}); // YES
  EXPECT_EQ(int(Calibration.AnalogCurrentZero[3]), 32768);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  Pass();
  Key(7);
  EXPECT_EQ(CurrentPage, ShowAnalogChannelSetupPage);
  EXPECT_EQ(ListCursor, 9);

  // The dedicated input, from CURRENT SETUP.
  core.ScrollBarChange(42, 1000);
  Key(2);
  OpenTileOf(ShowCurrentSetupPage);
  Edit(1);
  Select(9);
  Keys({6, 7, 6});
  EXPECT_EQ(int(Calibration.CurrentZero), 16000);
  Pass();
  Key(6);
  EXPECT_EQ(CurrentPage, ShowCurrentSetupPage);
  EXPECT_EQ(ListCursor, 9);
}

} // namespace

namespace {

// Options recalled from SETTINGS.JW outside their tables show the first entry (and the
// sender rule makes the shown VDO the sender); nothing reads past a table.
TEST_F(AnalogSetupTest, RecalledOptionsOutsideTheirTablesShowTheFirstEntry) {
  const PageFunction page = CurrentPage;
  SaveSettingsToSdCard();
  std::string bytes = card.Read("SETTINGS.JW");
  const size_t oil = offsetof(TSettingsRecord, AnalogPressureSetup) + sizeof(TPressureSenderSetup);
  bytes[oil + offsetof(TPressureSenderSetup, SenderType)] = 9;
  bytes[oil + offsetof(TPressureSenderSetup, Sender)] = 7;
  bytes[oil + offsetof(TPressureSenderSetup, Unit)] = 5;
  bytes[oil + offsetof(TPressureSenderSetup, VdoModel)] = 8;
  bytes[offsetof(TSettingsRecord, AnalogFunction) + 2] = 9;
  card.Write("SETTINGS.JW", bytes);
  PreviousPage = page;
  RecallSettingsFromSdCard();
  Pass();
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEmsSetupMenuPage);

  OpenChannel(OilPressureTile);
  EXPECT_TRUE(ShowsItem(1, "TYPE: ", "RESISTIVE"));
  EXPECT_TRUE(ShowsItem(2, "SENDER: ", "VDO"));
  EXPECT_EQ(int(Settings.AnalogPressureSetup[1].Sender), 0);
  Pass();
  EXPECT_TRUE(ShowsItem(3, "MODEL: ", "2 bar"));
  EXPECT_TRUE(ShowsItem(4, "PRESSURE UNIT: ", "bar"));
  EXPECT_TRUE(ShowsItem(5, "DISPLAY MAX: ", "10.0 bar"));
  Key(2);
  OpenChannel(Aux1Tile);
  EXPECT_TRUE(ShowsItem(0, "FUNCTION: ", "OFF"));
  EXPECT_EQ(CountItems(), 1);
  Edit(1); // past the table: back to its start, then on
  EXPECT_EQ(int(Settings.AnalogFunction[2]), 0);
}

} // namespace
