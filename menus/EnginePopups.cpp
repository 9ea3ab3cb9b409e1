// MIN/MAX, BACKLIGHT, the engine modes, FUEL TOTALS and FUEL REFILL.
#include "menus/EnginePopups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/DigitEntry.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PopupLook.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "instrument/MinMax.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "screens/AlarmOverlay.h"
#include "screens/BarGauge.h"
#include "screens/GpsInfoScreen.h"

// These hold the digits entered in the tank popups, read as tenths whenever TenthsUnit is true.
// AcceptTankLevel clamps them to the tank size.
int32_t ManualLevel1 = 0;
int32_t ManualLevel2 = 0;

void ResetEnginePopups() {
  ManualLevel1 = ManualLevel2 = 0;
}

namespace {

// These are the alignment values passed to DrawText: 0 centres the text, and 1 starts it at x.
constexpr uint8_t Centred = 0, FromLeft = 1;
constexpr uint8_t ThermocoupleLines = 12; // the channels the engine unit measures

// Every draw of a popup reloads PopupBCountdown to PopupOpenSeconds. Close zeroes it.
void KeepOpen() {
  PopupBCountdown = PopupOpenSeconds;
}

void Close() {
  PopupBCountdown = 0;
}

// An index past the end falls back to entry 0, so index 7 of a three-entry table returns texts[0].
// The overload below does the same for fixed-width character arrays.
template <size_t N> const char* Pick(const char* const (&texts)[N], uint8_t index) {
  return texts[index < N ? index : 0];
}

template <size_t N, size_t L> const char* Pick(const char (&texts)[N][L], uint8_t index) {
  return texts[index < N ? index : 0];
}

bool IsGallonUnit() {
  const uint8_t u = Settings.FuelUnit;
  // Units 1, 3 and 5 are counted as gallons, and every other value as litres.
  return u == 1 || u == 3 || u == 5;
}

// Tank quantities in tenths: gallons always, litres at 0.1-litre resolution.
bool TenthsUnit() {
  return IsGallonUnit() || Settings.TankLitreResolution != 0;
}

// ---- MIN/MAX -------------------------------------------------------------------------

struct MinMaxColumn {
  uint16_t labelX;
  uint16_t valueX;
  uint16_t y;
};

// Each line moves the column down 15 pixels, so a line that is skipped leaves no gap.
void MinMaxLine(MinMaxColumn& column, const char* label, const char* value) {
  DrawText(column.labelX, column.y, label, 8, FromLeft, PopupGrey);
  DrawText(column.valueX, column.y, value, 8, FromLeft, PopupWhite);
  column.y = static_cast<uint16_t>(column.y + 15);
}

// A pressure in its unit: whole psi as "%d", the others in tenths.
void FormatPressure(char* text, size_t size, int16_t value, uint8_t unit) {
  // Only unit 1 prints whole numbers. Every other unit divides by ten, so 253 prints "25.3".
  if (unit == 1)
    snprintf(text, size, "%d", value);
  else
    snprintf(text, size, "%.1f", value * 0.1);
}

// channel must be 0..3 to index names. A function of 0 hides the line. Function 1 shows the
// maximum pressure. Channels 0 and 1, or function 2, show the maximum temperature. Any other case
// shows current as min/max; for example, channel 2 with function 3 gives "CH3 (A):" and "-5/40".
void DrawAnalogLine(MinMaxColumn& column, uint8_t channel) {
  static const char* const names[4] = {"OT (", "OP (", "CH3 (", "CH4 ("};
  const TSettingsRecord& s = Settings;
  const uint8_t function = s.AnalogFunction[channel];
  if (function == 0) return;
  char label[64], value[32];
  if (function == 1) {
    const uint8_t unit = s.AnalogPressureSetup[channel].Unit;
    snprintf(label, sizeof label, "%s%s):", names[channel], PressureUnitName(unit));
    FormatPressure(value, sizeof value, MinMax.MaxAnalogPressure[channel], unit);
  } else if (channel < 2 || function == 2) {
    snprintf(label, sizeof label, "%s%s):", names[channel], TempUnitText(s.TemperatureUnit));
    snprintf(value, sizeof value, "%d", MinMax.MaxAnalogTemp[channel]);
  } else {
    snprintf(label, sizeof label, "%sA):", names[channel]);
    snprintf(value, sizeof value, "%d/%d", MinMax.MinAnalogCurrent[channel],
             MinMax.MaxAnalogCurrent[channel]);
  }
  MinMaxLine(column, label, value);
}

void DrawRpmLine(MinMaxColumn& column, uint8_t label, uint8_t mode, int32_t max) {
  // Mode 0 shows RPM and mode 1 shows percent. Mode 2 or higher leaves the line out.
  if (mode >= 2) return;
  char text[80], value[16];
  snprintf(text, sizeof text, "%s%s", Pick(EngineLabelNames, label),
           mode == 0 ? " RPM:" : " RPM (%):");
  snprintf(value, sizeof value, "%d", max);
  MinMaxLine(column, text, value);
}

void DrawMinMaxLeftColumn() {
  const TSettingsRecord& s = Settings;
  // The labels start at x 30, the values at x 175, and the first line is at y 40.
  MinMaxColumn left{30, 175, 40};
  char label[64], value[32];
  snprintf(label, sizeof label, "ALTITUDE (%s):", Pick(AltitudeUnitTexts, s.AltitudeUnit));
  snprintf(value, sizeof value, "%ld", static_cast<long>(MinMax.MaxAltitude));
  MinMaxLine(left, label, value);
  snprintf(label, sizeof label, "AIRSPEED (%s):", Pick(SpeedUnitTexts, s.SpeedUnit));
  snprintf(value, sizeof value, "%d", MinMax.MaxAirspeed);
  MinMaxLine(left, label, value);
  // Volts are stored in tenths, so 118 and 142 print "11.8/14.2".
  snprintf(value, sizeof value, "%.1f/%.1f", MinMax.MinVolts * 0.1, MinMax.MaxVolts * 0.1);
  MinMaxLine(left, "VOLTS: (V)", value);
  snprintf(label, sizeof label, "OAT (%s):", TempUnitText(s.OatUnit));
  snprintf(value, sizeof value, "%d/%d", MinMax.MinOat, MinMax.MaxOat);
  MinMaxLine(left, label, value);
  snprintf(label, sizeof label, "GPS GS (%s):", Pick(SpeedUnitTexts, s.SpeedUnit));
  snprintf(value, sizeof value, "%d", MinMax.MaxGroundSpeed);
  MinMaxLine(left, label, value);
  // G-force and fuel-pressure lines appear only when their display setting is exactly 1.
  if (s.GForceDisplay == 1) {
    snprintf(value, sizeof value, "%.1f/%.1f", MinMax.MinGForce * 0.1, MinMax.MaxGForce * 0.1);
    MinMaxLine(left, "GF (G):", value);
  }
  if (s.FuelPressureDisplay == 1) {
    const uint8_t unit = s.FuelPressureSetup.Unit;
    snprintf(label, sizeof label, "FUEL P (%s):", PressureUnitName(unit));
    FormatPressure(value, sizeof value, MinMax.MaxFuelPressure, unit);
    MinMaxLine(left, label, value);
  }
}

void DrawMinMaxRightColumn() {
  const TSettingsRecord& s = Settings;
  MinMaxColumn right{265, 395, 40};
  DrawRpmLine(right, s.Rpm1Label, s.Rpm1DisplayMode, MinMax.MaxRpm1);
  DrawRpmLine(right, s.Rpm2Label, s.Rpm2DisplayMode, MinMax.MaxRpm2);
  char label[64], value[32];
  if (s.MapDisplay == 1) {
    snprintf(label, sizeof label, "MAP (%s):", MapUnitText(s.MapUnit));
    snprintf(value, sizeof value, "%d/%d", MinMax.MinMap, MinMax.MaxMap);
    MinMaxLine(right, label, value);
  }
  for (uint8_t channel = 0; channel < 4; ++channel) DrawAnalogLine(right, channel);
  if (s.CurrentDisplay == 1) {
    snprintf(value, sizeof value, "%d/%d", MinMax.MinCurrent, MinMax.MaxCurrent);
    MinMaxLine(right, "AMPS (A):", value);
  }
}

// Four lines a column from (30, 155); channel counts from a recalled file stop at the
// twelve channels there are.
void DrawMinMaxThermocouples() {
  const TSettingsRecord& s = Settings;
  const uint32_t egt = s.EgtChannels;
  // The sum is capped at twelve lines. For example, 8 EGT and 8 CHT channels show EGT 1..8 and
  // then CHT 1..4. An EGT count of 12 or more shows only EGT lines.
  const uint32_t lines = std::min<uint32_t>(egt + s.ChtChannels, ThermocoupleLines);
  const char* unit = TempUnitText(s.TemperatureUnit);
  char label[64], value[16];
  for (uint32_t i = 0; i < lines; ++i) {
    // Each column holds four lines. For example, i = 5 lands in the second column at x 170, second
    // line at y 170.
    const uint16_t x = static_cast<uint16_t>(30 + 140 * (i / 4));
    const uint16_t y = static_cast<uint16_t>(155 + 15 * (i % 4));
    if (i < egt)
      snprintf(label, sizeof label, "EGT %d (%s):", static_cast<int>(i + 1), unit);
    else
      snprintf(label, sizeof label, "CHT %d (%s):", static_cast<int>(i - egt + 1), unit);
    // MaxEgtCht is read in one run, EGT channels first and CHT after, by the same i that picks the
    // label.
    snprintf(value, sizeof value, "%d", MinMax.MaxEgtCht[i]);
    DrawText(x, y, label, 8, FromLeft, PopupGrey);
    DrawText(static_cast<uint16_t>(x + 90), y, value, 8, FromLeft, PopupWhite);
  }
}

// ---- LEAN MODE and CRUISE MODE ----------------------------------------------------------

void TakeEgtReferences(bool lean) {
  // The current EGT/CHT values become the reference for every channel, and the deltas restart at
  // 0. Only lean mode also clears the peak order and sets LeanPeakCounter to 1.
  for (uint8_t i = 0; i < EngineChannelCount; ++i) {
    EgtReference[i] = EgtCht[i];
    EgtDelta[i] = 0;
    if (lean) EgtPeakOrder[i] = 0;
  }
  if (lean) LeanPeakCounter = 1;
}

void SwitchLeanMode() {
  // The two modes exclude each other: toggling either one clears the other first. References are
  // taken only when a mode is switched on.
  CruiseMode = 0;
  if (LeanMode == 0) {
    LeanMode = 1;
    TakeEgtReferences(true);
  } else {
    LeanMode = 0;
  }
}

void SwitchCruiseMode() {
  LeanMode = 0;
  if (CruiseMode == 0) {
    CruiseMode = 1;
    TakeEgtReferences(false);
  } else {
    CruiseMode = 0;
  }
}

// The middle label shows the current on/off state. Soft key 1 or a push closes the popup with no
// change, while soft key 2 toggles the mode and then closes.
void RunModePopup(const char* title, uint8_t mode, void (*toggle)()) {
  KeepOpen();
  DrawBottomBar(title, "EXIT", OnOffText(mode), "", "", "");
  switch (TakeKey()) {
  case KeySoft1:
  case KeyPush:
    Close();
    break;
  case KeySoft2:
    toggle();
    Close();
    break;
  default:
    break;
  }
}

// ---- FUEL TOTALS ----------------------------------------------------------------------

template <typename T> bool OneOf(T v, std::initializer_list<T> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

void FormatFuel(char* text, size_t size, int64_t v) {
  // The value is in the tank unit. For example, 123 prints "12.3 G" in gallons, "123 L" in whole
  // litres and "12.3 L" in tenths of a litre.
  if (IsGallonUnit())
    snprintf(text, size, "%.1f G", static_cast<double>(v) * 0.1);
  else if (Settings.TankLitreResolution == 0)
    snprintf(text, size, "%ld L", static_cast<long>(v));
  else
    snprintf(text, size, "%.1f L", static_cast<double>(v) * 0.1);
}

void FuelTotalsLine(uint16_t labelY, const char* label, int64_t value) {
  char text[32];
  FormatFuel(text, sizeof text, value);
  DrawText(150, labelY, label, 8, FromLeft, PopupGrey);
  // The value is drawn 13 pixels above the label's y, at size 16, so that the two share a baseline
  // area.
  DrawText(220, static_cast<uint16_t>(labelY - 13), text, 16, FromLeft, PopupWhite);
}

// ---- FUEL REFILL ----------------------------------------------------------------------

struct TankEntry {
  const char* title;
  const char* line3;
  // These are references to the tank's globals, so editing an entry writes straight into
  // ManualLevel1/2 and FuelRemaining1/2. Tank1Entry and Tank2Entry build a fresh entry on each
  // call.
  int32_t& manualLevel;
  int32_t& remaining;
  const uint16_t& level;
  const TTankSetup& tank;
  uint16_t kFactor;
  bool first; // tank 1: EXIT goes on to tank 2 when it is CALCULATED
};

void OpenTankPopup(const TankEntry& entry, void (*show)()) {
  // The cursor starts on digit 0, and the tank's present level is loaded into the three entry
  // digits.
  ListCursor = 0;
  LoadEntryDigits(entry.level, 0, 3);
  // The entry starts at the present level, so accepting it untouched keeps the tank.
  entry.manualLevel = static_cast<int32_t>(EntryDigitsValue(0, 3));
  // Later draws run the given show function through PopupB. Opening loads the digits only once,
  // here.
  PopupB = show;
}

void DrawTankDigits() {
  const char* unit = IsGallonUnit() ? "G" : "L";
  // In tenths, the decimal point is drawn between digits 1 and 2, so the digits 1, 2, 5 read as
  // 12.5.
  if (TenthsUnit()) {
    DrawPopupDigit(204, 0, FromLeft);
    DrawPopupDigit(230, 1, Centred);
    DrawText(243, 150, ".", 16, Centred, PopupWhite);
    DrawPopupDigit(250, 2, FromLeft);
  } else {
    DrawPopupDigit(214, 0, FromLeft);
    DrawPopupDigit(240, 1, Centred);
    DrawPopupDigit(250, 2, FromLeft);
  }
  DrawText(280, 157, unit, 12, FromLeft, PopupWhite);
}

void AcceptTankLevel(const TankEntry& entry) {
  // A negative tank size is taken as 0, and the level is held to 0..size. For example, an entry of
  // 250 in a tank of size 200 becomes 200.
  const int32_t size = std::max<int32_t>(entry.tank.Size, 0);
  entry.manualLevel = std::clamp<int32_t>(entry.manualLevel, 0, size);
  // The product is taken in 64 bits and divided by ten for tenth units, then capped at INT32_MAX.
  // For example, a scaled factor of 1000 with a level of 125 tenths gives 125000 / 10 = 12500.
  int64_t remaining = int64_t{ScaleFuelFactor(entry.kFactor)} * entry.manualLevel;
  if (TenthsUnit()) remaining /= 10;
  entry.remaining = static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX));
  OnFuelDataChanged();
  // When Tank2Mode is 1, accepting tank 1 opens tank 2's popup instead of closing.
  if (entry.first && Settings.Tank2Mode == 1)
    OpenTank2FuelPopup();
  else
    Close();
}

