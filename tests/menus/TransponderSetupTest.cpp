// TRANSPONDER SETUP from power-on: the type row with its serial port, the rows of a recalled
// type 3, the octal squawk and ICAO id pages, the call sign, and what SAVE writes.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/Primitives.h"
#include "instrument/SettingsFile.h"
#include "instrument/StoreHooks.h"
#include "menus/TransponderSetup.h"
#include "tests/menus/SerialPortFields.h"
#include "tests/menus/SetupPageFixture.h"

namespace {

// These are the x positions of the four squawk digits and the eight ICAO id digits, 20 apart.
constexpr uint16_t SquawkX[] = {210, 230, 250, 270};
constexpr uint16_t IcaoX[] = {170, 190, 210, 230, 250, 270, 290, 310};

class TransponderSetupTest : public SetupPageTest {
protected:
  void Open() {
    GoMainMenu(0);
    Pass();
    OpenTileOf(ShowTransponderSetupPage);
    ASSERT_EQ(CurrentPage, ShowTransponderSetupPage);
  }
  // Settings as a recalled file leaves them: the changed image saved to the card and
  // recalled through the settings file, then TRANSPONDER SETUP opened.
  void RecallAndOpen(const std::function<void(TSettingsRecord&)>& change) {
    // The live record is copied, changed, and written whole as raw bytes to the card, then
    // recalled. The values therefore arrive as a recalled file brings them, including values that
    // the rows themselves never produce.
    TSettingsRecord record;
    memcpy(&record, &Settings, sizeof record);
    change(record);
    card.Write("SETTINGS.JW", std::string(reinterpret_cast<const char*>(&record), sizeof record));
    RecallSettingsFromSdCard();
    Open();
  }
  // The digits shown on an octal page, with the cursor's digit red.
  template <size_t N>
  ::testing::AssertionResult ShowsDigits(const uint16_t (&x)[N], const char* digits) const {
    return Shows([&] {
      for (size_t i = 0; i < N; ++i) {
        const char text[2] = {digits[i], 0};
        DrawText(x[i], 160, text, 20, 0, i == ListCursor ? 247 : 15);
      }
    });
  }
  ::testing::AssertionResult ShowsPrompts(const char* second) const {
    return Shows([&] {
      DrawText(240, 96, "USE THE ROTARY CONTROL", 10, 0, 15);
      DrawText(240, 114, second, 10, 0, 15);
    });
  }
};

TEST_F(TransponderSetupTest, TypeRowSetsTheRowsAndTheCursorRing) {
  Open();
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "TRANSPONDER SETUP"); }));
  EXPECT_TRUE(ShowsRow(0, "TRANSPONDER: ", "NONE"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 1); }));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  // With only one row, the rotary keys leave the cursor on row 0.
  Keys({7, 8}); // one row: the rotary goes nowhere
  EXPECT_EQ(ListCursor, 0);

  // "+" steps 0, 1, 2, 0 and "-" 0, 2, 1, 0.
  const struct {
    int key;
    int type;
    const char* text;
  } steps[] = {
      {7, 1, "SANDIA(STX165) - RS232 COM1"}, {7, 2, "SANDIA(STX165) - RS232 COM2"}, {7, 0, "NONE"},
      {8, 2, "SANDIA(STX165) - RS232 COM2"}, {8, 1, "SANDIA(STX165) - RS232 COM1"}, {8, 0, "NONE"}};
  // The push enters edit mode. "+" steps the type 0, 1, 2, 0 and "-" steps 0, 2, 1, 0.
  Key(6);
  for (const auto& s : steps) {
    Key(s.key);
    Pass();
    EXPECT_EQ(Settings.TransponderType, s.type);
    EXPECT_TRUE(ShowsRow(0, "TRANSPONDER: ", s.text)) << s.text;
  }
  // Any type other than NONE adds the ENTER VFR SQUAWK row, giving two rows for the cursor to wrap
  // over.
  Keys({8, 6}); // COM2, edit mode off
  ASSERT_EQ(EditMode, 0);
  Pass();
  EXPECT_TRUE(ShowsAction(1, "ENTER VFR SQUAWK"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 2); }));
  Key(7);
  EXPECT_EQ(ListCursor, 1);
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Key(8);
  EXPECT_EQ(ListCursor, 1);
  Pass();
  EXPECT_TRUE(ShowsAction(1, "ENTER VFR SQUAWK"));

  Key(2); // BACK: MAIN MENU on the tile
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowTransponderSetupPage));
  Open();
  ClearStoreHookCalls();
  Key(1); // EXIT: home, and the settings reach the store
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
}

