// The analog channel processors and the sender-curve lookups.
#include "instrument/AnalogInputs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/Saturate.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/MinMax.h"
#include "instrument/RawInputs.h"
#include "instrument/SenderCurves.h"

// Each channel's raw reading is written by whichever of the pressure, temperature or current
// processors runs for it.
uint16_t AnalogRawAdc[AnalogChannelCount] = {};
int16_t AnalogPressure[AnalogChannelCount] = {};
int16_t AnalogTemperature[AnalogChannelCount] = {};
int16_t AnalogTempCelsius[AnalogChannelCount] = {};
int16_t AnalogCurrentTenths[AnalogChannelCount] = {};
int16_t AnalogCurrentAmps[AnalogChannelCount] = {};
int16_t FuelPressure = 0;
int16_t CurrentTenths = 0;
int16_t CurrentAmps = 0;

// When non-null, each pointer names one setup that replaces every channel's own Settings entry of
// that kind, LookupChtCurve included.
TPressureSenderSetup* PressureChannelPtr = nullptr;
TTempSenderSetup* TempChannelPtr = nullptr;
TCurrentSenderSetup* CurrentChannelPtr = nullptr;

void ResetAnalogInputs() {
  for (int k = 0; k < AnalogChannelCount; ++k) {
    AnalogRawAdc[k] = 0;
    AnalogPressure[k] = AnalogTemperature[k] = AnalogTempCelsius[k] = 0;
    AnalogCurrentTenths[k] = AnalogCurrentAmps[k] = 0;
  }
  FuelPressure = CurrentTenths = CurrentAmps = 0;
  // With the pointers cleared, each channel goes back to its own Settings setup.
  PressureChannelPtr = nullptr;
  TempChannelPtr = nullptr;
  CurrentChannelPtr = nullptr;
}

