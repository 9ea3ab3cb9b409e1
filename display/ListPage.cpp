// The list-page engine: drawing, scrolling, the key scheme and the edit kinds.
#include "display/ListPage.h"

#include <cstdio>
#include <cstring>

#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"

namespace {

constexpr int VisibleRows = 11;
constexpr uint16_t ListX = 100;

// Row 0 at y 50, 18 pixels apart: row 10 sits at y 230.
uint16_t RowY(int screenRow) {
  return static_cast<uint16_t>(50 + 18 * screenRow);
}

// Action rows carry no value; they are drawn as a bare label and run an action on push.
bool HasValue(const ListRow& row) {
  return row.kind != ListEdit::Action;
}

bool IsShown(const ListRow& row) {
  // The shownIf hook is asked on every call, so a row can appear or vanish between passes and the
  // item numbers shift with it.
  return row.shown && (!row.shownIf || row.shownIf());
}

// Key k's label position (soft keys 1-5).
constexpr uint16_t SoftKeyX[6] = {0, 36, 112, 186, 260, 334};

// The value text of a row, into buffer.
const char* FormatListValue(const ListRow& row, char* buffer, size_t size) {
  // Order of precedence: fixed text, the formatValue hook, then the field read through names,
  // formatNumber, format or plain "%d". The suffix is added only on the field paths.
  if (row.text) return row.text;
  buffer[0] = 0;
  if (row.formatValue) {
    row.formatValue(buffer, size);
    // Forces termination in case the hook fills the buffer to its end.
    buffer[size - 1] = 0;
    return buffer;
  }
  const int64_t v = ReadListField(row.field);
  if (row.names && row.nameCount > 0) {
    // A value outside the name table shows names[0].
    const int64_t index = (v >= 0 && v < row.nameCount) ? v : 0;
    snprintf(buffer, size, "%s", row.names[index]);
  } else if (row.formatNumber) {
    row.formatNumber(static_cast<int32_t>(v), buffer, size);
    buffer[size - 1] = 0;
  } else if (row.format) {
    // Tenths scale the stored integer: 125 with "%.1f" shows "12.5".
    if (row.tenths)
      snprintf(buffer, size, row.format, static_cast<double>(v) * 0.1);
    else
      snprintf(buffer, size, row.format, static_cast<int>(v));
  } else {
    snprintf(buffer, size, "%d", static_cast<int>(v));
  }
  // A suffixOf hook wins over the fixed suffix.
  const char* suffix = row.suffixOf ? row.suffixOf() : row.suffix;
  if (suffix) {
    const size_t used = strlen(buffer);
    snprintf(buffer + used, size - used, "%s", suffix);
  }
  return buffer;
}

void CycleEditStep(const ListPage& page) {
  // Steps up by decades, then back to stepMin: with stepMin 1 and stepMax 100 it goes 1, 10, 100,
  // 1. The product is held in 32 bits so it cannot wrap a 16-bit step; a step below stepMin
  // restarts at stepMin.
  const uint32_t next = static_cast<uint32_t>(EditStep) * 10;
  if (EditStep < page.stepMin || next > page.stepMax)
    EditStep = page.stepMin;
  else
    EditStep = static_cast<uint16_t>(next);
}

void GoBack(const ListPage& page) {
  // A tile page takes precedence over a parent. With neither, nothing moves and onBack is not
  // called.
  if (page.tilePage) {
    BackToTile(page.tilePage, page.backCursorOf ? page.backCursorOf() : 0);
  } else if (page.parent) {
    ListCursor = page.backCursorOf ? page.backCursorOf() : page.backCursor;
    CurrentPage = page.parent;
    EditMode = 0;
  } else {
    return;
  }
  if (page.onBack) page.onBack();
}

void MoveListCursor(uint8_t items, int8_t direction) {
  if (items == 0) return;
  // Both ends wrap. Going down, a cursor past the items lands on the last one; going up, it lands
  // on 0.
  if (direction > 0)
    ListCursor = (ListCursor + 1 >= items) ? 0 : static_cast<uint8_t>(ListCursor + 1);
  else if (ListCursor == 0 || ListCursor >= items)
    ListCursor = static_cast<uint8_t>(items - 1);
  else
    ListCursor = static_cast<uint8_t>(ListCursor - 1);
}

} // namespace

namespace {

// memcpy reads fields at any alignment, so members of packed records can be listed.
template <class T> int64_t ReadAs(const void* address) {
  T v;
  memcpy(&v, address, sizeof v);
  return v;
}

template <class T> void WriteAs(void* address, int64_t value) {
  const T v = static_cast<T>(value);
  memcpy(address, &v, sizeof v);
}

} // namespace

