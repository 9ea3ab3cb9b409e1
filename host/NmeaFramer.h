// Frames the bytes of the serial line into NMEA 0183 sentences ('$', body, '*', two
// hexadecimal checksum characters, CR, LF), checks the XOR checksum and hands the GP
// talker's RMC, GGA, GSA and GSV sentences to the GPS decoders through their slots.
// The state persists between calls, so a sentence may arrive in pieces.
#pragma once

#include <cstddef>
#include <cstdint>

enum NmeaFramerState : uint8_t {
  NmeaWaitStart = 0, // waiting for '$'
  NmeaInBody = 1,    // in the body
  NmeaChecksum1 = 2, // expecting the first checksum character
  NmeaChecksum2 = 3, // expecting the second
  NmeaWaitCr = 4,    // expecting CR
  NmeaWaitLf = 5,    // expecting LF
};

constexpr int NmeaBodyMax = 200;

extern uint8_t NmeaState;

// Waiting for a sentence's start with nothing held, as at program start.
void ResetNmeaFramer();
// Frames one received byte.
void FrameNmeaByte(uint8_t b);
// Frames received bytes in order.
void FrameNmeaBytes(const uint8_t* bytes, size_t count);
