// TIMERS SETUP and its pages from power-on: the rows, the digit pages, the Hobbs code paths
// (with and without a master code) and the UTC editor.
#include <gtest/gtest.h>

#include <string>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/ConfirmPage.h"
#include "display/DigitEntry.h"
#include "display/Image.h"
#include "display/PageFurniture.h"
#include "display/Pictures.h"
#include "display/Text.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/HobbsMasterCode.h"
#include "menus/TimersSetup.h"
#include "support/PageWalk.h"

namespace {

// These are the x positions of the drawn digits: four code digits, then the five Hobbs digits (the
// fifth sits after the point), then the three digits of the maintenance and airframe timers.
constexpr uint16_t CodeX[] = {210, 230, 250, 270};
constexpr uint16_t HobbsX[] = {185, 205, 225, 245, 276};
constexpr uint16_t TimerX[] = {170, 190, 210};

class TimersSetupTest : public PageWalkTest {
protected:
  // The master code is set to -1 before anything runs, so no master code is configured unless a
  // test sets one. The rotary push then opens TIMERS SETUP from its MAIN MENU tile.
  void SetUp() override {
    PowerOn();
    SetHobbsMasterCodeForTest(-1);
    Pass();
    GoMainMenu(TileOf(ShowTimersSetupPage));
    Pass();
    Key(6);
    ASSERT_EQ(CurrentPage, ShowTimersSetupPage);
    Pass();
  }
  // Both the master code and the Hobbs code are cleared after each test; otherwise a code left by
  // one test would put the next test's SET HOBBS TIME behind a code page.
  void TearDown() override {
    ResetHobbsMasterCode();
    Settings.HobbsCode = 0;
  }

  // Types a number into a digit page whose digits all start at 0, pushing after each.
  void Type(const std::string& digits) {
    // Each digit d is entered as d presses of "+" (key 7) and then the push (key 6). For example,
    // "40" gives 7,7,7,7,6,6. This is correct only while every digit on the page starts at 0.
    for (char c : digits) {
      for (int i = 0; i < c - '0'; ++i) Key(7);
      Key(6);
    }
  }
  // From TIMERS SETUP: CHANGE HOBBS CODE with `current`, then `fresh` and its confirmation.
  void ChangeCode(const std::string& current, const std::string& fresh,
                  const std::string& confirm) {
    // Row 2 is CHANGE HOBBS CODE.
    MoveCursorTo(2);
    Key(6);
    ASSERT_EQ(CurrentPage, ShowEnterCurrentHobbsCodePage);
    Type(current);
    // A wrong current code goes straight to the result page. The helper stops here so that the new
    // code and its confirmation are not typed into that page, which is why callers pass "" for
    // them.
    if (CurrentPage != ShowEnterNewHobbsCodePage) return;
    Type(fresh);
    ASSERT_EQ(CurrentPage, ShowConfirmNewHobbsCodePage);
    Type(confirm);
  }
  bool ShowsCodeMessage(bool changed) {
    return Shows([&] {
      if (changed)
        DrawMessagePage(70, 250, "CODE", 105, "CHANGED", 145);
      else
        DrawMessagePage(70, 250, "INCORRECT", 105, "CODE", 145);
    });
  }
  // Reads the first `count` entry digits as text; for example, {1,2,3,4,5} gives "12345".
  std::string Digits(int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + EntryDigits[i]);
    return s;
  }
};

