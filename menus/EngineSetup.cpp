// The engine temperature and manifold pressure pages: row tables for the list-page engine.
#include "menus/EngineSetup.h"

#include <cstdio>

#include "display/ListPage.h"
#include "display/Page.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/Engine.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/BarGauge.h"
#include "screens/EngineReadouts.h"

namespace {

// The number of thermocouple inputs that the EGT and CHT channels share. EGT CHANNELS cycles over
// 0..12, which is Thermocouples + 1 values.
constexpr int32_t Thermocouples = 12;
// Index of the "NTC ..." entry in the probe name tables. The CHT probe row can reach it, while the
// EGT probe row cycles only 3 values and cannot.
constexpr uint8_t NtcProbe = 3;
constexpr uint8_t NtcInputs = 2;

// Indexed through Option by Settings.EgtProbe or Settings.ChtProbe. The first three names are the
// same in both tables; only the NTC entry differs.
const char* const EgtProbeNames[] = {"K-TYPE", "J-TYPE", "E-TYPE", "NTC (AUX 1)"};
const char* const ChtProbeNames[] = {"K-TYPE", "J-TYPE", "E-TYPE", "NTC (AUX 1/2)"};
const char* const EngineModeNames[] = {"HIGHEST", "SCANNING"};

// A recalled channel count above the inputs that exist counts as all of them.
int32_t EgtCount() {
  // Example: a recalled value of 15 gives 12, so the room left for CHT never goes below 0.
  return Settings.EgtChannels < Thermocouples ? Settings.EgtChannels : Thermocouples;
}

// --- Temperatures ------------------------------------------------------------------------

void EngineTempLimits(int32_t& lo, int32_t& hi) {
  // Shared by every display and alarm row of both pages. TemperatureUnit 1 gives 30..2190 and any
  // other value gives 0..1200, so the range follows the TEMPERATURE UNIT row above it.
  lo = Settings.TemperatureUnit == 1 ? 30 : 0;
  hi = Settings.TemperatureUnit == 1 ? 2190 : 1200;
}

const char* EngineTempUnit() {
  return TempUnitText(Settings.TemperatureUnit);
}

void FormatEgtScanTime(char* text, size_t size) {
  // A recalled index at or above ScanDwellCount falls back to table entry 0 rather than reading
  // past the table.
  const uint8_t i = Settings.EgtScanTime;
  snprintf(text, size, "%dS", static_cast<int>(ScanDwellTable[i < ScanDwellCount ? i : 0]));
}
void FormatChtScanTime(char* text, size_t size) {
  const uint8_t i = Settings.ChtScanTime;
  snprintf(text, size, "%dS", static_cast<int>(ScanDwellTable[i < ScanDwellCount ? i : 0]));
}

bool EgtScanning() {
  // Mode 1 is "SCANNING" in EngineModeNames; only then is the SCAN TIME row shown.
  return Settings.EgtMode == 1;
}
bool ChtScanning() {
  return Settings.ChtMode == 1;
}

// --- Channels: EGT and CHT together never exceed the twelve thermocouple inputs ----------

void TrimChtChannels() {
  // Runs after the EGT channel count or the CHT probe changes. Example: EGT 10 and CHT 4 sum to
  // 14, which is over 12, so CHT becomes 12 - 10 = 2.
  if (Settings.EgtChannels + Settings.ChtChannels > Thermocouples)
    Settings.ChtChannels = static_cast<uint8_t>(Thermocouples - EgtCount());
}

// The CHT count runs over the inputs the EGT channels leave, and with the NTC probe over
// the two NTC inputs as far as those leave room too.
void ChtChannelLimits(int32_t& lo, int32_t& hi) {
  // Example: with EGT 8, room is 4, so a thermocouple CHT probe allows 0..4 and the NTC probe
  // allows 0..2. With EGT 11, room is 1, which is not above 2, so NTC also allows 0..1.
  const int32_t room = Thermocouples - EgtCount();
  lo = 0;
  hi = Settings.ChtProbe == NtcProbe && room > NtcInputs ? NtcInputs : room;
}

void FormatEgtProbe(char* text, size_t size) {
  snprintf(text, size, "%s", Option(EgtProbeNames, Settings.EgtProbe));
}

// With one NTC channel only AUX 1 is used.
void FormatChtProbe(char* text, size_t size) {
  // With exactly one CHT channel, the EGT table is used so that probe 3 reads "NTC (AUX 1)"
  // instead of "NTC (AUX 1/2)"; the thermocouple names come out the same either way.
  const unsigned probe = Settings.ChtProbe;
  snprintf(text, size, "%s",
           Settings.ChtChannels == 1 ? Option(EgtProbeNames, probe) : Option(ChtProbeNames, probe));
}

// --- Manifold pressure -------------------------------------------------------------------

bool MapShown() {
  // When 0, every MAP row except MAP DISPLAY is hidden.
  return Settings.MapDisplay != 0;
}

bool MapInMb() {
  // MapUnit 0 is mb. The other unit works in tenths, so its limits are 73..738, against 250..2500
  // in mb.
  return Settings.MapUnit == 0;
}

void MapLimits(int32_t& lo, int32_t& hi) {
  lo = MapInMb() ? 250 : 73;
  hi = MapInMb() ? 2500 : 738;
}

const char* MapStepLabel() {
  // The label style follows the unit: whole numbers in mb, tenths otherwise.
  return StepLabelText(EditStep, MapInMb() ? StepStyle::Whole : StepStyle::TenthsShort);
}

void FormatMapText(int32_t value, char* text, size_t size) {
  // FormatMapValue fills a fixed MapTextSize buffer; snprintf then copies it within the size the
  // row gives. Both limit ranges fit in int16_t.
  char number[MapTextSize];
  FormatMapValue(number, static_cast<int16_t>(value));
  snprintf(text, size, "%s", number);
}

const char* MapUnitNow() {
  return Option(BaroUnitNames, Settings.MapUnit);
}

void FormatMapFactor(char* text, size_t size) {
  // Shows the stored factor next to the present MapMb reading, with a negative reading shown as 0.
  // Example: factor -3 and MapMb 1013 give "-3 (1013mB)".
  snprintf(text, size, "%d (%umB)", static_cast<int>(Calibration.MapCalibration),
           static_cast<unsigned>(MapMb < 0 ? 0 : MapMb));
}

} // namespace

