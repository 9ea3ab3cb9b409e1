// TIMER, HEADING BUG, ALTITUDE BUG, TRANSPONDER and the immediate actions of the quick
// menu from power-on through the headless driver: keys, texts, the countdown rule and the
// state they leave.
#include <gtest/gtest.h>

#include "PopupScript.h"
#include "display/DigitEntry.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Bugs.h"
#include "instrument/DeviceLinks.h"
#include "instrument/FlightRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/FlightPopups.h"
#include "navigation/WaypointPages.h"
#include "support/FrameFixture.h"

namespace {

// Colour indices for the reference drawings: 247 for the selected digit or field, 15 for
// everything else.
constexpr uint8_t White = 15, Red = 247;

// EFIS screen, factory settings: MENU, BACKLIGHT, MIN/MAX, TIMER (3), HEADING BUG (4),
// ALTITUDE BUG (5), LEVEL PITCH (6), REALIGN AHRS (7), START FLIGHT (8), MARK WAYPT (9),
// then TRANSPONDER (10) when one is fitted, and EXIT.
class FlightPopupsTest : public PopupScript {
protected:
  // Key 6 opens the quick menu, row + 1 presses of key 8 bring its cursor to the given row, and
  // key 6 picks that row.
  PopupScript& OpenRow(int row) {
    Key(6);
    for (int i = 0; i <= row; ++i) Key(8);
    return Key(6);
  }
  // Fifteen rounds of ten ticks and a frame pass with no key; the pop-up must still be open with
  // its countdown at 10, so idle time does not close these entries.
  PopupScript& ExpectStaysOpen(PageFunction popup) {
    for (int i = 0; i < 15; ++i) Ticks(10).Frames(1);
    return Then([popup] {
      EXPECT_EQ(PopupB, popup);
      EXPECT_EQ(PopupBCountdown, 10);
    });
  }
  // Only the bar's region is compared, and EXIT is always the first key label.
  static void ExpectBottomBar(const char* title, const char* k2, const char* k3, const char* k4,
                              const char* k5) {
    EXPECT_TRUE(
        RegionShows([&] { DrawBottomBar(title, "EXIT", k2, k3, k4, k5); }, 0, 250, 370, 271));
  }
  // Reference drawing of the framed instruction box that each entry pop-up here shows; only its
  // third line changes.
  static void DrawBox(const char* line3) {
    FillRect(150, 80, 330, 190, 0);
    DrawRect(150, 80, 330, 190, White);
    DrawText(240, 85, "USE THE ROTARY", 8, 0, White);
    DrawText(240, 105, "CONTROL TO ADJUST", 8, 0, White);
    DrawText(240, 125, line3, 8, 0, White);
  }
  static uint8_t Colour(bool selected) { return selected ? Red : White; }
};

// The digits are hours, tens and units of minutes, and tens and units of seconds, so "13000" is
// 1:30:00; the selected digit is drawn Red and the colons stay White.
void DrawTimerEntry(const char digits[6], int selected) {
  static const uint16_t x[5] = {180, 210, 230, 260, 280};
  for (int i = 0; i < 5; ++i) {
    const char d[2] = {digits[i], 0};
    DrawText(x[i], 150, d, 16, 1, i == selected ? Red : White);
  }
  DrawText(197, 150, ":", 16, 1, White);
  DrawText(247, 150, ":", 16, 1, White);
}

// Start clears the preset and the three timer flags so the test runs from known values.
TEST_F(FlightPopupsTest, TimerEntersThePresetAndResetsTheTimer) {
  Start([] {
    TimerPreset = 0;
    TimerShown = TimerCountUp = TimerRunning = 0;
  });
  OpenRow(3).Then([] {
    EXPECT_EQ(PopupB, ShowTimerPopup);
    ExpectBottomBar("TIMER", "OFF", "DOWN", "STOP", "RESET");
    EXPECT_TRUE(RegionShows(
        [] {
          DrawBox("THE TIMER");
          DrawTimerEntry("00000", 0);
        },
        150, 80, 330, 190));
  });
  ExpectStaysOpen(ShowTimerPopup);
  // 1:30:00 is 5400 s; the tens of minutes run over 0..5.
  Key(7).Key(6).Keys({7, 7, 7}).Then([] { EXPECT_EQ(TimerPreset, 5400u); });
  // Two more steps up take the tens of minutes from 3 to 5, giving 3600 + 3000.
  Keys({7, 7}).Then([] { EXPECT_EQ(TimerPreset, 3600u + 3000u); });
  Key(7).Then([] { EXPECT_EQ(TimerPreset, 3600u); }); // 5 wraps to 0
  // Key 8 from 0 wraps the digit back to 5.
  Key(8).Then([] { EXPECT_EQ(TimerPreset, 3600u + 3000u); });
  Keys({8, 8}).Then([] {
    EXPECT_EQ(TimerPreset, 5400u);
    EXPECT_TRUE(RegionShows([] { DrawTimerEntry("13000", 1); }, 175, 145, 300, 175));
  });
  // Seconds: the last digit wraps 9 -> 0 and the cursor from the last digit to the first.
  Keys({6, 6, 6, 8}).Then([] { EXPECT_EQ(TimerPreset, 5409u); });
  // Key 7 wraps the seconds digit from 9 to 0, and the push on the last digit returns the cursor
  // to 0.
  Keys({7, 6}).Then([] {
    EXPECT_EQ(TimerPreset, 5400u);
    EXPECT_EQ(ListCursor, 0);
  });
  // Key 5, RESET, loads the preset into TimerValue.
  Key(5).Then([] { EXPECT_EQ(TimerValue, 5400u); });
  // Keys 2, 3 and 4 set the shown, count-up and running flags, and each key's label changes with
  // its flag.
  Keys({2, 3, 4}).Then([] {
    EXPECT_EQ(TimerShown, 1);
    EXPECT_EQ(TimerCountUp, 1);
    EXPECT_EQ(TimerRunning, 1);
    ExpectBottomBar("TIMER", "ON", "UP", "START", "RESET");
  });
  // Key 1 closes the pop-up and keeps the preset; the flags are cleared again before the reopen.
  Key(1).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(TimerPreset, 5400u);
    TimerShown = TimerCountUp = TimerRunning = 0;
  });
  // Reopening puts the cursor back on the first digit and shows the preset.
  OpenRow(3).Then([] {
    EXPECT_EQ(ListCursor, 0);
    EXPECT_TRUE(RegionShows([] { DrawTimerEntry("13000", 0); }, 175, 145, 300, 175));
  });
  Run();
}

