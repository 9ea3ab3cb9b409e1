// The autopilot's servo interface and engagement state.
#include "instrument/Autopilot.h"

#include "instrument/AirData.h"
#include "instrument/FlightRecord.h"

uint8_t AutopilotEngaged = 0;
uint8_t AutopilotMessageActive = 0;
uint8_t AutopilotMessage = 0;
uint8_t AltitudeAdviceActive = 0;
uint8_t AltitudeAdvice = 0;

uint8_t IsApPreflightBlocked() {
  return AirspeedMph > 30 || FlightRunning ? 1 : 0;
}
