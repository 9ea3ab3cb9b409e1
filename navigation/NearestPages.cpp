/*
 * Runs the GOTO/NEAREST and SEARCH WAYPOINTS pages. OpenNearestPage builds the index from the
 * database and the user waypoint file and leaves both files open. LoadNearestWindow then seeks
 * each entry's offset in its source file to fill WaypointWindow. The search page fills the same
 * WaypointWindow through SearchDatabaseByIdent. A push on a row either makes the record the
 * destination or, when RouteMode is RouteAddInsert, passes it to the route pick. Leaving for a
 * page outside these two closes both navigation files. Each Show function draws first and then
 * handles at most one pending key.
 */
#include "navigation/NearestPages.h"

#include "display/CardFiles.h"
#include "display/CharEditor.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/Alarms.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "navigation/NavDatabase.h"
#include "navigation/NavListRows.h"
#include "navigation/RouteFiles.h"
#include "navigation/RoutePages.h"
#include "navigation/WaypointFile.h"

namespace {
uint8_t SearchCharPos = 0;  // the cell edited, 0..5
uint8_t SearchListMode = 0; // 0 the rotary edits the text, 1 it moves through the results
uint8_t SearchPending = 0;  // 1: the search runs on the next pass
} // namespace

void ResetNearestPages() {
  ResetSearchText();
  SearchCharPos = SearchListMode = SearchPending = 0;
}

void LoadNearestWindow(uint32_t first) {
  WindowCount = 0;
  // The window stops at WindowSize rows, at the index's count or at its capacity, whichever comes
  // first.
  while (WindowCount < WindowSize && first + WindowCount < NearestCount &&
         first + WindowCount < NearestCapacity) {
    const TNearestEntry& entry = NearestIndex[first + WindowCount];
    TWaypointRecord& record = WaypointWindow[WindowCount];
    bool read = false;
    // Source 1 reads from the database. Any other source reads from the user waypoint file, and
    // only while that file is open; otherwise the read counts as failed.
    if (entry.Source == 1) {
      read = ReadDatabaseRecord(entry.Offset, &record);
    } else if (WaypointFileOpen == 1) {
      read = CardSeek64(WaypointFile, entry.Offset, CardSeekSet) &&
             CardRead(WaypointFile, &record, WaypointRecordSize) == WaypointRecordSize;
    }
    if (!read) break; // the window ends at the first record that cannot be read
    // The Type byte is overwritten with the source, so DrawWaypointRow shows N for database
    // records and W for user records.
    record.Type = entry.Source;
    ++WindowCount;
  }
}

void SetTargetFromRecord(const TWaypointRecord& record) {
  RecordShortName(record, TargetName, sizeof TargetName);
  // Stored coordinates are divided by 180000, so a stored 9000000 becomes 50.0.
  TargetLat = static_cast<float>(record.Latitude) / 180000.0f;
  TargetLon = static_cast<float>(record.Longitude) / 180000.0f;
  // The leg starts at the present GPS fix, not at any earlier target.
  LegStartLat = Gps.Latitude;
  LegStartLon = Gps.Longitude;
  NavActive = 1;
  ClearAlarm(AlarmWaypointReached);
}