// The tens field has two digits and the units field one; the selected field is drawn Red.
void DrawHeadingBug(const char* tens, const char* units, int selected) {
  DrawText(214, 150, tens, 16, 1, selected == 0 ? Red : White);
  DrawText(248, 150, units, 16, 1, selected == 1 ? Red : White);
}

// The bug is entered as tens over 0..35 and units over 0..9; key 8 from tens 00 wraps to 35,
// giving 350.
TEST_F(FlightPopupsTest, HeadingBugStepsRoundTheCircle) {
  Start();
  OpenRow(4).Then([] {
    EXPECT_EQ(PopupB, ShowHeadingBugPopup);
    EXPECT_EQ(HeadingBug, 0);
    ExpectBottomBar("HEADING BUG", "CURRENT", "ON", "", "");
    EXPECT_TRUE(RegionShows(
        [] {
          DrawBox("THE HEADING BUG");
          DrawHeadingBug("00", "0", 0);
        },
        150, 80, 330, 190));
  });
  ExpectStaysOpen(ShowHeadingBugPopup);
  Key(8).Then([] { EXPECT_EQ(HeadingBug, 350); });
  // The push selects the units.
  Key(6).Keys({7, 7, 7, 7, 7}).Then([] {
    EXPECT_EQ(HeadingBug, 355);
    EXPECT_TRUE(RegionShows([] { DrawHeadingBug("35", "5", 1); }, 200, 145, 280, 175));
  });
  // Tens 35 plus one wraps to 00 while the units keep 5, so the bug reads 5.
  Key(6).Key(7).Then([] { EXPECT_EQ(HeadingBug, 5); });
  // Units 5 less two is 3, then tens 00 less one wraps to 35, giving 353.
  Key(6).Keys({8, 8}).Key(6).Key(8).Then([] { EXPECT_EQ(HeadingBug, 353); });
  // Key 3 turns the bug display off and calls the settings hook once; the bug keeps its value.
  Key(3).Then([] {
    EXPECT_EQ(Settings.HeadingBugOn, 0);
    EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
    ExpectBottomBar("HEADING BUG", "CURRENT", "OFF", "", "");
  });
  // Key 1 closes the pop-up and calls the bugs hook once.
  Key(1).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(StoreHookCalls[HookBugsChanged], 1u);
    EXPECT_EQ(HeadingBug, 353);
  });
  Run();
}

