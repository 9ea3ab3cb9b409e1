/*
 * Checks the factory settings record byte by byte, along with the calibration defaults, the
 * built-in sender curves and the two safe readers. The settings tests read the global Settings
 * through Bytes and ValueAt and compare the result with a table of offset, width and value. A
 * second test starts SetFactoryDefaults from a 0xA5-filled record, which shows which bytes the
 * defaults write and which they leave alone. The FactoryDefaults fixture calls ResetSettingsRecord
 * and clears the store-hook counters before each test, so hook counts reflect only the call under
 * test. The calibration, curve and reader tests run without a fixture.
 */
#include "instrument/SettingsRecord.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "instrument/SenderCurves.h"
#include "instrument/StoreHooks.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Every offset check goes through this raw view of the global Settings, so offsets are positions
// in the record as it lies in memory, not field indices.
const uint8_t* Bytes() {
  return reinterpret_cast<const uint8_t*>(&Settings);
}

// A little-endian value of `width` bytes at `offset` of the record, signed when asked.
int64_t ValueAt(size_t offset, int width, bool isSigned) {
  // Byte i is shifted left by 8*i, which reads the value little-endian: the bytes CC 00 at offset
  // 0 give 0x00CC = 204, the expected Version.
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v |= uint64_t(Bytes()[offset + i]) << (8 * i);
  // Sign extension: if the top bit of the width is set, 2^(8*width) is subtracted. For
  // OatDisplayMin the bytes CE FF give 65486, the top bit is set, and 65486 - 65536 = -50.
  if (isSigned && (v >> (8 * width - 1)) & 1) v -= uint64_t(1) << (8 * width);
  return static_cast<int64_t>(v);
}

// One expected factory value; the sign of width selects a signed read, so -2 means a signed 16-bit
// field.
struct FactoryValue {
  // Byte offset from the start of Settings.
  size_t offset;
  int width; // bytes; negative for a signed value
  int64_t value;
  // Label printed with a failing check so the field can be found without counting offsets.
  const char* what;
};

