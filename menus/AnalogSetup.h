// The analog channel setup pages of EMS SETUP (OIL TEMP, OIL PRESSURE, AUX 1, AUX 2), FUEL
// PRESSURE SETUP, CURRENT SETUP and the two ZERO CURRENT SENSOR confirmations. The channel
// pages edit the records named by AnalogChannelIndex and the three setup pointers; every
// edit writes the settings at once.
#pragma once

#include <cstdint>

#include "display/Page.h"

// Analog channel chosen on EMS SETUP (0 OIL TEMP, 1 OIL PRESSURE, 2 AUX 1, 3 AUX 2); the
// channel page edits the records these pointers name and the channel's current record.
struct TPressureSenderSetup;
struct TTempSenderSetup;
extern uint8_t AnalogChannelIndex;
extern TPressureSenderSetup* PressureSetupPtr;
extern TTempSenderSetup* TempSetupPtr;
// Program start: channel 0, no record named.
void ResetAnalogSetup();

// The selections of the EMS SETUP tiles before their page opens: channel `channel` (its
// index and the three records of Settings), or the dedicated current input's record.
void SelectAnalogChannel(uint8_t channel);
void SelectCurrentSetup();

// One page for the four channels; its rows follow the channel's AnalogFunction.
void ShowAnalogChannelSetupPage();
// The item on `page` (FUEL PRESSURE SETUP, else the channel page) of the CALIBRATE SENDER
// row of the pressure table (kind 0) or the temperature table (kind 1), on this pass.
uint8_t CalibrateSenderRow(uint8_t kind, PageFunction page);
// FUEL PRESSURE SETUP, on the record at PressureSetupPtr (FUEL SETUP points it at
// FuelPressureSetup).
void ShowFuelPressureSetupPage();
// CURRENT SETUP, on the dedicated input's CurrentSetup (SelectCurrentSetup names it).
void ShowCurrentSetupPage();
// ZERO CURRENT SENSOR of the channel AnalogChannelIndex: YES stores the present raw reading
// x 16 as the sensor's zero (CURRENT SETUP has a page of its own for the dedicated input).
void ShowZeroAnalogCurrentPage();
