// The list-page engine: every setup page is a header, a table of rows and a few hooks.
//
// A page hands a static (constexpr) table of rows; whatever follows the settings (conditions,
// limits from other fields, value texts, step labels) is a hook of its row, read on every pass
// (rows of several pages here, to show the forms):
//
//   bool OutputOn() { return Settings.AltitudeSerialOutput != 0; }
//   void FormatVsiScale(char* text, size_t size) { snprintf(text, size, "%s", ...); }
//   void ShowVsiSetupPage() {
//     static const ListPage page = {.group = "EFIS SETUP", .title = "VSI SETUP",
//                                   .tilePage = ShowVsiSetupPage};
//     static constexpr ListRow rows[] = {
//         ToggleRow("VSI UNIT: ", LIST_FIELD(Settings.VsiUnit), VsiUnitNames, 2),
//         CycleRow("VSI SCALE: ", LIST_FIELD(Settings.VsiScale), nullptr, 3)
//             .FormatWith(FormatVsiScale),
//         StopRow("VSI CALIBRATION FACTOR: ", LIST_FIELD(Calibration.VsiCalibration), 50, 150)
//             .Format("%d%%"),
//         ChainRow("Vne: ", LIST_FIELD(Settings.Vne), LIST_FIELD(Settings.Vno),
//                  LIST_FIELD(Settings.AsiSpan)).Stepped(),     // limits read from fields
//         ActionRow("TEST", OpenTest).ShownIf(OutputOn),         // comes and goes
//     };
//     RunListPage(page, rows);
//   }
//
// A table may also be built on every pass (rows with .When(condition) and limits as
// values), as before; both forms mix. Row hooks: .ShownIf (condition), .Limits (lo/hi from
// a function), .LowerFrom/.UpperFrom (a limit that is another field), .Stepped (multiple of
// EditStep, label over the step key), .StepLabel (the label made while drawing; it may
// rewrite EditStep), .FormatWith (value text), .FormatNumber (text of the field's value),
// .UnitWith (a unit made while drawing), .OnPush (a per-row editor of the push),
// .Strict (a wrap or stop that always lands inside lo..hi), .OnChange (after each change).
// Page columns: the way back (parent and back cursor, or the page's tile), the step set and
// step key, the soft-key bar flags, labels over keys 3-5 (static or from .keyLabel) and
// their actions.
//
// Items are numbered over the rows shown on this pass (a row hidden by .When(false) or its
// ShownIf is left out and the rows after it move up); ListCursor is the selected item.
//
// Long lists (waypoints, routes, files: thousands of entries) use the row source below:
// a count and a draw callback by 16-bit entry index, the window of 11 rows and the paging
// keys, with LongListCursor/LongListScroll as the entry index and the first entry shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "display/Page.h"

// How "+" and "-" change a row's value while EditMode is 1 (v the value, s the increment).
enum class ListEdit : uint8_t {
  Action, // no value: the push runs the row's action
  Toggle, // 0/1: v := 1 - v
  Cycle,  // options lo..hi: past one end to the other end, one at a time
  Wrap,   // lo..hi by s: a step past a limit lands exactly on the opposite limit
  Stop,   // lo..hi by s: a step past a limit is refused
  Chain,  // a Wrap whose limits are the neighbouring values of an ordered chain
  Custom, // the row's own editor gets +1 or -1
};

// A value in memory, possibly a member of a packed record: its address and its width.
enum class ListFieldType : uint8_t { None, U8, I8, U16, I16, U32, I32 };

struct ListField {
  void* address = nullptr;
  ListFieldType type = ListFieldType::None;
};

template <class T> constexpr ListFieldType ListFieldTypeOf() {
  using U = std::remove_cvref_t<T>;
  static_assert(std::is_integral_v<U> && sizeof(U) <= 4, "list fields are integers of 8-32 bits");
  if constexpr (sizeof(U) == 1) return std::is_signed_v<U> ? ListFieldType::I8 : ListFieldType::U8;
  if constexpr (sizeof(U) == 2)
    return std::is_signed_v<U> ? ListFieldType::I16 : ListFieldType::U16;
  return std::is_signed_v<U> ? ListFieldType::I32 : ListFieldType::U32;
}

// LIST_FIELD(Settings.AsiSpan): the field's address (read and written byte-wise, so packed
// members are safe) with the width and signedness of its declared type.
#define LIST_FIELD(lvalue)                                                                         \
  (ListField{static_cast<void*>(&(lvalue)), ListFieldTypeOf<decltype(lvalue)>()})

// Reads a field as a signed whole number; writes one back in the field's own width.
int64_t ReadListField(const ListField& field);
void WriteListField(const ListField& field, int64_t value);

