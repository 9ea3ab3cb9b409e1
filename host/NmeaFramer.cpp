#include "host/NmeaFramer.h"

#include <cstring>

#include "instrument/GpsState.h"
#include "instrument/NmeaSentences.h"

uint8_t NmeaState = NmeaWaitStart;

namespace {

uint16_t NmeaLength = 0; // body characters held so far

char NmeaBuffer[NmeaBodyMax + 1] = {}; // the body, NUL-terminated once complete
char NmeaChecksumText[3] = {};
uint8_t SerialRxByte = 0; // the byte being framed

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool ChecksumMatches() {
  uint8_t sum = 0;
  for (uint16_t i = 0; i < NmeaLength; ++i) sum ^= static_cast<uint8_t>(NmeaBuffer[i]);
  // Both characters must be hexadecimal digits: "*ZZ" is no checksum of any body.
  if (!IsHexDigit(NmeaChecksumText[0]) || !IsHexDigit(NmeaChecksumText[1])) return false;
  return ParseHex(NmeaChecksumText) == sum;
}

struct SlotRoute {
  const char* Type;
  char* Slot;
  uint8_t* Ready;
};

void HandOver() {
  static const SlotRoute Routes[] = {
      {"RMC", RmcSlot, &RmcReady},
      {"GGA", GgaSlot, &GgaReady},
      {"GSA", GsaSlot, &GsaReady},
      {"GSV", GsvSlot, &GsvReady},
  };
  if (NmeaLength < 5 || NmeaBuffer[0] != 'G' || NmeaBuffer[1] != 'P') return;
  for (const SlotRoute& route : Routes) {
    if (std::memcmp(NmeaBuffer + 2, route.Type, 3) != 0) continue;
    if (*route.Ready == 0) { // a sentence waiting in its slot keeps it
      std::memcpy(route.Slot, NmeaBuffer, NmeaLength + 1u);
      *route.Ready = 1;
    }
    return;
  }
}

void EndSentence() {
  NmeaBuffer[NmeaLength] = '\0';
  if (!ChecksumMatches()) return;
  GpsReceiverKind = 0;
  GpsPresent = 1;
  HandOver();
}

} // namespace

void ResetNmeaFramer() {
  NmeaState = NmeaWaitStart;
  NmeaLength = 0;
}

void FrameNmeaByte(uint8_t b) {
  SerialRxByte = b;
  switch (NmeaState) {
  case NmeaWaitStart:
    if (b == '$') {
      NmeaLength = 0;
      NmeaState = NmeaInBody;
    }
    break;
  case NmeaInBody:
    if (b == '*') {
      NmeaState = NmeaChecksum1;
    } else if (b == '\r' || b == '\n' || NmeaLength >= NmeaBodyMax) {
      // A line without its checksum, or a body past 200 characters: wait for the next
      // '$' (the line end belongs to no body, so the next sentence is not swallowed).
      NmeaState = NmeaWaitStart;
    } else {
      NmeaBuffer[NmeaLength++] = static_cast<char>(b);
    }
    break;
  case NmeaChecksum1:
    NmeaChecksumText[0] = static_cast<char>(b);
    NmeaState = NmeaChecksum2;
    break;
  case NmeaChecksum2:
    NmeaChecksumText[1] = static_cast<char>(b);
    NmeaChecksumText[2] = '\0';
    NmeaState = NmeaWaitCr;
    break;
  case NmeaWaitCr:
    NmeaState = b == '\r' ? NmeaWaitLf : NmeaWaitStart;
    break;
  case NmeaWaitLf:
    if (b == '\n') EndSentence();
    NmeaState = NmeaWaitStart;
    break;
  default: // a state no byte leads to
    NmeaState = NmeaWaitStart;
    break;
  }
}

void FrameNmeaBytes(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) FrameNmeaByte(bytes[i]);
}
