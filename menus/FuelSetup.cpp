// FUEL SETUP and the tank pages: static row tables whose conditions follow the fuel
// settings, and the tank pages built per tank on every pass.
#include "menus/FuelSetup.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Pictures.h"
#include "display/Text.h"
#include "instrument/Fuel.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "menus/AnalogSetup.h"

uint8_t FuelSetupReturnRow = 0;
uint8_t TankCalibrationMode = 0;

namespace {

PageFunction SlopeErrorReturnPage = nullptr; // where SLOPE ERROR returns

const char* const FuelUnitNames[] = {"LITRE/SM", "GAL/SM",   "LITRE/NM",
                                     "GAL/NM",   "LITRE/KM", "GAL/KM"};
const char* const FuelSpeedSourceNames[] = {"AIRSPEED-TAS", "GPS-GROUND SPEED"};
const char* const FuelSenderModeNames[] = {"FLOW SENDER", "INJECTOR"};
const char* const FlowModeNames[] = {"DUAL", "DIFFERENTIAL", "SUMMATION"};
const char* const TankModeNames[] = {"SENDER", "CALCULATED", "OFF"};
const char* const LitreResolutionNames[] = {"1L", "0.1L"};

constexpr uint8_t CalibrationPoints = 6;

// ---- FUEL SETUP ----------------------------------------------------------------------

bool Flow1Shown() {
  return Settings.Flow1On == 1;
}
bool Flow2Shown() {
  return Settings.Flow2On == 1;
}
bool ModeShown() {
  return Settings.Flow1On == 1 || Settings.Flow2On == 1;
}
bool InjectorShown() {
  return ModeShown() && Settings.FuelSenderMode == 1;
}
bool FlowModeShown() {
  return Settings.Flow1On == 1 && Settings.Flow2On == 1 && Settings.FuelSenderMode == 0;
}

// Injectors are one net flow: the flow mode goes back to DUAL.
void FuelSenderModeChanged() {
  if (Settings.FuelSenderMode == 1) Settings.FlowMode = 0;
}

void OpenTank1Setup() {
  FuelSetupReturnRow = ListCursor;
  ListCursor = 0;
  CurrentPage = ShowTank1SetupPage;
}
void OpenTank2Setup() {
  FuelSetupReturnRow = ListCursor;
  ListCursor = 0;
  CurrentPage = ShowTank2SetupPage;
}
void OpenFuelPressureSetup() {
  FuelSetupReturnRow = ListCursor;
  PressureSetupPtr = &Settings.FuelPressureSetup;
  ListCursor = 0;
  ListScroll = 0;
  EditStep = 1;
  EditMode = 0;
  CurrentPage = ShowFuelPressureSetupPage;
}

// ---- TANK n SETUP --------------------------------------------------------------------

bool LitreUnit() {
  return Settings.FuelUnit % 2 == 0;
}

struct TankFields {
  TTankSetup& tank;
  uint8_t& mode;
  uint8_t& addToRange;
  const char* name; // "TANK 1: "
  const char* title;
  const char* calibrationTitle;
  const char* adcFormat;
  const char* filterLabel;
  const char* gallonFormat; // tank 2 shows gallons without the unit letter
  uint16_t& reading;
  PageFunction setupPage;
  PageFunction calibrationPage;
};

TankFields Tank(uint8_t n);
void ShowTank2CalibrationPage();

// Litres whole or in tenths, or tenths of a gallon.
void FormatTankQuantity(char* text, size_t size, int32_t value, const char* gallonFormat) {
  if (!LitreUnit())
    snprintf(text, size, gallonFormat, value * 0.1);
  else if (Settings.TankLitreResolution == 1)
    snprintf(text, size, "%.1fL", value * 0.1);
  else
    snprintf(text, size, "%dL", static_cast<int>(value));
}

// DrawTankStepLabel's texts: whole litres "X1", "X10", "X100"; tenths "X0.1", "X1", "X10".
const char* TankStepLabel() {
  if (EditStep != 1 && EditStep != 10 && EditStep != 100) return nullptr;
  const bool whole = LitreUnit() && Settings.TankLitreResolution == 0;
  return StepLabelText(EditStep, whole ? StepStyle::Whole : StepStyle::TenthsShort);
}

char SizeText[3][16]; // Size, LowAlarm, LowCaution of the tank page on this pass

void OpenCalibration1() {
  TankCalibrationMode = 0;
  ListCursor = 0;
  CurrentPage = ShowTank1CalibrationPage;
}
void OpenCalibration2() {
  TankCalibrationMode = 0;
  ListCursor = 0;
  CurrentPage = ShowTank2CalibrationPage;
}

TankFields Tank(uint8_t n) {
  if (n == 2)
    return {Settings.Tank2, Settings.Tank2Mode, Settings.Tank2AddToRange, "TANK 2: ",
            "TANK 2 SETUP", "TANK 2 CALIBRATE", "TANK 2 ADC: %u ",        "FILTER: ",
            "%.1f",         Tank2SenderReading, ShowTank2SetupPage,       ShowTank2CalibrationPage};
  return {Settings.Tank1, Settings.Tank1Mode, Settings.Tank1AddToRange, "TANK 1: ",
          "TANK 1 SETUP", "TANK 1 CALIBRATE", "TANK 1 ADC: %u ",        "TANK FILTER: ",
          "%.1fG",        Tank1SenderReading, ShowTank1SetupPage,       ShowTank1CalibrationPage};
}

using RowAction = void (*)();
RowAction CalibrationOpener(uint8_t n) {
  return n == 2 ? OpenCalibration2 : OpenCalibration1;
}

// Hands the rows of TANK n SETUP on this pass to `use`; the page makes their value texts.
template <class Use> auto WithTankSetupRows(uint8_t n, Use use) {
  TankFields t = Tank(n);
  const bool used = t.mode == 0 || t.mode == 1;
  const bool sender = t.mode == 0;
  const ListRow rows[] = {
      CycleRow(t.name, LIST_FIELD(t.mode), TankModeNames, 3),
      WrapRow("TANK SIZE: ", LIST_FIELD(t.tank.Size), 0, 999)
          .StepLabel(TankStepLabel)
          .Text(SizeText[0])
          .When(used),
      ToggleRow("LOW ALARM: ", LIST_FIELD(t.tank.LowAlarmOn), OffOnNames, 2).When(used),
      WrapRow("LOW ALARM: ", LIST_FIELD(t.tank.LowAlarm), 0, 0)
          .UpperFrom(LIST_FIELD(t.tank.Size))
          .StepLabel(TankStepLabel)
          .Text(SizeText[1])
          .When(used),
      WrapRow("LOW CAUTION: ", LIST_FIELD(t.tank.LowCaution), 0, 0)
          .UpperFrom(LIST_FIELD(t.tank.Size))
          .StepLabel(TankStepLabel)
          .Text(SizeText[2])
          .When(used),
      ToggleRow("ADD TO RANGE: ", LIST_FIELD(t.addToRange), NoYesNames, 2).When(used),
      ActionRow("CALIBRATE TANK", CalibrationOpener(n)).When(sender),
      CycleRow(t.filterLabel, LIST_FIELD(t.tank.Filter), FilterLevelNames, 4).When(sender),
      ToggleRow("TANK LITRE RESOLUTION: ", LIST_FIELD(Settings.TankLitreResolution),
                LitreResolutionNames, 2)
          .When(used && LitreUnit()),
  };
  return use(rows);
}

// BACK from TANK n CALIBRATE: the CALIBRATE TANK row.
uint8_t CalibrateTankRow(uint8_t n) {
  return WithTankSetupRows(
      n, [n](const auto& rows) { return ListItemOf(rows, CalibrationOpener(n)); });
}

void RunTankSetupPage(uint8_t n) {
  TankFields t = Tank(n);
  const ListPage page = {.group = "FUEL SETUP",
                         .title = t.title,
                         .parent = ShowFuelSetupPage,
                         .stepMax = 100,
                         .onExit = SelectFuelSystemType,
                         .backCursorOf = FuelSetupBackCursor};
  const TTankSetup tank = t.tank;
  FormatTankQuantity(SizeText[0], sizeof SizeText[0], tank.Size, t.gallonFormat);
  FormatTankQuantity(SizeText[1], sizeof SizeText[1], tank.LowAlarm, t.gallonFormat);
  FormatTankQuantity(SizeText[2], sizeof SizeText[2], tank.LowCaution, t.gallonFormat);
  WithTankSetupRows(n, [&page](const auto& rows) { RunListPage(page, rows); });
}

// ---- TANK n CALIBRATE ----------------------------------------------------------------

uint8_t CalibratingTank = 1; // the tank of the calibration page on this pass
char LevelLabel[CalibrationPoints][16];

void ToggleCalibrationMode(int8_t) {
  TankCalibrationMode = TankCalibrationMode == 0 ? 1 : 0;
}

// In MANUAL the reading is typed: 0..4096 by the step; in SENDER "+" and "-" do nothing.
void EditCalibrationPoint(int8_t direction) {
  if (TankCalibrationMode == 0 || ListCursor < 1 || ListCursor > CalibrationPoints) return;
  TankFields t = Tank(CalibratingTank);
  ListRow row = WrapRow("", LIST_FIELD(t.tank.Calibration[ListCursor - 1]), 0, 4096);
  row.step = EditStep;
  StepListRow(row, direction);
}

// SENDER: the push stores the live reading into the point; MANUAL: the edit mode toggles.
void PushCalibrationPoint() {
  TankFields t = Tank(CalibratingTank);
  if (TankCalibrationMode == 0 && ListCursor >= 1 && ListCursor <= CalibrationPoints) {
    WriteListField(LIST_FIELD(t.tank.Calibration[ListCursor - 1]), t.reading);
  } else {
    EditMode = EditMode ? 0 : 1;
  }
}

const char* CalibrationStepLabel() {
  if (TankCalibrationMode != 1) return nullptr;
  if (EditStep != 1 && EditStep != 10 && EditStep != 100) return nullptr;
  return StepLabelText(EditStep, StepStyle::Whole);
}

void CalibrationStepKey() {
  if (TankCalibrationMode != 1 || ListCursor < 1 || ListCursor > CalibrationPoints) return;
  EditStep = EditStep == 1 ? 10 : EditStep == 10 ? 100 : 1;
}

// The slope check of leaving a calibration page (fromExit 1 by EXIT, 0 by BACK): a table
// that is not strictly monotonic shows SLOPE ERROR and returns to the page.
void CheckTank1Calibration(uint8_t fromExit);
void CheckTank2Calibration(uint8_t fromExit);

// The calibration page is left only through the slope check.
bool CalibrationLeaveKey() {
  if (PendingKey != KeySoft1 && PendingKey != KeySoft2) return false;
  const uint8_t fromExit = TakeKey() == KeySoft1 ? 1 : 0;
  if (CalibratingTank == 2)
    CheckTank2Calibration(fromExit);
  else
    CheckTank1Calibration(fromExit);
  return true;
}

void FormatLevelLabels(int32_t size) {
  for (int i = 0; i < CalibrationPoints; ++i) {
    const int32_t percent = i * 20;
    if (!LitreUnit())
      snprintf(LevelLabel[i], sizeof LevelLabel[i], "%.1fG: ", 0.001 * percent * size);
    else if (Settings.TankLitreResolution == 1)
      snprintf(LevelLabel[i], sizeof LevelLabel[i], "%.1fL: ", 0.001 * percent * size);
    else
      snprintf(LevelLabel[i], sizeof LevelLabel[i],
               "%dL: ", static_cast<int>(static_cast<int64_t>(percent) * size / 100));
  }
}

void RunTankCalibrationPage(uint8_t n) {
  CalibratingTank = n;
  TankFields t = Tank(n);
  const ListPage page = {.group = t.title,
                         .title = t.calibrationTitle,
                         .onKey = CalibrationLeaveKey,
                         .keyActions = {CalibrationStepKey}};
  FormatLevelLabels(t.tank.Size);
  auto point = [&](int i) {
    ListRow row = CustomRow(LevelLabel[i], EditCalibrationPoint)
                      .OnPush(PushCalibrationPoint)
                      .StepLabel(CalibrationStepLabel);
    row.field = LIST_FIELD(t.tank.Calibration[i]);
    return row;
  };
  const ListRow rows[] = {
      CustomRow("MODE: ", ToggleCalibrationMode)
          .Text(TankCalibrationMode == 0 ? "SENDER" : "MANUAL"),
      point(0),
      point(1),
      point(2),
      point(3),
      point(4),
      point(5),
  };
  DrawListPage(page, rows, std::size(rows));
  char line[32];
  snprintf(line, sizeof line, t.adcFormat, static_cast<unsigned>(t.reading));
  DrawText(100, 200, line, 10, 1, ColourRed);
  HandleListPageKey(page, rows, std::size(rows));
}

// Strictly rising (c0 <= c5) or strictly falling (c0 > c5) over every neighbouring pair.
bool SlopeIsMonotonic(const TTankSetup& tank) {
  int16_t c[CalibrationPoints];
  for (int i = 0; i < CalibrationPoints; ++i) c[i] = tank.Calibration[i];
  const bool rising = c[0] <= c[CalibrationPoints - 1];
  for (int i = 0; i + 1 < CalibrationPoints; ++i)
    if (rising ? c[i] >= c[i + 1] : c[i] <= c[i + 1]) return false;
  return true;
}

void CheckTankCalibration(uint8_t n, uint8_t fromExit) {
  TankFields t = Tank(n);
  if (!SlopeIsMonotonic(t.tank)) {
    SlopeErrorReturnPage = CurrentPage;
    CurrentPage = ShowSlopeErrorPage;
    return;
  }
  OnSettingsChanged();
  if (fromExit) {
    SelectFuelSystemType();
    GoHome();
  } else {
    CurrentPage = t.setupPage;
    ListCursor = CalibrateTankRow(n);
    EditMode = 0;
  }
}

void CheckTank1Calibration(uint8_t fromExit) {
  CheckTankCalibration(1, fromExit);
}
void CheckTank2Calibration(uint8_t fromExit) {
  CheckTankCalibration(2, fromExit);
}

void ShowTank2CalibrationPage() {
  RunTankCalibrationPage(2);
}

} // namespace

