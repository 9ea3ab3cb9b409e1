// Route files: the list of names, create, rename, delete, the rewrites through TEMP.RUX,
// totals and windows, and starting a route.
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "display/CardFiles.h"
#include "instrument/NavigationMaths.h"
#include "navigation/ActiveRoute.h"
#include "navigation/RouteFiles.h"
#include "support/CardFaults.h"
#include "support/ScratchCard.h"

namespace {

class RouteFilesTest : public ::testing::Test {
protected:
  void SetUp() override { ResetNavigationState(); }
  void TearDown() override {
    CardSetWriteLimitForTest(-1);
    CloseRouteFile();
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (auto& name : RouteList)
      if (name[0]) out.push_back(name);
    return out;
  }
  // Record `index` of a route as a route list reads it.
  TWaypointRecord Shown(const std::string& route, uint32_t index) const {
    return ParseRecords(card.Read(route)).at(index);
  }
  ScratchCard card;
};

std::vector<TWaypointRecord> Legs(int n) {
  std::vector<TWaypointRecord> out;
  for (int i = 0; i < n; ++i) out.push_back(Waypoint(47, 8 + i, 'R' + std::to_string(i), i % 2));
  return out;
}

TEST_F(RouteFilesTest, TheRouteListHoldsRouteNamesOnlyInSortedOrder) {
  for (const char* name : {"b.rux", "A.RUX", "TEMP.RUX", "temp.rux", "X.TXT", "RUX", "ux",
                           "LONGNAME12345678.RUX", "NAME1234567890.RUX", "C.RUX"})
    card.Write(name, "");
  ASSERT_TRUE(CountRouteFiles());
  EXPECT_EQ(DirEntryCount, 10);
  EXPECT_EQ(RouteFileCount, 5);
  FillRouteList(0);
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"A.RUX", "b.rux", "C.RUX", "NAME1234567890.RUX", "RUX"}));
  // Nine route files: from position 8 on the window starts at pos - 7.
  for (int i = 0; i < 9; ++i) card.Write('R' + std::to_string(i) + ".RUX", "");
  ASSERT_TRUE(CountRouteFiles());
  EXPECT_EQ(RouteFileCount, 14);
  FillRouteList(8);
  EXPECT_EQ(Listed().front(), "b.rux");
  card.RemoveCard();
  EXPECT_FALSE(CountRouteFiles());
}

TEST_F(RouteFilesTest, CreateRenameAndDelete) {
  ASSERT_TRUE(CreateRouteFile("ROUTE000"));
  EXPECT_EQ(card.Read("ROUTE000.RUX"), "");
  card.Write("ROUTE000.RUX", RecordBytes(Legs(2)));
  ASSERT_TRUE(CreateRouteFile("ROUTE000")); // an existing file is not changed
  EXPECT_EQ(card.Read("ROUTE000.RUX").size(), 96u);

  card.Write("OTHER.RUX", "x");
  std::strcpy(OldRouteFile, "ROUTE000.RUX");
  std::strcpy(RouteNameEdit, "OTHER");
  EXPECT_FALSE(RenameRouteFile()); // never onto another file
  EXPECT_EQ(card.Read("OTHER.RUX"), "x");
  EXPECT_EQ(card.Read("ROUTE000.RUX").size(), 96u);

  std::strcpy(OldRouteFile, "ROUTE000.RUX");
  std::strcpy(RouteNameEdit, "ROUTE000");
  EXPECT_TRUE(RenameRouteFile()); // the same name
  EXPECT_STREQ(RouteNameEdit, "SDCARD\\ROUTE000.RUX");
  EXPECT_STREQ(OldRouteFile, "SDCARD\\ROUTE000.RUX");

  std::strcpy(OldRouteFile, "ROUTE000.RUX");
  std::strcpy(RouteNameEdit, "NEWNAME1");
  EXPECT_TRUE(RenameRouteFile());
  EXPECT_FALSE(card.Exists("ROUTE000.RUX"));
  EXPECT_EQ(card.Read("NEWNAME1.RUX").size(), 96u);

  EXPECT_TRUE(DeleteRouteFile("NEWNAME1.RUX"));
  EXPECT_FALSE(card.Exists("NEWNAME1.RUX"));
  EXPECT_FALSE(DeleteRouteFile("NEWNAME1.RUX"));
}

