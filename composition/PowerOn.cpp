// Power-on: the instrument's reset of its settings, timers and run-time values, the
// start-up screens (splash, expired-timer boxes), then the values set after them.
#include "composition/PowerOn.h"

#include <cstdio>

#include "composition/FirmwarePass.h"
#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "display/Image.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/Bugs.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/DeviceLinks.h"
#include "instrument/Engine.h"
#include "instrument/FlightRecord.h"
#include "instrument/Fuel.h"
#include "instrument/GpsState.h"
#include "instrument/MinMax.h"
#include "instrument/NavigationMaths.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "navigation/NavDatabase.h"
#include "navigation/RouteFiles.h"
#include "navigation/WaypointFile.h"
#include "screens/AttitudeIndicator.h"

void DrawSplash() {
  ClearScreen();
  CopyBackgroundToScreen();
  // Holds one formatted line at a time, the serial number and then the version.
  char text[32];
  // The field's ninth byte is its terminator: eight characters at most are drawn.
  char registration[sizeof Settings.AircraftRegistration];
  CopyFixedText(registration, sizeof registration, Settings.AircraftRegistration,
                sizeof Settings.AircraftRegistration);
  DrawText(0, 255, registration, 8, 1, ColourWhite);
  // Zero-padded to seven digits: serial 0 shows as "s/n: 0000000".
  snprintf(text, sizeof text, "s/n: %07u", static_cast<unsigned>(SerialNumber));
  DrawText(479, 240, text, 8, 2, ColourWhite);
  // Two decimals: 2.04 prints as "Version 2.04".
  snprintf(text, sizeof text, "Version %0.2f", static_cast<double>(FirmwareVersion));
  DrawText(479, 255, text, 8, 2, ColourWhite);
}

namespace {
// The two boxes differ only in span and title; both spans are centred on x = 240 (69 + 411 = 95 +
// 385 = 480).
void DrawExpiredBox(uint16_t x0, uint16_t x1, const char* title) {
  DrawTwoLineRedBox(x0, x1, title, "HAS EXPIRED");
}
} // namespace

void DrawMaintenanceBox() {
  DrawExpiredBox(69, 411, "MAINTENANCE TIMER");
}
void DrawAirframeBox() {
  DrawExpiredBox(95, 385, "AIRFRAME TIMER");
}

bool MaintenanceTimerExpired() {
  // Expired only when hours and minutes are both zero: 0 h 30 min is not yet expired.
  return MaintenanceHours == 0 && MaintenanceMinutes == 0;
}
bool AirframeTimerExpired() {
  return AirframeHours == 0 && AirframeMinutes == 0;
}

void PowerOnInstrument() {
  MainLoopStop = 0;
  ConnectPages();
  PowerOnAttitudeIndicator();
  PowerOnCalibrationRecord();
  PowerOnSettingsRecord();
  PowerOnAirData();
  PowerOnBugs();
  PowerOnTimeBase();
  PowerOnFlightRecord();
  PowerOnPageState();
  PowerOnMinMax();
  PowerOnTrig();
  PowerOnPowerUnitLink();
  PowerOnDeviceLinks();
  PowerOnRawInputs();
  PowerOnGps();

  // DrawSplash copies this background to the screen on each frame, so the picture is decoded once
  // here rather than per frame.
  ClearBackground();
  LoadImageToBackground(0, 0, "SDCARD\\SPLASH.YMF");
}

void FinishPowerOn() {
  PowerOnAlarms();
  PowerOnFuel();
  PowerOnEngine();
  PowerOnNavDatabase();
  PowerOnWaypointFile();
  PowerOnRouteFiles();
  PowerOnNavigationMaths();
}