int64_t ReadListField(const ListField& field) {
  // A field with no address or type None reads as 0, and writing to it does nothing.
  if (!field.address) return 0;
  switch (field.type) {
  case ListFieldType::U8:
    return ReadAs<uint8_t>(field.address);
  case ListFieldType::I8:
    return ReadAs<int8_t>(field.address);
  case ListFieldType::U16:
    return ReadAs<uint16_t>(field.address);
  case ListFieldType::I16:
    return ReadAs<int16_t>(field.address);
  case ListFieldType::U32:
    return ReadAs<uint32_t>(field.address);
  case ListFieldType::I32:
    return ReadAs<int32_t>(field.address);
  case ListFieldType::None:
    break;
  }
  return 0;
}

void WriteListField(const ListField& field, int64_t value) {
  if (!field.address) return;
  switch (field.type) {
  case ListFieldType::U8:
    WriteAs<uint8_t>(field.address, value);
    break;
  case ListFieldType::I8:
    WriteAs<int8_t>(field.address, value);
    break;
  case ListFieldType::U16:
    WriteAs<uint16_t>(field.address, value);
    break;
  case ListFieldType::I16:
    WriteAs<int16_t>(field.address, value);
    break;
  case ListFieldType::U32:
    WriteAs<uint32_t>(field.address, value);
    break;
  case ListFieldType::I32:
    WriteAs<int32_t>(field.address, value);
    break;
  case ListFieldType::None:
    break;
  }
}

const char* StepLabelText(int32_t increment, StepStyle style) {
  static const char* const Whole[] = {"X1", "X10", "X100", "X1000", "X10000"};
  static const char* const Tenths[] = {"X0.1", "X1.0", "X10.0", "X100.0", "X1000.0"};
  static const char* const Short[] = {"X0.1", "X1", "X10", "X100", "X1000"};
  const char* const* table = style == StepStyle::Whole    ? Whole
                             : style == StepStyle::Tenths ? Tenths
                                                          : Short;
  int power = 0;
  // The label is picked by decade, capped at the table's fifth entry: 100 gives index 2, "X100"
  // whole, "X10.0" in tenths, "X10" short. Anything below 10, zero or negative included, gives
  // index 0.
  for (int32_t v = increment; v >= 10 && power < 4; v /= 10) ++power;
  return table[power];
}

namespace {

// The row as this pass sees it: its hooks applied (shown, limits, step and its label).
ListRow ResolveListRow(const ListRow& source) {
  ListRow row = source;
  row.shown = IsShown(source);
  // The limits hook runs first, so loField and hiField, where given, override it.
  if (row.limits) row.limits(row.lo, row.hi);
  if (row.loField.address) row.lo = static_cast<int32_t>(ReadListField(row.loField));
  if (row.hiField.address) row.hi = static_cast<int32_t>(ReadListField(row.hiField));
  // With stepMultiple 1 and EditStep 100 the step is 100 and the label "X100"; with no multiple
  // the row's own step and label stand.
  if (row.stepMultiple != 0) {
    row.step = row.stepMultiple * static_cast<int32_t>(EditStep);
    row.stepLabel = StepLabelText(row.step, row.stepStyle);
  }
  return row;
}

} // namespace

void StepListRow(const ListRow& source, int8_t direction) {
  const ListRow row = ResolveListRow(source);
  if (row.kind == ListEdit::Action) return;
  // Custom rows leave the field alone: the edit hook does the change, then onChange runs.
  if (row.kind == ListEdit::Custom) {
    if (row.edit) row.edit(direction);
    if (row.onChange) row.onChange();
    return;
  }
  const int64_t v = ReadListField(row.field);
  const int64_t lo = row.lo, hi = row.hi, s = row.step;
  int64_t next = v;
  // Measured against the limits resolved for this pass.
  const bool outside = v < lo || v > hi;
  switch (row.kind) {
  case ListEdit::Toggle:
    // Toggle ignores the direction and the limits; any nonzero value becomes 0.
    next = (v == 0) ? 1 : 0;
    break;
  case ListEdit::Cycle:
    // Cycle always moves by 1, not by step. With lo 0 and hi 3, 3 up gives 0; a value outside the
    // limits goes to lo going up and to hi going down.
    if (direction > 0)
      next = (v + 1 > hi || v < lo) ? lo : v + 1;
    else
      next = (v - 1 < lo || v > hi) ? hi : v - 1;
    break;
  case ListEdit::Wrap:
  case ListEdit::Chain:
    // Passing an end jumps to the other limit, not to a remainder: lo 0, hi 100, step 30, at 90
    // going up gives 0. Without strict, a value outside the limits can step while staying outside
    // it: 150 down gives 120.
    if (row.strict && outside)
      next = direction > 0 ? lo : hi;
    else if (direction > 0)
      next = (v + s <= hi) ? v + s : lo;
    else
      next = (v - s >= lo) ? v - s : hi;
    break;
  case ListEdit::Stop:
    // Strict snaps an outside value to the limit on its side. Otherwise a step that would cross a
    // limit leaves the value as it is: hi 100, step 10, at 95 going up stays 95.
    if (row.strict && outside) {
      next = v < lo ? lo : hi;
      break;
    }
    if (direction > 0 && v + s <= hi) next = v + s;
    if (direction < 0 && v - s >= lo) next = v - s;
    break;
  case ListEdit::Action:
  case ListEdit::Custom:
    break;
  }
  // The field is written and onChange runs even when the value did not change.
  WriteListField(row.field, next);
  if (row.onChange) row.onChange();
}

