// Another simulator that has the scratch card: its own lock on the card folder, which is
// what a second process holds while it runs. This process lets go of the folder first, so
// that its next card access decides anew and finds the folder taken.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/CardLetGo.h"
#include "support/ScratchCard.h"

class AnotherSimulator {
public:
  explicit AnotherSimulator(const ScratchCard& card) {
    ForgetCardFolderForTest();
    fd_ = open(card.Path("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    holds_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~AnotherSimulator() { Ends(); }
  AnotherSimulator(const AnotherSimulator&) = delete;
  AnotherSimulator& operator=(const AnotherSimulator&) = delete;

  bool Holds() const { return holds_; }
  // The other simulator exits: its lock goes with it.
  void Ends() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
  bool holds_ = false;
};
