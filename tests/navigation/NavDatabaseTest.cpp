// The navigation database: header checks, the tiles visited, the nearest index with its
// order and limit, the identifier search, and files that are not what they claim: tile
// entries out of the file, or overlapping ones that would have a record read many times.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <tuple>
#include <utility>

#include "NavFixture.h"
#include "display/Text.h"
#include "navigation/NearestPages.h"
#include "support/ScratchCard.h"

namespace {

uint32_t U32(const std::string& bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

void PutU32(std::string& bytes, size_t at, uint32_t v) {
  std::memcpy(&bytes[at], &v, 4);
}

// Sets tile entries of a database file: {tile, count, first}.
struct TileEntry {
  uint32_t tile, count, first;
};
std::string WithTiles(std::string bytes, std::initializer_list<TileEntry> entries) {
  const uint32_t index = U32(bytes, NavDbTileIndexOffset);
  for (const TileEntry& e : entries) {
    PutU32(bytes, index + e.tile * NavDbTileEntrySize, e.count);
    PutU32(bytes, index + e.tile * NavDbTileEntrySize + 4, e.first);
  }
  return bytes;
}

// Every tile entry claims all the records of the file.
std::string ClaimingAllRecords(std::string bytes) {
  const uint32_t count = U32(bytes, NavDbRecordCountOffset);
  const uint32_t index = U32(bytes, NavDbTileIndexOffset);
  for (uint32_t t = 0; t < NavDbTileCount; ++t) {
    PutU32(bytes, index + t * NavDbTileEntrySize, count);
    PutU32(bytes, index + t * NavDbTileEntrySize + 4, 0);
  }
  return bytes;
}

std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(std::string(PELORA_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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
  std::vector<uint32_t> NearestOffsets() {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < NearestCount; ++i) out.push_back(NearestIndex[i].Offset);
    return out;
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
    uint16_t tiles[NearestTileCount];
  } cases[] = {
      {-0.5f, {180, 181, 179, 182, 178}}, {179.5f, {359, 360, 358, 1, 357}},
      {-179.5f, {1, 2, 0, 3, 359}},       {180.0f, {360, 1, 359, 2, 358}},
      {8.9f, {188, 189, 187, 190, 186}},
  };
  for (auto& c : cases) {
    uint16_t tiles[NearestTileCount];
    NearestTiles(c.longitude, tiles);
    for (int i = 0; i < NearestTileCount; ++i)
      EXPECT_EQ(tiles[i], c.tiles[i]) << c.longitude << " " << i;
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
    records.push_back(Waypoint(0, -170 + 10 * i, (i % 2 ? 'k' : 'K') + std::to_string(i), 1));
    records.push_back(Waypoint(0, -170 + 10 * i, 'L' + std::to_string(i), 1));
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
    records.push_back(Waypoint(0.1 * i, 0.5, 'A' + std::to_string(i), 1));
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

// The runs a walk gives for a sequence of tile entries: each record at most once, cut to
// the file, and a table without overlap as written.
TEST(TileWalk, EachRecordAtMostOnceAndATableWithoutOverlapAsWritten) {
  using Runs = std::vector<std::pair<uint64_t, uint64_t>>; // first, count
  struct {
    const char* what;
    uint64_t records;
    std::vector<std::pair<uint32_t, uint32_t>> tiles; // first, count
    std::vector<Runs> runs;                           // one list per tile
  } cases[] = {
      {"in order", 9, {{0, 3}, {3, 2}, {5, 0}, {5, 4}}, {{{0, 3}}, {{3, 2}}, {}, {{5, 4}}}},
      {"out of order without overlap", 9, {{5, 4}, {0, 5}}, {{{5, 4}}, {{0, 5}}}},
      {"every tile claims all", 10, {{0, 10}, {0, 10}, {0, 10}}, {{{0, 10}}, {}, {}}},
      {"the same tile twice", 10, {{2, 3}, {2, 3}}, {{{2, 3}}, {}}},
      {"overlapping the end of the one before", 12, {{0, 6}, {4, 6}}, {{{0, 6}}, {{6, 4}}}},
      {"overlapping the start of the one before", 12, {{4, 6}, {0, 6}}, {{{4, 6}}, {{0, 4}}}},
      {"around an earlier tile", 10, {{3, 2}, {0, 10}}, {{{3, 2}}, {{0, 3}, {5, 5}}}},
      {"around two earlier tiles",
       10,
       {{2, 2}, {6, 2}, {0, 10}},
       {{{2, 2}}, {{6, 2}}, {{0, 2}, {4, 2}, {8, 2}}}},
      {"inside an earlier tile", 10, {{0, 10}, {3, 2}}, {{{0, 10}}, {}}},
      {"cut at the end of the file", 10, {{8, 5}, {10, 3}, {12, 1}}, {{{8, 2}}, {}, {}}},
      {"the largest entry", 10, {{0xFFFFFFFF, 0xFFFFFFFF}, {0, 0xFFFFFFFF}}, {{}, {{0, 10}}}},
      {"a file without records", 0, {{0, 5}}, {{}}},
  };
  for (auto& c : cases) {
    TileWalk walk(c.records);
    ASSERT_EQ(c.tiles.size(), c.runs.size()) << c.what;
    for (size_t t = 0; t < c.tiles.size(); ++t) {
      Runs runs;
      const uint32_t n = walk.Take(c.tiles[t].first, c.tiles[t].second);
      for (uint32_t i = 0; i < n; ++i) runs.emplace_back(walk.RunAt(i).First, walk.RunAt(i).Count);
      EXPECT_EQ(runs, c.runs[t]) << c.what << ", tile " << t;
    }
  }
}

TEST(TileWalk, AWalkOfEveryTileApartStillTakesOverlappingTiles) {
  // 361 tiles with a gap between each: as many spans as the walk keeps.
  TileWalk walk(2 * NavDbTileCount + 10);
  for (uint32_t t = 0; t < NavDbTileCount; ++t) ASSERT_EQ(walk.Take(2 * t, 1), 1u) << t;
  // One more tile apart would need a span more: it is taken as empty, never read twice.
  EXPECT_EQ(walk.Take(2 * NavDbTileCount + 5, 1), 0u);
  // A tile over the gaps joins spans and gives exactly the gaps.
  ASSERT_EQ(walk.Take(0, 7), 3u);
  EXPECT_EQ(walk.RunAt(0).First, 1u);
  EXPECT_EQ(walk.RunAt(2).First, 5u);
  EXPECT_EQ(walk.Take(0, 7), 0u);
}

TEST_F(NavDatabaseTest, OverlappingTilesGiveEachRecordToTheSearchAndTheNearestIndexOnce) {
  Gps.Latitude = 47.0f;
  Gps.Longitude = 8.0f;
  // Ten records at distinct distances; three identifiers begin with K.
  std::vector<TWaypointRecord> records;
  for (int i = 0; i < 10; ++i)
    records.push_back(
        Waypoint(47.0 + 0.1 * i, 8.5, (i % 3 == 0 ? "K" : "L") + std::to_string(i), 1));
  const std::string built = BuildNavDatabase(records); // all in tile 188, records 0..9
  auto offset = [](uint32_t record) { return 496 + NavDbTileCount * 8 + 52 * record; };
  struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> search; // for "K"
    std::vector<uint32_t> nearest;   // records, nearest first
  } cases[] = {
      {"as built", built, {"K0", "K3", "K6", "K9"}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"every tile claims all",
       ClaimingAllRecords(built),
       {"K0", "K3", "K6", "K9"},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      // The nearest loader's tiles 188, 189, 187: the later ones overlap the first.
      {"neighbours overlapping",
       WithTiles(built, {{188, 4, 3}, {189, 6, 0}, {187, 10, 0}}),
       {"K0", "K3", "K6", "K9"},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"a later tile inside an earlier one: empty",
       WithTiles(built, {{188, 10, 0}, {189, 2, 4}}),
       {"K0", "K3", "K6", "K9"},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      // The search walks from tile 0: tile 5's records come first, then the rest of 188.
      {"an earlier tile inside a later one",
       WithTiles(built, {{5, 4, 6}}),
       {"K6", "K9", "K0", "K3"},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (auto& c : cases) {
    card.Write("NAVIDATA.NVB", c.bytes);
    BuildNearestFromDatabase();
    std::vector<uint32_t> nearest;
    for (uint32_t r : c.nearest) nearest.push_back(offset(r));
    EXPECT_EQ(NearestOffsets(), nearest) << c.what;
    EXPECT_EQ(SearchFor("KAAAAA", 1), c.search) << c.what;
  }
}

// The fuzzer's starting file whose 361 tile entries each claim its every record: the
// search and the nearest index see each record once.
TEST_F(NavDatabaseTest, TheFuzzCorpusFileWhoseTilesAllClaimEveryRecord) {
  const std::string bytes = ReadSourceFile("fuzz/corpus/navigationfiles/every-tile-all.nvb");
  ASSERT_GT(bytes.size(), NavDbHeaderSize + NavDbTileCount * NavDbTileEntrySize);
  const uint32_t count = U32(bytes, NavDbRecordCountOffset);
  ASSERT_EQ(bytes.size(), U32(bytes, NavDbRecordAreaOffset) + size_t{count} * NavDbRecordSize);
  for (uint32_t t = 0; t < NavDbTileCount; ++t) {
    ASSERT_EQ(U32(bytes, U32(bytes, NavDbTileIndexOffset) + 8 * t), count) << t;
    ASSERT_EQ(U32(bytes, U32(bytes, NavDbTileIndexOffset) + 8 * t + 4), 0u) << t;
  }
  card.Write("NAVIDATA.NVB", bytes);
  // Where the fuzzer stands for this file: its first bytes read as a position.
  Gps.Latitude = 77.18f;
  Gps.Longitude = 7.74f;
  BuildNearestFromDatabase();
  EXPECT_EQ(NearestCount, NearestCapacity);
  std::vector<uint32_t> offsets = NearestOffsets();
  std::sort(offsets.begin(), offsets.end());
  EXPECT_EQ(std::adjacent_find(offsets.begin(), offsets.end()), offsets.end());
  // Every identifier in the file that begins with a letter, found once each.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char key[7] = "AAAAAA";
    key[0] = letter;
    std::vector<std::string> found = SearchFor(key, 1);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << letter;
  }
}

// The sample card's database has tiles that neither overlap nor leave the file: its
// results are those of its tile table read as written.
TEST_F(NavDatabaseTest, TheSampleCardsResultsAreThoseOfItsTableAsWritten) {
  const std::string bytes = ReadSourceFile("card/NAVIDATA.NVB");
  ASSERT_EQ(U32(bytes, NavDbRecordCountOffset), 7184u);
  card.Write("NAVIDATA.NVB", bytes);
  const uint32_t index = U32(bytes, NavDbTileIndexOffset);
  const uint32_t area = U32(bytes, NavDbRecordAreaOffset);
  auto record = [&](uint64_t n) {
    TWaypointRecord r;
    std::memcpy(&r, bytes.data() + area + 52 * n, sizeof r);
    return r;
  };
  auto tile = [&](uint32_t t) {
    return std::make_pair(U32(bytes, index + 8 * t + 4), U32(bytes, index + 8 * t)); // first, count
  };
  const uint32_t filter = BuildTypeFilter();

  const struct {
    const char* key;
    uint8_t length;
  } searches[] = {{"AAAAAA", 1}, {"eAAAAA", 1}, {"KAAAAA", 1}, {"LSAAAA", 2},
                  {"LSZAAA", 3}, {"EGLLAA", 4}, {"ZAAAAA", 1}};
  for (const auto& [key, length] : searches) {
    std::vector<std::string> expected;
    for (uint32_t t = 0; t < 360 && expected.size() < SearchResultLimit; ++t)
      for (uint32_t n = 0; n < tile(t).second && expected.size() < SearchResultLimit; ++n) {
        const TWaypointRecord r = record(tile(t).first + n);
        const std::string ident = Ident(r);
        std::string upper = ident;
        for (char& ch : upper) ch = ToUpperChar(ch);
        std::string typed(key, length);
        for (char& ch : typed) ch = ToUpperChar(ch);
        if (PassesTypeFilter(filter, r.Type) && upper.compare(0, length, typed) == 0)
          expected.push_back(ident);
      }
    BuildNearestFromDatabase();
    EXPECT_EQ(SearchFor(key, length), expected) << key;
    EXPECT_FALSE(expected.empty()) << key;
  }

  const struct {
    float latitude, longitude;
  } positions[] = {{47.46f, 8.55f}, {40.64f, -73.78f}, {-17.7f, 179.5f}, {51.48f, -0.5f}};
  for (const auto& at : positions) {
    Gps.Latitude = at.latitude;
    Gps.Longitude = at.longitude;
    uint16_t tiles[NearestTileCount];
    NearestTiles(at.longitude, tiles);
    const int64_t latU = static_cast<int64_t>(at.latitude * 180000.0f);
    // Distance, then the order met (equal distances keep it), then the offset.
    std::vector<std::tuple<uint32_t, size_t, uint32_t>> candidates;
    for (uint16_t t : tiles)
      for (uint32_t n = 0; n < tile(t).second; ++n) {
        const TWaypointRecord r = record(tile(t).first + n);
        if (PassesTypeFilter(filter, r.Type) && r.Latitude > latU - 900000 &&
            r.Latitude < latU + 900000)
          candidates.emplace_back(DistanceFromPresentKm(r), candidates.size(),
                                  area + 52 * (tile(t).first + n));
      }
    std::sort(candidates.begin(), candidates.end());
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < candidates.size() && i < NearestCapacity; ++i)
      expected.push_back(std::get<2>(candidates[i]));
    BuildNearestFromDatabase();
    EXPECT_EQ(NearestOffsets(), expected) << at.latitude << " " << at.longitude;
    EXPECT_GT(expected.size(), 10u);
  }
}

} // namespace