// Spread over the whole record: header, each page's fields, the embedded setups with their
// curves, both tanks, the texts and the tail.
const FactoryValue FactoryTable[] = {
    {0, 2, 204, "Version"},
    {2, 1, 1, "DataRecording"},
    {7, -2, 0, "SlipZero"},
    {12, 1, 0, "BankIndicatorType"},
    {16, 1, 1, "CompassDisplay"},
    {18, 1, 1, "HeadingBugOn"},
    {20, -2, 100, "OatDisplayMax"},
    {22, -2, -50, "OatDisplayMin"},
    {26, -2, 60, "OatHighAlarm"},
    {30, 1, 0, "TemperatureUnit"},
    {34, 1, 1, "DensityAltitudeDisplay"},
    {38, 1, 1, "AltitudeBugOn"},
    {40, 1, 1, "VsiScale"},
    {43, 2, 250, "AsiSpan"},
    {45, 1, 30, "AsiInView"},
    {46, 2, 220, "Vne"},
    {48, 2, 180, "Vno"},
    {50, 2, 50, "Vfe"},
    {52, 2, 30, "Vs1"},
    {54, 2, 20, "Vs0"},
    {57, 1, 1, "VsAlarmOn"},
    {59, 2, 200, "VoltsDisplayMax"},
    {61, 2, 80, "VoltsDisplayMin"},
    {63, 2, 100, "VoltsLowAlarm"},
    {65, 2, 150, "VoltsHighAlarm"},
    {69, 2, 110, "VoltsLowCaution"},
    {71, 2, 140, "VoltsHighCaution"},
    {74, -2, 443, "MapDisplayMax"},
    {76, -2, 266, "MapDisplayMin"},
    {78, -2, 278, "MapLowAlarm"},
    {81, -2, 413, "MapHighAlarm"},
    {83, -2, 292, "MapLowCaution"},
    {85, -2, 354, "MapHighCaution"},
    {88, 1, 1, "MapFilter"},
    {89, 1, 1, "MapUnit"},
    {90, 1, 0, "Rpm1DisplayMode"},
    {91, 4, 6000, "Rpm1At100Percent"},
    {95, 4, 6000, "Rpm1DisplayMax"},
    {103, 4, 500, "Rpm1LowAlarm"},
    {107, 1, 0, "Rpm1LowAlarmOn"},
    {108, 4, 5800, "Rpm1HighAlarm"},
    {113, 4, 1000, "Rpm1LowCaution"},
    {117, 4, 5500, "Rpm1HighCaution"},
    {121, 2, 60, "Rpm1PulsesPerRev"},
    {124, 1, 2, "Rpm2DisplayMode"},
    {125, 4, 1000, "Rpm2At100Percent"},
    {129, 4, 1500, "Rpm2DisplayMax"},
    {137, 4, 100, "Rpm2LowAlarm"},
    {142, 4, 1200, "Rpm2HighAlarm"},
    {147, 4, 600, "Rpm2LowCaution"},
    {151, 4, 1100, "Rpm2HighCaution"},
    {155, 2, 10, "Rpm2PulsesPerRev"},
    {158, 1, 2, "PositionFormat"},
    {161, -2, 0, "ManualVariation"},
    {164, 1, 3, "CdiScale"},
    {166, 1, 3, "GpsBaudRate"},
    {168, 1, 1, "GForceDisplay"},
    {179, 4, 1000, "FlightDetectMinRpm"},
    {183, 2, 30, "FlightDetectMinAsi"},
    {186, 1, 1, "EfisFlightTimerDisplay"},
    {187, 1, 2, "AnalogFunction[0]"},
    {188, 1, 1, "AnalogFunction[1]"},
    {189, 1, 2, "AnalogFunction[2]"},
    {190, 1, 3, "AnalogFunction[3]"},
    // AnalogPressureSetup[0] at 191
    {191 + 0, 1, 0, "pressure 0 SenderType"},
    {191 + 5, -2, 100, "pressure 0 PressureAt20mA"},
    {191 + 7, 1, 4, "pressure 0 Label AUX"},
    {191 + 12, -2, 15, "pressure 0 LowAlarm"},
    {191 + 15, -2, 80, "pressure 0 HighAlarm"},
    {191 + 19, -2, 70, "pressure 0 HighCaution"},
    {191 + 23, 1, 2, "pressure 0 VdoModel"},
    {191 + 24, 1, 6, "pressure 0 curve count"},
    {191 + 25, -2, 0, "pressure 0 curve point 0 value"},
    {191 + 27, -2, 20, "pressure 0 curve point 0 adc"},
    {191 + 25 + 20, -2, 100, "pressure 0 curve point 5 value"},
    {191 + 27 + 20, -2, 433, "pressure 0 curve point 5 adc"},
    {191 + 25 + 24, -2, 0, "pressure 0 curve point 6 value"},
    {280 + 7, 1, 0, "pressure 1 Label OIL"},
    {369 + 7, 1, 4, "pressure 2 Label AUX"},
    {458 + 21, 1, 1, "pressure 3 HighAlarmOn"},
    {458 + 27 + 16, -2, 372, "pressure 3 curve point 4 adc"},
    // AnalogTempSetup[0] at 547
    {547 + 0, 1, 0, "temp 0 Label OIL"},
    {547 + 1, -2, 150, "temp 0 DisplayMax"},
    {547 + 3, -2, 50, "temp 0 DisplayMin"},
    {547 + 5, -2, 70, "temp 0 LowAlarm"},
    {547 + 8, -2, 135, "temp 0 HighAlarm"},
    {547 + 10, -2, 90, "temp 0 LowCaution"},
    {547 + 12, -2, 120, "temp 0 HighCaution"},
    {547 + 15, 1, 1, "temp 0 Sender VDO 150"},
    {547 + 17, 1, 10, "temp 0 curve count"},
    {547 + 18, -2, 10, "temp 0 curve point 0 value"},
    {547 + 20, -2, 2000, "temp 0 curve point 0 adc"},
    {547 + 18 + 36, -2, 150, "temp 0 curve point 9 value"},
    {547 + 20 + 36, -2, 44, "temp 0 curve point 9 adc"},
    {629 + 0, 1, 3, "temp 1 Label AUX"},
    {793 + 17, 1, 10, "temp 3 curve count"},
    {793 + 20 + 12, -2, 280, "temp 3 curve point 3 adc"},
    // AnalogCurrentSetup[0] at 875
    {875 + 0, -2, 50, "current 0 DisplayMax"},
    {875 + 2, -2, -50, "current 0 DisplayMin"},
    {875 + 4, -2, -40, "current 0 LowAlarm"},
    {875 + 7, -2, 40, "current 0 HighAlarm"},
    {875 + 9, -2, -30, "current 0 LowCaution"},
    {875 + 11, -2, 30, "current 0 HighCaution"},
    {923 + 14, -2, 100, "current 3 Gain"},
    {939, 4, 1000, "HobbsMinimumRpm"},
    {945, -2, 0, "UtcOffset"},
    {947, 1, 1, "RtcSource"},
    {948, 1, 2, "EgtChannels"},
    {950, -2, 850, "EgtDisplayMax"},
    {952, -2, 400, "EgtDisplayMin"},
    {954, -2, 800, "EgtHighAlarm"},
    {956, -2, 700, "EgtHighCaution"},
    {961, 1, 2, "ChtChannels"},
    {963, -2, 150, "ChtDisplayMax"},
    {967, -2, 130, "ChtHighAlarm"},
    {969, -2, 100, "ChtHighCaution"},
    {975, 1, 1, "FuelSpeedSource"},
    {977, 1, 1, "Flow1On"},
    {978, 2, 7000, "Flow1KFactor"},
    {981, 2, 7000, "Flow2KFactor"},
    {985, 1, 2, "Tank2Mode"},
    // Tank1 at 987, Tank2 at 1007
    {987, -2, 45, "Tank1 Size"},
    {989, 1, 1, "Tank1 LowAlarmOn"},
    {990, -2, 10, "Tank1 LowAlarm"},
    {992, -2, 20, "Tank1 LowCaution"},
    {994, -2, 809, "Tank1 Calibration[0]"},
    {996, -2, 680, "Tank1 Calibration[1]"},
    {998, -2, 520, "Tank1 Calibration[2]"},
    {1000, -2, 427, "Tank1 Calibration[3]"},
    {1002, -2, 356, "Tank1 Calibration[4]"},
    {1004, -2, 251, "Tank1 Calibration[5]"},
    {1006, 1, 3, "Tank1 Filter"},
    {1007, -2, 45, "Tank2 Size"},
    {1014, -2, 809, "Tank2 Calibration[0]"},
    {1024, -2, 251, "Tank2 Calibration[5]"},
    {1026, 1, 3, "Tank2 Filter"},
    {1027, 1, 31, "Backlight"},
    {1033, 1, 1, "ScreenEnabled[5]"},
    {1034, 1, 0, "ScreenEnabled[6]"},
    {1036, 1, 1, "ScreenEnabled[8]"},
    {1038, 2, 0x0101, "WaypointTypeSpare"},
    {1043, 1, 1, "WaypointAlertDistance"},
    {1046, 1, 1, "Tank1AddToRange"},
    {1047, 1, 1, "Tank2AddToRange"},
    {1048, 2, 1200, "Squawk"},
    {1060, 2, 1200, "VfrSquawk"},
    {1062, 4, 0, "IcaoId"},
    {1074, 1, 0, "InfoDisplayPath terminator"},
    {1124, 1, 1, "FuelPressureDisplay"},
    // FuelPressureSetup at 1125
    {1125 + 0, 1, 1, "fuel pressure SenderType 0-5V"},
    {1125 + 1, 1, 2, "fuel pressure Sender standard"},
    {1125 + 2, 1, 2, "fuel pressure Unit 0.1 psi"},
    {1125 + 5, -2, 100, "fuel pressure PressureAt20mA"},
    {1125 + 17, -2, 25, "fuel pressure LowCaution"},
    {1125 + 24, 1, 6, "fuel pressure curve count"},
    {1125 + 27 + 8, -2, 216, "fuel pressure curve point 2 adc"},
    {1214, 1, 0, "CurrentDisplay"},
    {1215 + 0, -2, 50, "CurrentSetup DisplayMax"},
    {1215 + 14, -2, 100, "CurrentSetup Gain"},
    {1231, 1, 0, "Rpm1Label"},
    {1232, 1, 1, "Rpm2Label"},
    {1234, 1, 3, "CompassFilter"},
    {1236, 1, 2, "NmeaBaudRate"},
    {1237, 2, 65, "ApLowAsi"},
    {1239, 2, 90, "ApHighAsi"},
    {1241, -2, 200, "ApDescentVsi"},
    {1243, -2, 100, "ApAscentVsi"},
    {1245, 2, 30, "ApSpare1"},
    {1247, 2, 10, "ApTargetTurnRate"},
    {1252, 1, 30, "BankServoTorque"},
    {1254, 1, 30, "ApSpare3"},
    {1255, 1, 30, "BankServoMagnitude"},
    {1257, 4, 0x01010101, "ApSpare4"},
    {1261, 1, 1, "ApHeadingControl"},
    {1263, 2, 0x0101, "ApSpare5"},
    {1267, 1, 0, "ApSpare6[0]"},
    {1270, 2, 0, "ApSpare7[0]"},
    {1276, 1, 1, "ApSpare8"},
    {1277, 1, 6, "PitchAngleMagnitude"},
    {1284, 2, 0, "BankRightLimit"},
    {1286, 1, 1, "CompassType"},
    {1287, 1, 1, "NavGForceDisplay"},
};

