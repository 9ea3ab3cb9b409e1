// Engine speed, manifold pressure, cold junction and thermocouple channels.
#include "instrument/Engine.h"

#include <algorithm>

#include "display/Saturate.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/AnalogInputs.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/MinMax.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/ThermocoupleTables.h"

int32_t Rpm1 = 0;
int32_t Rpm1Percent = 0;
uint16_t MapRawCopy = 0;
int16_t MapMb = 0;
int16_t Map = 0;
uint16_t CjcRawCopy = 0;
int16_t CjcTemperature = 0;
int16_t EgtCht[EngineChannelCount] = {};
int16_t EgtChtCelsius[EngineChannelCount] = {};
int16_t EgtReference[EngineChannelCount] = {};
int16_t EgtDelta[EngineChannelCount] = {};
// 0 until a channel drops past its lean margin; TrackLeanPeak then stores the current
// LeanPeakCounter, and a channel with an order of 1 or more keeps its reference fixed.
int16_t EgtPeakOrder[EngineChannelCount] = {};
uint8_t LeanPeakCounter = 0;
// 0 after ResetEngine and with 0 pulses per revolution, so UpdateRpm reads 0 rpm until
// ComputeRpmConstant gives a value.
uint32_t RpmConversionConstant = 0;
// Held at 2 or 4 times the filtered value depending on MapFilter, so the integer averaging keeps a
// fraction.
int32_t MapFilterState = 0;
uint8_t LeanMode = 0;
uint8_t CruiseMode = 0;

namespace {

struct ThermocoupleTable {
  const TThermocoupleHeader& Header;
  const int32_t* Values;
};

// Every code other than J and E selects the K table.
ThermocoupleTable SelectTable(uint8_t probe) {
  switch (probe) {
  case ProbeJ:
    return {ThermocoupleHeaderJ, ThermocoupleTableJ};
  case ProbeE:
    return {ThermocoupleHeaderE, ThermocoupleTableE};
  default:
    return {ThermocoupleHeaderK, ThermocoupleTableK};
  }
}

// The line through the table values i and i + 1, in float.
struct Segment {
  float Slope;
  float Intercept;
};

Segment SegmentLine(const ThermocoupleTable& table, int i) {
  const int32_t t0 = table.Header.FirstCelsius / 10;
  const int32_t d = table.Header.Step;
  const float slope = static_cast<float>(table.Values[i + 1] - table.Values[i]) / d;
  // Entry i sits at t0 + i x Step and the intercept puts entry i + 1 on the line; with t0 0, Step
  // 10 and entries 400 and 800 at i = 0, the slope is 40 and the intercept 800 - 40 x 10 = 400.
  const float intercept =
      static_cast<float>(table.Values[i + 1]) - slope * static_cast<float>(t0 + (i + 1) * d);
  return {slope, intercept};
}

// Bit 7: an EGT or CHT below -100 or at or above its limit. Channels past the twelfth
// (a recalled EgtChannels + ChtChannels above 12) do not exist and are not looked at.
bool EgtChtAlarmCondition() {
  const int egtEnd = std::min<int>(Settings.EgtChannels, EngineChannelCount);
  const int chtEnd = std::min<int>(Settings.EgtChannels + Settings.ChtChannels, EngineChannelCount);
  if (Settings.EgtHighAlarmOn == 1) {
    for (int i = 0; i < egtEnd; ++i)
      if (EgtCht[i] < -100 || EgtCht[i] >= Settings.EgtHighAlarm) return true;
  }
  if (Settings.ChtHighAlarmOn == 1) {
    for (int i = egtEnd; i < chtEnd; ++i)
      if (EgtCht[i] < -100 || EgtCht[i] >= Settings.ChtHighAlarm) return true;
  }
  return false;
}

void TrackLeanPeak(int k, int16_t margin) {
  // With margin 10: reference 1450 and reading 1440 give delta -10 and 1440 <= 1440, so an
  // unordered channel takes the current counter as its order and the counter advances.
  if (EgtCht[k] < EgtReference[k]) {
    EgtDelta[k] = static_cast<int16_t>(EgtCht[k] - EgtReference[k]);
    if (EgtCht[k] <= EgtReference[k] - margin && EgtPeakOrder[k] == 0) {
      EgtPeakOrder[k] = LeanPeakCounter;
      ++LeanPeakCounter;
    }
  } else if (EgtPeakOrder[k] < 1) {
    EgtReference[k] = EgtCht[k]; // still rising: the reference follows the reading
    EgtDelta[k] = 0;
  } else {
    EgtDelta[k] = static_cast<int16_t>(EgtCht[k] - EgtReference[k]);
  }
}

} // namespace

