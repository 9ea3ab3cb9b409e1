// Power-on, the firmware's part of "&On": each module's power-on in the sequence's order,
// in two steps around the start-up screens. The host copies the inputs that power-on reads
// (altitude, airspeed, volts, OAT) before the first step, shows each start-up screen (it
// presents their frames, takes the key that ends one and discards the last key), and
// copies RPM 1 and the GPS position after the second.
#pragma once

// Before the start-up screens: the stop request cleared, the pages connected, then the
// attitude indicator, calibration, settings, air data, bugs, time base, flight record,
// page state, min/max, trig tables, power unit, device links, raw inputs and GPS, and the
// splash picture decoded into the background.
void PowerOnInstrument();
// After the start-up screens: the alarms, fuel, engine, the card files and the navigation
// maths.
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