TEST_F(RouteFilesTest, TheLongestListedNameIsRenamedAndDeletedWhole) {
  card.Write("NAME1234567890AB.RUX", "x"); // 20 characters: not listed
  card.Write("NAME1234567890A.RUX", "y");  // 19: listed, and every field holds it
  ASSERT_TRUE(CountRouteFiles());
  EXPECT_EQ(RouteFileCount, 1);
  FillRouteList(0);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"NAME1234567890A.RUX"}));
  std::strcpy(OldRouteFile, RouteList[0]);
  std::strcpy(RouteNameEdit, "SHORT");
  ASSERT_TRUE(RenameRouteFile());
  EXPECT_STREQ(OldRouteFile, "SDCARD\\NAME1234567890A.RUX");
  EXPECT_EQ(card.Read("SHORT.RUX"), "y");
  card.Write("NAME1234567890A.RUX", "z");
  EXPECT_TRUE(DeleteRouteFile("NAME1234567890A.RUX"));
  EXPECT_FALSE(card.Exists("NAME1234567890A.RUX"));
  EXPECT_TRUE(card.Exists("NAME1234567890AB.RUX"));
}

TEST_F(RouteFilesTest, InsertFollowsTheSelectedRecordAndRemoveDropsIt) {
  card.Write("R.RUX", RecordBytes(Legs(4)));
  std::strcpy(EditRoutePath, "SDCARD\\R.RUX");
  RecordToAdd = Waypoint(50, 10, "NEW", 1);
  RouteCount = 4;
  ASSERT_TRUE(InsertRouteWaypoint(2, Shown("R.RUX", 2)));
  EXPECT_EQ(RouteCount, 5u);
  EXPECT_EQ(Idents(ParseRecords(card.Read("R.RUX"))),
            (std::vector<std::string>{"R0", "R1", "R2", "NEW", "R3"}));
  ASSERT_TRUE(RemoveRouteWaypoint(0, Shown("R.RUX", 0)));
  EXPECT_EQ(Idents(ParseRecords(card.Read("R.RUX"))),
            (std::vector<std::string>{"R1", "R2", "NEW", "R3"}));
  EXPECT_FALSE(card.Exists("TEMP.RUX"));

  card.Write("ONE.RUX", RecordBytes(Legs(1)));
  std::strcpy(EditRoutePath, "SDCARD\\ONE.RUX");
  ASSERT_TRUE(RemoveRouteWaypoint(0, Shown("ONE.RUX", 0)));
  EXPECT_EQ(card.Read("ONE.RUX"), "");
  ASSERT_TRUE(AppendFirstRouteWaypoint());
  EXPECT_EQ(Idents(ParseRecords(card.Read("ONE.RUX"))), (std::vector<std::string>{"NEW"}));

  // A route whose last record is torn: a waypoint added after the last whole record lands
  // on a record boundary, and the tail goes, as it does with a removal.
  const std::string whole = RecordBytes(Legs(2));
  card.Write("TORN.RUX", whole + whole.substr(0, 8));
  std::strcpy(EditRoutePath, "SDCARD\\TORN.RUX");
  RouteCount = 2;
  ASSERT_TRUE(InsertRouteWaypoint(1, Shown("TORN.RUX", 1)));
  EXPECT_EQ(card.Read("TORN.RUX"), whole + RecordBytes({RecordToAdd}));
  card.Write("TORN.RUX", whole + whole.substr(0, 8));
  ASSERT_TRUE(RemoveRouteWaypoint(1, Shown("TORN.RUX", 1)));
  EXPECT_EQ(card.Read("TORN.RUX"), whole.substr(0, 48));
}

