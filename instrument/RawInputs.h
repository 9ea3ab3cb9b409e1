// The instrument's raw sensor inputs and switches, as the host's simulated sensors set
// them: converter counts 0..4095, pulse periods, degrees, tenths and GPS record units.
// The measurement processors turn them into measurements once per pass. Every input
// is 0 at program start until its control writes it (or power-on reads its control).
#pragma once

#include <cstdint>

// Simulated attitude (copied into the attitude inputs each pass while the serial
// port is closed and the attitude source is the attitude sensor).
extern int16_t SimPitch; // degrees, after the level-pitch offset
extern int16_t SimBank;  // degrees
extern int16_t SimSlip;
extern int16_t SimTurn;

extern int16_t GForceRaw; // 0.1 g
extern int32_t VsiRaw;    // ft/min
extern uint16_t AirspeedRaw;
extern uint16_t AltitudeRaw;
extern uint16_t VoltsRaw;
extern uint16_t OatRaw;
extern uint16_t CurrentRaw;
extern uint16_t MapRaw;

constexpr int ThermocoupleCount = 12;
extern int16_t TcRaw[ThermocoupleCount]; // thermocouple inputs, channels 0..11
extern uint16_t CjcRaw;                  // cold-junction sensor

extern uint16_t Flow1Raw;
extern uint16_t Tank1Raw;
extern uint16_t Flow2Raw;
extern uint16_t Tank2Raw;
extern uint16_t FuelPressureRaw;
extern uint16_t AnalogInput1Raw;
extern uint16_t AnalogInput2Raw;
extern uint16_t AnalogInput3Raw;
extern uint16_t AnalogInput4Raw;

extern uint16_t Rpm1Raw;    // pulse period: larger is slower
extern uint16_t Rpm2Raw;    // second speed input, shown by ADC VALUES: no control feeds it
extern int32_t Rpm2;        // rotor RPM
extern int32_t Rpm2Percent; // rotor RPM in percent of Rpm2At100Percent
extern uint16_t CoPpm;      // carbon monoxide, parts per million

// The compass heading, filtered (whole degrees 0..359; true heading 0..360).
extern int16_t MagneticHeading;
extern int16_t TrueHeading;

// Presence and status switches, copied from the host's check boxes every pass.
extern uint8_t AhrsValid;         // "AHRS Present"
extern uint8_t CompassValid;      // "Compass Present"
extern uint8_t SdCardPresent;     // "SD Card Mounted"
extern uint8_t EngineUnitPresent; // "ZANT On/Off": the engine data unit
extern uint8_t AlarmsEnabled;     // "Alarms Active"
extern uint8_t CoUnitFault;       // 0 while "Unit OK" is checked

// Power-on: the card taken as mounted and the CO unit at fault until the first pass
// copies their boxes. The inputs read from their bars are the host's to write.
void PowerOnRawInputs();
// Program start: every input and switch at 0.
void ResetRawInputs();
