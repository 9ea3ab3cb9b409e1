// The home page: the nine home screens of the ring and their keys. Its state (the screen
// index, the pop-up slots) and the way home are in display/Page.h.
#pragma once

#include <cstdint>

#include "display/Page.h"

// Move HomeScreenIndex (already stepped by one) on to the first enabled screen, downward
// or upward with wrap; with no screen enabled the index stays.
void SelectPrevEnabledScreen();
void SelectNextEnabledScreen();