// Taking COM1 or COM2 clears the other devices on that port only; returning to NONE restores
// nothing. In the last case, type 3 stepped down to COM2 clears ELEC, which was on 2.
TEST_F(TransponderSetupTest, TypeRowTakesItsPortFromTheOtherDevices) {
  const struct {
    const char* name;
    Ports before;
    std::initializer_list<int> keys;
    Ports after;
  } cases[] = {
      {"COM1 from NONE clears altitude, ELEC, CO, GPS and NMEA on COM1",
       {1, 1, 1, 0, 1, 1},
       {7},
       {0, 0, 0, 1, 0, 0}},
      {"COM1 leaves the COM2 holders alone", {2, 0, 2, 0, 2, 1}, {7}, {2, 0, 2, 1, 2, 0}},
      {"COM2 by \"-\" from NONE", {2, 1, 2, 0, 2, 2}, {8}, {0, 1, 0, 2, 0, 0}},
      {"back to NONE gives nothing back", {0, 0, 0, 2, 0, 0}, {7}, {0, 0, 0, 0, 0, 0}},
      {"type 3 stepped down to COM2 takes COM2", {0, 2, 0, 3, 0, 0}, {8}, {0, 0, 0, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    SetPortFields(c.before);
    // The screen flag follows ELEC's port before the edit, so the check after it shows whether
    // clearing ELEC also disabled its screen.
    Settings.ScreenEnabled[6] = c.before[1] != 0;
    Pass();
    Edit(0, c.keys);
    EXPECT_EQ(PortFields(), c.after);
    // The power-distribution unit's screen leaves the ring with its port.
    EXPECT_EQ(Settings.ScreenEnabled[6], c.after[1] != 0 ? 1 : 0);
  }
}

// Length and width are held in tenths of a metre: 65 is shown as "6.5m" and 1000 as "100.0m".
TEST_F(TransponderSetupTest, RecalledGarrechtShowsEightRows) {
  RecallAndOpen([](TSettingsRecord& r) {
    r.TransponderType = 3;
    r.AircraftSpeedClass = 2;
    r.AircraftCategory = 12;
    r.AircraftLength = 65;
    r.AircraftWidth = 1000;
  });
  EXPECT_TRUE(ShowsRow(0, "TRANSPONDER: ", "GARRECHT - RS232 COM1"));
  EXPECT_TRUE(ShowsAction(1, "ENTER VFR SQUAWK"));
  EXPECT_TRUE(ShowsAction(2, "ENTER AIRCRAFT CALL SIGN"));
  EXPECT_TRUE(ShowsAction(3, "ENTER ICAO ID"));
  EXPECT_TRUE(ShowsRow(4, "AIRCRAFT SPEED: ", ">75 <=150knts"));
  EXPECT_TRUE(ShowsRow(5, "CATEGORY: ", "ULTRALIGHT/HANG/PARA GLIDER"));
  EXPECT_TRUE(ShowsRow(6, "LENGTH OF AIRCRAFT: ", "6.5m"));
  EXPECT_TRUE(ShowsRow(7, "WIDTH OF AIRCRAFT: ", "100.0m"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 8); }));

  Key(8); // row 0 up to the last row, then round again
  EXPECT_EQ(ListCursor, 7);
  Key(7);
  EXPECT_EQ(ListCursor, 0);

  // The speed runs 0..6: from 2, one "-" gives 1, and two more give 0 and then 6.
  Edit(4, {8});
  EXPECT_EQ(Settings.AircraftSpeedClass, 1);
  Edit(4, {8, 8});
  EXPECT_EQ(Settings.AircraftSpeedClass, 6);
  // The category runs 0..21: ten "+" presses from 12 pass 21 and reach 0, and "-" from 0 gives 21.
  Edit(5, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
  EXPECT_EQ(Settings.AircraftCategory, 0);
  Edit(5, {8});
  Pass();
  EXPECT_EQ(Settings.AircraftCategory, 21);
  EXPECT_TRUE(ShowsRow(5, "CATEGORY: ", "LINE OBSTACLE"));

  // Settings outside their tables read as the first entry.
  Settings.AircraftSpeedClass = 7;
  Settings.AircraftCategory = 200;
  Pass();
  EXPECT_TRUE(ShowsRow(4, "AIRCRAFT SPEED: ", "UNKNOWN"));
  EXPECT_TRUE(ShowsRow(5, "CATEGORY: ", "NO TYPE"));

  Edit(0, {7}); // from 3, "+" gives NONE: one row left
  EXPECT_EQ(Settings.TransponderType, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 1); }));
  EXPECT_FALSE(ShowsAction(1, "ENTER VFR SQUAWK"));
}

