// The power-distribution unit link.
#include "instrument/PowerUnitLink.h"

#include <cstring>
#include <initializer_list>

#include "instrument/StoreHooks.h"

TVpxChannel VpxChannels[VpxChannelSlots] = {};
uint8_t VpxChannelCount = VpxChannelSlots;
uint8_t VpxSelectedChannel = 0;
uint8_t VpxPresent = 0;
uint8_t VpxState = 0;
uint16_t VpxTotalCurrent = 0;
uint16_t VpxBatteryVolts = 0;
uint16_t VpxAuxBatteryVolts = 0;
uint8_t VpxStatusFrameReady = 0;
uint8_t VpxChannelFrameReady = 0;
uint8_t VpxFlapsBreaker = 0;
uint8_t VpxHardwareType = 0;
uint8_t VpxSoftwareMajor = 0;
uint8_t VpxSoftwareMinor = 0;
const char VpxHardwareNames[4][7] = {"", "ORB-1", "PRO", "SPORT"};
uint8_t VpxRawSupply[6] = {};
uint8_t VpxFaultsA = 0;
uint8_t VpxFaultsB = 0;
uint8_t VpxEepromError = 0;
uint8_t VpxRawChannelBits[4] = {};
uint8_t VpxRawChannelCurrents[62] = {};
uint8_t VpxFrameLength = 0;

const char VpxDefaultNames[VpxChannelSlots][11] = {
    "Flaps", "Starter", "EFIS",  "Field Pri", "5A-1",  "5A-2",      "5A-3",       "5A-4",
    "5A-5",  "5A-6",    "5A-7",  "5A-8",      "5A-9",  "5A-10",     "5A-11",      "5A-12",
    "5A-13", "10A-1",   "10A-2", "10A-3",     "10A-4", "10A-5",     "10A-6",      "15A-1",
    "15A-2", "15A-3",   "3A-1",  "2A-1",      "2A-2",  "Roll Trim", "Pitch Trim",
};

namespace {

struct TVpxCommand {
  uint8_t Command;
  uint8_t SubCommand;
  uint8_t Payload[3];
};
TVpxCommand VpxCommand = {};

// A frame: E7 7E, command, sub-command, 00 01 00, payload length, payload, check.
constexpr int VpxFrameMax = 12;
uint8_t VpxFrame[VpxFrameMax] = {};

uint16_t BigEndianWord(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Frames VpxCommand with n payload bytes (1..3) and hands the frame to the send hook.
void BuildVpxCommandFrame(uint8_t n) {
  if (n < 1) n = 1;
  if (n > 3) n = 3;
  const uint8_t head[8] = {0xE7, 0x7E, VpxCommand.Command, VpxCommand.SubCommand, 0x00, 0x01,
                           0x00, n};
  std::memcpy(VpxFrame, head, sizeof head);
  std::memcpy(VpxFrame + 8, VpxCommand.Payload, n);
  uint8_t check = 0;
  for (int i = 0; i < 8 + n; ++i) check ^= VpxFrame[i];
  VpxFrame[8 + n] = static_cast<uint8_t>(~check);
  VpxFrameLength = static_cast<uint8_t>(9 + n);
  SendVpxFrame(VpxFrame, VpxFrameLength);
}

void SendCommand(uint8_t command, uint8_t sub, const uint8_t* payload, uint8_t n) {
  VpxCommand.Command = command;
  VpxCommand.SubCommand = sub;
  std::memset(VpxCommand.Payload, 0, sizeof VpxCommand.Payload);
  std::memcpy(VpxCommand.Payload, payload, n);
  BuildVpxCommandFrame(n);
}

} // namespace

void InitVpxChannels() {
  for (int i = 0; i < VpxChannelSlots; ++i) {
    TVpxChannel& c = VpxChannels[i];
    c = TVpxChannel{};
    std::memcpy(c.Name, VpxDefaultNames[i], sizeof VpxDefaultNames[i]);
  }
  for (int i : {1, 2, 3}) VpxChannels[i].Present = 1;
  VpxChannels[29].BreakerRating = 2;
  VpxChannels[30].BreakerRating = 2;
  VpxChannelCount = VpxChannelSlots;
}

void PowerOnPowerUnitLink() {
  InitVpxChannels();
}

void ResetPowerUnitLink() {
  for (TVpxChannel& c : VpxChannels) c = TVpxChannel{};
  VpxChannelCount = VpxChannelSlots;
  VpxSelectedChannel = VpxPresent = VpxState = 0;
  VpxTotalCurrent = VpxBatteryVolts = VpxAuxBatteryVolts = 0;
  VpxStatusFrameReady = VpxChannelFrameReady = 0;
  VpxFlapsBreaker = 0;
  VpxHardwareType = VpxSoftwareMajor = VpxSoftwareMinor = 0;
  std::memset(VpxRawSupply, 0, sizeof VpxRawSupply);
  VpxFaultsA = VpxFaultsB = VpxEepromError = 0;
  std::memset(VpxRawChannelBits, 0, sizeof VpxRawChannelBits);
  std::memset(VpxRawChannelCurrents, 0, sizeof VpxRawChannelCurrents);
  VpxCommand = {};
  std::memset(VpxFrame, 0, sizeof VpxFrame);
  VpxFrameLength = 0;
}

void DecodeVpxVoltages() {
  VpxTotalCurrent = BigEndianWord(VpxRawSupply);
  VpxBatteryVolts = BigEndianWord(VpxRawSupply + 2);
  VpxAuxBatteryVolts = BigEndianWord(VpxRawSupply + 4);
}

void DecodeVpxChannels() {
  for (int channel = 0; channel < VpxChannelSlots; ++channel) {
    VpxChannels[channel].On = (VpxRawChannelBits[channel / 8] >> (channel % 8)) & 1;
    VpxChannels[channel].Current = BigEndianWord(VpxRawChannelCurrents + 2 * channel);
  }
}

void SendVpxChannelSwitch(uint8_t channel, uint8_t on) {
  const uint8_t payload[] = {channel, on};
  SendCommand(0x13, 0, payload, 2);
}
void SendVpxTrimCommand(uint8_t a, uint8_t b, uint8_t c) {
  const uint8_t payload[] = {a, b, c};
  SendCommand(0x13, 1, payload, 3);
}
void SendVpxFlapCommand(uint8_t a, uint8_t b) {
  const uint8_t payload[] = {a, b};
  SendCommand(0x13, 2, payload, 2);
}
void SendVpxWigWagMode(uint8_t mode) {
  const uint8_t payload[] = {mode};
  SendCommand(0x13, 3, payload, 1);
}
void SendVpxBreakerReset(uint8_t channel) {
  const uint8_t payload[] = {channel};
  SendCommand(0x14, 0, payload, 1);
}