void RunTankPopup(const TankEntry& entry) {
  KeepOpen();
  DrawBottomBar(entry.title, "EXIT", "FULL", "", "", "");
  DrawEntryPopupBox("USE THE ROTARY", "CONTROL TO MANUALLY", entry.line3, 125, 355);
  // A cursor left above 2 from another page is put back on digit 0.
  if (ListCursor > 2) ListCursor = 0;
  DrawTankDigits();
  const uint8_t key = TakeKey();
  switch (key) {
  case KeyPush:
    // A push moves the cursor through digits 0, 1, 2 and back to 0.
    ListCursor = ListCursor >= 2 ? 0 : static_cast<uint8_t>(ListCursor + 1);
    break;
  case KeyPlus:
  case KeyMinus:
    // After each step, the three digits are read back, so manualLevel always matches what is
    // shown.
    StepEntryDigit(ListCursor, key == KeyPlus ? 1 : -1);
    entry.manualLevel = static_cast<int32_t>(EntryDigitsValue(0, 3));
    break;
  case KeySoft2:
    // FULL takes the tank size as the level. EXIT (soft key 1) also accepts, storing whatever
    // level is entered.
    entry.manualLevel = entry.tank.Size;
    AcceptTankLevel(entry);
    break;
  case KeySoft1:
    AcceptTankLevel(entry);
    break;
  default:
    break;
  }
}

