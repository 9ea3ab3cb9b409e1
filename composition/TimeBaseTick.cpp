// The time base: every 100 ms tick advances the tick counters and runs the firmware's
// one-second step on every tenth tick, whether the instrument is powered or not.
#include "composition/TimeBaseTick.h"

#include "composition/HomePage.h"
#include "display/Page.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/AltitudeEncoder.h"
#include "instrument/Engine.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/EfisSetup.h"

namespace {
constexpr uint8_t Scanning = 1;
constexpr int MaxChannels = ThermocoupleCount;

// The dwell of a scanned channel; an index from a recalled file outside the table
// takes its first entry.
uint8_t ScanDwell(uint8_t index) {
  return ScanDwellTable[index < ScanDwellCount ? index : 0];
}

// The channel counts, limited to the thermocouple channels that exist.
int EgtCount() {
  return Settings.EgtChannels < MaxChannels ? Settings.EgtChannels : MaxChannels;
}
int ChtCount() {
  const int room = MaxChannels - EgtCount();
  return Settings.ChtChannels < room ? Settings.ChtChannels : room;
}

// One step of a scanning group's dwell; true when the dwell ran out.
bool DwellDone(uint8_t& dwell, uint8_t scanTime) {
  dwell += 1;
  if (dwell < ScanDwell(scanTime)) return false;
  dwell = 0;
  return true;
}

// Counts a timer reading hours:minutes down by one minute, stopping at 0:0.
void CountDownMinute(uint16_t& hours, uint8_t& minutes) {
  if (hours == 0 && minutes == 0) return;
  if (minutes != 0) {
    minutes -= 1;
  } else {
    hours -= 1;
    minutes = 59;
  }
}

// The EGT/CHT scan of the screen shown, as its row of the ring says.
void StepEngineScan() {
  const int egt = EgtCount();
  const int cht = ChtCount();
  const EngineScan scan = EngineScanOf(HomeScreenIndex);
  if (scan == EngineScan::Alternating) {
    if (EngineBarGroup == 0) {
      if (Settings.EgtMode == Scanning) {
        if (DwellDone(EgtScanDwell, Settings.EgtScanTime)) {
          if (EgtScanChannel < egt - 1) {
            EgtScanChannel += 1;
          } else {
            EgtScanChannel = 0;
            ChtScanChannel = static_cast<uint8_t>(egt);
            EngineBarGroup = 1;
          }
        }
      } else if (++EngineScanHold >= 5) {
        EngineScanHold = 0;
        EngineBarGroup = 1;
      }
    } else {
      if (Settings.ChtMode == Scanning) {
        if (DwellDone(ChtScanDwell, Settings.ChtScanTime)) {
          if (ChtScanChannel < egt) ChtScanChannel = static_cast<uint8_t>(egt);
          if (ChtScanChannel < egt + cht - 1) {
            ChtScanChannel += 1;
          } else {
            ChtScanChannel = static_cast<uint8_t>(egt);
            EngineBarGroup = 0;
          }
        }
      } else if (++EngineScanHold >= 5) {
        EngineScanHold = 0;
        EngineBarGroup = 0;
      }
    }
  } else if (scan == EngineScan::BothGroups) {
    if (Settings.EgtMode == Scanning && DwellDone(EgtScanDwell, Settings.EgtScanTime))
      EgtScanChannel = EgtScanChannel < egt - 1 ? EgtScanChannel + 1 : 0;
    if (Settings.ChtMode == Scanning && DwellDone(ChtScanDwell, Settings.ChtScanTime)) {
      if (ChtScanChannel < egt) ChtScanChannel = static_cast<uint8_t>(egt);
      ChtScanChannel = ChtScanChannel < egt + cht - 1 ? ChtScanChannel + 1 : egt;
    }
  }
}

void CountHourMeters() {
  if (EngineUnitPresent == 1 && static_cast<uint32_t>(Rpm1) >= Settings.HobbsMinimumRpm) {
    if (++HobbsSecondCounter > 35) {
      HobbsSecondCounter = 0;
      if (++HobbsHundredths > 99) {
        HobbsHundredths = 0;
        if (HobbsHours < 10000) HobbsHours += 1;
      }
    }
    if (++MaintenanceSecondCounter > 59) {
      MaintenanceSecondCounter = 0;
      CountDownMinute(MaintenanceHours, MaintenanceMinutes);
    }
  }
  if (Airspeed >= Settings.FlightDetectMinAsi) {
    if (++AirframeSecondCounter > 59) {
      AirframeSecondCounter = 0;
      CountDownMinute(AirframeHours, AirframeMinutes);
      OnAirframeTimerChanged();
    }
  }
}

// Every tenth tick. The altitude encoder's sentence built one step earlier (empty the first
// time) goes out on its serial line.
void OneSecondStep(void (*serialLine)(const char* sentence)) {
  if (PopupACountdown != 0) PopupACountdown -= 1;
  if (PopupBCountdown != 0) PopupBCountdown -= 1;
  StepEngineScan();
  SlowBlinkCounter += 1;
  if (SlowBlinkCounter >= 1 && SlowBlinkCounter <= 3)
    SlowBlink = 1;
  else if (SlowBlinkCounter >= 4 && SlowBlinkCounter <= 7)
    SlowBlink = 0;
  else if (SlowBlinkCounter >= 8)
    SlowBlinkCounter = 0;
  if (Settings.AltitudeSerialOutput == 1) serialLine(AltitudeSentence);
  if (TimerShown == 1 && TimerRunning == 1) {
    if (TimerCountUp == 1)
      TimerValue += 1;
    else if (TimerValue != 0)
      TimerValue -= 1;
  }
  if (CompassTimeout != 0)
    CompassTimeout -= 1;
  else
    CompassValid = 0;
  if (StartupHold != 0) StartupHold -= 1;
  if (Settings.AltitudeSerialOutput == 1)
    BuildAltitudeSentence(CurrentPage == ShowEncoderTestPage ? &EncoderTestAltitude : nullptr);
  CountHourMeters();
}

} // namespace

void TickTimeBase(void (*serialLine)(const char* sentence)) {
  TickCount += 1;
  if (CommandTimeout != 0) CommandTimeout -= 1;
  if (BlinkDivider++ == 10) {
    BlinkDivider = 0;
    BlinkPhase ^= 1;
  }
  if (SlowTickDivider++ == 9) {
    SlowTickDivider = 0;
    OneSecondStep(serialLine);
  }
}
