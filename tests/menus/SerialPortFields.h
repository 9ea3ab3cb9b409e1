// The six members of the serial-port group as the settings hold them, for the tests of the
// rows that assign a port: altitude output, ELEC, CO, transponder, GPS, NMEA.
#pragma once

#include <array>
#include <cstdint>

#include "instrument/SettingsRecord.h"

using Ports = std::array<int, 6>;

inline Ports PortFields() {
  return {Settings.AltitudeSerialOutput, Settings.ElecSystem, Settings.CoMonitor,
          Settings.TransponderType,      Settings.GpsSource,  Settings.NmeaOutput};
}

inline void SetPortFields(const Ports& p) {
  Settings.AltitudeSerialOutput = static_cast<uint8_t>(p[0]);
  Settings.ElecSystem = static_cast<uint8_t>(p[1]);
  Settings.CoMonitor = static_cast<uint8_t>(p[2]);
  Settings.TransponderType = static_cast<uint8_t>(p[3]);
  Settings.GpsSource = static_cast<uint8_t>(p[4]);
  Settings.NmeaOutput = static_cast<uint8_t>(p[5]);
}
