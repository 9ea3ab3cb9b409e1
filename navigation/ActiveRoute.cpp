/*
 * Keeps the flown route in three shared values: ActiveRoutePath, ActiveLeg and RouteForward.
 * StartActiveRoute loads the route's totals, marks the route active and reads the first record, or
 * the last record in reverse, into the navigation target. ACTIVE ROUTE shows a seven-record window
 * of the route with the distance of each leg. Pushing on a row makes that record the destination,
 * and soft keys cancel, end the route or flip the direction. OpenRoutePages chooses between the
 * start chooser and this page from RouteActive.
 */
#include "navigation/ActiveRoute.h"

#include <cstdio>
#include <cstring>

#include "display/CardFiles.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Text.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "navigation/NavListRows.h"
#include "navigation/NearestPages.h"
#include "navigation/RoutePages.h"

char ActiveRoutePath[RoutePathSize] = {};
uint32_t ActiveLeg = 0;
uint8_t RouteForward = 1;

void ResetActiveRoute() {
  std::memset(ActiveRoutePath, 0, sizeof ActiveRoutePath);
  ActiveLeg = 0;
  RouteForward = 1;
}

namespace {

// Record ActiveLeg of the active route becomes the destination (unchanged when it cannot
// be read). False when it could not.
bool ActivateRouteLeg() {
  // Each activation opens its own handle on the route file and closes it before returning, whether
  // or not the read worked.
  CardFile* file = CardOpen(ActiveRoutePath, "rb");
  if (!file) return false;
  TWaypointRecord record;
  // The offset is computed in 64 bits so a large leg number cannot wrap. For example, leg 3 is
  // read at 3 × WaypointRecordSize. A short read counts as a failure.
  const bool read = CardSeek64(file, int64_t{ActiveLeg} * WaypointRecordSize, CardSeekSet) &&
                    CardRead(file, &record, sizeof record) == sizeof record;
  CardClose(file);
  if (read) SetTargetFromRecord(record);
  return read;
}

} // namespace

void StartActiveRoute() {
  LoadRouteTotals(ActiveRoutePath);
  // The route stays active even when the leg cannot be read, because the result of
  // ActivateRouteLeg is ignored below; the target then stays as it was.
  CloseRouteFile();
  RouteActive = 1;
  // Reverse starts at the last record; an empty route has none, and its leg stays 0.
  ActiveLeg = RouteForward == 1 || RouteCount == 0 ? 0 : RouteCount - 1;
  ActivateRouteLeg();
}

void FollowRenamedRoute(const char* from, const char* to) {
  // Only the path of an active route that is equal to the old path is replaced. snprintf cuts the
  // new path to RoutePathSize − 1 characters.
  if (RouteActive == 1 && std::strcmp(ActiveRoutePath, from) == 0)
    std::snprintf(ActiveRoutePath, sizeof ActiveRoutePath, "%s", to);
}

namespace {

constexpr uint8_t ActiveRows = 7;

// RouteCount is capped at 65535 so that every index fits the 16-bit list cursor.
uint16_t ActiveEntries() {
  return static_cast<uint16_t>(RouteCount < UINT16_MAX ? RouteCount : UINT16_MAX);
}

// Keeps the cursor on the last of the seven rows once it is past the first page. For example,
// cursor 10 gives a start of 4, showing records 4 to 10.
uint16_t ActiveWindowStart(uint16_t cursor) {
  return cursor < ActiveRows ? 0 : static_cast<uint16_t>(cursor - (ActiveRows - 1));
}

void ReloadActiveWindow() {
  LongListScroll = ActiveWindowStart(LongListCursor);
  LoadRouteWindow(LongListScroll, ActiveRows);
}

void LeaveActiveRoute() {
  CurrentPage = HomePage;
  CloseRouteFile();
}

// A cursor left beyond the end, for example from a longer route, is pulled back to the last record
// before it moves.
void MoveActiveCursor(uint8_t key) {
  const uint16_t count = ActiveEntries();
  if (count == 0) return;
  const uint16_t last = static_cast<uint16_t>(count - 1);
  uint16_t& cursor = LongListCursor;
  if (cursor > last) cursor = last;
  switch (key) {
  case KeySoft4:
    // Page down stops at the last record. For example, cursor 3 with last 8: 3 + 7 is not below 8,
    // so the cursor becomes 8.
    cursor = cursor + ActiveRows < last ? static_cast<uint16_t>(cursor + ActiveRows) : last;
    ReloadActiveWindow();
    break;
  case KeySoft5:
    // Both non-zero branches subtract 7, so from cursor 9 the cursor goes to 2, and from cursor 7
    // or less it goes to 0.
    cursor = cursor >= 2 * ActiveRows ? static_cast<uint16_t>(cursor - ActiveRows)
             : cursor > ActiveRows    ? static_cast<uint16_t>(cursor - ActiveRows)
                                      : 0;
    ReloadActiveWindow();
    break;
  case KeyPlus:
    if (cursor < last) ++cursor;
    // Below row 7 the window starts at 0 and needs no reload.
    if (cursor >= ActiveRows) ReloadActiveWindow();
    break;
  case KeyMinus:
    if (cursor > 0) --cursor;
    // The threshold is 6 so that stepping from 7 to 6 reloads the window back to its start of 0.
    if (cursor >= ActiveRows - 1) ReloadActiveWindow();
    break;
  default:
    break;
  }
}

// The way to ACTIVE ROUTE while a route is flown: its totals and its first seven records.
void OpenActiveRoutePage() {
  ResetLongList();
  LoadRouteTotals(ActiveRoutePath);
  LoadRouteWindow(0, ActiveRows);
  CurrentPage = ShowActiveRoutePage;
}

} // namespace

