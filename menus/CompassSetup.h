// COMPASS SETUP and the calibration pages of the compass unit: the deviation calibration
// (start, the live page, clear), the alignment and the in-flight calibration; and the
// COMMUNICATION ERROR message their commands show when the unit does not answer.
#pragma once

#include <cstdint>

void ShowCompassSetupPage();
void ShowStartDeviationPage();
void ShowDeviationCalibratePage();
void ShowClearDeviationPage();
void ShowCompassAlignmentPage();
// The item of END IN-FLIGHT CALIBRATION on this pass, where the quick menus' MENU row opens
// this page while an in-flight calibration runs.
uint8_t EndInFlightCalibrationRow();
// Returns to PreviousPage on any key; the page that shows it sets PreviousPage first.
void ShowCommErrorPage();
