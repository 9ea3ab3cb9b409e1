// The hidden diagnostic buttons, clicked through the headless driver: the icon dump and
// the listings of the diagnostics' own navigation database file, and the bounded store of
// the communications window's lines that the driver prints.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "host/HostCore.h"
#include "host/MemoStore.h"
#include "instrument/GpsState.h"
#include "instrument/SettingsRecord.h"
#include "navigation/NavDatabase.h"
#include "navigation/WaypointFile.h"
#include "support/ScriptRunner.h"
#include "tools/navdb/NavDbBuilder.h"

namespace {

TWaypointRecord Waypoint(double lat, double lon, const std::string& ident, uint8_t type,
                         const std::string& name = "") {
  return MakeWaypoint(lat, lon, 0, type, ident, name.empty() ? "NAME " + ident : name);
}

std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Diagnostics : public ScriptTest {
protected:
  Diagnostics() {
    Gps.Latitude = 47.0f;
    Gps.Longitude = 8.0f;
    NearestCount = 0;
  }
  // Runs a script; returns its printed lines, or the error as the last line.
  std::vector<std::string> Run(const std::string& text) {
    return SplitLines(runner.RunToError(text));
  }
  std::vector<std::string> Click(const std::string& button) {
    return Run("click " + button + "\nprint memo\n");
  }
  void WriteDatabase(const std::vector<TWaypointRecord>& records) {
    card.Write("NAVIDATA/NAVIDATA.NVB", BuildNavDatabase(records));
  }
  // The coordinates as the driver prints them: the firmware's texts with the degree sign,
  // its one byte above 0x7F, in UTF-8.
  static std::string Texts(const TWaypointRecord& r) {
    char lat[CoordinateTextSize], lon[CoordinateTextSize];
    FormatRecordLatitude(r.Latitude, lat);
    FormatRecordLongitude(r.Longitude, lon);
    std::string text;
    for (const char c : std::string(lat) + " " + lon) {
      if (c == '\xB0')
        text += "\xC2\xB0";
      else
        text += c;
    }
    return text;
  }
};

TEST_F(Diagnostics, IconDumpListsTheBytesReadTenALine) {
  std::string bytes;
  for (int i = 0; i < 25; ++i) bytes += static_cast<char>(i * 10);
  card.Write("../icon.YMF", bytes);
  const std::vector<std::string> lines = Click("Icons");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0x00,0x0a,0x14,0x1e,0x28,0x32,0x3c,0x46,0x50,0x5a,");
  EXPECT_EQ(lines[2], "0xc8,0xd2,0xdc,0xe6,0xf0,0x00,0x00,0x00,0x00,0x00,");
  EXPECT_EQ(lines[3], "5");
}

TEST_F(Diagnostics, IconDumpStopsAtItsLimitAndCountsFromWhatItRead) {
  card.Write("../icon.YMF", std::string(150005, '\x01'));
  const std::vector<std::string> lines = Click("Icons");
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines.back(), "0");
  card.Write("../icon.YMF", std::string(20, '\x01'));
  EXPECT_EQ(Click("Icons").back(), "0");
}

TEST_F(Diagnostics, MissingFilesListNothing) {
  EXPECT_TRUE(Click("Icons").empty());
  EXPECT_TRUE(Click("All").empty());
  EXPECT_TRUE(Click("Search").empty());
  EXPECT_TRUE(Click("In Long").empty());
  EXPECT_EQ(Click("Internal Memory"), (std::vector<std::string>{"0"}));
}

TEST_F(Diagnostics, AllListsTheHeaderAndEveryTileInFileOrder) {
  const TWaypointRecord zurich = Waypoint(47.46, 8.55, "LSZH", 1, "ZURICH");
  const TWaypointRecord west = Waypoint(10.0, -179.5, "WEST", 1, "FAR WEST");
  WriteDatabase({zurich, west});
  const std::vector<std::string> lines = Click("All");
  // Six header lines, 360 tile lines and one line per record.
  ASSERT_EQ(lines.size(), 6u + 360u + 2u);
  EXPECT_EQ(lines[0], "78"); // 'N' of the magic
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[3], "496");
  EXPECT_EQ(lines[5].rfind("Num Waypoint:2, FP:", 0), 0u) << lines[5];
  EXPECT_EQ(lines[6], "Longitude:-180, WP:0, FP 0");
  EXPECT_EQ(lines[7].rfind("Longitude:-179, WP:1, FP 0", 0), 0u) << lines[7];
  EXPECT_EQ(lines[8], Padded("WEST", 5) + " " + Padded("FAR WEST", 26) + " " + Texts(west) + ",");
  EXPECT_EQ(lines[6 + 188 + 1 + 1],
            Padded("LSZH", 5) + " " + Padded("ZURICH", 26) + " " + Texts(zurich) + ",");
  EXPECT_EQ(Click("Search"), std::vector<std::string>(lines.begin(), lines.begin() + 6));
}

