// The "&On" handler and the timer, the host's part of them: power-on with its start-up
// screens, then passes until a stop request. Each pass copies the controls into the
// firmware's inputs, runs the firmware's pass and presents the frame; each tick runs the
// firmware's tick. What the firmware does in them is composition/'s.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "composition/FirmwarePass.h"
#include "composition/HomePage.h"
#include "composition/PowerOn.h"
#include "composition/TimeBaseTick.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/CardLetGo.h"
#include "host/HostCore.h"
#include "instrument/Alarms.h"
#include "instrument/InstrumentClock.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/AlarmOverlay.h"
#include "screens/AttitudeIndicator.h"

namespace {
HostCore* WaitingCore = nullptr; // the core whose host lets the time base run in waits
HostCore* ServingCore = nullptr; // the core whose pass or tick runs now

void WaitThroughHost() {
  if (WaitingCore) WaitingCore->Host().WaitWhileFirmwareWaits();
}

// The PC clock, broken down as UTC, for the pass's clock step.
TClockRecord ReadPcClock() {
  const std::time_t now = ServingCore->Host().ReadClock();
  std::tm utc{};
  gmtime_r(&now, &utc);
  TClockRecord clock{};
  clock.Second = static_cast<uint8_t>(utc.tm_sec > 59 ? 59 : utc.tm_sec);
  clock.Minute = static_cast<uint8_t>(utc.tm_min);
  clock.Hour = static_cast<uint8_t>(utc.tm_hour);
  clock.Day = static_cast<uint8_t>(utc.tm_mday);
  clock.Month = static_cast<uint8_t>(utc.tm_mon + 1);
  clock.Year = static_cast<uint16_t>(utc.tm_year + 1900);
  return clock;
}

} // namespace

class HostCore::FirmwareStep {
public:
  explicit FirmwareStep(HostCore& core) : core_(core) { ++core_.firmwareSteps_; }
  ~FirmwareStep() {
    if (--core_.firmwareSteps_ == 0) core_.LetGoOfCardAsked();
  }
  FirmwareStep(const FirmwareStep&) = delete;
  FirmwareStep& operator=(const FirmwareStep&) = delete;

private:
  HostCore& core_;
};

void HostCore::LetGoOfCardBetweenPasses(bool wholly) {
  (wholly ? letGoWholly_ : letGoUnnamed_) = true;
  if (!FirmwareRuns()) LetGoOfCardAsked();
}

void HostCore::LetGoOfCardAsked() {
  const bool wholly = letGoWholly_, unnamed = letGoUnnamed_;
  letGoWholly_ = letGoUnnamed_ = false;
  if (wholly) LetGoOfCard();
  if (unnamed) LetGoOfCardNoLongerNamed();
}

// The altitude encoder's serial line ends in the communications window.
void HostCore::ShowSerialLine(const char* sentence) {
  ServingCore->AddMemoLine(sentence);
}

HostCore::HostCore(HostInterface& host) : host_(host) {
  for (const ScrollBarDesign& d : ScrollBarDesigns) positions_[d.Bar] = d.Position;
  for (const CheckBoxDesign& d : CheckBoxDesigns) checked_[d.Box] = d.Checked;
  WaitingCore = this;
  TimeBaseWaitHook = WaitThroughHost;
}

HostCore::~HostCore() {
  FormDestroy();
  if (WaitingCore == this) {
    WaitingCore = nullptr;
    TimeBaseWaitHook = nullptr;
  }
}

void HostCore::FormCreate() {
  if (!frame_) frame_ = new uint8_t[ScreenBytes]();
  FrameBuffer = frame_;
  InstallHomePage();
}

void HostCore::FormDestroy() {
  if (FrameBuffer == frame_) FrameBuffer = nullptr;
  delete[] frame_;
  frame_ = nullptr;
}

void HostCore::RequestStop() {
  MainLoopStop = 1;
  // The instrument switched off lets go of its card, so that it may be taken out: at once
  // between passes and during the start-up screens, which read nothing from the card.
  LetGoOfCardBetweenPasses(true);
}

