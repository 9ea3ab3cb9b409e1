// The three tile menus, each described as data: tiles of eight to a screen, the screens'
// headers, arrows and page keys.
#include "composition/MainMenu.h"

#include <cstddef>

#include "display/Image.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Pictures.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/DeviceLinks.h"
#include "instrument/SettingsRecord.h"
#include "menus/AdcValues.h"
#include "menus/AnalogSetup.h"
#include "menus/AutopilotSetup.h"
#include "menus/CompassSetup.h"
#include "menus/DataRecording.h"
#include "menus/DeviceSetup.h"
#include "menus/DisplaySetup.h"
#include "menus/EcuPage.h"
#include "menus/EfisSetup.h"
#include "menus/EngineSetup.h"
#include "menus/FlightLog.h"
#include "menus/FuelSetup.h"
#include "menus/MiscSetup.h"
#include "menus/RpmSetup.h"
#include "menus/TimersSetup.h"
#include "menus/TransponderSetup.h"
#include "navigation/RoutePages.h"
#include "navigation/WaypointPages.h"
#include "screens/PowerUnitDisplay.h"

namespace {

// Each screen of tiles is four columns by two rows: DrawTileMenu puts place 0-3 in the upper row
// and 4-7 in the lower.
constexpr uint8_t TilesPerScreen = 8;

// A tile may have a picture, a draw function or both; DrawTileMenu calls whichever is non-null,
// picture first.
struct Tile {
  const char* line1;
  const char* line2;
  const uint8_t* picture; // null: drawn by `draw`
  void (*draw)();
  // Lets several tiles share one page: the oil and analog tiles all open
  // ShowAnalogChannelSetupPage after choosing their channel here.
  void (*before)();   // on push, before the page opens
  PageFunction opens; // the tile's page
  // The labels while an engine control unit is present (null: the same).
  const char* ecuLine1 = nullptr;
  // Each ECU line replaces its own line only, so a tile can swap one line and keep the other.
  const char* ecuLine2 = nullptr;
};

// Where key 4 or key 5 moves the cursor on a screen of tiles.
enum class ScreenKey : uint8_t {
  None,
  PreviousScreen, // the last tile of the screen before (the first screen's is the last)
  NextScreen,     // the first tile of the screen after (the last screen's is the first)
};

// One header, arrow set and pair of key actions for each screen of eight tiles, indexed by cursor
// / 8.
struct TileScreen {
  const char* group;
  const char* title;
  uint16_t leftArrowX; // 0: no left arrow
  bool rightArrow;
  ScreenKey key4;
  ScreenKey key5;
};

struct TileMenu {
  const Tile* tiles;
  uint8_t tileCount;
  const TileScreen* screens; // one for each eight tiles
  // Passed unchanged to DrawSoftKeyBar; MAIN MENU uses 0, the two setup menus 1.
  uint8_t softKeyFlags;
  bool hasBack;      // BACK: to this menu's own tile in MAIN MENU
  PageFunction page; // the menu's own page
};

// The counts come from the array sizes, so a tile added without its screen fails to compile: 17
// tiles need (17 + 7) / 8 = 3 screens, 12 need 2, 5 need 1.
template <size_t Tiles, size_t Screens>
constexpr TileMenu MakeTileMenu(const Tile (&tiles)[Tiles], const TileScreen (&screens)[Screens],
                                uint8_t softKeyFlags, bool hasBack, PageFunction page) {
  static_assert(Screens == (Tiles + TilesPerScreen - 1) / TilesPerScreen,
                "one screen for each eight tiles");
  // tileCount is a uint8_t, so the tile count must fit in it.
  static_assert(Tiles < 256);
  return {tiles, static_cast<uint8_t>(Tiles), screens, softKeyFlags, hasBack, page};
}

// --- Tiles drawn from primitives -------------------------------------------------------

void DrawElecSystemTile() {
  // Coordinates fit ELEC SYS, main-menu tile 9: screen 2, place 1, column 1, whose picture starts
  // at x = 23 + 128 = 151.
  DrawPowerUnitMark(160, 62, 15);
}

// CO MONITOR is main-menu tile 10, place 2: its picture column starts at x = 279 and its labels at
// x = 304, where the "CO" text also sits, with a red cross over it.
void DrawCoMonitorTile() {
  DrawText(304, 60, "CO", 20, 0, ColourGreen);
  DrawThickLine(284, 60, 324, 100, ColourRed);
  DrawThickLine(324, 60, 284, 100, ColourRed);
}

// AUTOPILOT is tile 15, place 7, lower row of column 3: labels at x = 432, picture area from y =
// 153.
void DrawAutopilotTile() {
  DrawText(432, 160, "AP", 20, 0, ColourRed);
}

// The EGT (kind 0) or CHT (kind 1) probe picture of the EMS SETUP tiles.
void DrawEgtChtIcon(uint8_t kind, uint16_t x, uint16_t y) {
  // Offsets from the icon's top-left corner, truncated to uint16_t like the drawing calls take.
  auto X = [x](int dx) { return static_cast<uint16_t>(x + dx); };
  auto Y = [y](int dy) { return static_cast<uint16_t>(y + dy); };
  // Two double lines, at the top (rows 0-1) and bottom (rows 29-30), form a probe body 27 pixels
  // long.
  static const int Lines[] = {0, 1, 29, 30};
  for (int dy : Lines) DrawHLine(x, X(27), Y(dy), ColourWhite);
  // Four slanted lines run from the body's end at x + 27 in toward rows 10-20, where the round tip
  // is drawn.
  DrawLine(X(27), y, X(37), Y(10), ColourWhite);
  DrawLine(X(27), y, X(37), Y(11), ColourWhite);
  DrawLine(X(27), Y(29), X(37), Y(19), ColourWhite);
  DrawLine(X(27), Y(30), X(37), Y(20), ColourWhite);
  DrawText(x, Y(8), kind == 0 ? "EGT" : "CHT", 8, 1, ColourWhite);
  // The tip: a disc of horizontal runs, red for EGT, green for CHT.
  struct Run {
    int dy, x0, x1;
  };
  // Eleven rows, 10 to 20, widest (x + 35 to x + 46) at rows 14-16.
  static const Run Tip[] = {{10, 39, 42}, {11, 37, 44}, {12, 36, 45}, {13, 36, 45},
                            {14, 35, 46}, {15, 35, 46}, {16, 35, 46}, {17, 36, 45},
                            {18, 36, 45}, {19, 37, 44}, {20, 39, 42}};
  const uint8_t colour = kind == 0 ? ColourRed : ColourGreen;
  for (const Run& run : Tip) DrawHLine(X(run.x0), X(run.x1), Y(run.dy), colour);
}

void DrawEgtTile() {
  // EGT is EMS tile 2 (column 2, picture x = 279) and CHT tile 3 (column 3, x = 407); each icon
  // sits 3 pixels in.
  DrawEgtChtIcon(0, 282, 62);
}
void DrawChtTile() {
  DrawEgtChtIcon(1, 410, 62);
}

void DrawRotaxTile() {
  // ROTAX is EMS tile 11: page 2, place 3, column 3, where the labels centre on x = 432.
  FillRect(390, 66, 473, 94, ColourRed);
  DrawText(432, 69, "ROTAX", 12, 0, ColourWhite);
}

// --- Selections made before a page opens --------------------------------------------

void SelectOilTemp() {
  // Channels 0 to 3 in the order of the tiles OIL TEMP, OIL PRESSURE, AUX 1 and AUX 2.
  SelectAnalogChannel(0);
}
void SelectOilPressure() {
  SelectAnalogChannel(1);
}
void SelectAux1() {
  SelectAnalogChannel(2);
}
void SelectAux2() {
  SelectAnalogChannel(3);
}

// --- The menus -----------------------------------------------------------------------

const Tile MainMenuTiles[] = {
    {"FLIGHT", "LOG", FlightLogIcon, nullptr, nullptr, ShowFlightLogPage},
    {"WAYPOINT", "SETUP", WaypointSetupIcon, nullptr, nullptr, ShowWaypointSetupPage},
    {"ROUTE", "SETUP", RouteSetupIcon, nullptr, nullptr, ShowRouteSetupPage},
    {"EFIS", "SETUP", EfisSetupIcon, nullptr, nullptr, ShowEfisSetupMenuPage},
    {"EMS", "SETUP", EmsSetupIcon, nullptr, nullptr, ShowEmsSetupMenuPage},
    {"COMPASS", "SETUP", CompassSetupIcon, nullptr, nullptr, ShowCompassSetupPage},
    {"HORIZON", "SETUP", HorizonSetupIcon, nullptr, nullptr, ShowHorizonSetupPage},
    {"GPS", "SETUP", GpsSetupIcon, nullptr, nullptr, ShowGpsSetupPage},
    {"TIMERS", "SETUP", TimersSetupIcon, nullptr, nullptr, ShowTimersSetupPage},
    {"ELEC SYS", "SETUP", nullptr, DrawElecSystemTile, nullptr, ShowElecSystemSetupPage},
    {"CO MONITOR", "SETUP", nullptr, DrawCoMonitorTile, nullptr, ShowCoMonitorSetupPage},
    {"DATA REC", "SETUP", DataRecIcon, nullptr, ResetFreeDiskSpace, ShowDataRecordingSetupPage},
    {"DISPLAY", "SETUP", DisplaySetupIcon, nullptr, nullptr, ShowDisplaySetupPage},
    {"MISC", "SETUP", QuestionIcon, nullptr, nullptr, ShowMiscSetupPage},
    {"TRANSPONDER", "SETUP", TransponderSetupIcon, nullptr, nullptr, ShowTransponderSetupPage},
    {"AUTOPILOT", "SETUP", nullptr, DrawAutopilotTile, nullptr, ShowAutopilotSetupPage},
    {"ADC", "VALUES", AdcValuesIcon, nullptr, nullptr, ShowAdcValuesPage},
};

constexpr ScreenKey NoKey = ScreenKey::None, Previous = ScreenKey::PreviousScreen,
                    Next = ScreenKey::NextScreen;

// All three main-menu screens turn over both ways with keys 4 and 5, wrapping from the last to the
// first.
const TileScreen MainMenuScreens[] = {
    {"MAIN MENU", "PAGE 1", 240, true, Previous, Next},
    {"MAIN MENU", "PAGE 2", 240, true, Previous, Next},
    {"MAIN MENU", "PAGE 3", 240, true, Previous, Next},
};

const Tile EfisSetupTiles[] = {
    {"ALTITUDE", "SETUP", AltitudeIcon, nullptr, nullptr, ShowAltitudeSetupPage},
    {"ASI", "SETUP", AsiIcon, nullptr, nullptr, ShowAsiSetupPage},
    {"VSI", "SETUP", VsiIcon, nullptr, nullptr, ShowVsiSetupPage},
    {"VOLTS", "SETUP", VoltsIcon, nullptr, nullptr, ShowVoltsSetupPage},
    {"OAT", "SETUP", OatIcon, nullptr, nullptr, ShowOatSetupPage},
};

// Five tiles fit one screen: no arrows, and keys 4 and 5 leave the cursor where it is.
const TileScreen EfisSetupScreens[] = {
    {"", "EFIS SETUP", 0, false, NoKey, NoKey},
};

const Tile EmsSetupTiles[] = {
    {"RPM 1", "SETUP", RpmIcon, nullptr, nullptr, ShowRpm1SetupPage},
    {"RPM 2", "SETUP", RpmIcon, nullptr, nullptr, ShowRpm2SetupPage},
    {"EGT", "SETUP", nullptr, DrawEgtTile, nullptr, ShowEgtSetupPage},
    {"CHT", "SETUP", nullptr, DrawChtTile, nullptr, ShowChtSetupPage},
    {"FUEL", "SETUP", FuelIcon, nullptr, nullptr, ShowFuelSetupPage},
    {"MANIFOLD", "PRESSURE", ManifoldIcon, nullptr, nullptr, ShowMapSetupPage},
    {"OIL", "TEMP", AnalogIcon, nullptr, SelectOilTemp, ShowAnalogChannelSetupPage},
    {"OIL", "PRESSURE", AnalogIcon, nullptr, SelectOilPressure, ShowAnalogChannelSetupPage},
    // With an engine control unit the first auxiliary input reads its coolant.
    {"ANALOG", "AUX 1", AnalogIcon, nullptr, SelectAux1, ShowAnalogChannelSetupPage, "COOLANT",
     "TEMP"},
    {"ANALOG", "AUX 2", AnalogIcon, nullptr, SelectAux2, ShowAnalogChannelSetupPage},
    {"CURRENT", "SETUP", VoltsIcon, nullptr, SelectCurrentSetup, ShowCurrentSetupPage},
    {"ROTAX", "912iS", nullptr, DrawRotaxTile, nullptr, ShowEngineEcuPage},
};

// Key 5 turns the two screens over both ways.
const TileScreen EmsSetupScreens[] = {
    {"EMS SETUP", "PAGE 1", 0, true, NoKey, Next},
    {"EMS SETUP", "PAGE 2", 314, false, NoKey, Previous},
};

// MAIN MENU has no BACK, so its key 2 does nothing.
const TileMenu MainMenu = MakeTileMenu(MainMenuTiles, MainMenuScreens, 0, false, ShowMainMenuPage);
const TileMenu EfisSetupMenu =
    MakeTileMenu(EfisSetupTiles, EfisSetupScreens, 1, true, ShowEfisSetupMenuPage);
const TileMenu EmsSetupMenu =
    MakeTileMenu(EmsSetupTiles, EmsSetupScreens, 1, true, ShowEmsSetupMenuPage);

// Searched in this order for the tile of a page.
const TileMenu* const TileMenus[] = {&MainMenu, &EfisSetupMenu, &EmsSetupMenu};

const char* TileLine1(const Tile& tile) {
  return EcuPresent != 0 && tile.ecuLine1 ? tile.ecuLine1 : tile.line1;
}

const char* TileLine2(const Tile& tile) {
  return EcuPresent != 0 && tile.ecuLine2 ? tile.ecuLine2 : tile.line2;
}

// The tile that key 4 or key 5 moves to from `screen`, or the cursor as it is.
uint8_t TileOfScreenKey(const TileMenu& menu, uint8_t screen, ScreenKey key) {
  // The same ceiling division as MakeTileMenu: 17 tiles give 3 screens.
  const uint8_t screens =
      static_cast<uint8_t>((menu.tileCount + TilesPerScreen - 1) / TilesPerScreen);
  switch (key) {
  case ScreenKey::PreviousScreen: {
    // Moving back from screen 0 wraps to the last screen; the target is that screen's last tile,
    // clipped when the screen is partial: MAIN MENU from screen 0 gives before = 2, last = 23,
    // clipped to tile 16.
    const uint8_t before = static_cast<uint8_t>(screen == 0 ? screens - 1 : screen - 1);
    const int last = (before + 1) * TilesPerScreen - 1;
    return static_cast<uint8_t>(last < menu.tileCount ? last : menu.tileCount - 1);
  }
  case ScreenKey::NextScreen:
    // From the last screen this wraps to tile 0; on EMS SETUP screen 0 it gives tile 8, and key 5
    // of screen 1 (Previous) gives tile 7.
    return static_cast<uint8_t>(screen + 1 < screens ? (screen + 1) * TilesPerScreen : 0);
  case ScreenKey::None:
    break;
  }
  // ScreenKey::None keeps the cursor.
  return ListCursor;
}

void DrawTileMenu(const TileMenu& menu, uint8_t cursor) {
  // The cursor must be below tileCount, which RunTileMenu ensures before drawing.
  const uint8_t screen = cursor / TilesPerScreen;
  const TileScreen& s = menu.screens[screen];
  DrawPageHeader(s.group, s.title);
  const uint8_t first = static_cast<uint8_t>(screen * TilesPerScreen);
  // A partial last screen stops at tileCount: MAIN MENU page 3 draws only tile 16.
  for (uint8_t tile = first; tile < menu.tileCount && tile < first + TilesPerScreen; ++tile) {
    const uint8_t place = tile % TilesPerScreen;
    const uint16_t column = place % 4;
    const bool lower = place >= 4;
    const Tile& t = menu.tiles[tile];
    // Pictures start at x = 23 + 128 * column, y 54 (upper) or 153 (lower); labels at x = 48 + 128
    // * column, y 107/122 or 205/220.
    if (t.picture) DrawImage(static_cast<uint16_t>(23 + 128 * column), lower ? 153 : 54, t.picture);
    if (t.draw) t.draw();
    const uint16_t x = static_cast<uint16_t>(48 + 128 * column);
    DrawText(x, lower ? 205 : 107, TileLine1(t), 8, 0, ColourWhite);
    DrawText(x, lower ? 220 : 122, TileLine2(t), 8, 0, ColourWhite);
  }
  // The highlight uses the place within the screen, 0-7, not the tile index.
  DrawMenuTileHighlight(cursor % TilesPerScreen);
  if (s.leftArrowX) DrawLeftArrow(s.leftArrowX);
  if (s.rightArrow) DrawRightArrow();
  DrawSoftKeyBar(menu.softKeyFlags);
}

void OpenTile(const Tile& tile) {
  // Runs first so the selection is made before the page's first pass, which comes on a later pass
  // through CurrentPage.
  if (tile.before) tile.before();
  CurrentPage = tile.opens;
  // The list and edit state are shared by all pages, so they are reset here to start the new page
  // at its top.
  EditStep = 1;
  ListScroll = 0;
  ListCursor = 0;
  EditMode = 0;
}

void RunTileMenu(const TileMenu& menu) {
  // ListCursor is shared page state and may be left over from a page with more entries; out of
  // range it falls back to tile 0.
  if (ListCursor >= menu.tileCount) ListCursor = 0;
  // Taken before the key, so keys 4 and 5 move relative to the screen just drawn.
  const uint8_t screen = ListCursor / TilesPerScreen;
  DrawTileMenu(menu, ListCursor);
  switch (TakeKey()) {
  case KeySoft1:
    GoHome();
    break;
  case KeySoft2:
    // Finds the tile in MAIN MENU that opens this menu: EFIS SETUP returns to tile 3, EMS SETUP to
    // tile 4.
    if (menu.hasBack) BackToMenuTile(menu.page, 0);
    break;
  case KeySoft4:
    ListCursor = TileOfScreenKey(menu, screen, menu.screens[screen].key4);
    break;
  case KeySoft5:
    ListCursor = TileOfScreenKey(menu, screen, menu.screens[screen].key5);
    break;
  case KeyPush:
    OpenTile(menu.tiles[ListCursor]);
    break;
  case KeyPlus:
    // Crosses screens and wraps: on MAIN MENU, 7 goes to 8 (page 2) and 16 goes to 0.
    ListCursor = ListCursor + 1 >= menu.tileCount ? 0 : static_cast<uint8_t>(ListCursor + 1);
    break;
  case KeyMinus:
    // Tile 0 wraps to the last tile, tileCount - 1.
    ListCursor = ListCursor == 0 ? static_cast<uint8_t>(menu.tileCount - 1)
                                 : static_cast<uint8_t>(ListCursor - 1);
    break;
  default:
    break;
  }
}

} // namespace

