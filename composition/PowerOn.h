// Power-on, the firmware's part of "&On", in two steps around the start-up screens. The
// host copies the inputs that power-on reads (altitude, airspeed, volts, OAT) before the
// first step, shows each start-up screen (it presents their frames and takes the key that
// ends one), and copies RPM 1 and the GPS position after the second.
#pragma once

// Before the start-up screens: the stop request cleared, the pages connected, the
// settings, calibration, run-time values, tables and device states of power-on, and the
// splash picture decoded into the background.
void PowerOnInstrument();
// After the start-up screens: the alarm sets, the fuel-system type and RPM constant, the
// flow periods and fuel clock, the card files closed and no navigation target.
void FinishPowerOn();

// The start-up screens: the splash, then the expired-timer boxes.
void DrawSplash();
void DrawMaintenanceBox();
void DrawAirframeBox();
bool MaintenanceTimerExpired();
bool AirframeTimerExpired();

// The frame limits of the start-up screens.
constexpr int SplashFrames = 2500;
constexpr int MaintenanceBoxFrames = 2500;
constexpr int AirframeBoxFrames = 500;

struct StartupScreen {
  void (*draw)();  // one frame
  int frameLimit;  // frames after which it ends by itself
  bool (*shown)(); // asked when its turn comes; null: always shown
};

// In their order. Each frame is drawn, then ends the screen when a key is pending, else is
// presented; the screen ends by itself after its limit.
inline constexpr StartupScreen StartupScreens[] = {
    {DrawSplash, SplashFrames, nullptr},
    {DrawMaintenanceBox, MaintenanceBoxFrames, MaintenanceTimerExpired},
    {DrawAirframeBox, AirframeBoxFrames, AirframeTimerExpired},
};
