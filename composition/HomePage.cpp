// The home page: draws the screen of the ring, its overlays, then acts on the key.
#include "composition/HomePage.h"

#include "display/Primitives.h"
#include "instrument/AirData.h"
#include "instrument/Autopilot.h"
#include "instrument/CompassCalibration.h"
#include "instrument/Engine.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBase.h"
#include "menus/AutopilotPopup.h"
#include "composition/MainMenu.h"
#include "composition/QuickMenu.h"
#include "navigation/ActiveRoute.h"
#include "navigation/Documents.h"
#include "navigation/NearestPages.h"
#include "navigation/RouteFiles.h"
#include "navigation/RoutePages.h"
#include "screens/AlarmOverlay.h"
#include "screens/EfisDisplay.h"
#include "screens/EngineDisplay.h"
#include "screens/GpsInfoScreen.h"
#include "screens/InformationDisplay.h"
#include "screens/PowerUnitDisplay.h"
#include "screens/VfrDisplay.h"

namespace {

// The screens of the ring. Until a screen's drawers land it shows a black frame.
void DrawFlightScreen() {
  DrawEfisDisplay();
}

void DrawFlightEngineScreen() {
  DrawEfisEmsScreen();
}

void DrawFlightHsiScreen() {
  DrawEfisHsiScreen();
}

void DrawVfrScreen() {
  DrawVfrDisplay();
}

void DrawVfrEngineScreen() {
  DrawVfrDisplayNarrow();
  DrawEmsColumn();
}

void DrawEngineScreen() {
  DrawEmsDisplay();
}

void DrawPowerUnitScreen() {
  DrawVpxDisplay();
}

void DrawInformationScreen() {
  DrawInformationDisplay();
}

constexpr uint32_t AltimeterUpperBound = 1080250; // a step up must stay below
constexpr uint32_t AltimeterLowerBound = 940250;  // a step down must stay above

// Looks at up to nine screens from HomeScreenIndex on, in the given direction.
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
  // Screens with one bar area for both groups start again on the EGT bars.
  const bool resetView = direction < 0 ? (HomeScreenIndex == 2 || HomeScreenIndex == 4)
                                       : (HomeScreenIndex == 1 || HomeScreenIndex == 3);
  if (resetView) {
    CruiseMode = 0;
    LeanMode = 0;
    EngineBarGroup = 0;
  }
  ResetEngineScan();
}

void StepAltimeter(int direction) {
  const uint32_t step = Settings.PressureUnit == 1 ? 338u : 1000u;
  if (direction > 0) {
    const uint32_t next = AltimeterSetting + step;
    if (next < AltimeterUpperBound) AltimeterSetting = next;
  } else {
    const uint32_t next = AltimeterSetting - step;
    if (next > AltimeterLowerBound) AltimeterSetting = next;
  }
}

// Commands of the power-distribution unit from screen 6, only while it reports and
// accepts them, never on the starter channel.
bool VpxCommandsAccepted() {
  return VpxPresent == 1 && VpxState == 'U' && VpxSelectedChannel != 1 &&
         VpxSelectedChannel < VpxChannelSlots;
}

void SendVpxSwitchKey(bool first) {
  if (!VpxCommandsAccepted() || VpxChannels[VpxSelectedChannel].Tripped != 0) return;
  const uint8_t on = first ? 1 : 0;
  switch (VpxSelectedChannel) {
  case 0:
    SendVpxFlapCommand(1, first ? 0 : 1);
    break;
  case 29:
    SendVpxTrimCommand(1, 1, on);
    break;
  case 30:
    SendVpxTrimCommand(0, 1, on);
    break;
  default:
    SendVpxChannelSwitch(VpxSelectedChannel, on);
    break;
  }
}

// The next or previous present channel; with none present the selection stays.
void StepVpxChannel(int direction) {
  const int count =
      VpxChannelCount > 0 && VpxChannelCount <= VpxChannelSlots ? VpxChannelCount : VpxChannelSlots;
  int channel = VpxSelectedChannel % count;
  for (int tried = 0; tried < count; ++tried) {
    channel = (channel + direction + count) % count;
    if (VpxChannels[channel].Present == 1) {
      VpxSelectedChannel = static_cast<uint8_t>(channel);
      return;
    }
  }
}

void StepChecklist(int direction) {
  if (direction > 0 && ChecklistCursor < ChecklistLineCount - 1) ++ChecklistCursor;
  if (direction < 0 && ChecklistCursor > 0) --ChecklistCursor;
}