// With RTC SOURCE at GPS (1) there are eight rows and the cursor wraps over them. INTERNAL RTC (0)
// adds SET UTC DATE & TIME as row 8.
TEST_F(TimersSetupTest, RowsFollowTheRtcSourceAndBackHighlightsTheTile) {
  Settings.RtcSource = 1; // GPS: eight rows
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "TIMERS SETUP"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 8); }));
  EXPECT_TRUE(Shows([] { DrawListItem(0, "HOBBS MINIMUM RPM 1: ", "1000"); }));
  // The step label is drawn only while the cursor is on the RPM row.
  EXPECT_TRUE(Shows([] { DrawText(186, 254, "X10", 8, 0, 15); }));
  const char* actions[] = {"SET HOBBS TIME", "CHANGE HOBBS CODE", "SET MAINTENANCE TIMER",
                           "SET AIRFRAME INSPECTION TIMER"};
  // The action rows are plain text at y = 50 + 18 × row, in colour 15 because the cursor is on row
  // 0.
  for (int r = 1; r <= 4; ++r)
    EXPECT_TRUE(Shows([&] { DrawText(100, 50 + 18 * r, actions[r - 1], 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawListItem(5, "EFIS FLIGHT TIMER DISPLAY: ", "ON"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(6, "UTC OFFSET: ", "+00:00"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(7, "RTC SOURCE: ", "GPS"); }));
  EXPECT_FALSE(Shows([] { DrawText(100, 50 + 18 * 8, "SET UTC DATE & TIME", 8, 1, 15); }));
  Key(8);
  EXPECT_EQ(ListCursor, 7); // wraps over the eight rows shown
  Key(7);
  EXPECT_EQ(ListCursor, 0);

  // RTC SOURCE to INTERNAL RTC brings the ninth row.
  MoveCursorTo(7);
  // Keys 6, 7, 6 mean: enter edit, "+", leave edit. Starting from GPS (1), the "+" gives 0.
  Keys({6, 7, 6});
  EXPECT_EQ(+Settings.RtcSource, 0);
  Key(7);
  EXPECT_EQ(ListCursor, 8);
  Pass();
  // The new ninth row is drawn in colour 247 because the cursor is now on it.
  EXPECT_TRUE(Shows([] { DrawText(100, 50 + 18 * 8, "SET UTC DATE & TIME", 8, 1, 247); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(8, 9); }));
  EXPECT_FALSE(Shows([] { DrawText(186, 254, "X10", 8, 0, 15); })); // not on row 8
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowTimersSetupPage));
}

// The value moves by ten times EditStep (label X10 for step 1, X100 for step 10). Leaving the
// range 100..99000 wraps to the other end instead of stopping: 98950 + 100 gives 100, and 150 −
// 100 gives 99000.
TEST_F(TimersSetupTest, MinimumRpmWrapsByTenTimesTheStep) {
  struct Case {
    uint32_t start;
    int step; // EditStep chosen by key 3
    int key;
    uint32_t expected;
  };
  const Case cases[] = {
      {98990, 1, 7, 99000}, {99000, 1, 7, 100}, {150, 10, 8, 99000},
      {1000, 10, 7, 1100},  {100, 1, 8, 99000}, {98950, 10, 7, 100},
  };
  for (const Case& c : cases) {
    Settings.HobbsMinimumRpm = c.start;
    // Key 3 is pressed only when the step differs. The ASSERT confirms that a single press moves
    // between 1 and 10 on this row.
    if (EditStep != c.step) Key(3);
    ASSERT_EQ(EditStep, c.step);
    Pass();
    EXPECT_TRUE(Shows([&] { DrawText(186, 254, c.step == 1 ? "X10" : "X100", 8, 0, 15); }));
    Keys({6, c.key, 6});
    EXPECT_EQ(+Settings.HobbsMinimumRpm, c.expected) << c.start << " step " << c.step;
  }
  // Key 3 does nothing on other rows.
  MoveCursorTo(5);
  // The step is remembered before the press so that key 3 on row 5 can be shown to leave it
  // unchanged.
  const uint16_t step = EditStep;
  Key(3);
  EXPECT_EQ(EditStep, step);
}

