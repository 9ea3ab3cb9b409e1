// The whole firmware as the program starts it: for tests, benchmarks and fuzzers, which
// then set what their case needs and power on (or not) as the instrument would.
#pragma once

// Every module's Reset<Module>, in the floors' order. What the host owns is left as it
// stands: the frame buffer it points at, its wait hook, the test-only hook observer, and
// the point lists of the attitude indicator once allocated.
void ResetFirmware();
