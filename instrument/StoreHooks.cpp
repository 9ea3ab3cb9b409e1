// The store and load hooks do nothing here; each counts its calls for the tests.
#include "instrument/StoreHooks.h"

// One counter per StoreHook value, indexed by the enum and starting at zero. A uint32_t counter
// returns to zero after 2^32 calls.
uint32_t StoreHookCalls[StoreHookCount] = {};
StoreHookObserver StoreHookObserverFunction = nullptr;

void ClearStoreHookCalls() {
  // The loop variable is a reference, so each counter is zeroed in place rather than a copy.
  for (uint32_t& calls : StoreHookCalls) calls = 0;
}

void ResetStoreHooks() {
  ClearStoreHookCalls();
}

void OnLoadCalibration() {
  ++StoreHookCalls[HookLoadCalibration];
}
void OnLoadSettings() {
  ++StoreHookCalls[HookLoadSettings];
}
void OnLoadHourMeters() {
  ++StoreHookCalls[HookLoadHourMeters];
}
void OnSettingsChanged() {
  ++StoreHookCalls[HookSettingsChanged];
}
void OnCalibrationChanged() {
  ++StoreHookCalls[HookCalibrationChanged];
}
void OnMinMaxChanged() {
  ++StoreHookCalls[HookMinMaxChanged];
}
void OnFuelDataChanged() {
  ++StoreHookCalls[HookFuelDataChanged];
}
void OnEngineTimersChanged() {
  ++StoreHookCalls[HookEngineTimersChanged];
}
void OnAirframeTimerChanged() {
  ++StoreHookCalls[HookAirframeTimerChanged];
}
void OnBugsChanged() {
  ++StoreHookCalls[HookBugsChanged];
}
void OnFlightRecordDone() {
  ++StoreHookCalls[HookFlightRecordDone];
}
void OnTransponderChanged() {
  ++StoreHookCalls[HookTransponderChanged];
}
void OnCoMonitorReset() {
  ++StoreHookCalls[HookCoMonitorReset];
}
void SendServoFrame(uint8_t id, const uint8_t* frame) {
  // The call is counted before the observer check, so it counts even when no observer is set.
  ++StoreHookCalls[HookSendServoFrame];
  if (!StoreHookObserverFunction) return;
  // bytes[0] is the id and bytes[1..5] are the five frame bytes, so frame must hold at least five
  // bytes. Id 3 with frame {5,1,…} gives {3,5,1,…}.
  uint8_t bytes[6] = {id};
  for (int i = 0; i < 5; ++i) bytes[1 + i] = frame[i];
  StoreHookObserverFunction(HookSendServoFrame, bytes, sizeof bytes);
}
void SendVpxFrame(const uint8_t* frame, uint8_t length) {
  ++StoreHookCalls[HookSendVpxFrame];
  // The caller's frame and length reach the observer unchanged, with no id in front.
  if (StoreHookObserverFunction) StoreHookObserverFunction(HookSendVpxFrame, frame, length);
}