TankEntry Tank1Entry() {
  return {"TANK 1",       "ENTER YOUR FUEL LEVEL 1", ManualLevel1, FuelRemaining1, Tank1Level,
          Settings.Tank1, Settings.Flow1KFactor,     true};
}

TankEntry Tank2Entry() {
  return {"TANK 2",       "ENTER YOUR FUEL LEVEL 2", ManualLevel2, FuelRemaining2, Tank2Level,
          Settings.Tank2, Settings.Flow2KFactor,     false};
}

// The fuel used per flow as FUEL TOTALS shows it, in the tank unit (whole litres, 0.1
// litre or 0.1 gallon).
int64_t FuelUsedInTankUnit(uint32_t used, uint16_t kFactor) {
  const uint32_t k = ScaleFuelFactor(kFactor);
  // A scaled factor of 0 returns 0 instead of dividing by it.
  if (k == 0) return 0;
  // Pulses are x 10 already with a gallon unit; 0.1 litres need the factor here.
  const int64_t scale = !IsGallonUnit() && Settings.TankLitreResolution != 0 ? 10 : 1;
  // With a 0.1-litre tank unit, 5000 used and a scaled factor of 1000 give 5000 × 10 / 1000 = 50,
  // which is 5.0 L.
  return int64_t{used} * scale / k;
}

} // namespace

