// Route files on the card, ROUTE SETUP and the route chooser.
#pragma once

#include <cstdint>

extern uint8_t RouteMode; // what the route chooser was opened for

// Power-on: no route file open, the chooser's mode cleared.
void PowerOnRouteFiles();