uint8_t CountListItems(const ListRow* rows, size_t count) {
  uint8_t n = 0;
  for (size_t i = 0; i < count; ++i)
    if (IsShown(rows[i]) && n < 255) ++n;
  return n;
}

namespace {

// The row of item `item`, or null.
const ListRow* FindListItem(const ListRow* rows, size_t count, uint8_t item) {
  uint8_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!IsShown(rows[i])) continue;
    if (n == item) return &rows[i];
    ++n;
  }
  return nullptr;
}

// The item number on this pass of the first row that `matches` (0 when none does).
template <typename Match> uint8_t ItemWhere(const ListRow* rows, size_t count, Match matches) {
  uint8_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    // The matching row gets the count of shown rows before it, even when it is hidden itself. A
    // result of 0 means either no match or the first item.
    if (matches(rows[i])) return n;
    if (IsShown(rows[i]) && n < 255) ++n;
  }
  return 0;
}

} // namespace

uint8_t ListItemOf(const ListRow* rows, size_t count, void (*action)()) {
  return ItemWhere(rows, count, [action](const ListRow& row) {
    // A row matches by its action or by its push hook.
    return row.action == action || row.push == action;
  });
}

uint8_t ListItemOfField(const ListRow* rows, size_t count, const void* address) {
  return ItemWhere(rows, count,
                   [address](const ListRow& row) { return row.field.address == address; });
}

void DrawListPage(const ListPage& page, const ListRow* rows, size_t count) {
  const uint8_t items = CountListItems(rows, count);
  DrawPageHeader(page.group, page.title);
  if (page.scrollBar) DrawListScrollBar(ListCursor, items);
  // With more items than rows, the window keeps the cursor on the last visible row: cursor 14
  // shows items 4 to 14. With fewer, ListScroll is not touched here.
  if (items > VisibleRows)
    ListScroll = ListCursor < VisibleRows ? 0 : static_cast<uint8_t>(ListCursor - 10);

  char value[64];
  uint8_t item = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!IsShown(rows[i])) continue;
    const ListRow row = ResolveListRow(rows[i]);
    const int screenRow = item - ListScroll;
    if (screenRow >= 0 && screenRow < VisibleRows) {
      if (HasValue(row)) {
        // Value rows go through DrawListItem; Action rows are drawn here, red under the cursor.
        DrawListItem(static_cast<int8_t>(screenRow), row.label,
                     FormatListValue(row, value, sizeof value));
      } else {
        DrawText(ListX, RowY(screenRow), row.label, 8, 1,
                 item == ListCursor ? ColourRed : ColourWhite);
      }
    }
    ++item;
  }

  for (uint8_t key = KeySoft3; key <= KeySoft5; ++key) {
    // A keyLabel hook replaces the fixed labels, which are indexed from soft key 3.
    const char* label = page.keyLabel ? page.keyLabel(key) : page.keyLabels[key - KeySoft3];
    if (label) DrawText(SoftKeyX[key], 254, label, 8, 0, ColourWhite);
  }
  const ListRow* cursorRow = FindListItem(rows, count, ListCursor);
  if (cursorRow) {
    const ListRow row = ResolveListRow(*cursorRow);
    const char* label = row.stepLabelOf ? row.stepLabelOf() : row.stepLabel;
    // The step label is drawn after the key labels, at stepKey's place, or at soft key 3 when
    // stepKey is outside 3..5.
    const uint8_t stepKey =
        page.stepKey >= KeySoft3 && page.stepKey <= KeySoft5 ? page.stepKey : uint8_t{KeySoft3};
    if (label) DrawText(SoftKeyX[stepKey], 254, label, 8, 0, ColourWhite);
  }
  DrawSoftKeyBar(page.barFlags);
}

