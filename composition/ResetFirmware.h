// The whole firmware as the program starts it: for tests, benchmarks and fuzzers, which
// then set what their case needs and power on (or not) as the instrument would.
#pragma once

// Every module's Reset<Module>, in the floors' order. Left as they stand: where
// FrameBuffer points (the window's memory), the time base's wait hook and the test-only
// hook observer (set by the host and the tests), and the attitude indicator's point
// lists once allocated (emptied).
void ResetFirmware();
