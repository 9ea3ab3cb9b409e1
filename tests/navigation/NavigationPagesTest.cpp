// The navigation pages from power-on, driven by keys on card folders made in each test:
// waypoints, the type filter, GOTO/NEAREST and SEARCH, routes and flying them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "NavFixture.h"
#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/CardFiles.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/Text.h"
#include "instrument/NavigationMaths.h"
#include "navigation/ActiveRoute.h"
#include "navigation/NavListRows.h"
#include "navigation/NearestPages.h"
#include "navigation/RouteFiles.h"
#include "navigation/RoutePages.h"
#include "navigation/WaypointPages.h"
#include "screens/CoordinateFormats.h"
#include "support/CardFaults.h"
#include "support/PageWalk.h"

namespace {

class NavigationPagesTest : public InstrumentTest {
protected:
  // Powers on at a position (thousandths of a degree on the GPS bars).
  void PowerOnAt(int32_t latitude, int32_t longitude) {
    core.ScrollBarChange(39, latitude);
    core.ScrollBarChange(40, longitude);
    PowerOn();
    Pass();
  }
  // MAIN MENU on the tile of `page`, then the push.
  void OpenMainMenuTile(PageFunction page) {
    GoMainMenu(TileOf(page));
    Pass();
    Key(6);
  }
  ::testing::AssertionResult ShowsText(uint16_t x, uint16_t y, const char* text, uint8_t size,
                                       uint8_t align, uint8_t colour) {
    return Shows([&] { DrawText(x, y, text, size, align, colour); });
  }
  std::vector<TWaypointRecord> UserFile() { return ParseRecords(card.Read("WAYPOINT.NVB")); }
};

TEST_F(NavigationPagesTest, NewWaypointAppendsTheRecordOfThePresentPosition) {
  PowerOnAt(47500, -8250);
  OpenMainMenuTile(ShowWaypointSetupPage);
  ASSERT_EQ(CurrentPage, ShowWaypointSetupPage);
  Key(6); // NEW WAYPOINT
  ASSERT_EQ(CurrentPage, ShowWaypointEditorPage);
  Pass();
  EXPECT_TRUE(ShowsText(100, 68, "SHORT NAME: ", 8, 1, 15));
  Key(3); // SAVE
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  const std::string bytes = card.Read("WAYPOINT.NVB");
  ASSERT_EQ(bytes.size(), 48u);
  TWaypointRecord expected{};
  expected.Latitude = 47 * 180000 + 90000;
  expected.Longitude = -(8 * 180000 + 45000);
  expected.Elevation = 1000 + Gps.AltitudeFt;
  expected.ShortNameLength = 3;
  std::memcpy(expected.ShortName, "WPT", 3);
  expected.LongNameLength = 8;
  std::memcpy(expected.LongName, "WAYPOINT", 8);
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(&expected), 48));
  Key(1);
  EXPECT_EQ(CurrentPage, ShowWaypointSetupPage);
}

TEST_F(NavigationPagesTest, AnEditRoundTripsInEveryPositionFormat) {
  struct {
    uint8_t format;
    int32_t latitude, longitude;
    int32_t latitudeAfter; // with the second degree digit stepped up
  } cases[] = {
      {0, 8551500, -1486500, 8551500 + 180000},
      {1, 8551500, -1486500, 8551500 + 180000},
      {2, 8550000, -1485000, 8550000 + 180000},
  };
  PowerOnAt(47000, 8000);
  for (auto& c : cases) {
    Settings.PositionFormat = c.format;
    auto records = std::vector<TWaypointRecord>{Waypoint(1, 1, "A"), Waypoint(2, 2, "B")};
    records[1].Latitude = c.latitude;
    records[1].Longitude = c.longitude;
    records[1].Elevation = 4321;
    card.Write("WAYPOINT.NVB", RecordBytes(records));
    const std::string before = card.Read("WAYPOINT.NVB");
    CurrentPage = ShowWaypointSetupPage;
    ListCursor = 1;
    Key(6); // EDIT WAYPOINT: the list
    ASSERT_EQ(CurrentPage, ShowWaypointListPage);
    Keys({7, 6}); // the second record into the editor
    ASSERT_EQ(CurrentPage, ShowWaypointEditorPage);
    Key(3); // SAVE without a change
    EXPECT_EQ(card.Read("WAYPOINT.NVB"), before) << int(c.format);

    CurrentPage = ShowWaypointSetupPage;
    ListCursor = 1;
    Keys({6, 7, 6});
    Keys({7, 7, 7, 6, 6, 6, 7}); // LATITUDE: edit, to position 2, "+"
    Key(3);
    const auto after = UserFile();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].Latitude, c.latitudeAfter) << int(c.format);
    EXPECT_EQ(after[1].Longitude, c.longitude) << int(c.format);
    EXPECT_EQ(after[1].Elevation, 4321);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0]), 48), before.substr(0, 48));
  }
}