// The offset counts in minutes and moves in steps of 30. At ±780 it stops rather than wraps: 780
// with "+" stays at 780. The sign is shown even at zero hours: −30 is shown as "-00:30", while 0
// is shown as "+00:00".
TEST_F(TimersSetupTest, UtcOffsetStopsAtThirteenHoursInHalfHours) {
  MoveCursorTo(6);
  struct Case {
    int16_t start;
    int key;
    int16_t expected;
    const char* shown;
  };
  const Case cases[] = {{780, 7, 780, "+13:00"}, {-780, 8, -780, "-13:00"}, {-60, 8, -90, "-01:30"},
                        {750, 7, 780, "+13:00"}, {-30, 7, 0, "+00:00"},     {0, 8, -30, "-00:30"}};
  for (const Case& c : cases) {
    Settings.UtcOffset = c.start;
    Keys({6, c.key, 6});
    EXPECT_EQ(+Settings.UtcOffset, c.expected) << c.start;
    Pass();
    EXPECT_TRUE(Shows([&] { DrawListItem(6, "UTC OFFSET: ", c.shown); })) << c.shown;
  }
  // The step key's choice for the RPM row does not change the half-hour step.
  Settings.UtcOffset = 0;
  MoveCursorTo(0);
  Key(3);
  // The step is 10 on the RPM row, yet the offset row still moves by exactly 30.
  ASSERT_EQ(EditStep, 10);
  MoveCursorTo(6);
  Keys({6, 7, 6});
  EXPECT_EQ(+Settings.UtcOffset, 30);
}

// Hours 1234 and hundredths 56 load as the digits 1,2,3,4 and the tenths digit 5. Committing keeps
// only the tenths, so the hundredths become 50.
TEST_F(TimersSetupTest, HobbsTimeWithoutACodeLoadsAndSetsTheMeter) {
  HobbsHours = 1234;
  HobbsHundredths = 56;
  HobbsSecondCounter = 20;
  ClearStoreHookCalls();
  MoveCursorTo(1);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowSetHobbsTimePage);
  EXPECT_EQ(Digits(5), "12345");
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TIMERS SETUP", "HOBBS TIME"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 96, "USE THE ROTARY CONTROL", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 114, "TO ADJUST THE HOBBS TIME", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(185, 160, "1", 20, 1, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(205, 160, "2", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(265, 160, ".", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(276, 160, "5", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  // Keys 3, 4 and 5 are ignored on the digit page; the digit cursor stays on the first digit.
  Keys({3, 4, 5}); // no effect
  EXPECT_EQ(ListCursor, 0);
  // Four pushes only walk the digits. The meter is written on the fifth push.
  Keys({6, 6, 6, 6});
  EXPECT_EQ(HobbsHours, 1234); // not before the last digit's push
  // The commit zeroes the second counter, fires the engine-timers hook once, and returns to row 1.
  Key(6);
  EXPECT_EQ(HobbsHours, 1234);
  EXPECT_EQ(HobbsHundredths, 50);
  EXPECT_EQ(HobbsSecondCounter, 0);
  EXPECT_EQ(StoreHookCalls[HookEngineTimersChanged], 1u);
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 1);

  // Edited digits: 1 - 2 = 9 on the first digit, 5 + 5 = 0 on the tenths.
  Key(6);
  // Two "-" presses on the first digit take 1 to 0 and then to 9.
  Keys({8, 8, 6, 6, 6, 6});
  EXPECT_EQ(Digits(5), "92345");
  // Five "+" presses take the tenths digit from 5 past 9 round to 0.
  Keys({7, 7, 7, 7, 7});
  EXPECT_EQ(EntryDigits[4], 0);
  Key(6);
  EXPECT_EQ(HobbsHours, 9234);
  EXPECT_EQ(HobbsHundredths, 0);
}

