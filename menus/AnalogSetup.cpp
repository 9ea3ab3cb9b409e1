// The analog channel pages: one row table per block (pressure, temperature, current),
// built on every pass from the record the pointers name, so the channel pages, FUEL
// PRESSURE SETUP and CURRENT SETUP share them.
#include "menus/AnalogSetup.h"

#include <cstdio>

#include "display/ConfirmPage.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "instrument/AnalogInputs.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "menus/EcuPage.h"
#include "menus/FuelSetup.h"
#include "menus/SenderCalibration.h"
#include "screens/BarGauge.h"

// Can hold any value; Channel() maps anything out of range to 0 before use.
uint8_t AnalogChannelIndex = 0;
// Null until SelectAnalogChannel runs. PressureRecord and TempRecord then point them at the
// current channel's record on first use.
TPressureSenderSetup* PressureSetupPtr = nullptr;
TTempSenderSetup* TempSetupPtr = nullptr;

namespace {
// The current record the pages edit: a channel's, or the dedicated input's.
TCurrentSenderSetup* CurrentSetupPtr = nullptr;
} // namespace

// The null pointers make the next page pass fall back to Channel()'s records and, for current, to
// the dedicated input.
void ResetAnalogSetup() {
  AnalogChannelIndex = 0;
  PressureSetupPtr = nullptr;
  TempSetupPtr = nullptr;
  CurrentSetupPtr = nullptr;
}

// channel indexes the Settings arrays directly, so it must be a valid channel number.
void SelectAnalogChannel(uint8_t channel) {
  AnalogChannelIndex = channel;
  PressureSetupPtr = &Settings.AnalogPressureSetup[channel];
  TempSetupPtr = &Settings.AnalogTempSetup[channel];
  CurrentSetupPtr = &Settings.AnalogCurrentSetup[channel];
}

// Changes only the current record; the pressure and temperature pointers keep whatever they last
// named.
void SelectCurrentSetup() {
  CurrentSetupPtr = &Settings.CurrentSetup;
}

