// The settings record: every user setting of the instrument, and the byte image of the
// settings file "SDCARD\\SETTINGS.JW". Every field keeps its offset, width and order,
// including those nothing reads; the record is packed and little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One point of a sender calibration curve: the quantity at a converter reading.
struct TSenderPoint {
  int16_t Value; // degrees, 0.1 bar, psi or 0.1 psi, as the curve defines
  int16_t Adc;   // converter reading 0..4095 at that value
};

// A sender calibration curve of up to 16 points, ADC readings monotonic along the index.
struct TSenderCurve {
  uint8_t PointCount; // valid points, 2..16 (use SenderCurvePointCount to read it)
  TSenderPoint Points[16];
};

struct TPressureSenderSetup {
  uint8_t SenderType; // 0 RESISTIVE, 1 0-5V, 2 4-20mA
  uint8_t Sender;     // 0 VDO built-in curve, 1 USER curve, 2 the type's standard sender
  uint8_t Unit;       // 0 bar (0.1 bar), 1 psi, 2 psi (0.1 psi)
  int16_t PressureAt4mA;
  int16_t PressureAt20mA;
  uint8_t Label; // 0..4 OIL, FUEL, BOOST, MAP, AUX
  int16_t DisplayMax;
  int16_t DisplayMin;
  int16_t LowAlarm;
  uint8_t LowAlarmOn;
  int16_t HighAlarm;
  int16_t LowCaution;  // end of the lower caution band
  int16_t HighCaution; // start of the upper caution band
  uint8_t HighAlarmOn;
  uint8_t UmaModel; // 0..5 T1EU07, T1EU35, T1EU70, T1EU70A, T1EU100, T1EU150
  uint8_t VdoModel; // 0..2 2 bar, 5 bar, 10 bar
  TSenderCurve UserCurve;
};

struct TTempSenderSetup {
  uint8_t Label;      // 0..3 OIL, COOLANT, WATER, AUX
  int16_t DisplayMax; // degrees
  int16_t DisplayMin;
  int16_t LowAlarm;
  uint8_t LowAlarmOn;
  int16_t HighAlarm;
  int16_t LowCaution;
  int16_t HighCaution;
  uint8_t HighAlarmOn;
  uint8_t Sender;         // 0 KVD NTC, 1 VDO 150 C, 2 LM335, 3 USER, 4 WESTACH, 5 VDO 120 C
  int8_t Lm335Offset;     // degrees added to an LM335 reading; kept across power-on
  TSenderCurve UserCurve; // values in the display unit
};

// Values in whole amperes.
struct TCurrentSenderSetup {
  int16_t DisplayMax;
  int16_t DisplayMin;
  int16_t LowAlarm;
  uint8_t LowAlarmOn;
  int16_t HighAlarm;
  int16_t LowCaution;
  int16_t HighCaution;
  uint8_t HighAlarmOn;
  int16_t Gain; // current in 0.1 A = Gain x (zero-corrected reading) / 1000
};

// Quantities in litres, or tenths when the resolution or the fuel unit asks for them.
struct TTankSetup {
  int16_t Size;
  uint8_t LowAlarmOn;
  int16_t LowAlarm;
  int16_t LowCaution;
  int16_t Calibration[6]; // level sender reading at 0, 20, 40, 60, 80 and 100 % of Size
  uint8_t Filter;         // 0..3 NONE, LOW, MEDIUM, HIGH
};

struct TSettingsRecord {
  // Record header
  uint16_t Version; // record version; set to 204 by the defaults and after every RECALL

  // DATA RECORDING SETUP
  uint8_t DataRecording;      // DATA RECORDING
  uint8_t RecordAttitudeData; // RECORD ATTITUDE DATA
  uint8_t RecordGpsData;      // RECORD GPS DATA
  uint8_t RecordEngineData;   // RECORD ENGINE DATA

  // HORIZON SETUP
  uint8_t SlipBallDisplay;   // slip/skid ball shown
  int16_t SlipZero;          // slip reading taken as zero (subtracted from the slip input)
  uint8_t SlipSensitivity;   // 0 LOW, 1 HIGH (ball offset doubled)
  uint8_t TurnRateIndicator; // turn-rate indicator shown
  uint8_t BankIndicator;     // bank indicator shown
  uint8_t BankIndicatorType; // 0 FIXED, 1 MOVING
  uint8_t PitchMarkers;      // pitch markers shown
  uint8_t GroundColor;       // 0 brown (palette 253), 1 green (palette 254)
  uint8_t AttitudeSource;    // 0 attitude sensor, 1 GPS flight path, 2 none

  // COMPASS SETUP, heading bug
  uint8_t CompassDisplay; // 0 OFF, 1 magnetic sensor, 2 GPS track
  uint8_t CompassTape;    // 0 numeric, 1 mixed, 2 cardinal
  uint8_t HeadingBugOn;   // heading bug shown (HEADING BUG pop-up)

  // OAT SETUP
  uint8_t OatDisplay;     // OAT shown on the EFIS
  int16_t OatDisplayMax;  // OAT scale end, degrees
  int16_t OatDisplayMin;  // OAT scale start, degrees
  int16_t OatLowAlarm;    // OAT low alarm limit, degrees
  int16_t OatHighAlarm;   // OAT high alarm limit, degrees
  uint8_t OatLowAlarmOn;  // low OAT alarm enabled
  uint8_t OatHighAlarmOn; // high OAT alarm enabled

  // Engine temperature unit
  uint8_t TemperatureUnit; // 0 degrees C, 1 degrees F, for EGT, CHT and the analog temperatures

