// The power-distribution unit link: the channel table the unit reports and the command
// frames the instrument sends it. No unit is connected in this simulator.
#pragma once

#include <cstdint>

struct TVpxChannel {
  uint8_t Present;
  char Name[17];
  uint8_t On;
  uint16_t Current;
  uint8_t BreakerRating;
  uint8_t Tripped;
  uint8_t Status;
};
constexpr int VpxChannelSlots = 31;
extern TVpxChannel VpxChannels[VpxChannelSlots];
extern uint8_t VpxChannelCount;
extern uint8_t VpxSelectedChannel;
extern uint8_t VpxPresent;
extern uint8_t VpxState;

void SendVpxChannelSwitch(uint8_t channel, uint8_t on);
void SendVpxTrimCommand(uint8_t a, uint8_t b, uint8_t c);
void SendVpxFlapCommand(uint8_t a, uint8_t b);
void SendVpxWigWagMode(uint8_t mode);
void SendVpxBreakerReset(uint8_t channel);

// Power-on: the unit's default channel table.
void InitVpxChannels();
