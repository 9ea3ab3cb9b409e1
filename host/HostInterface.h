// What the host core needs from the program around it: the window, or the headless
// driver. Everything the firmware loop shows or yields goes through here.
#pragma once

#include <cstdint>
#include <ctime>

class HostInterface {
public:
  virtual ~HostInterface() = default;

  // Puts FrameBuffer on the display panel (one presentation: draw, flush, swap).
  virtual void PresentFrame() = 0;
  // Processes every pending window message: clicks, scroll-bar changes, timer ticks.
  virtual void ProcessMessages() = 0;
  // Called while firmware code waits for a countdown of the time base: returns after the
  // time base has had the chance to advance.
  virtual void WaitWhileFirmwareWaits() = 0;

  virtual void SetLamp(bool red) = 0;                     // Shape1: red, else maroon
  virtual void SetCaption(const char* text) = 0;          // the main window's caption
  virtual void SetLabel(int label, const char* text) = 0; // the caption of Label<label>
  // Memo1, the communications window: the host core keeps its lines (HostCore::Memo) and
  // tells the window each change, so a host that only reads the store leaves these alone.
  virtual void AddMemoLine(const char* /*text*/) {} // a line added at the bottom
  virtual void ClearMemo() {}                       // Memo1 emptied

  // The PC clock, read once per pass and taken as UTC.
  virtual std::time_t ReadClock() = 0;
  // Whether the serial port ComPort1 is open (it selects the attitude path of a pass).
  virtual bool SerialConnected() { return false; }
};
