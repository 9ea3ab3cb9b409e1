// Air data, attitude and electrical processing. Integer arithmetic truncates toward
// zero; first-order filters keep their state scaled by their length.
#include "instrument/AirData.h"

#include <algorithm>
#include <cmath>

#include "display/Saturate.h"
#include "instrument/Alarms.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/FlightRecord.h"
#include "instrument/MinMax.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"

uint16_t Volts = 0;
int16_t OatCelsius = 0;
int16_t Oat = 0;
uint32_t StaticPressure = 0;
int32_t PressureAltitudeFt = 0;
int32_t BaroAltitudeFt = 0;
int32_t Altitude = 0;
int32_t DensityAltitude = 0;
int16_t VerticalSpeedFpm = 0;
int16_t VerticalSpeed = 0;
uint16_t AirspeedMph = 0;
uint16_t Airspeed = 0;
uint16_t TrueAirspeedMph = 0;
uint16_t TrueAirspeed = 0;
int16_t GlideRatio = 0;
int16_t GForce = 0;
uint16_t WindSpeed = 0;

int32_t PressureAltitudeFilter = 0;
int32_t BaroAltitudeFilter = 0;

uint32_t AltimeterSetting = 0;

namespace {

// Filter states (0 at program start, kept across power-on).
uint32_t VoltsFilter = 0;    // 4 x value
int32_t VsiFilter1 = 0;      // 16 x value
int32_t VsiFilter2 = 0;      // 2 x value
uint32_t AirspeedFilter = 0; // 2 x or 4 x value by AsiFilter

// Feet of the standard atmosphere for a pressure ratio.
int32_t PressureRatioToFeet(long double ratio) {
  // A ratio of 1 gives 0 ft, a ratio below 1 gives positive feet and one above 1 negative feet; a
  // ratio of 0 gives the bare factor, 145440 ft once the cast truncates it.
  return static_cast<int32_t>((1.0 - std::pow(static_cast<double>(ratio), 0.190263)) *
                              145440.688061);
}

// A change of more than 25 ft is taken at once; a smaller one moves the output by an
// eighth of the difference per pass.
int32_t JumpOrFilter(int32_t& state, int32_t h) {
  // The state holds 8 times the last output, and the band is 25 ft either side of it, inclusive.
  // Example: state 8000 (output 1000) with h 1010 filters to (56000 + 8080) / 8 = 8010, output
  // 1001; h 1030 jumps to state 8240, output 1030. From a zero state, any first altitude above 25
  // ft is taken at once.
  if (h > state / 8 + 25 || h < state / 8 - 25) {
    state = 8 * h;
    return h;
  }
  // Each pass moves the state by (8h - state) / 8, truncated, so it stops within 7 of 8h. State
  // 8007 with h 1001 stays 8007, and the output stays 1000.
  state = (7 * state + 8 * h) / 8;
  return state / 8;
}

int32_t FeetToAltitudeUnit(int32_t feet) {
  // Feet x 1000 / 3281, truncated toward zero: 10000 ft gives 3047.
  return Settings.AltitudeUnit == 1 ? feet * 1000 / 3281 : feet;
}

uint16_t MphToSpeedUnit(uint32_t mph) {
  // Truncating toward zero, 100 mph gives 160 in unit 1 and 86 in unit 2. Any other unit value
  // returns mph unchanged.
  switch (Settings.SpeedUnit) {
  case 1:
    return static_cast<uint16_t>(mph * 1609 / 1000);
  case 2:
    return static_cast<uint16_t>(mph * 869 / 1000);
  default:
    return static_cast<uint16_t>(mph);
  }
}

} // namespace

int16_t CelsiusToFahrenheit(int16_t c) {
  // The product is formed in int, so it cannot overflow 16 bits before Saturate. Example: -1 C
  // gives -18 / 10 = -1, plus 32, which is 31.
  const int32_t f = c * 18 / 10 + 32;
  return Saturate<int16_t>(f); // beyond +-18000 C
}

