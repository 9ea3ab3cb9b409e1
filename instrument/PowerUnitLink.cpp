// The power-distribution unit link.
#include "instrument/PowerUnitLink.h"

TVpxChannel VpxChannels[VpxChannelSlots] = {};
uint8_t VpxChannelCount = VpxChannelSlots;
uint8_t VpxSelectedChannel = 0;
uint8_t VpxPresent = 0;
uint8_t VpxState = 0;

void SendVpxChannelSwitch(uint8_t, uint8_t) {}
void SendVpxTrimCommand(uint8_t, uint8_t, uint8_t) {}
void SendVpxFlapCommand(uint8_t, uint8_t) {}
void SendVpxWigWagMode(uint8_t) {}
void SendVpxBreakerReset(uint8_t) {}

void InitVpxChannels() {}