TEST_F(Diagnostics, InLongTracesTheFiveTilesAndFillsTheNearestIndex) {
  const TWaypointRecord near = Waypoint(47.4, 8.5, "NEAR", 1);
  const TWaypointRecord far = Waypoint(60.0, 8.5, "FAR", 1);
  const TWaypointRecord other = Waypoint(47.0, 8.9, "VOR", 9);
  WriteDatabase({near, far, other});
  const std::vector<std::string> lines = Click("In Long");
  std::vector<std::string> tiles, records;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "Tile Number") tiles.push_back(lines[i + 3]);
    if (lines[i].find(" NEAR ") != std::string::npos ||
        lines[i].find(" FAR ") != std::string::npos || lines[i].find(" VOR ") != std::string::npos)
      records.push_back(lines[i]);
  }
  EXPECT_EQ(tiles, (std::vector<std::string>{"188", "189", "187", "190", "186"}));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].rfind("Accepted -  NEAR NAME NEAR", 0), 0u) << records[0];
  EXPECT_EQ(records[1].rfind("Rejected -  FAR NAME FAR", 0), 0u) << records[1];
  // A type the trace does not judge keeps the verdict and distance before it.
  EXPECT_EQ(records[2].rfind("Rejected -  VOR NAME VOR", 0), 0u) << records[2];
  EXPECT_EQ(NearestCount, 1u);

  const std::vector<std::string> memory = Click("Internal Memory");
  ASSERT_EQ(memory.size(), 2u);
  EXPECT_EQ(memory[0].rfind("NEAR NAME NEAR " + Texts(near), 0), 0u) << memory[0];
  EXPECT_EQ(memory[1], "1");
}

TEST_F(Diagnostics, InLongAtTheDateLineVisitsTheWrappedTiles) {
  WriteDatabase({Waypoint(0, 0, "ZERO", 1)});
  Gps.Longitude = -180.0f;
  std::vector<std::string> tiles;
  const std::vector<std::string> lines = Click("In Long");
  for (size_t i = 0; i + 3 < lines.size(); ++i)
    if (lines[i] == "Tile Number") tiles.push_back(lines[i + 3]);
  EXPECT_EQ(tiles, (std::vector<std::string>{"0", "1", "359", "2", "358"}));
}

TEST_F(Diagnostics, BadFilesEndAtOnceAndLeaveTheFirmwaresDatabaseAlone) {
  std::string db = BuildNavDatabase({Waypoint(47.4, 8.5, "NEAR", 1)});
  // A tile claiming four thousand million records, and a record count to match.
  const uint32_t tileIndex = *reinterpret_cast<const uint32_t*>(db.data() + 472);
  const uint32_t huge = 0xFFFFFFF0u;
  db.replace(tileIndex + 8 * 188, 4, reinterpret_cast<const char*>(&huge), 4);
  db.replace(464, 4, reinterpret_cast<const char*>(&huge), 4);
  card.Write("NAVIDATA/NAVIDATA.NVB", db);
  EXPECT_EQ(Click("All").size(), 6u + 189u + 1u);
  EXPECT_FALSE(Click("In Long").empty());
  EXPECT_EQ(NavDbOpen, 0);
  EXPECT_EQ(NavDbFile, nullptr);
  card.Write("NAVIDATA/NAVIDATA.NVB", db.substr(0, 400)); // shorter than its header
  EXPECT_TRUE(Click("All").empty());
}

