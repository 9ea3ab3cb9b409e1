// A TEMP name swapped while a rewrite runs, as `ln -f OTHER TEMP` from another process
// would swap it: at one step of every commit while this lives, the TEMP name becomes a
// second name of another file.
#pragma once

#include <unistd.h>

#include <string>

#include "display/CardFiles.h"

class TempNameSwap {
public:
  TempNameSwap(std::string temp, std::string other, CardCommitStep at)
      : temp_(std::move(temp)), other_(std::move(other)), at_(at) {
    Active() = this;
    CardSetCommitStepHookForTest(Swap);
  }
  ~TempNameSwap() {
    CardSetCommitStepHookForTest(nullptr);
    Active() = nullptr;
  }
  TempNameSwap(const TempNameSwap&) = delete;
  TempNameSwap& operator=(const TempNameSwap&) = delete;

private:
  static TempNameSwap*& Active() {
    static TempNameSwap* active = nullptr;
    return active;
  }
  static void Swap(CardCommitStep step) {
    const TempNameSwap* swap = Active();
    if (!swap || step != swap->at_) return;
    unlink(swap->temp_.c_str());
    link(swap->other_.c_str(), swap->temp_.c_str());
  }

  std::string temp_, other_;
  CardCommitStep at_;
};
