// The list-page engine, through a page written the way setup pages are: a row table.
#include <gtest/gtest.h>

#include <cstring>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "menus/DisplaySetup.h"
#include "support/PageWalk.h"

namespace {

// The fields of the test page; a packed record, as the settings are.
#pragma pack(push, 1)
struct TTestRecord {
  uint8_t Switch; // toggle
  uint8_t Mode;   // cycle of 3
  uint16_t Span;  // wrap 10..450, stepped
  int8_t Offset;  // stop -126..126
  uint8_t Factor; // stop 50..150
  uint16_t Upper; // chain: Upper >= Middle >= Lower >= 10
  uint16_t Middle;
  uint16_t Lower;
  uint16_t Voltage;    // tenths, wrap 80..300
  int16_t Temperature; // wrap -50..150, signed
  uint8_t Small;       // wrap 0..200 by 10: a step below 0 must not wrap through 255
};
#pragma pack(pop)

// The fields behind the rows of ShowTestSetupPage, reached through LIST_FIELD; every fixture SetUp
// refills it, so no test depends on another's edits.
TTestRecord Record;
// Counters bumped by the row and page hooks; SetUp zeroes them, so each test counts only its own
// calls.
int ActionCalls = 0, CustomSteps = 0, ChangeCalls = 0, ExitHooks = 0, BackHooks = 0;
// Read by the When condition of the TEMPERATURE row: when false that row is not listed and every
// row after it moves up one index.
bool ShowExtraRow = true;

const char* const OffOn[] = {"OFF", "ON"};
const char* const Modes[] = {"ONE", "TWO", "THREE"};

void CountAction() {
  ++ActionCalls;
}
// Adds the signed direction, so keys 7, 7, 8 leave a net count of 1.
void CustomEdit(int8_t direction) {
  CustomSteps += direction;
}
void CountChange() {
  ++ChangeCalls;
}
void CountExit() {
  ++ExitHooks;
}
void CountBack() {
  ++BackHooks;
}
void ParentPage() {}

// The row table is a local array rebuilt on every call, so the neighbour values handed to the
// chain rows are those Record holds at that pass.
void ShowTestSetupPage() {
  // backCursor 5 is where ListCursor lands after BACK; stepMin 1 and stepMax 10 make the step key
  // cycle 1, 10, 1.
  static const ListPage page = {.group = "TEST SETUP",
                                .title = "EDIT KINDS",
                                .parent = ParentPage,
                                .backCursor = 5,
                                .stepMin = 1,
                                .stepMax = 10,
                                .onExit = CountExit,
                                .onBack = CountBack};
  // The index comments count the rows with every conditional row shown.
  const ListRow rows[] = {
      ActionRow("RUN ACTION", CountAction),                                                  // 0
      ToggleRow("SWITCH: ", LIST_FIELD(Record.Switch), OffOn, 2),                            // 1
      CycleRow("MODE: ", LIST_FIELD(Record.Mode), Modes, 3).OnChange(CountChange),           // 2
      WrapRow("SPAN: ", LIST_FIELD(Record.Span), 10, 450).Stepped().Unit("mph"),             // 3
      StopRow("OFFSET: ", LIST_FIELD(Record.Offset), -126, 126).Format("%+d"),               // 4
      StopRow("FACTOR: ", LIST_FIELD(Record.Factor), 50, 150).Format("%d%%"),                // 5
      ChainRow("UPPER: ", LIST_FIELD(Record.Upper), Record.Middle, 450).Stepped(),           // 6
      ChainRow("MIDDLE: ", LIST_FIELD(Record.Middle), Record.Lower, Record.Upper).Stepped(), // 7
      ChainRow("LOWER: ", LIST_FIELD(Record.Lower), 10, Record.Middle).Stepped(),            // 8
      WrapRow("VOLTAGE: ", LIST_FIELD(Record.Voltage), 80, 300)
          .Stepped(1, StepStyle::Tenths)
          .Tenths("%.1fV"),                                  // 9
      CustomRow("CUSTOM: ", CustomEdit).Text("CUSTOM TEXT"), // 10
      WrapRow("TEMPERATURE: ", LIST_FIELD(Record.Temperature), -50, 150)
          .Stepped(10)
          .When(ShowExtraRow),                                          // 11
      WrapRow("SMALL: ", LIST_FIELD(Record.Small), 0, 200).Stepped(10), // 12
  };
  RunListPage(page, rows);
}

class ListPageTest : public PageWalkTest {
protected:
  void SetUp() override {
    // In field order: Span 250, Factor 100, Upper 200, Middle 150, Lower 100, Voltage 140 (shown
    // as 14.0V), Temperature 20, Small 5.
    Record = {0, 0, 250, 0, 100, 200, 150, 100, 140, 20, 5};
    ActionCalls = CustomSteps = ChangeCalls = ExitHooks = BackHooks = 0;
    ShowExtraRow = true;
    CurrentPage = ShowTestSetupPage;
    Pass();
  }
};

TEST_F(ListPageTest, EveryEditKindStepsByItsRule) {
  // Key 7 steps a row up and key 8 steps it down.
  Edit(1, {7});
  EXPECT_EQ(Record.Switch, 1);
  Edit(1, {8});
  EXPECT_EQ(Record.Switch, 0);

  Edit(2, {7, 7, 7}); // cycle: past the last option to the first
  EXPECT_EQ(Record.Mode, 0);
  Edit(2, {8});
  EXPECT_EQ(Record.Mode, 2);
  // Three steps up plus one down: the OnChange hook runs once for each step of MODE.
  EXPECT_EQ(ChangeCalls, 4);

  Record.Offset = 125;
  // 125 + 1 = 126 is taken; the second step, to 127, is refused.
  Edit(4, {7, 7}); // stop: a step past the limit is refused
  EXPECT_EQ(Record.Offset, 126);
  Record.Offset = -126;
  Edit(4, {8});
  EXPECT_EQ(Record.Offset, -126);
  Record.Factor = 150;
  Edit(5, {7});
  EXPECT_EQ(Record.Factor, 150);

  Edit(10, {7, 7, 8});
  EXPECT_EQ(CustomSteps, 1);
}

TEST_F(ListPageTest, WrapLandsExactlyOnTheOppositeLimit) {
  Select(3);
  // On a stepped row the step key multiplies EditStep from 1 to 10.
  Key(3); // step 10
  ASSERT_EQ(EditStep, 10);
  // 445 + 10 = 455 is past 450, so the value becomes the lower limit 10 itself rather than
  // carrying the overshoot.
  Record.Span = 445;
  Edit(3, {7});
  EXPECT_EQ(Record.Span, 10);
  Record.Span = 15;
  Edit(3, {8});
  EXPECT_EQ(Record.Span, 450);

  // Values compare as signed whole numbers whatever the field's width.
  Record.Small = 5;
  // 5 - 10 is -5 as a signed number, below 0, so it wraps to 200 instead of reading as 251.
  Edit(12, {8});
  EXPECT_EQ(Record.Small, 200);
  Record.Temperature = -45;
  Edit(11, {8}); // step 10 x 10: -145 is below -50
  EXPECT_EQ(Record.Temperature, 150);
}

TEST_F(ListPageTest, ChainRowsWrapBetweenTheirNeighbours) {
  Record = {0, 0, 250, 0, 100, 200, 150, 100, 140, 20, 5};
  Select(7);
  Key(3);                      // step 10
  // From 150 by 10: 160 through 200 take five keys; the sixth gives 210, above the upper neighbour
  // 200.
  Edit(7, {7, 7, 7, 7, 7, 7}); // 150 .. 200, then its lower neighbour
  EXPECT_EQ(Record.Middle, 100);
  // 100 - 10 = 90 is below the lower neighbour 100, so the upper neighbour 200 is taken.
  Edit(7, {8}); // below the lower neighbour: the upper one
  EXPECT_EQ(Record.Middle, 200);
  // 12 - 10 = 2 falls below the fixed lower limit 10, so LOWER takes its upper neighbour, Middle,
  // which is 200 here.
  Record.Lower = 12;
  Edit(8, {8});
  EXPECT_EQ(Record.Lower, 200); // Vs0-like: below 10 gives the upper neighbour
}

TEST_F(ListPageTest, StepKeyCyclesOnSteppedRowsAndNamesTheIncrement) {
  auto label = [](const char* text) { return [text] { DrawText(186, 254, text, 8, 0, 15); }; };
  Select(1);
  // SWITCH is not stepped, so the step key leaves EditStep alone and no step label is drawn.
  Key(3); // not a stepped row: nothing
  EXPECT_EQ(EditStep, 1);
  EXPECT_FALSE(Shows(label("X1")));

  Select(3);
  EXPECT_TRUE(Shows(label("X1")));
  Key(3);
  EXPECT_EQ(EditStep, 10);
  Pass();
  EXPECT_TRUE(Shows(label("X10")));
  Key(3);
  EXPECT_EQ(EditStep, 1);

  // The tenths style names step 1 as X0.1 and step 10 as X1.0; one step of 10 takes Voltage from
  // 140 to 150.
  Select(9); // tenths
  EXPECT_TRUE(Shows(label("X0.1")));
  Key(3);
  Pass();
  EXPECT_TRUE(Shows(label("X1.0")));
  Edit(9, {7});
  EXPECT_EQ(Record.Voltage, 150);
  // Row 11 is Stepped(10) and EditStep is still 10, so its label shows 10 x 10 = 100.
  Select(11); // a multiple of the step names the product
  EXPECT_TRUE(Shows(label("X100")));
}

TEST_F(ListPageTest, RowsShowLabelValueAndCursorColours) {
  Select(2);
  EXPECT_TRUE(Shows([] { DrawListItem(2, "MODE: ", "ONE"); }));
  // An action row is drawn as plain text at (100, 50): colour 15 off the cursor, 247 under it.
  EXPECT_TRUE(Shows([] { DrawText(100, 50, "RUN ACTION", 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawListItem(3, "SPAN: ", "250mph"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(4, "OFFSET: ", "+0"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(5, "FACTOR: ", "100%"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(9, "VOLTAGE: ", "14.0V"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(10, "CUSTOM: ", "CUSTOM TEXT"); }));
  EXPECT_TRUE(Shows([] { DrawPageHeader("TEST SETUP", "EDIT KINDS"); }));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  Key(6); // edit mode: the label turns white, the value stays red
  Pass();
  EXPECT_TRUE(Shows([] { DrawListItem(2, "MODE: ", "ONE"); }));
  Key(6);
  Select(0);
  EXPECT_TRUE(Shows([] { DrawText(100, 50, "RUN ACTION", 8, 1, 247); }));
}

TEST_F(ListPageTest, PushRunsTheActionRow) {
  Select(0);
  // A push on an action row runs its action instead of entering edit mode.
  Key(6);
  EXPECT_EQ(ActionCalls, 1);
  EXPECT_EQ(EditMode, 0);
}

TEST_F(ListPageTest, CursorWrapsAndTheListScrollsUnderTheBottomRow) {
  // From row 0 key 8 wraps to the last of the 13 rows; with 11 rows on screen the next pass
  // scrolls by 13 - 11 = 2.
  Key(8);
  EXPECT_EQ(ListCursor, 12);
  EXPECT_EQ(ListScroll, 0); // scrolling follows on the next pass
  Pass();
  EXPECT_EQ(ListScroll, 2);
  EXPECT_TRUE(Shows([] { DrawListItem(10, "SMALL: ", "5"); }));
  Key(7);
  EXPECT_EQ(ListCursor, 0);

  // Row 10 fits on the bottom screen row, so the next pass scrolls back to 0.
  Select(10);
  Pass();
  EXPECT_EQ(ListScroll, 0);
  EXPECT_TRUE(Shows([] { DrawText(100, 50, "RUN ACTION", 8, 1, 15); }));
  Key(7);
  Pass();
  EXPECT_EQ(ListScroll, 1); // item 11 on the bottom row, item 0 out of view
  EXPECT_TRUE(Shows([] { DrawListItem(10, "TEMPERATURE: ", "20"); }));
  EXPECT_FALSE(Shows([] { DrawText(100, 50, "RUN ACTION", 8, 1, 15); }));
  // The scroll bar is given the cursor, 11, and the count of listed rows, 13.
  EXPECT_TRUE(Shows([] { DrawListScrollBar(11, 13); }));
}

TEST_F(ListPageTest, HiddenRowsLeaveTheNumbering) {
  ShowExtraRow = false;
  // With TEMPERATURE hidden there are 12 rows, so index 11 is SMALL and one step takes it from 5
  // to 15.
  Key(8);
  EXPECT_EQ(ListCursor, 11); // 12 items
  Edit(11, {7});
  EXPECT_EQ(Record.Small, 15);
  EXPECT_EQ(Record.Temperature, 20);
}

TEST_F(ListPageTest, ExitAndBackLeaveWithTheirHooks) {
  // Edit mode is entered on OFFSET first, so BACK must also clear it.
  Select(4);
  Key(6);
  Key(2);
  EXPECT_EQ(CurrentPage, ParentPage);
  EXPECT_EQ(ListCursor, 5);
  EXPECT_EQ(EditMode, 0);
  EXPECT_EQ(BackHooks, 1);

  CurrentPage = ShowTestSetupPage;
  // EXIT goes straight to the home page, clearing edit mode and the scroll and running the page's
  // onExit hook.
  Select(3);
  Key(6);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(EditMode, 0);
  EXPECT_EQ(ListScroll, 0);
  EXPECT_EQ(ExitHooks, 1);
}

// A page that the DISPLAY SETUP tile would open.
void ShowPageUnderMainMenu() {
  // With no parent but a tilePage, BACK goes to the main menu with the cursor on that tile, and
  // EditStep and EditMode are reset.
  static const ListPage page = {.title = "UNDER MAIN MENU", .tilePage = ShowDisplaySetupPage};
  const ListRow rows[] = {ToggleRow("SWITCH: ", LIST_FIELD(Record.Switch), OffOn, 2)};
  RunListPage(page, rows);
}

TEST_F(ListPageTest, BackFromAPageUnderMainMenuHighlightsItsTile) {
  CurrentPage = ShowPageUnderMainMenu;
  EditStep = 10;
  Keys({6, 2});
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowDisplaySetupPage));
  EXPECT_EQ(EditStep, 1);
  EXPECT_EQ(EditMode, 0);
}

TEST_F(ListPageTest, ExitBackKeysGoHomeOrBackAndHandOverEveryOtherKey) {
  struct Case {
    uint8_t key;
    uint8_t handedOver;
    PageFunction page;
    int backs;
  };
  // Keys 0, 1 and 2 are consumed and return 0; key 2 runs the given back hook but leaves
  // CurrentPage unchanged; keys 3, 5, 6, 7 and 8 are returned to the caller. PendingKey is cleared
  // in every case.
  const Case cases[] = {{0, 0, ShowTestSetupPage, 0}, {1, 0, ShowHomePage, 0},
                        {2, 0, ShowTestSetupPage, 1}, {3, 3, ShowTestSetupPage, 0},
                        {5, 5, ShowTestSetupPage, 0}, {6, 6, ShowTestSetupPage, 0},
                        {7, 7, ShowTestSetupPage, 0}, {8, 8, ShowTestSetupPage, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    CurrentPage = ShowTestSetupPage;
    BackHooks = 0;
    PendingKey = c.key;
    EXPECT_EQ(TakeExitBackKey(CountBack), c.handedOver);
    EXPECT_EQ(PendingKey, 0);
    EXPECT_EQ(CurrentPage, c.page);
    EXPECT_EQ(BackHooks, c.backs);
  }
}

// A recalled setting outside its option table names the first option.
TEST(ListOptionTest, AnIndexOutsideTheTableTakesTheFirstEntry) {
  // The static_assert proves Option can be evaluated at compile time.
  static_assert(Option(SpeedUnitNames, 2)[0] == 'k', "usable in constant expressions");
  EXPECT_STREQ(Option(SpeedUnitNames, 2), "kts");
  EXPECT_STREQ(Option(SpeedUnitNames, 3), "mph");
  EXPECT_STREQ(Option(OffOnNames, 255), "OFF");
}

TEST(ListFieldTest, ReadsAndWritesPackedFieldsInTheirWidth) {
  Record = {};
  Record.Temperature = -7;
  Record.Upper = 65535;
  // Each read follows the field's own width and sign: the int16 -7 stays -7 and the uint16 65535
  // is not read as -1.
  EXPECT_EQ(ReadListField(LIST_FIELD(Record.Temperature)), -7);
  EXPECT_EQ(ReadListField(LIST_FIELD(Record.Upper)), 65535);
  // A write of 513 fills only Middle's two bytes in the packed record; the fields on either side
  // keep their values.
  WriteListField(LIST_FIELD(Record.Middle), 513);
  EXPECT_EQ(Record.Middle, 513);
  EXPECT_EQ(Record.Lower, 0); // the neighbour is untouched
  EXPECT_EQ(Record.Upper, 65535);
}

} // namespace
