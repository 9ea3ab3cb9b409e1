/*
 * Runs ROUTE SETUP and the pages it leads to. Each setup row stores a RouteMode and opens the
 * route chooser. A push on a listed route is then dispatched by RouteMode in PushRouteName: to the
 * nearest page for add/insert, the waypoint list for remove and view, the name editor, deletion,
 * or the start page. The waypoint list reads the open route in windows through RouteSource.
 * Add/insert comes back from the nearest page through PickRouteWaypoint. Card operations end on
 * DONE or FILE ERROR, which lead back to ROUTE SETUP with the cursor on the row that began them.
 */
#include "navigation/RoutePages.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "display/CharEditor.h"
#include "display/ConfirmPage.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "instrument/RawInputs.h"
#include "navigation/ActiveRoute.h"
#include "navigation/NavListRows.h"
#include "navigation/NearestPages.h"
#include "navigation/RouteFiles.h"

namespace {

// Printable characters less those a file name may not hold.
constexpr char RouteNameSymbols[] = " !\"#$%&'()+,-0123456789;=@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`"
                                    "abcdefghijklmnopqrstuvwxyz{}~";
const CharRing RouteNameRing = {RouteNameSymbols};

// DONE, or FILE ERROR when the card failed; either returns to ROUTE SETUP on `cursor`.
void ShowResult(bool ok, uint8_t cursor) {
  PreviousPage = ShowRouteSetupPage;
  ListCursor = cursor;
  CurrentPage = ok ? ShowMessageDonePage : ShowFileErrorPage;
}

bool CardNeeded() {
  // Without a card the insert-card page is shown, and it leads back to ROUTE SETUP.
  if (SdCardPresent == 1) return true;
  PreviousPage = ShowRouteSetupPage;
  CurrentPage = ShowInsertCardPage;
  return false;
}

void NewRoute() {
  if (!CardNeeded()) return;
  // Nine bytes are copied so the editor's text includes its NUL.
  std::memcpy(RouteNameEdit, "ROUTE000", 9);
  ListCursor = 0;
  CurrentPage = ShowNewRoutePage;
}

template <uint8_t Mode> void ChooseRouteFor() {
  if (!CardNeeded()) return;
  RouteMode = Mode;
  OpenRouteChooser();
}

// The rows' actions are plain functions: the sanitizer build cannot compare a template
// instance's address at compile time, which the row lookups below do.
void ChooseRouteToAddInsert() {
  ChooseRouteFor<RouteAddInsert>();
}
void ChooseRouteToRemove() {
  ChooseRouteFor<RouteRemove>();
}
void ChooseRouteToView() {
  ChooseRouteFor<RouteView>();
}
void ChooseRouteToEditName() {
  ChooseRouteFor<RouteEditName>();
}
void ChooseRouteToDelete() {
  ChooseRouteFor<RouteDelete>();
}

constexpr ListRow RouteSetupRows[] = {
    ActionRow("NEW ROUTE", NewRoute),
    ActionRow("ADD/INSERT WAYPOINT TO ROUTE", ChooseRouteToAddInsert),
    ActionRow("REMOVE WAYPOINT FROM ROUTE", ChooseRouteToRemove),
    ActionRow("VIEW ROUTE", ChooseRouteToView),
    ActionRow("EDIT ROUTE NAME", ChooseRouteToEditName),
    ActionRow("DELETE ROUTE", ChooseRouteToDelete),
};
// The row index is computed at compile time from the action's address.
constexpr uint8_t NewRouteRow = ListRowOf(RouteSetupRows, NewRoute);

void BackToRouteSetup(uint8_t cursor) {
  ListCursor = cursor;
  EditMode = 0;
  CurrentPage = ShowRouteSetupPage;
}

// The route waypoint list: the open route's records by 16-bit index (a route longer than
// that lists its first 65535 records, so a push always acts on the record shown).
uint16_t RouteEntries() {
  if (SdCardPresent != 1) return 0;
  // Without a card the list is empty. The count is clamped so a 16-bit index can reach every
  // listed row.
  return static_cast<uint16_t>(RouteCount < UINT16_MAX ? RouteCount : UINT16_MAX);
}

void DrawRouteEntry(uint16_t index, uint8_t row, bool selected) {
  const uint32_t slot = static_cast<uint32_t>(index) - LongListScroll;
  // The unsigned slot wraps for rows above the scroll; the index test catches that case, and rows
  // outside the window draw nothing.
  if (index < LongListScroll || slot >= WindowCount) return;
  const TWaypointRecord& record = WaypointWindow[slot];
  // Route rows carry no source letter and no distance from the present position.
  DrawWaypointRow(record, static_cast<uint16_t>(50 + 18 * row), selected ? RowRed : RowWhite, -1,
                  30, false);
  // Each row after the window's first shows the leg from the row before it. The text sits 10
  // pixels above the row, between it and its predecessor. The window's first row has no leg,
  // because its predecessor is not loaded.
  if (slot > 0) {
    char text[24];
    FormatDistance(RouteLegKm(WaypointWindow[slot - 1], record), text, sizeof text);
    DrawText(400, static_cast<uint16_t>(40 + 18 * row), text, 8, 1, RowWhite);
  }
}

void LoadRouteFrom(uint16_t first) {
  LoadRouteWindow(first, WindowSize);
}

const ListSource RouteSource = {RouteEntries, DrawRouteEntry, LoadRouteFrom};

// The route message pages: any key returns to PreviousPage, the cursor on the mode's row.
void RunRouteMessage(const char* line1, const char* line2) {
  DrawMessagePage(60, 280, line1, 105, line2, 145);
  // The cursor is set to the mode's row only when a key is pending, before
  // ReturnToPreviousOnAnyKey acts on that key.
  if (PendingKey != 0) ListCursor = RouteSetupRowOf(RouteMode);
  ReturnToPreviousOnAnyKey();
}

void ShowNoWaypointsInRoutePage() {
  RunRouteMessage("NO WAYPOINTS", "IN ROUTE");
}

void OpenRouteList(const char* name) {
  RouteCount = 0;
  std::snprintf(EditRoutePath, sizeof EditRoutePath, "SDCARD\\%s", name);
  std::snprintf(EditRouteName, sizeof EditRouteName, "%s", name);
  ResetLongList();
  LoadRouteTotals(EditRoutePath);
  LoadRouteWindow(0, WindowSize);
  // A route that is empty, or that failed to open, leads to the NO WAYPOINTS page.
  CurrentPage = RouteCount == 0 ? ShowNoWaypointsInRoutePage : ShowRouteWaypointListPage;
  PreviousPage = ShowRouteSetupPage;
}

void PushRouteName(const char* name) {
  // Any open route is closed before the mode decides which file is used next.
  CloseRouteFile();
  switch (RouteMode) {
  case RouteAddInsert:
    // Add/insert remembers the route and has the waypoint chosen first on the nearest page;
    // PickRouteWaypoint then brings the route's list back.
    std::snprintf(EditRoutePath, sizeof EditRoutePath, "SDCARD\\%s", name);
    std::snprintf(EditRouteName, sizeof EditRouteName, "%s", name);
    OpenNearestPage(ShowRouteChooserPage);
    break;
  case RouteRemove:
  case RouteView:
    OpenRouteList(name);
    break;
  case RouteEditName: {
    // The editor starts from 00000000, overwritten by the name up to its first dot or 8
    // characters: ABC.RUX becomes ABC00000.
    std::memcpy(RouteNameEdit, "00000000", 9);
    for (uint8_t i = 0; i < 8 && name[i] && name[i] != '.'; ++i) RouteNameEdit[i] = name[i];
    // OldRouteFile holds the listed file name here; RenameRouteFile later turns it into a path.
    std::snprintf(OldRouteFile, sizeof OldRouteFile, "%s", name);
    ListCursor = 0;
    CurrentPage = ShowEditRouteNamePage;
    break;
  }
  case RouteDelete:
    ShowResult(DeleteRouteFile(name), RouteSetupRowOf(RouteDelete));
    break;
  case RouteStart:
    // A route started from here is flown forward.
    RouteForward = 1;
    std::snprintf(ActiveRoutePath, sizeof ActiveRoutePath, "SDCARD\\%s", name);
    CurrentPage = ShowStartRoutePage;
    break;
  default:
    break;
  }
}

// line2, when present, is drawn at y 75. y1 is 55 when there is a second line and 70 otherwise.
struct ChooserText {
  const char* group;
  const char* title;
  const char* line1;
  uint16_t y1;
  const char* line2;
};
// The table is indexed by RouteMode, so its order must follow the enum from RouteNone (0) to
// RouteStart (6).
constexpr ChooserText ChooserTexts[] = {
    {"ROUTE SETUP", "", "", 70, nullptr},
    {"ROUTE SETUP", "ADD/INSERT WPT TO ROUTE", "SELECT A ROUTE TO ADD/INSERT", 55, "A WAYPOINT TO"},
    {"ROUTE SETUP", "REMOVE WPT FROM ROUTE", "SELECT A ROUTE TO REMOVE", 55, "A WAYPOINT FROM"},
    {"ROUTE SETUP", "VIEW ROUTE", "SELECT A ROUTE TO VIEW", 70, nullptr},
    {"ROUTE SETUP", "EDIT ROUTE NAME", "SELECT A ROUTE TO EDIT", 70, nullptr},
    {"ROUTE SETUP", "DELETE ROUTE", "SELECT A ROUTE TO DELETE", 70, nullptr},
    {"ROUTES", "START ROUTE", "SELECT A ROUTE TO START", 70, nullptr},
};

void RunRouteNamePage(bool editing) {
  DrawPageHeader("ROUTE SETUP", editing ? "EDIT ROUTE NAME" : "NEW ROUTE");
  DrawText(240, 96, "USE THE ROTARY CONTROL", 10, 0, RowWhite);
  DrawText(240, 114, editing ? "TO EDIT THE ROUTE NAME" : "TO ENTER A NEW ROUTE NAME", 10, 0,
           RowWhite);
  DrawCharEditor(RouteNameEdit, 8);
  DrawSoftKeyBar(3);
  if (PendingKey == 0) return;
  CharKey result = CharKey::Completed;
  // Soft key 3 completes the name without going through the editor: the key is consumed and the
  // Completed path runs.
  if (PendingKey == KeySoft3)
    PendingKey = 0;
  else
    result = HandleCharEditorKey(RouteNameEdit, 8, RouteNameRing);
  switch (result) {
  case CharKey::Exit:
    GoHome();
    break;
  case CharKey::Back:
    BackToRouteSetup(editing ? RouteSetupRowOf(RouteEditName) : NewRouteRow);
    break;
  case CharKey::Completed:
    if (editing) {
      const bool renamed = RenameRouteFile();
      // FollowRenamedRoute is given the old and new paths only after the rename succeeded.
      if (renamed) FollowRenamedRoute(OldRouteFile, RouteNameEdit);
      ShowResult(renamed, RouteSetupRowOf(RouteEditName));
    } else {
      // The name is cut to 8 characters by CreateRouteFile. An existing route also reports DONE.
      ShowResult(CreateRouteFile(RouteNameEdit), NewRouteRow);
    }
    break;
  default:
    break;
  }
}

} // namespace

