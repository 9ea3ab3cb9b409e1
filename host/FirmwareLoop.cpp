// The firmware loop: runs inside the "&On" click handler, one pass after another with
// no pause, until a stop request; each pass feeds the inputs, runs the page, and
// presents the frame.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/HostCore.h"
#include "instrument/Alarms.h"
#include "instrument/InstrumentClock.h"
#include "instrument/Measurements.h"
#include "instrument/NavigationMaths.h"
#include "instrument/NmeaSentences.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBase.h"
#include "screens/AlarmOverlay.h"
#include "screens/AttitudeIndicator.h"
#include "composition/HomePage.h"

uint8_t MainLoopStop = 0;
uint32_t SerialNumber = 0;
const float FirmwareVersion = 2.04f;

namespace {
constexpr uint32_t CoAlarmBit = 0x2000;

HostCore* WaitingCore = nullptr; // the core whose host lets the time base run in waits

void WaitThroughHost() {
  if (WaitingCore) WaitingCore->Host().WaitWhileFirmwareWaits();
}
} // namespace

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
  ConnectPages();
  CurrentPage = ShowHomePage;
  PreviousPage = ShowHomePage;
}

void HostCore::FormDestroy() {
  if (FrameBuffer == frame_) FrameBuffer = nullptr;
  delete[] frame_;
  frame_ = nullptr;
}

void HostCore::RequestStop() {
  MainLoopStop = 1;
}

void HostCore::Button1Click() {
  if (inHandler_) {
    // Only one loop ever runs: the running one powers on again.
    restart_ = true;
    return;
  }
  inHandler_ = true;
  PowerOn();
  while (MainLoopStop == 0) {
    RunPass();
    if (restart_) PowerOn();
  }
  inHandler_ = false;
}

void HostCore::PresentAndPump() {
  host_.PresentFrame();
  host_.ProcessMessages();
}

void HostCore::CopyCheckBoxes() {
  if (checked_[5])
    ActiveAlarms |= CoAlarmBit;
  else
    ClearAlarm(CoAlarmBit);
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
    host_.AddMemoLine(line);
  }
}

void HostCore::RunMeasurementProcessors() {
  UpdateMeasurements();
  UpdateAnalogChannels();
}

void HostCore::SetClock() {
  const std::time_t now = host_.ReadClock();
  std::tm utc{};
  gmtime_r(&now, &utc);
  TClockRecord clock{};
  clock.Second = static_cast<uint8_t>(utc.tm_sec > 59 ? 59 : utc.tm_sec);
  clock.Minute = static_cast<uint8_t>(utc.tm_min);
  clock.Hour = static_cast<uint8_t>(utc.tm_hour);
  clock.Day = static_cast<uint8_t>(utc.tm_mday);
  clock.Month = static_cast<uint8_t>(utc.tm_mon + 1);
  clock.Year = static_cast<uint16_t>(utc.tm_year + 1900);
  KeepClocks(clock);
}

void HostCore::RunDeferredDecoders() {
  struct Slot {
    uint8_t& ready;
    void (*parse)();
  };
  const Slot slots[] = {{VpxStatusFrameReady, DecodeVpxVoltages},
                        {VpxChannelFrameReady, DecodeVpxChannels},
                        {RmcReady, ParseRmc},
                        {GgaReady, ParseGga},
                        {GsaReady, ParseGsa},
                        {GsvReady, ParseGsv}};
  for (const Slot& slot : slots) {
    if (slot.ready != 1) continue;
    slot.parse();
    slot.ready = 0;
  }
}

void HostCore::UpdateNavigation() {
  UpdateActiveNavigation();
}

void HostCore::RunPass() {
  ++passes_;
  host_.SetLamp(AlarmShown == 1);
  CopyCheckBoxes();
  CopyAttitude();
  RunMeasurementProcessors();
  if (CurrentPage) CurrentPage();
  SetClock();
  RunDeferredDecoders();
  UpdateNavigation();
  // The home page runs the alarm overlay itself.
  if (CurrentPage != ShowHomePage && AlarmsEnabled == 1) ProcessAlarms();
  PresentAndPump();
}
