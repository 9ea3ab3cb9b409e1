// AUTOPILOT SETUP: which servos are installed, the bank and pitch control pages with the
// autopilot's gains, targets and servo travel limits, servo identification and the servo
// test that drives the chosen servo to five positions.
#pragma once

#include <cstdint>

// The identify reply: the number of the servo that answered (no servo answers here).
extern uint8_t ServoIdentifyState;
// The last identify frame built by YES: 4, 0xAA, 0x55, the servo number, its complement.
// No link carries it in this system.
extern uint8_t ServoIdentifyFrame[5];
// Program start: no reply, no frame built.
void ResetAutopilotSetup();

void ShowAutopilotSetupPage();
void ShowBankControlSetupPage();
void ShowPitchControlSetupPage();
void ShowIdentifyServoPage();
void ShowServoTestPage();