// Values the page cannot show load as its largest entry. Hours 10000 or 65535 show "99999".
// Hundredths of 250 still show a tenths digit of 9. Hours 7 with hundredths 5 show "00070",
// because 5 hundredths is 0 tenths.
TEST_F(TimersSetupTest, MetersPastThePagesLargestEntryLoadAsTheLargest) {
  struct Case {
    int row;
    uint16_t hobbs, maintenance, airframe;
    uint8_t hundredths;
    const char* digits;
  };
  const Case cases[] = {
      {1, 10000, 0, 0, 0, "99999"}, {1, 65535, 0, 0, 99, "99999"}, {1, 9999, 0, 0, 250, "99999"},
      {1, 7, 0, 0, 5, "00070"},     {3, 0, 1000, 0, 0, "999"},     {3, 0, 12, 0, 0, "012"},
      {4, 0, 0, 65535, 0, "999"},   {4, 0, 0, 998, 0, "998"},
  };
  for (const Case& c : cases) {
    HobbsHours = c.hobbs;
    HobbsHundredths = c.hundredths;
    MaintenanceHours = c.maintenance;
    AirframeHours = c.airframe;
    MoveCursorTo(c.row);
    Key(6);
    // The Hobbs page has five digits; the maintenance and airframe pages have three.
    const int count = c.row == 1 ? 5 : 3;
    EXPECT_EQ(Digits(count), c.digits) << c.row << " " << c.hobbs << " " << c.maintenance;
    Pass();
    const uint16_t* x = c.row == 1 ? HobbsX : TimerX;
    for (int i = 0; i < count; ++i) {
      const char glyph[2] = {c.digits[i], 0};
      EXPECT_TRUE(Shows([&] { DrawText(x[i], 160, glyph, 20, 1, i == 0 ? 247 : 15); })) << i;
    }
    Key(2); // BACK commits nothing
    EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
    EXPECT_EQ(ListCursor, c.row);
    // The meters keep their values even where the loaded digits differ from them, for example
    // 10000 shown as 9999.9.
    EXPECT_EQ(HobbsHours, c.hobbs);
    EXPECT_EQ(MaintenanceHours, c.maintenance);
    EXPECT_EQ(AirframeHours, c.airframe);
  }
}

// Maintenance commits whole hours and zeroes both the minutes and the second counter. Airframe
// zeroes only the minutes, and fires its own hook without firing the engine-timers hook again.
TEST_F(TimersSetupTest, MaintenanceAndAirframeTimersSetWholeHours) {
  MaintenanceHours = 40;
  MaintenanceMinutes = 33;
  MaintenanceSecondCounter = 17;
  AirframeHours = 80;
  AirframeMinutes = 44;
  AirframeSecondCounter = 25;
  ClearStoreHookCalls();

  MoveCursorTo(3);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowSetMaintenanceTimerPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TIMERS SETUP", "MAINTENANCE TIMER"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 114, "TO ADJUST THE MAINTENANCE TIMER", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(250, 174, "HOURS", 10, 1, 15); }));
  // 040 -> 012
  Keys({6, 8, 8, 8, 6, 7, 7});
  EXPECT_EQ(Digits(3), "012");
  Key(6);
  EXPECT_EQ(MaintenanceHours, 12);
  EXPECT_EQ(MaintenanceMinutes, 0);
  EXPECT_EQ(MaintenanceSecondCounter, 0);
  EXPECT_EQ(StoreHookCalls[HookEngineTimersChanged], 1u);
  EXPECT_EQ(ListCursor, 3);

  MoveCursorTo(4);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowSetAirframeTimerPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TIMERS SETUP", "AIRFRAME TIMER"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 76, "USE THE ROTARY CONTROL", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 94, "TO ADJUST THE AIRFRAME", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 114, "INSPECTION TIMER", 10, 0, 15); }));
  Keys({6, 8, 8, 8, 8, 8, 8, 8, 6, 7, 7}); // 080 -> 012
  Key(6);
  EXPECT_EQ(AirframeHours, 12);
  EXPECT_EQ(AirframeMinutes, 0);
  EXPECT_EQ(AirframeSecondCounter, 25); // the minute already begun keeps counting
  EXPECT_EQ(StoreHookCalls[HookAirframeTimerChanged], 1u);
  EXPECT_EQ(StoreHookCalls[HookEngineTimersChanged], 1u);
  EXPECT_EQ(ListCursor, 4);

  // EXIT from a digit page goes home with nothing set.
  MoveCursorTo(3);
  // The push opens the page and "+" changes a digit, but EXIT leaves before any commit, so the 12
  // set above stands.
  Keys({6, 7, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(MaintenanceHours, 12);
}

// With no code, 0000 opens the change. Once 4321 is set, the SET HOBBS TIME row also asks for it.
TEST_F(TimersSetupTest, CodePathsMatchMismatchAndChange) {
  // With no code, 0000 is the current code; the new code needs its confirmation.
  ChangeCode("0000", "4321", "4321");
  ASSERT_EQ(CurrentPage, ShowHobbsCodeResultPage);
  EXPECT_EQ(+Settings.HobbsCode, 4321);
  Pass();
  EXPECT_TRUE(ShowsCodeMessage(true));
  EXPECT_TRUE(Shows([] { DrawImage(70, 115, MessageIcon); }));
  // Key 5 has no other use here, which shows that any key leaves the result page.
  Key(5); // any key
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 2);

  // SET HOBBS TIME now asks for the code: a wrong one shows the message, back on row 2.
  HobbsHours = 77;
  MoveCursorTo(1);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEnterHobbsCodePage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TIMERS SETUP", "HOBBS CODE"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 96, "ENTER HOBBS CODE", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(CodeX[0], 160, "0", 20, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(CodeX[3], 160, "0", 20, 0, 15); }));
  Type("4320");
  ASSERT_EQ(CurrentPage, ShowHobbsCodeResultPage);
  Pass();
  EXPECT_TRUE(ShowsCodeMessage(false));
  Key(6);
  EXPECT_EQ(ListCursor, 2);
  EXPECT_EQ(HobbsHours, 77);
  // The right code opens the Hobbs time.
  MoveCursorTo(1);
  Key(6);
  Type("4321");
  ASSERT_EQ(CurrentPage, ShowSetHobbsTimePage);
  // The Hobbs hours of 77 load as "0077" in the first four digits.
  EXPECT_EQ(Digits(4), "0077");
  Key(2);
  EXPECT_EQ(ListCursor, 1);

  // A wrong current code, and a confirmation that differs, leave the code as it was.
  ChangeCode("1111", "", "");
  // The wrong current code ends the change at once; ChangeCode returns before typing anything
  // more.
  ASSERT_EQ(CurrentPage, ShowHobbsCodeResultPage);
  Pass();
  EXPECT_TRUE(ShowsCodeMessage(false));
  Key(7);
  EXPECT_EQ(ListCursor, 2);
  // The new code and its confirmation differ, so the result page shows INCORRECT CODE and 4321
  // stays.
  ChangeCode("4321", "5555", "5556");
  ASSERT_EQ(CurrentPage, ShowHobbsCodeResultPage);
  Pass();
  EXPECT_TRUE(ShowsCodeMessage(false));
  EXPECT_EQ(+Settings.HobbsCode, 4321);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage); // EXIT is any key here
  EXPECT_EQ(ListCursor, 2);

  // The code page's header as the instrument spells it; BACK from each code page.
  MoveCursorTo(2);
  Key(6);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TIMER SETUPS", "HOBBS CODE"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 96, "ENTER CURRENT HOBBS CODE", 10, 0, 15); }));
  Key(2);
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 2);

  // Confirming 0000 removes the lock.
  ChangeCode("4321", "0000", "0000");
  // 0000 stores a code of 0, so SET HOBBS TIME below opens the meter directly, with no code page.
  EXPECT_EQ(+Settings.HobbsCode, 0);
  Key(6);
  MoveCursorTo(1);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowSetHobbsTimePage);
}

