// The settings file: recalled from the card byte for byte, then one pass of the processors
// with every home screen and the main menu drawn under the recalled values.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "instrument/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInstrument();
  ResetToFactoryState();
  WriteCardFile("SETTINGS.JW", data, size);
  RecallSettingsFromSdCard();
  RunEveryScreen();
  return 0;
}
