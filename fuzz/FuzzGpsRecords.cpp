// The binary GPS records: a position and a velocity record decoded, then the flight and
// GPS screens drawn from them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "composition/HomePage.h"
#include "host/HostCore.h"
#include "instrument/GpsBinaryRecords.h"
#include "instrument/GpsState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(TGpsPositionMessage) + sizeof(TGpsVelocityMessage)) return 0;
  HostCore& core = FuzzInstrument();
  ResetToFactoryState();
  std::memcpy(&GpsPositionMessage, data, sizeof GpsPositionMessage);
  std::memcpy(&GpsVelocityMessage, data + sizeof GpsPositionMessage, sizeof GpsVelocityMessage);
  DecodeBinaryPosition();
  DecodeBinaryVelocity();
  for (uint8_t screen : {0, 1, 2, 7}) {
    HomeScreenIndex = screen;
    core.RunPass();
  }
  return 0;
}
