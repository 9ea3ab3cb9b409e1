// The device pages of the main menu: ELEC SYSTEM SETUP (the power-distribution unit),
// CO MONITOR SETUP and GPS SETUP, each giving serial ports by the port rule.
#pragma once

void ShowElecSystemSetupPage();
void ShowCoMonitorSetupPage();
void ShowGpsSetupPage();
