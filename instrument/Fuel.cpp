// Fuel levels, the fuel computer and the fuel-system type.
#include "instrument/Fuel.h"

#include <algorithm>

#include "display/Saturate.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/AnalogInputs.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"

uint16_t Flow1InjectorRaw = 0;
uint32_t FlowPeriod[4] = {};

uint8_t FuelSystemType = 0;
uint16_t Tank1SenderReading = 0;
uint16_t Tank2SenderReading = 0;
uint8_t Tank1SenderFault = 0;
uint8_t Tank2SenderFault = 0;
uint32_t Tank1Filter = 0;
uint16_t Tank1Level = 0;
uint16_t Tank2Level = 0;
uint16_t Flow1Pulses = 0;
uint16_t FuelFlow1 = 0;
uint16_t FuelFlow2 = 0;
int32_t FuelRemaining1 = 0;
int32_t FuelRemaining2 = 0;
uint32_t FuelUsed1 = 0;
uint32_t FuelUsed2 = 0;
uint32_t FuelUsedShown1 = 0;
uint32_t FuelUsedShown2 = 0;
uint16_t FuelRange = 0;
uint16_t FuelEndurance = 0;
int32_t FuelAtWaypoint = 0;
uint32_t FuelTickMark = 0;

namespace {

// The second sender's injector duty (nothing writes it here), tank 2's level filter and
// flow 2's pulses of the last period.
uint16_t Flow2InjectorRaw = 0;
uint32_t Tank2Filter = 0;
uint16_t Flow2Pulses = 0;

constexpr uint8_t TankSender = 0;
constexpr uint8_t TankCalculated = 1;
constexpr uint8_t TankOff = 2;
constexpr uint8_t FlowDifferential = 1;
constexpr uint8_t FlowSummation = 2;

// By FuelSystemType, in the order SelectFuelSystemType derives them.
constexpr TFuelSystem FuelSystems[15] = {
    {FuelFlows::Flow1, FedTanks::Tank1},           // 0: flow 1 feeding tank 1
    {FuelFlows::Flow2, FedTanks::Tank2},           // 1: flow 2 feeding tank 2
    {FuelFlows::None, FedTanks::None},             // 2: tank 1 on its level sender
    {FuelFlows::None, FedTanks::None},             // 3: tank 2 on its level sender
    {FuelFlows::None, FedTanks::None},             // 4: both tanks on level senders
    {FuelFlows::Flow1, FedTanks::None},            // 5: flow 1, no tank
    {FuelFlows::Flow2, FedTanks::None},            // 6: flow 2, no tank
    {FuelFlows::Pair, FedTanks::None},             // 7: two flows DUAL, no tank
    {FuelFlows::Net, FedTanks::None},              // 8: two flows combined, no tank
    {FuelFlows::None, FedTanks::None},             // 9: any other combination
    {FuelFlows::Pair, FedTanks::Both},             // 10: flow 1 to tank 1, flow 2 to tank 2
    {FuelFlows::NetOrSingle, FedTanks::OnSenders}, // 11: one net flow, two tanks
    {FuelFlows::Net, FedTanks::Tank1},             // 12: net flow to tank 1
    {FuelFlows::Net, FedTanks::Tank2},             // 13: net flow to tank 2
    {FuelFlows::Single, FedTanks::Both},           // 14: one flow feeding both tanks
};

bool IsGallonUnit() {
  const uint8_t u = Settings.FuelUnit;
  return u == 1 || u == 3 || u == 5;
}

// Whole litres; otherwise quantities are held in tenths.
bool WholeLitres() {
  return !IsGallonUnit() && Settings.TankLitreResolution == 0;
}

// The level of a tank from its sender reading and its calibration (readings at 0, 20,
// 40, 60, 80 and 100 % of the size), rising or falling.
uint16_t SenderLevel(const TTankSetup& tank, int32_t r) {
  int32_t c[6];
  for (int i = 0; i < 6; ++i) c[i] = tank.Calibration[i];
  const int32_t v = tank.Size;
  const auto between = [&](int j, int32_t offset, int32_t span) -> int32_t {
    return v * (j - 1) * 10 / 50 + (span == 0 ? 0 : (v * 10 / 50) * offset / span);
  };
  int32_t level = 0;
  if (c[0] < c[5]) {
    if (r <= c[0])
      level = 0;
    else if (r >= c[5])
      level = v;
    else
      for (int j = 1; j <= 5; ++j)
        if (r < c[j]) {
          level = between(j, r - c[j - 1], c[j] - c[j - 1]);
          break;
        }
  } else {
    if (r >= c[0])
      level = 0;
    else if (r <= c[5])
      level = v;
    else
      for (int j = 1; j <= 5; ++j)
        if (c[j] < r) {
          level = between(j, c[j - 1] - r, c[j - 1] - c[j]);
          break;
        }
  }
  return Saturate<uint16_t>(level);
}

uint32_t FilterLevelReading(uint32_t& state, uint32_t raw, uint8_t filter) {
  switch (filter) {
  case 0:
    return raw;
  case 1:
    state = (2 * raw + state) / 2;
    return state / 2;
  case 2:
    state = (7 * state + 8 * raw) / 8;
    return state / 8;
  default:
    state = (31 * state + 32 * raw) / 32;
    return state / 32;
  }
}

void UpdateFuelLevel(const TTankSetup& tank, uint8_t mode, uint16_t raw, uint16_t& reading,
                     uint8_t& fault, uint32_t& filter, uint16_t& level, uint32_t alarm) {
  reading = raw;
  fault = 0;
  if (mode == TankSender) {
    if (raw > 4000) fault = 1;
    level = SenderLevel(tank, static_cast<int32_t>(FilterLevelReading(filter, raw, tank.Filter)));
  }
  if (StartupHold) return;
  UpdateAlarm(alarm, mode != TankOff && tank.LowAlarmOn == 1 && level < tank.LowAlarm);
}

uint16_t InjectorPulses(uint16_t duty) {
  uint16_t v = duty > 1000 ? 0 : duty;
  if (Settings.InjectorType == 1) v = static_cast<uint16_t>(1000 - v); // HIGH: inverted
  return v;
}

// 0.1 units per hour from the pulses of one measuring period.
uint16_t FlowRate(uint32_t period, uint16_t pulses, uint32_t k) {
  if (k == 0) return 0;
  return Saturate<uint16_t>(static_cast<int64_t>((360000000u / period) * uint64_t{pulses} / k));
}

// Sender pulses of 1/900 hour (4 seconds) at a flow.
int64_t PulsesPerPeriod(uint32_t k, uint16_t flow) {
  return int64_t{k} * flow / 9000;
}

int32_t ClampRemaining(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX));
}