namespace {

// A record becomes the destination of a direct flight (ends any route).
void GotoRecord(const TWaypointRecord& record) {
  SetTargetFromRecord(record);
  RouteActive = 0;
}

bool InRouteMode() {
  return RouteMode == RouteAddInsert;
}

void CloseNavigationFiles() {
  CloseDatabaseFile();
  CloseUserWaypointFile();
}

uint16_t NearestEntries() {
  // The count is clamped to capacity; 100 fits easily in the list's 16-bit count.
  return static_cast<uint16_t>(NearestCount < NearestCapacity ? NearestCount : NearestCapacity);
}

void DrawNearestEntry(uint16_t index, uint8_t row, bool selected) {
  // The unsigned subtraction wraps for rows above the scroll; the index < LongListScroll test
  // catches that case. Rows past the window, and every row without a card, draw nothing.
  const uint32_t slot = static_cast<uint32_t>(index) - LongListScroll;
  if (SdCardPresent != 1 || index < LongListScroll || slot >= WindowCount) return;
  DrawWaypointRow(WaypointWindow[slot], static_cast<uint16_t>(50 + 18 * row),
                  selected ? RowRed : RowWhite, 0, 30, true);
}

void LoadNearestFrom(uint16_t first) {
  LoadNearestWindow(first);
}

const ListSource NearestSource = {NearestEntries, DrawNearestEntry, LoadNearestFrom};

// The push on a waypoint of either page: GOTO, or the pick for the route.
void PickWaypoint(const TWaypointRecord& record) {
  // The record is copied before anything else, because the reference points into WaypointWindow,
  // and the route pick reloads that window through LoadRouteWindow.
  const TWaypointRecord picked = record;
  CloseNavigationFiles();
  if (InRouteMode()) {
    PickRouteWaypoint(picked);
    return;
  }
  GotoRecord(picked);
  CurrentPage = PreviousPage;
}

void ExitNavigationPage() {
  CloseNavigationFiles();
  // In route mode the exit goes home instead of back to the page that opened the list.
  if (InRouteMode())
    GoHome();
  else
    CurrentPage = PreviousPage;
}

void OpenSearchPage() {
  CurrentPage = ShowWaypointSearchPage;
  ListCursor = 0;
  EditMode = 0;
  ResetSearchText();
  SearchListMode = 0;
  SearchCharPos = 0;
  SearchPending = 1;
}

void HandleNearestKey(uint8_t key) {
  // Keys that MoveLongListCursor handles go no further; only the remaining keys reach the switch.
  if (MoveLongListCursor(NearestSource, key)) return;
  switch (key) {
  case KeySoft1:
    ExitNavigationPage();
    break;
  case KeySoft2:
    // In route mode soft key 2 is BACK. It returns to ROUTE SETUP with the cursor on the
    // add/insert row.
    if (InRouteMode()) {
      CloseNavigationFiles();
      ListCursor = RouteSetupRowOf(RouteAddInsert);
      CurrentPage = ShowRouteSetupPage;
    } else if (NavActive == 1) {
      NavActive = 0;
      RouteActive = 0;
      ClearAlarm(AlarmWaypointReached);
      CloseNavigationFiles();
      CurrentPage = PreviousPage;
    }
    break;
  case KeySoft3:
    OpenSearchPage();
    break;
  case KeyPush: {
    // The same slot check as the drawing: a push acts only on a row the window holds.
    const uint32_t slot = static_cast<uint32_t>(LongListCursor) - LongListScroll;
    if (NearestEntries() > 0 && LongListCursor >= LongListScroll && slot < WindowCount)
      PickWaypoint(WaypointWindow[slot]);
    break;
  }
  default:
    break;
  }
}

void DrawSearchCells() {
  for (uint8_t i = 0; i < SearchTextCells; ++i) {
    const uint8_t colour = i == SearchCharPos ? RowRed : RowWhite;
    const uint16_t x = static_cast<uint16_t>(150 + 34 * i);
    // Cells past SearchLength show "?", and a space shows as a line under the cell. Cell i is
    // centred at x 150 + 34·i, so cell 5 sits at 320.
    if (i >= SearchLength) {
      DrawText(x, 45, "?", 20, 0, colour);
    } else if (SearchText[i] == ' ') {
      DrawHLine(static_cast<uint16_t>(x - 10), static_cast<uint16_t>(x + 10), 83, colour);
    } else {
      char cell[2] = {SearchText[i], '\0'};
      DrawText(x, 45, cell, 20, 0, colour);
    }
  }
}

void HandleSearchKey(uint8_t key) {
  switch (key) {
  case KeySoft1:
    ExitNavigationPage();
    return;
  case KeySoft2:
    // The built index is reused, but the window is reloaded from entry 0 because the search
    // overwrote WaypointWindow.
    CurrentPage = ShowNearestPage;
    ResetLongList();
    LoadNearestWindow(0);
    return;
  case KeySoft3:
    // Toggling between text and results mode puts the cursor back on the first result.
    SearchListMode = SearchListMode == 1 ? 0 : 1;
    ListCursor = 0;
    return;
  default:
    break;
  }
  if (SearchListMode == 1) {
    const uint8_t results = SearchResultCount;
    if (key == KeyPush && ListCursor < results) PickWaypoint(WaypointWindow[ListCursor]);
    if (results == 0) {
      ListCursor = 0;
    } else if (key == KeyPlus) {
      // Plus wraps from the last result to the first: with 3 results, 2 goes to 0.
      ListCursor = ListCursor + 1 < results ? ListCursor + 1 : 0;
    } else if (key == KeyMinus) {
      // Minus wraps from 0 to the last result, and a cursor past the results also jumps there:
      // with 3 results, 0 goes to 2.
      ListCursor = ListCursor > 0 && ListCursor <= results ? ListCursor - 1 : results - 1;
    }
    return;
  }
  // An out-of-range position is set back to cell 0 before it is used as an index.
  if (SearchCharPos >= SearchTextCells) SearchCharPos = 0;
  switch (key) {
  case KeyPush:
    // A push moves to the next cell, going from cell 5 back to 0. It also lengthens the searched
    // prefix by one, up to every cell.
    SearchCharPos = SearchCharPos + 1 < SearchTextCells ? SearchCharPos + 1 : 0;
    if (SearchLength < SearchTextCells) ++SearchLength;
    SearchPending = 1;
    break;
  case KeyPlus:
  case KeyMinus:
    SearchText[SearchCharPos] =
        StepRingChar(PrintableRing, SearchText[SearchCharPos], key == KeyPlus ? 1 : -1);
    SearchPending = 1;
    break;
  default:
    break;
  }
}

} // namespace