// Each code page: its looks, and BACK (or EXIT) leaves with nothing changed.
TEST_F(TimersSetupTest, CodePagesShowTheirPromptAndLeaveWithoutAChange) {
  // Each case reaches its page by typing a prefix from CHANGE HOBBS CODE, and then leaves with
  // BACK (2) or EXIT (1).
  struct Case {
    std::string typed; // from CHANGE HOBBS CODE, before the page is reached
    PageFunction page;
    const char* group;
    const char* prompt;
    int leaveKey;
  };
  const Case cases[] = {
      {"", ShowEnterCurrentHobbsCodePage, "TIMER SETUPS", "ENTER CURRENT HOBBS CODE", 2},
      {"0000", ShowEnterNewHobbsCodePage, "TIMERS SETUP", "ENTER NEW CODE", 2},
      {"00001234", ShowConfirmNewHobbsCodePage, "TIMERS SETUP", "CONFIRM NEW CODE", 2},
      {"00001234", ShowConfirmNewHobbsCodePage, "TIMERS SETUP", "CONFIRM NEW CODE", 1},
  };
  for (const Case& c : cases) {
    // The page and cursor are set directly so that every case starts on row 2, even after a case
    // that ended on the home page.
    CurrentPage = ShowTimersSetupPage;
    ListCursor = 2;
    Key(6);
    Type(c.typed);
    ASSERT_EQ(CurrentPage, c.page) << c.prompt;
    // Every code page opens with its digit cursor on the first digit.
    EXPECT_EQ(ListCursor, 0);
    Pass();
    EXPECT_TRUE(Shows([&] { DrawPageHeader(c.group, "HOBBS CODE"); })) << c.prompt;
    EXPECT_TRUE(Shows([&] { DrawText(240, 96, c.prompt, 10, 0, 15); })) << c.prompt;
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Shows([&] { DrawText(CodeX[i], 160, "0", 20, 0, i == 0 ? 247 : 15); }));
    EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
    // One digit is changed and pushed before leaving, so the check at the end shows that a
    // half-typed code is never stored.
    Keys({7, 6, c.leaveKey});
    EXPECT_EQ(CurrentPage, c.leaveKey == 2 ? ShowTimersSetupPage : ShowHomePage) << c.prompt;
    if (c.leaveKey == 2) {
      EXPECT_EQ(ListCursor, 2);
    }
    EXPECT_EQ(+Settings.HobbsCode, 0) << c.prompt;
  }
  // BACK from ENTER HOBBS CODE returns to SET HOBBS TIME.
  Settings.HobbsCode = 1;
  CurrentPage = ShowTimersSetupPage;
  ListCursor = 1;
  Keys({6, 7, 2});
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 1);
}

