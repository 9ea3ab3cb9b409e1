// The settings record and its factory defaults.
#include "instrument/SettingsRecord.h"

#include <cstring>

#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "instrument/SenderCurves.h"
#include "instrument/StoreHooks.h"

TSettingsRecord Settings = {};

namespace {

void SetText(char* field, size_t size, const char* text) {
  memset(field, 0, size);
  memcpy(field, text, strlen(text));
}

// Every field of a pressure setup but its Label, which each instance treats its own way.
void SetPressureSetupDefaults(TPressureSenderSetup& s, uint8_t senderType, uint8_t sender,
                              uint8_t unit) {
  s.SenderType = senderType;
  s.Sender = sender;
  s.Unit = unit;
  s.PressureAt4mA = 0;
  s.PressureAt20mA = 100;
  s.DisplayMax = 100;
  s.DisplayMin = 0;
  s.LowAlarm = 15;
  s.LowAlarmOn = 1;
  s.HighAlarm = 80;
  s.LowCaution = 25;
  s.HighCaution = 70;
  s.HighAlarmOn = 1;
  s.UmaModel = 0;
  s.VdoModel = 2;
  s.UserCurve = PressureCurves[4];
}

// Every field but Lm335Offset, which keeps its value across power-on.
void SetTempSetupDefaults(TTempSenderSetup& s) {
  s.Label = 3;
  s.DisplayMax = 150;
  s.DisplayMin = 50;
  s.LowAlarm = 70;
  s.LowAlarmOn = 1;
  s.HighAlarm = 135;
  s.LowCaution = 90;
  s.HighCaution = 120;
  s.HighAlarmOn = 1;
  s.Sender = 1;
  s.UserCurve = TempCurveVdo150;
}

void SetCurrentSetupDefaults(TCurrentSenderSetup& s) {
  s.DisplayMax = 50;
  s.DisplayMin = -50;
  s.LowAlarm = -40;
  s.LowAlarmOn = 1;
  s.HighAlarm = 40;
  s.LowCaution = -30;
  s.HighCaution = 30;
  s.HighAlarmOn = 1;
  s.Gain = 100;
}

void SetTankDefaults(TTankSetup& t) {
  static const int16_t FallingSender[6] = {809, 680, 520, 427, 356, 251};
  t.Size = 45;
  t.LowAlarmOn = 1;
  t.LowAlarm = 10;
  t.LowCaution = 20;
  for (int i = 0; i < 6; ++i) t.Calibration[i] = FallingSender[i];
  t.Filter = 3;
}

void SetGeneralDefaults(TSettingsRecord& s) {
  s.DataRecording = 1;
  s.RecordAttitudeData = 1;
  s.RecordGpsData = 1;
  s.RecordEngineData = 1;
  s.WindDisplay = 1;
  s.GForceDisplay = 1;
  s.NavGForceDisplay = 1;
}

void SetEfisDefaults(TSettingsRecord& s) {
  // HORIZON SETUP
  s.SlipBallDisplay = 1;
  s.SlipZero = 0;
  s.SlipSensitivity = 0;
  s.TurnRateIndicator = 1;
  s.BankIndicator = 1;
  s.BankIndicatorType = 0;
  s.PitchMarkers = 1;
  s.GroundColor = 0;
  s.AttitudeSource = 0;
  s.HeadingBugOn = 1;
  s.AltitudeBugOn = 1;
  // ALTITUDE SETUP
  s.AltitudeUnit = 0;
  s.PressureUnit = 0;
  s.DensityAltitudeDisplay = 1;
  s.AltitudeSerialOutput = 0;
  s.AltitudeSerialProtocol = 0;
  s.AltitudeSerialResolution = 0;
  // VSI SETUP
  s.VsiUnit = 0;
  s.VsiScale = 1;
  // ASI SETUP
  s.SpeedUnit = 0;
  s.AsiFilter = 1;
  s.AsiSpan = 250;
  s.AsiInView = 30;
  s.Vne = 220;
  s.Vno = 180;
  s.Vfe = 50;
  s.Vs1 = 30;
  s.Vs0 = 20;
  s.VneAlarmOn = 1;
  s.VsAlarmOn = 1;
  // VOLTS SETUP
  s.VoltsDisplay = 1;
  s.VoltsDisplayMax = 200;
  s.VoltsDisplayMin = 80;
  s.VoltsLowAlarm = 100;
  s.VoltsHighAlarm = 150;
  s.VoltsLowAlarmOn = 1;
  s.VoltsHighAlarmOn = 1;
  s.VoltsLowCaution = 110;
  s.VoltsHighCaution = 140;
}

void SetOatDefaults(TSettingsRecord& s) {
  s.OatDisplay = 1;
  s.OatDisplayMax = 100;
  s.OatDisplayMin = -50;
  s.OatLowAlarm = 0;
  s.OatHighAlarm = 60;
  s.OatLowAlarmOn = 1;
  s.OatHighAlarmOn = 1;
  s.OatUnit = 0;
}

void SetEgtChtDefaults(TSettingsRecord& s) {
  s.TemperatureUnit = 0;
  s.EgtChannels = 2;
  s.EgtMode = 1;
  s.EgtDisplayMax = 850;
  s.EgtDisplayMin = 400;
  s.EgtHighAlarm = 800;
  s.EgtHighCaution = 700;
  s.EgtHighAlarmOn = 1;
  s.EgtProbe = 0;
  s.EgtScanTime = 0;
  s.ChtChannels = 2;
  s.ChtMode = 1;
  s.ChtDisplayMax = 150;
  s.ChtDisplayMin = 0;
  s.ChtHighAlarm = 130;
  s.ChtHighCaution = 100;
  s.ChtHighAlarmOn = 1;
  s.ChtProbe = 0;
  s.ChtScanTime = 0;
}

void SetGpsDefaults(TSettingsRecord& s) {
  s.PositionFormat = 2;
  s.CdiDisplay = 1;
  s.CdiScale = 3;
  s.GpsSource = 0;
  s.GpsBaudRate = 3;
  s.NmeaOutput = 0;
  s.NmeaBaudRate = 2;
}

// HobbsCode is left alone: the lock code survives power-on.
void SetTimerDefaults(TSettingsRecord& s) {
  s.EfisFlightTimerDisplay = 1;
  s.HobbsMinimumRpm = 1000;
  s.UtcOffset = 0;
  s.RtcSource = 1;
}

void SetFlightDetectDefaults(TSettingsRecord& s) {
  s.FlightDetectMode = 0;
  s.FlightDetectMinRpm = 1000;
  s.FlightDetectMinAsi = 30;
  s.PilotNumber = 0;
}

void SetCompassDefaults(TSettingsRecord& s) {
  s.CompassDisplay = 1;
  s.CompassTape = 1;
  s.HeadingMode = 0;
  s.VariationMode = 0;
  s.ManualVariation = 0;
  s.CompassFilter = 3;
  s.CompassType = 1;
}

void SetMapDefaults(TSettingsRecord& s) {
  s.MapDisplay = 1;
  s.MapDisplayMax = 443;
  s.MapDisplayMin = 266;
  s.MapLowAlarm = 278;
  s.MapLowAlarmOn = 1;
  s.MapHighAlarm = 413;
  s.MapLowCaution = 292;
  s.MapHighCaution = 354;
  s.MapHighAlarmOn = 1;
  s.MapFilter = 1;
  s.MapUnit = 1;
}

void SetRpm1Defaults(TSettingsRecord& s) {
  s.Rpm1DisplayMode = 0;
  s.Rpm1At100Percent = 6000;
  s.Rpm1DisplayMax = 6000;
  s.Rpm1DisplayMin = 0;
  s.Rpm1LowAlarm = 500;
  s.Rpm1LowAlarmOn = 0;
  s.Rpm1HighAlarm = 5800;
  s.Rpm1HighAlarmOn = 1;
  s.Rpm1LowCaution = 1000;
  s.Rpm1HighCaution = 5500;
  s.Rpm1PulsesPerRev = 60;
  s.Rpm1Resolution = 0;
  s.Rpm1Label = 0;
}

void SetRpm2Defaults(TSettingsRecord& s) {
  s.Rpm2DisplayMode = 2;
  s.Rpm2At100Percent = 1000;
  s.Rpm2DisplayMax = 1500;
  s.Rpm2DisplayMin = 0;
  s.Rpm2LowAlarm = 100;
  s.Rpm2LowAlarmOn = 0;
  s.Rpm2HighAlarm = 1200;
  s.Rpm2HighAlarmOn = 1;
  s.Rpm2LowCaution = 600;
  s.Rpm2HighCaution = 1100;
  s.Rpm2PulsesPerRev = 10;
  s.Rpm2Resolution = 0;
  s.Rpm2Label = 1;
}

void SetFuelDefaults(TSettingsRecord& s) {
  s.FuelSenderMode = 0;
  s.FuelSpeedSource = 1;
  s.FuelUnit = 0;
  s.Flow1On = 1;
  s.Flow1KFactor = 7000;
  s.Flow2On = 0;
  s.Flow2KFactor = 7000;
  s.FlowMode = 0;
  s.Tank1Mode = 0;
  s.Tank2Mode = 2;
  s.InjectorType = 0;
  s.Tank1AddToRange = 1;
  s.Tank2AddToRange = 1;
  s.TankLitreResolution = 0;
  SetTankDefaults(s.Tank1);
  SetTankDefaults(s.Tank2);
}

void SetDisplayAndDeviceDefaults(TSettingsRecord& s) {
  static const uint8_t ScreenRing[9] = {1, 1, 1, 1, 1, 1, 0, 1, 1};
  s.Backlight = 31;
  for (int i = 0; i < 9; ++i) s.ScreenEnabled[i] = ScreenRing[i];
  // Waypoint filter
  s.ShowAirports = 1;
  s.WaypointTypeSpare[0] = 1;
  s.WaypointTypeSpare[1] = 1;
  s.ShowWaypoints = 1;
  s.ShowHeliports = 1;
  s.ShowSeaplaneBases = 1;
  s.WaypointAlertDistance = 1;
  // Devices
  s.ElecSystem = 0;
  s.CoMonitor = 0;
  // Transponder
  s.Squawk = 1200;
  s.TransponderType = 0;
  SetText(s.CallSign, sizeof s.CallSign, "CALLSIGN");
  s.VfrSquawk = 1200;
  s.IcaoId = 0;
  s.AircraftSpeedClass = 0;
  s.AircraftCategory = 0;
  s.AircraftLength = 0;
  s.AircraftWidth = 0;
  // Information display: only the terminator; the bytes after it are kept.
  s.InfoSpare = 0;
  s.InfoDisplayKind = 0;
  s.InfoDisplayPath[0] = '\0';
}

void SetAutopilotDefaults(TSettingsRecord& s) {
  s.ApLowAsi = 65;
  s.ApHighAsi = 90;
  s.ApDescentVsi = 200;
  s.ApAscentVsi = 100;
  s.ApSpare1 = 30;
  s.ApTargetTurnRate = 10;
  for (int i = 0; i < 3; ++i) s.ApSpare2[i] = 0;
  s.BankServoTorque = 30;
  s.PitchServoTorque = 30;
  s.ApSpare3 = 30;
  s.BankServoMagnitude = 30;
  s.ApAltitudeControl = 0;
  for (int i = 0; i < 4; ++i) s.ApSpare4[i] = 1;
  s.ApHeadingControl = 1;
  s.ApPitchToVsiReaction = 1;
  s.ApSpare5[0] = 1;
  s.ApSpare5[1] = 1;
  s.BankServoInstalled = 0;
  s.PitchServoInstalled = 0;
  for (int i = 0; i < 3; ++i) s.ApSpare6[i] = 0;
  for (int i = 0; i < 3; ++i) s.ApSpare7[i] = 0;
  s.ApSpare8 = 1;
  s.PitchAngleMagnitude = 6;
  s.PitchDownLimit = 0;
  s.PitchUpLimit = 0;
  s.BankLeftLimit = 0;
  s.BankRightLimit = 0;
}

} // namespace

