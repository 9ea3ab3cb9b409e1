// The AUTOPILOT pop-up of the flight screens (engage on the bugs or the waypoint,
// disengage) and the AP PREFLIGHT test that drives each installed servo to its limits and
// back to the middle.
#pragma once

#include <cstdint>

extern uint8_t ApPreflightStep; // 0..7
// Program start: no preflight test step.
void ResetAutopilotPopup();

// Never re-arms PopupBCountdown: it closes ten one-second steps after it was opened.
void ShowAutopilotPopup();
// The home page's key 4 on the flight screens: with a servo installed, the pop-up opens
// with no reason shown.
void OpenAutopilotPopup();
void ShowApPreflightPopup();
// The quick menu's AP PREFLIGHT row: bank first when a bank servo is installed.
void OpenApPreflightPopup();
