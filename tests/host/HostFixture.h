// A fresh host core for its tests, with the one recording host (support/TestHost.h).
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
