// FLIGHT LOG (MAIN MENU tile 0): export, view and erase of the flight log, and the
// flight-detection settings.
#pragma once

#include <cstdint>

extern uint16_t FlightLogViewPos; // 0..19, the position of the log view
// Program start: the log view at 0.
void ResetFlightLog();

void ShowFlightLogPage();
void ShowFlightLogViewPage();
void ShowEraseFlightLogPage();