void SetFactoryDefaults() {
  TSettingsRecord& s = Settings;
  s.Version = SettingsVersion;
  SetGeneralDefaults(s);
  SetEfisDefaults(s);
  SetOatDefaults(s);
  SetEgtChtDefaults(s);
  SetGpsDefaults(s);
  SetTimerDefaults(s);
  SetText(s.AircraftRegistration, sizeof s.AircraftRegistration, "REG NO  ");
  SetFlightDetectDefaults(s);
  SetCompassDefaults(s);
  SetMapDefaults(s);
  SetRpm1Defaults(s);
  ComputeRpmConstant();
  SetRpm2Defaults(s);

  for (int k = 0; k < 4; ++k) {
    SetPressureSetupDefaults(s.AnalogPressureSetup[k], 0, 0, 0);
    s.AnalogPressureSetup[k].Label = 4; // AUX
    SetTempSetupDefaults(s.AnalogTempSetup[k]);
    SetCurrentSetupDefaults(s.AnalogCurrentSetup[k]);
  }
  static const uint8_t ChannelFunctions[4] = {2, 1, 2, 3};
  for (int k = 0; k < 4; ++k) s.AnalogFunction[k] = ChannelFunctions[k];
  s.AnalogTempSetup[0].Label = 0;     // OIL TEMP channel: OIL
  s.AnalogPressureSetup[1].Label = 0; // OIL PRESSURE channel: OIL

  SetFuelDefaults(s);
  SelectFuelSystemType();

  SetDisplayAndDeviceDefaults(s);
  s.FuelPressureDisplay = 1;
  // The fuel-pressure Label is kept: nothing reads it.
  SetPressureSetupDefaults(s.FuelPressureSetup, 1, 2, 2);
  s.CurrentDisplay = 0;
  SetCurrentSetupDefaults(s.CurrentSetup);
  SetAutopilotDefaults(s);

  OnSettingsChanged();
}

void PowerOnSettingsRecord() {
  OnLoadSettings();
  SetFactoryDefaults();
}

void ResetSettingsRecord() {
  Settings = {};
}

uint8_t SenderCurvePointCount(const TSenderCurve& curve) {
  uint8_t n = curve.PointCount;
  if (n < 2) return 2;
  if (n > 16) return 16;
  return n;
}

int64_t DivideOrZero(int64_t numerator, int64_t divisor) {
  return divisor == 0 ? 0 : numerator / divisor;
}