// A recalled type outside 0..2, such as 3 or 9, steps to 0 with "+" and to 2 with "-". The trace
// value recalled × 10 + key (37, 38, 97, 98) names each case.
TEST_F(TransponderSetupTest, RecalledTypeStepsIntoTheOfferedTypes) {
  const struct {
    int recalled;
    int key;
    int after;
  } cases[] = {{3, 7, 0}, {3, 8, 2}, {9, 7, 0}, {9, 8, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recalled * 10 + c.key);
    RecallAndOpen(
        [&](TSettingsRecord& r) { r.TransponderType = static_cast<uint8_t>(c.recalled); });
    Edit(0, {c.key});
    EXPECT_EQ(Settings.TransponderType, c.after);
  }
  // A type beyond the table reads as NONE and shows its one row.
  RecallAndOpen([](TSettingsRecord& r) { r.TransponderType = 200; });
  EXPECT_TRUE(ShowsRow(0, "TRANSPONDER: ", "NONE"));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 1); }));
}

TEST_F(TransponderSetupTest, LengthAndWidthWrapByTheStepInTenths) {
  RecallAndOpen([](TSettingsRecord& r) { r.TransponderType = 3; });
  Select(4);
  // Row 4 has no step, so key 3 leaves EditStep alone and no step label is drawn.
  Key(3); // not a stepped row: the step stays
  EXPECT_EQ(EditStep, 1);
  EXPECT_FALSE(ShowsStepLabel("X0.1"));
  Select(6);
  EXPECT_TRUE(ShowsStepLabel("X0.1"));
  // On the length row, key 3 cycles the step 1, 10, 100, 1, labelled X0.1, X1.0 and X10.0 metres.
  // The last press leaves the step at 10 for the cases.
  Key(3);
  EXPECT_EQ(EditStep, 10);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1.0"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10.0"));
  Key(3);
  EXPECT_EQ(EditStep, 1);
  Key(3);
  ASSERT_EQ(EditStep, 10);

  // Values run 0..1000 tenths and move by 10 per key. Leaving that range goes to the other end:
  // 995 + 10 gives 0 and 5 − 10 gives 1000. Landing exactly on 1000 or on 0 stays there.
  const struct {
    int row;
    uint16_t before;
    int key;
    uint16_t after;
    const char* shown;
  } cases[] = {{6, 995, 7, 0, "0.0m"}, {6, 5, 8, 1000, "100.0m"}, {7, 990, 7, 1000, "100.0m"},
               {7, 10, 8, 0, "0.0m"},  {7, 5, 8, 1000, "100.0m"}, {6, 1000, 7, 0, "0.0m"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    if (c.row == 6)
      Settings.AircraftLength = c.before;
    else
      Settings.AircraftWidth = c.before;
    Edit(c.row, {c.key});
    Pass();
    EXPECT_EQ(c.row == 6 ? Settings.AircraftLength : Settings.AircraftWidth, c.after);
    EXPECT_TRUE(
        ShowsRow(c.row, c.row == 6 ? "LENGTH OF AIRCRAFT: " : "WIDTH OF AIRCRAFT: ", c.shown));
  }
}

TEST_F(TransponderSetupTest, SquawkPageIsOctalAndEveryWayOutStores) {
  Open();
  // Type 1 is set so that the squawk row exists.
  Edit(0, {7});
  Select(1);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEnterVfrSquawkPage);
  EXPECT_EQ(ListCursor, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TRANSPONDER SETUP", "ENTER VFR SQUAWK"); }));
  EXPECT_TRUE(ShowsPrompts("TO ENTER THE VFR SQUAWK CODE"));
  EXPECT_TRUE(ShowsDigits(SquawkX, "1200")); // the factory squawk

  // Octal digits: 7 with "+" gives 0, 0 with "-" gives 7.
  Keys({6, 8}); // 2 -> 1
  Keys({6, 8}); // 0 -> 7
  Pass();
  EXPECT_TRUE(ShowsDigits(SquawkX, "1170"));
  // The cursor is on the third digit, 7, and "+" wraps it to 0.
  Key(7);          // 7 -> 0
  Keys({6, 8, 8}); // 0 -> 7 -> 6
  Pass();
  EXPECT_TRUE(ShowsDigits(SquawkX, "1106"));
  // The eight-based digits are stored as the decimal number they spell, so 1,1,0,6 become 1106.
  Key(6); // past the last digit: stored, back on row 1
  EXPECT_EQ(Settings.VfrSquawk, 1106);
  EXPECT_EQ(CurrentPage, ShowTransponderSetupPage);
  EXPECT_EQ(ListCursor, 1);

  // EXIT after changing a digit keeps the change.
  Key(6);
  Key(7); // 1 -> 2
  ClearStoreHookCalls();
  Key(1);
  EXPECT_EQ(Settings.VfrSquawk, 2106);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);

  // BACK stores too.
  Open();
  Select(1);
  // Two pushes move to the third digit, where "-" turns 0 into 7, giving 2176.
  Keys({6, 6, 6, 8});
  Key(2);
  EXPECT_EQ(Settings.VfrSquawk, 2176);
  EXPECT_EQ(CurrentPage, ShowTransponderSetupPage);
  EXPECT_EQ(ListCursor, 1);
}

