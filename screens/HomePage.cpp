// The home page: draws the screen of the ring, its overlays, then acts on the key.
#include "screens/HomePage.h"

#include "display/Primitives.h"
#include "instrument/AirData.h"
#include "instrument/Engine.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBase.h"
#include "menus/QuickMenu.h"
#include "screens/AlarmOverlay.h"
#include "screens/EfisDisplay.h"
#include "screens/EngineDisplay.h"
#include "screens/GpsInfoScreen.h"
#include "screens/InformationDisplay.h"
#include "screens/PowerUnitDisplay.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/Autopilot.h"
#include "instrument/CompassCalibration.h"
#include "navigation/RouteFiles.h"
#include "navigation/Documents.h"
#include "screens/VfrDisplay.h"

uint8_t HomeScreenIndex = 0;
PageFunction PopupA = NoPopup;
uint8_t PopupACountdown = 0;
PageFunction PopupB = NoPopup;
uint8_t PopupBCountdown = 0;
uint8_t HomeInfoPanelMode = 0;
uint8_t QuickMenuItemCount = 0;

void NoPopup() {}

namespace {

// The screens of the ring. Until a screen's drawers land it shows a black frame; each
// owner puts its drawers (named in the comment) into its screen's function here.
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

void (*const HomeScreenDrawers[HomeScreenCount])() = {
    DrawFlightScreen,    DrawFlightEngineScreen, DrawFlightHsiScreen,
    DrawVfrScreen,       DrawVfrEngineScreen,    DrawEngineScreen,
    DrawPowerUnitScreen, DrawGpsDisplay,         DrawInformationScreen,
};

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

void HandleHomeKey(uint8_t key) {
  const uint8_t screen = HomeScreenIndex;
  switch (key) {
  case 1:
    StepScreen(-1);
    break;
  case 5:
    StepScreen(+1);
    break;
  case 2:
    RouteMode = 0;
    // Other screens than 6 open GOTO/NEAREST here with the card; that page arrives with
    // the navigation pages.
    if (screen == 6) SendVpxSwitchKey(true);
    break;
  case 3:
    // Other screens than 6 open the route pages here with the card; they arrive with the
    // navigation pages.
    if (screen == 6) SendVpxSwitchKey(false);
    break;
  case 4:
    if (screen == 3) {
      HomeInfoPanelMode = HomeInfoPanelMode == 0 ? 1 : 0;
    } else if (screen == 4) {
      HomeInfoPanelMode = HomeInfoPanelMode < 2 ? static_cast<uint8_t>(HomeInfoPanelMode + 1) : 0;
    } else if (screen == 6) {
      if (VpxCommandsAccepted() && VpxChannels[VpxSelectedChannel].Tripped == 1)
        SendVpxBreakerReset(VpxSelectedChannel);
    }
    // Screens 0-2 open the AUTOPILOT pop-up here with a servo installed; it arrives with
    // the autopilot pages.
    break;
  case 6:
    OpenQuickMenu(screen);
    break;
  case 7:
  case 8: {
    const int direction = key == 7 ? 1 : -1;
    if (screen <= 4) StepAltimeter(direction);
    if (screen == 6) StepVpxChannel(direction);
    if (screen == 8) StepChecklist(direction);
    break;
  }
  default:
    break;
  }
}

} // namespace

void SelectPrevEnabledScreen() {
  SelectEnabledScreen(-1);
}
void SelectNextEnabledScreen() {
  SelectEnabledScreen(+1);
}

void ShowHomePage() {
  HomeScreenDrawers[HomeScreenIndex % HomeScreenCount]();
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

void GoHome() {
  CurrentPage = ShowHomePage;
  PopupBCountdown = 0;
  EditMode = 0;
  ListScroll = 0;
  RouteMode = 0;
  OnSettingsChanged();
}

void PowerOnHomePage() {
  HomeScreenIndex = 0;
}
