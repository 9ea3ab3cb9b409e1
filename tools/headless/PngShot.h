// Writes a 480 x 272 frame of palette indices as a PNG in its palette colours.
#pragma once

#include <cstdint>
#include <string>

// False when the file cannot be written: then no new file stands under the name, and an
// earlier one keeps its bytes. A regular file (or a new name) is replaced whole, through a
// symbolic link the file it names; a pipe, a terminal or a device is written straight
// through. A pixel value without a colour (255) is black.
bool WriteFramePng(const std::string& path, const uint8_t* frame);