// The bytes the defaults leave as they are: the Hobbs code, the four LM335 offsets, the
// fuel-pressure label and InfoDisplayPath after its terminator.
std::set<size_t> KeptOffsets() {
  // 943 and 944 are the two Hobbs code bytes, and 1125 + 7 is the fuel-pressure label inside
  // FuelPressureSetup.
  std::set<size_t> kept = {943, 944, 1125 + 7};
  // Temperature setups start every 82 bytes from 547 (547, 629, 711, 793, matching the table),
  // with Lm335Offset at +16; k = 3 gives 809.
  for (size_t k = 0; k < 4; ++k) kept.insert(547 + 82 * k + 16);
  // InfoDisplayPath begins at 1074, where the defaults write only the terminator; 1075 through
  // 1123 are kept, and the loop stops before 1124, which holds FuelPressureDisplay.
  for (size_t i = 1075; i < 1124; ++i) kept.insert(i);
  return kept;
}

// Gives each test a record reset by ResetSettingsRecord and empty hook counters.
class FactoryDefaults : public ::testing::Test {
protected:
  // Clearing the counters after the reset means EndWithOneSettingsChangedHook sees only the hook
  // calls made by its own SetFactoryDefaults.
  void SetUp() override {
    ResetSettingsRecord();
    ClearStoreHookCalls();
  }
};

