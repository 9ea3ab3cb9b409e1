// The alarm overlay and the red message boxes over the home screens.
#pragma once

#include <cstdint>

// 1 when the last run of ProcessAlarms found an alarm that lights the lamp.
extern uint8_t AlarmShown;
// Program start: no alarm shown.
void ResetAlarmOverlay();

extern const char EngineLabelNames[9][7];

// Where the red message boxes stand over a screen: their rows moved by rowOffset from the
// display's middle (negative: higher).
struct MessageBoxLayout {
  int16_t rowOffset;
};
inline constexpr MessageBoxLayout CentredMessageBoxes = {0};
// Above the middle, clear of the flight displays' aircraft reference.
inline constexpr MessageBoxLayout RaisedMessageBoxes = {-47};

// Picks the first active, unacknowledged alarm in priority order, shows it where boxes
// places it and lets a pending key acknowledge it (only while the home page is the
// current page).
void ProcessAlarms(MessageBoxLayout boxes);
// The same for the pass over any other page, where no box is drawn and no key
// acknowledges: the lamp's state only.
void ProcessAlarms();
void DrawAutopilotMessage(MessageBoxLayout boxes);
void DrawAltitudeAdvice(MessageBoxLayout boxes);
void DrawCompassCalibration();
