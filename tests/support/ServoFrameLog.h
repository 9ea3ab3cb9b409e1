// The servo frames a test sees through the store-hook observer, byte for byte: the id the
// frame was sent under, then its five bytes. Recording starts with the log and ends when
// it goes out of scope.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "instrument/StoreHooks.h"

using SentServoFrame = std::array<uint8_t, 6>;

class ServoFrameLog {
public:
  ServoFrameLog() {
    Frames().clear();
    previous_ = StoreHookObserverFunction;
    StoreHookObserverFunction = Record;
  }
  ~ServoFrameLog() { StoreHookObserverFunction = previous_; }
  ServoFrameLog(const ServoFrameLog&) = delete;
  ServoFrameLog& operator=(const ServoFrameLog&) = delete;

  static std::vector<SentServoFrame>& Frames() {
    static std::vector<SentServoFrame> frames;
    return frames;
  }
  static void Clear() { Frames().clear(); }

private:
  static void Record(StoreHook hook, const uint8_t* bytes, size_t count) {
    if (hook != HookSendServoFrame || count != 6) return;
    SentServoFrame frame;
    for (size_t i = 0; i < 6; ++i) frame[i] = bytes[i];
    Frames().push_back(frame);
  }
  StoreHookObserver previous_ = nullptr;
};