  // OAT SETUP (unit)
  uint8_t OatUnit; // 0 degrees C, 1 degrees F

  // ALTITUDE SETUP
  uint8_t AltitudeUnit;             // 0 ft, 1 m
  uint8_t PressureUnit;             // altimeter-setting unit 0 mb, 1 inHg
  uint8_t DensityAltitudeDisplay;   // density altitude shown on the EFIS
  uint8_t AltitudeSerialOutput;     // 0 OFF, 1 RS232 COM1, 2 RS232 COM2
  uint8_t AltitudeSerialProtocol;   // sentence protocol 0..5
  uint8_t AltitudeSerialResolution; // 0..3 = 1, 10, 25, 100 ft steps

  // ALTITUDE BUG pop-up
  uint8_t AltitudeBugOn; // altitude bug shown (ALTITUDE BUG pop-up)

  // VSI SETUP
  uint8_t VsiUnit;  // 0 ft/min, 1 m/s
  uint8_t VsiScale; // 0..2 = 1000, 2000, 4000 ft/min (5, 10, 20 m/s) full scale

  // ASI SETUP
  // 0 mph, 1 km/h, 2 knots; also the distance unit everywhere: 0 statute miles, 1 km, 2 nautical
  // miles
  uint8_t SpeedUnit;
  uint8_t AsiFilter;  // 0 NONE, 1 FAST, 2 SLOW
  uint16_t AsiSpan;   // airspeed tape range
  uint8_t AsiInView;  // percent of the span visible
  uint16_t Vne;       // never-exceed speed (high airspeed alarm)
  uint16_t Vno;       // start of the caution arc
  uint16_t Vfe;       // end of the flap arc
  uint16_t Vs1;       // clean stall speed (low airspeed alarm)
  uint16_t Vs0;       // stall speed with flaps
  uint8_t VneAlarmOn; // Vne alarm enabled
  uint8_t VsAlarmOn;  // Vs1 alarm enabled (acts only while a flight runs)

  // VOLTS SETUP (0.1 V)
  uint8_t VoltsDisplay;      // volts shown on the EFIS
  uint16_t VoltsDisplayMax;  // scale end
  uint16_t VoltsDisplayMin;  // scale start
  uint16_t VoltsLowAlarm;    // low alarm limit
  uint16_t VoltsHighAlarm;   // high alarm limit
  uint8_t VoltsLowAlarmOn;   // low alarm enabled
  uint8_t VoltsHighAlarmOn;  // high alarm enabled
  uint16_t VoltsLowCaution;  // low caution
  uint16_t VoltsHighCaution; // high caution

  // MAP SETUP (mb, or inHg x 10)
  uint8_t MapDisplay;     // manifold pressure shown (also gates the MAP alarm)
  int16_t MapDisplayMax;  // scale end
  int16_t MapDisplayMin;  // scale start
  int16_t MapLowAlarm;    // low alarm limit
  uint8_t MapLowAlarmOn;  // low alarm enabled
  int16_t MapHighAlarm;   // high alarm limit
  int16_t MapLowCaution;  // low caution
  int16_t MapHighCaution; // high caution
  uint8_t MapHighAlarmOn; // high alarm enabled
  uint8_t MapFilter;      // 0 NONE, 1 FAST, 2 SLOW
  uint8_t MapUnit;        // 0 mb, 1 inHg (values x 10)

  // RPM 1 SETUP
  uint8_t Rpm1DisplayMode;   // 0 RPM, 1 PERCENT, 2 OFF
  uint32_t Rpm1At100Percent; // RPM shown as 100 %
  uint32_t Rpm1DisplayMax;   // scale end
  uint32_t Rpm1DisplayMin;   // scale start
  uint32_t Rpm1LowAlarm;     // low alarm limit
  uint8_t Rpm1LowAlarmOn;    // low alarm enabled
  uint32_t Rpm1HighAlarm;    // high alarm limit
  uint8_t Rpm1HighAlarmOn;   // high alarm enabled
  uint32_t Rpm1LowCaution;   // low caution
  uint32_t Rpm1HighCaution;  // high caution
  uint16_t Rpm1PulsesPerRev; // pulses per revolution in tenths (60 = 6.0)
  uint8_t Rpm1Resolution;    // 0..3 = display steps of 1, 5, 10, 50 RPM

  // RPM 2 SETUP
  uint8_t Rpm2DisplayMode;   // 0 RPM, 1 PERCENT, 2 OFF
  uint32_t Rpm2At100Percent; // RPM shown as 100 %
  uint32_t Rpm2DisplayMax;   // scale end
  uint32_t Rpm2DisplayMin;   // scale start
  uint32_t Rpm2LowAlarm;     // low alarm limit
  uint8_t Rpm2LowAlarmOn;    // low alarm enabled
  uint32_t Rpm2HighAlarm;    // high alarm limit
  uint8_t Rpm2HighAlarmOn;   // high alarm enabled
  uint32_t Rpm2LowCaution;   // low caution
  uint32_t Rpm2HighCaution;  // high caution
  uint16_t Rpm2PulsesPerRev; // pulses per revolution in tenths
  uint8_t Rpm2Resolution;    // 0..3 = 1, 5, 10, 50 RPM

