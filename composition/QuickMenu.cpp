// The quick menus: one row table for the six variants, drawn from the bottom row upwards.
#include "composition/QuickMenu.h"

#include <iterator>

#include "composition/HomeRing.h"
#include "composition/MainMenu.h"

#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/Autopilot.h"
#include "instrument/Bugs.h"
#include "instrument/CompassCalibration.h"
#include "instrument/DeviceLinks.h"
#include "instrument/FlightRecord.h"
#include "instrument/Fuel.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "menus/AutopilotPopup.h"
#include "menus/CompassSetup.h"
#include "menus/EnginePopups.h"
#include "menus/FlightPopups.h"
#include "navigation/Documents.h"
#include "navigation/WaypointPages.h"

uint8_t QuickMenuItemCount = 0;

void ResetQuickMenu() {
  QuickMenuItemCount = 0;
}

namespace {

constexpr uint8_t VariantCount = QuickMenuVariantCount;
using enum QuickMenuVariant;

// A variant's column of the row table.
constexpr uint8_t Column(QuickMenuVariant variant) {
  return static_cast<uint8_t>(variant);
}

// When a row is shown in a variant, asked on every pass with the home screen shown (null:
// never).
using RowShown = bool (*)(uint8_t screen);

enum Action : uint8_t {
  Menu,
  Backlight,
  MinMax,
  Timer,
  Checklists,
  InfoPages,
  FuelTotals,
  CruiseModeRow,
  LeanModeRow,
  FuelRefill,
  HeadingBug,
  AltitudeBug,
  LevelPitch,
  RealignAhrs,
  ApPreflight,
  Flight,
  MarkWaypointRow,
  WigWag,
  TransponderRow,
  Exit,
  ActionCount
};

// What a row does when the menu key is pressed on it; the menu has set its countdown back
// to 10 first, so a row that opens nothing over it leaves the menu open.
using RowOpen = void (*)();

struct QuickMenuRow {
  const char* label; // null: START FLIGHT / STOP FLIGHT by FlightRunning
  RowShown when[VariantCount];
  RowOpen open;
};

void CloseQuickMenu() {
  PopupBCountdown = 0;
}

void OpenWigWagPopup() {
  ListCursor = 0;
  PopupB = ShowWigWagPopup;
}

// A pop-up that takes over the slot as it is.
template <PageFunction popup> void Install() {
  PopupB = popup;
}

// The bug pop-ups open on their coarse field.
template <PageFunction popup> void InstallOnFirstField() {
  PopupB = popup;
  ListCursor = 0;
}

void ToggleFlightAndClose() {
  ToggleFlight();
  CloseQuickMenu();
}

void OpenFuelRefill();
// The MENU row: closes the pop-up and opens MAIN MENU on tile 0.
void OpenMainMenu();

bool HasCalculatedTankSystem() {
  return FlowFeedsTank(FuelSystemType);
}

bool Always(uint8_t) {
  return true;
}
bool Ahrs(uint8_t) {
  return AhrsValid == 1;
}
// A servo installed and the preflight not blocked.
bool Servo(uint8_t) {
  return (Settings.BankServoInstalled != 0 || Settings.PitchServoInstalled != 0) &&
         IsApPreflightBlocked() == 0;
}
bool ManualFlight(uint8_t) {
  return Settings.FlightDetectMode == 0;
}
bool Transponder(uint8_t) {
  return Settings.TransponderType != 0;
}
bool Flow(uint8_t) {
  return Settings.Flow1On == 1 || Settings.Flow2On == 1;
}
// A calculated tank with a fuel system that has one.
bool CalculatedTank(uint8_t) {
  return HasCalculatedTankSystem() && (Settings.Tank1Mode == 1 || Settings.Tank2Mode == 1);
}
bool Thermocouples(uint8_t) {
  return Settings.EgtChannels != 0 || Settings.ChtChannels != 0;
}
bool Egt(uint8_t) {
  return Settings.EgtChannels != 0;
}
// The VFR variant serves a screen with fuel and one without: the ring says which.
bool FuelScreenFlow(uint8_t screen) {
  return ShowsFuelRows(screen) && Flow(screen);
}
bool FuelScreenTank(uint8_t screen) {
  return ShowsFuelRows(screen) && CalculatedTank(screen);
}
bool WigWagScreen(uint8_t screen) {
  return ShowsWigWag(screen);
}

constexpr RowShown A = Always, N = nullptr;

// From the bottom row upwards, indexed by Action. Columns: EFIS, EFIS/EMS, VFR, EMS,
// VPX/GPS, INFORMATION; then the row's open function.
const QuickMenuRow QuickMenuRows[] = {
    {"MENU", {A, A, A, A, A, A}, OpenMainMenu},
    {"BACKLIGHT", {A, A, A, A, A, A}, Install<ShowBacklightPopup>},
    {"MIN/MAX", {A, A, A, A, A, A}, Install<ShowMinMaxPopup>},
    {"TIMER", {A, A, A, A, N, N}, OpenTimerPopup},
    {"CHECKLISTS", {N, N, N, N, N, A}, OpenChecklists},
    {"INFO PAGES", {N, N, N, N, N, A}, OpenInfoPages},
    {"FUEL TOTALS", {N, Flow, FuelScreenFlow, Flow, N, N}, Install<ShowFuelTotalsPopup>},
    {"CRUISE MODE", {N, N, N, Thermocouples, N, N}, Install<ShowCruiseModePopup>},
    {"LEAN MODE", {N, N, N, Egt, N, N}, Install<ShowLeanModePopup>},
    {"FUEL REFILL", {N, CalculatedTank, FuelScreenTank, CalculatedTank, N, N}, OpenFuelRefill},
    {"HEADING BUG", {A, A, A, N, N, N}, InstallOnFirstField<ShowHeadingBugPopup>},
    {"ALTITUDE BUG", {A, A, N, N, N, N}, InstallOnFirstField<ShowAltitudeBugPopup>},
    {"LEVEL PITCH", {Ahrs, Ahrs, N, N, N, N}, ::LevelPitch},
    {"REALIGN AHRS", {Ahrs, Ahrs, N, N, N, N}, ::RealignAhrs},
    {"AP PREFLIGHT", {Servo, Servo, N, N, N, N}, OpenApPreflightPopup},
    {nullptr,
     {ManualFlight, ManualFlight, ManualFlight, ManualFlight, ManualFlight, ManualFlight},
     ToggleFlightAndClose},
    {"MARK WAYPT", {A, A, A, A, A, A}, MarkWaypoint},
    {"WIG-WAG", {N, N, N, N, WigWagScreen, N}, OpenWigWagPopup},
    {"TRANSPONDER", {Transponder, Transponder, N, N, N, N}, OpenSquawkPopup},
    {"EXIT", {A, A, A, A, A, A}, CloseQuickMenu},
};
static_assert(std::size(QuickMenuRows) == ActionCount, "one row for each action");

// Tank 1 first when it is CALCULATED, else tank 2; nothing with a system without one.
void OpenFuelRefill() {
  if (!HasCalculatedTankSystem()) return;
  if (Settings.Tank1Mode == 1)
    OpenTank1FuelPopup();
  else if (Settings.Tank2Mode == 1)
    OpenTank2FuelPopup();
}

void OpenMainMenu() {
  EditMode = 0;
  ListScroll = 0;
  EditStep = 1;
  PopupBCountdown = 0;
  // While an in-flight compass calibration runs the row opens COMPASS SETUP on its
  // END IN-FLIGHT CALIBRATION row instead.
  if (CompassCalibrating == 0) {
    ListCursor = 0;
    CurrentPage = ShowMainMenuPage;
  } else {
    ListCursor = EndInFlightCalibrationRow();
    CurrentPage = ShowCompassSetupPage;
  }
}

bool Holds(RowShown when, uint8_t screen) {
  return when && when(screen);
}

const char* RowLabel(const QuickMenuRow& row) {
  if (row.label) return row.label;
  return FlightRunning ? "STOP FLIGHT" : "START FLIGHT";
}

void HandleQuickMenuItem(uint8_t action, uint8_t row) {
  if (PendingKey != KeyPush || ListCursor != row) return;
  PopupBCountdown = PopupOpenSeconds;
  QuickMenuRows[action].open();
  PendingKey = 0;
}

// The row handlers, the same in every variant that has the row: each acts only when
// PendingKey is 6 and ListCursor is its row.
void HandleEfisQuickMenuItem(uint8_t action, uint8_t row) {
  HandleQuickMenuItem(action, row);
}
void HandleEfisEmsQuickMenuItem(uint8_t action, uint8_t row) {
  HandleQuickMenuItem(action, row);
}
void HandleVfrQuickMenuItem(uint8_t action, uint8_t row) {
  HandleQuickMenuItem(action, row);
}
void HandleEmsQuickMenuItem(uint8_t action, uint8_t row) {
  HandleQuickMenuItem(action, row);
}
void HandleVpxGpsQuickMenuItem(uint8_t action, uint8_t row) {
  HandleQuickMenuItem(action, row);
}
void HandleInformationQuickMenuItem(uint8_t action, uint8_t row) {
  HandleQuickMenuItem(action, row);
}

using RowHandler = void (*)(uint8_t action, uint8_t row);

struct VariantEntry {
  PageFunction popup;
  RowHandler handler;
};

const VariantEntry Variants[] = {
    {ShowEfisQuickMenuPopup, HandleEfisQuickMenuItem},
    {ShowEfisEmsQuickMenuPopup, HandleEfisEmsQuickMenuItem},
    {ShowVfrQuickMenuPopup, HandleVfrQuickMenuItem},
    {ShowEmsQuickMenuPopup, HandleEmsQuickMenuItem},
    {ShowVpxGpsQuickMenuPopup, HandleVpxGpsQuickMenuItem},
    {ShowInformationQuickMenuPopup, HandleInformationQuickMenuItem},
};
static_assert(std::size(Variants) == VariantCount);

uint8_t CountRows(QuickMenuVariant variant, uint8_t screen) {
  uint8_t n = 0;
  for (const QuickMenuRow& row : QuickMenuRows)
    if (Holds(row.when[Column(variant)], screen)) ++n;
  return n;
}

// One pass of a quick menu.
void RunQuickMenu(QuickMenuVariant variant) {
  const uint8_t screen = HomeScreenIndex;
  // The box stands on the soft-key bar and grows upwards 18 pixels a row; a menu taller
  // than the display starts at its top row.
  const int outlineTop = 257 - 18 * QuickMenuItemCount;
  const uint16_t top = static_cast<uint16_t>(outlineTop < 0 ? 0 : outlineTop);
  FillRect(351, static_cast<uint16_t>(top + 1), 478, 270, ColourBlack);
  DrawRect(350, top, 479, 271, ColourWhite);

  uint8_t r = 0;
  for (uint8_t action = 0; action < ActionCount; ++action) {
    const QuickMenuRow& row = QuickMenuRows[action];
    if (!Holds(row.when[Column(variant)], screen)) continue;
    const int y = 247 - 18 * r;
    DrawText(360, static_cast<uint16_t>(y < 0 ? 0 : y), RowLabel(row), 8, 1,
             ListCursor == r ? ColourRed : ColourWhite);
    Variants[Column(variant)].handler(action, r);
    ++r;
  }
  const uint8_t exitRow = r > 0 ? static_cast<uint8_t>(r - 1) : 0;

  switch (TakeKey()) {
  case KeyPlus:
    PopupBCountdown = PopupOpenSeconds;
    ListCursor = ListCursor == 0 ? exitRow : static_cast<uint8_t>(ListCursor - 1);
    break;
  case KeyMinus:
    PopupBCountdown = PopupOpenSeconds;
    ListCursor = ListCursor < exitRow ? static_cast<uint8_t>(ListCursor + 1) : 0;
    break;
  default:
    break;
  }
}

// The quick menu pop-up of a home screen, from its variant's entry.
PageFunction QuickMenuPopupOf(uint8_t screen) {
  return Variants[Column(QuickMenuVariantOf(screen))].popup;
}

} // namespace

