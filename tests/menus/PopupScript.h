// Pop-ups from power-on through the headless driver. A script mixes driver lines with
// actions that run between passes, where the driver would read its next line: a setting
// changed as a setup page would change it, or a check of the frame just presented.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "instrument/StoreHooks.h"
#include "screens/AlarmOverlay.h"
#include "support/InstrumentFixture.h"
#include "support/ScratchCard.h"
#include "tools/headless/HeadlessDriver.h"

class PopupScript : public ::testing::Test {
public:
  struct Step {
    std::string text;
    std::function<void()> action;
  };

  PopupScript() {
    ClearStoreHookCalls();
    PendingKey = 0;
    PopupBCountdown = 0;
    AlarmShown = 0;
  }

  // After power-on past the start-up screens: `before` (settings as a setup page would
  // leave them) runs first, then the steps.
  PopupScript& Start(std::function<void()> before = nullptr) {
    steps_.clear();
    Line(QuietBarsScript() + "on\nkey 1\nframes 1\nkey 1\nframes 1\nkey 1\nframes 1\nframes " +
         std::to_string(SettlePasses));
    Then([before] {
      if (before) before();
      ClearStoreHookCalls();
    });
    return Frames(1);
  }
  PopupScript& Line(const std::string& text) {
    steps_.push_back({text + "\n", nullptr});
    return *this;
  }
  // A key, and the passes until the page has handled it and drawn its result.
  PopupScript& Key(int key) { return Line("key " + std::to_string(key)).Frames(2); }
  PopupScript& Keys(std::initializer_list<int> keys) {
    for (int key : keys) Key(key);
    return *this;
  }
  PopupScript& Frames(int n) { return Line("frames " + std::to_string(n)); }
  PopupScript& Ticks(int n) { return Line("tick " + std::to_string(n)); }
  PopupScript& Then(std::function<void()> action) {
    steps_.push_back({"", std::move(action)});
    return *this;
  }
  // Runs the script to its end (the driver then switches the instrument off).
  std::string Run() {
    ScriptBuffer buffer(steps_);
    std::istream in(&buffer);
    std::ostringstream out;
    HeadlessDriver driver(in, out);
    driver.Run();
    steps_.clear();
    return out.str();
  }

  static int CountColour(uint8_t colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += FrameBuffer[x + ScreenWidth * y] == colour;
    return n;
  }
  static std::vector<uint8_t> Reference(const std::function<void()>& draw) {
    std::vector<uint8_t> frame(ScreenBytes, 0);
    uint8_t* saved = FrameBuffer;
    FrameBuffer = frame.data();
    draw();
    FrameBuffer = saved;
    return frame;
  }
  // Every pixel that `draw` lights shows in the frame with the same colour.
  static ::testing::AssertionResult Shows(const std::function<void()>& draw) {
    const std::vector<uint8_t> reference = Reference(draw);
    int lit = 0;
    for (int i = 0; i < ScreenBytes; ++i) {
      if (reference[i] == 0) continue;
      ++lit;
      if (FrameBuffer[i] != reference[i])
        return ::testing::AssertionFailure()
               << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") is "
               << int(FrameBuffer[i]) << ", expected " << int(reference[i]);
    }
    if (lit == 0) return ::testing::AssertionFailure() << "the reference draws nothing";
    return ::testing::AssertionSuccess();
  }
  // The frame equals what `draw` draws into a black frame inside x0..x1, y0..y1.
  static ::testing::AssertionResult RegionShows(const std::function<void()>& draw, int x0, int y0,
                                                int x1, int y1) {
    const std::vector<uint8_t> reference = Reference(draw);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int i = x + ScreenWidth * y;
        if (FrameBuffer[i] != reference[i])
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << int(FrameBuffer[i]) << ", expected "
                 << int(reference[i]);
      }
    return ::testing::AssertionSuccess();
  }

protected:
  ScratchCard card;

private:
  // Hands the driver one line at a time; an action runs when the driver asks for the line
  // after it.
  class ScriptBuffer : public std::streambuf {
  public:
    explicit ScriptBuffer(const std::vector<Step>& steps) : steps_(steps.begin(), steps.end()) {}

  protected:
    int_type underflow() override {
      while (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step.action) {
          step.action();
          continue;
        }
        current_ = std::move(step.text);
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
      }
      return traits_type::eof();
    }

  private:
    std::deque<Step> steps_;
    std::string current_;
  };

  std::vector<Step> steps_;
};