  // GPS SETUP and compass heading
  // 0 degrees and decimal minutes, 1 degrees-minutes-seconds, 2 decimal degrees
  uint8_t PositionFormat;
  uint8_t HeadingMode;     // 0 magnetic, 1 true: which heading and track the displays use
  uint8_t VariationMode;   // 0 AUTO (variation from the GPS), 1 MANUAL (ManualVariation)
  int16_t ManualVariation; // manual magnetic variation, whole degrees, east positive
  uint8_t CdiDisplay;      // course deviation indicator shown on the EFIS
  uint8_t CdiScale;        // 0..3 = full deflection at 1, 2, 5, 10 distance units
  uint8_t GpsSource;       // 0 internal, 1 external on RS232 COM1, 2 external on RS232 COM2
  // index 0..9 into 1200, 2400, 4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200
  uint8_t GpsBaudRate;

  // MISCELLANEOUS SETUP, registration
  uint8_t WindDisplay;          // wind speed and direction shown
  uint8_t GForceDisplay;        // G-force shown
  char AircraftRegistration[9]; // 8 printable characters and a NUL

  // FLIGHT LOG
  uint8_t FlightDetectMode;    // 0 MANUAL (start and stop from the quick menu), 1 AUTOMATIC
  uint32_t FlightDetectMinRpm; // automatic flight detection: minimum RPM
  // automatic flight detection: minimum airspeed; also the airframe-timer threshold
  uint16_t FlightDetectMinAsi;
  uint8_t PilotNumber; // pilot number 0..255, copied into the flight record

  // TIMERS SETUP
  uint8_t EfisFlightTimerDisplay; // flight timer line shown on the EFIS

  // Analog channels (index: 0 OIL TEMP, 1 OIL PRESSURE, 2 AUX 1, 3 AUX 2)
  uint8_t AnalogFunction[4]; // per channel: 0 OFF, 1 PRESSURE, 2 TEMPERATURE, 3 CURRENT
  TPressureSenderSetup AnalogPressureSetup[4]; // pressure setup of each channel
  TTempSenderSetup AnalogTempSetup[4];         // temperature setup of each channel
  TCurrentSenderSetup AnalogCurrentSetup[4];   // current setup of each channel

  // Timers and clock
  uint32_t HobbsMinimumRpm; // the Hobbs and maintenance timers run while RPM 1 is at least this
  // 4-digit lock code 0..9999 of the Hobbs pages, 0 = no code; 0 at program start, kept across
  // power-on (the defaults leave it alone)
  uint16_t HobbsCode;
  int16_t UtcOffset; // local time minus UTC, minutes
  uint8_t RtcSource; // 0 internal clock, 1 GPS (RMC time sets the clock)

  // EGT SETUP
  uint8_t EgtChannels;    // number of EGT thermocouples; the CHT channels follow them
  uint8_t EgtMode;        // 0 HIGHEST, 1 SCANNING
  int16_t EgtDisplayMax;  // scale end, degrees
  int16_t EgtDisplayMin;  // scale start, degrees
  int16_t EgtHighAlarm;   // high alarm limit
  int16_t EgtHighCaution; // high caution
  uint8_t EgtHighAlarmOn; // high alarm enabled
  uint8_t EgtProbe;       // 0 K-type, 1 J-type, 2 E-type
  uint8_t EgtScanTime;    // index 0..6 into 1, 3, 5, 10, 15, 30, 60 seconds per scanned cylinder

  // CHT SETUP
  uint8_t ChtChannels;    // number of CHT channels
  uint8_t ChtMode;        // 0 HIGHEST, 1 SCANNING
  int16_t ChtDisplayMax;  // scale end
  int16_t ChtDisplayMin;  // scale start
  int16_t ChtHighAlarm;   // high alarm limit
  int16_t ChtHighCaution; // high caution
  uint8_t ChtHighAlarmOn; // high alarm enabled
  uint8_t ChtProbe;    // 0 K-type, 1 J-type, 2 E-type, 3 NTC senders on the AUX 1 and AUX 2 inputs
  uint8_t ChtScanTime; // index 0..6, as EgtScanTime

  // FUEL SETUP and tanks
  uint8_t FuelSenderMode;  // 0 FLOW SENDER, 1 INJECTOR
  uint8_t FuelSpeedSource; // speed for range and economy: 0 airspeed (TAS), 1 GPS ground speed
  // 0..5 = litre/sm, gal/sm, litre/nm, gal/nm, litre/km, gal/km (odd values are gallons)
  uint8_t FuelUnit;
  uint8_t Flow1On;       // flow sender 1 fitted
  uint16_t Flow1KFactor; // K-factor of flow sender 1
  uint8_t Flow2On;       // flow sender 2 fitted
  uint16_t Flow2KFactor; // K-factor of flow sender 2
  // with two flow senders: 0 DUAL, 1 DIFFERENTIAL (flow 1 minus flow 2), 2 SUMMATION
  uint8_t FlowMode;
  uint8_t Tank1Mode;    // 0 SENDER, 1 CALCULATED, 2 OFF
  uint8_t Tank2Mode;    // 0 SENDER, 1 CALCULATED, 2 OFF
  uint8_t InjectorType; // 0 LOW, 1 HIGH (injector signal inverted)
  TTankSetup Tank1;     // tank 1 size, low-level limits, level calibration, filter
  TTankSetup Tank2;     // tank 2, same layout

  // BACKLIGHT and DISPLAY SETUP
  uint8_t Backlight; // backlight level
  // per home screen 0..8 (EFIS, EFIS/EMS, EFIS/HSI, VFR, VFR/EMS, EMS, power-distribution unit,
  // GPS, INFO/CHECKLIST): 1 = in the screen ring; entry 6 follows the ELEC SYSTEM setting and is
  // not on the DISPLAY SETUP page
  uint8_t ScreenEnabled[9];

