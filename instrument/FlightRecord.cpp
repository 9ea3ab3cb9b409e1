// The running flight's record and state (all 0 at program start).
#include "instrument/FlightRecord.h"

TFlightRecord Flight = {};
uint8_t FlightRunning = 0;
uint8_t FlightRecordPending = 0;
uint16_t FlightLogCount = 0;
uint8_t FlightState = 0;

void ResetFlightTime() {
  Flight.FlightHours = 0;
  Flight.FlightMinutes = 0;
}

void EraseFlightLog() {
  // Each of the FlightLogSlots slots would take the erased image (every byte 0xFF); this
  // system has no log store, so only the count and the flight time change.
  Flight.FlightHours = 0;
  Flight.FlightMinutes = 0;
  FlightLogCount = 0;
}