void ShowMainMenuPage() {
  RunTileMenu(MainMenu);
}
void ShowEfisSetupMenuPage() {
  RunTileMenu(EfisSetupMenu);
}
void ShowEmsSetupMenuPage() {
  RunTileMenu(EmsSetupMenu);
}

void GoMainMenu(uint8_t tile) {
  // The tile index is not checked here; an out-of-range value is reset to 0 by RunTileMenu.
  ListCursor = tile;
  CurrentPage = ShowMainMenuPage;
  EditStep = 1;
  EditMode = 0;
}

MenuTile FindMenuTile(PageFunction page, uint8_t nth) {
  for (const TileMenu* menu : TileMenus) {
    uint8_t seen = 0;
    // seen restarts in each menu and counts only matching tiles; the post-increment compares the
    // old count, so for ShowAnalogChannelSetupPage in EMS SETUP, nth 0 to 3 give tiles 6 to 9.
    for (uint8_t tile = 0; tile < menu->tileCount; ++tile)
      if (menu->tiles[tile].opens == page && seen++ == nth) return {menu->page, tile};
  }
  // Null menu: no tile opens the page.
  return {nullptr, 0};
}

void BackToMenuTile(PageFunction page, uint8_t nth) {
  const MenuTile place = FindMenuTile(page, nth);
  if (place.menu == nullptr) return;
  // MAIN MENU goes through GoMainMenu, which also sets EditStep to 1; the setup menus only set the
  // cursor and page and leave EditStep as it is.
  if (place.menu == ShowMainMenuPage) {
    GoMainMenu(place.tile);
  } else {
    ListCursor = place.tile;
    CurrentPage = place.menu;
    EditMode = 0;
  }
}
