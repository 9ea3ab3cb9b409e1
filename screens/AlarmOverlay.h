// The alarm overlay and the red message boxes over the home screens.
#pragma once

#include <cstdint>

// 1 when the last run of ProcessAlarms found an alarm that lights the lamp.
extern uint8_t AlarmShown;
// Program start: no alarm shown.
void ResetAlarmOverlay();

extern const char EngineLabelNames[9][7];
extern const char PressureLabelNames[5][6];
extern const char TempLabelNames[4][8];
extern const char AutopilotMessageNames[5][13];
extern const uint32_t AnalogAlarmMasks[4];

// Picks the first active, unacknowledged alarm in priority order, shows it and lets a
// pending key acknowledge it (only while the home page is the current page).
void ProcessAlarms();
// The red "ALARM" box with the alarm's text; drawn only while the home page is current.
void DrawAlarmBox(const char* text);
void DrawAutopilotMessage();
void DrawAltitudeAdvice();
void DrawCompassCalibration();
