/*
 * Keeps each of the two serial ports with at most the devices its table allows.
 * ApplySerialPortRule takes the Clears row of the member just set and walks the other members. For
 * each one that row marks, it reads the member's setting through Read and zeroes it through Clear
 * when the setting holds the same port. Read and Clear map each SerialPortMember onto its Settings
 * field, in the enum order that the table's columns follow.
 */
#include "menus/SerialPortRule.h"

#include "instrument/SettingsRecord.h"

namespace {

// Index into Settings.ScreenEnabled.
constexpr uint8_t PduScreen = 6; // the power-distribution unit screen of the home ring

// The members cleared by each assigning row, in the order of SerialPortMember.
constexpr bool Clears[6][6] = {
    // alt    elec   co     xpdr   gps    nmea
    {false, true, true, true, true, true},      // SERIAL OUTPUT
    {true, false, true, true, true, true},      // SYSTEM
    {true, true, false, true, true, true},      // CO MONITOR
    {true, true, true, false, true, true},      // TRANSPONDER
    {false, false, false, false, false, false}, // GPS
    {true, true, true, true, false, false},     // NMEA OUTPUT
};

uint8_t Read(SerialPortMember m) {
  switch (m) {
  case SerialPortMember::AltitudeOutput:
    return Settings.AltitudeSerialOutput;
  case SerialPortMember::ElecSystem:
    return Settings.ElecSystem;
  case SerialPortMember::CoMonitor:
    return Settings.CoMonitor;
  case SerialPortMember::Transponder:
    return Settings.TransponderType;
  case SerialPortMember::GpsSource:
    return Settings.GpsSource;
  case SerialPortMember::NmeaOutput:
    return Settings.NmeaOutput;
  }
  // Reached only for a value outside the enum. The result 0 never equals port 1 or 2, so nothing
  // is cleared.
  return 0;
}

void Clear(SerialPortMember m) {
  switch (m) {
  case SerialPortMember::AltitudeOutput:
    Settings.AltitudeSerialOutput = 0;
    break;
  case SerialPortMember::ElecSystem:
    Settings.ElecSystem = 0;
    // Turning off the electrical system also hides its screen from the home ring.
    Settings.ScreenEnabled[PduScreen] = 0;
    break;
  case SerialPortMember::CoMonitor:
    Settings.CoMonitor = 0;
    break;
  case SerialPortMember::Transponder:
    Settings.TransponderType = 0;
    break;
  case SerialPortMember::GpsSource:
    Settings.GpsSource = 0;
    break;
  case SerialPortMember::NmeaOutput:
    Settings.NmeaOutput = 0;
    break;
  }
}

} // namespace

void ApplySerialPortRule(SerialPortMember member, uint8_t port) {
  // Port 0 and the transponder's own port 3 return here before any lookup.
  if (port != 1 && port != 2) return;
  const int row = static_cast<int>(member);
  for (int other = 0; other < 6; ++other) {
    const auto m = static_cast<SerialPortMember>(other);
    // The table's diagonal is false, so a member never clears itself. For example, SYSTEM set to 2
    // while CO MONITOR holds 2 leaves CO MONITOR at 0. GPS clears nothing, and GPS and NMEA OUTPUT
    // do not clear each other.
    if (Clears[row][other] && Read(m) == port) Clear(m);
  }
}
