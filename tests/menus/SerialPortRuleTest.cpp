// The serial-port rule: which devices give up their port when another row takes it.
#include <gtest/gtest.h>

#include "instrument/SettingsRecord.h"
#include "menus/SerialPortRule.h"

namespace {

// Mirrors the six serial-port settings in the order altitude, ELEC, CO, transponder, GPS, NMEA, as
// named fields, so that each EXPECT_EQ below reports the device that differs.
struct Ports {
  uint8_t altitude, elec, co, transponder, gps, nmea;
};

Ports Read() {
  return {Settings.AltitudeSerialOutput, Settings.ElecSystem, Settings.CoMonitor,
          Settings.TransponderType,      Settings.GpsSource,  Settings.NmeaOutput};
}

// The port values are written back as they are. The expected tables in these tests use only small
// port numbers, so each fits the uint8_t settings fields.
void Write(const Ports& p) {
  Settings.AltitudeSerialOutput = p.altitude;
  Settings.ElecSystem = p.elec;
  Settings.CoMonitor = p.co;
  Settings.TransponderType = p.transponder;
  Settings.GpsSource = p.gps;
  Settings.NmeaOutput = p.nmea;
}

// Each case starts with every device on COM1 and lets one row take port 1. The expected table
// shows which others survive: GPS clears nobody, NMEA spares GPS, and each of the other four keeps
// only itself.
TEST(SerialPortRule, EachRowClearsTheMembersItNamesOnItsPort) {
  // The whole settings record is copied here and restored at the end so that later tests start
  // from the settings this test found.
  const TSettingsRecord saved = Settings;
  // Everything on COM1 (the transponder's COM1 value is 1), then one row takes COM1.
  const Ports allOnCom1 = {1, 1, 1, 1, 1, 1};
  const struct {
    SerialPortMember member;
    Ports after;
  } cases[] = {
      {SerialPortMember::AltitudeOutput, {1, 0, 0, 0, 0, 0}},
      {SerialPortMember::ElecSystem, {0, 1, 0, 0, 0, 0}},
      {SerialPortMember::CoMonitor, {0, 0, 1, 0, 0, 0}},
      {SerialPortMember::Transponder, {0, 0, 0, 1, 0, 0}},
      {SerialPortMember::GpsSource, {1, 1, 1, 1, 1, 1}},
      {SerialPortMember::NmeaOutput, {0, 0, 0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.member));
    Write(allOnCom1);
    // The screen flag is set again on every pass so that the check after the call shows whether
    // this case's clearing of ELEC also disabled its screen.
    Settings.ScreenEnabled[6] = 1;
    ApplySerialPortRule(c.member, 1);
    const Ports p = Read();
    EXPECT_EQ(p.altitude, c.after.altitude);
    EXPECT_EQ(p.elec, c.after.elec);
    EXPECT_EQ(p.co, c.after.co);
    EXPECT_EQ(p.transponder, c.after.transponder);
    EXPECT_EQ(p.gps, c.after.gps);
    EXPECT_EQ(p.nmea, c.after.nmea);
    // Clearing the power-distribution unit disables its screen.
    EXPECT_EQ(+Settings.ScreenEnabled[6], p.elec == 0 ? 0 : 1);
  }
  Settings = saved;
}

TEST(SerialPortRule, OnlyTheSamePortIsClearedAndOffClearsNothing) {
  const TSettingsRecord saved = Settings;
  // Altitude 2, ELEC 1, CO 2, transponder 3, GPS 2, NMEA 1. Taking port 2 for altitude should
  // clear only CO and GPS, the other holders of port 2.
  Write({2, 1, 2, 3, 2, 1});
  ApplySerialPortRule(SerialPortMember::AltitudeOutput, 2);
  const Ports p = Read();
  EXPECT_EQ(p.elec, 1);
  EXPECT_EQ(p.co, 0);
  EXPECT_EQ(p.transponder, 3); // a port of its own: never cleared
  EXPECT_EQ(p.gps, 0);
  EXPECT_EQ(p.nmea, 1);
  Write({0, 1, 1, 1, 1, 1});
  ApplySerialPortRule(SerialPortMember::AltitudeOutput, 0);
  ApplySerialPortRule(SerialPortMember::Transponder, 3);
  const Ports q = Read();
  // All five ones untouched sum to 5. Port 0 and the transponder's value 3 both clear nothing.
  EXPECT_EQ(q.elec + q.co + q.transponder + q.gps + q.nmea, 5);
  Settings = saved;
}

} // namespace