// The text over soft key 3 for an increment: whole units "X1", "X10", "X100", "X1000";
// tenths "X0.1", "X1.0", "X10.0"; tenths in short form "X0.1", "X1", "X10".
enum class StepStyle : uint8_t { Whole, Tenths, TenthsShort };
const char* StepLabelText(int32_t increment, StepStyle style);

struct ListRow {
  const char* label = "";
  ListEdit kind = ListEdit::Action;
  ListField field{};
  int32_t lo = 0;
  int32_t hi = 1;
  int32_t step = 1;                   // the increment of Wrap, Stop and Chain rows
  const char* stepLabel = nullptr;    // drawn over soft key 3 while the cursor is on the row
  const char* const* names = nullptr; // value text by option (index outside: entry 0)
  uint8_t nameCount = 0;
  const char* format = nullptr; // printf of the value: an int, or a double with .Tenths()
  bool tenths = false;
  const char* suffix = nullptr; // appended to the formatted value (a unit)
  const char* text = nullptr;   // the value text as the page made it (overrides the above)
  bool shown = true;
  void (*action)() = nullptr;         // Action rows: the push
  void (*edit)(int8_t dir) = nullptr; // Custom rows: +1 for "+", -1 for "-"
  void (*onChange)() = nullptr;       // after every change of the value

  // Hooks read on every pass, so one static table serves every pass.
  bool (*shownIf)() = nullptr;                        // shown while it returns true
  void (*limits)(int32_t& lo, int32_t& hi) = nullptr; // limits that follow other settings
  ListField loField{};                                // a lower limit held in another field
  ListField hiField{};                                // an upper limit held in another field
  int32_t stepMultiple = 0;                           // step = multiple x EditStep (Stepped)
  StepStyle stepStyle = StepStyle::Whole;
  const char* (*stepLabelOf)() = nullptr; // the step label while drawing (null: none)
  void (*formatValue)(char* text, size_t size) = nullptr; // the value text
  void (*push)() = nullptr;            // value rows: the push, instead of the EditMode toggle
  bool strict = false;                 // a value outside lo..hi steps onto a limit, never past it
  const char* (*suffixOf)() = nullptr; // the unit after the value, as the settings name it
  void (*formatNumber)(int32_t value, char* text, size_t size) = nullptr; // text of the value

  // Modifiers, for writing a row as one expression; constexpr, so a static table is made
  // at compile time (no guard, nothing run on the first pass).
  // A copy of the row with one change; defined before the modifiers that use it, so that
  // every compiler can evaluate them in a constant expression.
  template <class F> constexpr ListRow With(F change) const {
    ListRow r = *this;
    change(r);
    return r;
  }

  constexpr ListRow When(bool condition) const {
    return With([&](ListRow& r) { r.shown = condition; });
  }
  // The row steps by multiple x EditStep and shows that increment over the step key.
  constexpr ListRow Stepped(int32_t multiple = 1, StepStyle style = StepStyle::Whole) const {
    return With([&](ListRow& r) {
      r.stepMultiple = multiple;
      r.stepStyle = style;
    });
  }
  constexpr ListRow Format(const char* printfFormat) const {
    return With([&](ListRow& r) {
      r.format = printfFormat;
      r.tenths = false;
    });
  }
  constexpr ListRow Tenths(const char* printfFormat = "%.1f") const {
    return With([&](ListRow& r) {
      r.format = printfFormat;
      r.tenths = true;
    });
  }
  constexpr ListRow Unit(const char* unitText) const {
    return With([&](ListRow& r) { r.suffix = unitText; });
  }
  constexpr ListRow Text(const char* valueText) const {
    return With([&](ListRow& r) { r.text = valueText; });
  }
  constexpr ListRow OnChange(void (*hook)()) const {
    return With([&](ListRow& r) { r.onChange = hook; });
  }
  constexpr ListRow ShownIf(bool (*condition)()) const {
    return With([&](ListRow& r) { r.shownIf = condition; });
  }
  constexpr ListRow Limits(void (*hook)(int32_t& lo, int32_t& hi)) const {
    return With([&](ListRow& r) { r.limits = hook; });
  }
  constexpr ListRow LowerFrom(ListField field) const {
    return With([&](ListRow& r) { r.loField = field; });
  }
  constexpr ListRow UpperFrom(ListField field) const {
    return With([&](ListRow& r) { r.hiField = field; });
  }
  // A stepped row whose label is made while drawing.
  constexpr ListRow StepLabel(const char* (*hook)()) const {
    return With([&](ListRow& r) {
      r.stepLabelOf = hook;
      if (r.stepMultiple == 0) r.stepMultiple = 1;
    });
  }
  constexpr ListRow FormatWith(void (*hook)(char* text, size_t size)) const {
    return With([&](ListRow& r) { r.formatValue = hook; });
  }
  constexpr ListRow OnPush(void (*hook)()) const {
    return With([&](ListRow& r) { r.push = hook; });
  }
  // A unit that follows another setting (speed unit, temperature unit).
  constexpr ListRow UnitWith(const char* (*hook)()) const {
    return With([&](ListRow& r) { r.suffixOf = hook; });
  }
  // The field's value made into text by the hook (the unit, if any, follows it).
  constexpr ListRow FormatNumber(void (*hook)(int32_t value, char* text, size_t size)) const {
    return With([&](ListRow& r) { r.formatNumber = hook; });
  }
  constexpr ListRow Strict() const {
    return With([](ListRow& r) { r.strict = true; });
  }
};

