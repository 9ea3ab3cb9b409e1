// The headless driver: a HostInterface without a window. A script, read one line at a
// time where the window would process its messages, acts as the window's controls.
#pragma once

#include <cstdint>
#include <ctime>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/HostCore.h"

// A line the driver cannot carry out; the message names the line and the fault.
class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class HeadlessDriver : public HostInterface {
public:
  HeadlessDriver(std::istream& script, std::ostream& out);

  // Runs the whole script; throws ScriptError on the first bad line.
  void Run();

  void PresentFrame() override;
  void ProcessMessages() override;
  void WaitWhileFirmwareWaits() override;
  void SetLamp(bool red) override { lampRed_ = red; }
  void SetCaption(const char* text) override { caption_ = text; }
  void SetLabel(int label, const char* text) override;
  std::time_t ReadClock() override { return static_cast<std::time_t>(clockMs_ / 1000); }

private:
  // Reads and carries out lines until one lets frames pass or the script ends.
  void ReadLines();
  void Execute(const std::string& line);
  void Tick(long count);
  [[noreturn]] void Fail(const std::string& message) const;

  std::istream& script_;
  std::ostream& out_;
  HostCore core_;
  long lineNumber_ = 0;
  bool ended_ = false;
  bool offClicked_ = false;  // "off" read inside a pump: give the loop its chance to end
  long framesToPass_ = 0;
  int64_t clockMs_;
  bool lampRed_ = false;
  std::string caption_;
  std::vector<std::string> labels_;
  std::vector<uint8_t> lastFrame_;
};
