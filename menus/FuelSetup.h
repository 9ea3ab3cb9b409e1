// FUEL SETUP (EMS SETUP tile 4), TANK 1 and TANK 2 SETUP, their CALIBRATE pages and SLOPE
// ERROR. Leaving FUEL SETUP, a TANK SETUP page by EXIT, or a calibration page by EXIT with
// a table that passes the slope check derives the fuel-system type again.
#pragma once

#include <cstdint>

#include "display/Page.h"

extern uint8_t FuelSetupReturnRow;  // FUEL SETUP row that opened the sub-page
extern uint8_t TankCalibrationMode; // 0 SENDER (push captures), 1 MANUAL (typed)
// Program start: no sub-page opened, the first tank for calibration, no labels made.
void ResetFuelSetup();

void ShowFuelSetupPage();
void ShowTank1SetupPage();
void ShowTank2SetupPage();
void ShowTank1CalibrationPage();
void ShowSlopeErrorPage();

// The BACK cursor of the pages FUEL SETUP opens.
uint8_t FuelSetupBackCursor();