  // WAYPOINT TYPE and WAYPOINT SETUP
  uint8_t ShowAirports;          // airports shown (record types 1, 2, 4, 5, 6)
  uint8_t WaypointTypeSpare[2];  // reserved; nothing reads them
  uint8_t ShowWaypoints;         // user-type waypoints shown (record type 0)
  uint8_t ShowHeliports;         // heliports shown (record type 8)
  uint8_t ShowSeaplaneBases;     // seaplane bases shown (record type 3)
  uint8_t WaypointAlertDistance; // waypoint message alert distance, distance units

  // Devices on the serial ports
  uint8_t ElecSystem; // 0 none, 1 power-distribution unit on RS232 COM1, 2 on RS232 COM2
  uint8_t CoMonitor;  // 0 none, 1 CO Guardian on RS232 COM1, 2 on RS232 COM2

  // Tanks in the range computation
  uint8_t Tank1AddToRange; // tank 1 counts in the range computation
  uint8_t Tank2AddToRange; // tank 2 counts in the range computation

  // Transponder
  uint16_t Squawk; // squawk in use; four octal digits held as the decimal number they read as
  uint8_t TransponderType;    // 0 none, 1 Sandia STX165 on COM1, 2 on COM2, 3 Garrecht on COM1
  char CallSign[9];           // 8 characters (space, 0-9, A-Z) and a NUL
  uint16_t VfrSquawk;         // VFR squawk, octal digits held as decimal digits
  uint32_t IcaoId;            // ICAO address, 8 octal digits held as decimal digits
  uint8_t AircraftSpeedClass; // speed class 0..6
  uint8_t AircraftCategory;   // emitter category 0..21
  uint16_t AircraftLength;    // length, 0.1 m
  uint16_t AircraftWidth;     // width, 0.1 m

  // Information display
  uint8_t InfoSpare;        // reserved; nothing reads it
  uint8_t InfoDisplayKind;  // content last opened: 1 picture, 2 checklist
  char InfoDisplayPath[50]; // path of the picture or checklist last opened

  // FUEL PRESSURE SETUP and CURRENT SETUP
  // fuel pressure input in use (gates its processing, alarm and gauge)
  uint8_t FuelPressureDisplay;
  TPressureSenderSetup FuelPressureSetup; // setup of the fuel-pressure input
  uint8_t CurrentDisplay; // dedicated current input in use (gates its processing, alarm and gauge)
  TCurrentSenderSetup CurrentSetup; // setup of the dedicated current input

  // RPM labels, tank resolution, compass filter, NMEA output
  uint8_t Rpm1Label;           // 0..6 ENGINE, ROTOR, PROP, LEFT, RIGHT, FRONT, REAR
  uint8_t Rpm2Label;           // label index, same list as Rpm1Label
  uint8_t TankLitreResolution; // 0 whole litres, 1 tenths of a litre (both tanks)
  // heading averaging 0 NONE, 1 LOW, 2 MEDIUM, 3 HIGH: the heading is the average of the last 4 x n
  // samples
  uint8_t CompassFilter;
  uint8_t NmeaOutput;   // 0 OFF, 1 on RS232 COM1, 2 on RS232 COM2
  uint8_t NmeaBaudRate; // index into the same baud table

  // AUTOPILOT, BANK CONTROL and PITCH CONTROL SETUP
  uint16_t ApLowAsi;            // low airspeed at which the nose is forced lower
  uint16_t ApHighAsi;           // high airspeed at which the nose is forced up
  int16_t ApDescentVsi;         // target vertical speed for descent (VsiUnit)
  int16_t ApAscentVsi;          // target vertical speed for ascent
  uint16_t ApSpare1;            // reserved; nothing reads it
  uint16_t ApTargetTurnRate;    // target rate of turn, 0.1 degree per second
  uint8_t ApSpare2[3];          // reserved
  uint8_t BankServoTorque;      // bank servo torque, percent; also the speed in bank servo frames
  uint8_t PitchServoTorque;     // pitch servo torque, percent; also the speed in pitch servo frames
  uint8_t ApSpare3;             // reserved
  uint8_t BankServoMagnitude;   // bank servo magnitude (shown divided by 3)
  uint8_t ApAltitudeControl;    // 0 SLOW, 1 MEDIUM, 2 FAST
  uint8_t ApSpare4[4];          // reserved
  uint8_t ApHeadingControl;     // 0 SLOW, 1 MEDIUM, 2 FAST
  uint8_t ApPitchToVsiReaction; // 0 SLOW, 1 MEDIUM, 2 FAST
  uint8_t ApSpare5[2];          // reserved
  uint8_t BankServoInstalled;   // bank servo installed
  uint8_t PitchServoInstalled;  // pitch servo installed
  uint8_t ApSpare6[3];          // reserved
  uint16_t ApSpare7[3];         // reserved
  uint8_t ApSpare8;             // reserved
  uint8_t PitchAngleMagnitude;  // pitch angle control magnitude
  uint16_t PitchDownLimit;      // pitch servo travel limit, 12-bit position 0..4095
  uint16_t PitchUpLimit;        // pitch servo travel limit
  uint16_t BankLeftLimit;       // bank servo travel limit
  uint16_t BankRightLimit;      // bank servo travel limit

  // Compass type, NAV/G-FORCE
  uint8_t CompassType;      // 0 GROUND, 1 IN-FLIGHT CALIBRATION
  uint8_t NavGForceDisplay; // 0 NAV (HSI and navigation panel), 1 G-FORCE (G meter)
};

#pragma pack(pop)

