// The firmware's part of a pass of the loop.
#include "composition/FirmwarePass.h"

#include "composition/HomePage.h"
#include "display/Page.h"
#include "instrument/Alarms.h"
#include "instrument/Measurements.h"
#include "instrument/NavigationMaths.h"
#include "instrument/NmeaSentences.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "screens/AlarmOverlay.h"

// Header comment says 1 requests the end of the loop; no line in this file ever sets it to 1.
uint8_t MainLoopStop = 0;
uint32_t SerialNumber = 0;
const float FirmwareVersion = 2.04f;

void ResetFirmwareLoop() {
  MainLoopStop = 0;
  SerialNumber = 0;
}

namespace {

// Each parser runs once for a filled slot, which it then releases.
void RunDeferredDecoders() {
  // Each slot pairs a ready flag, held by reference so the loop can clear it in place, with the
  // parser that consumes that data.
  struct Slot {
    uint8_t& ready;
    void (*parse)();
  };
  const Slot slots[] = {{VpxStatusFrameReady, DecodeVpxVoltages},
                        {VpxChannelFrameReady, DecodeVpxChannels},
                        {RmcReady, ParseRmc},
                        {GgaReady, ParseGga},
                        {GsaReady, ParseGsa},
                        {GsvReady, ParseGsv}};
  for (const Slot& slot : slots) {
    // Only exactly 1 counts as filled; any other value leaves the slot untouched.
    if (slot.ready != 1) continue;
    slot.parse();
    // The flag is cleared only after the parser returns, so the parser still sees its slot marked
    // while it runs.
    slot.ready = 0;
  }
}

} // namespace

void RunFirmwarePass(TClockRecord (*readClock)()) {
  UpdateMeasurements();
  UpdateAnalogChannels();
  // A null CurrentPage draws nothing this pass, but the rest of the pass still runs.
  if (CurrentPage) CurrentPage();
  KeepClocks(readClock());
  RunDeferredDecoders();
  UpdateActiveNavigation();
  // The home page calls ProcessAlarms itself with its screen's message boxes, so skipping it here
  // keeps alarms from being processed twice in one pass.
  if (CurrentPage != ShowHomePage && AlarmsEnabled == 1) ProcessAlarms();
}
