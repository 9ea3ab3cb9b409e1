// Engine speed, manifold pressure, the cold junction and the twelve thermocouple
// channels (EGTs first, then CHTs), with lean-assist peak tracking and the cruise
// reference difference.
#pragma once

#include <cstdint>

constexpr int EngineChannelCount = 12;

// Measurements.
extern int32_t Rpm1;        // RPM, a multiple of the resolution step, at most 99999
extern int32_t Rpm1Percent; // percent of Rpm1At100Percent
extern uint16_t MapRawCopy;
extern int16_t MapMb;
extern int16_t Map; // in the MapUnit unit: mb, or inHg x 10
extern uint16_t CjcRawCopy;
extern int16_t CjcTemperature;                    // degrees C
extern int16_t EgtCht[EngineChannelCount];        // in the TemperatureUnit unit
extern int16_t EgtChtCelsius[EngineChannelCount]; // degrees C
extern int16_t EgtReference[EngineChannelCount];  // LEAN peak, or the CRUISE/LEAN start value
extern int16_t EgtDelta[EngineChannelCount];      // EgtCht minus EgtReference
extern int16_t EgtPeakOrder[EngineChannelCount];  // order of passing the LEAN peak, 0 = not yet
extern uint8_t LeanPeakCounter;                   // next peak order number
extern uint32_t RpmConversionConstant;
extern int32_t MapFilterState; // 2 x or 4 x value

// Set by the LEAN MODE and CRUISE MODE pop-ups.
extern uint8_t LeanMode;
extern uint8_t CruiseMode;

// Probe codes of EgtProbe and ChtProbe.
constexpr uint8_t ProbeK = 0;
constexpr uint8_t ProbeJ = 1;
constexpr uint8_t ProbeE = 2;
constexpr uint8_t ProbeNtc = 3; // CHT only: NTC senders on the AUX 1 and AUX 2 inputs

void UpdateRpm();
void UpdateMap();
void UpdateColdJunction();
// Converts channel k (0..11) and re-evaluates the EGT/CHT alarm over all channels.
void UpdateThermocouple(uint8_t channel);

// RpmConversionConstant from Rpm1PulsesPerRev (power-on, defaults, RECALL, leaving
// RPM 1 SETUP).
void ComputeRpmConstant();
// Power-on: the RPM constant from the settings.
void PowerOnEngine();
// Program start: every reading, filter and mode at 0.
void ResetEngine();
// Thermoelectric voltage of the probe at a temperature in whole degrees C, microvolts.
int32_t ComputeCjcMicrovolts(int32_t temperature, uint8_t probe);
// Temperature in 0.1 degrees C of a thermocouple voltage; adds the cold-junction voltage.
int32_t ComputeThermocoupleTemperature(int32_t microvolts, uint8_t probe);
