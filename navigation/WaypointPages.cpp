/*
 * Drives the waypoint pages: the WAYPOINT SETUP list, the display-type filter, a long list of user
 * waypoint records, and a six-row editor. Each setup action first requires a card (SdCardPresent
 * == 1). It then either fills the editor buffers and opens the editor, or loads the user waypoint
 * file and opens the list in a given mode. WaypointMode is set before either page opens. It picks
 * the titles, whether PUSH edits, views or deletes, and which setup row BACK and SAVE return the
 * cursor to. Pages switch by assigning CurrentPage, plus PreviousPage for the done, error and card
 * pages, and each exit to setup or home closes the user waypoint file.
 */
#include "navigation/WaypointPages.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "display/CharEditor.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "navigation/NavListRows.h"
#include "navigation/WaypointFile.h"

namespace {

// ---- WAYPOINT SETUP ------------------------------------------------------------------

bool CardNeeded() {
  // Without a card the insert-card page is shown with PreviousPage pointing back at setup, and the
  // caller must return without touching the file.
  if (SdCardPresent == 1) return true;
  PreviousPage = ShowWaypointSetupPage;
  CurrentPage = ShowInsertCardPage;
  return false;
}

void OpenEditor() {
  // Puts the editor on its first row (waypoint type), in row-select mode at character 0; the
  // caller has already filled the buffers.
  ListCursor = 0;
  EditMode = 0;
  CharPos = 0;
  CurrentPage = ShowWaypointEditorPage;
}

void NewWaypoint() {
  if (!CardNeeded()) return;
  // WaypointNew makes the editor title read NEW WAYPOINT and sends SAVE back to the NEW WAYPOINT
  // row.
  FillEditorWithPresentPosition(WaypointNew);
  OpenEditor();
}

template <uint8_t Mode> void ListWaypointsFor() {
  if (!CardNeeded()) return;
  // The file's records are counted before anything else; with none, the file is closed and the
  // setup page stays current.
  AddNearestUserWaypoints();
  if (WaypointCount == 0) {
    CloseUserWaypointFile(); // nothing to list: the page stays
    return;
  }
  EditMode = 0;
  CharPos = 0;
  // The mode is stored before the window loads so the list page draws the matching title and
  // branches on it for PUSH.
  WaypointMode = Mode;
  ResetLongList();
  CurrentPage = ShowWaypointListPage;
  // ResetLongList has put scroll and cursor at the top, so the window is filled starting from
  // record 0.
  LoadWaypointWindow(0);
}

// The rows' actions are plain functions: the sanitizer build cannot compare a template
// instance's address at compile time, which the row lookups below do.
void ListWaypointsToEdit() {
  ListWaypointsFor<WaypointEdit>();
}
void ListWaypointsToView() {
  ListWaypointsFor<WaypointView>();
}
void ListWaypointsToDelete() {
  ListWaypointsFor<WaypointDelete>();
}

void OpenTypeFilter() {
  ListCursor = 0;
  CurrentPage = ShowWaypointTypeFilterPage;
}

void FormatAlertDistance(char* text, size_t size) {
  // The alert distance followed by the present distance unit text, with no space between them.
  std::snprintf(text, size, "%d%s", Settings.WaypointAlertDistance, DistanceUnitText());
}

// ---- The list of user waypoints -----------------------------------------------------

// The listed records by 16-bit index: a file longer than that lists its first 65535.
uint16_t ListedWaypoints() {
  // With no card the list reports empty, so neither drawing nor PUSH reaches a record.
  if (SdCardPresent != 1) return 0;
  // A count of 70000, for example, lists 65535 rows.
  return static_cast<uint16_t>(WaypointCount < UINT16_MAX ? WaypointCount : UINT16_MAX);
}

void DrawListedWaypoint(uint16_t index, uint8_t row, bool selected) {
  // Turns the list index into a slot of the loaded window; an index below the scroll wraps the
  // unsigned subtraction, which the first check catches.
  const uint32_t slot = static_cast<uint32_t>(index) - LongListScroll;
  if (index < LongListScroll || slot >= WindowCount) return;
  // Rows sit 18 pixels apart from y 50, so row 3 is at y 104; the selected row is drawn red.
  DrawWaypointRow(WaypointWindow[slot], static_cast<uint16_t>(50 + 18 * row),
                  selected ? RowRed : RowWhite, -1, 0, true);
}

void LoadListedWindow(uint16_t first) {
  LoadWaypointWindow(first);
}

// The count, row drawer and window loader that DrawLongList and MoveLongListCursor use for this
// list.
const ListSource WaypointSource = {ListedWaypoints, DrawListedWaypoint, LoadListedWindow};

// Row order fixes the cursor values that ListRowOf finds below. The alert distance wraps within 1
// to 100 in steps.
constexpr ListRow WaypointSetupRows[] = {
    ActionRow("NEW WAYPOINT", NewWaypoint),
    ActionRow("EDIT WAYPOINT", ListWaypointsToEdit),
    ActionRow("VIEW WAYPOINT", ListWaypointsToView),
    ActionRow("DELETE WAYPOINT", ListWaypointsToDelete),
    ActionRow("WAYPOINT DISPLAY TYPES", OpenTypeFilter),
    WrapRow("WAYPOINT MESSAGE ALERT: ", LIST_FIELD(Settings.WaypointAlertDistance), 1, 100)
        .Stepped()
        .FormatWith(FormatAlertDistance),
};
// Found at compile time from the action addresses, so BACK targets follow the rows if they are
// reordered.
constexpr uint8_t DeleteRow = ListRowOf(WaypointSetupRows, ListWaypointsToDelete);
constexpr uint8_t TypeFilterRow = ListRowOf(WaypointSetupRows, OpenTypeFilter);

// The WAYPOINT SETUP row that opened a WaypointMode's pages, where BACK and SAVE return; a
// mode that no row opens (MARK is the quick menu's) is its own cursor.
uint8_t WaypointSetupRowOf(uint8_t mode) {
  switch (mode) {
  case WaypointNew:
    return ListRowOf(WaypointSetupRows, NewWaypoint);
  case WaypointEdit:
    return ListRowOf(WaypointSetupRows, ListWaypointsToEdit);
  case WaypointView:
    return ListRowOf(WaypointSetupRows, ListWaypointsToView);
  case WaypointDelete:
    return DeleteRow;
  default:
    return mode;
  }
}

void BackToSetup(uint8_t cursor) {
  ListCursor = cursor;
  EditMode = 0;
  CurrentPage = ShowWaypointSetupPage;
  // Every return to setup closes the file after the cursor and page are set.
  CloseUserWaypointFile();
}

// ---- The editor ---------------------------------------------------------------------

constexpr const char* EditorLabels[] = {
    "WAYPOINT TYPE: ", "SHORT NAME: ", "LONG NAME: ", "LATITUDE: ", "LONGITUDE: ", "ALTITUDE: "};
// Six rows: 0 is the type, 1 to 4 are edited character by character, and 5 is the altitude; rows 0
// and 5 are stepped as whole values.
constexpr uint8_t EditorRows = std::size(EditorLabels);

// The last position of a text row and whether a position is a separator.
uint8_t LastPosition(uint8_t row) {
  // A PositionFormat above 2 is treated as format 0, so the tables below are only indexed 0 to 2.
  const uint8_t format = Settings.PositionFormat <= 2 ? Settings.PositionFormat : 0;
  static constexpr uint8_t LatitudeLast[3] = {9, 11, 8};
  static constexpr uint8_t LongitudeLast[3] = {10, 12, 9};
  switch (row) {
  case 1:
    // The short name has positions 0 to 5 and the long name 0 to 26, matching the widths
    // EditorValue prints.
    return 5;
  case 2:
    return 26;
  case 3:
    return LatitudeLast[format];
  default:
    // Row 4 and any other row use the longitude positions.
    return LongitudeLast[format];
  }
}

bool IsSeparator(uint8_t row, uint8_t pos) {
  // The name rows have no separators.
  if (row < 3) return false;
  const uint8_t format = Settings.PositionFormat <= 2 ? Settings.PositionFormat : 0;
  const uint8_t shift = row == 4 ? 1 : 0; // longitudes have a third degree digit
  switch (format) {
  case 1:
    // In format 1, for example, latitude separators fall at 3, 6 and 9 and longitude separators at
    // 4, 7 and 10.
    return pos == 3 + shift || pos == 6 + shift || pos == 9 + shift;
  case 2:
    return pos == 3 + shift;
  default:
    return pos == 3 + shift || pos == 6 + shift;
  }
}

char* EditorText(uint8_t row) {
  switch (row) {
  case 1:
    return ShortNameEdit;
  case 2:
    return LongNameEdit;
  case 3:
    return LatitudeEdit;
  default:
    // Row 4 and any row other than 1 to 3 resolve to the longitude buffer.
    return LongitudeEdit;
  }
}

void EditorValue(uint8_t row, char* text, size_t size) {
  switch (row) {
  case 0:
    std::snprintf(text, size, "%s", WaypointTypeName(WaypointRecordBuf.Type));
    break;
  case 5:
    // Zero-padded to five characters, so 450 feet prints as 00450ft and -1000 prints as -1000.
    std::snprintf(text, size, "%05d%s", static_cast<int>(AltitudeEdit),
                  Settings.AltitudeUnit == 1 ? "m" : "ft");
    break;
  default: {
    // Caps each text row at its buffer's width (27, 6, or the coordinate size less one), so a
    // buffer without a terminator still prints a bounded string.
    const size_t width = row == 2 ? 27 : row == 1 ? 6 : CoordinateTextSize - 1;
    std::snprintf(text, size, "%.*s", static_cast<int>(width), EditorText(row));
    break;
  }
  }
}

void DrawEditorRows() {
  char value[40];
  for (uint8_t row = 0; row < EditorRows; ++row) {
    const uint16_t y = static_cast<uint16_t>(50 + 18 * row);
    const bool selected = row == ListCursor;
    EditorValue(row, value, sizeof value);
    // Only rows 1 to 4 highlight a single character; rows 0 and 5 in edit mode keep the whole
    // value red.
    const bool textEditing = selected && EditMode == 1 && row >= 1 && row <= 4;
    // In row-select mode the label is red; in edit mode the label turns white and the value, or
    // its edited character, is red.
    const uint8_t labelColour = selected && EditMode == 0 ? RowRed : RowWhite;
    const uint8_t valueColour = selected && !textEditing ? RowRed : RowWhite;
    DrawText(100, y, EditorLabels[row], 8, 1, labelColour);
    // TextEndX, left by drawing the label, is where the value starts.
    const uint16_t valueX = TextEndX;
    DrawText(valueX, y, value, 8, 1, valueColour);
    // The whole value was drawn white, so the prefix is redrawn to find the x of CharPos and that
    // one character is drawn red over it; a CharPos past the text highlights nothing.
    if (textEditing && CharPos < std::strlen(value)) {
      // The character being edited, placed after the text before it.
      char before[40];
      std::snprintf(before, sizeof before, "%.*s", static_cast<int>(CharPos), value);
      uint16_t x = valueX;
      if (CharPos > 0) x = DrawText(valueX, y, before, 8, 1, RowWhite);
      char one[2] = {value[CharPos], '\0'};
      DrawText(x, y, one, 8, 1, RowRed);
    }
  }
}

void StepEditorValue(int8_t direction) {
  const uint8_t row = ListCursor;
  if (row == 0) {
    // The type wraps: stepping past the last type gives 0, stepping below 0 gives the last, and a
    // stored type already out of range also becomes the last.
    int type = WaypointRecordBuf.Type + direction;
    if (type >= WaypointTypeCount) type = 0;
    if (type < 0 || WaypointRecordBuf.Type >= WaypointTypeCount) type = WaypointTypeCount - 1;
    WaypointRecordBuf.Type = static_cast<uint8_t>(type);
    return;
  }
  if (row == 5) {
    // Steps by EditStep within -1000 to 99999: 99990 plus 100 wraps to -1000, and -950 minus 100
    // wraps to 99999.
    const int32_t next = AltitudeEdit + direction * static_cast<int32_t>(EditStep);
    if (direction > 0)
      AltitudeEdit = next < 100000 ? next : -1000;
    else
      AltitudeEdit = next >= -1000 ? next : 99999;
    return;
  }
  char* text = EditorText(row);
  // A CharPos beyond the row's last position restarts at 0 before text is indexed.
  if (CharPos > LastPosition(row)) CharPos = 0;
  char& c = text[CharPos];
  if (row <= 2) {
    // Name characters move through the printable ring in either direction.
    c = StepRingChar(PrintableRing, c, direction);
  } else if (CharPos == 0) {
    // Position 0 of a coordinate is the hemisphere, toggled N/S or E/W whatever the direction; any
    // other letter there becomes N or E.
    const char first = row == 3 ? 'N' : 'E', second = row == 3 ? 'S' : 'W';
    c = c == first ? second : first;
  } else if (c >= '0' && c <= '9') {
    // Digits wrap, 9 to 0 going up and 0 to 9 going down; any non-digit becomes 0.
    c = static_cast<char>(direction > 0 ? (c == '9' ? '0' : c + 1) : (c == '0' ? '9' : c - 1));
  } else {
    c = '0';
  }
}

void PushEditor() {
  // In view mode PUSH does nothing, so no field can be edited.
  if (WaypointMode == WaypointView) return;
  // The first PUSH enters edit mode at position 0.
  if (EditMode == 0) {
    EditMode = 1;
    CharPos = 0;
    return;
  }
  const uint8_t row = ListCursor;
  // On the value rows a second PUSH leaves edit mode.
  if (row == 0 || row == 5) {
    EditMode = 0;
    return;
  }
  const uint8_t last = LastPosition(row);
  uint8_t pos = CharPos;
  // Moves to the next non-separator position. In format 0, latitude at position 2 skips separator
  // 3 and lands on 4. Past the last position, edit mode ends.
  do {
    ++pos;
  } while (pos <= last && IsSeparator(row, pos));
  if (pos > last) {
    EditMode = 0;
    CharPos = 0;
  } else {
    CharPos = pos;
  }
}

void SaveEditor() {
  // The list's file is closed before the record is written.
  CloseUserWaypointFile();
  const bool saved = SaveWaypointRecord();
  // MARK's done or error page returns home and clears the popup countdown and list scroll; the
  // other modes return to the setup row that opened them.
  if (WaypointMode == WaypointMark) {
    PreviousPage = HomePage;
    PopupBCountdown = 0;
    ListScroll = 0;
  } else {
    ListCursor = WaypointSetupRowOf(WaypointMode);
    PreviousPage = ShowWaypointSetupPage;
  }
  // The outcome page is shown, with PreviousPage already set for its return.
  CurrentPage = saved ? ShowMessageDonePage : ShowFileErrorPage;
  EditMode = 0;
}

} // namespace

