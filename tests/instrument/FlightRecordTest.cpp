// The flight record: the start stamp from the local clock, what a start copies, STOP and
// the flight-log erase.
#include <gtest/gtest.h>

#include "composition/ResetFirmware.h"
#include "instrument/AirData.h"
#include "instrument/FlightRecord.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"

namespace {

class FlightRecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test starts from reset firmware, factory settings and zeroed store-hook counters.
    ResetFirmware();
    SetFactoryDefaults();
    ClearStoreHookCalls();
  }
  void TearDown() override {
    // Stopping the flight and resetting the clock leave no running flight or clock state for the
    // next test.
    StopFlight();
    LocalClock = {0, 0, 0, 1, 1, 1970};
  }
};

TEST_F(FlightRecordTest, StampCounts32DayMonthsAnd13MonthYears) {
  struct Case {
    TClockRecord local;
    uint32_t stamp;
  };
  // Stamp = minute + 60 x hour + 1440 x day + 46080 x month + 599040 x (year - 2000), with 46080 =
  // 32 x 1440 and 599040 = 13 x 46080: 34 + 720 + 8640 + 322560 + 11980800 = 12312754; seconds are
  // ignored and years before 2000 give 0.
  const Case cases[] = {
      {{0, 34, 12, 6, 7, 2020}, 12312754},
      {{59, 59, 23, 31, 12, 1999}, 0},
      {{0, 0, 0, 1, 1, 2000}, 1440 + 46080},
      {{0, 59, 23, 31, 12, 2099}, 59 + 60 * 23 + 1440 * 31 + 46080 * 12 + 599040u * 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(FlightStamp(c.local), c.stamp);
  }
}

TEST_F(FlightRecordTest, StartCopiesTheStartValuesFromTheLocalClock) {
  // 2020-07-06 10:34 UTC with the local offset of +2 hours.
  Settings.UtcOffset = 120;
  // UTC 10:34 plus 120 minutes is local 12:34, giving the stamp checked above.
  KeepClocks({0, 34, 10, 6, 7, 2020});
  Altitude = 4321;
  Airspeed = 98;
  HobbsHours = 0x1234;
  HobbsHundredths = 56;
  MaintenanceMinutes = 17;
  MaintenanceHours = 0x0305;
  Settings.PilotNumber = 7;
  Flight.MaxVerticalSpeed = 500;
  Flight.MinVerticalSpeed = -500;
  Flight.FlightMinutes = 12;
  FlightState = 3;
  FlightRecordPending = 1;

  StartFlight();
  EXPECT_EQ(FlightRunning, 1);
  EXPECT_EQ(FlightState, 0);
  EXPECT_EQ(FlightRecordPending, 0);
  EXPECT_EQ(Flight.StartTime, 12312754u);
  EXPECT_EQ(Flight.MaxAltitude, 4321);
  EXPECT_EQ(Flight.MaxAirspeed, 98);
  EXPECT_EQ(Flight.MaxVerticalSpeed, 0);
  EXPECT_EQ(Flight.MinVerticalSpeed, 0);
  EXPECT_EQ(Flight.FlightMinutes, 0);
  // Hobbs hours are split low byte first, 0x34 then 0x12; maintenance hours keep only their low
  // byte.
  EXPECT_EQ(Flight.StartHobbsHours[0], 0x34);
  EXPECT_EQ(Flight.StartHobbsHours[1], 0x12);
  EXPECT_EQ(Flight.StartHobbsHundredths, 56);
  EXPECT_EQ(Flight.StartMaintenanceMinutes, 17);
  EXPECT_EQ(Flight.StartMaintenanceHours, 0x05);
  EXPECT_EQ(Flight.PilotNumber, 7);

  // The shared counters go back to 0 so no other test sees them.
  HobbsHours = HobbsHundredths = MaintenanceMinutes = MaintenanceHours = 0;
  Altitude = 0;
  Airspeed = 0;
}

TEST_F(FlightRecordTest, StopCallsTheStoreHookOnlyForAPendingRecord) {
  StartFlight();
  StopFlight();
  EXPECT_EQ(FlightRunning, 0);
  // With no record pending, StopFlight never calls the done hook.
  EXPECT_EQ(StoreHookCalls[HookFlightRecordDone], 0u);

  StartFlight();
  FlightRecordPending = 1;
  StopFlight();
  EXPECT_EQ(FlightRunning, 0);
  EXPECT_EQ(StoreHookCalls[HookFlightRecordDone], 1u);
}

TEST_F(FlightRecordTest, EraseClearsTheCountersAndTheFlightTime) {
  FlightLogCount = 42;
  Flight.FlightHours = 3;
  Flight.FlightMinutes = 14;
  Flight.MaxAltitude = 9000;
  EraseFlightLog();
  EXPECT_EQ(FlightLogCount, 0);
  EXPECT_EQ(Flight.FlightHours, 0);
  EXPECT_EQ(Flight.FlightMinutes, 0);
  EXPECT_EQ(Flight.MaxAltitude, 9000); // the running record is not a log slot
  // Erasing calls no store hook at all.
  for (uint32_t calls : StoreHookCalls) EXPECT_EQ(calls, 0u);
}

} // namespace
