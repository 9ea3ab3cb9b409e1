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
#include "tools/headless/PngShot.h"

// A line the driver cannot carry out; the message names the line and the fault.
class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// " (reason)" for a system call's error, as the card's lines give it; empty for none (0).
std::string WithReason(int error);

// The descriptors behind the driver's streams, by which a shot tells the process's own
// files from a picture's; -1 where a stream has none (a string stream).
struct DriverDescriptors {
  int in = -1;  // standard input, which a shot never writes
  int out = -1; // what `out` writes to: a shot to that file's name goes through `out`
  StandIns standIns = 0;
  int script = -1; // what the script is read from, which a shot never writes: `in`, or a
                   // descriptor of the script's own file
};

class HeadlessDriver : public HostInterface {
public:
  HeadlessDriver(std::istream& script, std::ostream& out, DriverDescriptors descriptors = {});

  // Runs the whole script; throws ScriptError on the first bad line.
  void Run();
  // The script's lines, one a line with what each does (the command table).
  static void PrintCommands(std::ostream& out);
  // The controls that 'bar' and 'check' move, by number, from the window's own tables.
  static void PrintControls(std::ostream& out);

  void PresentFrame() override;
  void ProcessMessages() override;
  void WaitWhileFirmwareWaits() override;
  void SetLamp(bool red) override { lampRed_ = red; }
  void SetCaption(const char* text) override { caption_ = text; }
  void SetLabel(int label, const char* text) override;
  std::time_t ReadClock() override { return static_cast<std::time_t>(clockMs_ / 1000); }

private:
  struct Line;
  struct Command;
  static const std::vector<Command>& Commands();

  // Reads and carries out lines until one lets frames pass or the script ends.
  void ReadLines();
  void Execute(const std::string& text);
  void Tick(long count);
  [[noreturn]] void Fail(const std::string& message) const;
  // Argument `index` of the line as a whole number lo..hi, or the line fails naming `what`.
  long Number(const Line& line, size_t index, long lo, long hi, const char* what) const;
  // What a shot to `name` would write into that the driver reads, "the script's input" or
  // "standard input"; null for none.
  const char* InputNamedBy(const std::string& name) const;
  void Print(const std::string& text);
  // The bytes onto `out`, flushed; false when the stream could not take them.
  bool WriteOut(const std::string& bytes);

  // The actions of the command table, one per line form.
  void On(const Line& line);
  void Off(const Line& line);
  void Key(const Line& line);
  void Bar(const Line& line);
  void Check(const Line& line);
  void TickLine(const Line& line);
  void Clock(const Line& line);
  void Frames(const Line& line);
  void Serial(const Line& line);
  void Shot(const Line& line);
  void PrintLamp(const Line& line);
  void PrintCaption(const Line& line);
  void PrintLabel(const Line& line);
  void PrintMemo(const Line& line);
  void Click(const Line& line);

  std::istream& script_;
  std::ostream& out_;
  DriverDescriptors descriptors_;
  HostCore core_;
  long lineNumber_ = 0;
  bool ended_ = false;
  bool offClicked_ = false; // "off" read inside a pump: give the loop its chance to end
  long framesToPass_ = 0;
  int64_t clockMs_;
  bool lampRed_ = false;
  std::string caption_;
  std::vector<std::string> labels_;
  std::vector<uint8_t> lastFrame_;
  bool framePresented_ = false; // lastFrame_ holds a presented frame, not the zeros of start
};