namespace {

// The 4-20 mA transmitter's readings at 4 and 20 mA.
constexpr int32_t OilChannel4mA = 664, OilChannel20mA = 1852;
// ComputePressure maps these two readings linearly onto the setup's PressureAt4mA and
// PressureAt20mA.
constexpr int32_t General4mA = 556, General20mA = 1780;

// v x num / den with a 64-bit product, truncating toward zero.
int32_t Scale(int32_t v, int64_t num, int64_t den) {
  // The 64-bit product keeps v x num from overflowing before the division.
  return Saturate<int32_t>(v * num / den);
}

// The segment of the curve that holds the reading: rising curves by rule 1, falling
// curves (and every curve when fallingRule is set) by rule 2; -1 when none does.
int FindSegment(const TSenderCurve& curve, int32_t raw, bool fallingRule) {
  // The curve needs at least 2 points, since adc(1) and n - 2 are used. By rule 1, a reading
  // beyond either end uses the end segment. Example with Adc 100, 200, 400: raw 50 gives 0, raw
  // 300 gives 1 and raw 500 gives 1.
  const int n = SenderCurvePointCount(curve);
  const auto adc = [&curve](int i) { return static_cast<int32_t>(curve.Points[i].Adc); };
  if (!fallingRule && adc(0) < adc(1)) {
    if (raw < adc(0)) return 0;
    if (raw > adc(n - 1)) return n - 2;
    for (int j = 0; j <= n - 2; ++j)
      if (adc(j) <= raw && raw <= adc(j + 1)) return j;
  } else {
    // Rule 2 mirrors rule 1 with the comparisons reversed. When rule 2 is applied to a rising
    // curve, every reading falls into one of the two end tests, so the loop is never needed.
    if (raw >= adc(0)) return 0;
    if (raw <= adc(n - 1)) return n - 2;
    for (int j = 0; j <= n - 2; ++j)
      if (adc(j + 1) <= raw && raw <= adc(j)) return j;
  }
  // This is reached only when no pair of neighbours brackets the reading, as on a curve that is
  // not monotonic.
  return -1;
}

// Looks the reading up; false (value untouched) when no segment holds it.
bool LookupCurve(const TSenderCurve& curve, int32_t raw, bool fallingRule, int16_t& value) {
  const int j = FindSegment(curve, raw, fallingRule);
  if (j < 0) return false;
  // The segment's two points are used even for a reading beyond them, so the end segments
  // extrapolate.
  const TSenderPoint a = curve.Points[j];
  const TSenderPoint b = curve.Points[j + 1];
  value = Saturate<int16_t>(InterpolateLinear(a.Adc, b.Adc, a.Value, b.Value, raw));
  return true;
}

// Sender 1, Sender 2 and any unlisted value take the VDO 150 curve. LookupChtCurve reaches this
// even for Sender 2.
const TSenderCurve& TempCurveOf(const TTempSenderSetup& s) {
  switch (s.Sender) {
  case 0:
    return TempCurveNtc;
  case 3:
    return s.UserCurve;
  case 4:
    return TempCurveWestach;
  case 5:
    return TempCurveVdo120;
  default:
    return TempCurveVdo150;
  }
}

const TSenderCurve& UmaCurveOf(const TPressureSenderSetup& s) {
  // A UmaModel of 6 or more uses model 0's entry, and models 0 and 2 share one curve.
  static constexpr uint8_t Curve[6] = {6, 7, 6, 8, 9, 10};
  return PressureCurves[s.UmaModel < 6 ? Curve[s.UmaModel] : Curve[0]];
}

// The VDO curves: general channels [0], [2], [4]; the OIL PRESSURE channel [1], [3], [5].
const TSenderCurve& VdoCurveOf(const TPressureSenderSetup& s, bool oilChannel) {
  // Model 1 on the OIL PRESSURE channel reads PressureCurves[3]; a model above 2 falls back to
  // model 0.
  const int model = s.VdoModel < 3 ? s.VdoModel : 0;
  return PressureCurves[2 * model + (oilChannel ? 1 : 0)];
}

const TSenderCurve& PressureCurveOf(const TPressureSenderSetup& s, bool oilChannel) {
  // Sender 1 is the user curve, 2 is UMA, and any other value is VDO.
  switch (s.Sender) {
  case 1:
    return s.UserCurve;
  case 2:
    return UmaCurveOf(s);
  default:
    return VdoCurveOf(s, oilChannel);
  }
}

// A UMA curve's value in the channel unit: T1EU07 holds 0.1 psi, T1EU70A inHg, the
// others psi.
int32_t ConvertUmaPressure(int32_t p, const TPressureSenderSetup& s) {
  const uint8_t model = s.UmaModel < 6 ? s.UmaModel : 0;
  if (model == 0) {
    switch (s.Unit) {
    case 0:
      return RoundTenth(Scale(p, 100, 145));
    case 1:
      return RoundTenth(p);
    default:
      return p;
    }
  }
  if (model == 3) {
    switch (s.Unit) {
    case 0:
      return RoundTenth(Scale(p, 10000, 2952));
    case 1:
      return RoundTenth(Scale(p, 10000, 2036));
    case 2:
      return RoundTenth(Scale(p, 100000, 2036));
    default:
      return p;
    }
  }
  // For the other models, unit 0 gives p x 1000 / 145 rounded to a tenth: 30 gives 206, then 21.
  // Unit 2 gives p x 10, and any other unit returns p unchanged.
  switch (s.Unit) {
  case 0:
    return RoundTenth(Scale(p, 1000, 145));
  case 2:
    return Scale(p, 10, 1);
  default:
    return p;
  }
}

// A VDO curve's value (0.1 bar) in the channel unit.
int32_t ConvertVdoPressure(int32_t p, const TPressureSenderSetup& s) {
  // Example: p 50 gives 725, rounded to 73, in unit 1, and 7250, rounded to 725, in unit 2.
  switch (s.Unit) {
  case 1:
    return RoundTenth(Scale(p, 145, 10));
  case 2:
    return RoundTenth(Scale(p, 145, 1));
  default:
    return p;
  }
}

// The pressure of a pressure input, before clamping; `measurement` holds the curve
// lookup's result (written by the Lookup* function the caller passes).
int32_t ComputePressure(const TPressureSenderSetup& s, uint16_t raw, bool oilChannel,
                        void (*lookup)(uint8_t), uint8_t channel, const int16_t& measurement) {
  // A UMA sender of SenderType 2 skips the curves altogether. Example: on a general channel, raw
  // 1168 lies midway between 556 and 1780, so it gives the midpoint of the two setup pressures.
  if (s.Sender == 2 && s.SenderType == 2) {
    const int32_t r4 = oilChannel ? OilChannel4mA : General4mA;
    const int32_t r20 = oilChannel ? OilChannel20mA : General20mA;
    return InterpolateLinear(r4, r20, s.PressureAt4mA, s.PressureAt20mA, raw);
  }
  // The lookup writes through the variable that measurement refers to, so measurement is read only
  // after this call.
  lookup(channel);
  if (s.Sender == 1) return measurement;
  if (s.Sender == 2) return ConvertUmaPressure(measurement, s);
  return ConvertVdoPressure(measurement, s);
}

int16_t ClampPressure(int32_t p) {
  return static_cast<int16_t>(std::clamp<int32_t>(p, 0, 999));
}

bool BeyondLimits(int32_t v, int16_t low, uint8_t lowOn, int16_t high, uint8_t highOn) {
  return (v < low && lowOn == 1) || (v > high && highOn == 1);
}

// The zero-corrected current in 0.1 A.
int16_t CurrentTenthsOf(uint16_t raw, uint16_t zero, int16_t gain) {
  // The zero is held at 16 times the raw scale. Example: raw 120 with zero 1600 gives (1920 -
  // 1600) / 16 = 20, which is 2.0 A at gain 1000.
  const int32_t d = (static_cast<int32_t>(raw) * 16 - zero) / 16;
  return Saturate<int16_t>(int64_t{gain} * d / 1000);
}

TPressureSenderSetup& PressureSetupOf(uint8_t k) {
  // An override pointer replaces the setup for every channel index, so all channels then share it.
  return PressureChannelPtr ? *PressureChannelPtr : Settings.AnalogPressureSetup[k];
}
TTempSenderSetup& TempSetupOf(uint8_t k) {
  return TempChannelPtr ? *TempChannelPtr : Settings.AnalogTempSetup[k];
}
TCurrentSenderSetup& CurrentSetupOf(uint8_t k) {
  return CurrentChannelPtr ? *CurrentChannelPtr : Settings.AnalogCurrentSetup[k];
}

// The raw reading of analog channel k (AnalogInput1Raw .. AnalogInput4Raw).
uint16_t AnalogChannelRaw(uint8_t channel) {
  switch (channel) {
  case 0:
    return AnalogInput1Raw;
  case 1:
    return AnalogInput2Raw;
  case 2:
    return AnalogInput3Raw;
  case 3:
    return AnalogInput4Raw;
  default:
    return 0;
  }
}

// Curve lookups writing AnalogPressure[k], AnalogTemperature[k] or FuelPressure (the
// curve's own unit, before any conversion).
void LookupAuxPressureCurve(uint8_t channel) {
  // This writes the curve's own unit; UpdateAuxPressure later overwrites the slot with the
  // converted, clamped pressure.
  if (channel >= AnalogChannelCount) return;
  const TPressureSenderSetup& s = PressureSetupOf(channel);
  LookupCurve(PressureCurveOf(s, channel == OilPressureChannel), AnalogChannelRaw(channel), false,
              AnalogPressure[channel]);
}

void LookupFuelPressureCurve() {
  LookupCurve(PressureCurveOf(Settings.FuelPressureSetup, false), FuelPressureRaw, false,
              FuelPressure);
}

void LookupAuxTempCurve(uint8_t channel) {
  if (channel >= AnalogChannelCount) return;
  LookupCurve(TempCurveOf(TempSetupOf(channel)), AnalogChannelRaw(channel), false,
              AnalogTemperature[channel]);
}

// This adapter fits ComputePressure's one-argument callback, and the channel is ignored.
void LookupFuelPressureByChannel(uint8_t) {
  LookupFuelPressureCurve();
}

} // namespace

