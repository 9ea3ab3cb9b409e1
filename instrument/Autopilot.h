// The autopilot: the servo interface (command frames for the bank and pitch servos, their
// status records, the preflight lock-out) and the engagement state the screens show.
#pragma once

#include <cstdint>

extern uint8_t AutopilotEngaged;
extern uint8_t AutopilotMessageActive;
extern uint8_t AutopilotMessage; // 1..4
extern uint8_t AltitudeAdviceActive;
extern uint8_t AltitudeAdvice; // 1..4

// 1 while the aircraft moves (over 30 mph indicated) or a flight runs: the AP PREFLIGHT
// items are offered only while it is 0.
uint8_t IsApPreflightBlocked();