void HandleListPageKey(const ListPage& page, const ListRow* rows, size_t count) {
  // With no key, onKey is not asked; when onKey returns true, it has consumed the key.
  if (PendingKey == 0) return;
  if (page.onKey && page.onKey()) {
    PendingKey = 0;
    return;
  }
  const uint8_t items = CountListItems(rows, count);
  const ListRow* found = FindListItem(rows, count, ListCursor);
  // The cursor row is resolved once, before the key is taken; it is null when the cursor is past
  // the shown items.
  const ListRow resolved = found ? ResolveListRow(*found) : ListRow{};
  const ListRow* row = found ? &resolved : nullptr;
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    GoHome();
    if (page.onExit) page.onExit();
    break;
  case KeySoft2:
    GoBack(page);
    break;
  case KeySoft3:
  case KeySoft4:
  case KeySoft5:
    // A soft key with an action of its own never cycles the step.
    if (page.keyActions[key - 3]) {
      page.keyActions[key - 3]();
      break;
    }
    // The step cycles only when the range holds more than one value and either the page allows it
    // on any row or the cursor row shows a step label.
    if (key == page.stepKey && page.stepMax > page.stepMin &&
        (page.stepOnAnyRow || (row && (row->stepLabel || row->stepLabelOf))))
      CycleEditStep(page);
    break;
  case KeyPush:
    if (!row) break;
    // A value row runs its push hook if it has one and otherwise switches edit mode on or off; an
    // Action row runs its action.
    if (HasValue(*row) && row->push)
      row->push();
    else if (HasValue(*row))
      EditMode = EditMode ? 0 : 1;
    else if (row->action)
      row->action();
    break;
  case KeyPlus:
  case KeyMinus: {
    const int8_t direction = key == KeyPlus ? 1 : -1;
    // In edit mode +/- changes the value, otherwise it moves the cursor; in edit mode with no
    // cursor row it does nothing.
    if (EditMode && row)
      StepListRow(*row, direction);
    else if (!EditMode)
      MoveListCursor(items, direction);
    break;
  }
  default:
    break;
  }
}

void RunListPage(const ListPage& page, const ListRow* rows, size_t count) {
  // Drawing comes before the key, so a key's effect shows on the next pass.
  DrawListPage(page, rows, count);
  HandleListPageKey(page, rows, count);
}

// ---- Long lists -------------------------------------------------------------------------

uint16_t LongListCursor = 0;
uint16_t LongListScroll = 0;

void ResetLongList() {
  LongListCursor = 0;
  LongListScroll = 0;
}

void ResetListPage() {
  ResetLongList();
}

uint16_t LongListWindowStart(uint16_t cursor) {
  // The cursor stays on the window's last row once it passes it: below LongListRows the window
  // starts at 0, otherwise at cursor - (LongListRows - 1).
  return cursor < LongListRows ? 0 : static_cast<uint16_t>(cursor - (LongListRows - 1));
}

void DrawLongList(const ListSource& source) {
  const uint16_t count = source.count ? source.count() : 0;
  // Derived from the cursor on every draw, so it never needs to be kept in step.
  LongListScroll = LongListWindowStart(LongListCursor);
  if (!source.drawEntry) return;
  for (uint8_t r = 0; r < LongListRows; ++r) {
    const uint32_t index = static_cast<uint32_t>(LongListScroll) + r;
    if (index >= count) break;
    source.drawEntry(static_cast<uint16_t>(index), r, index == LongListCursor);
  }
}

bool MoveLongListCursor(const ListSource& source, uint8_t key) {
  // Other keys return false for the page to handle; these four are always consumed, even on an
  // empty list.
  if (key != KeySoft4 && key != KeySoft5 && key != KeyPlus && key != KeyMinus) return false;
  const uint16_t count = source.count ? source.count() : 0;
  if (count == 0) return true;
  const uint32_t last = count - 1u;
  // A cursor left past a list that has shrunk is pulled back onto its last entry.
  uint32_t cursor = LongListCursor > last ? last : LongListCursor;
  bool reload = true;
  switch (key) {
  case KeySoft4: // PG DN
    // Paging moves by a whole window, stopping at the ends.
    cursor = cursor + LongListRows < last ? cursor + LongListRows : last;
    break;
  case KeySoft5: // PG UP
    cursor = cursor > LongListRows ? cursor - LongListRows : 0;
    break;
  case KeyPlus:
    if (cursor < last) ++cursor;
    // The window can only move once the cursor reaches LongListRows - 1; in the first rows it
    // stays at 0, so no reload. Paging always reloads.
    reload = cursor >= LongListRows - 1u;
    break;
  case KeyMinus:
    if (cursor > 0) --cursor;
    reload = cursor >= LongListRows - 1u;
    break;
  }
  LongListCursor = static_cast<uint16_t>(cursor);
  LongListScroll = LongListWindowStart(LongListCursor);
  // loadWindow is given the new first index, so the source can fetch the entries to be drawn.
  if (reload && source.loadWindow) source.loadWindow(LongListScroll);
  return true;
}
