// A block device over another, made with the device mapper, as a card in a reader that fails
// and works again: it passes every read and write on to the device under it (the linear
// target) until told to fail them all (the error target), and passes them on again once
// mended. The destructor removes it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

class MappedDevice {
public:
  // Why this machine has no device mapper (a reason to skip), or "".
  static std::string WhyMissing();

  // Over the block device whose node is `under`, with a node of its own made at `node`. On
  // a failure Error() says what failed, and the destructor undoes what was done.
  MappedDevice(const std::string& under, const std::string& node);
  ~MappedDevice();
  MappedDevice(const MappedDevice&) = delete;
  MappedDevice& operator=(const MappedDevice&) = delete;

  const std::string& Error() const { return error_; }
  // Every read and write fails from now on. A file system on it is frozen for the swap, so
  // what it was told before is written first, and the device is read whole before, so that
  // what the file system reads next comes from memory: what fails is its writes. False on a
  // failure.
  bool Fail();
  // Reads and writes pass on to the device under it again; what a file system on it failed
  // to write stays unwritten. False on a failure.
  bool Mend();

private:
  // The table of one target, swapped in: the error target, or the linear one.
  bool Map(bool fails);

  std::string name_, node_, error_;
  dev_t under_ = 0;
  uint64_t sectors_ = 0;
  bool made_ = false;
};