// Walks every FactoryTable entry against a single defaults pass; the streamed label and offset
// identify which entry failed.
TEST_F(FactoryDefaults, ImageHoldsTheFactoryValueAtEveryListedOffset) {
  SetFactoryDefaults();
  for (const FactoryValue& f : FactoryTable) {
    // The table stores signedness in the sign of width, so the magnitude is the byte count and a
    // negative width requests sign extension.
    int width = f.width < 0 ? -f.width : f.width;
    EXPECT_EQ(ValueAt(f.offset, width, f.width < 0), f.value) << f.what << " at " << f.offset;
  }
}

// Each text fills nine bytes: eight characters, with "REG NO" padded by two spaces, followed by an
// explicit NUL at 169 + 8 and 1051 + 8.
TEST_F(FactoryDefaults, TextsAreNineBytesWithTheirNul) {
  SetFactoryDefaults();
  EXPECT_EQ(0, memcmp(Bytes() + 169, "REG NO  \0", 9));
  EXPECT_EQ(0, memcmp(Bytes() + 1051, "CALLSIGN\0", 9));
}

// Starting from a record full of 0xA5, every byte the defaults write takes the same value
// as when starting from zeros; only the kept bytes stay 0xA5.
TEST_F(FactoryDefaults, WriteEveryByteButTheKeptOnes) {
  // First pass: its image is the reference each written byte must reproduce.
  SetFactoryDefaults();
  std::vector<uint8_t> fromZero(Bytes(), Bytes() + sizeof Settings);
  // Filling with 0xA5 makes any byte the second pass skips stand out from the reference.
  memset(&Settings, 0xA5, sizeof Settings);
  SetFactoryDefaults();
  std::set<size_t> kept = KeptOffsets();
  for (size_t i = 0; i < sizeof Settings; ++i) {
    // Kept bytes must still read 0xA5; every other byte must equal the reference, which proves the
    // defaults set it whatever it held before.
    if (kept.count(i))
      EXPECT_EQ(Bytes()[i], 0xA5) << "offset " << i;
    else
      EXPECT_EQ(Bytes()[i], fromZero[i]) << "offset " << i;
  }
}

