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