// The row factories name only what their kind sets; every other member keeps its default.
constexpr ListRow ActionRow(const char* label, void (*action)()) {
  return {.label = label, .action = action};
}

constexpr ListRow ToggleRow(const char* label, ListField field, const char* const* names,
                            uint8_t count) {
  return {
      .label = label, .kind = ListEdit::Toggle, .field = field, .names = names, .nameCount = count};
}

// Options 0..count-1, named by names[0..count-1] (or by .Format when names is null).
constexpr ListRow CycleRow(const char* label, ListField field, const char* const* names,
                           uint8_t count) {
  // The count is kept even without names (the value text asks for both): a test of a name
  // table's address against null is not a constant expression in the sanitizer builds.
  ListRow r = ToggleRow(label, field, names, count);
  r.kind = ListEdit::Cycle;
  r.lo = 0;
  r.hi = count > 0 ? count - 1 : 0;
  return r;
}

constexpr ListRow WrapRow(const char* label, ListField field, int32_t lo, int32_t hi) {
  return {.label = label, .kind = ListEdit::Wrap, .field = field, .lo = lo, .hi = hi};
}

constexpr ListRow StopRow(const char* label, ListField field, int32_t lo, int32_t hi) {
  ListRow r = WrapRow(label, field, lo, hi);
  r.kind = ListEdit::Stop;
  return r;
}

constexpr ListRow ChainRow(const char* label, ListField field, int32_t lower, int32_t upper) {
  ListRow r = WrapRow(label, field, lower, upper);
  r.kind = ListEdit::Chain;
  return r;
}

// A chain whose neighbours are read from their fields on every pass.
constexpr ListRow ChainRow(const char* label, ListField field, ListField lower, ListField upper) {
  return ChainRow(label, field, 0, 0).LowerFrom(lower).UpperFrom(upper);
}

// A row with its own editor; its value text is given with .Text or .FormatWith.
constexpr ListRow CustomRow(const char* label, void (*edit)(int8_t dir)) {
  return {.label = label, .kind = ListEdit::Custom, .edit = edit};
}

// ---- The rows' shared vocabulary ---------------------------------------------------------
// Option names that several pages show, one table each; inline constexpr, so that a static
// row table made at compile time can hold their address.
inline constexpr const char* OffOnNames[] = {"OFF", "ON"};
inline constexpr const char* NoYesNames[] = {"NO", "YES"};
inline constexpr const char* LowHighNames[] = {"LOW", "HIGH"};
inline constexpr const char* FilterSpeedNames[] = {"NONE", "FAST", "SLOW"};
inline constexpr const char* FilterLevelNames[] = {"NONE", "LOW", "MEDIUM", "HIGH"};
inline constexpr const char* SerialOutputNames[] = {"OFF", "ON - RS232 COM1", "ON - RS232 COM2"};
inline constexpr const char* TempUnitNames[] = {"\xB0"
                                                "C",
                                                "\xB0"
                                                "F"};
inline constexpr const char* BaroUnitNames[] = {"mb", "\"Hg"}; // MAP and altimeter setting
inline constexpr const char* SpeedUnitNames[] = {"mph", "km/h", "kts"};
inline constexpr const char* DistanceUnitNames[] = {"sm", "km", "nm"}; // by the speed unit
inline constexpr const char* AltitudeUnitNames[] = {"ft", "m"};
inline constexpr const char* VsiUnitNames[] = {"ft/min", "m/s"};

// An option's text by a recalled setting: outside the table, the first entry.
template <size_t N> constexpr const char* Option(const char* const (&names)[N], unsigned index) {
  return names[index < N ? index : 0];
}

// The keys of a page that has only EXIT and BACK of the list-page keys: takes PendingKey,
// soft key 1 goes home and soft key 2 takes the page's way back. Returns any other key for
// the page's own handling (0 for those two and for none).
inline uint8_t TakeExitBackKey(void (*back)()) {
  const uint8_t key = PendingKey;
  PendingKey = 0;
  if (key == 1)
    GoHome();
  else if (key == 2)
    back();
  else
    return key;
  return 0;
}

