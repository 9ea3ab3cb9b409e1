// The time base as the firmware sees it: the 100 ms tick counters, the one-second step's
// counters, the user timer and the hour meters. The host advances them (its 100 ms
// timer); firmware code only reads them, sets the countdowns it waits for, and edits
// the timers from its setup pages.
#pragma once

#include <cstdint>

// Every tick.
extern uint32_t TickCount;      // 100 ms ticks since program start
extern uint16_t CommandTimeout; // compass acknowledgement countdown, in ticks
extern uint8_t BlinkDivider;
extern uint8_t BlinkPhase; // toggles every 11 ticks; red alarm highlights show while 1
extern uint8_t SlowTickDivider;

// The one-second step.
extern uint8_t EngineBarGroup; // 0 the EGT bars shown, 1 the CHT bars
extern uint8_t EgtScanChannel; // 0 .. EgtChannels - 1
extern uint8_t ChtScanChannel; // EgtChannels .. EgtChannels + ChtChannels - 1
extern uint8_t EgtScanDwell;
extern uint8_t ChtScanDwell;
extern uint8_t EngineScanHold;
constexpr int ScanDwellCount = 7;
extern const uint8_t ScanDwellTable[ScanDwellCount]; // seconds per scanned channel
extern uint8_t SlowBlinkCounter;
extern uint8_t SlowBlink; // 1 for 3 steps, then 0 for 5

// The user timer (set by the timer pop-up).
extern uint32_t TimerValue; // seconds
extern uint8_t TimerShown;
extern uint8_t TimerRunning;
extern uint8_t TimerCountUp;

extern uint8_t CompassTimeout; // steps until CompassValid is cleared

// Hour meters, with the steps counted towards their next unit.
extern uint8_t HobbsHundredths; // 0..99
extern uint16_t HobbsHours;     // up to 10000
extern uint8_t MaintenanceMinutes;
extern uint16_t MaintenanceHours;
extern uint8_t AirframeMinutes;
extern uint16_t AirframeHours;
extern uint8_t HobbsSecondCounter;       // 0..35
extern uint8_t MaintenanceSecondCounter; // 0..59
extern uint8_t AirframeSecondCounter;    // 0..59

// Firmware code that waits for one of the countdowns above calls WaitForTimeBase in its
// loop: the host's hook lets the time base advance meanwhile (it processes the window's
// ticks, or advances a tick itself when there is no window). Without a hook the wait
// returns at once.
extern void (*TimeBaseWaitHook)();
void WaitForTimeBase();

// Power-on: the Hobbs, maintenance and airframe meters to 0:0, then their load hook.
// The counters run on across power-on.
void PowerOnTimeBase();
// Program start: every counter, the timer and the hour meters at 0. The wait hook stays
// as its host set it.
void ResetTimeBase();
