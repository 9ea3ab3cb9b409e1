// The firmware loop's part of a pass, and the loop's own state. The host runs the loop:
// before each pass it copies its controls into the inputs, after it presents the frame.
#pragma once

#include <cstdint>

#include "instrument/InstrumentClock.h"

extern uint8_t MainLoopStop;        // 1 requests the end of the firmware loop
extern uint32_t SerialNumber;       // shown on the splash; nothing sets it
extern const float FirmwareVersion; // 2.04
// Program start: no stop requested, serial number 0.
void ResetFirmwareLoop();

// One pass, in this order: the measurement processors, the page in CurrentPage, the
// instrument clock from `readClock` (the PC clock as UTC, read at this step of the pass),
// the deferred decoders of the serial and unit data, navigation, and the alarm overlay
// away from the home page (which runs it itself).
void RunFirmwarePass(TClockRecord (*readClock)());