void ComputeRpmConstant() {
  const uint16_t pulses = Settings.Rpm1PulsesPerRev;
  // The division comes first: 2 pulses give 3000 x 15586 = 46,758,000, while 7 pulses drop the
  // remainder of 6000 / 7.
  RpmConversionConstant = pulses == 0 ? 0 : (6000u / pulses) * 15586u;
}

void PowerOnEngine() {
  ComputeRpmConstant();
}

void ResetEngine() {
  Rpm1 = Rpm1Percent = 0;
  MapRawCopy = 0;
  MapMb = Map = 0;
  CjcRawCopy = 0;
  CjcTemperature = 0;
  for (int k = 0; k < EngineChannelCount; ++k)
    EgtCht[k] = EgtChtCelsius[k] = EgtReference[k] = EgtDelta[k] = EgtPeakOrder[k] = 0;
  LeanPeakCounter = 0;
  RpmConversionConstant = 0;
  MapFilterState = 0;
  LeanMode = CruiseMode = 0;
}

void UpdateRpm() {
  // A raw value above 30000 reads as 0 rpm and leaves Rpm1Percent as it was.
  if (Rpm1Raw > 30000) {
    Rpm1 = 0;
  } else {
    // Raw 0 gives 0 without dividing; constant 46,758,000 with raw 20000 gives 2337.
    uint32_t rpm = Rpm1Raw == 0 ? 0 : RpmConversionConstant / Rpm1Raw;
    if (rpm > 99999) rpm = 99999;
    static constexpr uint32_t Steps[4] = {1, 5, 10, 50};
    const uint32_t s = Settings.Rpm1Resolution < 4 ? Steps[Settings.Rpm1Resolution] : 1;
    // Rounds half up to the step: 2337 with step 10 gives 2340; an unknown resolution code uses
    // step 1. 99999 with step 50 rounds to 100000 and drops to 99950 below.
    rpm = ((rpm + s / 2) / s) * s;
    if (rpm > 99999) rpm -= s; // stays a multiple of the step within five digits
    Rpm1 = static_cast<int32_t>(rpm);
    const uint32_t full = Settings.Rpm1At100Percent;
    // With 2700 as 100 percent, 2340 rpm gives 234000 / 2700 = 86, truncated.
    Rpm1Percent = full == 0 ? 0 : static_cast<int32_t>(int64_t{Rpm1} * 100 / full);
  }
  // During StartupHold the readings still update but the maximum and the alarm are left alone.
  if (StartupHold) return;
  RaiseMax(MinMax.MaxRpm1, Rpm1);
  const int64_t rpm = Rpm1;
  // Display mode 2 keeps the RPM alarm off whatever the limits.
  UpdateAlarm(AlarmRpm1, Settings.Rpm1DisplayMode != 2 &&
                             ((Settings.Rpm1LowAlarmOn == 1 && rpm < Settings.Rpm1LowAlarm) ||
                              (Settings.Rpm1HighAlarmOn == 1 && rpm > Settings.Rpm1HighAlarm)));
}

void UpdateMap() {
  MapRawCopy = MapRaw;
  int32_t v = MapRaw + Calibration.MapCalibration;
  // Below 168 after calibration MapMb is 0 and the filter state is kept, so filtering resumes from
  // it.
  if (v < 168) {
    MapMb = 0;
  } else {
    v += 180;
    switch (Settings.MapFilter) {
    case 1:
      // From state 0, v 500 gives state 500 and output 250, then 750 and 375, settling at 1000 and
      // 500; filter 2 keeps four times the value and moves a quarter of the way each pass.
      MapFilterState = (2 * v + MapFilterState) / 2;
      v = MapFilterState / 2;
      break;
    case 2:
      MapFilterState = (3 * MapFilterState + 4 * v) / 4;
      v = MapFilterState / 4;
      break;
    default:
      break;
    }
    // Raw 400 with calibration 0 gives 580 and 58000 / 163 = 355, saturated to int16.
    MapMb = Saturate<int16_t>(v * 100 / 163);
  }
  // Any MapUnit other than 0 scales MapMb by 100000 / 338638: 1000 gives 295, truncated.
  Map = Settings.MapUnit == 0 ? MapMb : static_cast<int16_t>(MapMb * 100000 / 338638);
  if (StartupHold) return;
  RaiseMax(MinMax.MaxMap, Map);
  LowerMin(MinMax.MinMap, Map);
  UpdateAlarm(AlarmMap, Settings.MapDisplay == 1 &&
                            ((Map < Settings.MapLowAlarm && Settings.MapLowAlarmOn == 1) ||
                             (Map > Settings.MapHighAlarm && Settings.MapHighAlarmOn == 1)));
}

