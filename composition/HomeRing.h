// The ring of home screens: one row per screen, whose columns hold all that varies by
// screen (its drawing, its own keys, its quick menu, its widgets' layout, the engine scan).
// A new home screen is a row here, its own files and its enable flag in the settings.
#pragma once

#include <cstdint>

#include "instrument/SettingsRecord.h"
#include "screens/HomeLayouts.h"

// One screen of the ring for each enable flag of the settings.
constexpr uint8_t HomeScreenCount = sizeof(TSettingsRecord::ScreenEnabled);

// The six variants of the quick menu (composition/QuickMenu.cpp holds their rows).
enum class QuickMenuVariant : uint8_t { Efis, EfisEms, Vfr, Ems, VpxGps, Information };
constexpr uint8_t QuickMenuVariantCount = 6;

// How the time base's one-second step scans the EGT and CHT bars of a screen.
enum class EngineScan : uint8_t {
  None,
  Alternating, // one bar area showing the EGT and the CHT group in turn
  BothGroups,  // both groups at once, each scanning on its own
};

// Which step of the ring onto a screen starts its engine view again on the EGT bars
// (cruise and lean mode off).
enum class EngineViewReset : uint8_t { Never, OnNext, OnPrevious };

struct HomeScreen {
  void (*draw)(const HomeLayout& layout); // the whole frame, by the row's layout
  void (*keys)(uint8_t key);              // the screen's own keys: 2, 3, 4 and "+"/"-" (7, 8)
  bool navigation; // keys 2 and 3 open GOTO/NEAREST and the route pages instead
  QuickMenuVariant quickMenu;
  bool fuelRows; // shows fuel: the VFR quick menu offers its fuel rows here
  bool wigWag;   // the quick menu offers the power-distribution unit's WIG-WAG mode
  EngineScan scan;
  EngineViewReset viewReset;
  const HomeLayout& layout; // handed to draw and to the message boxes over the screen
};

extern const HomeScreen HomeScreens[HomeScreenCount];

// The row of a screen index; an index outside the ring has the first screen's quick menu
// and no scan.
QuickMenuVariant QuickMenuVariantOf(uint8_t screen);
bool ShowsFuelRows(uint8_t screen);
bool ShowsWigWag(uint8_t screen);
EngineScan EngineScanOf(uint8_t screen);