TEST_F(NavigationPagesTest, DeleteThroughTheTypeFilter) {
  auto records = std::vector<TWaypointRecord>{Waypoint(1, 1, "W0"), Waypoint(1, 1, "AP1", 1),
                                              Waypoint(1, 1, "W2"), Waypoint(1, 1, "AP3", 2),
                                              Waypoint(1, 1, "W4")};
  card.Write("WAYPOINT.NVB", RecordBytes(records));
  PowerOnAt(1000, 1000);
  OpenMainMenuTile(ShowWaypointSetupPage);
  ListCursor = 4;
  Key(6); // WAYPOINT DISPLAY TYPES
  ASSERT_EQ(CurrentPage, ShowWaypointTypeFilterPage);
  Keys({6, 7, 6}); // AIRPORTS: HIDE
  EXPECT_EQ(Settings.ShowAirports, 0);
  Key(2);
  ASSERT_EQ(CurrentPage, ShowWaypointSetupPage);
  EXPECT_EQ(ListCursor, 4);
  ListCursor = 3;
  Key(6); // DELETE WAYPOINT
  ASSERT_EQ(CurrentPage, ShowWaypointListPage);
  EXPECT_EQ(WaypointCount, 3u);
  Pass();
  EXPECT_TRUE(ShowsText(220, 10, "3", 10, 0, 15));
  // File records 0 to 2 are listed; the third is selected and deleted.
  Keys({7, 7});
  Pass();
  EXPECT_TRUE(ShowsText(0, 50 + 36, "W2", 8, 1, 247));
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(Idents(UserFile()), (std::vector<std::string>{"W0", "AP1", "AP3", "W4"}));
  EXPECT_FALSE(card.Exists("TEMP.NVB"));
  Key(1);
  EXPECT_EQ(CurrentPage, ShowWaypointSetupPage);
  EXPECT_EQ(ListCursor, 3);
}

TEST_F(NavigationPagesTest, APushOnALongFileActsOnTheRecordShown) {
  std::vector<TWaypointRecord> records;
  for (int i = 0; i < 70000; ++i) records.push_back(Waypoint(1, 1, std::to_string(i)));
  card.Write("WAYPOINT.NVB", RecordBytes(records));
  PowerOnAt(1000, 1000);
  CurrentPage = ShowWaypointSetupPage;
  ListCursor = 1;
  Key(6); // EDIT WAYPOINT
  ASSERT_EQ(CurrentPage, ShowWaypointListPage);
  EXPECT_EQ(WaypointCount, 70000u);
  // The list ends at the last entry its 16-bit cursor can reach.
  LongListCursor = 65530;
  LoadWaypointWindow(LongListWindowStart(LongListCursor));
  Keys({4, 4});
  EXPECT_EQ(LongListCursor, 65534);
  Pass();
  EXPECT_TRUE(ShowsText(0, 50 + 18 * 10, "65534", 8, 1, 247));
  Key(6);
  ASSERT_EQ(CurrentPage, ShowWaypointEditorPage);
  EXPECT_EQ(EditRecordIndex, 65534u);
  EXPECT_STREQ(ShortNameEdit, "65534 ");
}

