// TIMERS SETUP (MAIN MENU tile 8): the hour-meter settings, the digit pages that set the
// Hobbs meter and the maintenance and airframe timers, the Hobbs code pages and the UTC
// date and time editor.
#pragma once

#include <cstdint>

// The UTC edit buffer: a copy of InstrumentClock, which keeps following the host clock.
extern uint16_t RtcEditYear; // 2000..2100
extern uint8_t RtcEditMonth; // 1..12
extern uint8_t RtcEditDay;   // 1..31
extern uint8_t RtcEditHour;  // 0..23
extern uint8_t RtcEditMinute;
extern uint8_t RtcEditSecond;
// Program start: no code, the edit buffer at 2000-01-01 00:00:00.
void ResetTimersSetup();

void ShowTimersSetupPage();
void ShowEnterHobbsCodePage();
void ShowSetHobbsTimePage();
void ShowEnterCurrentHobbsCodePage();
void ShowEnterNewHobbsCodePage();
void ShowConfirmNewHobbsCodePage();
void ShowHobbsCodeResultPage();
void ShowSetMaintenanceTimerPage();
void ShowSetAirframeTimerPage();
void ShowSetUtcDateTimePage();