void UpdateColdJunction() {
  CjcRawCopy = CjcRaw;
  // Raw 2400 gives 2928000 / 10000 = 292, then 19.
  CjcTemperature = static_cast<int16_t>(CjcRaw * 1220 / 10000 - 273);
}

int32_t ComputeCjcMicrovolts(int32_t temperature, uint8_t probe) {
  const ThermocoupleTable table = SelectTable(probe);
  const int32_t t0 = table.Header.FirstCelsius / 10;
  const int32_t d = table.Header.Step;
  const int last = table.Header.SegmentCount - 2; // the table's last segment is never used
  // The first segment whose ends enclose the temperature; beyond the table the
  // segment before the last extrapolates.
  int i = temperature <= t0 ? 0 : (temperature - t0 - 1) / d;
  // With t0 0 and Step 10, 20 gives segment 1, which ends at 20, and 21 gives segment 2;
  // temperatures at or below t0 use segment 0.
  if (i > last) i = last;
  const Segment line = SegmentLine(table, i);
  return static_cast<int32_t>(line.Slope * static_cast<float>(temperature) + line.Intercept);
}

int32_t ComputeThermocoupleTemperature(int32_t microvolts, uint8_t probe) {
  // The probe's own cold-junction voltage at CjcTemperature is added before the table is searched.
  const int32_t v = microvolts + ComputeCjcMicrovolts(CjcTemperature, probe);
  const ThermocoupleTable table = SelectTable(probe);
  const int last = table.Header.SegmentCount - 2;
  // Without an enclosing pair a negative voltage uses segment 0 and any other the last used
  // segment, both extrapolating; the result is degrees times 10.
  int i = v < 0 ? 0 : last;
  for (int j = 0; j <= last; ++j) {
    if (table.Values[j] <= v && v <= table.Values[j + 1]) {
      i = j;
      break;
    }
  }
  const Segment line = SegmentLine(table, i);
  return static_cast<int32_t>((static_cast<float>(v) - line.Intercept) / line.Slope * 10.0);
}

void UpdateThermocouple(uint8_t channel) {
  if (channel >= EngineChannelCount) return;
  const int k = channel;
  const int egtChannels = Settings.EgtChannels;
  const int chtChannels = Settings.ChtChannels;
  const bool isCht = k >= egtChannels && k < egtChannels + chtChannels;

  int16_t celsius;
  if (Settings.ChtProbe == ProbeNtc && isCht) {
    // The first NTC head reads analog input 3 through setup 2, the second only with exactly two
    // heads; TempChannelPtr is set first because LookupChtCurve reads its setup there.
    if (k == egtChannels) {
      TempChannelPtr = &Settings.AnalogTempSetup[2];
      celsius = LookupChtCurve(AnalogInput3Raw);
    } else if (k == egtChannels + 1 && chtChannels == 2) {
      TempChannelPtr = &Settings.AnalogTempSetup[3];
      celsius = LookupChtCurve(AnalogInput4Raw);
    } else {
      // A further NTC head keeps its temperature; converting it again from its
      // display value would compound the Fahrenheit conversion on every pass.
      celsius = EgtChtCelsius[k];
    }
  } else {
    // TcRaw goes through the K table as a temperature, minus the K voltage of the cold junction;
    // the probe's table turns the difference into tenths, then whole degrees.
    const int32_t hot = ComputeCjcMicrovolts(TcRaw[k], ProbeK);
    const int32_t cold = ComputeCjcMicrovolts(CjcTemperature, ProbeK);
    const uint8_t probe = k < egtChannels ? Settings.EgtProbe : Settings.ChtProbe;
    celsius = Saturate<int16_t>(ComputeThermocoupleTemperature(hot - cold, probe) / 10);
  }

  EgtChtCelsius[k] = celsius;
  EgtCht[k] = celsius;
  // The lean margin is in display units: 10 in Celsius, 15 in Fahrenheit.
  int16_t margin = 10;
  if (Settings.TemperatureUnit == 1) {
    EgtCht[k] = CelsiusToFahrenheit(celsius);
    margin = 15;
  }

  RaiseMax(MinMax.MaxEgtCht[k], EgtCht[k]); // also while StartupHold is set
  if (!StartupHold) UpdateAlarm(AlarmEgtCht, EgtChtAlarmCondition());

  if (LeanMode == 1 && k < egtChannels) TrackLeanPeak(k, margin);
  // Cruise mode overwrites every channel's delta against its reference, which in this file only
  // lean tracking and reset write.
  if (CruiseMode == 1) EgtDelta[k] = static_cast<int16_t>(EgtCht[k] - EgtReference[k]);
}
