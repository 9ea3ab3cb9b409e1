// Writes a 480 x 272 frame of palette indices as a PNG in its palette colours.
#pragma once

#include <cstdint>
#include <string>

// The PNG of the frame, whole, in memory; empty when libpng fails. A pixel value without a
// colour (255) is black.
std::string EncodeFramePng(const uint8_t* frame);
// The standard descriptors that stood closed when the process started and hold /dev/null
// in their place: bit N for descriptor N.
using StandIns = unsigned;
constexpr StandIns StandInBit(int fd) {
  return 1u << fd;
}

// False when the bytes cannot be written, with errno saying why: then no new file stands
// under the name, and an earlier one keeps its bytes. A regular file (or a new name) is replaced
// whole, through a symbolic link the file it names; a pipe, a terminal or a device is written
// straight through, and so is the process's standard error by any of its names.
bool WritePngFile(const std::string& path, const std::string& png, StandIns standIns = 0);
// The descriptor of this process that `path` reaches through the links to its own
// descriptors (/proc/self/fd/N, /dev/fd/N, /dev/stdout, a link to one of those), or -1.
int DescriptorReachedBy(const std::string& path);
// True when `path` names the file that descriptor `fd` has open, by whichever of its names
// (a pipe or a socket too, through /dev/fd/N). A stand-in's file is every /dev/null, so a
// stand-in is named only through the links to the descriptor itself.
bool NamesFileOf(const std::string& path, int fd, StandIns standIns = 0);
// Both: the frame encoded and written under the name.
bool WriteFramePng(const std::string& path, const uint8_t* frame);