namespace {

const char* const AnalogFunctionNames[] = {"OFF", "PRESSURE", "TEMPERATURE", "CURRENT"};
const char* const SenderTypeNames[] = {"RESISTIVE", "0-5V", "4-20mA"};
const char* const VdoModelNames[] = {"2 bar", "5 bar", "10 bar"};
const char* const UmaModelNames[] = {"T1EU07", "T1EU35", "T1EU70", "T1EU70A", "T1EU100", "T1EU150"};
const char* const PressureLabelNames[] = {"OIL", "FUEL", "BOOST", "MAP", "AUX"};
const char* const PressureUnitRowNames[] = {"bar", "psi", "psi(0.1)"};
const char* const TempSenderNames[] = {"KVD NTC",
                                       "VDO 150\xB0"
                                       "C",
                                       "LM335",
                                       "USER",
                                       "WESTACH",
                                       "VDO 120\xB0"
                                       "C"};
const char* const TempLabelNames[] = {"OIL", "COOLANT", "WATER", "AUX"};

// The channel page builds 1 + 17 pressure + 13 temperature + 10 current = 41 rows, hidden ones
// included. Add drops any row past 48.
constexpr size_t MaxRows = 48; // the function row and the three blocks

// The channel of this pass (AnalogChannelIndex is set only by the EMS SETUP tiles).
uint8_t Channel() {
  return AnalogChannelIndex < AnalogChannelCount ? AnalogChannelIndex : 0;
}

// Once filled, the pointer stays set, so later passes keep this record until the pointer is
// reassigned.
TPressureSenderSetup& PressureRecord() {
  if (!PressureSetupPtr) PressureSetupPtr = &Settings.AnalogPressureSetup[Channel()];
  return *PressureSetupPtr;
}
TTempSenderSetup& TempRecord() {
  if (!TempSetupPtr) TempSetupPtr = &Settings.AnalogTempSetup[Channel()];
  return *TempSetupPtr;
}
// With no selection made, the fallback is the dedicated input's CurrentSetup, not a channel's
// record.
TCurrentSenderSetup& CurrentRecord() {
  if (!CurrentSetupPtr) CurrentSetupPtr = &Settings.CurrentSetup;
  return *CurrentSetupPtr;
}

// The largest pressure of a unit, in its counting unit (a unit outside the table: bar's).
int32_t PressureMax(uint8_t unit) {
  // Unit 1 (psi) tops out at 150 and unit 2 at 999 tenths. Unit 0, and any other value, tops out
  // at 100 tenths.
  return unit == 1 ? 150 : unit == 2 ? 999 : 100;
}

// ---- The sender rule -----------------------------------------------------------------

// An unknown type counts as RESISTIVE and an unknown sender as the VDO curve, as the names.
uint8_t SenderTypeOf(const TPressureSenderSetup& p) {
  return p.SenderType <= 2 ? p.SenderType : 0;
}

// The SENDER value text; corrects Sender where the type does not have it (VDO belongs to
// the resistive type, the type's standard sender to the others).
void FormatSender(char* text, size_t size) {
  TPressureSenderSetup& p = PressureRecord();
  const uint8_t type = SenderTypeOf(p);
  static const char* const Standard[] = {"VDO", "UMA", "ROTAX"};
  // Drawing this row also writes the record: Sender 2 under type 0 becomes 0, and Sender 0 or any
  // unknown value under types 1 and 2 becomes 2.
  if (p.Sender == 1) {
    snprintf(text, size, "USER");
  } else if (p.Sender == 2 && type != 0) {
    snprintf(text, size, "%s", Standard[type]);
  } else {
    snprintf(text, size, "VDO");
    p.Sender = type == 0 ? 0 : 2;
  }
}

// RESISTIVE: VDO and USER; the other types: USER and their standard sender.
void EditSender(int8_t direction) {
  TPressureSenderSetup& p = PressureRecord();
  if (SenderTypeOf(p) == 0)
    p.Sender = p.Sender == 0 ? 1 : 0;
  else if (direction > 0)
    p.Sender = p.Sender < 2 ? static_cast<uint8_t>(p.Sender + 1) : 1;
  else
    p.Sender = p.Sender == 2 ? 1 : 2;
}

void OpenPressureCalibration() {
  // The calibration page returns to whichever page owns the record being calibrated: FUEL PRESSURE
  // SETUP when the pointer names FuelPressureSetup.
  const PageFunction parent = PressureSetupPtr == &Settings.FuelPressureSetup
                                  ? ShowFuelPressureSetupPage
                                  : ShowAnalogChannelSetupPage;
  OpenSenderCalibration(0, PressureRecord().UserCurve, parent);
}

void OpenTemperatureCalibration() {
  OpenSenderCalibration(1, TempRecord().UserCurve, ShowAnalogChannelSetupPage);
}

// ---- Value texts and limits read while stepping ----------------------------------------

void PressureLimits(int32_t& lo, int32_t& hi) {
  lo = 1;
  hi = PressureMax(PressureRecord().Unit);
}
void MilliampPressureLimits(int32_t& lo, int32_t& hi) {
  lo = 0;
  hi = PressureMax(PressureRecord().Unit);
}
void TemperatureLimits(int32_t& lo, int32_t& hi) {
  lo = -40;
  // 570 when TemperatureUnit is 1, otherwise 300.
  hi = Settings.TemperatureUnit == 1 ? 570 : 300;
}

// A pressure: whole psi, or tenths of the other units, then the unit's name.
ListRow PressureText(ListRow row, const TPressureSenderSetup& p) {
  // psi is stored whole and the other units in tenths: a stored 125 shows as 12.5.
  const ListRow r = p.Unit == 1 ? row.Format("%d ") : row.Tenths("%.1f ");
  return r.Unit(PressureUnitName(p.Unit));
}

void FormatLm335(char* text, size_t size) {
  snprintf(text, size,
           "%+d %d\xB0"
           "C",
           static_cast<int>(TempRecord().Lm335Offset),
           static_cast<int>(AnalogTempCelsius[Channel()]));
}

void FormatGain(char* text, size_t size, int16_t gain, int16_t tenths, int16_t amps) {
  // Readings under 10 A either way show from the tenths, so 57 shows as 5.7A. A tenths value of
  // 150 or more shows the whole amps instead.
  if (tenths > -100 && tenths < 100)
    snprintf(text, size, "%d %.1fA", static_cast<int>(gain), tenths * 0.1);
  else
    snprintf(text, size, "%d %dA", static_cast<int>(gain), static_cast<int>(amps));
}
void FormatChannelGain(char* text, size_t size) {
  FormatGain(text, size, CurrentRecord().Gain, AnalogCurrentTenths[Channel()],
             AnalogCurrentAmps[Channel()]);
}
void FormatDedicatedGain(char* text, size_t size) {
  FormatGain(text, size, CurrentRecord().Gain, CurrentTenths, CurrentAmps);
}

// The step label of a pressure row by its record's Unit: psi "X1", "X10", "X100", the
// tenths units "X0.1", "X1.0", "X10.0"; none for any other step.
const char* PressureStepLabel() {
  const bool psi = PressureRecord().Unit == 1;
  switch (EditStep) {
  case 1:
    return psi ? "X1" : "X0.1";
  case 10:
    return psi ? "X10" : "X1.0";
  case 100:
    return psi ? "X100" : "X10.0";
  default:
    // For any step but 1, 10 and 100 there is no label.
    return nullptr;
  }
}

// Pulls the six limits of the record at PressureSetupPtr into 1..the maximum of its Unit
// (100 bar tenths, 150 psi, 999 psi tenths); nothing is converted between units.
void ClampPressureLimits() {
  TPressureSenderSetup& p = PressureRecord();
  const int16_t hi = static_cast<int16_t>(PressureMax(p.Unit));
  auto clamp = [hi](int16_t v) -> int16_t { return v > hi ? hi : v < 1 ? int16_t{1} : v; };
  p.DisplayMax = clamp(p.DisplayMax);
  p.DisplayMin = clamp(p.DisplayMin);
  p.LowAlarm = clamp(p.LowAlarm);
  p.HighAlarm = clamp(p.HighAlarm);
  p.LowCaution = clamp(p.LowCaution);
  p.HighCaution = clamp(p.HighCaution);
}

// ---- The blocks ----------------------------------------------------------------------

struct RowList {
  ListRow rows[MaxRows];
  // A RowList is rebuilt by value on each call, so it always reflects the records as they are at
  // that moment.
  size_t count = 0;
  void Add(const ListRow& row) {
    if (count < MaxRows) rows[count++] = row;
  }
};

void AddPressureBlock(RowList& list, bool shown, bool withLabel) {
  TPressureSenderSetup& p = PressureRecord();
  const uint8_t type = SenderTypeOf(p);
  // Each value row steps within limits fetched while stepping, not the 1..100 given to WrapRow,
  // and is hidden when the block is.
  auto value = [&](const char* label, ListField field) {
    return PressureText(WrapRow(label, field, 1, 100), p)
        .Limits(PressureLimits)
        .StepLabel(PressureStepLabel)
        .When(shown);
  };
  // Every row is added whether shown or not, so the row count stays the same from pass to pass;
  // When only hides a row.
  list.Add(CycleRow("TYPE: ", LIST_FIELD(p.SenderType), SenderTypeNames, 3).When(shown));
  list.Add(CustomRow("SENDER: ", EditSender).FormatWith(FormatSender).When(shown));
  // Sender decides the follow-up rows: 0 gives the VDO model, 1 the calibration, and 2 the UMA
  // model on type 1 or the milliamp end points on type 2.
  list.Add(
      CycleRow("MODEL: ", LIST_FIELD(p.VdoModel), VdoModelNames, 3).When(shown && p.Sender == 0));
  list.Add(ActionRow("CALIBRATE SENDER", OpenPressureCalibration).When(shown && p.Sender == 1));
  list.Add(CycleRow("MODEL: ", LIST_FIELD(p.UmaModel), UmaModelNames, 6)
               .When(shown && p.Sender == 2 && type == 1));
  const bool milliamps = shown && p.Sender == 2 && type == 2;
  // These two rows replace the limits and condition set inside value, so their lower limit is 0
  // and they show only for the milliamp sender.
  list.Add(value("PRESSURE @ 4mA: ", LIST_FIELD(p.PressureAt4mA))
               .Limits(MilliampPressureLimits)
               .When(milliamps));
  list.Add(value("PRESSURE @ 20mA: ", LIST_FIELD(p.PressureAt20mA))
               .Limits(MilliampPressureLimits)
               .When(milliamps));
  // No label row on the oil pressure channel or on FUEL PRESSURE SETUP.
  list.Add(
      CycleRow("LABEL: ", LIST_FIELD(p.Label), PressureLabelNames, 5).When(shown && withLabel));
  list.Add(CycleRow("PRESSURE UNIT: ", LIST_FIELD(p.Unit), PressureUnitRowNames, 3)
               .OnChange(ClampPressureLimits)
               .When(shown));
  list.Add(value("DISPLAY MAX: ", LIST_FIELD(p.DisplayMax)));
  list.Add(value("DISPLAY MIN: ", LIST_FIELD(p.DisplayMin)));
  list.Add(ToggleRow("HIGH ALARM: ", LIST_FIELD(p.HighAlarmOn), OffOnNames, 2).When(shown));
  list.Add(value("HIGH ALARM: ", LIST_FIELD(p.HighAlarm)));
  list.Add(value("HIGH CAUTION: ", LIST_FIELD(p.HighCaution)));
  list.Add(value("LOW CAUTION: ", LIST_FIELD(p.LowCaution)));
  list.Add(ToggleRow("LOW ALARM: ", LIST_FIELD(p.LowAlarmOn), OffOnNames, 2).When(shown));
  list.Add(value("LOW ALARM: ", LIST_FIELD(p.LowAlarm)));
}

void AddTemperatureBlock(RowList& list, bool shown, bool withLabel) {
  TTempSenderSetup& t = TempRecord();
  // The unit text is read once per pass. Changing TEMPERATURE UNIT converts no stored value; it
  // only changes the upper limit and the text.
  const char* unit = TempUnitText(Settings.TemperatureUnit);
  auto value = [&](const char* label, ListField field) {
    return WrapRow(label, field, -40, 300)
        .Limits(TemperatureLimits)
        .Stepped()
        .Format("%d")
        .Unit(unit)
        .When(shown);
  };
  list.Add(CycleRow("SENDER: ", LIST_FIELD(t.Sender), TempSenderNames, 6).When(shown));
  // The offset moves by one degree whatever the step.
  list.Add(StopRow("LM335: ", LIST_FIELD(t.Lm335Offset), -30, 30)
               .FormatWith(FormatLm335)
               .When(shown && t.Sender == 2));
  list.Add(ActionRow("CALIBRATE SENDER", OpenTemperatureCalibration).When(shown && t.Sender == 3));
  list.Add(CycleRow("LABEL: ", LIST_FIELD(t.Label), TempLabelNames, 4).When(shown && withLabel));
  // TemperatureUnit lives in Settings itself, so this row changes it for every channel at once.
  list.Add(ToggleRow("TEMPERATURE UNIT: ", LIST_FIELD(Settings.TemperatureUnit), TempUnitNames, 2)
               .When(shown));
  list.Add(value("DISPLAY MAX: ", LIST_FIELD(t.DisplayMax)));
  list.Add(value("DISPLAY MIN: ", LIST_FIELD(t.DisplayMin)));
  list.Add(ToggleRow("HIGH ALARM: ", LIST_FIELD(t.HighAlarmOn), OffOnNames, 2).When(shown));
  list.Add(value("HIGH ALARM: ", LIST_FIELD(t.HighAlarm)));
  list.Add(value("HIGH CAUTION: ", LIST_FIELD(t.HighCaution)));
  list.Add(value("LOW CAUTION: ", LIST_FIELD(t.LowCaution)));
  list.Add(ToggleRow("LOW ALARM: ", LIST_FIELD(t.LowAlarmOn), OffOnNames, 2).When(shown));
  list.Add(value("LOW ALARM: ", LIST_FIELD(t.LowAlarm)));
}

// Declared early because OpenZeroCurrentSensor names it before its definition at the end of this
// namespace.
void ShowZeroCurrentSensorPage();

// Takes effect on the next pass, which draws the confirmation page with its cursor at 0.
void OpenZeroAnalogCurrent() {
  ListCursor = 0;
  CurrentPage = ShowZeroAnalogCurrentPage;
}
void OpenZeroCurrentSensor() {
  ListCursor = 0;
  CurrentPage = ShowZeroCurrentSensorPage;
}

// The channel page and CURRENT SETUP share this block; only the zero page it opens and the gain
// text differ.
void AddCurrentBlock(RowList& list, bool shown, void (*openZero)(),
                     void (*formatGain)(char*, size_t)) {
  TCurrentSenderSetup& c = CurrentRecord();
  auto value = [&](const char* label, ListField field) {
    return WrapRow(label, field, -100, 100).Stepped().Format("%d").Unit("A").When(shown);
  };
  list.Add(value("DISPLAY MAX: ", LIST_FIELD(c.DisplayMax)));
  list.Add(value("DISPLAY MIN: ", LIST_FIELD(c.DisplayMin)));
  list.Add(ToggleRow("HIGH ALARM: ", LIST_FIELD(c.HighAlarmOn), OffOnNames, 2).When(shown));
  list.Add(value("HIGH ALARM: ", LIST_FIELD(c.HighAlarm)));
  list.Add(value("HIGH CAUTION: ", LIST_FIELD(c.HighCaution)));
  list.Add(value("LOW CAUTION: ", LIST_FIELD(c.LowCaution)));
  list.Add(ToggleRow("LOW ALARM: ", LIST_FIELD(c.LowAlarmOn), OffOnNames, 2).When(shown));
  list.Add(value("LOW ALARM: ", LIST_FIELD(c.LowAlarm)));
  list.Add(ActionRow("ZERO CURRENT SENSOR", openZero).When(shown));
  list.Add(WrapRow("CURRENT SENSOR GAIN: ", LIST_FIELD(c.Gain), 1, 1000)
               .Stepped()
               .FormatWith(formatGain)
               .When(shown));
}

// ---- The function row of the channel page --------------------------------------------

// OIL TEMP is off or a temperature input, OIL PRESSURE off or a pressure input.
void EditOilTempFunction(int8_t) {
  uint8_t& f = Settings.AnalogFunction[0];
  // Oil temperature alternates between off and the temperature function only.
  f = f == AnalogOff ? AnalogTemperatureFunction : AnalogOff;
}
void EditOilPressureFunction(int8_t) {
  // Toggles the lowest bit of the stored function.
  Settings.AnalogFunction[1] ^= 1;
}

// ---- The pages' rows ------------------------------------------------------------------

// The rows of the channel page on this pass: the function row, then the block of the
// channel's function (the others are hidden).
RowList ChannelRows() {
  const uint8_t channel = Channel();
  // A function change made on this pass rebuilds the blocks only on the next pass.
  const uint8_t f = Settings.AnalogFunction[channel]; // read once for the whole pass
  RowList list;
  if (channel == 0)
    list.Add(CustomRow("OIL TEMPERATURE DISPLAY: ", EditOilTempFunction).Text(OffOnNames[f != 0]));
  else if (channel == 1)
    list.Add(CustomRow("OIL PRESSURE DISPLAY: ", EditOilPressureFunction).Text(OffOnNames[f != 0]));
  else
    list.Add(CycleRow("FUNCTION: ", LIST_FIELD(Settings.AnalogFunction[channel]),
                      AnalogFunctionNames, 4));
  // Only the block of the channel's function is shown; the others are built hidden.
  AddPressureBlock(list, f == AnalogPressureFunction, channel != 1);
  AddTemperatureBlock(list, f == AnalogTemperatureFunction, channel != 0);
  AddCurrentBlock(list, f == AnalogCurrentFunction, OpenZeroAnalogCurrent, FormatChannelGain);
  return list;
}

RowList FuelPressureRows() {
  RowList list;
  list.Add(ToggleRow("FUEL PRESSURE DISPLAY: ", LIST_FIELD(Settings.FuelPressureDisplay),
                     OffOnNames, 2));
  AddPressureBlock(list, Settings.FuelPressureDisplay == 1, false);
  return list;
}

RowList CurrentSetupRows() {
  RowList list;
  list.Add(ToggleRow("CURRENT DISPLAY: ", LIST_FIELD(Settings.CurrentDisplay), OffOnNames, 2));
  AddCurrentBlock(list, Settings.CurrentDisplay == 1, OpenZeroCurrentSensor, FormatDedicatedGain);
  return list;
}

// Finds the item of the row whose action is `action`, as the list stands on this pass.
uint8_t ItemOf(const RowList& list, void (*action)()) {
  return ListItemOf(list.rows, list.count, action);
}

// The gain row of the channel page.
uint8_t ChannelGainRow() {
  // Rebuilds the whole channel list just to find the gain row's item.
  const RowList list = ChannelRows();
  return ListItemOfField(list.rows, list.count, &CurrentRecord().Gain);
}

// BACK: the channel's own tile among the four that open the channel page.
uint8_t ChannelTile() {
  return Channel();
}

// Key 3: the gain of a current channel steps by 1, 10 and 100; every other row by 1 and 10.
void ChannelStepKey() {
  const bool gain =
      Settings.AnalogFunction[Channel()] == AnalogCurrentFunction && ListCursor == ChannelGainRow();
  // On the gain row of a current channel, 1 gives 10, 10 gives 100 and 100 gives 1. Elsewhere 1
  // gives 10, and any other step (100 included) goes back to 1.
  if (gain && (EditStep == 1 || EditStep == 10))
    EditStep = static_cast<uint16_t>(EditStep * 10);
  else if (!gain && EditStep == 1)
    EditStep = 10;
  else
    EditStep = 1;
}

void ResetScrollOnBack() {
  // Leaving FUEL PRESSURE SETUP starts the next list at the top.
  ListScroll = 0;
}

// ---- ZERO CURRENT SENSOR -------------------------------------------------------------

// Back on the ZERO CURRENT SENSOR row that opened the confirmation.
uint8_t ZeroAnalogCurrentRow() {
  return ItemOf(ChannelRows(), OpenZeroAnalogCurrent);
}
uint8_t ZeroCurrentSensorRow() {
  return ItemOf(CurrentSetupRows(), OpenZeroCurrentSensor);
}

// NO on the confirmation puts the cursor back on the ZERO CURRENT SENSOR row that opened it.
void ReturnToChannelPage() {
  CurrentPage = ShowAnalogChannelSetupPage;
  ListCursor = ZeroAnalogCurrentRow();
}
void ZeroAnalogCurrent() {
  const uint8_t k = Channel();
  // The zero is stored as 16 times the raw reading: a raw 512 stores 8192.
  Calibration.AnalogCurrentZero[k] = static_cast<uint16_t>(AnalogRawAdc[k] * 16u);
  OnCalibrationChanged();
  // The done message returns to the channel page, with the cursor on the zero row.
  PreviousPage = ShowAnalogChannelSetupPage;
  CurrentPage = ShowMessageDonePage;
  ListCursor = ZeroAnalogCurrentRow();
}

void ReturnToCurrentSetup() {
  CurrentPage = ShowCurrentSetupPage;
  ListCursor = ZeroCurrentSensorRow();
}
void ZeroDedicatedCurrent() {
  Calibration.CurrentZero = static_cast<uint16_t>(CurrentRaw * 16u);
  OnCalibrationChanged();
  PreviousPage = ShowCurrentSetupPage;
  CurrentPage = ShowMessageDonePage;
  ListCursor = ZeroCurrentSensorRow();
}

// Both confirmations show the same text; they differ only in which input YES zeroes and which page
// NO returns to.
const ConfirmPage ZeroAnalogConfirm = {"CURRENT SETUP",
                                       "ZERO CURRENT SENSOR",
                                       {"ARE YOU SURE YOU WANT TO", "ZERO THE CURRENT SENSOR"},
                                       ZeroAnalogCurrent,
                                       ReturnToChannelPage};
const ConfirmPage ZeroDedicatedConfirm = {"CURRENT SETUP",
                                          "ZERO CURRENT SENSOR",
                                          {"ARE YOU SURE YOU WANT TO", "ZERO THE CURRENT SENSOR"},
                                          ZeroDedicatedCurrent,
                                          ReturnToCurrentSetup};

// ZERO CURRENT SENSOR of the dedicated current input.
void ShowZeroCurrentSensorPage() {
  RunConfirmPage(ZeroDedicatedConfirm);
}

} // namespace

