// The list-page engine's static tables, row hooks, page columns and long lists.
#include <gtest/gtest.h>

#include <vector>

#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "support/PageWalk.h"

namespace {

#pragma pack(push, 1)
struct THookRecord {
  uint8_t Unit;   // selects the limits of Level
  int16_t Level;  // wrap by Unit: -50..150 or -58..302
  uint16_t Upper; // chain neighbours read from fields
  uint16_t Value;
  uint16_t Lower;
  uint8_t Show;     // condition of the hidden row
  uint16_t Counter; // stepped with a label made while drawing
};
#pragma pack(pop)

THookRecord R;
int Pushes = 0, KeyFour = 0;

void LevelLimits(int32_t& lo, int32_t& hi) {
  lo = R.Unit ? -58 : -50;
  hi = R.Unit ? 302 : 150;
}
bool ShowHidden() {
  return R.Show != 0;
}
void FormatLevel(char* text, size_t size) {
  snprintf(text, size, "L%d/%d", R.Level, R.Unit);
}
// Offers 0.1, 1.0 and 10.0; any other step goes back to 1 while drawing, with no label.
const char* TenthLabel() {
  if (EditStep > 100) {
    EditStep = 1;
    return nullptr;
  }
  return StepLabelText(EditStep, StepStyle::Tenths);
}
void CountPush() {
  ++Pushes;
  EditMode = EditMode ? 0 : 1;
}
void CountKeyFour() {
  ++KeyFour;
}
uint8_t BackCursor() {
  return static_cast<uint8_t>(R.Unit + 6);
}
void Parent() {}

const char* const OffOn[] = {"OFF", "ON"};

const ListPage HookPage = {.group = "HOOKS",
                           .title = "STATIC TABLE",
                           .parent = Parent,
                           .stepMin = 1,
                           .stepMax = 1000,
                           .keyLabels = {nullptr, "MARK", nullptr},
                           .keyActions = {nullptr, CountKeyFour, nullptr},
                           .backCursorOf = BackCursor};

// constexpr: a static table is made at compile time, with no guard on the first pass.
constexpr ListRow HookRows[] = {
    WrapRow("LEVEL: ", LIST_FIELD(R.Level), 0, 0)
        .Limits(LevelLimits)
        .Stepped()
        .FormatWith(FormatLevel), // 0
    ChainRow("VALUE: ", LIST_FIELD(R.Value), LIST_FIELD(R.Lower), LIST_FIELD(R.Upper)).Stepped(),
    ToggleRow("HIDDEN: ", LIST_FIELD(R.Show), OffOn, 2).ShownIf(ShowHidden),    // 2 when shown
    WrapRow("COUNTER: ", LIST_FIELD(R.Counter), 1, 5000).StepLabel(TenthLabel), // next
    ToggleRow("PUSHED: ", LIST_FIELD(R.Show), OffOn, 2).OnPush(CountPush),      // last
};

void ShowHookPage() {
  RunListPage(HookPage, HookRows);
}

TEST(ListRowHookTest, ResolvedRowsStepByTheirHooks) {
  struct Case {
    const char* what;
    uint8_t unit;
    int16_t level;
    uint16_t step;
    int8_t direction;
    int16_t expected;
  };
  const Case cases[] = {
      {"C: 145 + 10 wraps to the lower limit", 0, 145, 10, 1, -50},
      {"F: 145 + 10 stays inside", 1, 145, 10, 1, 155},
      {"F: 300 + 10 wraps", 1, 300, 10, 1, -58},
      {"C: -45 - 10 wraps to the upper limit", 0, -45, 10, -1, 150},
      {"F: -50 - 10 wraps to 302", 1, -50, 10, -1, 302},
  };
  for (const Case& c : cases) {
    R = {c.unit, c.level, 0, 0, 0, 0, 0};
    EditStep = c.step;
    StepListRow(HookRows[0], c.direction);
    EXPECT_EQ(int(R.Level), c.expected) << c.what;
  }
  EditStep = 1;
}

TEST(ListRowHookTest, ChainNeighboursAndStrictRangesAreReadAtUse) {
  R = {};
  R.Upper = 200, R.Value = 195, R.Lower = 100;
  EditStep = 10;
  StepListRow(HookRows[1], 1); // 205 > upper: the lower neighbour
  EXPECT_EQ(int(R.Value), 100);
  R.Lower = 120; // a neighbour changed after the table was made
  StepListRow(HookRows[1], -1);
  EXPECT_EQ(int(R.Value), 200);
  EditStep = 1;

  // A recalled value outside the range: a plain wrap follows the formula, a strict one
  // lands on a limit.
  struct Case {
    ListEdit kind;
    bool strict;
    int16_t start;
    int8_t direction;
    int16_t expected;
  };
  const Case cases[] = {
      {ListEdit::Wrap, false, 400, -1, 399}, {ListEdit::Wrap, true, 400, -1, 150},
      {ListEdit::Wrap, true, 400, 1, -50},   {ListEdit::Wrap, true, -99, -1, 150},
      {ListEdit::Stop, false, 400, -1, 399}, {ListEdit::Stop, true, 400, -1, 150},
      {ListEdit::Stop, true, -99, 1, -50},   {ListEdit::Stop, true, 149, 1, 150},
  };
  for (const Case& c : cases) {
    ListRow row =
        (c.kind == ListEdit::Wrap ? WrapRow : StopRow)("X: ", LIST_FIELD(R.Level), -50, 150);
    if (c.strict) row = row.Strict();
    R.Level = c.start;
    StepListRow(row, c.direction);
    EXPECT_EQ(int(R.Level), c.expected)
        << static_cast<int>(c.kind) << " strict " << c.strict << " from " << c.start;
  }
}

class ListEngineTest : public PageWalkTest {
protected:
  void SetUp() override {
    R = {0, 20, 200, 150, 100, 0, 10};
    Pushes = KeyFour = 0;
    CurrentPage = ShowHookPage;
    Pass();
  }
};

TEST_F(ListEngineTest, StaticTableFollowsConditionsAndFormatsOnEveryPass) {
  EXPECT_TRUE(Shows([] { DrawListItem(0, "LEVEL: ", "L20/0"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(2, "COUNTER: ", "10"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 4); }));
  R.Show = 1; // the hidden row appears and the rows after it move down
  R.Unit = 1;
  Pass();
  EXPECT_TRUE(Shows([] { DrawListItem(0, "LEVEL: ", "L20/1"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(2, "HIDDEN: ", "ON"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(3, "COUNTER: ", "10"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 5); }));
  Key(8);
  EXPECT_EQ(ListCursor, 4); // the cursor wraps over the rows shown
}

TEST_F(ListEngineTest, StepLabelMadeWhileDrawingMayRewriteTheStep) {
  auto label = [](const char* text) { return [text] { DrawText(186, 254, text, 8, 0, 15); }; };
  Select(2); // COUNTER
  EXPECT_TRUE(Shows(label("X0.1")));
  Keys({3, 3});
  EXPECT_EQ(EditStep, 100);
  Pass();
  EXPECT_TRUE(Shows(label("X10.0")));
  Key(3); // 1000: the next pass turns it back into 1 without a label
  EXPECT_EQ(EditStep, 1000);
  Pass();
  EXPECT_EQ(EditStep, 1);
  EXPECT_FALSE(Shows(label("X1000")));
  EXPECT_FALSE(Shows(label("X0.1")));
  Pass();
  EXPECT_TRUE(Shows(label("X0.1")));
}

TEST_F(ListEngineTest, PageColumnsLabelTheKeysAndRunTheirActions) {
  EXPECT_TRUE(Shows([] { DrawText(260, 254, "MARK", 8, 0, 15); }));
  Key(4);
  EXPECT_EQ(KeyFour, 1);
  Select(3); // PUSHED: its own push replaces the edit-mode toggle
  Key(6);
  EXPECT_EQ(Pushes, 1);
  EXPECT_EQ(EditMode, 1);
  Key(6);
  EXPECT_EQ(Pushes, 2);
  R.Unit = 1;
  Key(2); // BACK's cursor follows the state
  EXPECT_EQ(CurrentPage, Parent);
  EXPECT_EQ(ListCursor, 7);
}

// Long lists: 16-bit entry indexes and the paging keys of the waypoint and nearest lists.
uint16_t EntryCount = 0;
std::vector<uint16_t> Loads;
std::vector<std::pair<uint16_t, bool>> Drawn;
uint16_t CountEntries() {
  return EntryCount;
}
void DrawEntry(uint16_t index, uint8_t row, bool selected) {
  if (row == Drawn.size()) Drawn.push_back({index, selected});
}
void LoadWindow(uint16_t first) {
  Loads.push_back(first);
}
const ListSource Entries = {CountEntries, DrawEntry, LoadWindow};

TEST(LongListTest, PagingKeysMoveTheCursorAndTheWindow) {
  struct Step {
    uint8_t key;
    uint16_t cursor;
    uint16_t window;
  };
  struct Case {
    uint16_t count;
    uint16_t start;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {25, 0, {{4, 11, 1}, {4, 22, 12}, {4, 24, 14}, {5, 13, 3}, {5, 2, 0}, {5, 0, 0}}},
      {10, 0, {{4, 9, 0}, {7, 9, 0}, {8, 8, 0}}},
      {5000, 4990, {{7, 4991, 4981}, {4, 4999, 4989}, {7, 4999, 4989}, {5, 4988, 4978}}},
      {3, 0, {{8, 0, 0}, {7, 1, 0}, {7, 2, 0}, {7, 2, 0}}},
  };
  for (const Case& c : cases) {
    EntryCount = c.count;
    LongListCursor = c.start;
    for (const Step& s : c.steps) {
      Loads.clear();
      EXPECT_TRUE(MoveLongListCursor(Entries, s.key));
      EXPECT_EQ(LongListCursor, s.cursor) << "count " << c.count << " key " << int(s.key);
      EXPECT_EQ(LongListScroll, s.window) << "count " << c.count << " key " << int(s.key);
      if (!Loads.empty()) {
        EXPECT_EQ(Loads.back(), s.window);
      }
    }
  }
  EXPECT_FALSE(MoveLongListCursor(Entries, 6));
  EntryCount = 0;
  LongListCursor = 0;
  EXPECT_TRUE(MoveLongListCursor(Entries, 7)); // an empty list: nothing moves
  EXPECT_EQ(LongListCursor, 0);
}

TEST(LongListTest, DrawShowsTheElevenRowsOfTheWindow) {
  EntryCount = 3000;
  LongListCursor = 2500;
  Drawn.clear();
  DrawLongList(Entries);
  ASSERT_EQ(Drawn.size(), 11u);
  EXPECT_EQ(Drawn.front().first, 2490);
  EXPECT_EQ(Drawn.back().first, 2500);
  EXPECT_TRUE(Drawn.back().second);
  EXPECT_FALSE(Drawn.front().second);
  EntryCount = 4; // a short list draws what it has
  LongListCursor = 3;
  Drawn.clear();
  DrawLongList(Entries);
  EXPECT_EQ(Drawn.size(), 4u);
  ResetLongList();
  EXPECT_EQ(LongListCursor, 0);
}

} // namespace