void ShowWaypointSetupPage() {
  // The page description is built once, on first call.
  static const ListPage page = [] {
    ListPage p;
    p.title = "WAYPOINT SETUP";
    p.tilePage = ShowWaypointSetupPage;
    p.stepMin = 1;
    p.stepMax = 10;
    return p;
  }();
  RunListPage(page, WaypointSetupRows);
}

void ShowWaypointTypeFilterPage() {
  // BACK from the filter lands on the WAYPOINT DISPLAY TYPES row.
  static const ListPage page = {.group = "WAYPOINT SETUP",
                                .title = "WAYPOINT TYPE",
                                .parent = ShowWaypointSetupPage,
                                .backCursor = TypeFilterRow};
  static const char* const Shown[2] = {"HIDE", "SHOW"};
  static const ListRow rows[] = {
      ToggleRow("AIRPORTS: ", LIST_FIELD(Settings.ShowAirports), Shown, 2),
      ToggleRow("WAYPOINTS: ", LIST_FIELD(Settings.ShowWaypoints), Shown, 2),
      ToggleRow("HELIPORT: ", LIST_FIELD(Settings.ShowHeliports), Shown, 2),
      ToggleRow("SEAPLANE BASE: ", LIST_FIELD(Settings.ShowSeaplaneBases), Shown, 2),
  };
  RunListPage(page, rows);
}