// Each digit above 7 loads as 7, and any value beyond four digits loads as 7777. For example, 1289
// loads as "1277", and BACK stores 1277.
TEST_F(TransponderSetupTest, RecalledSquawkLoadsWithinThePage) {
  const struct {
    uint16_t recalled;
    const char* shown;
    uint16_t stored; // left unchanged by BACK
  } cases[] = {{65535, "7777", 7777}, {10000, "7777", 7777}, {1289, "1277", 1277}, {7, "0007", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recalled);
    RecallAndOpen([&](TSettingsRecord& r) {
      r.TransponderType = 1;
      r.VfrSquawk = c.recalled;
    });
    Select(1);
    Key(6);
    Pass();
    EXPECT_TRUE(ShowsDigits(SquawkX, c.shown));
    Key(2);
    EXPECT_EQ(Settings.VfrSquawk, c.stored);
  }
}

// The loop puts d on digit d − 1 for d = 1..7 and leaves the eighth digit at 0, so the final push
// stores 12345670.
TEST_F(TransponderSetupTest, IcaoIdEntersEightOctalDigits) {
  RecallAndOpen([](TSettingsRecord& r) { r.TransponderType = 3; });
  Select(3);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEnterIcaoIdPage);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TRANSPONDER SETUP", "ENTER ICAO ID"); }));
  EXPECT_TRUE(ShowsPrompts("TO ENTER THE ICAO ID"));
  EXPECT_TRUE(ShowsDigits(IcaoX, "00000000"));
  // 1, 2, 3, 4, 5, 6, 7, 0: "+" d times on digit d, then the push.
  for (int d = 1; d <= 7; ++d) {
    for (int k = 0; k < d; ++k) Key(7);
    Key(6);
  }
  EXPECT_EQ(ListCursor, 7);
  Key(6);
  EXPECT_EQ(uint32_t{Settings.IcaoId}, 12345670u);
  EXPECT_EQ(CurrentPage, ShowTransponderSetupPage);
  EXPECT_EQ(ListCursor, 3);

  Key(6); // reopened: the same eight digits; left unchanged, the same id again
  Pass();
  EXPECT_TRUE(ShowsDigits(IcaoX, "12345670"));
  Key(2);
  EXPECT_EQ(uint32_t{Settings.IcaoId}, 12345670u);
  EXPECT_EQ(ListCursor, 3);

  // The page reopens on the first digit; "-" turns 1 into 0, and EXIT stores 02345670 as 2345670.
  Key(6); // EXIT stores as well
  Keys({8});
  Key(1);
  EXPECT_EQ(uint32_t{Settings.IcaoId}, 2345670u);
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

// Nine-digit values load as all 7s, and digits 8 and 9 load as 7 (19283746 gives "17273746"). BACK
// stores the shown digits, so std::stoul of the shown text is the expected id.
TEST_F(TransponderSetupTest, RecalledIcaoIdLoadsWithinThePage) {
  const struct {
    uint32_t recalled;
    const char* shown;
  } cases[] = {{4294967295u, "77777777"},
               {100000000u, "77777777"},
               {19283746u, "17273746"},
               {77777777u, "77777777"},
               {42u, "00000042"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recalled);
    RecallAndOpen([&](TSettingsRecord& r) {
      r.TransponderType = 3;
      r.IcaoId = c.recalled;
    });
    Select(3);
    Key(6);
    Pass();
    EXPECT_TRUE(ShowsDigits(IcaoX, c.shown));
    Key(2);
    EXPECT_EQ(uint32_t{Settings.IcaoId}, std::stoul(c.shown));
  }
}