// P is pasted into the field names, so TEMPERATURE_ROWS(Egt) edits Settings.EgtDisplayMax and so
// on. The 0, 0 limits of each WrapRow are overridden by EngineTempLimits.
#define TEMPERATURE_ROWS(P)                                                                        \
  ToggleRow("TEMPERATURE UNIT: ", LIST_FIELD(Settings.TemperatureUnit), TempUnitNames, 2),         \
      WrapRow("DISPLAY MAX: ", LIST_FIELD(Settings.P##DisplayMax), 0, 0)                           \
          .Limits(EngineTempLimits)                                                                \
          .Stepped()                                                                               \
          .UnitWith(EngineTempUnit),                                                               \
      WrapRow("DISPLAY MIN: ", LIST_FIELD(Settings.P##DisplayMin), 0, 0)                           \
          .Limits(EngineTempLimits)                                                                \
          .Stepped()                                                                               \
          .UnitWith(EngineTempUnit),                                                               \
      ToggleRow("HIGH ALARM: ", LIST_FIELD(Settings.P##HighAlarmOn), OffOnNames, 2),               \
      WrapRow("HIGH ALARM: ", LIST_FIELD(Settings.P##HighAlarm), 0, 0)                             \
          .Limits(EngineTempLimits)                                                                \
          .Stepped()                                                                               \
          .UnitWith(EngineTempUnit),                                                               \
      WrapRow("HIGH CAUTION: ", LIST_FIELD(Settings.P##HighCaution), 0, 0)                         \
          .Limits(EngineTempLimits)                                                                \
          .Stepped()                                                                               \
          .UnitWith(EngineTempUnit)

void ShowEgtSetupPage() {
  // Static, so the descriptor is built once. tilePage points back at this same function, and the
  // edit step runs 1..100.
  static const ListPage page = {.group = "EMS SETUP",
                                .title = "EGT SETUP",
                                .tilePage = ShowEgtSetupPage,
                                .stepMin = 1,
                                .stepMax = 100};
  // Raising EGT CHANNELS calls TrimChtChannels, so EGT plus CHT stays within 12. The probe row
  // cycles 3 values, so EGT never selects the NTC entry.
  static constexpr ListRow rows[] = {
      CycleRow("EGT CHANNELS: ", LIST_FIELD(Settings.EgtChannels), nullptr, Thermocouples + 1)
          .OnChange(TrimChtChannels),
      TEMPERATURE_ROWS(Egt),
      CycleRow("PROBE: ", LIST_FIELD(Settings.EgtProbe), nullptr, 3).FormatWith(FormatEgtProbe),
      ToggleRow("MODE: ", LIST_FIELD(Settings.EgtMode), EngineModeNames, 2),
      CycleRow("SCAN TIME: ", LIST_FIELD(Settings.EgtScanTime), nullptr, ScanDwellCount)
          .FormatWith(FormatEgtScanTime)
          .ShownIf(EgtScanning),
  };
  // Draws the page and handles one key on each call.
  RunListPage(page, rows);
}

void ShowChtSetupPage() {
  static const ListPage page = {.group = "EMS SETUP",
                                .title = "CHT SETUP",
                                .tilePage = ShowChtSetupPage,
                                .stepMin = 1,
                                .stepMax = 100};
  // The CHT CHANNELS count of 0 is overridden by ChtChannelLimits. The probe row cycles all 4
  // values and re-trims the channel count after each change.
  static constexpr ListRow rows[] = {
      CycleRow("CHT CHANNELS: ", LIST_FIELD(Settings.ChtChannels), nullptr, 0)
          .Limits(ChtChannelLimits),
      TEMPERATURE_ROWS(Cht),
      CycleRow("PROBE: ", LIST_FIELD(Settings.ChtProbe), nullptr, 4)
          .FormatWith(FormatChtProbe)
          .OnChange(TrimChtChannels),
      ToggleRow("MODE: ", LIST_FIELD(Settings.ChtMode), EngineModeNames, 2),
      CycleRow("SCAN TIME: ", LIST_FIELD(Settings.ChtScanTime), nullptr, ScanDwellCount)
          .FormatWith(FormatChtScanTime)
          .ShownIf(ChtScanning),
  };
  RunListPage(page, rows);
}

// The 0, 0 limits are overridden by MapLimits, and every row made this way is hidden while MAP
// DISPLAY is off.
#define MAP_VALUE_ROW(label, field)                                                                \
  WrapRow(label, LIST_FIELD(Settings.field), 0, 0)                                                 \
      .Limits(MapLimits)                                                                           \
      .StepLabel(MapStepLabel)                                                                     \
      .FormatNumber(FormatMapText)                                                                 \
      .UnitWith(MapUnitNow)                                                                        \
      .ShownIf(MapShown)

// Two descriptors differ only in their step range. Both call OnCalibrationChanged on exit and on
// back, so a change to the calibration factor is passed on either way.
void ShowMapSetupPage() {
  // In mb the step runs 10, 100, 1000 (never below 10); in tenths of an inHg 1, 10, 100.
  static const ListPage mb = {.group = "EMS SETUP",
                              .title = "MAP SETUP",
                              .tilePage = ShowMapSetupPage,
                              .stepMin = 10,
                              .stepMax = 1000,
                              .onExit = OnCalibrationChanged,
                              .onBack = OnCalibrationChanged};
  static const ListPage inHg = {.group = "EMS SETUP",
                                .title = "MAP SETUP",
                                .tilePage = ShowMapSetupPage,
                                .stepMin = 1,
                                .stepMax = 100,
                                .onExit = OnCalibrationChanged,
                                .onBack = OnCalibrationChanged};
  static constexpr ListRow rows[] = {
      ToggleRow("MAP DISPLAY: ", LIST_FIELD(Settings.MapDisplay), OffOnNames, 2),
      ToggleRow("MAP UNIT: ", LIST_FIELD(Settings.MapUnit), BaroUnitNames, 2).ShownIf(MapShown),
      MAP_VALUE_ROW("DISPLAY MAX: ", MapDisplayMax),
      MAP_VALUE_ROW("DISPLAY MIN: ", MapDisplayMin),
      ToggleRow("HIGH ALARM: ", LIST_FIELD(Settings.MapHighAlarmOn), OffOnNames, 2)
          .ShownIf(MapShown),
      MAP_VALUE_ROW("HIGH ALARM: ", MapHighAlarm),
      MAP_VALUE_ROW("HIGH CAUTION: ", MapHighCaution),
      MAP_VALUE_ROW("LOW CAUTION: ", MapLowCaution),
      ToggleRow("LOW ALARM: ", LIST_FIELD(Settings.MapLowAlarmOn), OffOnNames, 2).ShownIf(MapShown),
      MAP_VALUE_ROW("LOW ALARM: ", MapLowAlarm),
      CycleRow("FILTER: ", LIST_FIELD(Settings.MapFilter), FilterSpeedNames, 3).ShownIf(MapShown),
      StopRow("MAP CALIBRATION FACTOR: ", LIST_FIELD(Calibration.MapCalibration), -50, 50)
          .FormatWith(FormatMapFactor)
          .ShownIf(MapShown),
  };
  // A unit change can leave EditStep outside the new unit's range. In mb a step of 1 becomes 10;
  // in the other unit a step of 1000 becomes 1. Steps of 10 and 100 carry over.
  if (MapInMb() && EditStep == 1) EditStep = 10;
  if (!MapInMb() && EditStep > 100) EditStep = 1;
  // The descriptor is chosen on every pass, so a change on the MAP UNIT row takes effect on the
  // next call.
  RunListPage(MapInMb() ? mb : inHg, rows);
}