// The contents of a CALCULATED tank in the tank unit, at most its size.
uint16_t CalculatedLevel(int32_t remaining, uint32_t k, int16_t size) {
  if (k == 0) return 0;
  const int64_t scaled = int64_t{remaining} * (WholeLitres() ? 10 : 100) / k;
  const int32_t level = RoundTenth(Saturate<int32_t>(scaled));
  return Saturate<uint16_t>(std::min<int32_t>(level, size));
}

// Adds `periods` periods of the present flows to the totals and the CALCULATED tanks.
void AccumulateFuel(int64_t periods, uint32_t k1, uint32_t k2) {
  const TSettingsRecord& s = Settings;
  const uint8_t type = FuelSystemType;
  int64_t d1 = PulsesPerPeriod(k1, FuelFlow1) * periods;
  int64_t d2 = PulsesPerPeriod(k2, FuelFlow2) * periods;
  if (type == 14) d1 = d2 = s.Flow1On ? d1 : d2; // one sender feeds both tanks

  if (s.Tank1Mode == TankCalculated) {
    int64_t r = int64_t{FuelRemaining1} - d1;
    if ((type == 11 && s.Tank2Mode == TankSender) || type == 12) {
      const int64_t c = PulsesPerPeriod(k1, FuelFlow2) * periods;
      if (s.FlowMode == FlowDifferential)
        r += c;
      else if (s.FlowMode == FlowSummation)
        r -= c;
    }
    FuelRemaining1 = ClampRemaining(r);
  }

  const int64_t used = IsGallonUnit() ? 10 : 1;
  FuelUsed1 = Saturate<uint32_t>(uint64_t{FuelUsed1} + static_cast<uint64_t>(d1 * used));
  FuelUsed2 = Saturate<uint32_t>(uint64_t{FuelUsed2} + static_cast<uint64_t>(d2 * used));

  if (s.Tank2Mode == TankCalculated) {
    const int64_t c = PulsesPerPeriod(k2, FuelFlow1) * periods;
    int64_t r = FuelRemaining2;
    const bool differential = s.FlowMode == FlowDifferential;
    const bool summation = s.FlowMode == FlowSummation;
    if (type == 11 && s.Tank1Mode == TankSender && (differential || summation))
      r = differential ? r + d2 - c : r - d2 - c;
    else if (type == 13 && (differential || summation))
      r = differential ? r - c + d2 : r - c - d2;
    else
      r -= d2;
    FuelRemaining2 = ClampRemaining(r);
  }
}