void ShowWaypointListPage() {
  static const char* const Titles[] = {"EDIT WAYPOINT", "EDIT WAYPOINT", "VIEW WAYPOINT",
                                       "DELETE WAYPOINT"};
  // Modes 0 and 1 both read EDIT WAYPOINT, and a mode out of range uses index 1.
  DrawPageHeader("WAYPOINT SETUP", Titles[WaypointMode < std::size(Titles) ? WaypointMode : 1]);
  char text[16];
  // The header shows the file's full record count, not the capped number listed.
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(WaypointCount));
  DrawText(220, 10, text, 10, 0, RowWhite);
  DrawLongList(WaypointSource);
  DrawSoftKeyBar(1);
  DrawKeyLabels(nullptr, nullptr, "PG DN", "PG UP");
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  // Cursor movement and paging keys are consumed by the long list first.
  if (MoveLongListCursor(WaypointSource, key)) return;
  switch (key) {
  case KeySoft1:
    GoHome();
    CloseUserWaypointFile();
    break;
  case KeySoft2:
    BackToSetup(WaypointSetupRowOf(WaypointMode));
    break;
  case KeyPush: {
    const uint32_t slot = static_cast<uint32_t>(LongListCursor) - LongListScroll;
    // PUSH acts only on a cursor that lies inside the loaded window.
    if (ListedWaypoints() == 0 || LongListCursor < LongListScroll || slot >= WindowCount) break;
    if (WaypointMode == WaypointDelete) {
      CloseUserWaypointFile();
      // The record shown: a failure, or a card that no longer holds it there, keeps the file.
      const bool deleted = DeleteWaypointRecord(LongListCursor, WaypointWindow[slot]);
      // After a delete, the cursor returns to the DELETE WAYPOINT row.
      ListCursor = DeleteRow;
      PreviousPage = ShowWaypointSetupPage;
      EditMode = 0;
      CurrentPage = deleted ? ShowMessageDonePage : ShowFileErrorPage;
    } else {
      // The record and its index fill the editor; WaypointMode stays EDIT or VIEW, which governs
      // PUSH and SAVE there.
      FillEditorFromRecord(WaypointWindow[slot], LongListCursor);
      ListCursor = 0;
      EditMode = 0;
      ListScroll = 0;
      CurrentPage = ShowWaypointEditorPage;
    }
    break;
  }
  default:
    break;
  }
}

