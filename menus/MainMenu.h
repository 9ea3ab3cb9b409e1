// MAIN MENU and the two tile menus under it, EFIS SETUP and EMS SETUP.
#pragma once

#include <cstdint>

#include "display/Page.h"

// Analog channel chosen on EMS SETUP (0 OIL TEMP, 1 OIL PRESSURE, 2 AUX 1, 3 AUX 2); the
// channel page edits the records these pointers name.
struct TPressureSenderSetup;
struct TTempSenderSetup;
struct TCurrentSenderSetup;
extern uint8_t AnalogChannelIndex;
extern TPressureSenderSetup* PressureSetupPtr;
extern TTempSenderSetup* TempSetupPtr;
extern TCurrentSenderSetup* CurrentSetupPtr;
// Program start: channel 0, no record named.
void ResetMainMenu();

void ShowMainMenuPage();
void ShowEfisSetupMenuPage();
void ShowEmsSetupMenuPage();

// BACK of the pages directly under MAIN MENU: MAIN MENU with `tile` highlighted.
void GoMainMenu(uint8_t tile);

// The EGT (kind 0) or CHT (kind 1) probe picture of the EMS SETUP tiles.
void DrawEgtChtIcon(uint8_t kind, uint16_t x, uint16_t y);