uint8_t CalibrateSenderRow(uint8_t kind, PageFunction page) {
  // Any page other than FUEL PRESSURE SETUP looks in the channel page's rows. kind 0 finds the
  // pressure calibration row and any other kind the temperature one.
  const RowList list = page == ShowFuelPressureSetupPage ? FuelPressureRows() : ChannelRows();
  return ItemOf(list, kind == 0 ? OpenPressureCalibration : OpenTemperatureCalibration);
}

void ShowAnalogChannelSetupPage() {
  static const char* const Titles[] = {"OIL TEMPERATURE SETUP", "OIL PRESSURE SETUP",
                                       "ANALOG AUX 1", "ANALOG AUX 2"};
  const uint8_t channel = Channel();
  // AUX 1 is titled COOLANT TEMP while an ECU is present. BACK uses the channel number as the tile
  // index.
  const ListPage page = {.group = "EMS SETUP",
                         .title =
                             channel == 2 && EcuPresent != 0 ? "COOLANT TEMP" : Titles[channel],
                         .tilePage = ShowAnalogChannelSetupPage,
                         .keyActions = {ChannelStepKey},
                         .backCursorOf = ChannelTile};
  const RowList list = ChannelRows();
  RunListPage(page, list.rows, list.count);
}

void ShowFuelPressureSetupPage() {
  // Built once; steps go up to 10 on any row. The channel page has no stepMax and supplies
  // ChannelStepKey instead.
  static const ListPage page = {.group = "EMS SETUP",
                                .title = "FUEL PRESSURE SETUP",
                                .parent = ShowFuelSetupPage,
                                .stepMax = 10,
                                .stepOnAnyRow = true,
                                .onBack = ResetScrollOnBack,
                                .backCursorOf = FuelSetupBackCursor};
  const RowList list = FuelPressureRows();
  RunListPage(page, list.rows, list.count);
}

void ShowCurrentSetupPage() {
  static const ListPage page = {.group = "EMS SETUP",
                                .title = "CURRENT SETUP",
                                .tilePage = ShowCurrentSetupPage,
                                .stepMax = 100,
                                .stepOnAnyRow = true};
  const RowList list = CurrentSetupRows();
  RunListPage(page, list.rows, list.count);
}

void ShowZeroAnalogCurrentPage() {
  RunConfirmPage(ZeroAnalogConfirm);
}
