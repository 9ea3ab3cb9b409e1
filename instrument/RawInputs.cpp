#include "instrument/RawInputs.h"

int16_t SimPitch = 0;
int16_t SimBank = 0;
int16_t SimSlip = 0;
int16_t SimTurn = 0;

int16_t GForceRaw = 0;
int32_t VsiRaw = 0;
uint16_t AirspeedRaw = 0;
uint16_t AltitudeRaw = 0;
uint16_t VoltsRaw = 0;
uint16_t OatRaw = 0;
uint16_t CurrentRaw = 0;
uint16_t MapRaw = 0;

int16_t TcRaw[ThermocoupleCount] = {};
uint16_t CjcRaw = 0;

uint16_t Flow1Raw = 0;
uint16_t Tank1Raw = 0;
uint16_t Flow2Raw = 0;
uint16_t Tank2Raw = 0;
uint16_t FuelPressureRaw = 0;
uint16_t AnalogInput1Raw = 0;
uint16_t AnalogInput2Raw = 0;
uint16_t AnalogInput3Raw = 0;
uint16_t AnalogInput4Raw = 0;

uint16_t Rpm1Raw = 0;
uint16_t Rpm2Raw = 0;
int32_t Rpm2 = 0;
int32_t Rpm2Percent = 0;
uint16_t CoPpm = 0;

int16_t MagneticHeading = 0;
int16_t TrueHeading = 0;

uint8_t AhrsValid = 0;
uint8_t CompassValid = 0;
uint8_t SdCardPresent = 0;
uint8_t EngineUnitPresent = 0;
uint8_t AlarmsEnabled = 0;
uint8_t CoUnitFault = 0;

void PowerOnRawInputs() {
  SdCardPresent = 1;
  CoUnitFault = 1;
}

void ResetRawInputs() {
  SimPitch = SimBank = SimSlip = SimTurn = 0;
  GForceRaw = 0;
  VsiRaw = 0;
  AirspeedRaw = AltitudeRaw = VoltsRaw = OatRaw = CurrentRaw = MapRaw = 0;
  for (int16_t& tc : TcRaw) tc = 0;
  CjcRaw = 0;
  Flow1Raw = Tank1Raw = Flow2Raw = Tank2Raw = FuelPressureRaw = 0;
  AnalogInput1Raw = AnalogInput2Raw = AnalogInput3Raw = AnalogInput4Raw = 0;
  Rpm1Raw = Rpm2Raw = 0;
  Rpm2 = Rpm2Percent = 0;
  CoPpm = 0;
  MagneticHeading = TrueHeading = 0;
  AhrsValid = CompassValid = SdCardPresent = EngineUnitPresent = AlarmsEnabled = 0;
  CoUnitFault = 0;
}