// The flow f and the quantity q of the range computation for the fuel-system type.
void RangeInputs(int64_t& f, int64_t& q) {
  const TSettingsRecord& s = Settings;
  const TFuelSystem& system = FuelSystemOf(FuelSystemType);
  const int64_t f1 = FuelFlow1, f2 = FuelFlow2;
  const int64_t t1 = s.Tank1AddToRange == 1 ? Tank1Level : 0;
  const int64_t t2 = s.Tank2AddToRange == 1 ? Tank2Level : 0;
  const int64_t netOfTwo = s.FlowMode == FlowDifferential ? f1 - f2 : f1 + f2;
  const int64_t single = s.Flow1On ? f1 : f2;
  f = q = 0;
  if (system.Feeds == FedTanks::None) return; // no flow or no quantity for a range
  switch (system.Flows) {
  case FuelFlows::Flow1:
    f = f1;
    break;
  case FuelFlows::Flow2:
    f = f2;
    break;
  case FuelFlows::Pair:
    f = f1 + f2;
    break;
  case FuelFlows::Net:
    f = netOfTwo;
    break;
  case FuelFlows::NetOrSingle:
    f = s.Flow1On && s.Flow2On ? netOfTwo : single;
    break;
  case FuelFlows::Single:
    f = single;
    break;
  case FuelFlows::None:
    break;
  }
  switch (system.Feeds) {
  case FedTanks::Tank1:
    q = t1;
    break;
  case FedTanks::Tank2:
    q = t2;
    break;
  case FedTanks::Both:
    q = t1 + t2;
    break;
  case FedTanks::OnSenders:
    if (s.Tank1Mode == TankSender && s.Tank2Mode == TankSender)
      q = t1 + t2;
    else
      q = s.Tank1Mode == TankCalculated ? t2 : t1;
    break;
  case FedTanks::None:
    break;
  }
  if (f < 0) f = 0;
}

// mph into the distance unit of the fuel unit (0, 1 statute, 2, 3 nautical, 4, 5 km).
int64_t SpeedInFuelUnit(int64_t mph) {
  switch (Settings.FuelUnit) {
  case 2:
  case 3:
    return mph * 8689 / 10000;
  case 4:
  case 5:
    return mph * 1609 / 1000;
  default:
    return mph;
  }
}

// km into the distance unit of the fuel unit.
int64_t DistanceInFuelUnit(uint32_t km) {
  switch (Settings.FuelUnit) {
  case 2:
  case 3:
    return static_cast<int64_t>(km * 0.5399);
  case 4:
  case 5:
    return km;
  default:
    return static_cast<int64_t>(km * 0.6214);
  }
}

void UpdateRangeAndEndurance() {
  int64_t f, q;
  RangeInputs(f, q);
  const bool gps = Settings.FuelSpeedSource == 1 && GpsValid == 1;
  const int64_t s = SpeedInFuelUnit(gps ? Gps.GroundSpeedMph : TrueAirspeedMph);
  const bool whole = WholeLitres();
  if (q == 0) {
    FuelRange = FuelEndurance = 0;
  } else if (f == 0) {
    FuelRange = FuelEndurance = 65535; // unknown
  } else if (whole) {
    FuelRange = Saturate<uint16_t>(s * q * 10 / f);
    FuelEndurance = Saturate<uint16_t>(q * 600 / f);
  } else {
    FuelRange = Saturate<uint16_t>(s * q / f);
    FuelEndurance = Saturate<uint16_t>(q * 60 / f);
  }
  if (NavActive == 1 && s != 0) {
    // Hundredths of an hour to the destination, then the fuel in the tank unit.
    const int64_t hours100 = DistanceInFuelUnit(TargetDistance) * 100 / s;
    FuelAtWaypoint = Saturate<int32_t>(q - hours100 * f / (whole ? 1000 : 100));
  }
}

template <typename T> bool Assign(T& target, T value) {
  const bool changed = target != value;
  target = value;
  return changed;
}

} // namespace

uint32_t ScaleFuelFactor(uint32_t k) {
  uint64_t v = k;
  if (Settings.FuelSenderMode == 1) v *= 10;
  if (IsGallonUnit()) v = v * 37854 / 10000;
  return Saturate<uint32_t>(v);
}

void StartFuelClock() {
  FuelTickMark = TickCount;
}

const TFuelSystem& FuelSystemOf(uint8_t type) {
  return FuelSystems[type < 15 ? type : 9];
}

bool FlowFeedsTank(uint8_t type) {
  return FuelSystemOf(type).Feeds != FedTanks::None;
}