TEST_F(FlightPopupsTest, HeadingBugCurrentTakesTheHeadingOfTheMode) {
  // Magnetic 359 plus one degree of variation: the bug takes 0, however the sensor side
  // spells the full turn (a 360 is reduced by the pop-up itself).
  Start([] {
    // A manual variation of one degree turns a magnetic 359 into a true 360, which the assertion
    // reads modulo 360.
    Settings.VariationMode = 1;
    Settings.ManualVariation = 1;
  });
  // The host averages the heading control over up to 48 moves.
  for (int i = 0; i < 48; ++i) Line("bar 5 359");
  Frames(1).Then([] {
    ASSERT_EQ(MagneticHeading, 359);
    ASSERT_EQ(TrueHeading % 360, 0);
  });
  // CURRENT in heading mode 0 takes the magnetic heading, 359; in mode 1 it takes the true
  // heading, reduced to 0 and drawn as 00 and 0.
  OpenRow(4).Key(2).Then([] { EXPECT_EQ(HeadingBug, 359); });
  Then([] { Settings.HeadingMode = 1; }).Key(2).Then([] {
    EXPECT_EQ(HeadingBug, 0);
    EXPECT_TRUE(Shows([] { DrawHeadingBug("00", "0", 0); }));
  });
  Run();
}

// The five characters form two fields, the first three and the last two, and each field is
// coloured as a whole.
void DrawAltitudeBug(const char digits[6], int field) {
  static const uint16_t x[5] = {196, 214, 240, 250, 268};
  static const uint8_t align[5] = {1, 1, 0, 1, 1};
  for (int i = 0; i < 5; ++i) {
    const char d[2] = {digits[i], 0};
    DrawText(x[i], 150, d, 16, align[i], (i < 3 ? 0 : 1) == field ? Red : White);
  }
}

// Field 0 steps by 500 and field 1 by 50, within 0..40000.
TEST_F(FlightPopupsTest, AltitudeBugStepsWithinItsRange) {
  Start();
  OpenRow(5).Then([] {
    EXPECT_EQ(PopupB, ShowAltitudeBugPopup);
    ExpectBottomBar("ALTITUDE BUG", "CURRENT", "ON", "", "");
    EXPECT_TRUE(RegionShows(
        [] {
          DrawBox("THE ALTITUDE BUG");
          DrawAltitudeBug("01000", 0);
        },
        150, 80, 330, 190));
  });
  ExpectStaysOpen(ShowAltitudeBugPopup);
  // 1000 plus one step of field 0 is 1500.
  Key(7).Then([] { EXPECT_EQ(AltitudeBug, 1500); });
  // After the push to field 1, 1500 plus 50 is 1550.
  Key(6).Key(7).Then([] {
    EXPECT_EQ(AltitudeBug, 1550);
    EXPECT_TRUE(RegionShows([] { DrawAltitudeBug("01550", 1); }, 190, 145, 290, 175));
  });
  Key(6);
  // 39600 plus 500 would pass 40000, so the bug stays put; 39500 plus 500 lands exactly on 40000.
  Then([] { AltitudeBug = 39600; }).Key(7).Then([] { EXPECT_EQ(AltitudeBug, 39600); });
  Then([] { AltitudeBug = 39500; }).Key(7).Then([] { EXPECT_EQ(AltitudeBug, 40000); });
  // 1234 less 500 is 734, which is stored as 730; 400 less 500 stops at 0 rather than being
  // refused.
  Then([] { AltitudeBug = 1234; }).Key(8).Then([] { EXPECT_EQ(AltitudeBug, 730); });
  Then([] { AltitudeBug = 400; }).Key(8).Then([] { EXPECT_EQ(AltitudeBug, 0); });
  // CURRENT takes the altitude rounded down to tens, or 0 when the altitude is below zero.
  Key(2).Then([] { EXPECT_EQ(AltitudeBug, Altitude < 0 ? 0 : Altitude / 10 * 10); });
  Key(3).Then([] { EXPECT_EQ(Settings.AltitudeBugOn, 0); });
  Key(1).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(StoreHookCalls[HookBugsChanged], 1u);
  });
  Run();
}