void ShowWaypointEditorPage() {
  // Indexed by mode: the delete mode's entry reads VIEW WAYPOINT.
  static const char* const Titles[WaypointMark + 1] = {
      "NEW WAYPOINT", "EDIT WAYPOINT", "VIEW WAYPOINT", "VIEW WAYPOINT", "MARK WAYPOINT"};
  // A mode past MARK is shown and handled as view.
  const uint8_t mode =
      WaypointMode <= WaypointMark ? WaypointMode : static_cast<uint8_t>(WaypointView);
  DrawPageHeader(mode == WaypointMark ? "" : "WAYPOINT SETUP", Titles[mode]);
  // A cursor left from another page is brought back to the first row.
  if (ListCursor >= EditorRows) ListCursor = 0;
  DrawListScrollBar(ListCursor, EditorRows);
  DrawEditorRows();
  // View and delete are read-only: they get one soft-key bar, no SAVE and no step label.
  const bool view = mode == WaypointView || mode == WaypointDelete;
  // Bar 1 for read-only, 2 for MARK, which has no BACK, and 3 for new and edit.
  DrawSoftKeyBar(view ? 1 : mode == WaypointMark ? 2 : 3);
  if (ListCursor == 5 && !view)
    DrawText(260, 254, StepLabelText(EditStep, StepStyle::Whole), 8, 0, RowWhite);
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    GoHome();
    CloseUserWaypointFile();
    break;
  case KeySoft2:
    if (mode != WaypointMark) BackToSetup(WaypointSetupRowOf(mode));
    break;
  case KeySoft3:
    if (!view) SaveEditor();
    break;
  case KeySoft4:
    // The step cycles 1, 10, 100, 1000, then back to 1; any other stored value resets to 1.
    EditStep = EditStep >= 1000 ? 1 : static_cast<uint16_t>(EditStep * 10);
    if (EditStep != 1 && EditStep != 10 && EditStep != 100 && EditStep != 1000) EditStep = 1;
    break;
  case KeyPush:
    PushEditor();
    break;
  case KeyPlus:
  case KeyMinus: {
    const int8_t direction = key == KeyPlus ? 1 : -1;
    if (EditMode == 1)
      StepEditorValue(direction);
    else
      ListCursor = direction > 0 ? (ListCursor + 1) % EditorRows
                                 : (ListCursor + EditorRows - 1) % EditorRows;
    break;
  }
  default:
    break;
  }
}

void MarkWaypoint() {
  // Without a card the insert-card page returns to home rather than setup.
  if (SdCardPresent != 1) {
    PreviousPage = HomePage;
    CurrentPage = ShowInsertCardPage;
    PopupBCountdown = 0;
    return;
  }
  FillEditorWithPresentPosition(WaypointMark);
  OpenEditor();
}
