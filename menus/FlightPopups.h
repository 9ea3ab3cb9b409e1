// The home pop-ups of the flight screens: the user TIMER, HEADING BUG, ALTITUDE BUG and the
// TRANSPONDER squawk entry, and the immediate quick-menu actions LEVEL PITCH, REALIGN AHRS
// and START/STOP FLIGHT. Each pop-up re-arms PopupBCountdown on every pass while open.
#pragma once

#include <cstdint>

extern uint32_t TimerPreset; // seconds the user timer starts from on RESET
// Program start: no timer preset.
void ResetFlightPopups();

void OpenTimerPopup();
void ShowTimerPopup();
void ShowHeadingBugPopup();
void ShowAltitudeBugPopup();
void OpenSquawkPopup();
void ShowSquawkPopup();
void LevelPitch();
void RealignAhrs();
void ToggleFlight();

// A heading in 0..359 for a bug: the sensors' 360 (and any other turn) reduced.
int16_t BugHeadingFrom(int32_t heading);
// A squawk from a recalled file as four octal digits: a digit 8 or 9 is taken as 7.
uint16_t OctalSquawk(uint32_t code);