void ShowRouteSetupPage() {
  static const ListPage page = {.title = "ROUTE SETUP", .tilePage = ShowRouteSetupPage};
  RunListPage(page, RouteSetupRows);
}

uint8_t RouteSetupRowOf(uint8_t mode) {
  switch (mode) {
  case RouteAddInsert:
    return ListRowOf(RouteSetupRows, ChooseRouteToAddInsert);
  case RouteRemove:
    return ListRowOf(RouteSetupRows, ChooseRouteToRemove);
  case RouteView:
    return ListRowOf(RouteSetupRows, ChooseRouteToView);
  case RouteEditName:
    return ListRowOf(RouteSetupRows, ChooseRouteToEditName);
  case RouteDelete:
    return ListRowOf(RouteSetupRows, ChooseRouteToDelete);
  default:
    return mode; // no row chooses it (START is the home page's): the cursor takes the mode
  }
}

void OpenRouteChooser() {
  // A missing folder or a folder with no routes leads to NO ROUTES. That page returns home for
  // START and to ROUTE SETUP otherwise.
  if (!CountRouteFiles() || RouteFileCount == 0) {
    PreviousPage = RouteMode == RouteStart ? HomePage : ShowRouteSetupPage;
    CurrentPage = ShowNoRoutesPage;
    return;
  }
  CurrentPage = ShowRouteChooserPage;
  RouteListPos = 0;
  ListCursor = 0;
  FillRouteList(0);
}

