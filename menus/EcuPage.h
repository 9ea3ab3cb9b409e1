// The read-only engine ECU page: lane data, status words, hours, throttle and ambient
// pressure of the engine's control unit, crossed out while no unit reports.
#pragma once

#include <cstddef>
#include <cstdint>

extern uint8_t EcuPresent; // no engine unit reports in this simulator

// What the engine control unit would report; this system has no link that fills it.
struct TEcuData {
  uint8_t EcuLaneFlags; // bit 0 lane A data present, bit 1 lane B
  uint32_t EcuEngineStatus;
  uint32_t EcuSensorStatusA;
  uint32_t EcuSensorStatusB;
  uint32_t EcuDeviceStatusA;
  uint32_t EcuDeviceStatusB;
  float EcuEngineHours;
  float EcuHours;
  uint32_t EcuThrottlePercent;
  uint32_t EcuAmbientPressure; // hPa
};
extern TEcuData EcuData;
// Program start: no unit, no data.
void ResetEcuPage();

// Appends the 32 bits of value to the text in `buffer` (size bytes), most significant
// first, as four groups of eight "1"/"0" separated by blanks (35 characters); what does
// not fit is left off.
void FormatBinary32(char* buffer, size_t size, uint32_t value);

// EMS SETUP tile 11.
void ShowEngineEcuPage();
