// The four general analog channels (OIL TEMP, OIL PRESSURE, AUX 1, AUX 2), the
// fuel-pressure input and the dedicated current input, with the sender-curve lookups.
#pragma once

#include <cstdint>

#include "instrument/SettingsRecord.h"

constexpr int AnalogChannelCount = 4;
constexpr uint8_t OilPressureChannel = 1;

// Channel functions (AnalogFunction).
constexpr uint8_t AnalogOff = 0;
constexpr uint8_t AnalogPressureFunction = 1;
constexpr uint8_t AnalogTemperatureFunction = 2;
constexpr uint8_t AnalogCurrentFunction = 3;

// Measurements.
extern uint16_t AnalogRawAdc[AnalogChannelCount];
extern int16_t AnalogPressure[AnalogChannelCount];    // setup's unit, 0..999
extern int16_t AnalogTemperature[AnalogChannelCount]; // TemperatureUnit (USER: its own), -99..999
extern int16_t AnalogTempCelsius[AnalogChannelCount];
extern int16_t AnalogCurrentTenths[AnalogChannelCount];
extern int16_t AnalogCurrentAmps[AnalogChannelCount];
extern int16_t FuelPressure; // FuelPressureSetup unit, 0..999
extern int16_t CurrentTenths;
extern int16_t CurrentAmps;

// The setup of the channel being processed, set by the pass before each processor.
extern TPressureSenderSetup* PressureChannelPtr;
extern TTempSenderSetup* TempChannelPtr;
extern TCurrentSenderSetup* CurrentChannelPtr;
// Program start: every channel's reading 0, no setup selected.
void ResetAnalogInputs();

// Channel processors (k = 0..3), with the setup at the matching pointer.
void UpdateAuxPressure(uint8_t channel);
void UpdateAuxTemperature(uint8_t channel);
void UpdateAuxCurrent(uint8_t channel);
void UpdateFuelPressure();
void UpdateAmps();

// Degrees C of an NTC cylinder-head sender, with the setup at TempChannelPtr.
int16_t LookupChtCurve(uint16_t raw);

// The value at x on the line through (x0, y0) and (x1, y1), rounded half away from
// zero; y0 when x0 equals x1.
int32_t InterpolateLinear(float x0, float x1, float y0, float y1, int32_t x);
// x / 10 rounded half away from zero (computed as x x 0.1 in float).
int32_t RoundTenth(int32_t x);
