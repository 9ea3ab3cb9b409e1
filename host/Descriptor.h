// A file descriptor owned: closed when its owner ends, so that each path of the card calls
// closes what it opened, early returns included.
#pragma once

#include <cassert>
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
  bool IsOpen() const { return fd_ >= 0; }
  // Gives the descriptor up: whoever takes the number closes it.
  [[nodiscard]] int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Gives the descriptor to an owner made from it (a stream, a directory listing), which
  // closes it from then on; where `make` fails (nullptr), it stays this one's.
  template <typename Make> auto HandTo(Make make) {
    auto owner = make(fd_);
    if (owner) fd_ = -1;
    return owner;
  }
  // Keeps errno, so that what a failed call said survives the descriptor's end. A close
  // that finds no such descriptor means that another owner closed it already, and may have
  // closed a file opened since under the same number.
  void Close() {
    if (fd_ < 0) return;
    const int error = errno;
    [[maybe_unused]] const bool closed = close(fd_) == 0;
    assert(closed || errno != EBADF);
    errno = error;
    fd_ = -1;
  }

private:
  int fd_ = -1;
};
