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

class InstrumentTest : public ::testing::Test {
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

  uint8_t Pixel(int x, int y) const { return FrameBuffer[x + ScreenWidth * y]; }
  // Runs draw into a zeroed frame and returns it; FrameBuffer is restored afterwards.
  static std::vector<uint8_t> Reference(const std::function<void()>& draw);
  // Every pixel that `draw` lights shows in the frame with the same colour.
  ::testing::AssertionResult Shows(const std::function<void()>& draw) const;
  // The frame equals the reference inside x0..x1, y0..y1.
  ::testing::AssertionResult RegionMatches(const std::vector<uint8_t>& reference, int x0, int y0,
                                           int x1, int y1) const;
  int CountColour(uint8_t colour, int x0, int y0, int x1, int y1) const;

  ScratchCard card;
  TestHost host;
  HostCore core;
};
