// The firmware's pass as the loop runs it: the analog channels' alarm bits, the clock step
// and the deferred decoders of the serial data.
#include <cstdio>

#include "instrument/Alarms.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/NmeaSentences.h"
#include "instrument/SettingsRecord.h"
#include "support/HostFixture.h"

namespace {

TEST_F(Loop, AnalogChannelsWithoutAFunctionClearTheirAlarmBits) {
  CurrentPage = OtherPage;
  SetFactoryDefaults();
  Settings.AnalogFunction[2] = 0;
  Settings.FuelPressureDisplay = 0;
  Settings.CurrentDisplay = 0;
  const uint32_t cleared = 0x400 | 0x10000 | 0x20000;
  ActiveAlarms = AcknowledgedAlarms = cleared | 0x40000;
  core.RunPass();
  EXPECT_EQ(ActiveAlarms & (cleared | 0x40000), 0x40000u);
  EXPECT_EQ(AcknowledgedAlarms & (cleared | 0x40000), 0x40000u);
}

TEST_F(Loop, EachPassTakesThePcClockAsUtcAndTheLocalTime) {
  CurrentPage = OtherPage;
  SetFactoryDefaults();
  Settings.UtcOffset = 90;
  host.clock = 1709251199; // 2024-02-29 23:59:59 UTC
  core.RunPass();
  EXPECT_EQ(InstrumentClock.Year, 2024);
  EXPECT_EQ(InstrumentClock.Month, 2);
  EXPECT_EQ(InstrumentClock.Day, 29);
  EXPECT_EQ(InstrumentClock.Hour, 23);
  EXPECT_EQ(InstrumentClock.Second, 59);
  EXPECT_EQ(LocalClock.Month, 3);
  EXPECT_EQ(LocalClock.Day, 1);
  EXPECT_EQ(LocalClock.Hour, 1);
  EXPECT_EQ(LocalClock.Minute, 29);
}

TEST_F(Loop, FilledSentenceSlotsAreParsedOnceAfterThePageAndReleased) {
  CurrentPage = OtherPage;
  SetFactoryDefaults();
  std::snprintf(GsaSlot, sizeof GsaSlot, "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
  GsaReady = 1;
  GpsValid = 0;
  core.RunPass();
  EXPECT_EQ(GsaReady, 0);
  EXPECT_EQ(GpsValid, 1);
  EXPECT_EQ(Gps.FixType, 3);
  GpsValid = 0;
  core.RunPass(); // nothing new: the slot is not parsed again
  EXPECT_EQ(GpsValid, 0);
}

} // namespace
