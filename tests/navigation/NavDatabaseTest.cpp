// The navigation database: header checks, the tiles visited, the nearest index with its
// order and limit, the identifier search, and files that are not what they claim.
#include <gtest/gtest.h>

#include <random>

#include "NavFixture.h"
#include "navigation/NearestPages.h"
#include "support/ScratchCard.h"

namespace {

class NavDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override { ResetNavigationState(); }
  void TearDown() override {
    CloseDatabaseFile();
    CloseUserWaypointFile();
  }
  void WriteDatabase(const std::vector<TWaypointRecord>& records) {
    card.Write("NAVIDATA.NVB", BuildNavDatabase(records));
  }
  std::vector<std::string> NearestIdents() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < NearestCount; ++i) {
      TWaypointRecord r;
      EXPECT_TRUE(ReadDatabaseRecord(NearestIndex[i].Offset, &r));
      out.push_back(Ident(r));
    }
    return out;
  }
  std::vector<std::string> SearchFor(const char* text, uint8_t length) {
    std::memcpy(SearchText, text, 7);
    SearchLength = length;
    SearchDatabaseByIdent();
    return Idents({WaypointWindow, WaypointWindow + SearchResultCount});
  }
  ScratchCard card;
};

TEST_F(NavDatabaseTest, TheFiveTilesAroundThePresentLongitude) {
  struct {
    float longitude;
    uint16_t tiles[5];
  } cases[] = {
      {-0.5f, {180, 181, 179, 182, 178}}, {179.5f, {359, 360, 358, 1, 357}},
      {-179.5f, {1, 2, 0, 3, 359}},       {180.0f, {360, 1, 359, 2, 358}},
      {8.9f, {188, 189, 187, 190, 186}},
  };
  for (auto& c : cases) {
    uint16_t tiles[5];
    NearestTiles(c.longitude, tiles);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tiles[i], c.tiles[i]) << c.longitude << " " << i;
  }
}

TEST_F(NavDatabaseTest, NearestAcrossTheDateLineAndOnlyWithinFiveDegreesOfLatitude) {
  Gps.Latitude = 10.0f;
  Gps.Longitude = 179.5f;
  WriteDatabase({
      Waypoint(10.0, 179.6, "EAST", 1),    // tile 359
      Waypoint(10.0, -179.7, "WEST", 1),   // tile 1, across the date line
      Waypoint(10.0, -178.5, "FAR", 1),    // tile 2: not visited
      Waypoint(15.0, 179.5, "NORTH5", 1),  // exactly 5 degrees north: not indexed
      Waypoint(14.99, 179.5, "NORTH4", 1), // just inside
      Waypoint(10.0, 177.5, "T357", 1),    // tile 357
      Waypoint(10.0, 179.55, "VOR", 15),   // never passes the filter
  });
  BuildNearestFromDatabase();
  EXPECT_EQ(NavDbOpen, 1);
  EXPECT_EQ(NearestIdents(), (std::vector<std::string>{"EAST", "WEST", "T357", "NORTH4"}));
}

TEST_F(NavDatabaseTest, EqualDistancesKeepTheirInsertionOrderAndTheIndexHoldsTheNearest100) {
  for (uint32_t i = 0; i < 5; ++i) InsertNearest(10, i, 1);
  InsertNearest(5, 99, 0);
  ASSERT_EQ(NearestCount, 6u);
  EXPECT_EQ(NearestIndex[0].Offset, 99u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(NearestIndex[i + 1].Offset, i);

  NearestCount = 0;
  std::mt19937 random(7);
  std::vector<uint32_t> distances;
  for (uint32_t i = 0; i < 150; ++i) {
    distances.push_back(1 + random() % 1000);
    InsertNearest(distances.back(), i, 1);
  }
  ASSERT_EQ(NearestCount, 100u);
  std::vector<uint32_t> sorted = distances;
  std::sort(sorted.begin(), sorted.end());
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(NearestIndex[i].Distance, sorted[i]) << i;
  // Not nearer than the 100th: dropped; nearer: the 100th falls off.
  const uint32_t last = NearestIndex[99].Offset;
  InsertNearest(NearestIndex[99].Distance, 500, 1);
  EXPECT_EQ(NearestIndex[99].Offset, last);
  InsertNearest(0, 501, 1);
  EXPECT_EQ(NearestCount, 100u);
  EXPECT_EQ(NearestIndex[0].Offset, 501u);
}

TEST_F(NavDatabaseTest, TheHeaderIsCheckedAsTheFormatGivesIt) {
  WriteDatabase({Waypoint(0.5, 0.5, "ONE", 1)});
  const std::string good = card.Read("NAVIDATA.NVB");
  struct {
    const char* what;
    size_t at;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"as built", 0, "N", true},
      {"bad magic", 0, "X", false},
      {"non-zero word at 8", 9, "\x01", false},
      {"version 4", 410, std::string("\x04\x00", 2), false},
      {"version 5", 410, std::string("\x05\x00", 2), true},
      {"version 300", 410, std::string("\x2C\x01", 2), true},
  };
  for (auto& c : cases) {
    std::string bytes = good;
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    card.Write("NAVIDATA.NVB", bytes);
    BuildNearestFromDatabase();
    EXPECT_EQ(NavDbOpen, c.accepted ? 1 : 0) << c.what;
    EXPECT_EQ(NearestCount, c.accepted ? 1u : 0u) << c.what;
    EXPECT_EQ(SearchFor("ONEAAA", 3).size(), c.accepted ? 1u : 0u) << c.what;
  }
  card.Write("NAVIDATA.NVB", good.substr(0, 495));
  BuildNearestFromDatabase();
  EXPECT_EQ(NavDbOpen, 0);
}

