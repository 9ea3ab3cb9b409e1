// The record of the running flight: its start stamp, the highest altitude and airspeed,
// the extreme climb and descent rates and the timer readings at the start. The air-data
// processors widen its extremes on every pass, whether a flight runs or not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "instrument/InstrumentClock.h"

#pragma pack(push, 1)
struct TFlightRecord {
  uint32_t StartTime;       // start stamp in minutes; 0 when the local year is before 2000
  int32_t MaxAltitude;      // highest Altitude (altitude unit)
  uint16_t MaxAirspeed;     // highest Airspeed (speed unit)
  int16_t MaxVerticalSpeed; // highest VerticalSpeed (vertical-speed unit)
  int16_t MinVerticalSpeed; // lowest VerticalSpeed
  uint8_t FlightHours;
  uint8_t FlightMinutes;
  uint8_t StartHobbsHours[2]; // low byte, then high byte
  uint8_t StartHobbsHundredths;
  uint8_t StartMaintenanceMinutes;
  uint8_t StartMaintenanceHours; // low byte
  uint8_t PilotNumber;
};
#pragma pack(pop)
static_assert(sizeof(TFlightRecord) == 22);
static_assert(offsetof(TFlightRecord, MaxAltitude) == 4);
static_assert(offsetof(TFlightRecord, MaxAirspeed) == 8);
static_assert(offsetof(TFlightRecord, MaxVerticalSpeed) == 10);
static_assert(offsetof(TFlightRecord, MinVerticalSpeed) == 12);
static_assert(offsetof(TFlightRecord, FlightHours) == 14);
static_assert(offsetof(TFlightRecord, StartHobbsHours) == 16);
static_assert(offsetof(TFlightRecord, PilotNumber) == 21);

extern TFlightRecord Flight;
extern uint8_t FlightRunning;       // 1 while a flight runs
extern uint8_t FlightRecordPending; // 1: a finished record waits to be stored
extern uint16_t FlightLogCount;     // stored records
extern uint8_t FlightState;         // cleared at each start

constexpr uint16_t FlightLogSlots = 100;

// Power-on: the flight time shown to 0:00.
void PowerOnFlightRecord();
// Program start: no flight, no record, no stored records counted.
void ResetFlightRecord();
// Starts a flight: the stamp from the local clock, the extremes from the present values,
// the timer readings and the pilot number of the start.
void StartFlight();
// Ends the running flight; a pending record goes to OnFlightRecordDone first.
void StopFlight();
// The ERASE FLIGHT LOG confirmation: every slot erased, the counters and flight time 0.
void EraseFlightLog();
// The start stamp of a local time: minutes counting 32-day months and 13-month years from
// 2000, so stamps order flights; 0 before 2000.
uint32_t FlightStamp(const TClockRecord& local);
