// The overlays of the flight screens: wind speed and wind arrow, the invalid-attitude
// crosses and the attitude-exceeded box, the "NO ATTITUDE" label, the course deviation
// bar, the time panel, the CO level, the transponder box and the autopilot flag.
#pragma once

#include <cstdint>

constexpr int TimerTextSize = 12;
// "%1d:%02d:%02d" of TimerValue (the hours kept in 8 bits); out: TimerTextSize characters.
void FormatTimer(char* out);

// Wind speed and arrow: only with a valid GPS, more than 5 mph over the ground and the
// magnetic compass.
void DrawWindSpeed(uint16_t x, uint16_t y);
void DrawWindArrow(uint16_t x, uint16_t y, uint8_t size);
void DrawAttitudeWarnings(uint16_t cx);
void DrawNoAttitudeLabel(uint16_t cx);
void DrawCourseDeviation(uint16_t cx);
void DrawEfisTimePanel();
void DrawCoLevel(uint16_t x);
void DrawTransponderBox();
void DrawAutopilotFlag();