void ShowMinMaxPopup() {
  KeepOpen();
  DrawBottomBar("MIN/MAX", "EXIT", "RESET", "", "", "");
  FillRect(11, 11, 469, 228, PopupBlack);
  DrawRect(10, 10, 470, 227, PopupWhite);
  DrawText(240, 15, "MIN/MAX", 10, Centred, PopupRed);
  DrawMinMaxLeftColumn();
  DrawMinMaxRightColumn();
  DrawMinMaxThermocouples();
  switch (TakeKey()) {
  case KeySoft1:
    Close();
    break;
  case KeySoft2:
    // The reset clears the recorded values and then calls OnMinMaxChanged. The popup stays open.
    ResetMinMax();
    OnMinMaxChanged();
    break;
  default:
    break;
  }
}

void ShowBacklightPopup() {
  KeepOpen();
  DrawEntryPopupBox("USE THE ROTARY", "CONTROL TO ADJUST", "THE BACKLIGHT");
  // A level from a recalled file outside 2..31 is taken as its nearest end.
  const int level = std::clamp<int>(Settings.Backlight, 2, 31);
  // Each level step is 5 pixels, so level 31 ends at x 317, the outline's right edge.
  FillRect(162, 155, static_cast<uint16_t>(162 + 5 * level), 170, PopupRed);
  DrawRect(162, 155, 317, 170, PopupWhite);
  switch (TakeKey()) {
  case KeySoft1:
  case KeyPush:
    Close();
    // The settings hook runs once, on closing, and not on each step.
    OnSettingsChanged();
    break;
  case KeyPlus:
    // Steps of 2 stay within 2..31. For example, 30 plus 2 becomes 31, and both 3 and 4 minus 2
    // become 2.
    Settings.Backlight = static_cast<uint8_t>(level + 2 < 31 ? level + 2 : 31);
    break;
  case KeyMinus:
    Settings.Backlight = static_cast<uint8_t>(level - 2 >= 3 ? level - 2 : 2);
    break;
  default:
    break;
  }
}

