// Power-on: each module's power-on in the order of the sequence, the bars it reads, the
// start-up screens (splash, expired-timer boxes), then the GPS position from its bars.
#include <cstdio>
#include <initializer_list>

#include "display/FrameBuffer.h"
#include "display/Image.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "host/HostCore.h"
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
#include "instrument/TimeBase.h"
#include "navigation/NavDatabase.h"
#include "navigation/RouteFiles.h"
#include "navigation/WaypointFile.h"
#include "screens/AttitudeIndicator.h"
#include "screens/HomePage.h"

namespace {
void DrawSplash() {
  ClearScreen();
  CopyBackgroundToScreen();
  char text[32];
  // The field's ninth byte is its terminator: eight characters at most are drawn.
  char registration[sizeof Settings.AircraftRegistration];
  CopyFixedText(registration, sizeof registration, Settings.AircraftRegistration,
                sizeof Settings.AircraftRegistration);
  DrawText(0, 255, registration, 8, 1, 15);
  snprintf(text, sizeof text, "s/n: %07u", static_cast<unsigned>(SerialNumber));
  DrawText(479, 240, text, 8, 2, 15);
  snprintf(text, sizeof text, "Version %0.2f", static_cast<double>(FirmwareVersion));
  DrawText(479, 255, text, 8, 2, 15);
}

void DrawExpiredBox(uint16_t x0, uint16_t x1, const char* title) {
  DrawTwoLineRedBox(x0, x1, title, "HAS EXPIRED");
}

void DrawMaintenanceBox() {
  DrawExpiredBox(69, 411, "MAINTENANCE TIMER");
}
void DrawAirframeBox() {
  DrawExpiredBox(95, 385, "AIRFRAME TIMER");
}
} // namespace

// The start-up screens take the keys pressed while they show: a key ends the screen that
// shows, and is discarded when the next one starts or, after the last, before the first
// pass.
void HostCore::RunStartupScreens() {
  ClearBackground();
  LoadImageToBackground(0, 0, "SDCARD\\SPLASH.YMF");
  RunStartupScreen(DrawSplash, SplashFrames);
  if (MaintenanceHours == 0 && MaintenanceMinutes == 0)
    RunStartupScreen(DrawMaintenanceBox, MaintenanceBoxFrames);
  if (AirframeHours == 0 && AirframeMinutes == 0)
    RunStartupScreen(DrawAirframeBox, AirframeBoxFrames);
  PendingKey = 0;
}

void HostCore::RunStartupScreen(void (*draw)(), int frameLimit) {
  if (abortStartup_) return;
  PendingKey = 0;
  int frames = 0;
  do {
    draw();
    ++frames;
    if (PendingKey != 0) return;
    host_.PresentFrame();
    host_.ProcessMessages();
    if (restart_) {
      abortStartup_ = true;
      return;
    }
  } while (frames < frameLimit);
}

void HostCore::PowerOn() {
  do {
    restart_ = false;
    abortStartup_ = false;

    MainLoopStop = 0;
    PowerOnAttitudeIndicator();
    for (int bar : {7, 8, 10, 11}) CopyBarToInput(bar);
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

    RunStartupScreens();
    if (abortStartup_) continue;

    PowerOnAlarms();
    PowerOnFuel();
    PowerOnEngine();
    CopyBarToInput(24);
    ShowLabel(24, positions_[24]);
    PowerOnNavDatabase();
    PowerOnWaypointFile();
    PowerOnRouteFiles();
    PowerOnNavigationMaths();
    WritePosition(39);
    WritePosition(40);
  } while (restart_);
}
