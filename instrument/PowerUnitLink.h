// The power-distribution unit link: the channel table the unit reports, the decoding of
// its supply and channel reports, and the command frames the instrument sends it. No unit
// is connected in this simulator: nothing fills the reports, and each frame is built and
// handed to the send hook, which drops it.
#pragma once

#include <cstdint>

struct TVpxChannel {
  uint8_t Present;       // listed and selectable on the unit screen
  char Name[17];         // NUL-terminated
  uint8_t On;            // output on, from the unit's report
  uint16_t Current;      // 0.1 A, from the unit's report
  uint8_t BreakerRating; // A
  uint8_t Tripped;       // breaker tripped or channel fault: the screen offers a reset
  uint8_t Status;        // index into the unit's status texts, 0..16
};
constexpr int VpxChannelSlots = 31;
extern TVpxChannel VpxChannels[VpxChannelSlots];
extern uint8_t VpxChannelCount; // 31
extern uint8_t VpxSelectedChannel;
extern uint8_t VpxPresent;          // unit data present
extern uint8_t VpxState;            // 'U' while the unit reports and accepts commands
extern uint16_t VpxTotalCurrent;    // 0.1 A
extern uint16_t VpxBatteryVolts;    // 0.1 V
extern uint16_t VpxAuxBatteryVolts; // 0.1 V
extern uint8_t VpxStatusFrameReady;
extern uint8_t VpxChannelFrameReady;
extern uint8_t VpxFlapsBreaker; // the breaker value shown for channel 0
extern uint8_t VpxHardwareType; // index into VpxHardwareNames
extern uint8_t VpxSoftwareMajor;
extern uint8_t VpxSoftwareMinor;
extern const char VpxHardwareNames[4][7];

// The report fields the unit's receiver would fill.
extern uint8_t VpxRawSupply[6]; // three big-endian u16: total current, battery, aux battery
extern uint8_t VpxFaultsA;
extern uint8_t VpxFaultsB;
extern uint8_t VpxEepromError;
extern uint8_t VpxRawChannelBits[4];      // bit i of byte k: channel 8k + i on
extern uint8_t VpxRawChannelCurrents[62]; // 31 big-endian u16, 0.1 A

// The length of the last command frame sent: 9 bytes and its payload's.
extern uint8_t VpxFrameLength;

extern const char VpxDefaultNames[VpxChannelSlots][11];

// Power-on: the default channel table (Starter, EFIS and Field Pri listed).
void InitVpxChannels();
// Power-on: the default channel table.
void PowerOnPowerUnitLink();
// Program start: an empty channel table of all its slots, no unit, no frame.
void ResetPowerUnitLink();
void DecodeVpxVoltages();
void DecodeVpxChannels();

void SendVpxChannelSwitch(uint8_t channel, uint8_t on);
void SendVpxTrimCommand(uint8_t a, uint8_t b, uint8_t c);
void SendVpxFlapCommand(uint8_t a, uint8_t b);
void SendVpxWigWagMode(uint8_t mode);
void SendVpxBreakerReset(uint8_t channel);