void HostCore::Button1Click() {
  if (inHandler_) {
    // Only one loop ever runs: the running one powers on again. The power-on undoes a stop
    // asked for before this click; one asked for after it still ends the loop.
    restart_ = true;
    MainLoopStop = 0;
    return;
  }
  inHandler_ = true;
  PowerOn();
  while (MainLoopStop == 0) {
    RunPass();
    if (restart_) PowerOn();
  }
  inHandler_ = false;
  // Off: what reached the card again since the stop (a diagnostic button in the same
  // pump) is let go of too.
  LetGoOfCardBetweenPasses(true);
}

// The start-up screens take the keys pressed while they show: a key ends the screen that
// shows, and is discarded when the next one starts or, after the last, before the first
// pass.
void HostCore::RunStartupScreens() {
  for (const StartupScreen& screen : StartupScreens)
    if (!screen.shown || screen.shown()) RunStartupScreen(screen.draw, screen.frameLimit);
  PendingKey = 0;
}

void HostCore::RunStartupScreen(void (*draw)(), int frameLimit) {
  if (abortStartup_) return;
  PendingKey = 0;
  int frames = 0;
  do {
    {
      const FirmwareStep step(*this);
      draw();
    }
    ++frames;
    if (PendingKey != 0) return;
    host_.PresentFrame();
    host_.ProcessMessages();
    if (restart_) {
      abortStartup_ = true;
      return;
    }
  } while (frames < frameLimit);
}

void HostCore::PowerOn() {
  do {
    // A first power-on starts with no stop asked for; a restart keeps one asked for after
    // its click, which the instrument's power-on would clear.
    const uint8_t stopAsked = restart_ ? MainLoopStop : 0;
    restart_ = false;
    abortStartup_ = false;

    {
      const FirmwareStep step(*this);
      // The inputs power-on reads; no module powered on before them reads these bars.
      for (int bar : {7, 8, 10, 11}) CopyBarToInput(bar);
      PowerOnInstrument();
      MainLoopStop = stopAsked;
    }
    // Between the start-up screens' frames no card file is being written: the pumps there
    // let go of the card at once.
    RunStartupScreens();
    if (abortStartup_) continue;
    {
      const FirmwareStep step(*this);
      FinishPowerOn();
      CopyBarToInput(24);
      ShowLabel(24, positions_[24]);
      WritePosition(39);
      WritePosition(40);
    }
  } while (restart_);
}

void HostCore::PresentAndPump() {
  host_.PresentFrame();
  host_.ProcessMessages();
}

void HostCore::CopyCheckBoxes() {
  if (checked_[5])
    ActiveAlarms |= AlarmCarbonMonoxide;
  else
    ClearAlarm(AlarmCarbonMonoxide);
  AlarmsEnabled = checked_[7] ? 1 : 0;
  CoUnitFault = checked_[6] ? 0 : 1;
  AhrsValid = checked_[1] ? 1 : 0;
  CompassValid = checked_[2] ? 1 : 0;
  SdCardPresent = checked_[3] ? 1 : 0;
  EngineUnitPresent = checked_[4] ? 1 : 0;
}

void HostCore::CopyAttitude() {
  if (!host_.SerialConnected()) {
    if (Settings.AttitudeSource != 0) return;
    Pitch = SimPitch;
    Bank = SimBank;
    Slip = SimSlip;
    TurnRate = SimTurn;
    return;
  }
  // With the serial port open the attitude stays as it is and is traced.
  const struct {
    const char* label;
    int value;
  } trace[] = {
      {"Pitch:", Pitch}, {"Bank:", Bank}, {"Slip:", Slip}, {"Turn:", TurnRate}, {"GF:", GForceRaw}};
  char line[24];
  for (const auto& t : trace) {
    snprintf(line, sizeof line, "%s%d", t.label, t.value);
    AddMemoLine(line);
  }
}

void HostCore::RunPass() {
  {
    const FirmwareStep step(*this);
    ++passes_;
    host_.SetLamp(AlarmShown == 1);
    CopyCheckBoxes();
    CopyAttitude();
    ServingCore = this;
    RunFirmwarePass(ReadPcClock);
  }
  // The pass has ended: a card let go of from here on is let go of at once.
  PresentAndPump();
}

void HostCore::Timer1Timer() {
  const FirmwareStep step(*this);
  ServingCore = this;
  TickTimeBase(ShowSerialLine);
}
