// Fuel levels, the fuel computer and the fuel-system type. Quantities are in whole
// litres, 0.1 litre (TankLitreResolution 1) or 0.1 gallon (a gallon FuelUnit); flows
// in 0.1 unit per hour.
#pragma once

#include <cstdint>

// Inputs besides the level and flow senders (the host's RawInputs): the injector duty
// 0..1000 (nothing writes it here) and the flow measuring periods in 0.1 ms (power-on
// sets all four to 10000; the computer uses entry 0).
extern uint16_t Flow1InjectorRaw;
extern uint32_t FlowPeriod[4];

extern uint8_t FuelSystemType; // 0..14, derived by SelectFuelSystemType
extern uint16_t Tank1SenderReading;
extern uint16_t Tank2SenderReading;
extern uint8_t Tank1SenderFault; // 1: the level sender reads above 4000
extern uint8_t Tank2SenderFault;
extern uint32_t Tank1Filter;
extern uint16_t Tank1Level;
extern uint16_t Tank2Level;
extern uint16_t Flow1Pulses;
extern uint16_t FuelFlow1;
extern uint16_t FuelFlow2;
extern int32_t FuelRemaining1; // CALCULATED tank contents, sender pulses
extern int32_t FuelRemaining2;
extern uint32_t FuelUsed1; // sender pulses (x 10 with a gallon unit)
extern uint32_t FuelUsed2;
extern uint32_t FuelUsedShown1; // whole litres or 0.1 gallon
extern uint32_t FuelUsedShown2;
extern uint16_t FuelRange;     // distance unit of FuelUnit; 65535 = unknown
extern uint16_t FuelEndurance; // minutes; 65535 = unknown
extern int32_t FuelAtWaypoint; // tank unit; negative = short

// The fuel totals advance by the flow of 1/900 hour once per FuelPeriodTicks ticks of
// the time base (4 seconds). FuelTickMark is the TickCount at the end of the last
// period accounted for; StartFuelClock sets it to the present TickCount, so the time
// before it (while the instrument was off) adds nothing.
constexpr uint32_t FuelPeriodTicks = 40;
extern uint32_t FuelTickMark;
void StartFuelClock();

// Derives FuelSystemType; may also reset TankLitreResolution and copy a K-factor.
void SelectFuelSystemType();

// What a fuel-system type measures: the flow it has and the tanks that flow feeds. The
// range computation, the fuel widgets and pop-ups and the quick menus read these instead
// of lists of type numbers.
enum class FuelFlows : uint8_t {
  None,
  Flow1,       // flow sender 1 alone
  Flow2,       // flow sender 2 alone
  Pair,        // both senders DUAL, each shown on its own; their sum feeds the tanks
  Net,         // both senders: FuelFlow1 - FuelFlow2 for DIFFERENTIAL, else their sum
  NetOrSingle, // the net flow while both senders are on, else the one that is on
  Single,      // the one sender that is on, feeding both tanks
};
enum class FedTanks : uint8_t {
  None, // no flow feeds a tank: no range computation, no CALCULATED tank to refill
  Tank1,
  Tank2,
  Both,
  OnSenders, // both while both are on their level senders, else the one not CALCULATED
};
struct TFuelSystem {
  FuelFlows Flows;
  FedTanks Feeds;
};
// The row of a fuel-system type; a type above 14 reads as type 9 (nothing measured).
const TFuelSystem& FuelSystemOf(uint8_t type);
// Types 0, 1 and 10..14: a flow feeds a tank, so range and endurance are computed and a
// CALCULATED tank can be refilled.
bool FlowFeedsTank(uint8_t type);
void UpdateFuelLevel1();
void UpdateFuelLevel2();
void UpdateFuelComputer();
// Sender pulses per displayed fuel unit.
uint32_t ScaleFuelFactor(uint32_t k);

// Power-on, after the start-up screens: the used and remaining totals to 0, the
// fuel-system type from the settings, every flow period as after a long pause (no flow)
// and the fuel clock started, so the time before power-on adds no fuel.
void PowerOnFuel();
// Program start: every level, flow, total and period at 0.
void ResetFuel();
