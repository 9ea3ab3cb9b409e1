// The ring of home screens as a table. The screens' own keys stand beside the screens
// (screens/), except those that open a page or pop-up of a higher folder.
#include "composition/HomeRing.h"

#include <iterator>

#include "instrument/AirData.h"
#include "menus/AutopilotPopup.h"
#include "screens/EfisDisplay.h"
#include "screens/EngineDisplay.h"
#include "screens/GpsInfoScreen.h"
#include "screens/InformationDisplay.h"
#include "screens/PowerUnitDisplay.h"
#include "screens/VfrDisplay.h"

namespace {

void DrawVfrEngineScreen() {
  DrawVfrDisplayNarrow();
  DrawEmsColumn();
}

void NoScreenKeys(uint8_t) {}

// Screens 0-2: key 4 opens the AUTOPILOT pop-up (with a servo installed), "+" and "-" step
// the altimeter setting.
void FlightScreenKeys(uint8_t key) {
  if (key == 4) OpenAutopilotPopup();
  if (key == 7 || key == 8) StepAltimeterSetting(key == 7 ? 1 : -1);
}

using enum QuickMenuVariant;
constexpr EngineScan NoScan = EngineScan::None;
constexpr EngineViewReset Keep = EngineViewReset::Never;

constexpr HomeScreenLayout FullFlight = {true, false, false, -47};
constexpr HomeScreenLayout FlightBesideEngine = {false, true, false, -47};
constexpr HomeScreenLayout Flight = {false, false, false, -47};
constexpr HomeScreenLayout EnginePage = {false, false, true, 0};
constexpr HomeScreenLayout Plain = {false, false, false, 0};

} // namespace

// Columns: drawing, own keys, navigation keys, quick menu, fuel rows, WIG-WAG, engine scan,
// engine view reset, layout.
const HomeScreen HomeScreens[] = {
    {DrawEfisDisplay, FlightScreenKeys, true, Efis, false, false, NoScan, Keep, FullFlight},
    {DrawEfisEmsScreen, FlightScreenKeys, true, EfisEms, true, false, EngineScan::Alternating,
     EngineViewReset::OnNext, FlightBesideEngine},
    {DrawEfisHsiScreen, FlightScreenKeys, true, Efis, false, false, NoScan,
     EngineViewReset::OnPrevious, Flight},
    {DrawVfrDisplay, VfrScreenKeys, true, Vfr, false, false, NoScan, EngineViewReset::OnNext,
     Flight},
    {DrawVfrEngineScreen, VfrEngineScreenKeys, true, Vfr, true, false, EngineScan::Alternating,
     EngineViewReset::OnPrevious, FlightBesideEngine},
    {DrawEmsDisplay, NoScreenKeys, true, Ems, true, false, EngineScan::BothGroups, Keep,
     EnginePage},
    {DrawVpxDisplay, PowerUnitScreenKeys, false, VpxGps, false, true, NoScan, Keep, Plain},
    {DrawGpsDisplay, NoScreenKeys, true, VpxGps, false, false, NoScan, Keep, Plain},
    {DrawInformationDisplay, InformationScreenKeys, true, Information, false, false, NoScan, Keep,
     Plain},
};
static_assert(std::size(HomeScreens) == HomeScreenCount, "one row for each screen enable flag");

QuickMenuVariant QuickMenuVariantOf(uint8_t screen) {
  return screen < HomeScreenCount ? HomeScreens[screen].quickMenu : Efis;
}

bool ShowsFuelRows(uint8_t screen) {
  return screen < HomeScreenCount && HomeScreens[screen].fuelRows;
}

bool ShowsWigWag(uint8_t screen) {
  return screen < HomeScreenCount && HomeScreens[screen].wigWag;
}

EngineScan EngineScanOf(uint8_t screen) {
  return screen < HomeScreenCount ? HomeScreens[screen].scan : NoScan;
}

const HomeScreenLayout& HomeScreenLayoutOf(uint8_t screen) {
  return screen < HomeScreenCount ? HomeScreens[screen].layout : Plain;
}
