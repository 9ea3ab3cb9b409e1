// The one host without a window for tests and benchmarks: it records what the core shows
// (frames, lamp, caption, labels, memo lines) and lets the caller act at each message pump
// and each firmware wait, the way a user would between frames. No GoogleTest here, so the
// benchmarks use it too.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/HostCore.h"
#include "host/HostInterface.h"

class TestHost : public HostInterface {
public:
  void PresentFrame() override {
    ++presented;
    lastFrame.assign(FrameBuffer, FrameBuffer + ScreenBytes);
  }
  void ProcessMessages() override {
    ++pumps;
    if (onPump) onPump(pumps);
  }
  void WaitWhileFirmwareWaits() override {
    ++waits;
    if (onWait) onWait();
  }
  void SetLamp(bool red) override {
    lampRed = red;
    ++lampSets;
  }
  void SetCaption(const char* text) override { caption = text; }
  void SetLabel(int label, const char* text) override { labels[label] = text; }
  void AddMemoLine(const char* text) override { memo.emplace_back(text); }
  void ClearMemo() override { memo.clear(); }
  std::time_t ReadClock() override { return clock; }
  bool SerialConnected() override { return serial; }

  long presented = 0, pumps = 0, waits = 0, lampSets = 0;
  bool lampRed = false;
  bool serial = false;
  std::string caption;
  std::map<int, std::string> labels;
  std::vector<std::string> memo;
  std::vector<uint8_t> lastFrame;   // the frame last presented
  std::time_t clock = 946684800;    // 2000-01-01T00:00:00Z
  std::function<void(long)> onPump; // called with the pump's number, from 1
  std::function<void()> onWait;
};

// The start-up skip of a host core driven in-process: called at every pump (from onPump),
// it clicks key 1 at a pump that follows a start-up screen's frame while no key waits, so
// that power-on passes the splash and both expiry boxes with one key each. A pump that
// follows a pass of the loop (a pass sets the lamp) is left alone; the call says which it
// was.
class StartupKeys {
public:
  StartupKeys(TestHost& host, HostCore& core)
      : host_(host), core_(core), lampSets_(host.lampSets) {}
  // True when this pump follows a pass of the loop.
  bool operator()() {
    const bool afterPass = host_.lampSets > lampSets_;
    lampSets_ = host_.lampSets;
    if (!afterPass && PendingKey == 0) core_.KeyClick(1);
    return afterPass;
  }

private:
  TestHost& host_;
  HostCore& core_;
  long lampSets_;
};
