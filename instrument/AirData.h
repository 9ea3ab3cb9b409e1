// Air data, attitude and electrical measurements: bus voltage, OAT, altitude, vertical
// speed, airspeed and G load, computed from the raw inputs once per pass.
#pragma once

#include <cstdint>

// Measurements.
extern uint16_t Volts;             // bus voltage, 0.1 V
extern int16_t OatCelsius;         // OAT, whole degrees C
extern int16_t Oat;                // OAT in the OatUnit unit
extern uint32_t StaticPressure;    // mb x 1000
extern int32_t PressureAltitudeFt; // referred to 1013.25 mb, filtered
extern int32_t BaroAltitudeFt;     // with the altimeter setting, filtered
extern int32_t Altitude;           // BaroAltitudeFt in the AltitudeUnit unit
extern int32_t DensityAltitude;    // in the AltitudeUnit unit
extern int16_t VerticalSpeedFpm;   // ft/min, a multiple of 10, -9999..9999
extern int16_t VerticalSpeed;      // in the VsiUnit unit: ft/min or m/s x 100
extern uint16_t AirspeedMph;       // indicated, mph: 0 or 16..250
extern uint16_t Airspeed;          // indicated, in the SpeedUnit unit
extern uint16_t TrueAirspeedMph;
extern uint16_t TrueAirspeed; // in the SpeedUnit unit
extern int16_t GlideRatio;    // x 10, at most 999
extern int16_t GForce;        // 0.1 g
// The wind speed in the SpeedUnit unit: computed by the EFIS wind readout, kept while the
// wind cannot be computed, and the source of the min/max record's maximum.
extern uint16_t WindSpeed;

// Filter states (0 at program start, kept across power-on).
extern int32_t PressureAltitudeFilter; // 8 x value
extern int32_t BaroAltitudeFilter;     // 8 x value

// The altimeter setting, mb x 1000 (1013250 at power-on; the home screens change it).
extern uint32_t AltimeterSetting;
// The rotary control of the flight screens: one step up (+1) or down (-1), 1 hPa or 0.01
// inHg by the pressure unit; a step up must stay below 1080.25 hPa and a step down above
// 940.25 hPa, or the setting stays.
void StepAltimeterSetting(int8_t direction);

// The per-pass processors, in pass order (UpdateGForce runs after the engine ones).
void UpdateVolts();
void UpdateOat();
void UpdateAltitude();
void UpdateVsi();
void UpdateAirspeed();
void UpdateGForce();

// c x 18 / 10 + 32, the division truncating toward zero before the 32 is added.
int16_t CelsiusToFahrenheit(int16_t c);
// Floor of the square root, by the bit-pair method.
uint32_t IntSqrt(uint32_t x);

// Power-on: the altimeter setting back to 1013.25 hPa.
void PowerOnAirData();
// Program start: every measurement, filter and the altimeter setting at 0.
void ResetAirData();
