#include "navigation/ActiveRoute.h"

#include <cstring>

#include "display/CardFiles.h"
#include "instrument/NavigationMaths.h"
#include "navigation/NearestPages.h"

char ActiveRoutePath[RoutePathSize] = {};
uint32_t ActiveLeg = 0;
uint8_t RouteForward = 1;

bool ActivateRouteLeg() {
  CardFile* file = CardOpen(ActiveRoutePath, "rb");
  if (!file) return false;
  TWaypointRecord record;
  const bool read = CardSeek64(file, int64_t{ActiveLeg} * WaypointRecordSize, CardSeekSet) &&
                    CardRead(file, &record, sizeof record) == sizeof record;
  CardClose(file);
  if (read) SetTargetFromRecord(record);
  return read;
}

bool StartActiveRoute() {
  LoadRouteTotals(ActiveRoutePath);
  CloseRouteFile();
  // Reverse starts at the last record; an empty route has none.
  if (RouteForward != 1 && RouteCount == 0) return false;
  RouteActive = 1;
  ActiveLeg = RouteForward == 1 ? 0 : RouteCount - 1;
  ActivateRouteLeg();
  return true;
}
