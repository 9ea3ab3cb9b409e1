// Each module owns the reset of its names; this list only calls them all.
#include "composition/ResetFirmware.h"

#include "composition/FirmwarePass.h"
#include "composition/HomePage.h"
#include "composition/QuickMenu.h"
#include "display/DigitEntry.h"
#include "display/FrameBuffer.h"
#include "display/Image.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/AltitudeEncoder.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Autopilot.h"
#include "instrument/Bugs.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/CompassCalibration.h"
#include "instrument/DeviceLinks.h"
#include "instrument/Engine.h"
#include "instrument/FlightRecord.h"
#include "instrument/Fuel.h"
#include "instrument/GpsBinaryRecords.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/MinMax.h"
#include "instrument/NavigationMaths.h"
#include "instrument/NmeaSentences.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/SunTimes.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/AnalogSetup.h"
#include "menus/AutopilotPopup.h"
#include "menus/AutopilotSetup.h"
#include "menus/DataRecording.h"
#include "menus/EcuPage.h"
#include "menus/EfisSetup.h"
#include "menus/EnginePopups.h"
#include "menus/FlightLog.h"
#include "menus/FlightPopups.h"
#include "menus/FuelSetup.h"
#include "menus/HobbsMasterCode.h"
#include "menus/SenderCalibration.h"
#include "menus/TimersSetup.h"
#include "navigation/ActiveRoute.h"
#include "navigation/Documents.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/RouteFiles.h"
#include "navigation/WaypointFile.h"
#include "screens/AlarmOverlay.h"
#include "screens/AttitudeIndicator.h"
#include "screens/BarGauge.h"
#include "screens/InformationDisplay.h"

// Calls each module's reset once, floor by floor: display, instrument, screens, menus, navigation,
// then composition, so every floor starts from the state the program starts with.
void ResetFirmware() {
  // The display floor comes first; ResetPageState in it leaves the page seams empty until
  // ConnectPages runs at the end, so no reset between here and there can reach a page through a
  // seam.
  ResetFrameBuffer();
  ResetImage();
  ResetPageState();
  ResetPrimitives();
  ResetText();
  ResetTrig();
  ResetDigitEntry();
  ResetListPage();

  // The instrument floor: air data, engine, fuel, GPS, clocks and the stored settings and
  // calibration records, called in the alphabetical order of their headers.
  ResetAirData();
  ResetAlarms();
  ResetAltitudeEncoder();
  ResetAnalogInputs();
  ResetAutopilot();
  ResetBugs();
  ResetCalibrationRecord();
  ResetCompassCalibration();
  ResetDeviceLinks();
  ResetEngine();
  ResetFlightRecord();
  ResetFuel();
  ResetGpsBinaryRecords();
  ResetGps();
  ResetInstrumentClock();
  ResetMinMaxRecord();
  ResetNavigationMaths();
  ResetNmeaSentences();
  ResetPowerUnitLink();
  ResetRawInputs();
  ResetSettingsRecord();
  ResetStoreHooks();
  ResetSunTimes();
  ResetTimeBase();

  // The screens floor, whose drawing state starts again over the instrument state reset above.
  ResetAlarmOverlay();
  ResetAttitudeIndicator();
  ResetBarGauge();
  ResetInformationDisplay();

  // The menus floor: the pop-ups and setup pages, each resetting only the names its own module
  // declares.
  ResetAnalogSetup();
  ResetAutopilotPopup();
  ResetAutopilotSetup();
  ResetDataRecording();
  ResetEcuPage();
  ResetEfisSetup();
  ResetEnginePopups();
  ResetFlightLog();
  ResetFlightPopups();
  ResetFuelSetup();
  ResetHobbsMasterCode();
  ResetSenderCalibration();
  ResetTimersSetup();

  // The navigation floor: the active route, documents, the database, the nearest pages and the
  // route and waypoint files on the card.
  ResetActiveRoute();
  ResetDocuments();
  ResetNavDatabase();
  ResetNearestPages();
  ResetRouteFiles();
  ResetWaypointFile();

  // The composition floor: the quick menu and the loop hold state; the ring, the main
  // menu, power-on and the tick hold none. The page seams emptied by ResetPageState are
  // filled again last.
  ResetQuickMenu();
  // The firmware loop's state, after ResetQuickMenu has set QuickMenuItemCount back to 0 so that
  // no quick menu counts as opened.
  ResetFirmwareLoop();
  // Runs once every module above is back at its start, so the connected pages meet cleared state.
  ConnectPages();
}
