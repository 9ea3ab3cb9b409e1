// The home page from power-on: the screen ring, the altimeter setting, the pop-up slots
// and GoHome.
#include <gtest/gtest.h>

#include <vector>

#include "composition/HomePage.h"
#include "composition/QuickMenu.h"
#include "display/Page.h"
#include "instrument/AirData.h"
#include "instrument/Engine.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "navigation/Documents.h"
#include "navigation/RouteFiles.h"
#include "support/InstrumentFixture.h"

namespace {

// SetUp powers on and runs one pass, so each test starts on the home page with screen 0.
class HomePageTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
  }

  // Walk presses the key `steps` times and records the screen index after each press. The starting
  // index is not included.
  std::vector<int> Walk(int key, int steps) {
    std::vector<int> seen;
    for (int i = 0; i < steps; ++i) {
      Key(key);
      seen.push_back(HomeScreenIndex);
    }
    return seen;
  }
};

TEST_F(HomePageTest, PowerOnShowsScreen0WithTheFactoryRing) {
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(HomeScreenIndex, 0);
  // Factory defaults enable every screen except index 6.
  const uint8_t expected[9] = {1, 1, 1, 1, 1, 1, 0, 1, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Settings.ScreenEnabled[i], expected[i]) << i;
}

TEST_F(HomePageTest, SoftKeysStepThroughTheEnabledScreensBothWays) {
  // Screen 6 (the power-distribution unit) is off by default.
  EXPECT_EQ(Walk(5, 9), (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 0, 1}));
  Key(1);
  EXPECT_EQ(Walk(1, 8), (std::vector<int>{8, 7, 5, 4, 3, 2, 1, 0}));
}

TEST_F(HomePageTest, RingSkipsDisabledScreens) {
  struct Case {
    std::vector<uint8_t> enabled;
    int from, key, expected;
  };
  // Each case gives the enabled flags, the start screen, the key and the expected screen. In the
  // fifth case, going forward from 8 wraps around to the only enabled screen, 3. In the last case,
  // screen 0 holds 2, so stepping back from 1 skips it and lands on 8.
  const Case cases[] = {
      {{1, 0, 0, 0, 0, 0, 1, 1, 1}, 0, 5, 6},
      {{1, 0, 0, 0, 0, 0, 0, 1, 1}, 0, 5, 7},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 5, 0}, // the only screen: back to itself
      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, 0},
      {{0, 0, 0, 1, 0, 0, 0, 0, 0}, 8, 5, 3},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 5, 1}, // none enabled: the index moves by one
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, 8},
      {{2, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 1, 8}, // enabled means exactly 1
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 9; ++i) Settings.ScreenEnabled[i] = c.enabled[i];
    HomeScreenIndex = static_cast<uint8_t>(c.from);
    Key(c.key);
    EXPECT_EQ(HomeScreenIndex, c.expected) << "from " << c.from << " key " << c.key;
  }
}

TEST_F(HomePageTest, ScreenKeysResetTheEngineView) {
  struct Case {
    int from, key;
    bool viewCleared;
  };
  // Leaving screen 1 or screen 4 keeps cruise, lean and bar group; every other screen clears them.
  // In every case the scan channels reset and the min/max hook runs exactly once.
  const Case cases[] = {{0, 5, true}, {1, 5, false}, {3, 1, true},
                        {2, 5, true}, {5, 1, true},  {4, 5, false}};
  for (const Case& c : cases) {
    HomeScreenIndex = static_cast<uint8_t>(c.from);
    CruiseMode = LeanMode = EngineBarGroup = 1;
    EgtScanChannel = 3;
    ChtScanChannel = 9;
    ClearStoreHookCalls();
    Key(c.key);
    EXPECT_EQ(CruiseMode, c.viewCleared ? 0 : 1) << c.from << " key " << c.key;
    EXPECT_EQ(LeanMode, c.viewCleared ? 0 : 1);
    EXPECT_EQ(EngineBarGroup, c.viewCleared ? 0 : 1);
    EXPECT_EQ(EgtScanChannel, 0);
    // The CHT scan restarts at the channel number equal to EgtChannels.
    EXPECT_EQ(ChtScanChannel, Settings.EgtChannels);
    EXPECT_EQ(StoreHookCalls[HookMinMaxChanged], 1u);
  }
}

TEST_F(HomePageTest, RotaryStepsTheAltimeterSettingWithinItsRange) {
  struct Case {
    uint8_t unit;
    uint32_t from;
    int key;
    uint32_t expected;
  };
  // Key 7 raises and key 8 lowers the setting. In mb, one step is 1000; 1079250 and 941250 cannot
  // be passed. In inHg, one step is 338, so 940927 goes to 940589, but 940588 does not move.
  const Case cases[] = {
      {0, 1013250, 7, 1014250}, {0, 1013250, 8, 1012250}, {0, 1078250, 7, 1079250},
      {0, 1079250, 7, 1079250}, {0, 941250, 8, 941250},   {0, 942250, 8, 941250},
      {1, 1013250, 7, 1013588}, {1, 940588, 8, 940588},   {1, 940927, 8, 940589},
  };
  for (const Case& c : cases) {
    Settings.PressureUnit = c.unit;
    AltimeterSetting = c.from;
    Key(c.key);
    EXPECT_EQ(AltimeterSetting, c.expected) << c.from << " key " << c.key;
  }
}