int32_t InterpolateLinear(float x0, float x1, float y0, float y1, int32_t x) {
  double tenths;
  // The result is worked in tenths and rounded halves away from zero. Example: points (100, 0) and
  // (200, 10) at x 155 give 55 tenths, which rounds to 6; the mirrored falling segment gives -6.
  if (x0 == x1) {
    tenths = y0 * 10.0; // a segment without slope: its first value
  } else {
    const float slope = (y1 - y0) / (x1 - x0);
    const float intercept = y1 - slope * x1;
    tenths = (static_cast<float>(x) * slope + intercept) * 10.0;
  }
  // The clamp keeps the cast in range for steep or distant extrapolation.
  const int32_t t = static_cast<int32_t>(std::clamp(tenths, -2147483640.0, 2147483640.0));
  const int32_t a = std::abs(t);
  const int32_t r = a / 10 + (a % 10 >= 5 ? 1 : 0);
  return t < 0 ? -r : r;
}

int32_t RoundTenth(int32_t x) {
  // Example: 725 gives 73 and -725 gives -73.
  return static_cast<int32_t>(std::lround(static_cast<float>(x) * 0.1f));
}

int16_t LookupChtCurve(uint16_t raw) {
  // This reads the setup of channel index 2 unless TempChannelPtr is set, and it searches every
  // curve by rule 2.
  const TTempSenderSetup& s = TempChannelPtr ? *TempChannelPtr : Settings.AnalogTempSetup[2];
  int16_t value = 0;
  LookupCurve(TempCurveOf(s), raw, true, value); // rule 2 always finds a segment
  return value;
}

