// Route files on the card ("SDCARD\" + name + ".RUX", a plain sequence of waypoint records
// in flying order): listing, creating, renaming, deleting, the rewrites that insert and
// remove a waypoint through "SDCARD\TEMP.RUX", and the totals and windows of the lists.
#pragma once

#include <cstdint>

#include "navigation/WaypointFile.h"

// What the route chooser was opened for.
enum RouteModes : uint8_t {
  RouteNone = 0,
  RouteAddInsert,
  RouteRemove,
  RouteView,
  RouteEditName,
  RouteDelete,
  RouteStart
};
extern uint8_t RouteMode;
extern uint16_t RouteFileCount; // route files found in "SDCARD\"
extern uint16_t DirEntryCount;  // every entry seen when counting
extern uint16_t RouteListPos;   // the selected route file, 0..RouteFileCount - 1
constexpr uint8_t RouteListSlots = 8;
constexpr uint8_t RouteNameSize = 20; // a listed name with its NUL
extern char RouteList[RouteListSlots][RouteNameSize];
extern char RouteNameEdit[RouteNameSize]; // the 8 name characters; in a rename the new path
constexpr uint8_t RoutePathSize = 30;     // "SDCARD\" + any listed name + NUL
extern char OldRouteFile[RoutePathSize];  // the route renamed: its file name, then its path
extern char EditRoutePath[RoutePathSize];
extern char EditRouteName[RoutePathSize];
extern uint8_t RouteFileOpen;
extern uint32_t RouteCount;    // records of the route last opened
extern uint32_t RouteDistance; // the sum of its legs, km
extern TWaypointRecord RecordToAdd;

// Counts the directory's entries and its route files; false without the card folder.
bool CountRouteFiles();
// Up to 8 names of the route list from the window of position `pos`.
void FillRouteList(uint16_t pos);
// Creates the empty route "SDCARD\" + the 8 characters + ".RUX" unless it exists.
bool CreateRouteFile(const char* name);
// Moves OldRouteFile to the new name of RouteNameEdit (both become paths); refused when
// another file has that name.
bool RenameRouteFile();
// "SDCARD\" + name removed when it is a route file.
bool DeleteRouteFile(const char* name);
// Writes RecordToAdd as the first waypoint of the empty route EditRoutePath, through
// TEMP.RUX: a failure, or a route that holds a record by now, leaves the file as it was.
bool AppendFirstRouteWaypoint();
// RecordToAdd after record `pos` of EditRoutePath; record `pos` removed. `shown` is record
// `pos` as the route list read it: refused unless the route still holds it there. Both
// rewrite the file through TEMP.RUX and keep it whole on any failure.
bool InsertRouteWaypoint(uint32_t pos, const TWaypointRecord& shown);
bool RemoveRouteWaypoint(uint32_t pos, const TWaypointRecord& shown);
// Opens the route (left open) and sets RouteCount and RouteDistance.
void LoadRouteTotals(const char* path);
// Up to `count` (at most 11) records of the open route from `first` into WaypointWindow.
void LoadRouteWindow(uint32_t first, uint8_t count);
void CloseRouteFile();
// The leg distance between two route records, km (each leg truncated).
uint32_t RouteLegKm(const TWaypointRecord& from, const TWaypointRecord& to);

// Power-on: no route file open, the chooser's mode cleared.
void PowerOnRouteFiles();
// Program start: no route file open or counted, the name ROUTE000, every buffer empty.
void ResetRouteFiles();