void ShowLeanModePopup() {
  RunModePopup("LEAN MODE", LeanMode, SwitchLeanMode);
}

void ShowCruiseModePopup() {
  RunModePopup("CRUISE MODE", CruiseMode, SwitchCruiseMode);
}

void ShowFuelTotalsPopup() {
  KeepOpen();
  const TSettingsRecord& s = Settings;
  const FuelFlows flows = FuelSystemOf(FuelSystemType).Flows;
  DrawBottomBar("FUEL TOTALS", "EXIT", "RESET", "", "", "");
  // Two flows shown on their own take a line each in a taller box.
  const bool pair = flows == FuelFlows::Pair;
  // The box is taller only for Pair, the one flow layout that always shows two lines.
  FillRect(141, 81, 341, pair ? 183 : 156, PopupBlack);
  DrawRect(140, 80, 340, pair ? 182 : 155, PopupWhite);
  DrawText(240, 90, "FUEL TOTALS", 10, Centred, PopupRed);

  const int64_t u1 = FuelUsedInTankUnit(FuelUsed1, s.Flow1KFactor);
  const int64_t u2 = FuelUsedInTankUnit(FuelUsed2, s.Flow2KFactor);
  const bool single = flows == FuelFlows::Single;
  // The first line appears for Flow1, Pair, Net or NetOrSingle. With Single, it appears only while
  // flow 1 is on.
  const bool line1 =
      OneOf(flows, {FuelFlows::Flow1, FuelFlows::Pair, FuelFlows::Net, FuelFlows::NetOrSingle}) ||
      (single && s.Flow1On == 1);
  if (line1) {
    // A combined total is shown for Net, or for NetOrSingle with both flows on. FlowMode 1
    // subtracts flow 2 from flow 1, and any other mode adds them.
    const bool combined = flows == FuelFlows::Net ||
                          (flows == FuelFlows::NetOrSingle && s.Flow1On == 1 && s.Flow2On == 1);
    if (combined)
      FuelTotalsLine(127, "TOTAL:", s.FlowMode == 1 ? u1 - u2 : u1 + u2);
    else
      FuelTotalsLine(127, pair ? "TOTAL 1:" : "TOTAL:", u1);
  }
  // The second total moves up to y 127 when no first line is drawn.
  if (OneOf(flows, {FuelFlows::Flow2, FuelFlows::Pair}) || (single && s.Flow2On == 1))
    FuelTotalsLine(line1 ? 157 : 127, pair ? "TOTAL 2:" : "TOTAL:", u2);

  switch (TakeKey()) {
  case KeySoft1:
    Close();
    break;
  case KeySoft2:
    // Both used counts and their shown copies are zeroed before OnFuelDataChanged is called.
    FuelUsed1 = FuelUsed2 = 0;
    FuelUsedShown1 = FuelUsedShown2 = 0;
    OnFuelDataChanged();
    break;
  default:
    break;
  }
}

// Each tank has an open function, run once to load the digits, and a show function, run on every
// draw through PopupB.
void OpenTank1FuelPopup() {
  OpenTankPopup(Tank1Entry(), ShowTank1FuelPopup);
}
void ShowTank1FuelPopup() {
  RunTankPopup(Tank1Entry());
}
void OpenTank2FuelPopup() {
  OpenTankPopup(Tank2Entry(), ShowTank2FuelPopup);
}
void ShowTank2FuelPopup() {
  RunTankPopup(Tank2Entry());
}