TEST_F(NavigationPagesTest, NearestListsTheHundredNearestInOrderAndGotoFliesToOne) {
  std::vector<TWaypointRecord> airports;
  for (int i = 0; i < 120; ++i)
    airports.push_back(Waypoint(47 + 0.01 * (i + 1), 8, 'D' + std::to_string(i), 1));
  airports.push_back(Waypoint(47.005, 8, "EQ1", 1)); // equal to the user waypoint below
  card.Write("NAVIDATA.NVB", BuildNavDatabase(airports));
  card.Write("WAYPOINT.NVB", RecordBytes({Waypoint(47.005, 8, "USR")}));
  PowerOnAt(47000, 8000);
  Key(2);
  ASSERT_EQ(CurrentPage, ShowNearestPage);
  EXPECT_EQ(NearestCount, 100u);
  Pass();
  EXPECT_TRUE(ShowsText(30, 50, "EQ1", 8, 1, 247));
  EXPECT_TRUE(ShowsText(0, 68, "W", 8, 1, 15)); // the user waypoint after the database's
  EXPECT_TRUE(ShowsText(30, 68, "USR", 8, 1, 15));
  EXPECT_TRUE(ShowsText(0, 86, "N", 8, 1, 15));
  EXPECT_TRUE(ShowsText(30, 86, "D0", 8, 1, 15));
  EXPECT_TRUE(ShowsText(186, 254, "SEARCH", 8, 0, 15));
  // PG DN twice and "-": the window follows the cursor.
  Keys({4, 4});
  EXPECT_EQ(LongListCursor, 22);
  Pass();
  EXPECT_TRUE(ShowsText(30, 50 + 18 * 10, "D20", 8, 1, 247));
  Key(6); // GOTO D20
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(NavActive, 1);
  EXPECT_STREQ(TargetName, "D20");
  EXPECT_EQ(NavDbOpen, 0);
  EXPECT_EQ(WaypointFileOpen, 0);
  Pass();
  const float lat = static_cast<float>(airports[20].Latitude) / 180000.0f;
  EXPECT_EQ(TargetDistance, TruncateKm(ComputeGreatCircleKm(Gps.Latitude, Gps.Longitude, lat, 8)));
  EXPECT_EQ(TargetDistance, 23u);
  EXPECT_EQ(TargetBearing, ComputeInitialBearing(Gps.Latitude, Gps.Longitude, lat, 8));

  // CANCEL is offered and acts while the destination is active.
  Key(2);
  Pass();
  EXPECT_TRUE(ShowsText(112, 254, "CANCEL", 8, 0, 15));
  Key(2);
  EXPECT_EQ(NavActive, 0);
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

TEST_F(NavigationPagesTest, NearestAcrossTheDateLine) {
  card.Write("NAVIDATA.NVB", BuildNavDatabase({Waypoint(-17.7, -179.8, "WEST", 1),
                                               Waypoint(-17.7, 179.8, "EAST", 1),
                                               Waypoint(-17.7, 176.0, "FAR", 1)}));
  PowerOnAt(-17700, 179500);
  Key(2);
  Pass();
  EXPECT_EQ(NearestCount, 2u);
  EXPECT_TRUE(ShowsText(30, 50, "EAST", 8, 1, 247));
  EXPECT_TRUE(ShowsText(30, 68, "WEST", 8, 1, 15));
}

TEST_F(NavigationPagesTest, SearchByOneLetterAndGotoAResult) {
  card.Write("NAVIDATA.NVB",
             BuildNavDatabase({Waypoint(47, 8, "LSZH", 1), Waypoint(40, -74, "KJFK", 1),
                               Waypoint(34, -118, "KLAX", 1), Waypoint(51, 0, "EGLL", 1)}));
  PowerOnAt(47000, 8000);
  Key(2);
  Key(3); // SEARCH
  ASSERT_EQ(CurrentPage, ShowWaypointSearchPage);
  Pass();
  EXPECT_TRUE(ShowsText(240, 140, "SEARCHING...", 20, 0, 15));
  Pass();
  EXPECT_EQ(SearchResultCount, 0u); // "A"
  EXPECT_TRUE(ShowsText(150, 45, "A", 20, 0, 247));
  EXPECT_TRUE(ShowsText(184, 45, "?", 20, 0, 15));
  for (int i = 0; i < 10; ++i) Key(7); // "A" + 10 = "K"
  Pass(2);
  EXPECT_EQ(SearchResultCount, 2u);
  EXPECT_TRUE(ShowsText(30, 90, "KLAX", 8, 1, 247)); // tile order: west first
  EXPECT_TRUE(ShowsText(30, 108, "KJFK", 8, 1, 15));
  Key(3); // LIST
  Keys({7, 6});
  EXPECT_STREQ(TargetName, "KJFK");
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

TEST_F(NavigationPagesTest, RouteCreatedRenamedFilledShortenedViewedAndFlown) {
  card.Write("NAVIDATA.NVB",
             BuildNavDatabase({Waypoint(47.1, 8, "DB1", 1), Waypoint(47.3, 8, "DB2", 1)}));
  card.Write("WAYPOINT.NVB", RecordBytes({Waypoint(47.2, 8, "USR")}));
  card.Write("TAKEN.RUX", "");
  card.Write("temp.rux", ""); // never listed
  PowerOnAt(47000, 8000);
  OpenMainMenuTile(ShowRouteSetupPage);
  ASSERT_EQ(CurrentPage, ShowRouteSetupPage);
  Key(6); // NEW ROUTE with ROUTE000
  ASSERT_EQ(CurrentPage, ShowNewRoutePage);
  Key(3);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_TRUE(card.Exists("ROUTE000.RUX"));
  Key(1);

  // EDIT ROUTE NAME: ROUTE000 onto TAKEN is refused, then renamed to ROUTE001.
  ListCursor = 4;
  Key(6);
  ASSERT_EQ(CurrentPage, ShowRouteChooserPage);
  Pass();
  EXPECT_TRUE(ShowsText(175, 104, "ROUTE000.RUX", 8, 1, 247));
  EXPECT_TRUE(ShowsText(175, 122, "TAKEN.RUX", 8, 1, 15));
  EXPECT_EQ(RouteFileCount, 2);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEditRouteNamePage);
  std::memcpy(RouteNameEdit, "TAKEN\0\0\0", 9);
  Key(3);
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  EXPECT_TRUE(card.Exists("ROUTE000.RUX"));
  Key(1);
  ASSERT_EQ(CurrentPage, ShowRouteSetupPage);
  Keys({6, 6}); // chooser, ROUTE000
  ListCursor = 7;
  Keys({7, 3}); // the last cell 0 -> 1, SAVE
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_TRUE(card.Exists("ROUTE001.RUX"));
  Key(1);

  // ADD/INSERT: the first waypoint (database), then the user waypoint after it, then
  // another database waypoint after the first.
  auto add = [&](int nearestRow, int position) {
    CurrentPage = ShowRouteSetupPage;
    ListCursor = 1;
    Keys({6, 6}); // chooser, ROUTE001
    ASSERT_EQ(CurrentPage, ShowNearestPage);
    for (int i = 0; i < nearestRow; ++i) Key(7);
    Key(6);
    if (position >= 0) {
      ASSERT_EQ(CurrentPage, ShowRouteWaypointListPage);
      for (int i = 0; i < position; ++i) Key(7);
      Key(6);
    }
    ASSERT_EQ(CurrentPage, ShowMessageDonePage);
    Key(1);
  };
  add(0, -1); // DB1, the nearest
  add(1, 0);  // USR after DB1
  add(2, 0);  // DB2 after DB1
  auto route = ParseRecords(card.Read("ROUTE001.RUX"));
  EXPECT_EQ(Idents(route), (std::vector<std::string>{"DB1", "DB2", "USR"}));
  EXPECT_EQ(route[0].Type, 1);
  EXPECT_EQ(route[1].Type, 1);
  EXPECT_EQ(route[2].Type, 0);

  // VIEW: total and legs.
  CurrentPage = ShowRouteSetupPage;
  ListCursor = 3;
  Keys({6, 6});
  ASSERT_EQ(CurrentPage, ShowRouteWaypointListPage);
  Pass();
  const uint32_t leg1 = RouteLegKm(route[0], route[1]), leg2 = RouteLegKm(route[1], route[2]);
  char text[16];
  std::snprintf(text, sizeof text, "%usm", ConvertDistanceKm(leg1 + leg2));
  EXPECT_TRUE(ShowsText(180, 20, text, 8, 1, 15));
  std::snprintf(text, sizeof text, "%usm", ConvertDistanceKm(leg2));
  EXPECT_TRUE(ShowsText(400, 40 + 36, text, 8, 1, 15));
  EXPECT_TRUE(ShowsText(30, 50, "DB1", 8, 1, 247));
  Key(2);

  // REMOVE the second.
  ListCursor = 2;
  Keys({6, 6, 7, 6});
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(Idents(ParseRecords(card.Read("ROUTE001.RUX"))),
            (std::vector<std::string>{"DB1", "USR"}));
  EXPECT_FALSE(card.Exists("TEMP.RUX"));
  GoHome();
  Pass();

  // START ROUTE in reverse from the home page; ACTIVE ROUTE shows the active waypoint.
  Key(3);
  Pass();
  ASSERT_EQ(CurrentPage, ShowRouteChooserPage);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowStartRoutePage);
  Keys({7, 6});
  EXPECT_EQ(RouteActive, 1);
  EXPECT_STREQ(TargetName, "USR");
  EXPECT_EQ(ActiveLeg, 1u);
  Key(3);
  ASSERT_EQ(CurrentPage, ShowActiveRoutePage);
  Pass();
  EXPECT_TRUE(ShowsText(10, 90, "ACTIVE WAYPOINT : USR", 10, 1, 15));
  Key(6); // the first row becomes the destination
  EXPECT_STREQ(TargetName, "DB1");
  EXPECT_EQ(CurrentPage, ShowHomePage);
  Key(3);
  Key(2); // CANCEL
  EXPECT_EQ(RouteActive, 0);
  EXPECT_EQ(NavActive, 0);
}

