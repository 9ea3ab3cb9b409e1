// A file descriptor owned: closed when its owner ends, so that each path of the card calls
// closes what it opened, early returns included.
#pragma once

#include <cerrno>
#include <unistd.h>

class Descriptor {
public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.Release();
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  // Gives the descriptor up to a new owner (a stream, a directory listing), which closes it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Keeps errno, so that what a failed call said survives the descriptor's end.
  void Close() {
    if (fd_ < 0) return;
    const int error = errno;
    close(fd_);
    errno = error;
    fd_ = -1;
  }

private:
  int fd_ = -1;
};