// Sets each kept field to a non-factory value before running the defaults, so survival is visible
// rather than coincidental.
TEST_F(FactoryDefaults, KeptFieldsSurvivePowerOn) {
  Settings.HobbsCode = 4711;
  for (int k = 0; k < 4; ++k) Settings.AnalogTempSetup[k].Lm335Offset = int8_t(-3 + k);
  Settings.FuelPressureSetup.Label = 2;
  // The path is longer than one byte, so the defaults' write of only the first byte can be told
  // apart from a cleared buffer.
  strcpy(Settings.InfoDisplayPath, "SDCARD\\INFOPAGE\\CHART.YMF");
  SetFactoryDefaults();
  EXPECT_EQ(int(Settings.HobbsCode), 4711);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(int(Settings.AnalogTempSetup[k].Lm335Offset), -3 + k);
  EXPECT_EQ(int(Settings.FuelPressureSetup.Label), 2);
  // The defaults put a NUL only in the first byte, so the string reads as empty while its
  // remaining characters stay in memory after it.
  EXPECT_EQ(Settings.InfoDisplayPath[0], '\0');
  EXPECT_STREQ(Settings.InfoDisplayPath + 1, "DCARD\\INFOPAGE\\CHART.YMF");
  // Everything else is back to its factory value.
  EXPECT_EQ(int(Settings.Version), 204);
  // Version and Backlight show that fields outside the kept set are still reset in the same pass.
  EXPECT_EQ(int(Settings.Backlight), 31);
}

// memcmp compares whole TSenderCurve structs, so points past the counted ones must match the
// built-in curves as well.
TEST_F(FactoryDefaults, UserCurvesAreCopiesOfTheBuiltInCurves) {
  SetFactoryDefaults();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(
        0, memcmp(&Settings.AnalogTempSetup[k].UserCurve, &TempCurveVdo150, sizeof(TSenderCurve)));
    EXPECT_EQ(0, memcmp(&Settings.AnalogPressureSetup[k].UserCurve, &PressureCurves[4],
                        sizeof(TSenderCurve)));
  }
  EXPECT_EQ(
      0, memcmp(&Settings.FuelPressureSetup.UserCurve, &PressureCurves[4], sizeof(TSenderCurve)));
}

// The defaults derive the RPM constant right after the RPM 1 fields and the fuel-system
// type right after the fuel fields.
TEST_F(FactoryDefaults, DeriveTheRpmConstantAndTheFuelSystemType) {
  // These starting values are ones the defaults do not produce here, so the checks below show both
  // values were recomputed.
  RpmConversionConstant = 0;
  FuelSystemType = 99;
  SetFactoryDefaults();
  // 1558600 is 15586 × 100, and 100 is 6000 / 60 with the factory Rpm1PulsesPerRev of 60, the same
  // division the zero-file recall test makes through DivideOrZero.
  EXPECT_EQ(RpmConversionConstant, 1558600u);
  // 0 is the expected type for the factory fuel fields (Flow1On 1, Tank2Mode 2).
  EXPECT_EQ(FuelSystemType, 0);
}

// Checks every hook index, so an extra call to any other hook fails as well as a missing or
// repeated HookSettingsChanged.
TEST_F(FactoryDefaults, EndWithOneSettingsChangedHook) {
  SetFactoryDefaults();
  for (int h = 0; h < StoreHookCount; ++h)
    EXPECT_EQ(StoreHookCalls[h], h == HookSettingsChanged ? 1u : 0u) << "hook " << h;
}

// Filling with 0x5A first means each listed field passes only if SetCalibrationDefaults writes it.
TEST(CalibrationDefaults, FactorsAndZeros) {
  memset(&Calibration, 0x5A, sizeof Calibration);
  SetCalibrationDefaults();
  EXPECT_EQ(int(Calibration.AltitudeCalibration), 0);
  // The three calibration factors start at 100, while the altitude, OAT and MAP values start at 0.
  EXPECT_EQ(int(Calibration.AsiCalibration), 100);
  EXPECT_EQ(int(Calibration.AsiZero), 0);
  EXPECT_EQ(int(Calibration.VoltsCalibration), 100);
  EXPECT_EQ(int(Calibration.OatCalibration), 0);
  EXPECT_EQ(int(Calibration.VsiCalibration), 100);
  EXPECT_EQ(int(Calibration.MapCalibration), 0);
  // All four analog current zeros and CurrentZero start at 2048.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(int(Calibration.AnalogCurrentZero[k]), 2048);
  EXPECT_EQ(int(Calibration.CurrentZero), 2048);
}

