// The instrument's clocks: UTC and local calendar records, seconds since 1970-01-01 UTC,
// and the conversions between them (every year divisible by four is a leap year, which
// matches the calendar from 1970 to 2099).
#pragma once

#include <cstdint>

struct TClockRecord {
  uint8_t Second; // 0..59
  uint8_t Minute; // 0..59
  uint8_t Hour;   // 0..23
  uint8_t Day;    // 1..31
  uint8_t Month;  // 1..12
  uint16_t Year;  // the full year, or the year minus 1900 while being converted
};

extern TClockRecord InstrumentClock; // UTC date and time
extern TClockRecord LocalClock;      // UTC plus the UtcOffset setting
extern uint32_t UtcSeconds;          // InstrumentClock as seconds since 1970-01-01
extern uint32_t LocalSeconds;        // UtcSeconds + 60 x UtcOffset
// Program start: both clocks at 1970-01-01 00:00:00 until the first pass sets them.
void ResetInstrumentClock();

// c->Year holds the year minus 1900. A month outside 1..12 counts no days before it.
uint32_t ClockToSeconds(const TClockRecord* c);
// The inverse; out->Year is written as the year minus 1900. Returns out.
TClockRecord* SecondsToClock(uint32_t s, TClockRecord* out);

// The pass's clock step: InstrumentClock from the host's UTC time (full year), then
// UtcSeconds, LocalSeconds and LocalClock.
void KeepClocks(const TClockRecord& utc);

// Days in a month of a year (full year, every fourth year a leap year); 0 for a month
// outside 1..12.
uint8_t DaysInMonth(uint8_t month, uint16_t year);
