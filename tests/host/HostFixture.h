// A host without a window for tests of the host core: it records what the core shows
// and lets a test act at each message pump, the way a user would between frames.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/HostCore.h"
#include "instrument/AirData.h"
#include "instrument/Bugs.h"
#include "instrument/Alarms.h"
#include "instrument/Engine.h"
#include "instrument/GpsState.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBase.h"
#include "screens/AlarmOverlay.h"
#include "screens/HomePage.h"
#include "support/ScratchCard.h"

class FakeHost : public HostInterface {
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
  std::time_t ReadClock() override { return clock; }
  bool SerialConnected() override { return serial; }
  bool serial = false;

  long presented = 0, pumps = 0, waits = 0, lampSets = 0;
  bool lampRed = false;
  std::string caption;
  std::map<int, std::string> labels;
  std::vector<std::string> memo;
  std::vector<uint8_t> lastFrame;
  std::time_t clock = 946684800;
  std::function<void(long)> onPump;  // called with the pump's number, from 1
  std::function<void()> onWait;
};

// A fresh core in a scratch working directory with an empty card.
class HostTest : public ::testing::Test {
protected:
  HostTest() : core(host) {
    core.FormCreate();
    ResetTimeBase();
  }

  static void ResetTimeBase() {
    TickCount = 0;
    BlinkDivider = BlinkPhase = SlowTickDivider = 0;
    SlowBlinkCounter = SlowBlink = 0;
    CommandTimeout = 0;
    PopupACountdown = PopupBCountdown = 0;
    EngineBarGroup = EgtScanChannel = ChtScanChannel = 0;
    EgtScanDwell = ChtScanDwell = EngineScanHold = 0;
    TimerValue = TimerShown = TimerRunning = TimerCountUp = 0;
    HobbsSecondCounter = MaintenanceSecondCounter = AirframeSecondCounter = 0;
    PendingKey = 0;
    MainLoopStop = 0;
    ActiveAlarms = AcknowledgedAlarms = 0;
    AlarmShown = 0;
    Gps = {};
    GpsValid = GpsPresent = 0;
    MagVariation = 0;
  }

  // Powers on with a key on the first frame of each start-up screen, then stops after
  // `passes` passes of the loop. A pump that follows a pass has seen the lamp set.
  void PowerOnAndRun(long passes) {
    long previous = host.lampSets;
    const long start = host.lampSets;
    host.onPump = [&, start, passes](long) {
      const bool afterPass = host.lampSets > previous;
      previous = host.lampSets;
      if (!afterPass && PendingKey == 0) core.KeyClick(1);
      if (host.lampSets - start >= passes) core.RequestStop();
    };
    core.Button1Click();
    host.onPump = nullptr;
  }

  ScratchCard card;
  FakeHost host;
  HostCore core;
};
