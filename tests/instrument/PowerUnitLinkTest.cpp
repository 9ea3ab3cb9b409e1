// The power-distribution unit link: the channel table at power-on, the report decoders and
// the command frames byte for byte, as the send hook's observer sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "instrument/PowerUnitLink.h"
#include "instrument/StoreHooks.h"

namespace {

// Frames captured by Record, cleared in each SetUp.
std::vector<std::vector<uint8_t>> Sent;

// Only send-frame hook calls are kept; any other hook call passes unrecorded.
void Record(StoreHook hook, const uint8_t* bytes, size_t count) {
  if (hook == HookSendVpxFrame) Sent.emplace_back(bytes, bytes + count);
}

// The frame as the unit expects it, with its check worked out here.
std::vector<uint8_t> Expected(uint8_t command, uint8_t sub, std::vector<uint8_t> payload) {
  // Two sync bytes, command, sub-command, 00 01 00, payload length, payload, then the complement
  // of the XOR of every earlier byte. For channel 5 on, E7 ^ 7E ^ 13 ^ 01 ^ 02 ^ 05 ^ 01 is 8D,
  // and ~8D is 72.
  std::vector<uint8_t> frame = {0xE7, 0x7E, command, sub,
                                0x00, 0x01, 0x00,    static_cast<uint8_t>(payload.size())};
  for (uint8_t b : payload) frame.push_back(b);
  uint8_t x = 0;
  for (uint8_t b : frame) x ^= b;
  frame.push_back(static_cast<uint8_t>(~x));
  return frame;
}

class PowerUnitLinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    Sent.clear();
    // The observer is a global, so TearDown removes it again and later tests' hook calls never
    // land in Sent.
    StoreHookObserverFunction = Record;
    InitVpxChannels();
  }
  void TearDown() override { StoreHookObserverFunction = nullptr; }
};

TEST_F(PowerUnitLinkTest, ChannelFiveOnIsTheKnownFrame) {
  SendVpxChannelSwitch(5, 1);
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0], (std::vector<uint8_t>{0xE7, 0x7E, 0x13, 0x00, 0x00, 0x01, 0x00, 0x02, 0x05,
                                           0x01, 0x72}));
}

// Trim is sub 1 with three bytes, flap sub 2, wig-wag sub 3, channel switch sub 0, all command
// 0x13; a breaker reset is command 0x14. The frame length of 11 is the last frame's 8 header
// bytes, 2 payload bytes and check byte.
TEST_F(PowerUnitLinkTest, EveryCommandIsFramedWithItsPayload) {
  SendVpxTrimCommand(1, 1, 0);
  SendVpxFlapCommand(1, 1);
  SendVpxWigWagMode(0);
  SendVpxBreakerReset(17);
  SendVpxChannelSwitch(30, 0);
  const std::vector<std::vector<uint8_t>> expected = {
      Expected(0x13, 1, {1, 1, 0}), Expected(0x13, 2, {1, 1}),  Expected(0x13, 3, {0}),
      Expected(0x14, 0, {17}),      Expected(0x13, 0, {30, 0}),
  };
  EXPECT_EQ(Sent, expected);
  EXPECT_EQ(VpxFrameLength, 11);
}

TEST_F(PowerUnitLinkTest, PowerOnTableListsStarterEfisAndFieldOnly) {
  for (int i = 0; i < VpxChannelSlots; ++i) {
    EXPECT_EQ(VpxChannels[i].Present, i >= 1 && i <= 3 ? 1 : 0) << i;
    EXPECT_EQ(VpxChannels[i].BreakerRating, i >= 29 ? 2 : 0) << i;
    EXPECT_STREQ(VpxChannels[i].Name, VpxDefaultNames[i]) << i;
  }
  EXPECT_STREQ(VpxChannels[0].Name, "Flaps");
  EXPECT_STREQ(VpxChannels[30].Name, "Pitch Trim");
  EXPECT_EQ(VpxChannelCount, 31);
}

// Decoding writes only On and Current: each current is two bytes, high byte first, so k and 0x10
// give k × 256 + 16.
TEST_F(PowerUnitLinkTest, ReportsDecodeIntoTheTableAlone) {
  const TVpxChannel before = VpxChannels[4];
  memset(VpxRawChannelBits, 0xFF, sizeof VpxRawChannelBits);
  for (int k = 0; k < 31; ++k) {
    VpxRawChannelCurrents[2 * k] = static_cast<uint8_t>(k);
    VpxRawChannelCurrents[2 * k + 1] = 0x10;
  }
  DecodeVpxChannels();
  for (int k = 0; k < 31; ++k) {
    EXPECT_EQ(VpxChannels[k].On, 1) << k;
    EXPECT_EQ(VpxChannels[k].Current, k * 256 + 0x10) << k;
  }
  EXPECT_EQ(VpxChannels[4].Present, before.Present);
  EXPECT_STREQ(VpxChannels[4].Name, before.Name);

  // Supply bytes are three high-first words: total current 0x0102, battery 0x008C = 140 and
  // auxiliary battery 0x007D = 125.
  const uint8_t supply[6] = {0x01, 0x02, 0x00, 0x8C, 0x00, 0x7D};
  memcpy(VpxRawSupply, supply, sizeof supply);
  DecodeVpxVoltages();
  EXPECT_EQ(VpxTotalCurrent, 0x0102);
  EXPECT_EQ(VpxBatteryVolts, 140);
  EXPECT_EQ(VpxAuxBatteryVolts, 125);
  // The raw buffers and decoded values are global, so they are zeroed and decoded again so no
  // later test starts with these values.
  memset(VpxRawChannelBits, 0, sizeof VpxRawChannelBits);
  memset(VpxRawChannelCurrents, 0, sizeof VpxRawChannelCurrents);
  memset(VpxRawSupply, 0, sizeof VpxRawSupply);
  DecodeVpxChannels();
  DecodeVpxVoltages();
}

} // namespace
