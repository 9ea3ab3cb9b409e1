// The two serial ports, RS232 COM1 and COM2, are shared by six settings: giving a port to
// one device takes it from the others that its row names.
#pragma once

#include <cstdint>

enum class SerialPortMember : uint8_t {
  AltitudeOutput, // AltitudeSerialOutput, the "SERIAL OUTPUT" row
  ElecSystem,     // ElecSystem, the "SYSTEM" row
  CoMonitor,      // CoMonitor
  Transponder,    // TransponderType (3 is a port of its own and takes part in nothing)
  GpsSource,      // GpsSource: takes its port without clearing anything
  NmeaOutput,     // NmeaOutput
};

// After a step left `member` at `port`: every other member that its row names and that
// holds the same port (1 or 2) is set to 0; clearing ElecSystem also disables the
// power-distribution unit screen. Any other port clears nothing.
void ApplySerialPortRule(SerialPortMember member, uint8_t port);
