// Flying a route: START ROUTE forward or reverse, the destination taken from a route
// record, and the ACTIVE ROUTE page from which the pilot picks the next waypoint.
#pragma once

#include <cstdint>

#include "navigation/RouteFiles.h"

extern char ActiveRoutePath[RoutePathSize]; // "SDCARD\" + the route's file name
extern uint32_t ActiveLeg;                  // the destination record of the route
extern uint8_t RouteForward;                // 1 forward, 0 reverse
// Program start: no route path, the first leg, forward.
void ResetActiveRoute();

// The push of START ROUTE: the route becomes active with its first destination (its last
// in reverse). A route without waypoints is active without a destination, either way.
void StartActiveRoute();
// A route file renamed from one path to another: the active route that flew the old
// path flies the new one.
void FollowRenamedRoute(const char* from, const char* to);
void ShowStartRoutePage();
void ShowActiveRoutePage();
// Soft key 3 of the home screens: START ROUTE through the chooser (installed as the page
// of the next pass) while no route is flown, else ACTIVE ROUTE.
void OpenRoutePages();
