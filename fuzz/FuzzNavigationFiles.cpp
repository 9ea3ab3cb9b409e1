// The navigation files: the same bytes as the navigation database, the user waypoint file
// and a route, read by the nearest index, the identifier search, the list windows, the
// route totals and the GOTO/NEAREST page, at a position taken from the first bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "display/Page.h"
#include "instrument/GpsState.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/RouteFiles.h"
#include "navigation/WaypointFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInstrument();
  ResetToFactoryState();
  WriteCardFile("NAVIDATA.NVB", data, size);
  WriteCardFile("WAYPOINT.NVB", data, size);
  WriteCardFile("R.RUX", data, size);
  int16_t at[2] = {0, 0};
  std::memcpy(at, data, size < sizeof at ? size : sizeof at);
  Gps.Latitude = static_cast<float>(at[0] % 9000) / 100.0f;
  Gps.Longitude = static_cast<float>(at[1] % 18000) / 100.0f;

  OpenNearestPage(CurrentPage);
  for (uint32_t first = 0; first < NearestCount; first += 11) LoadNearestWindow(first);
  std::memcpy(SearchText, "AAAAAA", sizeof SearchText);
  for (uint8_t length : {1, 6}) {
    SearchLength = length;
    SearchDatabaseByIdent();
  }
  LoadWaypointWindow(0);
  LoadWaypointWindow(WaypointCount > 11 ? WaypointCount - 11 : 0);
  CloseUserWaypointFile();
  CloseDatabaseFile();
  LoadRouteTotals("SDCARD\\R.RUX");
  LoadRouteWindow(0, 11);
  LoadRouteWindow(RouteCount > 7 ? RouteCount - 7 : 0, 7);
  CloseRouteFile();
  return 0;
}