static_assert(sizeof(TSenderPoint) == 4);
static_assert(sizeof(TSenderCurve) == 65);
static_assert(sizeof(TPressureSenderSetup) == 89);
static_assert(sizeof(TTempSenderSetup) == 82);
static_assert(sizeof(TCurrentSenderSetup) == 16);
static_assert(sizeof(TTankSetup) == 20);
static_assert(sizeof(TSettingsRecord) == 1288);

static_assert(offsetof(TSenderPoint, Value) == 0);
static_assert(offsetof(TSenderPoint, Adc) == 2);
static_assert(offsetof(TSenderCurve, PointCount) == 0);
static_assert(offsetof(TSenderCurve, Points) == 1);

static_assert(offsetof(TPressureSenderSetup, SenderType) == 0);
static_assert(offsetof(TPressureSenderSetup, Sender) == 1);
static_assert(offsetof(TPressureSenderSetup, Unit) == 2);
static_assert(offsetof(TPressureSenderSetup, PressureAt4mA) == 3);
static_assert(offsetof(TPressureSenderSetup, PressureAt20mA) == 5);
static_assert(offsetof(TPressureSenderSetup, Label) == 7);
static_assert(offsetof(TPressureSenderSetup, DisplayMax) == 8);
static_assert(offsetof(TPressureSenderSetup, DisplayMin) == 10);
static_assert(offsetof(TPressureSenderSetup, LowAlarm) == 12);
static_assert(offsetof(TPressureSenderSetup, LowAlarmOn) == 14);
static_assert(offsetof(TPressureSenderSetup, HighAlarm) == 15);
static_assert(offsetof(TPressureSenderSetup, LowCaution) == 17);
static_assert(offsetof(TPressureSenderSetup, HighCaution) == 19);
static_assert(offsetof(TPressureSenderSetup, HighAlarmOn) == 21);
static_assert(offsetof(TPressureSenderSetup, UmaModel) == 22);
static_assert(offsetof(TPressureSenderSetup, VdoModel) == 23);
static_assert(offsetof(TPressureSenderSetup, UserCurve) == 24);

static_assert(offsetof(TTempSenderSetup, Label) == 0);
static_assert(offsetof(TTempSenderSetup, DisplayMax) == 1);
static_assert(offsetof(TTempSenderSetup, DisplayMin) == 3);
static_assert(offsetof(TTempSenderSetup, LowAlarm) == 5);
static_assert(offsetof(TTempSenderSetup, LowAlarmOn) == 7);
static_assert(offsetof(TTempSenderSetup, HighAlarm) == 8);
static_assert(offsetof(TTempSenderSetup, LowCaution) == 10);
static_assert(offsetof(TTempSenderSetup, HighCaution) == 12);
static_assert(offsetof(TTempSenderSetup, HighAlarmOn) == 14);
static_assert(offsetof(TTempSenderSetup, Sender) == 15);
static_assert(offsetof(TTempSenderSetup, Lm335Offset) == 16);
static_assert(offsetof(TTempSenderSetup, UserCurve) == 17);

static_assert(offsetof(TCurrentSenderSetup, DisplayMax) == 0);
static_assert(offsetof(TCurrentSenderSetup, DisplayMin) == 2);
static_assert(offsetof(TCurrentSenderSetup, LowAlarm) == 4);
static_assert(offsetof(TCurrentSenderSetup, LowAlarmOn) == 6);
static_assert(offsetof(TCurrentSenderSetup, HighAlarm) == 7);
static_assert(offsetof(TCurrentSenderSetup, LowCaution) == 9);
static_assert(offsetof(TCurrentSenderSetup, HighCaution) == 11);
static_assert(offsetof(TCurrentSenderSetup, HighAlarmOn) == 13);
static_assert(offsetof(TCurrentSenderSetup, Gain) == 14);

static_assert(offsetof(TTankSetup, Size) == 0);
static_assert(offsetof(TTankSetup, LowAlarmOn) == 2);
static_assert(offsetof(TTankSetup, LowAlarm) == 3);
static_assert(offsetof(TTankSetup, LowCaution) == 5);
static_assert(offsetof(TTankSetup, Calibration) == 7);
static_assert(offsetof(TTankSetup, Filter) == 19);

