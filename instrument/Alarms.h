// The alarm sets: one bit per alarm source. A processor sets its bit in ActiveAlarms
// while its condition holds and clears it in both sets when the condition goes away,
// so a condition that returns alarms again unacknowledged.
#pragma once

#include <cstdint>

extern uint32_t ActiveAlarms;       // bit n: the condition of source n holds now
extern uint32_t AcknowledgedAlarms; // bit n: the pilot acknowledged alarm n
// While non-zero the processors skip alarm evaluation and most min/max updates.
// Power-on sets it to 0 and nothing sets another value.
extern uint8_t StartupHold;

// The sources, by bit.
constexpr uint32_t AlarmRpm1 = 1u << 0;
constexpr uint32_t AlarmMap = 1u << 1;
constexpr uint32_t AlarmOat = 1u << 2;
constexpr uint32_t AlarmVolts = 1u << 3;
constexpr uint32_t AlarmTank1Low = 1u << 4;
constexpr uint32_t AlarmTank2Low = 1u << 5;
constexpr uint32_t AlarmAirspeed = 1u << 6;
constexpr uint32_t AlarmEgtCht = 1u << 7;
constexpr uint32_t AlarmAnalogChannel0 = 1u << 8; // channel k: AlarmAnalogChannel0 << k
constexpr uint32_t AlarmWaypointReached = 1u << 12;
constexpr uint32_t AlarmCarbonMonoxide = 1u << 13;
constexpr uint32_t AlarmRpm2 = 1u << 15;
constexpr uint32_t AlarmFuelPressure = 1u << 16;
constexpr uint32_t AlarmCurrent = 1u << 17;
constexpr uint32_t AlarmReserved18 = 1u << 18;
constexpr uint32_t AlarmReserved19 = 1u << 19;

// The alarm bit of analog channel k (0..3).
constexpr uint32_t AnalogChannelAlarm(int k) {
  return AlarmAnalogChannel0 << k;
}

// Sets the bits in ActiveAlarms while the condition holds, else clears them in both sets.
void UpdateAlarm(uint32_t mask, bool condition);
// Clears the bits in both sets.
void ClearAlarm(uint32_t mask);

// Power-on, after the start-up screens: no start-up hold, both alarm sets empty.
void PowerOnAlarms();
// Program start: the same.
void ResetAlarms();
