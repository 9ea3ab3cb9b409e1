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