static_assert(offsetof(TSettingsRecord, Version) == 0);
static_assert(offsetof(TSettingsRecord, DataRecording) == 2);
static_assert(offsetof(TSettingsRecord, RecordAttitudeData) == 3);
static_assert(offsetof(TSettingsRecord, RecordGpsData) == 4);
static_assert(offsetof(TSettingsRecord, RecordEngineData) == 5);
static_assert(offsetof(TSettingsRecord, SlipBallDisplay) == 6);
static_assert(offsetof(TSettingsRecord, SlipZero) == 7);
static_assert(offsetof(TSettingsRecord, SlipSensitivity) == 9);
static_assert(offsetof(TSettingsRecord, TurnRateIndicator) == 10);
static_assert(offsetof(TSettingsRecord, BankIndicator) == 11);
static_assert(offsetof(TSettingsRecord, BankIndicatorType) == 12);
static_assert(offsetof(TSettingsRecord, PitchMarkers) == 13);
static_assert(offsetof(TSettingsRecord, GroundColor) == 14);
static_assert(offsetof(TSettingsRecord, AttitudeSource) == 15);
static_assert(offsetof(TSettingsRecord, CompassDisplay) == 16);
static_assert(offsetof(TSettingsRecord, CompassTape) == 17);
static_assert(offsetof(TSettingsRecord, HeadingBugOn) == 18);
static_assert(offsetof(TSettingsRecord, OatDisplay) == 19);
static_assert(offsetof(TSettingsRecord, OatDisplayMax) == 20);
static_assert(offsetof(TSettingsRecord, OatDisplayMin) == 22);
static_assert(offsetof(TSettingsRecord, OatLowAlarm) == 24);
static_assert(offsetof(TSettingsRecord, OatHighAlarm) == 26);
static_assert(offsetof(TSettingsRecord, OatLowAlarmOn) == 28);
static_assert(offsetof(TSettingsRecord, OatHighAlarmOn) == 29);
static_assert(offsetof(TSettingsRecord, TemperatureUnit) == 30);
static_assert(offsetof(TSettingsRecord, OatUnit) == 31);
static_assert(offsetof(TSettingsRecord, AltitudeUnit) == 32);
static_assert(offsetof(TSettingsRecord, PressureUnit) == 33);
static_assert(offsetof(TSettingsRecord, DensityAltitudeDisplay) == 34);
static_assert(offsetof(TSettingsRecord, AltitudeSerialOutput) == 35);
static_assert(offsetof(TSettingsRecord, AltitudeSerialProtocol) == 36);
static_assert(offsetof(TSettingsRecord, AltitudeSerialResolution) == 37);
static_assert(offsetof(TSettingsRecord, AltitudeBugOn) == 38);
static_assert(offsetof(TSettingsRecord, VsiUnit) == 39);
static_assert(offsetof(TSettingsRecord, VsiScale) == 40);
static_assert(offsetof(TSettingsRecord, SpeedUnit) == 41);
static_assert(offsetof(TSettingsRecord, AsiFilter) == 42);
static_assert(offsetof(TSettingsRecord, AsiSpan) == 43);
static_assert(offsetof(TSettingsRecord, AsiInView) == 45);
static_assert(offsetof(TSettingsRecord, Vne) == 46);
static_assert(offsetof(TSettingsRecord, Vno) == 48);
static_assert(offsetof(TSettingsRecord, Vfe) == 50);
static_assert(offsetof(TSettingsRecord, Vs1) == 52);
static_assert(offsetof(TSettingsRecord, Vs0) == 54);
static_assert(offsetof(TSettingsRecord, VneAlarmOn) == 56);
static_assert(offsetof(TSettingsRecord, VsAlarmOn) == 57);
static_assert(offsetof(TSettingsRecord, VoltsDisplay) == 58);
static_assert(offsetof(TSettingsRecord, VoltsDisplayMax) == 59);
static_assert(offsetof(TSettingsRecord, VoltsDisplayMin) == 61);
static_assert(offsetof(TSettingsRecord, VoltsLowAlarm) == 63);
static_assert(offsetof(TSettingsRecord, VoltsHighAlarm) == 65);
static_assert(offsetof(TSettingsRecord, VoltsLowAlarmOn) == 67);
static_assert(offsetof(TSettingsRecord, VoltsHighAlarmOn) == 68);
static_assert(offsetof(TSettingsRecord, VoltsLowCaution) == 69);
static_assert(offsetof(TSettingsRecord, VoltsHighCaution) == 71);
static_assert(offsetof(TSettingsRecord, MapDisplay) == 73);
static_assert(offsetof(TSettingsRecord, MapDisplayMax) == 74);
static_assert(offsetof(TSettingsRecord, MapDisplayMin) == 76);
static_assert(offsetof(TSettingsRecord, MapLowAlarm) == 78);
static_assert(offsetof(TSettingsRecord, MapLowAlarmOn) == 80);
static_assert(offsetof(TSettingsRecord, MapHighAlarm) == 81);
static_assert(offsetof(TSettingsRecord, MapLowCaution) == 83);
static_assert(offsetof(TSettingsRecord, MapHighCaution) == 85);
static_assert(offsetof(TSettingsRecord, MapHighAlarmOn) == 87);
static_assert(offsetof(TSettingsRecord, MapFilter) == 88);
static_assert(offsetof(TSettingsRecord, MapUnit) == 89);
static_assert(offsetof(TSettingsRecord, Rpm1DisplayMode) == 90);
static_assert(offsetof(TSettingsRecord, Rpm1At100Percent) == 91);
static_assert(offsetof(TSettingsRecord, Rpm1DisplayMax) == 95);
static_assert(offsetof(TSettingsRecord, Rpm1DisplayMin) == 99);
static_assert(offsetof(TSettingsRecord, Rpm1LowAlarm) == 103);
static_assert(offsetof(TSettingsRecord, Rpm1LowAlarmOn) == 107);
static_assert(offsetof(TSettingsRecord, Rpm1HighAlarm) == 108);
static_assert(offsetof(TSettingsRecord, Rpm1HighAlarmOn) == 112);
static_assert(offsetof(TSettingsRecord, Rpm1LowCaution) == 113);
static_assert(offsetof(TSettingsRecord, Rpm1HighCaution) == 117);
static_assert(offsetof(TSettingsRecord, Rpm1PulsesPerRev) == 121);
static_assert(offsetof(TSettingsRecord, Rpm1Resolution) == 123);
static_assert(offsetof(TSettingsRecord, Rpm2DisplayMode) == 124);
static_assert(offsetof(TSettingsRecord, Rpm2At100Percent) == 125);
static_assert(offsetof(TSettingsRecord, Rpm2DisplayMax) == 129);
static_assert(offsetof(TSettingsRecord, Rpm2DisplayMin) == 133);
static_assert(offsetof(TSettingsRecord, Rpm2LowAlarm) == 137);
static_assert(offsetof(TSettingsRecord, Rpm2LowAlarmOn) == 141);
static_assert(offsetof(TSettingsRecord, Rpm2HighAlarm) == 142);
static_assert(offsetof(TSettingsRecord, Rpm2HighAlarmOn) == 146);
static_assert(offsetof(TSettingsRecord, Rpm2LowCaution) == 147);
static_assert(offsetof(TSettingsRecord, Rpm2HighCaution) == 151);
static_assert(offsetof(TSettingsRecord, Rpm2PulsesPerRev) == 155);
static_assert(offsetof(TSettingsRecord, Rpm2Resolution) == 157);
static_assert(offsetof(TSettingsRecord, PositionFormat) == 158);
static_assert(offsetof(TSettingsRecord, HeadingMode) == 159);
static_assert(offsetof(TSettingsRecord, VariationMode) == 160);
static_assert(offsetof(TSettingsRecord, ManualVariation) == 161);
static_assert(offsetof(TSettingsRecord, CdiDisplay) == 163);
static_assert(offsetof(TSettingsRecord, CdiScale) == 164);
static_assert(offsetof(TSettingsRecord, GpsSource) == 165);
static_assert(offsetof(TSettingsRecord, GpsBaudRate) == 166);
static_assert(offsetof(TSettingsRecord, WindDisplay) == 167);
static_assert(offsetof(TSettingsRecord, GForceDisplay) == 168);
static_assert(offsetof(TSettingsRecord, AircraftRegistration) == 169);
static_assert(offsetof(TSettingsRecord, FlightDetectMode) == 178);
static_assert(offsetof(TSettingsRecord, FlightDetectMinRpm) == 179);
static_assert(offsetof(TSettingsRecord, FlightDetectMinAsi) == 183);
static_assert(offsetof(TSettingsRecord, PilotNumber) == 185);
static_assert(offsetof(TSettingsRecord, EfisFlightTimerDisplay) == 186);
static_assert(offsetof(TSettingsRecord, AnalogFunction) == 187);
static_assert(offsetof(TSettingsRecord, AnalogPressureSetup) == 191);
static_assert(offsetof(TSettingsRecord, AnalogTempSetup) == 547);
static_assert(offsetof(TSettingsRecord, AnalogCurrentSetup) == 875);
static_assert(offsetof(TSettingsRecord, HobbsMinimumRpm) == 939);
static_assert(offsetof(TSettingsRecord, HobbsCode) == 943);
static_assert(offsetof(TSettingsRecord, UtcOffset) == 945);
static_assert(offsetof(TSettingsRecord, RtcSource) == 947);
static_assert(offsetof(TSettingsRecord, EgtChannels) == 948);
static_assert(offsetof(TSettingsRecord, EgtMode) == 949);
static_assert(offsetof(TSettingsRecord, EgtDisplayMax) == 950);
static_assert(offsetof(TSettingsRecord, EgtDisplayMin) == 952);
static_assert(offsetof(TSettingsRecord, EgtHighAlarm) == 954);
static_assert(offsetof(TSettingsRecord, EgtHighCaution) == 956);
static_assert(offsetof(TSettingsRecord, EgtHighAlarmOn) == 958);
static_assert(offsetof(TSettingsRecord, EgtProbe) == 959);
static_assert(offsetof(TSettingsRecord, EgtScanTime) == 960);
static_assert(offsetof(TSettingsRecord, ChtChannels) == 961);
static_assert(offsetof(TSettingsRecord, ChtMode) == 962);
static_assert(offsetof(TSettingsRecord, ChtDisplayMax) == 963);
static_assert(offsetof(TSettingsRecord, ChtDisplayMin) == 965);
static_assert(offsetof(TSettingsRecord, ChtHighAlarm) == 967);
static_assert(offsetof(TSettingsRecord, ChtHighCaution) == 969);
static_assert(offsetof(TSettingsRecord, ChtHighAlarmOn) == 971);
static_assert(offsetof(TSettingsRecord, ChtProbe) == 972);
static_assert(offsetof(TSettingsRecord, ChtScanTime) == 973);
static_assert(offsetof(TSettingsRecord, FuelSenderMode) == 974);
static_assert(offsetof(TSettingsRecord, FuelSpeedSource) == 975);
static_assert(offsetof(TSettingsRecord, FuelUnit) == 976);
static_assert(offsetof(TSettingsRecord, Flow1On) == 977);
static_assert(offsetof(TSettingsRecord, Flow1KFactor) == 978);
static_assert(offsetof(TSettingsRecord, Flow2On) == 980);
static_assert(offsetof(TSettingsRecord, Flow2KFactor) == 981);
static_assert(offsetof(TSettingsRecord, FlowMode) == 983);
static_assert(offsetof(TSettingsRecord, Tank1Mode) == 984);
static_assert(offsetof(TSettingsRecord, Tank2Mode) == 985);
static_assert(offsetof(TSettingsRecord, InjectorType) == 986);
static_assert(offsetof(TSettingsRecord, Tank1) == 987);
static_assert(offsetof(TSettingsRecord, Tank2) == 1007);
static_assert(offsetof(TSettingsRecord, Backlight) == 1027);
static_assert(offsetof(TSettingsRecord, ScreenEnabled) == 1028);
static_assert(offsetof(TSettingsRecord, ShowAirports) == 1037);
static_assert(offsetof(TSettingsRecord, WaypointTypeSpare) == 1038);
static_assert(offsetof(TSettingsRecord, ShowWaypoints) == 1040);
static_assert(offsetof(TSettingsRecord, ShowHeliports) == 1041);
static_assert(offsetof(TSettingsRecord, ShowSeaplaneBases) == 1042);
static_assert(offsetof(TSettingsRecord, WaypointAlertDistance) == 1043);
static_assert(offsetof(TSettingsRecord, ElecSystem) == 1044);
static_assert(offsetof(TSettingsRecord, CoMonitor) == 1045);
static_assert(offsetof(TSettingsRecord, Tank1AddToRange) == 1046);
static_assert(offsetof(TSettingsRecord, Tank2AddToRange) == 1047);
static_assert(offsetof(TSettingsRecord, Squawk) == 1048);
static_assert(offsetof(TSettingsRecord, TransponderType) == 1050);
static_assert(offsetof(TSettingsRecord, CallSign) == 1051);
static_assert(offsetof(TSettingsRecord, VfrSquawk) == 1060);
static_assert(offsetof(TSettingsRecord, IcaoId) == 1062);
static_assert(offsetof(TSettingsRecord, AircraftSpeedClass) == 1066);
static_assert(offsetof(TSettingsRecord, AircraftCategory) == 1067);
static_assert(offsetof(TSettingsRecord, AircraftLength) == 1068);
static_assert(offsetof(TSettingsRecord, AircraftWidth) == 1070);
static_assert(offsetof(TSettingsRecord, InfoSpare) == 1072);
static_assert(offsetof(TSettingsRecord, InfoDisplayKind) == 1073);
static_assert(offsetof(TSettingsRecord, InfoDisplayPath) == 1074);
static_assert(offsetof(TSettingsRecord, FuelPressureDisplay) == 1124);
static_assert(offsetof(TSettingsRecord, FuelPressureSetup) == 1125);
static_assert(offsetof(TSettingsRecord, CurrentDisplay) == 1214);
static_assert(offsetof(TSettingsRecord, CurrentSetup) == 1215);
static_assert(offsetof(TSettingsRecord, Rpm1Label) == 1231);
static_assert(offsetof(TSettingsRecord, Rpm2Label) == 1232);
static_assert(offsetof(TSettingsRecord, TankLitreResolution) == 1233);
static_assert(offsetof(TSettingsRecord, CompassFilter) == 1234);
static_assert(offsetof(TSettingsRecord, NmeaOutput) == 1235);
static_assert(offsetof(TSettingsRecord, NmeaBaudRate) == 1236);
static_assert(offsetof(TSettingsRecord, ApLowAsi) == 1237);
static_assert(offsetof(TSettingsRecord, ApHighAsi) == 1239);
static_assert(offsetof(TSettingsRecord, ApDescentVsi) == 1241);
static_assert(offsetof(TSettingsRecord, ApAscentVsi) == 1243);
static_assert(offsetof(TSettingsRecord, ApSpare1) == 1245);
static_assert(offsetof(TSettingsRecord, ApTargetTurnRate) == 1247);
static_assert(offsetof(TSettingsRecord, ApSpare2) == 1249);
static_assert(offsetof(TSettingsRecord, BankServoTorque) == 1252);
static_assert(offsetof(TSettingsRecord, PitchServoTorque) == 1253);
static_assert(offsetof(TSettingsRecord, ApSpare3) == 1254);
static_assert(offsetof(TSettingsRecord, BankServoMagnitude) == 1255);
static_assert(offsetof(TSettingsRecord, ApAltitudeControl) == 1256);
static_assert(offsetof(TSettingsRecord, ApSpare4) == 1257);
static_assert(offsetof(TSettingsRecord, ApHeadingControl) == 1261);
static_assert(offsetof(TSettingsRecord, ApPitchToVsiReaction) == 1262);
static_assert(offsetof(TSettingsRecord, ApSpare5) == 1263);
static_assert(offsetof(TSettingsRecord, BankServoInstalled) == 1265);
static_assert(offsetof(TSettingsRecord, PitchServoInstalled) == 1266);
static_assert(offsetof(TSettingsRecord, ApSpare6) == 1267);
static_assert(offsetof(TSettingsRecord, ApSpare7) == 1270);
static_assert(offsetof(TSettingsRecord, ApSpare8) == 1276);
static_assert(offsetof(TSettingsRecord, PitchAngleMagnitude) == 1277);
static_assert(offsetof(TSettingsRecord, PitchDownLimit) == 1278);
static_assert(offsetof(TSettingsRecord, PitchUpLimit) == 1280);
static_assert(offsetof(TSettingsRecord, BankLeftLimit) == 1282);
static_assert(offsetof(TSettingsRecord, BankRightLimit) == 1284);
static_assert(offsetof(TSettingsRecord, CompassType) == 1286);
static_assert(offsetof(TSettingsRecord, NavGForceDisplay) == 1287);

// The record's version word: written by the defaults and forced after every RECALL.
constexpr uint16_t SettingsVersion = 204;

extern TSettingsRecord Settings;

// Writes the factory value of every field (all but the few kept across power-on), in
// the order that lets the RPM constant and the fuel-system type be derived on the way,
// then calls OnSettingsChanged.
void SetFactoryDefaults();
// Power-on: the load hook, then the factory values over whatever it loaded.
void PowerOnSettingsRecord();
// Program start: every field 0, the few that power-on keeps among them.
void ResetSettingsRecord();

// Safe readers of values that may come from a recalled file.
//
// A curve's point count clamped to 2..16, so a loop over its points stays in the array.
uint8_t SenderCurvePointCount(const TSenderCurve& curve);
// numerator / divisor truncating toward zero, 0 when the divisor is 0 (a recalled 0
// pulses per revolution, 100 % RPM or K-factor must not stop the instrument).
int64_t DivideOrZero(int64_t numerator, int64_t divisor);