class AltitudeBugFrame : public FrameFixture {};

// The pop-up is called once by hand with key 2 pending: an altitude of -25 gives a bug of 0, and
// the key is consumed.
TEST_F(AltitudeBugFrame, CurrentBelowZeroGivesZero) {
  const int32_t altitude = Altitude;
  Altitude = -25;
  AltitudeBug = 1000;
  PendingKey = 2;
  ShowAltitudeBugPopup();
  EXPECT_EQ(AltitudeBug, 0);
  EXPECT_EQ(PendingKey, 0);
  // Altitude, the bugs and the pop-up countdown are put back so later tests start from power-on
  // values.
  Altitude = altitude;
  PowerOnBugs();
  PopupBCountdown = 0;
}

// Four squawk digits, with the selected one drawn Red.
void DrawSquawk(const char digits[5], int selected) {
  static const uint16_t x[4] = {210, 230, 250, 270};
  for (int i = 0; i < 4; ++i) {
    const char d[2] = {digits[i], 0};
    DrawText(x[i], 150, d, 16, 0, i == selected ? Red : White);
  }
}

class SquawkPopup : public FlightPopupsTest {
protected:
  // TRANSPONDER is the row below EXIT: "+" once from it.
  PopupScript& OpenSquawk() { return Key(6).Key(7).Key(6); }
};

TEST_F(SquawkPopup, OctalDigitsAcceptAndExit) {
  // A transponder type of 1 makes the TRANSPONDER row appear.
  Start([] { Settings.TransponderType = 1; });
  OpenSquawk().Then([] {
    EXPECT_EQ(PopupB, ShowSquawkPopup);
    ExpectBottomBar("TRANSPONDER", "MODE", "IDENT", "VFR", "ACCEPT");
    EXPECT_TRUE(RegionShows(
        [] {
          DrawBox("THE SQUAWK CODE");
          DrawSquawk("1200", 0);
        },
        150, 80, 330, 190));
  });
  ExpectStaysOpen(ShowSquawkPopup);
  // The second digit up from 2 to 7, then 7 wraps to 0.
  Key(6).Keys({7, 7, 7, 7, 7}).Then([] {
    EXPECT_TRUE(RegionShows([] { DrawSquawk("1700", 1); }, 195, 145, 285, 175));
  });
  // Key 7 from 7 wraps the digit to 0.
  Key(7).Then([] { EXPECT_TRUE(RegionShows([] { DrawSquawk("1000", 1); }, 195, 145, 285, 175)); });
  // Key 1 leaves without accepting, so the squawk stays 1200 and the transponder hook is not
  // called.
  Key(1).Then([] {
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(Settings.Squawk, 1200);
    EXPECT_EQ(StoreHookCalls[HookTransponderChanged], 0u);
  });
  // 7700: the first digit down from 1 through 0 to 7, the second from 2 through 0 to 7.
  OpenSquawk().Key(8).Key(8).Key(6).Keys({8, 8, 8}).Then(
      [] { EXPECT_TRUE(Shows([] { DrawSquawk("7700", 1); })); });
  // Key 5, ACCEPT, stores 7700, closes the pop-up, starts a send countdown of 20 and calls both
  // hooks once.
  Key(5).Then([] {
    EXPECT_EQ(Settings.Squawk, 7700);
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(TransponderSendCountdown, 20);
    EXPECT_EQ(StoreHookCalls[HookTransponderChanged], 1u);
    EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
  });
  // Reopening shows the stored code with the cursor on the first digit.
  OpenSquawk().Then([] { EXPECT_TRUE(Shows([] { DrawSquawk("7700", 0); })); });
  Run();
}