uint8_t QuickMenuRowCount(uint8_t screen) {
  return CountRows(QuickMenuVariantOf(screen), screen);
}

void OpenQuickMenu(uint8_t screen) {
  QuickMenuItemCount = QuickMenuRowCount(screen);
  ListCursor = static_cast<uint8_t>(QuickMenuItemCount - 1);
  PopupB = QuickMenuPopupOf(screen);
  PopupBCountdown = PopupOpenSeconds;
}

void ShowEfisQuickMenuPopup() {
  RunQuickMenu(Efis);
}
void ShowEfisEmsQuickMenuPopup() {
  RunQuickMenu(EfisEms);
}
void ShowVfrQuickMenuPopup() {
  RunQuickMenu(Vfr);
}
void ShowEmsQuickMenuPopup() {
  RunQuickMenu(Ems);
}
void ShowVpxGpsQuickMenuPopup() {
  RunQuickMenu(VpxGps);
}
void ShowInformationQuickMenuPopup() {
  RunQuickMenu(Information);
}

void ShowWigWagPopup() {
  PopupBCountdown = PopupOpenSeconds;
  FillRect(150, 80, 330, 190, ColourBlack);
  DrawRect(150, 80, 330, 190, ColourWhite);
  DrawText(240, 85, "WIG-WAG MODE", 8, 0, ColourWhite);
  DrawText(240, 120, "STEADY", 16, 0, ListCursor == 1 ? ColourRed : ColourWhite);
  DrawText(240, 150, "AUTO", 16, 0, ListCursor == 0 ? ColourRed : ColourWhite);
  switch (TakeKey()) {
  case KeyPush:
    PopupBCountdown = 0;
    if (VpxPresent == 1 && VpxState == 'U') SendVpxWigWagMode(ListCursor);
    break;
  case KeyPlus:
  case KeyMinus:
    ListCursor ^= 1;
    break;
  default:
    break;
  }
}
