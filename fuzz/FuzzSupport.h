// What every fuzzer shares: a scratch working directory with an SDCARD/ folder, and one
// instrument powered on past its start-up screens, driven pass by pass without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class HostCore;

// The instrument, created and powered on at the first call.
HostCore& FuzzInstrument();
// Writes bytes to a file of the card folder ("SETTINGS.JW" -> SDCARD/SETTINGS.JW).
void WriteCardFile(const std::string& name, const uint8_t* data, size_t size);
// Back to program start, then powered on past the start-up screens: factory settings and
// the home page, with no pop-up and no pending key.
void ResetToFactoryState();
// One pass of the firmware loop on each home screen, then one on the main menu.
void RunEveryScreen();