// The characters are changed directly in Settings.CallSign, one position at a time, drawn at x =
// 130 + 34 × position.
TEST_F(TransponderSetupTest, CallSignIsEditedInPlace) {
  RecallAndOpen([](TSettingsRecord& r) { r.TransponderType = 3; });
  Select(2);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEnterCallSignPage);
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(EditMode, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("TRANSPONDER", "AIRCRAFT ID"); }));
  EXPECT_TRUE(ShowsPrompts("TO ENTER THE AIRCRAFT CALL SIGN"));
  EXPECT_TRUE(Shows([] {
    const char* text = "CALLSIGN";
    for (int i = 0; i < 8; ++i) {
      const char glyph[2] = {text[i], 0};
      DrawText(static_cast<uint16_t>(130 + 34 * i), 160, glyph, 20, 0, i == 0 ? 247 : 15);
    }
  }));

  // "C" down to "A", then on to "9"; the cursor to the next position.
  Keys({8, 8, 8, 6});
  EXPECT_EQ(Settings.CallSign[0], '9');
  // Position 1 is set to 'Z' so that the Z, space and 0 boundary can be stepped through.
  Settings.CallSign[1] = 'Z';
  Key(7); // "Z" gives a space, drawn as a line
  EXPECT_EQ(Settings.CallSign[1], ' ');
  Pass();
  // The space at position 1 is drawn as a red line from 154 to 174, centred on that position's x
  // of 164 (130 + 34).
  EXPECT_TRUE(Shows([] { DrawHLine(154, 174, 200, 247); }));
  Key(7); // a space gives "0"
  EXPECT_EQ(Settings.CallSign[1], '0');
  Keys({8, 8}); // and back through the space to "Z"
  EXPECT_EQ(Settings.CallSign[1], 'Z');

  Key(2); // BACK keeps what was changed
  EXPECT_EQ(CurrentPage, ShowTransponderSetupPage);
  EXPECT_EQ(ListCursor, 2);
  EXPECT_EQ(std::string(Settings.CallSign), "9ZLLSIGN");

  Key(6);
  ClearStoreHookCalls();
  // Seven pushes walk to the last position without storing; only the eighth push stores.
  for (int i = 0; i < 7; ++i) Key(6);
  EXPECT_EQ(ListCursor, 7);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 0u);
  Key(6); // the last position: the store, then back on row 2
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
  EXPECT_EQ(CurrentPage, ShowTransponderSetupPage);
  EXPECT_EQ(ListCursor, 2);

  Key(6);
  // The push opens the page on position 0, two pushes move to position 2, and "+" turns L into M.
  Keys({6, 6, 7}); // "L" to "M", then EXIT keeps it
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(std::string(Settings.CallSign), "9ZMLSIGN");
}

TEST_F(TransponderSetupTest, SaveWritesTheTransponderFieldsInTheirPlaces) {
  RecallAndOpen([](TSettingsRecord& r) { r.TransponderType = 3; });
  Edit(4, {7, 7, 7});
  Edit(5, {8});
  Edit(6, {7, 7, 7, 7, 7});
  Select(7);
  Key(3);
  // The step is 10. From a width of 0, the first "-" wraps to 1000 and the second gives 990.
  Edit(7, {8, 8});
  Select(1);
  Keys({6, 8, 6}); // squawk 0200, then BACK
  Key(2);
  Select(3);
  Keys({6, 7, 6, 6, 6, 6, 6, 6, 6, 8, 6}); // ICAO id 10000007
  Select(2);
  Keys({6, 7, 1}); // call sign "DALLSIGN", then EXIT
  SaveSettingsToSdCard();
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, TransponderType)), 3);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, AircraftSpeedClass)), 3);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, AircraftCategory)), 21);
  EXPECT_EQ(SavedField<uint16_t>(offsetof(TSettingsRecord, AircraftLength)), 5);
  EXPECT_EQ(SavedField<uint16_t>(offsetof(TSettingsRecord, AircraftWidth)), 990);
  EXPECT_EQ(SavedField<uint16_t>(offsetof(TSettingsRecord, VfrSquawk)), 200);
  EXPECT_EQ(SavedField<uint32_t>(offsetof(TSettingsRecord, IcaoId)), 10000007u);
  // Nine bytes are read so that the terminating zero after the eight letters is compared too.
  const auto sign = SavedField<std::array<char, 9>>(offsetof(TSettingsRecord, CallSign));
  EXPECT_EQ(std::string(sign.data(), 9), std::string("DALLSIGN\0", 9));
}

} // namespace