void UpdateAuxPressure(uint8_t channel) {
  if (channel >= AnalogChannelCount) return;
  const TPressureSenderSetup& s = PressureSetupOf(channel);
  const uint16_t raw = AnalogChannelRaw(channel);
  // The raw reading is stored before conversion, whatever the result.
  AnalogRawAdc[channel] = raw;
  const int16_t p =
      ClampPressure(ComputePressure(s, raw, channel == OilPressureChannel, LookupAuxPressureCurve,
                                    channel, AnalogPressure[channel]));
  AnalogPressure[channel] = p;
  if (StartupHold) return;
  // The maximum and the alarm both use the clamped pressure.
  RaiseMax(MinMax.MaxAnalogPressure[channel], p);
  UpdateAlarm(AnalogChannelAlarm(channel),
              BeyondLimits(p, s.LowAlarm, s.LowAlarmOn, s.HighAlarm, s.HighAlarmOn));
}

void UpdateFuelPressure() {
  const TPressureSenderSetup& s = Settings.FuelPressureSetup;
  const int16_t p = ClampPressure(
      ComputePressure(s, FuelPressureRaw, false, LookupFuelPressureByChannel, 0, FuelPressure));
  FuelPressure = p;
  if (StartupHold) return;
  RaiseMax(MinMax.MaxFuelPressure, p);
  UpdateAlarm(AlarmFuelPressure,
              BeyondLimits(p, s.LowAlarm, s.LowAlarmOn, s.HighAlarm, s.HighAlarmOn));
}

void UpdateAuxTemperature(uint8_t channel) {
  if (channel >= AnalogChannelCount) return;
  const TTempSenderSetup& s = TempSetupOf(channel);
  const uint16_t raw = AnalogChannelRaw(channel);
  AnalogRawAdc[channel] = raw;
  int32_t t;
  if (s.Sender == 2) { // LM335: 10 mV per kelvin
    // Example: raw 2400 with offset 0 gives 293 - 273 = 20 C.
    t = raw * 1221 / 10000 - 273 + s.Lm335Offset;
  } else {
    LookupAuxTempCurve(channel);
    t = AnalogTemperature[channel];
  }
  AnalogTempCelsius[channel] = Saturate<int16_t>(t);
  // A user curve's value is left unconverted. AnalogTempCelsius keeps the value from before
  // conversion and clipping.
  if (s.Sender != 3 && Settings.TemperatureUnit == 1) t = CelsiusToFahrenheit(Saturate<int16_t>(t));
  // -100 passes unchanged, while -101 and anything lower read -99.
  if (t < -100) t = -99;
  if (t > 999) t = 999;
  AnalogTemperature[channel] = static_cast<int16_t>(t);
  if (StartupHold) return;
  RaiseMax(MinMax.MaxAnalogTemp[channel], AnalogTemperature[channel]);
  // The alarm compares the clipped value in the display unit.
  UpdateAlarm(AnalogChannelAlarm(channel),
              BeyondLimits(t, s.LowAlarm, s.LowAlarmOn, s.HighAlarm, s.HighAlarmOn));
}

void UpdateAuxCurrent(uint8_t channel) {
  if (channel >= AnalogChannelCount) return;
  const TCurrentSenderSetup& s = CurrentSetupOf(channel);
  const uint16_t raw = AnalogChannelRaw(channel);
  AnalogRawAdc[channel] = raw;
  // The zero comes from Calibration for each channel, while the gain and limits come from the
  // setup.
  AnalogCurrentTenths[channel] =
      CurrentTenthsOf(raw, Calibration.AnalogCurrentZero[channel], s.Gain);
  // The division truncates toward zero: 25 tenths give 2 and -25 give -2.
  AnalogCurrentAmps[channel] = static_cast<int16_t>(AnalogCurrentTenths[channel] / 10);
  if (StartupHold) return;
  const int16_t amps = AnalogCurrentAmps[channel];
  UpdateAlarm(AnalogChannelAlarm(channel),
              BeyondLimits(amps, s.LowAlarm, s.LowAlarmOn, s.HighAlarm, s.HighAlarmOn));
  LowerMin(MinMax.MinAnalogCurrent[channel], amps);
  RaiseMax(MinMax.MaxAnalogCurrent[channel], amps);
}

void UpdateAmps() {
  const TCurrentSenderSetup& s = Settings.CurrentSetup;
  // This works like UpdateAuxCurrent for the dedicated current input, with its own zero, gain,
  // alarm bit and min/max fields.
  CurrentTenths = CurrentTenthsOf(CurrentRaw, Calibration.CurrentZero, s.Gain);
  CurrentAmps = static_cast<int16_t>(CurrentTenths / 10);
  if (StartupHold) return;
  UpdateAlarm(AlarmCurrent,
              BeyondLimits(CurrentAmps, s.LowAlarm, s.LowAlarmOn, s.HighAlarm, s.HighAlarmOn));
  LowerMin(MinMax.MinCurrent, CurrentAmps);
  RaiseMax(MinMax.MaxCurrent, CurrentAmps);
}
