// The alarm overlay from power-on: the box of the first unacknowledged alarm, its
// acknowledgement by a key on the home page, the lamp, and the other message boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Autopilot.h"
#include "instrument/CompassCalibration.h"
#include "instrument/Engine.h"
#include "instrument/FlightRecord.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/AlarmOverlay.h"
#include "support/InstrumentFixture.h"

namespace {

constexpr uint32_t Rpm2Bit = 1u << 15;
constexpr uint32_t CoBit = 1u << 13;

class AlarmOverlayTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    core.SetCheckBox(7, true); // "Alarms Active"
    Pass();
  }

  // The alarm box for `text` as the display kit draws its parts: the two white lines, the
  // white outline and the red fill at their corners, d pixels from the flight-screen place.
  ::testing::AssertionResult ShowsAlarmBox(const std::string& text, int d) {
    const std::vector<uint8_t> sizing =
        Reference([&] { DrawText(240, static_cast<uint16_t>(d + 136), text.c_str(), 12, 0, 15); });
    const int left = TextLeftX, right = TextEndX;
    if (!Shows([&] { DrawText(240, static_cast<uint16_t>(d + 115), "ALARM", 12, 0, 15); }))
      return ::testing::AssertionFailure() << "no ALARM line";
    if (!Shows([&] { DrawText(240, static_cast<uint16_t>(d + 136), text.c_str(), 12, 0, 15); }))
      return ::testing::AssertionFailure() << "no line " << text;
    if (Pixel(left - 5, d + 113) != 15 || Pixel(right + 5, d + 159) != 15)
      return ::testing::AssertionFailure() << "no outline";
    if (Pixel(left - 4, d + 114) != 247 || Pixel(right + 4, d + 158) != 247)
      return ::testing::AssertionFailure() << "no red fill";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(AlarmOverlayTest, FirstUnacknowledgedAlarmIsShownAndEachKeyAcknowledgesOne) {
  ActiveAlarms |= Rpm2Bit;   // rotor RPM, set by the host's rotor control
  core.SetCheckBox(5, true); // carbon monoxide, lower in priority
  Pass();
  // RPM 2 is labelled ROTOR by default.
  EXPECT_TRUE(ShowsAlarmBox("ROTOR RPM HIGH", -47));
  EXPECT_EQ(AlarmShown, 1);
  Pass();
  EXPECT_TRUE(host.lampRed);

  Key(5); // acknowledges, and does nothing else
  EXPECT_EQ(HomeScreenIndex, 0);
  EXPECT_EQ(AcknowledgedAlarms & Rpm2Bit, Rpm2Bit);
  EXPECT_EQ(PendingKey, 0);
  Pass();
  EXPECT_TRUE(ShowsAlarmBox("CARBON MONOXIDE", -47));
  Key(7);
  EXPECT_EQ(AcknowledgedAlarms & CoBit, CoBit);
  Pass();
  EXPECT_EQ(AlarmShown, 0);
  Pass();
  EXPECT_FALSE(host.lampRed);

  Key(5); // now the key reaches the home page
  EXPECT_EQ(HomeScreenIndex, 1);
}

TEST_F(AlarmOverlayTest, BoxIsLowerOnTheEngineAndInformationScreens) {
  core.SetCheckBox(5, true);
  HomeScreenIndex = 5;
  Pass();
  EXPECT_TRUE(ShowsAlarmBox("CARBON MONOXIDE", 0));
  HomeScreenIndex = 4;
  Pass();
  EXPECT_TRUE(ShowsAlarmBox("CARBON MONOXIDE", -47));
}

TEST_F(AlarmOverlayTest, OverAnotherPageOnlyTheLampShowsAndKeysWorkThatPage) {
  Keys({6, 8, 6}); // MAIN MENU
  ASSERT_EQ(CurrentPage, ShowMainMenuPage);
  core.SetCheckBox(5, true);
  Pass();
  EXPECT_EQ(AlarmShown, 1);
  EXPECT_FALSE(Shows([] { DrawText(240, 115 - 47, "ALARM", 12, 0, 15); })); // no box
  Pass();
  EXPECT_TRUE(host.lampRed);
  Key(7);
  EXPECT_EQ(ListCursor, 1);
  EXPECT_EQ(AcknowledgedAlarms & CoBit, 0u);

  // A key left pending over another page is not an acknowledgement either.
  PendingKey = 3;
  ProcessAlarms();
  EXPECT_EQ(AcknowledgedAlarms & CoBit, 0u);
  EXPECT_EQ(PendingKey, 3);
  PendingKey = 0;

  Key(1); // EXIT: the home page shows the box, the next key acknowledges it
  ASSERT_EQ(CurrentPage, ShowHomePage);
  Pass();
  EXPECT_TRUE(ShowsAlarmBox("CARBON MONOXIDE", -47));
  Key(5);
  EXPECT_EQ(HomeScreenIndex, 0);
  EXPECT_EQ(AcknowledgedAlarms & CoBit, CoBit);
}

TEST_F(AlarmOverlayTest, WithoutAlarmsActiveTheOverlayDoesNotRun) {
  core.SetCheckBox(7, false);
  core.SetCheckBox(5, true);
  Pass();
  EXPECT_EQ(AlarmShown, 0);
  Key(5);
  EXPECT_EQ(HomeScreenIndex, 1);
}

TEST_F(AlarmOverlayTest, AcknowledgedAlarmReturnsWhenItsConditionRecurs) {
  core.SetCheckBox(5, true);
  Pass();
  Key(3);
  ASSERT_EQ(AcknowledgedAlarms & CoBit, CoBit);
  core.SetCheckBox(5, false);
  Pass();
  EXPECT_EQ(AcknowledgedAlarms & CoBit, 0u);
  core.SetCheckBox(5, true);
  Pass();
  EXPECT_TRUE(ShowsAlarmBox("CARBON MONOXIDE", -47));
}

// The texts of the sources, composed from the settings and measurements. The overlay is
// run on its own here, on the home page, so that no processor changes the values.
TEST_F(AlarmOverlayTest, AlarmTexts) {
  struct Case {
    const char* name;
    uint8_t bit;
    void (*setup)();
    const char* text;
  };
  const Case cases[] = {
      {"airspeed high", 6, [] { Airspeed = 300; }, "AIRSPEED HIGH"},
      {"airspeed low only while a flight runs", 6,
       [] {
         Airspeed = 10;
         FlightRunning = 0;
       },
       "AIRSPEED HIGH"},
      {"airspeed low", 6,
       [] {
         Airspeed = 10;
         FlightRunning = 1;
         Settings.VsAlarmOn = 1;
       },
       "AIRSPEED LOW"},
      {"fuel 1", 4, [] {}, "FUEL LEVEL 1"},
      {"fuel 2", 5, [] {}, "FUEL LEVEL 2"},
      {"RPM 1 by its label", 0,
       [] {
         Settings.Rpm1Label = 2;
         Rpm1 = 9000;
       },
       "PROP RPM HIGH"},
      {"RPM 1 low", 0,
       [] {
         Settings.Rpm1LowAlarmOn = 1;
         Settings.Rpm1LowAlarm = 500;
         Rpm1 = 100;
       },
       "ENGINE RPM LOW"},
      {"RPM 1 label outside the table", 0,
       [] {
         Settings.Rpm1Label = 200;
         Rpm1 = 9000;
       },
       "ENGINE RPM HIGH"},
      {"EGT/CHT", 7, [] {}, "EGT/CHT HIGH"},
      {"MAP low", 1,
       [] {
         Settings.MapLowAlarmOn = 1;
         Map = static_cast<int16_t>(Settings.MapLowAlarm - 1);
       },
       "MAP LOW"},
      {"MAP low limit switched off", 1,
       [] {
         Settings.MapLowAlarmOn = 0;
         Map = static_cast<int16_t>(Settings.MapLowAlarm - 1);
       },
       "MAP HIGH"},
      {"volts low", 3,
       [] {
         Settings.VoltsLowAlarmOn = 1;
         Volts = static_cast<uint16_t>(Settings.VoltsLowAlarm - 1);
       },
       "VOLTS LOW"},
      {"OAT high", 2, [] { Oat = 70; }, "OAT HIGH"},
      {"fuel pressure", 16, [] { FuelPressure = 999; }, " FUEL PRESSURE HIGH"},
      {"current low", 17,
       [] {
         Settings.CurrentSetup.LowAlarmOn = 1;
         CurrentAmps = static_cast<int16_t>(Settings.CurrentSetup.LowAlarm - 1);
       },
       "CURRENT LOW"},
      {"analog pressure", 9,
       [] {
         Settings.AnalogFunction[1] = 1;
         Settings.AnalogPressureSetup[1].Label = 2;
         AnalogPressure[1] = 999;
       },
       "BOOST PRESSURE HIGH"},
      {"analog temperature low", 10,
       [] {
         Settings.AnalogFunction[2] = 2;
         Settings.AnalogTempSetup[2].Label = 1;
         Settings.AnalogTempSetup[2].LowAlarmOn = 1;
         AnalogTemperature[2] = static_cast<int16_t>(Settings.AnalogTempSetup[2].LowAlarm - 1);
       },
       "COOLANT TEMP LOW"},
      {"analog current", 11,
       [] {
         Settings.AnalogFunction[3] = 3;
         AnalogCurrentAmps[3] = 500;
       },
       "CURRENT HIGH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFactoryDefaults();
    c.setup();
    ClearScreen();
    ActiveAlarms = 1u << c.bit;
    AcknowledgedAlarms = 0;
    ProcessAlarms(RaisedMessageBoxes);
    EXPECT_EQ(AlarmShown, 1);
    EXPECT_TRUE(ShowsAlarmBox(c.text, -47));
    FlightRunning = 0;
  }
}

TEST_F(AlarmOverlayTest, SourcesWithoutABox) {
  // An analog channel without a function: the lamp only; a key acknowledges it.
  Settings.AnalogFunction[0] = 0;
  ClearScreen();
  ActiveAlarms = 1u << 8;
  AcknowledgedAlarms = 0;
  ProcessAlarms(RaisedMessageBoxes);
  EXPECT_EQ(AlarmShown, 1);
  EXPECT_EQ(CountColour(247, 0, 0, 479, 271), 0);
  PendingKey = 4;
  ProcessAlarms(RaisedMessageBoxes);
  EXPECT_EQ(AcknowledgedAlarms, 1u << 8);
  EXPECT_EQ(PendingKey, 0);

  // Bits 18 and 19: the lamp without a box; a key removes them from both sets.
  ActiveAlarms = (1u << 19) | CoBit;
  AcknowledgedAlarms = 0;
  ProcessAlarms(RaisedMessageBoxes);
  EXPECT_EQ(AlarmShown, 1);
  EXPECT_EQ(CountColour(247, 0, 0, 479, 271), 0);
  PendingKey = 4;
  ProcessAlarms(RaisedMessageBoxes);
  EXPECT_EQ(ActiveAlarms, CoBit);
  EXPECT_EQ(AcknowledgedAlarms, 0u);

  // Bit 12: its own box with the destination, without the lamp.
  memcpy(TargetName, "EGLL\0\0", 7);
  ActiveAlarms = 1u << 12;
  ProcessAlarms(RaisedMessageBoxes);
  EXPECT_EQ(AlarmShown, 0);
  EXPECT_TRUE(Shows([] { DrawText(240, 115 - 47, "EGLL", 12, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 136 - 47, "WAYPOINT REACHED", 12, 0, 15); }));
  PendingKey = 6;
  ProcessAlarms(RaisedMessageBoxes);
  EXPECT_EQ(AcknowledgedAlarms, 1u << 12);
}

TEST_F(AlarmOverlayTest, CompassCalibrationBoxShowsItsEmptyProgress) {
  CompassCalibrating = 1;
  Pass();
  CompassCalibrating = 0;
  EXPECT_TRUE(Shows([] { DrawText(240, 95, "COMPASS CALIBRATION", 8, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 120, "COUNT: 0", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 140, "FIT: 0.0%", 8, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawRect(135, 90, 345, 180, 15); }));
}

TEST_F(AlarmOverlayTest, AutopilotMessageBoxes) {
  AutopilotMessageActive = 1;
  AutopilotMessage = 3;
  Pass();
  AutopilotMessageActive = 0;
  EXPECT_TRUE(Shows([] { DrawText(240, 115 - 47, "AUTOPILOT MESSAGE", 12, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 136 - 47, "PITCH FAULT", 12, 0, 15); }));

  Settings.PitchServoInstalled = 1;
  AltitudeAdviceActive = 1;
  AltitudeAdvice = 2;
  HomeScreenIndex = 7;
  Pass();
  AltitudeAdviceActive = 0;
  EXPECT_TRUE(Shows([] { DrawText(240, 136, "STARTING ASCENT", 12, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 157, "INCREASE POWER", 12, 0, 15); }));
  EXPECT_EQ(Pixel(240, 179), 247);
}

} // namespace