struct ListPage {
  const char* group = "";
  const char* title = "";
  // BACK of a sub-page: to this page with ListCursor = backCursor and EditMode 0.
  PageFunction parent = nullptr;
  uint8_t backCursor = 0;
  // BACK of a page that a tile opens (this page's own function): to the tile, through
  // BackToTile. Without a tile or a parent BACK does nothing.
  PageFunction tilePage = nullptr;
  // Soft key 3 multiplies EditStep by 10 from stepMin up to stepMax, then returns to
  // stepMin; with stepMax 1 the page has no step key. Unless stepOnAnyRow, the key acts
  // only while the cursor is on a stepped row.
  uint16_t stepMin = 1;
  uint16_t stepMax = 1;
  bool stepOnAnyRow = false;
  bool scrollBar = true;
  void (*onExit)() = nullptr; // after GoHome (e.g. the calibration hook)
  void (*onBack)() = nullptr; // after the way back to the parent
  // First look at a pending key; returning true means the page handled it.
  bool (*onKey)() = nullptr;
  // The bar of DrawSoftKeyBar (bit 0 BACK, bit 1 SAVE), and the labels over keys 3, 4
  // and 5 (font 8, centred at x 186, 260, 334, y 254), fixed or made while drawing.
  uint8_t barFlags = 1;
  const char* keyLabels[3] = {};
  const char* (*keyLabel)(uint8_t key) = nullptr;
  // Keys 3, 4 and 5: the page's action (key 3's replaces the step cycle).
  void (*keyActions[3])() = {};
  // The key that cycles EditStep, and over which the cursor row's step label is drawn.
  uint8_t stepKey = KeySoft3;
  // BACK's cursor in the parent when it follows the state (overrides backCursor), or
  // which of the tiles that open tilePage is the way back.
  uint8_t (*backCursorOf)() = nullptr;
};

// The number of items shown on this pass.
uint8_t CountListItems(const ListRow* rows, size_t count);

// Where BACK from a sub-page lands in its parent: on the row that opened it, found in the
// parent's table by the row's action (its push, for a value row). ListRowOf gives the
// row's place in the table, its item number while no row before it is hidden (a table
// fixed at compile time); ListItemOf its item number on this pass, over the rows shown
// (0 when no row runs the action).
template <size_t N> consteval uint8_t ListRowOf(const ListRow (&rows)[N], void (*action)()) {
  static_assert(N < 256);
  for (size_t i = 0; i < N; ++i)
    if (rows[i].action == action || rows[i].push == action) return static_cast<uint8_t>(i);
  throw "no row of the table runs this action";
}
uint8_t ListItemOf(const ListRow* rows, size_t count, void (*action)());
template <size_t N> uint8_t ListItemOf(const ListRow (&rows)[N], void (*action)()) {
  return ListItemOf(rows, N, action);
}
// The same for a value row without an action, found by the field it edits.
uint8_t ListItemOfField(const ListRow* rows, size_t count, const void* address);

// Header, scroll bar, scrolling, rows, step label and soft-key bar.
void DrawListPage(const ListPage& page, const ListRow* rows, size_t count);
// Acts on PendingKey by the list-page scheme and clears it.
void HandleListPageKey(const ListPage& page, const ListRow* rows, size_t count);
// One pass of a list page: DrawListPage then HandleListPageKey.
void RunListPage(const ListPage& page, const ListRow* rows, size_t count);

template <size_t N> void RunListPage(const ListPage& page, const ListRow (&rows)[N]) {
  RunListPage(page, rows, N);
}

// Changes a row's value one step up (+1) or down (-1) by its edit kind.
void StepListRow(const ListRow& row, int8_t direction);

// ---- Long lists: a row source by 16-bit entry index --------------------------------------

constexpr uint8_t LongListRows = 11;
extern uint16_t LongListCursor; // the selected entry (a file index)
extern uint16_t LongListScroll; // the first entry of the window
// Power-on and entry: cursor and window at entry 0.
void ResetLongList();
// Program start: the long list at its first entry.
void ResetListPage();

struct ListSource {
  uint16_t (*count)() = nullptr; // entries on this pass
  // Draws entry `index` on screen row `row` (0..10); selected is the cursor's entry.
  void (*drawEntry)(uint16_t index, uint8_t row, bool selected) = nullptr;
  // The window of up to 11 entries from `first` must be (re)loaded (file-backed lists).
  void (*loadWindow)(uint16_t first) = nullptr;
};

// The first entry shown for a cursor: 0 while the cursor is below 11, else cursor - 10.
uint16_t LongListWindowStart(uint16_t cursor);
// Sets LongListScroll by the cursor and draws the window's rows through drawEntry.
void DrawLongList(const ListSource& source);
// The paging keys of long lists on the cursor: 7 and 8 step by one (stopping at the ends),
// 4 PG DN and 5 PG UP by 11; loadWindow is called where the window moves. Returns true
// for those keys (handled), false for any other.
bool MoveLongListCursor(const ListSource& source, uint8_t key);
