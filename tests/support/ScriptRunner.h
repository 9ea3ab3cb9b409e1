// The headless driver's script language run in-process, for tests that act as a user at
// the window would: a script in, the lines it printed out, and the frame it presented last
// left in FrameBuffer for the frame checks. The script helpers below write its lines: the
// start-up skip, key presses, frames and ticks.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "support/FrameChecks.h"
#include "support/ScratchCard.h"
#include "tools/headless/HeadlessDriver.h"

namespace script {

// The keys that pass the three start-up screens (the splash and both expiry boxes): key 1
// on the first frame of each, and the frame it ends. The script goes on at the first frame
// of the page shown after them.
std::string PastStartupScreens();
// "on", then the start-up skip.
std::string PowerOn();
// The sensor bars at quiet positions (no alarm with factory settings), then `bars` (more
// "bar" lines), power-on past the start-up screens, and the frames in which the filtered
// measurements settle: the page shown after power-on, at rest.
std::string QuietPowerOn(const std::string& bars = "");
// A key, then `frames` frames for the page to handle it and draw what follows.
std::string Key(int key, int frames = 2);
// Each key followed by its frames.
std::string Keys(std::initializer_list<int> keys, int frames = 2);
// The same key `times` times.
std::string Repeat(int key, int times, int frames = 2);
std::string Frames(long count);
std::string Ticks(long count);

} // namespace script

// A script handed to the driver one line at a time, with actions between its lines. An
// action runs when the driver asks for the first line after it: where the window
// processes its messages, with the last presented frame in FrameBuffer, so an action can
// check that frame or change settings as a setup page would.
class ScriptFeed : public std::streambuf {
public:
  // Whole lines; a missing last newline is added.
  ScriptFeed& Add(const std::string& lines);
  ScriptFeed& Then(std::function<void()> action);

protected:
  int_type underflow() override;

private:
  struct Step {
    std::string lines;
    std::function<void()> action;
  };
  std::deque<Step> steps_;
  std::string current_;
};

// Runs scripts through a driver of its own. Each run starts a fresh driver (a fresh
// window's host core); the last one stays until the next run or the runner's end, so that
// its last frame can be read after the run.
class ScriptRunner {
public:
  ScriptRunner() = default;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs the script to its end (which switches the instrument off) and returns what it
  // printed; a line the driver cannot carry out throws ScriptError.
  std::string Run(const std::string& script);
  std::string Run(ScriptFeed& feed);
  // As Run, but such a line ends the output as "error: <message>" after what was printed
  // before it.
  std::string RunToError(const std::string& script);

private:
  std::string RunStream(std::istream& script);

  std::istringstream script_;
  std::unique_ptr<std::istream> feed_;
  std::ostringstream printed_;
  std::unique_ptr<HeadlessDriver> driver_;
};

// A test of scripts in a scratch working directory with an empty card (SDCARD/), with the
// frame checks on the last presented frame.
class ScriptTest : public ::testing::Test, protected FrameChecks {
protected:
  ScratchCard card;
  ScriptRunner runner;
};