void OpenNearestPage(PageFunction previous) {
  // The database is loaded first because BuildNearestFromDatabase empties the index; the user
  // waypoints are inserted into it afterwards.
  BuildNearestFromDatabase();
  AddNearestUserWaypoints();
  PreviousPage = previous;
  CurrentPage = ShowNearestPage;
  ResetLongList();
  LoadNearestWindow(0);
}

void ShowNearestPage() {
  const bool route = InRouteMode();
  if (route)
    DrawPageHeader("ADD/INSERT WPT TO ROUTE", "SELECT WAYPOINT");
  else
    DrawPageHeader("WAYPOINTS", "GOTO/NEAREST");
  DrawLongList(NearestSource);
  DrawSoftKeyBar(0);
  // The soft key 2 label is BACK in route mode, CANCEL while a destination is active, and blank
  // otherwise.
  DrawKeyLabels(route ? "BACK" : NavActive == 1 ? "CANCEL" : nullptr, "SEARCH", "PG DN", "PG UP");
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  HandleNearestKey(key);
}

void ShowWaypointSearchPage() {
  DrawPageHeader(InRouteMode() ? "ADD/INSERT WPT TO ROUTE" : "WAYPOINTS", "SEARCH WAYPOINTS");
  DrawSearchCells();
  if (SdCardPresent == 1) {
    // SEARCHING... is presented before the search, which walks every tile. The results are drawn
    // on the next pass. The flag is cleared first, so each edit searches only once.
    if (SearchPending == 1) {
      DrawText(240, 140, "SEARCHING...", 20, 0, RowWhite);
      PresentFrame();
      SearchPending = 0;
      SearchDatabaseByIdent();
    } else {
      // The result count is clamped to the window, so rows never read past WaypointWindow.
      const uint8_t results = SearchResultCount < WindowSize ? SearchResultCount : WindowSize;
      for (uint8_t r = 0; r < results; ++r)
        DrawWaypointRow(WaypointWindow[r], static_cast<uint16_t>(90 + 18 * r),
                        r == ListCursor ? RowRed : RowWhite, 0, 30, true);
    }
  }
  DrawSoftKeyBar(0);
  DrawKeyLabels("BACK", SearchListMode == 1 ? "NAME" : "LIST", nullptr, nullptr);
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  HandleSearchKey(key);
}
