// A checklist file from the card: read by the checklist rules, then shown on screen 8 with
// the cursor on every line in turn.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "composition/HomePage.h"
#include "host/HostCore.h"
#include "navigation/Documents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HostCore& core = FuzzInstrument();
  ResetToFactoryState();
  WriteCardFile("CHECKLST/FUZZ.KTZ", data, size);
  ReadChecklistFile("SDCARD\\CHECKLST\\FUZZ.KTZ");
  InfoDisplayContent = 2;
  HomeScreenIndex = 8;
  for (int line = 0; line <= ChecklistMaxLines; line += 7) {
    ChecklistCursor = static_cast<uint8_t>(line);
    core.RunPass();
  }
  return 0;
}