TEST_F(TimersSetupTest, CodeSurvivesPowerOnAndReachesTheStoreFromGoHome) {
  ChangeCode("0000", "0042", "0042");
  ASSERT_EQ(+Settings.HobbsCode, 42);
  ClearStoreHookCalls();
  // The push leaves the result page and EXIT goes home, which reports the settings to the store
  // once.
  Keys({6, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
  PowerOn(); // power on again within the program's run
  EXPECT_EQ(+Settings.HobbsCode, 42);
}

TEST_F(TimersSetupTest, MasterCodeOnlyOpensTheCodeChangeAndOnlyWhenConfigured) {
  ChangeCode("0000", "1357", "1357");
  ASSERT_EQ(+Settings.HobbsCode, 1357);
  Key(6);

  // Not configured: no entry but the code itself is accepted.
  for (uint32_t entry = 0; entry <= 9999; ++entry) ASSERT_FALSE(IsHobbsMasterCode(entry)) << entry;
  ChangeCode("2468", "", "");
  EXPECT_EQ(CurrentPage, ShowHobbsCodeResultPage);
  Key(6);

  // Configured: it opens ENTER NEW CODE in place of the code...
  SetHobbsMasterCodeForTest(2468);
  ChangeCode("2468", "9000", "9000");
  EXPECT_EQ(+Settings.HobbsCode, 9000);
  Key(6);
  // ...but not the Hobbs time.
  MoveCursorTo(1);
  Key(6);
  // The Hobbs time still needs the real code, 9000, so the master code gets INCORRECT CODE there.
  ASSERT_EQ(CurrentPage, ShowEnterHobbsCodePage);
  Type("2468");
  EXPECT_EQ(CurrentPage, ShowHobbsCodeResultPage);
  Pass();
  EXPECT_TRUE(ShowsCodeMessage(false));
  // A master code of 0000 is one too; the setter refuses five digits.
  Key(6);
  SetHobbsMasterCodeForTest(0);
  EXPECT_TRUE(IsHobbsMasterCode(0));
  SetHobbsMasterCodeForTest(10000);
  // After the refused five-digit value, 0 no longer matches either, so the earlier master code is
  // not kept.
  EXPECT_FALSE(IsHobbsMasterCode(10000));
  EXPECT_FALSE(IsHobbsMasterCode(0));
}

TEST_F(TimersSetupTest, UtcEditorEditsACopyWhileTheClockFollowsTheHost) {
  Settings.RtcSource = 0;
  // The step chosen on row 0 also applies in the UTC editor.
  Key(3); // X100 on row 0: the editor steps minutes, seconds and years by 10
  ASSERT_EQ(EditStep, 10);
  MoveCursorTo(8);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowSetUtcDateTimePage);
  // The host clock of the fixture: 2000-01-01 00:00:00 UTC.
  EXPECT_EQ(RtcEditYear, 2000);
  EXPECT_EQ(RtcEditMonth, 1);
  EXPECT_EQ(RtcEditDay, 1);
  EXPECT_EQ(RtcEditHour + RtcEditMinute + RtcEditSecond, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TIMERS SETUP", "SET UTC DATE & TIME"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 76, "USE THE ROTARY CONTROL", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 94, "TO SET THE DATE & TIME", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(149, 140, "2000", 20, 1, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(228, 140, "/", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 140, "01", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(281, 140, "/", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(291, 140, "01", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(168, 180, "00", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(208, 180, ":", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(220, 180, "00", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 180, ":", 20, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(272, 180, "00", 20, 1, 15); }));

  struct Case {
    uint8_t field;
    int key;
    int start;
    int expected;
  };
  // A value outside its range moves to the other end instead of wrapping by its remainder. Year
  // 2095 + 10 gives 2000 and 2005 − 10 gives 2100, while 2090 + 10 stays at 2100. Minute 55 + 10
  // gives 0, not 5, and 5 − 10 gives 59.
  const Case cases[] = {
      {0, 7, 2095, 2000}, {0, 8, 2005, 2100}, {0, 7, 2090, 2100}, {1, 7, 12, 1}, {1, 8, 1, 12},
      {2, 7, 31, 1},      {2, 8, 1, 31},      {3, 7, 23, 0},      {3, 8, 0, 23}, {4, 7, 55, 0},
      {4, 8, 5, 59},      {4, 7, 40, 50},     {5, 7, 50, 0},      {5, 8, 0, 59},
  };
  // Reads the edit copy's field by its cursor index: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5
  // second. The lambda `set` below writes the same order.
  auto field = [](uint8_t f) -> int {
    switch (f) {
    case 0:
      return RtcEditYear;
    case 1:
      return RtcEditMonth;
    case 2:
      return RtcEditDay;
    case 3:
      return RtcEditHour;
    case 4:
      return RtcEditMinute;
    default:
      return RtcEditSecond;
    }
  };
  auto set = [](uint8_t f, int v) {
    switch (f) {
    case 0:
      RtcEditYear = static_cast<uint16_t>(v);
      break;
    case 1:
      RtcEditMonth = static_cast<uint8_t>(v);
      break;
    case 2:
      RtcEditDay = static_cast<uint8_t>(v);
      break;
    case 3:
      RtcEditHour = static_cast<uint8_t>(v);
      break;
    case 4:
      RtcEditMinute = static_cast<uint8_t>(v);
      break;
    default:
      RtcEditSecond = static_cast<uint8_t>(v);
      break;
    }
  };
  for (const Case& c : cases) {
    // The cursor position selects the field that the rotary key changes.
    ListCursor = c.field;
    set(c.field, c.start);
    Key(c.key);
    EXPECT_EQ(field(c.field), c.expected) << int(c.field) << " from " << c.start;
  }
  // Day 31 is accepted in February.
  RtcEditMonth = 2;
  RtcEditDay = 31;
  // Push walks the fields; the last ends the edit on row 8, and no clock changed.
  ListCursor = 0;
  // Five pushes walk from the year to the seconds without leaving the editor.
  Keys({6, 6, 6, 6, 6});
  EXPECT_EQ(ListCursor, 5);
  EXPECT_EQ(CurrentPage, ShowSetUtcDateTimePage);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 8);
  // The edited copy has moved far from 2000-01-01, yet the instrument clock still reads that date
  // after the editor closes.
  Pass(3);
  EXPECT_EQ(InstrumentClock.Year, 2000);
  EXPECT_EQ(InstrumentClock.Month, 1);
  EXPECT_EQ(InstrumentClock.Day, 1);
  // BACK and EXIT.
  Keys({6, 2});
  EXPECT_EQ(CurrentPage, ShowTimersSetupPage);
  EXPECT_EQ(ListCursor, 8);
  Keys({6, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

} // namespace