TEST_F(SquawkPopup, ModeIdentAndVfr) {
  Start([] {
    Settings.TransponderType = 2;
    Settings.VfrSquawk = 1289; // from a recalled file: not four octal digits
    TransponderMode = 1;
  });
  // Key 2, MODE, advances the mode, skipping 2 for type 2, starts the send countdown and calls the
  // hook, while the pop-up stays open.
  OpenSquawk().Key(2).Then([] {
    EXPECT_EQ(TransponderMode, 3); // this type has no GND
    EXPECT_EQ(TransponderSendCountdown, 20);
    EXPECT_EQ(StoreHookCalls[HookTransponderChanged], 1u);
    EXPECT_EQ(PopupBCountdown, 10);
  });
  // For this type the mode runs up to 4 and then wraps to 0.
  Key(2).Then([] { EXPECT_EQ(TransponderMode, 4); });
  Key(2).Then([] { EXPECT_EQ(TransponderMode, 0); });
  // Type 1 does have mode 2, so two presses go from 0 through 1 to 2.
  Then([] { Settings.TransponderType = 1; }).Keys({2, 2}).Then([] {
    EXPECT_EQ(TransponderMode, 2);
  });
  // Key 3, IDENT, raises the request and closes the pop-up.
  Key(3).Then([] {
    EXPECT_EQ(TransponderIdentRequest, 1);
    EXPECT_EQ(PopupBCountdown, 0);
  });
  // Key 4, VFR, copies the VFR code through OctalSquawk, so 1289 becomes 1277, then closes and
  // calls the settings hook.
  OpenSquawk().Key(4).Then([] {
    EXPECT_EQ(Settings.Squawk, 1277);
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
  });
  Run();
}

// Each decimal digit above 7 becomes 7, and values of more than four digits give 7777.
TEST(OctalSquawk, DigitsAboveSevenAreTakenAsSeven) {
  EXPECT_EQ(OctalSquawk(1200), 1200);
  EXPECT_EQ(OctalSquawk(1289), 1277);
  EXPECT_EQ(OctalSquawk(9999), 7777);
  EXPECT_EQ(OctalSquawk(65535), 7777);
  EXPECT_EQ(OctalSquawk(8), 7);
}

TEST_F(FlightPopupsTest, LevelPitchAndRealignCloseTheMenu) {
  Start([] { AttitudeExceeded = 1; });
  // A pitch bar of 7 gives a pitch of 7 before levelling.
  Line("bar 1 7").Frames(1).Then([] { ASSERT_EQ(SimPitch, 7); });
  // LEVEL PITCH takes the current pitch as the offset, so the same bar now reads 0 and a bar of 10
  // later reads 3.
  OpenRow(6).Then([] {
    EXPECT_EQ(PitchOffset, 7);
    EXPECT_EQ(SimPitch, 0);
    EXPECT_EQ(PopupBCountdown, 0);
  });
  Line("bar 1 10").Frames(1).Then([] { EXPECT_EQ(SimPitch, 3); });
  // REALIGN AHRS clears the exceeded flag, and both rows close the menu.
  OpenRow(7).Then([] {
    EXPECT_EQ(AttitudeExceeded, 0);
    EXPECT_EQ(PopupBCountdown, 0);
  });
  Run();
}

TEST_F(FlightPopupsTest, StartAndStopFlight) {
  Start();
  Line("clock 2020-07-06T12:34:00Z").Frames(1);
  // START FLIGHT sets the running flag and a start time taken from the clock line, then closes the
  // menu.
  OpenRow(8).Then([] {
    EXPECT_EQ(FlightRunning, 1);
    EXPECT_EQ(Flight.StartTime, 12312754u);
    EXPECT_EQ(PopupBCountdown, 0);
  });
  // While a flight runs, row 8 reads STOP FLIGHT; the menu rows are drawn upward from 247 at 18
  // pixels each.
  Key(6).Then(
      [] { EXPECT_TRUE(Shows([] { DrawText(360, 247 - 18 * 8, "STOP FLIGHT", 8, 1, White); })); });
  for (int i = 0; i <= 8; ++i) Key(8);
  // Row 8 again stops the flight without calling the flight-record-done hook.
  Key(6).Then([] {
    EXPECT_EQ(FlightRunning, 0);
    EXPECT_EQ(PopupBCountdown, 0);
    EXPECT_EQ(StoreHookCalls[HookFlightRecordDone], 0u);
  });
  Run();
}

TEST_F(FlightPopupsTest, MarkWaypointRowOpensTheWaypointEditor) {
  Start();
  OpenRow(9).Then([] { EXPECT_EQ(CurrentPage, ShowWaypointEditorPage); });
  Run();
}

} // namespace

namespace {

TEST(BugHeadingFrom, ReducesIntoTheCircle) {
  // The cases cover both bounds, one past each end, two turns, and a negative full turn.
  const int32_t cases[][2] = {{0, 0}, {359, 359}, {360, 0}, {-1, 359}, {725, 5}, {-360, 0}};
  for (const auto& c : cases) EXPECT_EQ(BugHeadingFrom(c[0]), c[1]) << c[0];
}

} // namespace
