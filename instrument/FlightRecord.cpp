// The running flight's record and state (all 0 at program start).
#include "instrument/FlightRecord.h"

#include "instrument/AirData.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"

TFlightRecord Flight = {};
uint8_t FlightRunning = 0;
uint8_t FlightRecordPending = 0;
uint16_t FlightLogCount = 0;
uint8_t FlightState = 0;

void PowerOnFlightRecord() {
  Flight.FlightHours = 0;
  Flight.FlightMinutes = 0;
}

void ResetFlightRecord() {
  Flight = {};
  FlightRunning = FlightRecordPending = FlightState = 0;
  FlightLogCount = 0;
}

uint32_t FlightStamp(const TClockRecord& local) {
  if (local.Year < 2000) return 0;
  return local.Minute + 60u * local.Hour + 1440u * local.Day + 46080u * local.Month +
         599040u * static_cast<uint32_t>(local.Year - 2000);
}

void StartFlight() {
  FlightRecordPending = 0;
  FlightRunning = 1;
  FlightState = 0;
  Flight.StartTime = FlightStamp(LocalClock);
  Flight.MaxAltitude = Altitude;
  Flight.MaxAirspeed = Airspeed;
  Flight.MaxVerticalSpeed = 0;
  Flight.MinVerticalSpeed = 0;
  Flight.FlightHours = 0;
  Flight.FlightMinutes = 0;
  Flight.StartHobbsHours[0] = static_cast<uint8_t>(HobbsHours & 0xFF);
  Flight.StartHobbsHours[1] = static_cast<uint8_t>(HobbsHours >> 8);
  Flight.StartHobbsHundredths = HobbsHundredths;
  Flight.StartMaintenanceMinutes = MaintenanceMinutes;
  Flight.StartMaintenanceHours = static_cast<uint8_t>(MaintenanceHours & 0xFF);
  Flight.PilotNumber = Settings.PilotNumber;
}

void StopFlight() {
  if (FlightRecordPending == 1) OnFlightRecordDone();
  FlightRunning = 0;
}

void EraseFlightLog() {
  // An all-0xFF record would go to each of the FlightLogSlots slots of the log store;
  // this instrument has no log store, so only the counters change.
  Flight.FlightHours = 0;
  Flight.FlightMinutes = 0;
  FlightLogCount = 0;
}
