// The benchmarks' instrument: the one recording host of the tests (it keeps the presented
// frame and reads a fixed clock), from program start powered on with a key on each
// start-up screen.
#pragma once

#include "composition/ResetFirmware.h"
#include "host/HostCore.h"
#include "tests/support/TestHost.h"

inline void PowerOnPastStartup(TestHost& host, HostCore& core) {
  ResetFirmware();
  core.FormCreate();
  host.onPump = [&core](long) { core.KeyClick(1); };
  core.PowerOn();
  host.onPump = nullptr;
}