// The keys of each screen that are its own: 2, 3 and 4, and "+"/"-" (7, 8). The soft keys
// 1 and 5 step the ring and the menu key opens the quick menu on every screen.
void NoScreenKeys(uint8_t) {}

// Screens 0-2: key 4 opens the AUTOPILOT pop-up with a servo installed.
void FlightScreenKeys(uint8_t key) {
  if (key == 4) OpenAutopilotPopup();
  if (key == 7 || key == 8) StepAltimeter(key == 7 ? 1 : -1);
}

void VfrScreenKeys(uint8_t key) {
  if (key == 4) HomeInfoPanelMode = HomeInfoPanelMode == 0 ? 1 : 0;
  if (key == 7 || key == 8) StepAltimeter(key == 7 ? 1 : -1);
}

void VfrEngineScreenKeys(uint8_t key) {
  if (key == 4)
    HomeInfoPanelMode = HomeInfoPanelMode < 2 ? static_cast<uint8_t>(HomeInfoPanelMode + 1) : 0;
  if (key == 7 || key == 8) StepAltimeter(key == 7 ? 1 : -1);
}

void PowerUnitScreenKeys(uint8_t key) {
  switch (key) {
  case 2:
  case 3:
    SendVpxSwitchKey(key == 2);
    break;
  case 4:
    if (VpxCommandsAccepted() && VpxChannels[VpxSelectedChannel].Tripped == 1)
      SendVpxBreakerReset(VpxSelectedChannel);
    break;
  case 7:
  case 8:
    StepVpxChannel(key == 7 ? 1 : -1);
    break;
  default:
    break;
  }
}

void InformationScreenKeys(uint8_t key) {
  if (key == 7 || key == 8) StepChecklist(key == 7 ? 1 : -1);
}

// The ring: each screen's drawing and its own keys. A screen's owner puts its drawers
// (named in the comment of its draw function above) and its keys here.
struct HomeScreen {
  void (*draw)();
  void (*keys)(uint8_t key);
  bool navigation; // keys 2 and 3 open GOTO/NEAREST and the route pages (with the card)
};

const HomeScreen HomeScreens[HomeScreenCount] = {
    {DrawFlightScreen, FlightScreenKeys, true},
    {DrawFlightEngineScreen, FlightScreenKeys, true},
    {DrawFlightHsiScreen, FlightScreenKeys, true},
    {DrawVfrScreen, VfrScreenKeys, true},
    {DrawVfrEngineScreen, VfrEngineScreenKeys, true},
    {DrawEngineScreen, NoScreenKeys, true},
    {DrawPowerUnitScreen, PowerUnitScreenKeys, false},
    {DrawGpsDisplay, NoScreenKeys, true},
    {DrawInformationScreen, InformationScreenKeys, true},
};

// Soft key 2: GOTO/NEAREST; soft key 3: START ROUTE or ACTIVE ROUTE. Nothing without the
// card.
void NavigationKeys(uint8_t key) {
  if (SdCardPresent != 1) return;
  if (key == 2)
    OpenNearestPage(ShowHomePage);
  else
    OpenRoutePages();
}

void HandleHomeKey(uint8_t key) {
  const uint8_t screen = HomeScreenIndex;
  switch (key) {
  case 1:
    StepScreen(-1);
    return;
  case 5:
    StepScreen(+1);
    return;
  case 6:
    OpenQuickMenu(screen);
    return;
  case 2:
    RouteMode = 0;
    break;
  default:
    break;
  }
  if (screen >= HomeScreenCount) return;
  if ((key == 2 || key == 3) && HomeScreens[screen].navigation)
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

void SelectPrevEnabledScreen() {
  SelectEnabledScreen(-1);
}
void SelectNextEnabledScreen() {
  SelectEnabledScreen(+1);
}

void ShowHomePage() {
  HomeScreens[HomeScreenIndex % HomeScreenCount].draw();
  if (CompassCalibrating == 1) DrawCompassCalibration();
  if (PopupACountdown != 0 && PopupA) PopupA();
  if (PopupBCountdown != 0 && PopupB) PopupB();
  if (AlarmsEnabled == 1) ProcessAlarms();
  if (AutopilotMessageActive != 0)
    DrawAutopilotMessage();
  else if (AltitudeAdviceActive != 0 && Settings.PitchServoInstalled != 0)
    DrawAltitudeAdvice();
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
