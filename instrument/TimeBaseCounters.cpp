/*
 * Holds the time base as plain globals that the host advances and the firmware reads.
 * WaitForTimeBase passes control to whatever hook the host installed. PowerOnTimeBase zeroes the
 * three hour meters before calling OnLoadHourMeters, so that values the hook loads are not zeroed
 * afterwards. ResetTimeBase clears every counter, the timer and the meters, and leaves the hook
 * alone.
 */
#include "instrument/TimeBaseCounters.h"

#include "instrument/StoreHooks.h"

uint32_t TickCount = 0;
uint16_t CommandTimeout = 0;
uint8_t BlinkDivider = 0;
uint8_t BlinkPhase = 0;
uint8_t SlowTickDivider = 0;

uint8_t EngineBarGroup = 0;
uint8_t EgtScanChannel = 0;
uint8_t ChtScanChannel = 0;
uint8_t EgtScanDwell = 0;
uint8_t ChtScanDwell = 0;
uint8_t EngineScanHold = 0;
const uint8_t ScanDwellTable[ScanDwellCount] = {1, 3, 5, 10, 15, 30, 60};
uint8_t SlowBlinkCounter = 0;
uint8_t SlowBlink = 0;

uint32_t TimerValue = 0;
uint8_t TimerShown = 0;
uint8_t TimerRunning = 0;
uint8_t TimerCountUp = 0;

uint8_t CompassTimeout = 0;

uint8_t HobbsHundredths = 0;
uint16_t HobbsHours = 0;
uint8_t MaintenanceMinutes = 0;
uint16_t MaintenanceHours = 0;
uint8_t AirframeMinutes = 0;
uint16_t AirframeHours = 0;
uint8_t HobbsSecondCounter = 0;
uint8_t MaintenanceSecondCounter = 0;
uint8_t AirframeSecondCounter = 0;

// Null until a host sets it; ResetTimeBase never touches it.
void (*TimeBaseWaitHook)() = nullptr;

namespace {
// The Hobbs, maintenance and airframe meters at 0:0; the steps counted towards their next
// unit are left as they are.
void ZeroHourMeters() {
  HobbsHundredths = 0;
  HobbsHours = 0;
  MaintenanceMinutes = 0;
  MaintenanceHours = 0;
  AirframeMinutes = 0;
  AirframeHours = 0;
}
} // namespace

void WaitForTimeBase() {
  if (TimeBaseWaitHook) TimeBaseWaitHook();
}

void PowerOnTimeBase() {
  ZeroHourMeters();
  OnLoadHourMeters();
}

void ResetTimeBase() {
  ZeroHourMeters();
  TickCount = 0;
  CommandTimeout = 0;
  BlinkDivider = BlinkPhase = SlowTickDivider = 0;
  EngineBarGroup = EgtScanChannel = ChtScanChannel = 0;
  EgtScanDwell = ChtScanDwell = EngineScanHold = 0;
  SlowBlinkCounter = SlowBlink = 0;
  TimerValue = 0;
  TimerShown = TimerRunning = TimerCountUp = 0;
  CompassTimeout = 0;
  // Program start also clears the part-unit step counters, which power-on keeps.
  HobbsSecondCounter = MaintenanceSecondCounter = AirframeSecondCounter = 0;
}
