// ROUTE SETUP, the route chooser, route-name entry, the route's waypoint list and the
// route message pages.
#pragma once

#include <cstdint>

#include "display/Page.h"

struct TWaypointRecord;

void ShowRouteSetupPage();
// The ROUTE SETUP row that chooses a route for a RouteMode, where BACK and the messages
// return; a mode that no row chooses is its own cursor.
uint8_t RouteSetupRowOf(uint8_t mode);
// Counts the route files and installs the chooser or the "NO ROUTES" page (a page of its
// own for one pass when the home page opens START ROUTE).
void OpenRouteChooser();
void ShowRouteChooserPage();
void ShowNewRoutePage();
void ShowEditRouteNamePage();
void ShowRouteWaypointListPage();
void ShowNoRoutesPage();
// The waypoint picked on GOTO/NEAREST or SEARCH in route mode: the first waypoint of an
// empty route, else the SELECT POSITION list of the route.
void PickRouteWaypoint(const TWaypointRecord& record);
