// The benchmarks' instrument: the one recording host of the tests (it keeps the presented
// frame and reads a fixed clock), from program start powered on with a key on each
// start-up screen; or, for a screen drawn alone, only the modules a screen draws from.
#pragma once

#include <cstdint>

#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Trig.h"
#include "host/HostCore.h"
#include "instrument/SettingsRecord.h"
#include "screens/AttitudeIndicator.h"
#include "tests/support/TestHost.h"

inline void PowerOnPastStartup(TestHost& host, HostCore& core) {
  ResetFirmware();
  core.FormCreate();
  host.onPump = [&core](long) { core.KeyClick(1); };
  core.PowerOn();
  host.onPump = nullptr;
}

// From program start without a host: the screens draw into frame, on the factory settings,
// with the trig tables and the horizon's raster points in place.
inline void PowerOnForDrawing(uint8_t* frame) {
  ResetFirmware();
  FrameBuffer = frame;
  PowerOnAttitudeIndicator();
  PowerOnSettingsRecord();
  PowerOnTrig();
}
