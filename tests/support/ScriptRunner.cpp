/*
 * Writes lines of the headless driver's script language and runs them through a fresh
 * HeadlessDriver, returning what it printed. ScriptFeed is a stream buffer that hands the driver
 * one queued block of lines at a time and runs any queued actions when the driver reads past them.
 * ScriptRunner owns the stream and the output buffer, so both must outlive the driver reading
 * them.
 */
#include "support/ScriptRunner.h"

#include "support/InstrumentFixture.h"

namespace script {

std::string PastStartupScreens() {
  std::string lines;
  // Each of the three start-up screens takes key 1 and then one frame.
  for (int screen = 0; screen < 3; ++screen) lines += "key 1\nframes 1\n";
  return lines;
}

std::string PowerOn() {
  return "on\n" + PastStartupScreens();
}

std::string QuietPowerOn(const std::string& bars) {
  // The quiet bars come before power-on, so no alarm starts during start-up.
  return QuietBarsScript() + bars + PowerOn() + Frames(SettlePasses);
}

std::string Key(int key, int frames) {
  return "key " + std::to_string(key) + "\n" + Frames(frames);
}

std::string Keys(std::initializer_list<int> keys, int frames) {
  std::string lines;
  for (int key : keys) lines += Key(key, frames);
  return lines;
}

std::string Repeat(int key, int times, int frames) {
  std::string lines;
  for (int i = 0; i < times; ++i) lines += Key(key, frames);
  return lines;
}

std::string Frames(long count) {
  return "frames " + std::to_string(count) + "\n";
}

std::string Ticks(long count) {
  return "tick " + std::to_string(count) + "\n";
}

} // namespace script

ScriptFeed& ScriptFeed::Add(const std::string& lines) {
  if (lines.empty()) return *this;
  // Empty text queues nothing, so a lines step is never empty and underflow can read its first
  // byte.
  steps_.push_back({lines.back() == '\n' ? lines : lines + "\n", nullptr});
  return *this;
}

ScriptFeed& ScriptFeed::Then(std::function<void()> action) {
  if (action) steps_.push_back({"", std::move(action)});
  return *this;
}

ScriptFeed::int_type ScriptFeed::underflow() {
  while (!steps_.empty()) {
    // Actions run in queue order until a lines step is reached. current_ keeps that step's bytes
    // alive as the get area, and the first byte is returned without being consumed. Once the queue
    // is empty the driver sees end of file.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step.action) {
      step.action();
      continue;
    }
    current_ = std::move(step.lines);
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }
  return traits_type::eof();
}

std::string ScriptRunner::RunStream(std::istream& script) {
  // The previous driver goes before the output buffer is emptied, so nothing it prints lands in
  // the new run's output.
  driver_.reset();
  printed_.str("");
  printed_.clear();
  driver_ = std::make_unique<HeadlessDriver>(script, printed_);
  driver_->Run();
  return printed_.str();
}

std::string ScriptRunner::Run(const std::string& script) {
  script_.str(script);
  script_.clear();
  return RunStream(script_);
}

std::string ScriptRunner::Run(ScriptFeed& feed) {
  driver_.reset(); // it reads the stream replaced here
  feed_ = std::make_unique<std::istream>(&feed);
  return RunStream(*feed_);
}

std::string ScriptRunner::RunToError(const std::string& script) {
  try {
    return Run(script);
  } catch (const ScriptError& e) {
    // Whatever was printed before the failing line is kept ahead of the error text.
    return printed_.str() + "error: " + e.what();
  }
}