TEST_F(HomePageTest, AltimeterKeysActOnlyOnTheFlightScreens) {
  // On screens 5, 7 and 8 the rotary has other uses or none, so the altimeter setting stays
  // unchanged.
  for (uint8_t screen : {5, 7, 8}) {
    HomeScreenIndex = screen;
    AltimeterSetting = 1013250;
    Keys({7, 8, 8});
    EXPECT_EQ(AltimeterSetting, 1013250u) << int(screen);
  }
}

TEST_F(HomePageTest, PowerOnResetsTheScreenButKeepsTheCurrentPage) {
  // Two forward steps from screen 0 reach screen 2.
  Keys({5, 5});
  ASSERT_EQ(HomeScreenIndex, 2);
  PowerOn();
  EXPECT_EQ(HomeScreenIndex, 0);
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

TEST_F(HomePageTest, InformationPanelKey) {
  // Screen 3 toggles between modes 0 and 1. Screen 4 then cycles on from mode 0: 1, 2, 0, 1.
  HomeScreenIndex = 3;
  Key(4);
  EXPECT_EQ(HomeInfoPanelMode, 1);
  Key(4);
  EXPECT_EQ(HomeInfoPanelMode, 0);
  HomeScreenIndex = 4;
  std::vector<int> modes;
  for (int i = 0; i < 4; ++i) {
    Key(4);
    modes.push_back(HomeInfoPanelMode);
  }
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(HomePageTest, EveryKeyIsConsumed) {
  // With the pop-up countdown at 0, each key from 1 to 8 on screen 5 must leave PendingKey at 0.
  for (int key = 1; key <= 8; ++key) {
    HomeScreenIndex = 5;
    PopupBCountdown = 0;
    Key(key);
    EXPECT_EQ(PendingKey, 0) << key;
  }
}

TEST_F(HomePageTest, RotaryStepsTheUnitChannelAndTheChecklist) {
  // On screen 6, the rotary steps through the present channels 1 to 3 and wraps in both
  // directions.
  for (TVpxChannel& channel : VpxChannels) channel.Present = 0;
  for (int c : {1, 2, 3}) VpxChannels[c].Present = 1;
  VpxSelectedChannel = 1;
  HomeScreenIndex = 6;
  std::vector<int> channels;
  for (int key : {7, 7, 7, 8, 8}) {
    Key(key);
    channels.push_back(VpxSelectedChannel);
  }
  EXPECT_EQ(channels, (std::vector<int>{2, 3, 1, 3, 2}));
  for (TVpxChannel& channel : VpxChannels) channel.Present = 0;
  Key(7); // no channel present: the selection stays
  EXPECT_EQ(VpxSelectedChannel, 2);

  HomeScreenIndex = 8;
  ChecklistCursor = 0;
  ChecklistLineCount = 0;
  Keys({7, 8});
  EXPECT_EQ(ChecklistCursor, 0);
  ChecklistLineCount = 3;
  Keys({7, 7, 7});
  EXPECT_EQ(ChecklistCursor, 2);
  Keys({8, 8, 8});
  EXPECT_EQ(ChecklistCursor, 0);
}

int NoPopupCalls = 0;
void CountingPopup() {
  ++NoPopupCalls;
  // Clearing PendingKey consumes the key, so the home page does not act on it.
  PendingKey = 0; // takes every key
}

TEST_F(HomePageTest, PopupSlotsStartAsNoOpPopupsAndRunWhileTheirCountdownRuns) {
  EXPECT_EQ(PopupA, NoPopup);
  EXPECT_EQ(PopupB, NoPopup);
  PopupBCountdown = 5; // an armed empty slot is harmless
  PopupACountdown = 5;
  Pass();
  PopupBCountdown = PopupACountdown = 0;

  NoPopupCalls = 0;
  PopupB = CountingPopup;
  Pass();
  // While the countdown is 0, the assigned pop-up is not called.
  EXPECT_EQ(NoPopupCalls, 0);
  PopupBCountdown = 10;
  Key(5); // the pop-up takes the key: the screen stays
  EXPECT_EQ(NoPopupCalls, 1);
  EXPECT_EQ(HomeScreenIndex, 0);
}

TEST_F(HomePageTest, GoHomeClosesThePopupAndKeepsCursorAndScreen) {
  // This state is set so that GoHome's effects can be checked: the pop-up countdown, edit mode,
  // scroll and route mode reset, while the list cursor and screen index stay.
  HomeScreenIndex = 3;
  PopupBCountdown = 10;
  EditMode = 1;
  ListScroll = 4;
  ListCursor = 7;
  RouteMode = 6;
  CurrentPage = nullptr;
  ClearStoreHookCalls();
  GoHome();
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(PopupBCountdown, 0);
  EXPECT_EQ(EditMode, 0);
  EXPECT_EQ(ListScroll, 0);
  EXPECT_EQ(RouteMode, 0);
  EXPECT_EQ(ListCursor, 7);
  EXPECT_EQ(HomeScreenIndex, 3);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
}

} // namespace
