// TRANSPONDER SETUP: the transponder unit and its serial port, and the identification data
// the unit would be given: the VFR squawk and the ICAO id (octal digit pages) and the call
// sign (the character editor).
#pragma once

void ShowTransponderSetupPage();
void ShowEnterVfrSquawkPage();
void ShowEnterIcaoIdPage();
void ShowEnterCallSignPage();