TEST_F(RouteFilesTest, AFailedRewriteKeepsTheRouteWholeAndLeavesNoTemporaryFile) {
  card.Write("R.RUX", RecordBytes(Legs(12)));
  const std::string original = card.Read("R.RUX");
  std::strcpy(EditRoutePath, "SDCARD\\R.RUX");
  RecordToAdd = Waypoint(50, 10, "NEW", 1);
  for (int64_t limit : {0, 30, 48 * 5, 48 * 11 - 1}) {
    CardSetWriteLimitForTest(limit);
    EXPECT_FALSE(InsertRouteWaypoint(3, Shown("R.RUX", 3))) << limit;
    CardSetWriteLimitForTest(limit);
    EXPECT_FALSE(RemoveRouteWaypoint(3, Shown("R.RUX", 3))) << limit;
    CardSetWriteLimitForTest(-1);
    EXPECT_EQ(card.Read("R.RUX"), original) << limit;
    EXPECT_FALSE(card.Exists("TEMP.RUX")) << limit;
  }
}

// The first waypoint of an empty route that cannot be written leaves the route as it was,
// whether it held nothing or a stray partial record.
TEST_F(RouteFilesTest, AFailedFirstWaypointKeepsTheRouteAsItWas) {
  struct Case {
    const char* what;
    std::string bytes;
    int64_t writeLimit;
    rlim_t fileSizeLimit;
  } cases[] = {
      {"nothing written", "", 0, 0},
      {"part of the record written", "", 20, 0},
      {"under a 20-byte file size", "", -1, 20},
      {"a partial record, nothing written", std::string(20, 'p'), 0, 0},
      {"a partial record under a 30-byte file size", std::string(20, 'p'), -1, 30},
  };
  std::strcpy(EditRoutePath, "SDCARD\\E.RUX");
  RecordToAdd = Waypoint(50, 10, "FIRST", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    card.Write("E.RUX", c.bytes);
    CardSetWriteLimitForTest(c.writeLimit);
    bool written;
    if (c.fileSizeLimit != 0) {
      FileSizeLimit limit(c.fileSizeLimit);
      written = AppendFirstRouteWaypoint();
    } else {
      written = AppendFirstRouteWaypoint();
    }
    CardSetWriteLimitForTest(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(card.Read("E.RUX"), c.bytes);
    EXPECT_FALSE(card.Exists("TEMP.RUX"));
    // Written at last, the record replaces what the route held.
    ASSERT_TRUE(AppendFirstRouteWaypoint());
    EXPECT_EQ(card.Read("E.RUX"), RecordBytes({RecordToAdd}));
  }
  std::strcpy(EditRoutePath, "SDCARD\\GONE.RUX");
  EXPECT_FALSE(AppendFirstRouteWaypoint());
  EXPECT_FALSE(card.Exists("GONE.RUX"));
}

// The first waypoint goes only into a route still empty, as the page found it: into one that
// holds a record by now nothing is written, nor a TEMP file left there changed. A waypoint
// inserted after a record, or a record removed, needs that record in its place as read.
TEST_F(RouteFilesTest, ARewriteByPositionActsOnlyOnTheRouteAsRead) {
  const std::string held = RecordBytes(Legs(2));
  card.Write("E.RUX", held);
  card.Write("TEMP.RUX", "left");
  std::strcpy(EditRoutePath, "SDCARD\\E.RUX");
  RecordToAdd = Waypoint(50, 10, "FIRST", 1);
  EXPECT_FALSE(AppendFirstRouteWaypoint());
  const TWaypointRecord other = Legs(3)[2];
  EXPECT_FALSE(InsertRouteWaypoint(1, other));
  EXPECT_FALSE(RemoveRouteWaypoint(1, other));
  EXPECT_FALSE(RemoveRouteWaypoint(2, other)); // past the route's end
  EXPECT_EQ(card.Read("E.RUX"), held);
  EXPECT_EQ(card.Read("TEMP.RUX"), "left");
}

// On a card with no room left, neither the first waypoint nor a rewrite changes a route.
TEST_F(RouteFilesTest, AFullCardKeepsTheRoutesAsTheyWere) {
  const SmallCardRun run = RunOnSmallCard(card.Path(""), [this] {
    const std::string route = RecordBytes(Legs(60));
    card.Write("E.RUX", "");
    card.Write("R.RUX", route);
    if (card.Read("R.RUX") != route || !FillUp(card.Path("FILLER"))) return false;
    RecordToAdd = Waypoint(50, 10, "NEW", 1);
    std::strcpy(EditRoutePath, "SDCARD\\E.RUX");
    const bool first = AppendFirstRouteWaypoint();
    std::strcpy(EditRoutePath, "SDCARD\\R.RUX");
    const TWaypointRecord shown = Legs(60)[3];
    const bool inserted = InsertRouteWaypoint(3, shown), removed = RemoveRouteWaypoint(3, shown);
    const bool kept =
        card.Read("E.RUX").empty() && card.Read("R.RUX") == route && !card.Exists("TEMP.RUX");
    if (first || inserted || removed || !kept)
      std::fprintf(stderr, "full card: first %d insert %d remove %d kept %d\n", first, inserted,
                   removed, kept);
    return !first && !inserted && !removed && kept;
  });
  if (run == SmallCardRun::Unavailable) GTEST_SKIP() << "no small filesystem can be made here";
  EXPECT_EQ(run, SmallCardRun::Passed);
}

TEST_F(RouteFilesTest, TotalsTruncateEachLegAndWindowsStopAtTheRoute) {
  // Legs of about 10.9 and 20.9 km along a meridian: a total of 30 km.
  const double kmPerDegree = 6372.797560856 * 3.141592653589793 / 180;
  auto records =
      std::vector<TWaypointRecord>{Waypoint(10, 5, "A"), Waypoint(10 + 10.9 / kmPerDegree, 5, "B"),
                                   Waypoint(10 + 31.8 / kmPerDegree, 5, "C")};
  card.Write("T.RUX", RecordBytes(records) + "partial");
  LoadRouteTotals("SDCARD\\T.RUX");
  EXPECT_EQ(RouteFileOpen, 1);
  EXPECT_EQ(RouteCount, 3u);
  EXPECT_EQ(RouteLegKm(records[0], records[1]), 10u);
  EXPECT_EQ(RouteLegKm(records[1], records[2]), 20u);
  EXPECT_EQ(RouteDistance, 30u);
  LoadRouteWindow(1, 11);
  EXPECT_EQ(WindowCount, 2);
  LoadRouteWindow(5, 11);
  EXPECT_EQ(WindowCount, 0);
  LoadRouteTotals("SDCARD\\MISSING.RUX");
  EXPECT_EQ(RouteCount, 0u);
  EXPECT_EQ(RouteFileOpen, 0);
}

TEST_F(RouteFilesTest, StartingForwardAndReverse) {
  card.Write("FIVE.RUX", RecordBytes(Legs(5)));
  card.Write("EMPTY.RUX", "");
  Gps.Latitude = 46;
  Gps.Longitude = 7;
  std::strcpy(ActiveRoutePath, "SDCARD\\FIVE.RUX");
  RouteForward = 0;
  StartActiveRoute();
  EXPECT_EQ(RouteActive, 1);
  EXPECT_EQ(ActiveLeg, 4u);
  EXPECT_STREQ(TargetName, "R4");
  EXPECT_EQ(NavActive, 1);
  EXPECT_FLOAT_EQ(LegStartLat, 46);
  EXPECT_FLOAT_EQ(TargetLon, 12);
  RouteForward = 1;
  StartActiveRoute();
  EXPECT_STREQ(TargetName, "R0");
  EXPECT_EQ(RouteFileOpen, 0);

  // An empty route is active without a destination, in reverse as forward, on leg 0.
  for (uint8_t forward : {0, 1}) {
    SCOPED_TRACE(int(forward));
    PowerOnNavigationMaths();
    ActiveLeg = 7;
    std::strcpy(ActiveRoutePath, "SDCARD\\EMPTY.RUX");
    RouteForward = forward;
    StartActiveRoute();
    EXPECT_EQ(RouteActive, 1);
    EXPECT_EQ(ActiveLeg, 0u);
    EXPECT_EQ(NavActive, 0);
    EXPECT_EQ(RouteCount, 0u);
  }
}

} // namespace