TEST_F(NavigationPagesTest, WithoutTheCardThePagesAskForItOrStayAway) {
  PowerOnAt(47000, 8000);
  core.SetCheckBox(3, false);
  Pass();
  Key(2);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  Key(3);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  CurrentPage = ShowWaypointSetupPage;
  Key(6);
  EXPECT_EQ(CurrentPage, ShowInsertCardPage);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowWaypointSetupPage);
  CurrentPage = ShowRouteSetupPage;
  ListCursor = 3;
  Key(6);
  EXPECT_EQ(CurrentPage, ShowInsertCardPage);

  // The card checked but its folder missing: empty lists and "NO ROUTES".
  core.SetCheckBox(3, true);
  card.RemoveCard();
  GoHome();
  Pass();
  Key(2);
  ASSERT_EQ(CurrentPage, ShowNearestPage);
  EXPECT_EQ(NearestCount, 0u);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowNearestPage);
  Key(1);
  Key(3);
  Pass();
  EXPECT_EQ(CurrentPage, ShowNoRoutesPage);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
  CurrentPage = ShowWaypointSetupPage;
  ListCursor = 1;
  Key(6);
  EXPECT_EQ(CurrentPage, ShowWaypointSetupPage);
}

} // namespace

namespace {

TEST_F(NavigationPagesTest, TheSampleCardFliesFromZurich) {
  for (const char* name : {"NAVIDATA.NVB", "WAYPOINT.NVB", "ALPS.RUX"}) {
    std::ifstream in(std::string(PELORA_SOURCE_DIR) + "/card/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    card.Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  PowerOnAt(47460, 8550);
  Key(2);
  ASSERT_EQ(CurrentPage, ShowNearestPage);
  EXPECT_EQ(NearestCount, 100u);
  Pass();
  EXPECT_TRUE(ShowsText(30, 50, "LSZH", 8, 1, 247));
  Key(6);
  EXPECT_STREQ(TargetName, "LSZH");
  EXPECT_EQ(NavActive, 1);

  Key(3); // START ROUTE: ALPS.RUX
  Pass();
  ASSERT_EQ(CurrentPage, ShowRouteChooserPage);
  Keys({6, 6});
  EXPECT_EQ(RouteActive, 1);
  EXPECT_STREQ(TargetName, "LSZH");
  EXPECT_EQ(RouteCount, 4u);
}

} // namespace

namespace {

TEST_F(NavigationPagesTest, EditorAndSetupStepsAtTheirLimits) {
  PowerOnAt(47000, 8000);
  // WAYPOINT MESSAGE ALERT: 95 + 10 wraps to 1, 5 - 10 to 100.
  CurrentPage = ShowWaypointSetupPage;
  ListCursor = 5;
  Settings.WaypointAlertDistance = 95;
  Keys({3, 6, 7});
  EXPECT_EQ(EditStep, 10);
  EXPECT_EQ(Settings.WaypointAlertDistance, 1);
  Settings.WaypointAlertDistance = 5;
  Key(8);
  EXPECT_EQ(Settings.WaypointAlertDistance, 100);
  Keys({6, 3});

  // The editor: altitude 99995 + 10 gives -1000; the latitude's push skips separators.
  Settings.PositionFormat = 0;
  EditStep = 1;
  ListCursor = 0;
  Key(6); // NEW WAYPOINT
  ASSERT_EQ(CurrentPage, ShowWaypointEditorPage);
  AltitudeEdit = 99995;
  Key(8); // row 5
  EXPECT_EQ(ListCursor, 5);
  Keys({4, 6, 7}); // X10, edit, +
  EXPECT_EQ(AltitudeEdit, -1000);
  Key(6);
  ListCursor = 3;
  Keys({6, 6, 6}); // editing from position 0, then 1 and 2
  EXPECT_EQ(CharPos, 2);
  Key(6);
  EXPECT_EQ(CharPos, 4); // from position 2 the push goes to 4
  for (int i = 0; i < 4; ++i) Key(6);
  EXPECT_EQ(CharPos, 9);
  Key(6);
  EXPECT_EQ(EditMode, 0); // at position 9 the push ends the editing
  EXPECT_EQ(CharPos, 0);

  // VIEW: the push starts no editing and SAVE does nothing.
  WaypointMode = WaypointView;
  Keys({6, 3});
  EXPECT_EQ(EditMode, 0);
  EXPECT_EQ(CurrentPage, ShowWaypointEditorPage);
  EXPECT_FALSE(card.Exists("WAYPOINT.NVB"));
}

} // namespace

namespace {

TEST_F(NavigationPagesTest, RouteNamesPassOverCharactersNoFileNameHolds) {
  card.Write("AB.RUX", "");
  PowerOnAt(47000, 8000);
  CurrentPage = ShowRouteSetupPage;
  ListCursor = 4;
  Keys({6, 6}); // EDIT ROUTE NAME of AB.RUX
  ASSERT_EQ(CurrentPage, ShowEditRouteNamePage);
  EXPECT_STREQ(RouteNameEdit, "AB000000");
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(130, 160, "A", 20, 0, 247); }));
  struct {
    char from;
    int key;
    char to;
  } steps[] = {{'-', 7, '0'}, {'@', 8, '='}, {'~', 7, ' '}, {' ', 8, '~'}, {')', 7, '+'}};
  for (auto& s : steps) {
    RouteNameEdit[0] = s.from;
    ListCursor = 0;
    Key(s.key);
    EXPECT_EQ(RouteNameEdit[0], s.to) << s.from;
  }
}

} // namespace