void ShowRouteChooserPage() {
  const bool start = RouteMode == RouteStart;
  // A mode outside the table falls back to the text of row 0.
  const ChooserText& text = ChooserTexts[RouteMode < std::size(ChooserTexts) ? RouteMode : 0];
  DrawPageHeader(text.group, text.title);
  DrawText(240, text.y1, text.line1, 10, 0, RowWhite);
  if (text.line2) DrawText(240, 75, text.line2, 10, 0, RowWhite);
  DrawListScrollBar(RouteListPos, RouteFileCount);
  for (uint8_t i = 0; i < RouteListSlots; ++i)
    if (RouteList[i][0])
      DrawText(175, static_cast<uint16_t>(104 + 18 * i), RouteList[i], 8, 1,
               i == ListCursor ? RowRed : RowWhite);
  DrawSoftKeyBar(start ? 0 : 1);
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    // The chooser for START belongs to the home page, so soft key 1 returns there and clears the
    // mode.
    if (start) {
      CurrentPage = HomePage;
      RouteMode = RouteNone;
    } else {
      GoHome();
    }
    break;
  case KeySoft2:
    // START has no setup page to go back to, so soft key 2 does nothing there.
    if (!start) BackToRouteSetup(RouteSetupRowOf(RouteMode));
    break;
  case KeyPlus:
    if (RouteListPos + 1 < RouteFileCount) {
      ++RouteListPos;
      FillRouteList(RouteListPos);
      // The cursor moves down until slot 7. After that the window scrolls instead, with the
      // position held in slot 7.
      if (ListCursor < RouteListSlots - 1) ++ListCursor;
    }
    break;
  case KeyMinus:
    if (RouteListPos > 0) {
      --RouteListPos;
      FillRouteList(RouteListPos);
      // While the position is 7 or more, the window scrolls and the cursor stays in slot 7. Below
      // that, the window starts at route 0, and the cursor follows the position down.
      if (RouteListPos < RouteListSlots - 1 && ListCursor > 0) --ListCursor;
    }
    break;
  case KeyPush:
    if (ListCursor < RouteListSlots && RouteList[ListCursor][0]) {
      char name[RouteNameSize];
      std::memcpy(name, RouteList[ListCursor], sizeof name);
      PushRouteName(name);
    }
    break;
  default:
    break;
  }
}

