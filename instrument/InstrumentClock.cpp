#include "instrument/InstrumentClock.h"

#include "instrument/SettingsRecord.h"

namespace {
constexpr TClockRecord ProgramStartClock = {0, 0, 0, 1, 1, 1970};
} // namespace

TClockRecord InstrumentClock = ProgramStartClock;
TClockRecord LocalClock = ProgramStartClock;
uint32_t UtcSeconds = 0;
uint32_t LocalSeconds = 0;

void ResetInstrumentClock() {
  InstrumentClock = LocalClock = ProgramStartClock;
  UtcSeconds = LocalSeconds = 0;
}

namespace {

// Days before month m (1..12) in a common year.
constexpr uint16_t MonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr uint8_t MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr uint32_t SecondsPerDay = 86400;

} // namespace

uint32_t ClockToSeconds(const TClockRecord* c) {
  int32_t y = c->Year;
  int32_t start = (c->Month >= 1 && c->Month <= 12) ? MonthStart[c->Month - 1] : 0;
  int32_t days = (y - 70) * 365 + start + (c->Day - 1) + (y - 69) / 4;
  if (c->Month > 2 && y % 4 == 0) days += 1;
  return static_cast<uint32_t>(days) * SecondsPerDay + c->Hour * 3600u + c->Minute * 60u +
         c->Second;
}

TClockRecord* SecondsToClock(uint32_t s, TClockRecord* out) {
  uint32_t days = s / SecondsPerDay;
  uint32_t rest = s % SecondsPerDay;
  out->Hour = static_cast<uint8_t>(rest / 3600);
  out->Minute = static_cast<uint8_t>(rest / 60 % 60);
  out->Second = static_cast<uint8_t>(rest % 60);

  // Whole four-year cycles from 1968 (a leap year), then the years inside the cycle.
  days += 366 + 365; // days from 1968-01-01
  uint32_t cycles = days / 1461;
  uint32_t inCycle = days % 1461;
  uint32_t year = 68 + 4 * cycles;
  if (inCycle >= 366) {
    inCycle -= 366;
    year += 1 + inCycle / 365;
    inCycle %= 365;
  }
  bool leap = year % 4 == 0;
  uint8_t month = 1;
  while (month < 12) {
    uint32_t length = MonthDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (inCycle < length) break;
    inCycle -= length;
    ++month;
  }
  out->Day = static_cast<uint8_t>(inCycle + 1);
  out->Month = month;
  out->Year = static_cast<uint16_t>(year);
  return out;
}

void KeepClocks(const TClockRecord& utc) {
  InstrumentClock = utc;
  InstrumentClock.Year = static_cast<uint16_t>(utc.Year - 1900);
  UtcSeconds = ClockToSeconds(&InstrumentClock);
  InstrumentClock.Year = utc.Year;
  LocalSeconds = UtcSeconds + 60 * static_cast<int32_t>(Settings.UtcOffset);
  SecondsToClock(LocalSeconds, &LocalClock);
  LocalClock.Year = static_cast<uint16_t>(LocalClock.Year + 1900);
}

uint8_t DaysInMonth(uint8_t month, uint16_t year) {
  if (month < 1 || month > 12) return 0;
  return static_cast<uint8_t>(MonthDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0));
}
