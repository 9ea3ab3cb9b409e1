// The home pop-ups about the instrument and the engine: MIN/MAX, BACKLIGHT, LEAN MODE,
// CRUISE MODE, FUEL TOTALS and the manual level entry of the two tanks (FUEL REFILL).
// Each re-arms PopupBCountdown on every pass, so it stays until one of its keys closes it.
#pragma once

#include <cstdint>

// The tank levels entered on FUEL REFILL, in the tank's unit (whole litres, 0.1 litre or
// 0.1 gallon).
extern int32_t ManualLevel1;
extern int32_t ManualLevel2;
// Program start: both manual levels 0.
void ResetEnginePopups();

void ShowMinMaxPopup();
void ShowBacklightPopup();
void ShowLeanModePopup();
void ShowCruiseModePopup();
void ShowFuelTotalsPopup();
// The Open functions load the entry with the tank's present level and install the pop-up.
void OpenTank1FuelPopup();
void ShowTank1FuelPopup();
void OpenTank2FuelPopup();
void ShowTank2FuelPopup();
