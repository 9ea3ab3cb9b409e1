// The home page: draws the screen of the ring, its overlays, then acts on the key.
#include "composition/HomePage.h"

#include "composition/MainMenu.h"
#include "composition/QuickMenu.h"
#include "instrument/Autopilot.h"
#include "instrument/CompassCalibration.h"
#include "instrument/Engine.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "navigation/ActiveRoute.h"
#include "navigation/NearestPages.h"
#include "navigation/RouteFiles.h"
#include "screens/AlarmOverlay.h"

namespace {

// Looks at up to all the screens from HomeScreenIndex on, in the given direction.
void SelectEnabledScreen(int direction) {
  uint8_t enabled[HomeScreenCount];
  for (int i = 0; i < HomeScreenCount; ++i) enabled[i] = Settings.ScreenEnabled[i];
  int index = HomeScreenIndex % HomeScreenCount;
  for (int tried = 0; tried < HomeScreenCount; ++tried) {
    if (enabled[index] == 1) {
      HomeScreenIndex = static_cast<uint8_t>(index);
      return;
    }
    index = (index + direction + HomeScreenCount) % HomeScreenCount;
  }
}

// Move HomeScreenIndex (already stepped by one) on to the first enabled screen, downward
// or upward with wrap; with no screen enabled the index stays.
void SelectPrevEnabledScreen() {
  SelectEnabledScreen(-1);
}
void SelectNextEnabledScreen() {
  SelectEnabledScreen(+1);
}

void ResetEngineScan() {
  EgtScanChannel = 0;
  ChtScanChannel = Settings.EgtChannels;
}

void StepScreen(int direction) {
  HomeScreenIndex =
      static_cast<uint8_t>((HomeScreenIndex + direction + HomeScreenCount) % HomeScreenCount);
  if (direction < 0)
    SelectPrevEnabledScreen();
  else
    SelectNextEnabledScreen();
  OnMinMaxChanged();
  const EngineViewReset reset =
      direction < 0 ? EngineViewReset::OnPrevious : EngineViewReset::OnNext;
  if (HomeScreens[HomeScreenIndex % HomeScreenCount].viewReset == reset) {
    CruiseMode = 0;
    LeanMode = 0;
    EngineBarGroup = 0;
  }
  ResetEngineScan();
}

// Soft key 2: GOTO/NEAREST; soft key 3: START ROUTE or ACTIVE ROUTE. Nothing without the
// card.
void NavigationKeys(uint8_t key) {
  if (SdCardPresent != 1) return;
  if (key == KeySoft2)
    OpenNearestPage(ShowHomePage);
  else
    OpenRoutePages();
}

// The soft keys 1 and 5 step the ring and the menu key opens the quick menu on every
// screen; the other keys are the screen's row's.
void HandleHomeKey(uint8_t key) {
  const uint8_t screen = HomeScreenIndex;
  switch (key) {
  case KeySoft1:
    StepScreen(-1);
    return;
  case KeySoft5:
    StepScreen(+1);
    return;
  case KeyPush:
    OpenQuickMenu(screen);
    return;
  case KeySoft2:
    RouteMode = 0;
    break;
  default:
    break;
  }
  if (screen >= HomeScreenCount) return;
  if ((key == KeySoft2 || key == KeySoft3) && HomeScreens[screen].navigation)
    NavigationKeys(key);
  else
    HomeScreens[screen].keys(key);
}

// The way home of every page (display/Page's GoHome).
void GoHomePage() {
  CurrentPage = ShowHomePage;
  PopupBCountdown = 0;
  EditMode = 0;
  ListScroll = 0;
  RouteMode = 0;
  OnSettingsChanged();
}

} // namespace

void ShowHomePage() {
  const HomeScreen& screen = HomeScreens[HomeScreenIndex % HomeScreenCount];
  screen.draw(screen.layout);
  if (CompassCalibrating == 1) DrawCompassCalibration();
  if (PopupACountdown != 0 && PopupA) PopupA();
  if (PopupBCountdown != 0 && PopupB) PopupB();
  const MessageBoxLayout boxes = screen.layout.messages;
  if (AlarmsEnabled == 1) ProcessAlarms(boxes);
  if (AutopilotMessageActive != 0)
    DrawAutopilotMessage(boxes);
  else if (AltitudeAdviceActive != 0 && Settings.PitchServoInstalled != 0)
    DrawAltitudeAdvice(boxes);
  if (PendingKey == 0) return;
  const uint8_t key = PendingKey;
  HandleHomeKey(key);
  PendingKey = 0;
}

void ConnectPages() {
  HomePage = ShowHomePage;
  GoHome = GoHomePage;
  BackToTile = BackToMenuTile;
}

void InstallHomePage() {
  ConnectPages();
  CurrentPage = ShowHomePage;
  PreviousPage = ShowHomePage;
}