TEST_F(Diagnostics, ClickNeedsAKnownCaption) {
  const std::vector<std::string> lines = Run("click Everything\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("'click' needs Icons"), std::string::npos) << lines.back();
}

// Tile 360 (longitude 180) and tiles that overlap: "In Long" visits the records the
// nearest loader visits, each once, and leaves the index the loader builds.
TEST_F(Diagnostics, InLongVisitsTheTilesAsTheNearestLoaderDoes) {
  SetFactoryDefaults();
  Gps.Latitude = 10.0f;
  Gps.Longitude = 179.5f; // tiles 359, 360, 358, 1, 357
  const std::string built =
      BuildNavDatabase({Waypoint(10.0, 179.5, "EAST", 1), Waypoint(10.1, 180.0, "EDGE", 1),
                        Waypoint(10.2, -179.5, "WEST", 1)});
  const uint32_t index = *reinterpret_cast<const uint32_t*>(built.data() + NavDbTileIndexOffset);
  auto withTile = [&](std::string bytes, uint32_t tile, uint32_t count, uint32_t first) {
    std::memcpy(&bytes[index + 8 * tile], &count, 4);
    std::memcpy(&bytes[index + 8 * tile + 4], &first, 4);
    return bytes;
  };
  // The builder puts longitude 180 into tile 359 (records 1 and 2 of the file: WEST is
  // record 0, in tile 1); a table may give it tile 360 of its own.
  const std::string ownTile = withTile(withTile(built, 359, 1, 1), 360, 1, 2);
  std::string everyTile = built;
  for (uint32_t t = 0; t < NavDbTileCount; ++t) everyTile = withTile(everyTile, t, 3, 0);
  struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> counts; // the count line of each tile
  } cases[] = {
      {"tile 360 of its own", ownTile, {"1", "1", "0", "1", "0"}},
      {"every tile claims all", everyTile, {"3", "3", "3", "3", "3"}},
  };
  for (auto& c : cases) {
    card.Write("NAVIDATA/NAVIDATA.NVB", c.bytes);
    card.Write("NAVIDATA.NVB", c.bytes);
    const std::vector<std::string> lines = Click("In Long");
    std::vector<std::string> counts;
    size_t accepted = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == "Tile Number" && i + 4 < lines.size()) counts.push_back(lines[i + 4]);
      if (lines[i].rfind("Accepted - ", 0) == 0) ++accepted;
    }
    EXPECT_EQ(counts, c.counts) << c.what;
    EXPECT_EQ(accepted, 3u) << c.what; // each record once
    const std::vector<TNearestEntry> traced(NearestIndex, NearestIndex + NearestCount);
    BuildNearestFromDatabase();
    ASSERT_EQ(NearestCount, traced.size()) << c.what;
    for (uint32_t i = 0; i < NearestCount; ++i) {
      EXPECT_EQ(NearestIndex[i].Offset, traced[i].Offset) << c.what << " " << i;
      EXPECT_EQ(NearestIndex[i].Distance, traced[i].Distance) << c.what << " " << i;
    }
    CloseDatabaseFile();
  }
}

// "All" over a database as large as the sample card's (7,184 records) stays whole.
TEST_F(Diagnostics, TheMemoHoldsAWholeListingOfADatabaseTheSizeOfTheSampleCards) {
  WriteDatabase(SyntheticWaypoints(7184));
  const std::vector<std::string> lines = Click("All");
  ASSERT_EQ(lines.size(), 6u + 360u + 7184u);
  EXPECT_EQ(lines.front(), "78");
  EXPECT_EQ(lines[5], "Num Waypoint:7184, FP:3384");
  EXPECT_EQ(lines.back().back(), ','); // the last record's line
}

// A listing longer than the memo keeps its newest lines, the same in every print.
TEST_F(Diagnostics, ALongerListingKeepsItsNewestLines) {
  std::vector<TWaypointRecord> records;
  for (int i = 0; i < 25000; ++i)
    records.push_back(Waypoint(47.0, 8.5, "R", 1, "NAME " + std::to_string(i)));
  WriteDatabase(records); // all in tile 188
  // 6 header lines, 188 tile lines, tile 188's line and its records, 171 tile lines.
  const std::vector<std::string> lines = Run("click All\nprint memo\nprint memo\n");
  ASSERT_EQ(lines.size(), 2 * MemoStore::LineLimit);
  const size_t records_kept = MemoStore::LineLimit - 171;
  EXPECT_EQ(lines[0].rfind("R     NAME " + std::to_string(25000 - records_kept) + " ", 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[records_kept - 1].rfind("R     NAME 24999 ", 0), 0u) << lines[records_kept - 1];
  EXPECT_EQ(lines[records_kept], "Longitude:9, WP:0, FP 25000");
  EXPECT_EQ(lines[MemoStore::LineLimit - 1], "Longitude:179, WP:0, FP 25000");
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + MemoStore::LineLimit),
            std::vector<std::string>(lines.begin() + MemoStore::LineLimit, lines.end()));
  // "Internal Memory" empties the memo first: its lines alone.
  EXPECT_EQ(Run("click All\nclick Internal Memory\nprint memo\n"), (std::vector<std::string>{"0"}));
}

TEST(MemoStore, KeepsTheNewestLinesInOrderAcrossItsBoundAndAfterClear) {
  MemoStore memo;
  const size_t limit = MemoStore::LineLimit;
  for (size_t i = 0; i < limit + 5; ++i) memo.Add(std::to_string(i).c_str());
  ASSERT_EQ(memo.Count(), limit);
  EXPECT_EQ(memo.Line(0), "5");
  EXPECT_EQ(memo.Line(limit - 1), std::to_string(limit + 4));
  memo.Clear();
  EXPECT_EQ(memo.Count(), 0u);
  for (const char* line : {"a", "b", "c"}) memo.Add(line);
  ASSERT_EQ(memo.Count(), 3u);
  EXPECT_EQ(memo.Line(0), "a");
  EXPECT_EQ(memo.Line(2), "c");
  for (size_t i = 0; i < limit; ++i) memo.Add("x");
  ASSERT_EQ(memo.Count(), limit);
  EXPECT_EQ(memo.Line(0), "x");
  memo.Add("last");
  EXPECT_EQ(memo.Line(limit - 1), "last");
  EXPECT_EQ(memo.Line(limit - 2), "x");
}

} // namespace
