// Home screen 6 from power-on: the unit page with the unit absent, its channel list and
// key labels, and the channel commands its keys send once a unit reports.
#include <gtest/gtest.h>

#include <vector>

#include "composition/HomePage.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "screens/PowerUnitDisplay.h"
#include "support/InstrumentFixture.h"

namespace {

std::vector<std::vector<uint8_t>> Sent;

void Record(StoreHook hook, const uint8_t* bytes, size_t count) {
  if (hook == HookSendVpxFrame) Sent.emplace_back(bytes, bytes + count);
}

class PowerUnitDisplayTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Settings.ElecSystem = 1;
    Settings.ScreenEnabled[6] = 1;
    HomeScreenIndex = 6;
    Sent.clear();
    StoreHookObserverFunction = Record;
    Pass();
  }
  void TearDown() override {
    StoreHookObserverFunction = nullptr;
    VpxPresent = 0;
    VpxState = 0;
    VpxFaultsA = VpxFaultsB = VpxEepromError = 0;
    VpxSelectedChannel = 0;
  }
  // A unit that reports and takes commands.
  void UnitReports() {
    VpxPresent = 1;
    VpxState = 'U';
  }
};

TEST_F(PowerUnitDisplayTest, AbsentUnitShowsThePowerOnTableCrossedOut) {
  EXPECT_EQ(VpxSelectedChannel, 0);
  EXPECT_TRUE(Shows([] {
    DrawText(15, 82, "Starter", 8, 1, 250);
    DrawText(15, 97, "EFIS", 8, 1, 250);
    DrawText(15, 112, "Field Pri", 8, 1, 250);
    DrawVpxChannelGlyph(2, 85, 15);
    DrawText(400, 230, "INITIALIZING", 8, 0, 15);
    DrawText(112, 254, "UP", 8, 0, 15); // channel 0, the flaps, is selected
    DrawText(186, 254, "DOWN", 8, 0, 15);
    DrawText(190, 39, "WIG", 8, 0, 251);
  }));
  EXPECT_TRUE(Shows([] {
    DrawThickLine(50, 50, 429, 221, 247);
    DrawThickLine(50, 221, 429, 50, 247);
  }));
  // Channel 0 is selected but not listed: no fourth entry, no selection box.
  EXPECT_EQ(CountColour(248, 0, 82, 479, 249), 0);
}

TEST_F(PowerUnitDisplayTest, ElecSystemOffLeavesTheScreenBlack) {
  Settings.ElecSystem = 0;
  Pass();
  EXPECT_EQ(CountColour(0, 0, 0, 479, 271), 480 * 272);
}

TEST_F(PowerUnitDisplayTest, ThirtyOnePresentChannelsFillThreeColumns) {
  for (TVpxChannel& c : VpxChannels) c.Present = 1;
  VpxSelectedChannel = 12;
  VpxPresent = 1; // no cross over the list
  Pass();
  // 11, 11 and 9 entries; the selected one boxed in magenta with its name in white.
  EXPECT_TRUE(Shows([] {
    DrawText(15, 82, "Flaps", 8, 1, 250);
    DrawText(15, 232, "5A-7", 8, 1, 250);
    DrawText(172, 82, "5A-8", 8, 1, 250);
    DrawRect(157, 97, 312, 112, 248);
    DrawText(172, 97, "5A-9", 8, 1, 15);
    DrawText(329, 82, "10A-6", 8, 1, 250);
    DrawText(329, 202, "Pitch Trim", 8, 1, 250);
  }));
  EXPECT_EQ(CountColour(250, 329, 217, 479, 224), 0); // no tenth entry in column 3
}

TEST_F(PowerUnitDisplayTest, StatusTextsFollowTheFaultBits) {
  struct Case {
    uint8_t a, b, eeprom;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, "CONNECTED"},
      {0x08, 0xFF, 0, "FLAP FAIL"},
      {0x02, 0, 0, "ROLL FAIL"},
      {0, 0x80, 0, "CURRENT >48A"},
      {0, 0x08, 2, "DEVICE CONFIG"},
      {0, 0x08, 200, "EEPROM ERROR"},
      {0, 0x01, 0, "EXT. DATA MISSING"},
  };
  UnitReports();
  for (const Case& c : cases) {
    VpxFaultsA = c.a;
    VpxFaultsB = c.b;
    VpxEepromError = c.eeprom;
    Pass();
    EXPECT_TRUE(Shows([&] { DrawText(400, 230, c.text, 8, 0, 15); })) << c.text;
  }
}

TEST_F(PowerUnitDisplayTest, KeysSendChannelCommandsOnlyWhileTheUnitReports) {
  VpxSelectedChannel = 2; // EFIS
  Key(2);
  EXPECT_TRUE(Sent.empty()); // absent unit: nothing is sent
  UnitReports();
  Key(2);
  Key(3);
  VpxSelectedChannel = 0; // flaps
  Key(2);
  Key(3);
  VpxSelectedChannel = 29; // roll trim
  Key(2);
  VpxSelectedChannel = 1; // the starter takes no command
  Key(2);
  VpxSelectedChannel = 7;
  VpxChannels[7].Tripped = 1;
  Key(2); // a tripped channel is reset, not switched
  Key(4);
  ASSERT_EQ(Sent.size(), 6u);
  EXPECT_EQ(Sent[0][2], 0x13);
  EXPECT_EQ(Sent[0][8], 2);
  EXPECT_EQ(Sent[0][9], 1);
  EXPECT_EQ(Sent[1][9], 0);
  EXPECT_EQ((std::vector<uint8_t>(Sent[2].begin() + 2, Sent[2].begin() + 4)),
            (std::vector<uint8_t>{0x13, 2}));
  EXPECT_EQ(Sent[3][9], 1); // flaps down
  EXPECT_EQ((std::vector<uint8_t>(Sent[4].begin() + 8, Sent[4].begin() + 11)),
            (std::vector<uint8_t>{1, 1, 1}));
  EXPECT_EQ((std::vector<uint8_t>(Sent[5].begin() + 2, Sent[5].begin() + 9)),
            (std::vector<uint8_t>{0x14, 0, 0, 1, 0, 1, 7}));
  VpxChannels[7].Tripped = 0;
}

TEST_F(PowerUnitDisplayTest, RotaryStepsThroughPresentChannelsAndStopsWithNone) {
  Key(7);
  EXPECT_EQ(VpxSelectedChannel, 1);
  Key(7);
  Key(7);
  Key(7);
  EXPECT_EQ(VpxSelectedChannel, 1); // 1, 2, 3, then round to 1
  Key(8);
  EXPECT_EQ(VpxSelectedChannel, 3);
  for (TVpxChannel& c : VpxChannels) c.Present = 0;
  Key(7); // no channel listed: one round and the selection stays
  EXPECT_EQ(VpxSelectedChannel, 3);
  InitVpxChannels();
}

} // namespace