TEST_F(NavDatabaseTest, SearchByOneLetterFindsTheFirstNineInTileOrder) {
  std::vector<TWaypointRecord> records;
  // 12 identifiers beginning with K or k, one per tile from the west, and some others.
  for (int i = 0; i < 12; ++i) {
    records.push_back(Waypoint(0, -170 + 10 * i, (i % 2 ? "k" : "K") + std::to_string(i), 1));
    records.push_back(Waypoint(0, -170 + 10 * i, "L" + std::to_string(i), 1));
  }
  records.push_back(Waypoint(0, -175, "KVOR", 15)); // filtered out
  records.push_back(Waypoint(0, -175, "K", 0));
  WriteDatabase(records);
  BuildNearestFromDatabase();
  EXPECT_EQ(SearchFor("kAAAAA", 1),
            (std::vector<std::string>{"K", "K0", "k1", "K2", "k3", "K4", "k5", "K6", "k7"}));
  for (uint8_t i = 0; i < SearchResultCount; ++i) EXPECT_EQ(WaypointWindow[i].Type, 1);
  EXPECT_EQ(SearchFor("K1AAAA", 2), (std::vector<std::string>{"k1", "K10", "k11"}));
  // An identifier shorter than the key does not match it.
  EXPECT_EQ(SearchFor("K12AAA", 3), (std::vector<std::string>{}));
  CloseDatabaseFile();
  EXPECT_EQ(SearchFor("KAAAAA", 1).size(), 0u);
}

TEST_F(NavDatabaseTest, BrokenFilesGiveEmptyOrPartialListsAndNeverReadOutsideThem) {
  std::vector<TWaypointRecord> records;
  for (int i = 0; i < 40; ++i)
    records.push_back(Waypoint(0.1 * i, 0.5, "A" + std::to_string(i), 1));
  WriteDatabase(records);
  const std::string good = card.Read("NAVIDATA.NVB");
  const size_t tile180 = 496 + 180 * 8;
  auto put32 = [](std::string& s, size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); };
  struct {
    const char* what;
    std::string bytes;
    uint32_t atMost;
  } cases[] = {
      {"truncated in the records", good.substr(0, good.size() - 52 * 10 - 20), 30},
      {"truncated in the tile index", good.substr(0, 496 + 100 * 8), 0},
      {"header only", good.substr(0, 496), 0},
      {"count larger than the file",
       [&] {
         auto s = good;
         put32(s, tile180, 0xFFFFFFFF);
         return s;
       }(),
       40},
      {"first record past the end",
       [&] {
         auto s = good;
         put32(s, tile180 + 4, 0x7FFFFFFF);
         return s;
       }(),
       0},
      {"tile index past the end",
       [&] {
         auto s = good;
         put32(s, 472, 0xFFFFFFF0);
         return s;
       }(),
       0},
      {"record area past the end",
       [&] {
         auto s = good;
         put32(s, 468, 0xFFFFFF00);
         return s;
       }(),
       0},
  };
  for (auto& c : cases) {
    card.Write("NAVIDATA.NVB", c.bytes);
    BuildNearestFromDatabase();
    EXPECT_LE(NearestCount, c.atMost) << c.what;
    EXPECT_LE(SearchFor("AAAAAA", 1).size(), 9u) << c.what;
    LoadNearestWindow(0);
    EXPECT_LE(WindowCount, NearestCount) << c.what;
  }
  // Random bytes behind a valid header and random headers: no crash, no hang.
  std::mt19937 random(3);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(good.size(), '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    if (round % 2 == 0) bytes.replace(0, 496, good.substr(0, 496));
    if (round % 4 == 0) bytes.replace(472, 4, good.substr(472, 4));
    card.Write("NAVIDATA.NVB", bytes);
    Gps.Latitude = static_cast<float>(random() % 180) - 90;
    Gps.Longitude = static_cast<float>(random() % 360) - 180;
    BuildNearestFromDatabase();
    EXPECT_LE(NearestCount, 100u);
    SearchFor("AAAAAA", 1);
    LoadNearestWindow(0);
  }
}

} // namespace
