// WAYPOINT SETUP, the type filter, the list of user waypoints for EDIT, VIEW and DELETE,
// the waypoint editor, and MARK WAYPT of the quick menus.
#pragma once

void ShowWaypointSetupPage();
void ShowWaypointListPage();
void ShowWaypointEditorPage();
void ShowWaypointTypeFilterPage();
// The quick menu's MARK WAYPT: the editor on the present position (INSERT SD CARD
// without the card).
void MarkWaypoint();
