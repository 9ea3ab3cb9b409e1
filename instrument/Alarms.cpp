// The alarm sets and their setter rule.
#include "instrument/Alarms.h"

uint32_t ActiveAlarms = 0;
uint32_t AcknowledgedAlarms = 0;
uint8_t StartupHold = 0;

void UpdateAlarm(uint32_t mask, bool condition) {
  // Setting a bit leaves AcknowledgedAlarms untouched, so an acknowledged alarm stays acknowledged
  // while its condition holds without a break.
  if (condition)
    ActiveAlarms |= mask;
  else
    ClearAlarm(mask);
}

void ClearAlarm(uint32_t mask) {
  ActiveAlarms &= ~mask;
  AcknowledgedAlarms &= ~mask;
}

void PowerOnAlarms() {
  StartupHold = 0;
  ActiveAlarms = 0;
  AcknowledgedAlarms = 0;
}

void ResetAlarms() {
  PowerOnAlarms();
}