void ShowStartRoutePage() {
  DrawPageHeader("ROUTES", "START ROUTE");
  DrawText(240, 70, "SELECT FLYING DIRECTION", 10, 0, RowWhite);
  DrawText(240, 120, RouteForward == 1 ? "FORWARD" : "REVERSE", 16, 0, RowRed);
  DrawSoftKeyBar(0);
  // Keys are only taken when one is pending, so the page is simply redrawn on quiet passes.
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    CurrentPage = HomePage;
    break;
  case KeyPlus:
  case KeyMinus:
    RouteForward = RouteForward == 1 ? 0 : 1;
    break;
  case KeyPush:
    StartActiveRoute();
    CurrentPage = HomePage;
    break;
  default:
    break;
  }
}

void OpenRoutePages() {
  if (RouteActive == 0) {
    RouteMode = RouteStart;
    CurrentPage = OpenRouteChooser;
  } else {
    OpenActiveRoutePage();
  }
}

void ShowActiveRoutePage() {
  char text[64];
  DrawPageHeader("ROUTES", "ACTIVE ROUTE");
  std::snprintf(text, sizeof text, "ACTIVE ROUTE : %s", ActiveRoutePath);
  DrawText(10, 60, text, 10, 1, RowWhite);
  // TargetName is copied and terminated so it prints even when it fills its whole array.
  char target[sizeof TargetName];
  std::memcpy(target, TargetName, sizeof target);
  target[sizeof target - 1] = '\0';
  std::snprintf(text, sizeof text, "ACTIVE WAYPOINT : %s", target);
  DrawText(10, 90, text, 10, 1, RowWhite);
  FormatDistance(RouteDistance, text, sizeof text);
  DrawText(210, 15, text, 8, 1, RowWhite);

  const uint16_t count = ActiveEntries();
  LongListScroll = ActiveWindowStart(LongListCursor);
  if (count != 0 && SdCardPresent == 1) {
    // Rows are limited both by the seven-row window and by WindowCount, the number of records
    // loaded into WaypointWindow.
    for (uint8_t r = 0; r < ActiveRows && r < WindowCount; ++r) {
      if (LongListScroll + r >= count) break;
      const uint16_t y = static_cast<uint16_t>(120 + 18 * r);
      const bool selected = LongListScroll + r == LongListCursor;
      DrawWaypointRow(WaypointWindow[r], y, selected ? RowRed : RowWhite, -1, 30, false);
      if (r > 0) {
        // The leg distance between a row and the one above it is printed 10 pixels above the row,
        // between the two lines.
        FormatDistance(RouteLegKm(WaypointWindow[r - 1], WaypointWindow[r]), text, sizeof text);
        DrawText(400, static_cast<uint16_t>(110 + 18 * r), text, 8, 1, RowWhite);
      }
    }
  }
  DrawListScrollBar(LongListCursor, count);
  DrawSoftKeyBar(0);
  DrawKeyLabels("CANCEL", RouteForward == 1 ? "FORWRD" : "REVERSE", "PG DN", "PG UP");
  if (PendingKey == 0) return;
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    LeaveActiveRoute();
    break;
  case KeySoft2:
    // Ends the route and navigation alike and leaves the page.
    RouteActive = 0;
    NavActive = 0;
    LeaveActiveRoute();
    break;
  case KeySoft3:
    RouteForward = RouteForward == 1 ? 0 : 1;
    break;
  case KeyPush: {
    // The window slot of the cursor. It is checked against WindowCount so that a window that did
    // not fully load is never read past its records.
    const uint32_t slot = static_cast<uint32_t>(LongListCursor) - LongListScroll;
    if (count == 0 || LongListCursor >= count || slot >= WindowCount) break;
    ActiveLeg = LongListCursor;
    SetTargetFromRecord(WaypointWindow[slot]);
    LeaveActiveRoute();
    break;
  }
  default:
    MoveActiveCursor(key);
    break;
  }
}