void SelectFuelSystemType() {
  TSettingsRecord& s = Settings;
  const bool f1 = s.Flow1On != 0, f2 = s.Flow2On != 0;
  const uint8_t t1 = s.Tank1Mode, t2 = s.Tank2Mode;
  const bool dual = s.FlowMode == 0;
  uint8_t type = 9;
  if (!f1 && !f2) {
    if (t1 == TankSender && t2 == TankSender)
      type = 4;
    else if (t1 == TankSender && t2 == TankOff)
      type = 2;
    else if (t1 == TankOff && t2 == TankSender)
      type = 3;
  } else if (t1 == TankOff && t2 == TankOff) {
    type = f1 && f2 ? (dual ? 7 : 8) : (f1 ? 5 : 6);
    s.TankLitreResolution = 0;
  } else if (f1 && f2) {
    if (t1 < TankOff && t2 < TankOff)
      type = dual ? 10 : 11;
    else if (t1 < TankOff && t2 == TankOff)
      type = dual ? 9 : 12;
    else if (t1 == TankOff && t2 < TankOff)
      type = dual ? 9 : 13;
  } else if (t1 < TankOff && t2 < TankOff) {
    if (t1 == TankSender && t2 == TankSender) {
      type = 11;
    } else {
      type = 14;
      if (f1)
        s.Flow2KFactor = s.Flow1KFactor;
      else
        s.Flow1KFactor = s.Flow2KFactor;
    }
  } else if (f1 && t1 < TankOff) {
    type = 0;
  } else if (f2 && t2 < TankOff) {
    type = 1;
  }
  if (t1 == TankCalculated && t2 == TankCalculated) type = 9;
  FuelSystemType = type;
}

void UpdateFuelLevel1() {
  UpdateFuelLevel(Settings.Tank1, Settings.Tank1Mode, Tank1Raw, Tank1SenderReading,
                  Tank1SenderFault, Tank1Filter, Tank1Level, AlarmTank1Low);
}

void UpdateFuelLevel2() {
  UpdateFuelLevel(Settings.Tank2, Settings.Tank2Mode, Tank2Raw, Tank2SenderReading,
                  Tank2SenderFault, Tank2Filter, Tank2Level, AlarmTank2Low);
}

void UpdateFuelComputer() {
  const TSettingsRecord& s = Settings;
  const uint32_t k1 = ScaleFuelFactor(s.Flow1KFactor);
  const uint32_t k2 = ScaleFuelFactor(s.Flow2KFactor);

  if (s.FuelSenderMode == 1) {
    Flow1Pulses = InjectorPulses(Flow1InjectorRaw);
    Flow2Pulses = InjectorPulses(Flow2InjectorRaw);
  } else {
    Flow1Pulses = Flow1Raw;
    Flow2Pulses = Flow2Raw;
  }

  const uint32_t period = FlowPeriod[0];
  if (period == 0 || period >= 100000) {
    FuelFlow1 = FuelFlow2 = 0;
  } else {
    FuelFlow1 = FlowRate(period, Flow1Pulses, k1);
    FuelFlow2 = FlowRate(period, Flow2Pulses, k2);
  }

  // The totals assume one step per 4 seconds: take every whole period that passed
  // since the last one, at the present flow.
  const uint32_t due = (TickCount - FuelTickMark) / FuelPeriodTicks;
  if (due != 0) {
    FuelTickMark += due * FuelPeriodTicks;
    AccumulateFuel(due, k1, k2);
  }

  bool changed = false;
  if (s.Tank1Mode == TankCalculated)
    changed |= Assign(Tank1Level, CalculatedLevel(FuelRemaining1, k1, s.Tank1.Size));
  if (s.Tank2Mode == TankCalculated)
    changed |= Assign(Tank2Level, CalculatedLevel(FuelRemaining2, k2, s.Tank2.Size));
  changed |= Assign(FuelUsedShown1, k1 == 0 ? 0u : FuelUsed1 / k1);
  changed |= Assign(FuelUsedShown2, k2 == 0 ? 0u : FuelUsed2 / k2);

  UpdateRangeAndEndurance();
  if (changed) OnFuelDataChanged();
}

void PowerOnFuel() {
  FuelUsed1 = FuelUsed2 = 0;
  FuelRemaining1 = FuelRemaining2 = 0;
  SelectFuelSystemType();
  for (uint32_t& period : FlowPeriod) period = 10000;
  StartFuelClock();
}

void ResetFuel() {
  Flow1InjectorRaw = Flow2InjectorRaw = 0;
  for (uint32_t& period : FlowPeriod) period = 0;
  FuelSystemType = 0;
  Tank1SenderReading = Tank2SenderReading = 0;
  Tank1SenderFault = Tank2SenderFault = 0;
  Tank1Filter = Tank2Filter = 0;
  Tank1Level = Tank2Level = 0;
  Flow1Pulses = Flow2Pulses = 0;
  FuelFlow1 = FuelFlow2 = 0;
  FuelRemaining1 = FuelRemaining2 = 0;
  FuelUsed1 = FuelUsed2 = 0;
  FuelUsedShown1 = FuelUsedShown2 = 0;
  FuelRange = FuelEndurance = 0;
  FuelAtWaypoint = 0;
  FuelTickMark = 0;
}