namespace {

TEST_F(NavigationPagesTest, MarkWaypointFromTheQuickMenu) {
  PowerOnAt(46500, 7250);
  Keys({6, 7}); // the quick menu opens on EXIT; MARK WAYPT is above it
  Key(6);
  ASSERT_EQ(CurrentPage, ShowWaypointEditorPage);
  EXPECT_EQ(WaypointMode, WaypointMark);
  Pass();
  EXPECT_TRUE(ShowsText(100, 68, "SHORT NAME: ", 8, 1, 15));
  Key(2); // no BACK in MARK
  EXPECT_EQ(CurrentPage, ShowWaypointEditorPage);
  Key(3); // SAVE
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(PopupBCountdown, 0);
  const auto records = UserFile();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Ident(records[0]), "WPT");
  EXPECT_EQ(records[0].Latitude, 46 * 180000 + 90000);
  EXPECT_EQ(records[0].Longitude, 7 * 180000 + 45000);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);

  core.SetCheckBox(3, false);
  Pass();
  Keys({6, 7, 6});
  EXPECT_EQ(CurrentPage, ShowInsertCardPage);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

} // namespace

namespace {

// Every page that writes the card ends on FILE ERROR when the write fails, in place of
// DONE and returning where DONE returns, and the file stays as it was.
TEST_F(NavigationPagesTest, AFailedWriteShowsFileErrorAndReturnsAsDoneWould) {
  const std::string user = RecordBytes({Waypoint(47.01, 8, "U0"), Waypoint(47.02, 8, "U1")});
  const std::string route = RecordBytes({Waypoint(47.1, 8, "R0"), Waypoint(47.2, 8, "R1")});
  struct Case {
    const char* what;
    const char* file;   // the card file that stays as it was
    PageFunction start; // the page the keys begin on, with its cursor
    uint8_t cursor;
    std::vector<int> keys; // up to the page that writes
    int write;             // the key that writes
    PageFunction back;     // where the message returns, and its cursor
    int backCursor;        // -1: not checked
  } cases[] = {
      {"NEW WAYPOINT", "WAYPOINT.NVB", ShowWaypointSetupPage, 0, {6}, 3, ShowWaypointSetupPage, 0},
      {"EDIT WAYPOINT",
       "WAYPOINT.NVB",
       ShowWaypointSetupPage,
       1,
       {6, 7, 6},
       3,
       ShowWaypointSetupPage,
       1},
      {"DELETE WAYPOINT",
       "WAYPOINT.NVB",
       ShowWaypointSetupPage,
       3,
       {6},
       6,
       ShowWaypointSetupPage,
       3},
      {"MARK WAYPT", "WAYPOINT.NVB", ShowHomePage, 0, {6, 7, 6}, 3, ShowHomePage, -1},
      {"the first waypoint of a route",
       "A.RUX",
       ShowRouteSetupPage,
       1,
       {6, 6},
       6,
       ShowRouteSetupPage,
       1},
      {"ADD/INSERT", "R.RUX", ShowRouteSetupPage, 1, {6, 7, 6, 6}, 6, ShowRouteSetupPage, 1},
      {"REMOVE", "R.RUX", ShowRouteSetupPage, 2, {6, 7, 6}, 6, ShowRouteSetupPage, 2},
  };
  PowerOnAt(47000, 8000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    card.Write("WAYPOINT.NVB", user);
    card.Write("A.RUX", "");
    card.Write("R.RUX", route);
    const std::string before = card.Read(c.file);
    GoHome();
    Pass();
    CurrentPage = c.start;
    ListCursor = c.cursor;
    for (int key : c.keys) Key(key);
    CardSetWriteLimitForTest(0);
    Key(c.write);
    CardSetWriteLimitForTest(-1);
    ASSERT_EQ(CurrentPage, ShowFileErrorPage);
    EXPECT_EQ(card.Read(c.file), before);
    EXPECT_FALSE(card.Exists("TEMP.NVB"));
    EXPECT_FALSE(card.Exists("TEMP.RUX"));
    Pass();
    EXPECT_TRUE(Shows([] { DrawText(260, 120, "FILE ERROR", 20, 0, 15); }));
    Key(5);
    EXPECT_EQ(CurrentPage, c.back);
    if (c.backCursor >= 0) {
      EXPECT_EQ(ListCursor, c.backCursor);
    }
  }

  // NEW ROUTE onto a name that a folder holds.
  std::filesystem::create_directory(card.Path("ROUTE000.RUX"));
  CurrentPage = ShowRouteSetupPage;
  ListCursor = 0;
  Keys({6, 3});
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowRouteSetupPage);
  EXPECT_EQ(ListCursor, 0);
}

