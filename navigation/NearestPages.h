// The GOTO/NEAREST and SEARCH WAYPOINTS pages: the nearest index and the search results
// shown eleven rows at a time, GOTO to a picked waypoint (or, in route mode, the pick of
// the waypoint to add to a route), and CANCEL of the destination.
#pragma once

#include <cstdint>

#include "display/Page.h"
#include "navigation/SearchText.h" // the search page's typed text

struct TWaypointRecord;

// Program start: the text AAAAAA searched by its first character, no search pending.
void ResetNearestPages();

// Up to 11 records of the nearest index from entry `first` into WaypointWindow, each
// Type byte holding its source.
void LoadNearestWindow(uint32_t first);
// The entry from the home page (and, with RouteMode 1, from the route chooser): the
// nearest index built, the files left open, the window from entry 0.
void OpenNearestPage(PageFunction previous);
void ShowNearestPage();
void ShowWaypointSearchPage();
// The destination is a record: identifier, position, leg start at the present position.
void SetTargetFromRecord(const TWaypointRecord& record);