// One expected built-in curve: its point count and the values at its two counted ends.
struct CurveCheck {
  const TSenderCurve* curve;
  // Also bounds the loops below, so checks stop at the counted points even when the array stores
  // more.
  int count;
  std::vector<std::pair<int, int>> ends; // first and last counted point
};

TEST(SenderCurves, CountsAndEndPoints) {
  // Four temperature curves followed by PressureCurves 0 through 10, with each count and the first
  // and last Value/Adc pairs.
  const CurveCheck checks[] = {
      {&TempCurveNtc, 10, {{20, 1740}, {110, 106}}},
      {&TempCurveVdo150, 10, {{10, 2000}, {150, 44}}},
      {&TempCurveWestach, 10, {{10, 3273}, {204, 37}}},
      {&TempCurveVdo120, 10, {{10, 1710}, {120, 56}}},
      {&PressureCurves[0], 5, {{0, 7}, {20, 452}}},
      {&PressureCurves[1], 5, {{0, 12}, {20, 644}}},
      {&PressureCurves[2], 6, {{0, 24}, {50, 424}}},
      {&PressureCurves[3], 6, {{0, 36}, {50, 607}}},
      {&PressureCurves[4], 6, {{0, 20}, {100, 433}}},
      {&PressureCurves[5], 6, {{0, 35}, {100, 620}}},
      {&PressureCurves[6], 8, {{0, 160}, {70, 3722}}},
      {&PressureCurves[7], 8, {{0, 160}, {35, 3814}}},
      {&PressureCurves[8], 13, {{5, 112}, {60, 3173}}},
      {&PressureCurves[9], 10, {{0, 160}, {90, 3436}}},
      {&PressureCurves[10], 8, {{0, 160}, {150, 3977}}},
  };
  for (const CurveCheck& c : checks) {
    // ASSERT ends the test on a wrong count, before the end-point checks index with a count that
    // does not match the curve.
    ASSERT_EQ(int(c.curve->PointCount), c.count);
    EXPECT_EQ(int(c.curve->Points[0].Value), c.ends[0].first);
    EXPECT_EQ(int(c.curve->Points[0].Adc), c.ends[0].second);
    // Index count - 1 is the last counted point; for PressureCurves[9] that is index 9, not the
    // stored index 10.
    EXPECT_EQ(int(c.curve->Points[c.count - 1].Value), c.ends[1].first);
    EXPECT_EQ(int(c.curve->Points[c.count - 1].Adc), c.ends[1].second);
    // Every built-in curve is strictly monotonic over its counted points.
    bool rising = c.curve->Points[1].Adc > c.curve->Points[0].Adc;
    // Each later step must move the same way as the first.
    for (int i = 1; i < c.count; ++i)
      EXPECT_EQ(c.curve->Points[i].Adc > c.curve->Points[i - 1].Adc, rising) << i;
  }
  // The T1EU100 curve stores an eleventh point that is not counted.
  EXPECT_EQ(int(PressureCurves[9].Points[10].Value), 100);
  // Index 10 lies past the count of 10, so it is stored but read only by this check.
  EXPECT_EQ(int(PressureCurves[9].Points[10].Adc), 3797);
}

// The clamp range is 2 to 16: counts of 0 and 1 give 2, and 17 and 255 give 16.
TEST(SafeReaders, CurvePointCountClampsToTheArray) {
  const std::pair<int, int> cases[] = {{0, 2},   {1, 2},   {2, 2},   {10, 10},
                                       {16, 16}, {17, 16}, {255, 16}};
  // Value-initialised, so PointCount is the only field that changes between cases.
  TSenderCurve curve = {};
  for (auto [stored, used] : cases) {
    // 255 is the largest stored count and still clamps to 16.
    curve.PointCount = uint8_t(stored);
    EXPECT_EQ(SenderCurvePointCount(curve), used) << stored;
  }
}

TEST(SafeReaders, DivisionByZeroGivesZero) {
  // A zero divisor gives 0 instead of faulting, which is what keeps a zero-filled settings file
  // harmless.
  EXPECT_EQ(DivideOrZero(6000, 0), 0);
  // 6000 / 60 = 100, the factory RPM 1 case.
  EXPECT_EQ(DivideOrZero(6000, 60), 100);
  EXPECT_EQ(DivideOrZero(-7, 2), -3); // truncates toward zero
}

} // namespace