uint32_t IntSqrt(uint32_t x) {
  uint32_t root = 0;
  // The bit starts at 1 << 28 and drops by fours to the largest power of four not above x. Example
  // x 10: bit 4 takes x to 6 and root to 4; bit 1 takes x to 1 and root to 3; the result is 3.
  uint32_t bit = 1u << 28;
  while (bit > x) bit >>= 2;
  while (bit != 0) {
    if (x >= root + bit) {
      x -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

void UpdateVolts() {
  // The state keeps 3/4 of itself and adds the new reading at 4x scale. From 0 with a steady raw
  // 1000, the first pass gives state 1000 (filtered 250) and the second 1750 (filtered 437).
  VoltsFilter = (3 * VoltsFilter + 4 * static_cast<uint32_t>(VoltsRaw)) / 4;
  const uint32_t filtered = VoltsFilter / 4;
  // Example: calibration 1000 and filtered 1000 give 800000000 / 1000000 = 800, which is 80.0 V.
  Volts = static_cast<uint16_t>(Calibration.VoltsCalibration * (filtered * 800) / 1000000);
  if (StartupHold) return;
  // A limit counts only when its On flag is exactly 1, and both comparisons are strict.
  UpdateAlarm(AlarmVolts, (Volts > Settings.VoltsHighAlarm && Settings.VoltsHighAlarmOn == 1) ||
                              (Volts < Settings.VoltsLowAlarm && Settings.VoltsLowAlarmOn == 1));
  LowerMin(MinMax.MinVolts, Volts);
  RaiseMax(MinMax.MaxVolts, Volts);
}

void UpdateOat() {
  // The division truncates before 273 is subtracted. Example: raw 2400 gives 293 - 273 = 20 C,
  // plus the calibration offset.
  OatCelsius = static_cast<int16_t>(OatRaw * 1221 / 10000 - 273 + Calibration.OatCalibration);
  Oat = Settings.OatUnit == 1 ? CelsiusToFahrenheit(OatCelsius) : OatCelsius;
  if (StartupHold) return;
  LowerMin(MinMax.MinOat, Oat);
  RaiseMax(MinMax.MaxOat, Oat);
  UpdateAlarm(AlarmOat, (Oat < Settings.OatLowAlarm && Settings.OatLowAlarmOn == 1) ||
                            (Oat > Settings.OatHighAlarm && Settings.OatHighAlarmOn == 1));
}

void UpdateAltitude() {
  // The calibration offset is added to the raw count before the conversion to volts.
  const uint16_t r = static_cast<uint16_t>(AltitudeRaw + Calibration.AltitudeCalibration);
  const float v = static_cast<float>(r * 0.001221001221001221); // sensor volts
  // kPa, from Vout = 5 V x (0.009 x P - 0.095).
  const float p = static_cast<float>((0.2 * v + 0.095) * (1.0L / 0.009L));
  // One kPa is 10 mb, so kPa x 10000 is mb x 1000: 101.325 kPa gives 1013250.
  StaticPressure = static_cast<uint32_t>(static_cast<double>(p) * 10000); // exact product

  // The product with 1 / 1013250 gives the ratio to 1013.25 mb.
  const long double standardRatio = StaticPressure * 9.869232667160128e-07L;
  PressureAltitudeFt = JumpOrFilter(PressureAltitudeFilter, PressureRatioToFeet(standardRatio));

  // An altimeter setting of 0 (before the first power-on) gives a ratio of 0, not a trap.
  const uint64_t setting = AltimeterSetting;
  // With a setting of 0 the ratio is 0, and PressureRatioToFeet turns that into 145440 ft, which
  // JumpOrFilter takes at once.
  const long double baroRatio =
      setting == 0 ? 0.0L
                   : static_cast<long double>(static_cast<uint64_t>(StaticPressure)) /
                         static_cast<long double>(setting);
  BaroAltitudeFt = JumpOrFilter(BaroAltitudeFilter, PressureRatioToFeet(baroRatio));

  Altitude = FeetToAltitudeUnit(BaroAltitudeFt);
  // MinMax is skipped during StartupHold, but Flight.MaxAltitude is raised on every pass.
  if (!StartupHold) RaiseMax(MinMax.MaxAltitude, Altitude);
  if (Altitude > Flight.MaxAltitude) Flight.MaxAltitude = Altitude;

  const int32_t a = BaroAltitudeFt;
  // Example: at 5000 ft, t is 5.094. With an OAT of 20 C, da is 5000 + 118.6 x 14.906, truncated
  // to 6767.
  const float t = static_cast<float>(15 - 0.0019812 * a);
  const float da = static_cast<float>(a + 118.6 * (OatCelsius - static_cast<double>(t)));
  DensityAltitude = FeetToAltitudeUnit(static_cast<int32_t>(da));
}

void UpdateVsi() {
  // Two filters run in series: the first keeps 15/16 of its state at 16x scale, and the second
  // averages its last value with the new one at 2x scale.
  const int32_t v = Calibration.VsiCalibration * VsiRaw / 100;
  VsiFilter1 = (15 * VsiFilter1 + 16 * v) / 16;
  int32_t s = VsiFilter1 / 16;
  VsiFilter2 = (2 * s + VsiFilter2) / 2;
  s = VsiFilter2 / 2;
  // Cut to tens toward zero: 157 gives 150 and -157 gives -150.
  s = (s / 10) * 10;
  if (s > 9999) s = 9999;
  if (s < -9999) s = -9999;
  VerticalSpeedFpm = static_cast<int16_t>(s);
  // In VsiUnit 1, 1000 ft/min gives 508.
  VerticalSpeed = Settings.VsiUnit == 1 ? static_cast<int16_t>(s * 0.508) : VerticalSpeedFpm;
  if (VerticalSpeed > Flight.MaxVerticalSpeed) Flight.MaxVerticalSpeed = VerticalSpeed;
  if (VerticalSpeed < Flight.MinVerticalSpeed) Flight.MinVerticalSpeed = VerticalSpeed;
}

void UpdateAirspeed() {
  const uint16_t zero = Calibration.AsiZero;
  // A reading below AsiZero gives 0, and so does a difference above 32768.
  uint32_t r = zero > AirspeedRaw ? 0 : static_cast<uint32_t>(AirspeedRaw - zero);
  if (r > 32768) r = 0;
  // AsiFilter 1 averages with the last value (state at 2x), 2 keeps 3/4 of the state (4x), and any
  // other value uses r unfiltered.
  switch (Settings.AsiFilter) {
  case 1:
    AirspeedFilter = (2 * r + AirspeedFilter) / 2;
    r = AirspeedFilter / 2;
    break;
  case 2:
    AirspeedFilter = (3 * AirspeedFilter + 4 * r) / 4;
    r = AirspeedFilter / 4;
    break;
  default:
    break;
  }
  // Example: r 1000 gives IntSqrt(15000) = 122, which is 122 mph with AsiCalibration 100.
  const uint32_t s = IntSqrt(r * 15);
  uint32_t ias = Calibration.AsiCalibration * s / 100;
  if (ias > 250) ias = 250;
  if (ias < 16) ias = 0;

  const int32_t iasSigned = static_cast<int32_t>(ias);
  // The correction adds 1.75% of IAS per 1000 ft, with altitude taken in whole hundreds. Example:
  // 5000 ft and 100 mph give 50 x 17500 / 100000 = 8, so TAS is 108. Below zero feet the
  // correction is negative, and a negative TAS reads 0.
  const int32_t c = (BaroAltitudeFt / 100) * (iasSigned * 175) / 100000;
  const int32_t tas = iasSigned + c;
  TrueAirspeedMph = static_cast<uint16_t>(tas < 0 ? 0 : tas);

  // At 0 fpm GlideRatio keeps its last value. Example: TAS 60 mph is 5280 ft/min; at -500 fpm that
  // gives 52800 / 500 = 105, shown as 10.5.
  if (VerticalSpeedFpm != 0) {
    const int32_t f = TrueAirspeedMph * 5280 / 60; // ft/min
    const int32_t ratio = f * 10 / std::abs(static_cast<int32_t>(VerticalSpeedFpm));
    GlideRatio = static_cast<int16_t>(ratio > 999 ? 999 : ratio);
  }

  AirspeedMph = static_cast<uint16_t>(ias);
  Airspeed = MphToSpeedUnit(ias);
  TrueAirspeed = MphToSpeedUnit(TrueAirspeedMph);

  // The low-speed alarm also needs FlightRunning == 1. Flight.MaxAirspeed below is raised even
  // during StartupHold.
  if (!StartupHold) {
    RaiseMax(MinMax.MaxAirspeed, Airspeed);
    UpdateAlarm(AlarmAirspeed,
                (Airspeed > Settings.Vne && Settings.VneAlarmOn == 1) ||
                    (Airspeed < Settings.Vs1 && Settings.VsAlarmOn == 1 && FlightRunning == 1));
  }
  if (Airspeed > Flight.MaxAirspeed) Flight.MaxAirspeed = Airspeed;
}

void UpdateGForce() {
  GForce = GForceRaw;
  if (StartupHold) return;
  LowerMin(MinMax.MinGForce, GForce);
  RaiseMax(MinMax.MaxGForce, GForce);
}

void PowerOnAirData() {
  // 1013.25 mb on the mb x 1000 scale.
  AltimeterSetting = 1013250;
}

void ResetAirData() {
  Volts = 0;
  OatCelsius = Oat = 0;
  StaticPressure = 0;
  PressureAltitudeFt = BaroAltitudeFt = Altitude = DensityAltitude = 0;
  VerticalSpeedFpm = VerticalSpeed = 0;
  AirspeedMph = Airspeed = TrueAirspeedMph = TrueAirspeed = 0;
  GlideRatio = 0;
  GForce = 0;
  WindSpeed = 0;
  VoltsFilter = 0;
  PressureAltitudeFilter = BaroAltitudeFilter = 0;
  VsiFilter1 = VsiFilter2 = 0;
  AirspeedFilter = 0;
  // Unlike power-on, this leaves the setting at 0, which UpdateAltitude reads as a ratio of 0.
  AltimeterSetting = 0;
}

void StepAltimeterSetting(int8_t direction) {
  // Both bounds are strict. From 1079250 a 1000 step up would reach 1080250 and is refused; from
  // 1013250 an inHg step up gives 1013588.
  constexpr uint32_t UpperBound = 1080250; // a step up must stay below
  constexpr uint32_t LowerBound = 940250;  // a step down must stay above
  const uint32_t step = Settings.PressureUnit == 1 ? 338u : 1000u;
  if (direction > 0) {
    const uint32_t next = AltimeterSetting + step;
    if (next < UpperBound) AltimeterSetting = next;
  } else {
    const uint32_t next = AltimeterSetting - step;
    if (next > LowerBound) AltimeterSetting = next;
  }
}
