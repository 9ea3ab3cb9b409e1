// The serial line: received bytes framed into NMEA sentences, decoded by the pass, and the
// GPS information screen drawn from what they gave.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "composition/HomePage.h"
#include "host/HostCore.h"
#include "host/NmeaFramer.h"
#include "instrument/GpsState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HostCore& core = FuzzInstrument();
  ResetToFactoryState();
  ResetNmeaFramer();
  HomeScreenIndex = 7;
  // In pieces, as a port delivers them, with a pass after each piece.
  const size_t piece = 64;
  for (size_t at = 0; at < size; at += piece) {
    FrameNmeaBytes(data + at, size - at < piece ? size - at : piece);
    core.RunPass();
  }
  HomeScreenIndex = 0;
  core.RunPass();
  return 0;
}
