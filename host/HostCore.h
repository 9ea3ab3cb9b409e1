// The GUI-free simulator host, the hardware layer under the firmware: it copies the
// main window's controls into the firmware's inputs, calls the firmware's power-on, pass
// and tick (composition/), shows the start-up screens and presents each frame. The Qt
// window and the headless driver each own one HostCore and forward their controls'
// events to it; it talks back through HostInterface.
#pragma once

#include <array>
#include <cstdint>

#include "composition/FirmwarePass.h"
#include "composition/PowerOn.h"
#include "host/HostInterface.h"
#include "host/MemoStore.h"

constexpr int ScrollBarCount = 43;
constexpr int CheckBoxCount = 7;
constexpr int KeyCount = 8; // 1..5 soft keys, 6 menu / push, 7 "+", 8 "-"
constexpr int TabCount = 4;

class HostCore {
public:
  explicit HostCore(HostInterface& host);
  ~HostCore();
  HostCore(const HostCore&) = delete;
  HostCore& operator=(const HostCore&) = delete;

  // Window creation: the frame buffer (zeroed) and the home page as the current page.
  void FormCreate();
  // Window destruction: frees the frame buffer.
  void FormDestroy();

  // "&On": power-on, then the firmware loop, returning when the loop stops and the card
  // has been let go of, as the instrument switched off lets go of it. A click while the
  // loop (or power-on) runs restarts power-on inside the running loop.
  void Button1Click();
  // "&Off", File > Exit and closing the window: the pass in progress completes, then the
  // loop ends; the start-up screens showing still run to their ends first. The card is let
  // go of at once, as between passes (the screens read nothing from it): asked for inside
  // a firmware step, when it ends.
  void RequestStop();
  bool Running() const { return inHandler_; }
  // Whether firmware code runs now: a pass, a tick or a step of power-on, inside which the
  // window's event pump runs through the firmware's waits. The card is let go of between
  // them only, so that no write is cut in the middle: asked for while one runs, when it
  // ends; else at once.
  bool FirmwareRuns() const { return firmwareSteps_ > 0; }
  long Passes() const { return passes_; } // passes of the firmware loop since creation

  // Timer1 (every 100 ms): one tick of the time base.
  void Timer1Timer();

  // A scroll bar moved to a position (clamped to its range): its change handler runs.
  void ScrollBarChange(int bar, int32_t position);
  int32_t ScrollBarPosition(int bar) const;
  // "SD Card Mounted" (CheckBox3) cleared takes the card out: it is let go of. Checked
  // again, nothing happens by itself: the next card access decides anew, as at start.
  void SetCheckBox(int box, bool checked);
  bool CheckBoxChecked(int box) const;
  // The working folder's names changed, or may have, or the card folder's watch spoke: once
  // SDCARD no longer names the card folder held, the card is let go of, and the line says
  // why there is no card when SDCARD names none (host/CardLetGo.h). Asks nothing of the
  // card itself.
  void WorkingFolderChanged();
  // A key image or rotary button clicked (1..8): the key waits in PendingKey, unless
  // another key already waits.
  void KeyClick(int key);

  // One pass of the firmware loop (public for tests; Button1Click runs them).
  void RunPass();
  // The power-on sequence with its start-up screens (public for tests).
  void PowerOn();

  // The hidden diagnostics: "Icons" (icon.YMF as byte-array text), "All" (the database
  // listing), "In Long" (the nearest search with a trace), "Internal Memory" (the nearest
  // index) and "Search" (the database header).
  void BitBtn1Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();

  HostInterface& Host() { return host_; }
  // The communications window's lines, as the window and the headless driver show them.
  const MemoStore& Memo() const { return memo_; }

private:
  // A stretch of firmware code (FirmwareRuns); the card let go of during it is let go of
  // when the outermost one ends.
  class FirmwareStep;
  // Lets go of the card wholly, or once SDCARD no longer names it, at once between passes;
  // else when the firmware step running ends.
  void LetGoOfCardBetweenPasses(bool wholly);
  void LetGoOfCardAsked();

  // A line into the communications window: kept in the store, then shown by the host.
  void AddMemoLine(const char* text);
  // TickTimeBase's serial line: the altitude sentence into the serving core's window.
  static void ShowSerialLine(const char* sentence);
  void ClearMemo();
  // The splash and the expired-timer boxes, then the last key discarded.
  void RunStartupScreens();
  // Draws, counts and presents the frames of one start-up screen.
  void RunStartupScreen(void (*draw)(), int frameLimit);
  void PresentAndPump();
  void CopyCheckBoxes();
  void CopyAttitude();
  void ShowLabel(int bar, int32_t value);
  // The position of a bar that feeds one raw input into that input (no label).
  void CopyBarToInput(int bar);
  void RotorChange();
  void HeadingChange();
  void FixChange();
  void VelocityChange(int bar);
  void PositionChange(int bar);
  void WritePosition(int bar); // the bar's value into the position record, then decoded

  HostInterface& host_;
  MemoStore memo_;
  std::array<int32_t, ScrollBarCount + 1> positions_{};
  std::array<bool, CheckBoxCount + 1> checked_{};
  uint8_t* frame_ = nullptr;
  bool inHandler_ = false;
  bool restart_ = false;
  bool abortStartup_ = false;
  long passes_ = 0;
  int firmwareSteps_ = 0;
  bool letGoWholly_ = false;  // asked for during a firmware step: at its end
  bool letGoUnnamed_ = false; // the same, once SDCARD no longer names the card
};

// The captions of the main window's tabs, as the window sets them: "&&" shows one "&".
extern const char* const TabCaptions[TabCount];

// The design of one scroll bar of the main window, in the order of its tab's groups.
struct ScrollBarDesign {
  uint8_t Bar;         // ScrollBar<Bar>
  const char* Caption; // the caption label beside it
  uint8_t Tab;         // its tab, an index of TabCaptions
  const char* Group;   // its group box (nullptr: directly on the tab)
  int32_t Min, Max, Position;
  uint16_t Label; // Label<Label>: the value label
};
extern const ScrollBarDesign ScrollBarDesigns[ScrollBarCount];
const ScrollBarDesign* FindScrollBarDesign(int bar); // nullptr outside 1..43

struct CheckBoxDesign {
  uint8_t Box; // CheckBox<Box>
  const char* Caption;
  uint8_t Tab;
  bool Checked;
};
extern const CheckBoxDesign CheckBoxDesigns[CheckBoxCount];

// The compass filter's history: the last 4 x CompassFilter headings (tenths of a degree),
// the newest first.
constexpr int HeadingHistoryCount = 12;
extern uint16_t HeadingHistory[HeadingHistoryCount];