void ShowNewRoutePage() {
  RunRouteNamePage(false);
}

void ShowEditRouteNamePage() {
  RunRouteNamePage(true);
}

void ShowRouteWaypointListPage() {
  switch (RouteMode) {
  case RouteAddInsert:
    DrawPageHeader("ADD/INSERT WPT TO ROUTE", "SELECT POSITION");
    break;
  case RouteRemove:
    DrawPageHeader("ROUTE SETUP", "REMOVE WPT FROM ROUTE");
    break;
  default: {
    DrawPageHeader("ROUTE SETUP", "VIEW ROUTE");
    char text[32];
    // VIEW also shows the route's file name and its total distance at the top.
    DrawText(180, 5, EditRouteName, 8, 1, RowWhite);
    FormatDistance(RouteDistance, text, sizeof text);
    DrawText(180, 20, text, 8, 1, RowWhite);
    break;
  }
  }
  DrawLongList(RouteSource);
  DrawListScrollBar(LongListCursor, RouteEntries());
  DrawSoftKeyBar(1);
  DrawKeyLabels(nullptr, nullptr, "PG DN", "PG UP");
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  if (MoveLongListCursor(RouteSource, key)) return;
  switch (key) {
  case KeySoft1:
    CloseRouteFile();
    GoHome();
    break;
  case KeySoft2:
    BackToRouteSetup(RouteSetupRowOf(RouteMode));
    CloseRouteFile();
    break;
  case KeyPush: {
    // On the record of the selected row only: a row the window does not hold shows none.
    const uint32_t slot = static_cast<uint32_t>(LongListCursor) - LongListScroll;
    if (RouteEntries() == 0 || LongListCursor < LongListScroll || slot >= WindowCount) break;
    // VIEW ignores the push.
    if (RouteMode != RouteAddInsert && RouteMode != RouteRemove) break;
    const TWaypointRecord& shown = WaypointWindow[slot];
    // LongListCursor is the record's index in the route. shown lets the rewrite refuse a file that
    // no longer holds that record there.
    ShowResult(RouteMode == RouteAddInsert ? InsertRouteWaypoint(LongListCursor, shown)
                                           : RemoveRouteWaypoint(LongListCursor, shown),
               RouteSetupRowOf(RouteMode));
    break;
  }
  default:
    break;
  }
}

void ShowNoRoutesPage() {
  RunRouteMessage("NO ROUTES", "ON SD CARD");
}

void PickRouteWaypoint(const TWaypointRecord& record) {
  // RecordToAdd is kept for the rewrite. The route is reloaded because the nearest page used
  // WaypointWindow.
  RecordToAdd = record;
  ResetLongList();
  RouteCount = 0;
  LoadRouteTotals(EditRoutePath);
  LoadRouteWindow(0, WindowSize);
  // An empty route has no position to choose, so the record is written at once as its first
  // waypoint.
  if (RouteCount == 0) {
    ShowResult(AppendFirstRouteWaypoint(), RouteSetupRowOf(RouteAddInsert));
    return;
  }
  // Otherwise the position is chosen on the route's list in add/insert mode.
  CurrentPage = ShowRouteWaypointListPage;
  PreviousPage = ShowRouteSetupPage;
}