uint8_t FuelSetupBackCursor() {
  return FuelSetupReturnRow;
}

void ShowFuelSetupPage() {
  static const ListPage page = {.group = "EMS SETUP",
                                .title = "FUEL SETUP",
                                .tilePage = ShowFuelSetupPage,
                                .stepMax = 100,
                                .stepOnAnyRow = true,
                                .onExit = SelectFuelSystemType,
                                .onBack = SelectFuelSystemType};
  static constexpr ListRow rows[] = {
      CycleRow("UNIT: ", LIST_FIELD(Settings.FuelUnit), FuelUnitNames, 6),
      ToggleRow("SPEED: ", LIST_FIELD(Settings.FuelSpeedSource), FuelSpeedSourceNames, 2),
      ToggleRow("FLOW 1: ", LIST_FIELD(Settings.Flow1On), OffOnNames, 2),
      WrapRow("KFACTOR 1: ", LIST_FIELD(Settings.Flow1KFactor), 10, 60000)
          .Stepped()
          .ShownIf(Flow1Shown),
      ToggleRow("FLOW 2: ", LIST_FIELD(Settings.Flow2On), OffOnNames, 2),
      WrapRow("KFACTOR 2: ", LIST_FIELD(Settings.Flow2KFactor), 10, 60000)
          .Stepped()
          .ShownIf(Flow2Shown),
      ToggleRow("MODE: ", LIST_FIELD(Settings.FuelSenderMode), FuelSenderModeNames, 2)
          .OnChange(FuelSenderModeChanged)
          .ShownIf(ModeShown),
      ToggleRow("INJECTOR: ", LIST_FIELD(Settings.InjectorType), LowHighNames, 2)
          .ShownIf(InjectorShown),
      CycleRow("FLOW MODE: ", LIST_FIELD(Settings.FlowMode), FlowModeNames, 3)
          .ShownIf(FlowModeShown),
      ActionRow("TANK 1 SETUP", OpenTank1Setup),
      ActionRow("TANK 2 SETUP", OpenTank2Setup),
      ActionRow("FUEL PRESSURE SETUP", OpenFuelPressureSetup),
  };
  RunListPage(page, rows);
}

void ShowTank1SetupPage() {
  RunTankSetupPage(1);
}
void ShowTank2SetupPage() {
  RunTankSetupPage(2);
}
void ShowTank1CalibrationPage() {
  RunTankCalibrationPage(1);
}
void ShowSlopeErrorPage() {
  DrawMessagePage(60, 260, "SLOPE ERROR", 120, nullptr, 0);
  if (TakeKey() == 0) return;
  CurrentPage = SlopeErrorReturnPage ? SlopeErrorReturnPage : ShowFuelSetupPage;
}

void ResetFuelSetup() {
  FuelSetupReturnRow = 0;
  TankCalibrationMode = 0;
  SlopeErrorReturnPage = nullptr;
  std::memset(SizeText, 0, sizeof SizeText);
  CalibratingTank = 1;
  std::memset(LevelLabel, 0, sizeof LevelLabel);
}
