// The ring of home screens as a table. The screens' own keys stand beside the screens
// (screens/), except those that open a page or pop-up of a higher folder.
#include "composition/HomeRing.h"

#include <iterator>

#include "display/Page.h"
#include "instrument/AirData.h"
#include "menus/AutopilotPopup.h"
#include "screens/EfisDisplay.h"
#include "screens/EngineDisplay.h"
#include "screens/GpsInfoScreen.h"
#include "screens/InformationDisplay.h"
#include "screens/PowerUnitDisplay.h"
#include "screens/VfrDisplay.h"

namespace {

// The screens of the ring, each drawn by the layout its row hands it.
void DrawFlightScreen(const HomeLayout& layout) {
  DrawEfisDisplay(layout.flight);
}

void DrawFlightEngineScreen(const HomeLayout& layout) {
  DrawEfisEmsScreen(layout.flight);
}

void DrawFlightHsiScreen(const HomeLayout& layout) {
  DrawEfisHsiScreen(layout.flight);
}

void DrawVfrScreen(const HomeLayout& layout) {
  DrawVfrDisplay(layout.vfr);
}

void DrawVfrEngineScreen(const HomeLayout& layout) {
  DrawVfrDisplayNarrow(layout.vfr);
  DrawEmsColumn();
}

void DrawEngineScreen(const HomeLayout&) {
  DrawEmsDisplay();
}

void DrawPowerUnitScreen(const HomeLayout&) {
  DrawVpxDisplay();
}

void DrawGpsScreen(const HomeLayout&) {
  DrawGpsDisplay();
}

void DrawInformationScreen(const HomeLayout&) {
  DrawInformationDisplay();
}

void NoScreenKeys(uint8_t) {}

// Screens 0-2: key 4 opens the AUTOPILOT pop-up (with a servo installed), "+" and "-" step
// the altimeter setting.
void FlightScreenKeys(uint8_t key) {
  if (key == KeySoft4) OpenAutopilotPopup();
  if (key == KeyPlus || key == KeyMinus) StepAltimeterSetting(key == KeyPlus ? 1 : -1);
}

using enum QuickMenuVariant;
constexpr EngineScan NoScan = EngineScan::None;
constexpr EngineViewReset Keep = EngineViewReset::Never;

} // namespace

// Columns: drawing, own keys, navigation keys, quick menu, fuel rows, WIG-WAG, engine scan,
// engine view reset, layout.
const HomeScreen HomeScreens[] = {
    {DrawFlightScreen, FlightScreenKeys, true, Efis, false, false, NoScan, Keep, EfisScreenLayout},
    {DrawFlightEngineScreen, FlightScreenKeys, true, EfisEms, true, false, EngineScan::Alternating,
     EngineViewReset::OnNext, EfisEmsScreenLayout},
    {DrawFlightHsiScreen, FlightScreenKeys, true, Efis, false, false, NoScan,
     EngineViewReset::OnPrevious, EfisHsiScreenLayout},
    {DrawVfrScreen, VfrScreenKeys, true, Vfr, false, false, NoScan, EngineViewReset::OnNext,
     VfrScreenLayout},
    {DrawVfrEngineScreen, VfrEngineScreenKeys, true, Vfr, true, false, EngineScan::Alternating,
     EngineViewReset::OnPrevious, VfrEmsScreenLayout},
    {DrawEngineScreen, NoScreenKeys, true, Ems, true, false, EngineScan::BothGroups, Keep,
     EmsScreenLayout},
    {DrawPowerUnitScreen, PowerUnitScreenKeys, false, VpxGps, false, true, NoScan, Keep,
     VpxScreenLayout},
    {DrawGpsScreen, NoScreenKeys, true, VpxGps, false, false, NoScan, Keep, GpsScreenLayout},
    {DrawInformationScreen, InformationScreenKeys, true, Information, false, false, NoScan, Keep,
     InformationScreenLayout},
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
