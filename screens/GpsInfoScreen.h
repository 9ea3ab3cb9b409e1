// Home screen 7, "GPS DISPLAY": the receiver's state as a text column, a sky view of
// the satellites by azimuth and elevation, and a bar chart of their signal strength.
#pragma once

// Month names by month 1..12 (entry 0 repeats "JAN").
extern const char MonthNames[13][5];
extern const char* const AltitudeUnitTexts[2]; // by AltitudeUnit
extern const char* const SpeedUnitTexts[3];    // by SpeedUnit

// The whole screen (the home page calls it for screen 7).
void DrawGpsDisplay();
