// A fresh host core for the tests of the host and of the composition's pass, tick and
// power-on, with the one recording host (support/TestHost.h).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/HostCore.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/Bugs.h"
#include "instrument/Engine.h"
#include "instrument/GpsState.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/AlarmOverlay.h"
#include "support/ScratchCard.h"
#include "support/TestHost.h"

// A fresh core in a scratch working directory with an empty card.
class HostTest : public ::testing::Test {
protected:
  HostTest() : core(host) {
    ResetFirmware();
    core.FormCreate();
    MainLoopStop = 0;
  }

  // Powers on with a key on the first frame of each start-up screen, then stops after
  // `passes` passes of the loop. A pump that follows a pass has seen the lamp set.
  void PowerOnAndRun(long passes) {
    const long start = host.lampSets;
    StartupKeys startup(host, core);
    host.onPump = [&, start, passes](long) {
      startup();
      if (host.lampSets - start >= passes) core.RequestStop();
    };
    core.Button1Click();
    host.onPump = nullptr;
  }

  ScratchCard card;
  TestHost host;
  HostCore core;
};

// The loop's pass around a page of the test: the probe records what it saw when the pass
// called it and leaves a mark in the frame the pass presents; the other page only takes
// the key.
struct PageProbe {
  long lampSetsBefore = -1;
  long presentedBefore = -1;
  uint8_t ahrs = 9, engine = 9, key = 9;
  uint32_t alarms = 0;
  int calls = 0;
};

class Loop : public HostTest {
protected:
  Loop() {
    Probe = PageProbe{};
    ProbeHost = &host;
  }

  static void ProbePage() {
    ++Probe.calls;
    Probe.lampSetsBefore = ProbeHost->lampSets;
    Probe.presentedBefore = ProbeHost->presented;
    Probe.ahrs = AhrsValid;
    Probe.engine = EngineUnitPresent;
    Probe.alarms = ActiveAlarms;
    Probe.key = PendingKey;
    PendingKey = 0;
    FrameBuffer[5 + 480 * 7] = 42; // the frame this pass presents
  }
  static void OtherPage() { PendingKey = 0; }

  static inline PageProbe Probe;
  static inline TestHost* ProbeHost = nullptr;
};

// Power-on to its first pass, each start-up screen left to run its frames unless the
// test clicks a key.
class StartupScreens : public HostTest {
protected:
  // Presentations of each screen until the first pass, with an optional key at a pump.
  std::vector<std::vector<uint8_t>> firstFrames;
  long presentedBeforeFirstPass = -1;

  void RunToFirstPass(std::function<void(long)> extra = nullptr) {
    host.onPump = [&, extra](long n) {
      if (host.lampSets > 0) {
        if (presentedBeforeFirstPass < 0) presentedBeforeFirstPass = host.presented - 1;
        core.RequestStop();
        return;
      }
      if (n == 1 || n == 2501 || n == 5001) firstFrames.push_back(host.lastFrame);
      if (extra) extra(n);
    };
    core.Button1Click();
  }
};
