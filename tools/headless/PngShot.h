// Writes a 480 x 272 frame of palette indices as a PNG in its palette colours.
#pragma once

#include <cstdint>
#include <string>

// False when the file cannot be written. A pixel value without a colour (255) is black.
bool WriteFramePng(const std::string& path, const uint8_t* frame);