// A waypoint file whose last record was cut short (power lost in a write): NEW and MARK
// save right after the last whole record, so the waypoint lists as it was saved, and the
// short tail goes; a save that fails keeps the file, tail and all. A whole file is
// appended in place.
TEST_F(NavigationPagesTest, NewAndMarkOnATornFileSaveAfterTheLastWholeRecord) {
  const std::string records = RecordBytes({Waypoint(47.01, 8, "U0"), Waypoint(47.02, 8, "U1"),
                                           Waypoint(47.03, 8, "U2"), Waypoint(47.04, 8, "U3")});
  const struct {
    const char* what;
    std::string whole, tail;
  } files[] = {
      {"1 byte", "", "x"},
      {"47 bytes", "", records.substr(0, 47)},
      {"4 records and 8 bytes", records, records.substr(0, 8)},
  };
  struct Road {
    const char* what;
    PageFunction start; // with the cursor on 0
    std::vector<int> keys;
  };
  const Road roads[] = {{"NEW WAYPOINT", ShowWaypointSetupPage, {6}},
                        {"MARK WAYPT", ShowHomePage, {6, 7, 6}}};
  const auto save = [&](const Road& road) {
    GoHome();
    Pass();
    CurrentPage = road.start;
    ListCursor = 0;
    for (int key : road.keys) Key(key);
    Key(3); // SAVE
  };
  // The file's inode: a rewrite through TEMP.NVB renames a new file into its place.
  const auto inode = [&] {
    struct stat st {};
    return stat(card.Path("WAYPOINT.NVB").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  PowerOnAt(47500, -8250);
  char latitude[CoordinateTextSize], longitude[CoordinateTextSize];
  FormatLatitude(Gps.Latitude, latitude);
  FormatLongitude(Gps.Longitude, longitude);
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    // The record a save on a whole file writes, in place.
    card.Write("WAYPOINT.NVB", records);
    const ino_t before = inode();
    save(road);
    ASSERT_EQ(CurrentPage, ShowMessageDonePage);
    const std::string saved = card.Read("WAYPOINT.NVB");
    ASSERT_EQ(saved.substr(0, records.size()), records);
    const std::string record = saved.substr(records.size());
    ASSERT_EQ(record.size(), 48u);
    EXPECT_EQ(inode(), before);

    for (const auto& file : files) {
      SCOPED_TRACE(file.what);
      card.Write("WAYPOINT.NVB", file.whole + file.tail);
      save(road);
      EXPECT_EQ(CurrentPage, ShowMessageDonePage);
      EXPECT_EQ(card.Read("WAYPOINT.NVB"), file.whole + record);
      EXPECT_FALSE(card.Exists("TEMP.NVB"));

      // VIEW WAYPOINT lists it after the whole records, with its name and position.
      const uint16_t n = static_cast<uint16_t>(file.whole.size() / 48);
      GoHome();
      Pass();
      CurrentPage = ShowWaypointSetupPage;
      ListCursor = 2;
      Key(6);
      ASSERT_EQ(CurrentPage, ShowWaypointListPage);
      EXPECT_EQ(WaypointCount, n + 1u);
      for (uint16_t i = 0; i < n; ++i) Key(7);
      Pass();
      const uint16_t y = static_cast<uint16_t>(50 + 18 * n);
      EXPECT_TRUE(ShowsText(0, y, "WPT", 8, 1, RowRed));
      EXPECT_TRUE(ShowsText(100, y, "WAYPOINT", 8, 1, RowRed));
      Key(6);
      ASSERT_EQ(CurrentPage, ShowWaypointEditorPage);
      EXPECT_EQ(WaypointMode, WaypointView);
      Pass();
      EXPECT_TRUE(Shows([&] {
        DrawText(100, 50 + 18 * 3, "LATITUDE: ", 8, 1, RowWhite);
        DrawText(TextEndX, 50 + 18 * 3, latitude, 8, 1, RowWhite);
        DrawText(100, 50 + 18 * 4, "LONGITUDE: ", 8, 1, RowWhite);
        DrawText(TextEndX, 50 + 18 * 4, longitude, 8, 1, RowWhite);
      }));

      // A write that fails, at its first byte or past the file's size: the file as it was.
      for (const bool sizeLimit : {false, true}) {
        SCOPED_TRACE(sizeLimit ? "file-size limit at the file's size" : "nothing written");
        const std::string torn = file.whole + file.tail;
        card.Write("WAYPOINT.NVB", torn);
        if (sizeLimit) {
          FileSizeLimit limit(torn.size());
          save(road);
        } else {
          CardSetWriteLimitForTest(0);
          save(road);
          CardSetWriteLimitForTest(-1);
        }
        ASSERT_EQ(CurrentPage, ShowFileErrorPage);
        EXPECT_EQ(card.Read("WAYPOINT.NVB"), torn);
        EXPECT_FALSE(card.Exists("TEMP.NVB"));
        Pass();
        EXPECT_TRUE(ShowsText(260, 120, "FILE ERROR", 20, 0, 15));
      }
    }
  }
}

// START ROUTE of a route without waypoints, in reverse as forward: the route is active
// without a destination, and soft key 3 then shows ACTIVE ROUTE with no rows.
TEST_F(NavigationPagesTest, AnEmptyRouteStartsInReverseAsForward) {
  card.Write("EMPTY.RUX", "");
  for (bool reverse : {true, false}) {
    SCOPED_TRACE(reverse);
    PowerOnAt(47000, 8000); // ends the route of the last round
    EXPECT_EQ(RouteActive, 0);
    GoHome();
    Pass();
    Key(3);
    Pass();
    ASSERT_EQ(CurrentPage, ShowRouteChooserPage);
    Key(6);
    ASSERT_EQ(CurrentPage, ShowStartRoutePage);
    if (reverse) Key(7);
    EXPECT_EQ(RouteForward, reverse ? 0 : 1);
    Key(6);
    EXPECT_EQ(CurrentPage, ShowHomePage);
    EXPECT_EQ(RouteActive, 1);
    EXPECT_EQ(NavActive, 0);
    EXPECT_EQ(ActiveLeg, 0u);
    Key(3);
    ASSERT_EQ(CurrentPage, ShowActiveRoutePage);
    Pass();
    EXPECT_TRUE(ShowsText(10, 60, "ACTIVE ROUTE : SDCARD\\EMPTY.RUX", 10, 1, 15));
    Key(6); // no row to pick
    EXPECT_EQ(CurrentPage, ShowActiveRoutePage);
    EXPECT_EQ(NavActive, 0);
  }
}

// Renaming the route being flown: the active route follows its file; renaming another
// route, or a rename that is refused, leaves it where it is.
TEST_F(NavigationPagesTest, TheActiveRouteFollowsItsRenamedFile) {
  card.Write("ALPS.RUX", RecordBytes({Waypoint(47.1, 8, "ZRH"), Waypoint(47.2, 8, "LUZ")}));
  card.Write("OTHER.RUX", "");
  PowerOnAt(47000, 8000);
  Key(3);
  Pass();
  Keys({6, 6}); // START ROUTE ALPS.RUX forward
  ASSERT_EQ(RouteActive, 1);
  ASSERT_STREQ(ActiveRoutePath, "SDCARD\\ALPS.RUX");
  auto rename = [&](int chooserRow, const char* name) {
    CurrentPage = ShowRouteSetupPage;
    ListCursor = 4;
    Key(6); // EDIT ROUTE NAME: the chooser
    for (int i = 0; i < chooserRow; ++i) Key(7);
    Key(6);
    ASSERT_EQ(CurrentPage, ShowEditRouteNamePage);
    std::memset(RouteNameEdit, 0, sizeof RouteNameEdit);
    std::memcpy(RouteNameEdit, name, std::strlen(name));
    Key(3);
  };
  rename(1, "RENAMED"); // OTHER.RUX
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_STREQ(ActiveRoutePath, "SDCARD\\ALPS.RUX");
  rename(0, "RENAMED"); // ALPS.RUX onto RENAMED.RUX: refused
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  EXPECT_STREQ(ActiveRoutePath, "SDCARD\\ALPS.RUX");
  rename(0, "SWISS");
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_STREQ(ActiveRoutePath, "SDCARD\\SWISS.RUX");

  GoHome();
  Pass();
  Key(3);
  ASSERT_EQ(CurrentPage, ShowActiveRoutePage);
  EXPECT_EQ(RouteCount, 2u);
  Pass();
  EXPECT_TRUE(ShowsText(10, 60, "ACTIVE ROUTE : SDCARD\\SWISS.RUX", 10, 1, 15));
  EXPECT_TRUE(ShowsText(30, 138, "LUZ", 8, 1, 15));
  Key(7);
  Key(6); // LUZ from the renamed file
  EXPECT_STREQ(TargetName, "LUZ");
}

} // namespace
