// A powered instrument for tests of pages: the host core without a window, powered on
// past its start-up screens, then driven pass by pass with key clicks the way a user
// would, with checks of what the frame shows against what the display kit draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "display/FrameBuffer.h"
#include "host/HostCore.h"
#include "support/FrameChecks.h"
#include "support/ScratchCard.h"
#include "support/TestHost.h"

// Sensor bar positions at which the factory settings raise no alarm (the bars' design
// positions of 0 read as low volts, OAT, MAP, analog inputs and fuel pressure), and the
// same as lines of a headless-driver script.
struct QuietBar {
  int bar;
  int32_t position;
};
extern const QuietBar QuietBars[7];
void MoveBarsToQuietPositions(HostCore& core);
std::string QuietBarsScript();
// Measurement passes after which the filtered readings have settled on the bars.
constexpr int SettlePasses = 30;

// The frame checks (support/FrameChecks.h) read the frame the core draws into.
class InstrumentTest : public ::testing::Test, protected FrameChecks {
protected:
  InstrumentTest();
  ~InstrumentTest() override;

  // "&On" with a key on each start-up screen, the bars at quiet positions and the
  // measurements settled on them; returns with the instrument on the page it shows after
  // power-on (the home page for a fresh window), before its first pass.
  void PowerOn();
  // Passes of the firmware loop.
  void Pass(int count = 1);
  // A key clicked between two passes, then the pass that handles it.
  void Key(int key);
  void Keys(std::initializer_list<int> keys);

  ScratchCard card;
  TestHost host;
  HostCore core;
};
