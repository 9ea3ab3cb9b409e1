// Any bytes recalled from SETTINGS.JW into the analog, current, fuel and tank setup fields
// reach their pages without a crash and without a write outside those fields: a random
// walk over the pages from a fixed random state.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "composition/HomePage.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "menus/AnalogSetup.h"
#include "menus/EmsSetupFixture.h"
#include "menus/FuelSetup.h"
#include "menus/SenderCalibration.h"

namespace {

struct FieldRange {
  size_t offset, size;
};

#define SETTINGS_FIELD(name)                                                                       \
  FieldRange {                                                                                     \
    offsetof(TSettingsRecord, name), sizeof(Settings.name)                                         \
  }

// The fields these pages show and edit.
const FieldRange PageFields[] = {
    SETTINGS_FIELD(AnalogFunction),
    SETTINGS_FIELD(AnalogPressureSetup),
    SETTINGS_FIELD(AnalogTempSetup),
    SETTINGS_FIELD(AnalogCurrentSetup),
    SETTINGS_FIELD(TemperatureUnit),
    SETTINGS_FIELD(FuelSenderMode),
    SETTINGS_FIELD(FuelSpeedSource),
    SETTINGS_FIELD(FuelUnit),
    SETTINGS_FIELD(Flow1On),
    SETTINGS_FIELD(Flow1KFactor),
    SETTINGS_FIELD(Flow2On),
    SETTINGS_FIELD(Flow2KFactor),
    SETTINGS_FIELD(FlowMode),
    SETTINGS_FIELD(Tank1Mode),
    SETTINGS_FIELD(Tank2Mode),
    SETTINGS_FIELD(InjectorType),
    SETTINGS_FIELD(Tank1),
    SETTINGS_FIELD(Tank2),
    SETTINGS_FIELD(Tank1AddToRange),
    SETTINGS_FIELD(Tank2AddToRange),
    SETTINGS_FIELD(FuelPressureDisplay),
    SETTINGS_FIELD(FuelPressureSetup),
    SETTINGS_FIELD(CurrentDisplay),
    SETTINGS_FIELD(CurrentSetup),
    SETTINGS_FIELD(TankLitreResolution),
};

bool InPageField(size_t offset) {
  for (const FieldRange& f : PageFields)
    if (offset >= f.offset && offset < f.offset + f.size) return true;
  return false;
}

using RecalledSetupBytesTest = EmsSetupTest;

TEST_F(RecalledSetupBytesTest, RandomRecalledFieldsSurviveEveryPage) {
  std::mt19937 random(20261216); // a fixed random state, so every run walks the same road
  // The tiles of the pages walked: FUEL, the four analog channels and CURRENT.
  const uint8_t Tiles[] = {TileOf(ShowFuelSetupPage),
                           TileOf(ShowAnalogChannelSetupPage, OilTempTile),
                           TileOf(ShowAnalogChannelSetupPage, OilPressureTile),
                           TileOf(ShowAnalogChannelSetupPage, Aux1Tile),
                           TileOf(ShowAnalogChannelSetupPage, Aux2Tile),
                           TileOf(ShowCurrentSetupPage)};
  const int Bars[] = {25, 26, 27, 28, 30, 32, 42, 43};
  const uint8_t WalkKeys[] = {3, 6, 6, 7, 7, 7, 8, 8, 8};
  std::set<void*> visited;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    PreviousPage = CurrentPage;
    SaveSettingsToSdCard();
    std::string bytes = card.Read("SETTINGS.JW");
    ASSERT_GE(bytes.size(), sizeof(TSettingsRecord));
    for (const FieldRange& f : PageFields)
      for (size_t i = 0; i < f.size; ++i) // half the bytes small, so options get chosen too
        bytes[f.offset + i] = static_cast<char>(random() % 2 ? random() % 6 : random() & 0xFF);
    card.Write("SETTINGS.JW", bytes);
    PreviousPage = ShowEmsSetupMenuPage;
    RecallSettingsFromSdCard();
    Pass();
    Key(6);
    std::vector<uint8_t> before(sizeof(TSettingsRecord));
    memcpy(before.data(), &Settings, before.size());

    for (int step = 0; step < 600; ++step) {
      if (step % 25 == 0) core.ScrollBarChange(Bars[random() % 8], random() % 4096);
      if (CurrentPage == ShowHomePage) {
        ToEmsSetup();
      } else if (CurrentPage == ShowEmsSetupMenuPage) {
        ASSERT_TRUE(MoveCursorTo(Tiles[random() % 6]));
        Key(6);
      } else {
        const uint32_t pick = random() % 60;
        Key(pick == 0 ? 1 : pick < 4 ? 2 : WalkKeys[pick % 9]);
      }
      visited.insert(reinterpret_cast<void*>(CurrentPage));
    }
    const auto* after = reinterpret_cast<const uint8_t*>(&Settings);
    for (size_t i = 0; i < before.size(); ++i)
      if (!InPageField(i)) {
        ASSERT_EQ(after[i], before[i]) << "settings byte " << i;
      }
  }
  // The walk reaches the sub-pages too.
  for (PageFunction page : {ShowSenderCalibrationPage, ShowFuelPressureSetupPage,
                            ShowTank1SetupPage, ShowTank1CalibrationPage, ShowZeroAnalogCurrentPage,
                            ShowCurrentSetupPage, ShowAnalogChannelSetupPage})
    EXPECT_EQ(visited.count(reinterpret_cast<void*>(page)), 1u);
}

} // namespace
