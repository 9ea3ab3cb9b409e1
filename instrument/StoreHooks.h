// The store and load hooks: the points where the instrument would write or read its
// non-volatile memory or talk to a device. They do nothing in this system; a port to
// real hardware fills them in.
#pragma once

#include <cstddef>
#include <cstdint>

void OnLoadCalibration();      // power-on, before the calibration defaults
void OnLoadSettings();         // power-on, before the settings defaults
void OnLoadHourMeters();       // power-on, after the hour meters are zeroed
void OnSettingsChanged();      // after a settings change
void OnCalibrationChanged();   // after a calibration value changed
void OnMinMaxChanged();        // after each change of a min/max entry
void OnFuelDataChanged();      // after tank levels or used-fuel totals changed
void OnEngineTimersChanged();  // after the Hobbs or maintenance timer was set
void OnAirframeTimerChanged(); // after the airframe timer changed
void OnBugsChanged();          // after a heading or altitude bug or autopilot target change
void OnFlightRecordDone();     // where a finished flight record would be written
void OnTransponderChanged();   // after each squawk, mode or IDENT change
void OnCoMonitorReset();       // when RESET CO GUARDIAN is confirmed
// Where a servo command frame (5 bytes: length, servo, speed and enable, position) would
// be sent under the given id.
void SendServoFrame(uint8_t id, const uint8_t* frame);
// Where a command frame for the power-distribution unit would be sent (length bytes).
void SendVpxFrame(const uint8_t* frame, uint8_t length);

// Test-only observer: the number of calls of each hook since program start (or since a
// test cleared it). Counting is the hooks' only effect.
enum StoreHook : uint8_t {
  HookLoadCalibration,
  HookLoadSettings,
  HookLoadHourMeters,
  HookSettingsChanged,
  HookCalibrationChanged,
  HookMinMaxChanged,
  HookFuelDataChanged,
  HookEngineTimersChanged,
  HookAirframeTimerChanged,
  HookBugsChanged,
  HookFlightRecordDone,
  HookTransponderChanged,
  HookCoMonitorReset,
  HookSendServoFrame,
  HookSendVpxFrame,
  StoreHookCount
};
extern uint32_t StoreHookCalls[StoreHookCount];
void ClearStoreHookCalls();
// Program start: no call counted. The observer stays as its test set it.
void ResetStoreHooks();
// Test-only observer of the bytes a sending hook carries (the servo id first, then the
// frame, for SendServoFrame); null in the program.
using StoreHookObserver = void (*)(StoreHook hook, const uint8_t* bytes, size_t count);
extern StoreHookObserver StoreHookObserverFunction;
