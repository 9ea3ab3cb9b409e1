/*
 * Opens SDCARD\NAVIDATA.NVB, checks its header and reads waypoint records through a tile index of
 * (count, first record) entries. BuildNearestFromDatabase opens the file and must run first: the
 * search and record reads return nothing unless NavDbOpen is 1. It fills the nearest list from
 * five tiles around the present longitude, keeping records within a latitude band.
 * SearchDatabaseByIdent scans every tile for a name prefix. TileWalk remembers which record spans
 * a pass has already visited, so records shared by overlapping tiles are taken once. TileRecords
 * reads the runs it returns one after another.
 */
#include "navigation/NavDatabase.h"

#include <algorithm>
#include <cstring>

#include "display/CardFiles.h"
#include "display/Text.h"
#include "instrument/GpsState.h"
#include "navigation/RecordReader.h"
#include "navigation/SearchText.h"
#include "navigation/WaypointFile.h"

CardFile* NavDbFile = nullptr;
uint8_t NavDbOpen = 0;
uint8_t SearchResultCount = 0;

namespace {

constexpr const char* DatabasePath = "SDCARD\\NAVIDATA.NVB";
// Every seek below is checked against this size, so an index or offset pointing past the end reads
// nothing.
int64_t DatabaseSize = 0; // bytes of the open database, measured when it was opened
uint8_t NavDbHeader[NavDbHeaderSize] = {}; // the header of the open database

// The value is copied with memcpy in host byte order, so the header needs no alignment.
uint32_t HeaderU32(uint32_t offset) {
  uint32_t v;
  std::memcpy(&v, NavDbHeader + offset, sizeof v);
  return v;
}

uint16_t HeaderU16(uint32_t offset) {
  uint16_t v;
  std::memcpy(&v, NavDbHeader + offset, sizeof v);
  return v;
}

bool HeaderIsValid() {
  return std::memcmp(NavDbHeader + NavDbMagicOffset, "NAVIDATA", 8) == 0 &&
         HeaderU32(NavDbZeroOffset) == 0 && HeaderU16(NavDbVersionOffset) >= NavDbMinimumVersion;
}

struct TileRange {
  uint32_t Count;
  uint32_t First;
};

// The tile's entry, when the whole entry lies inside the file; an entry outside is an
// empty tile.
TileRange ReadTile(uint32_t tile) {
  TileRange range{0, 0};
  // The entry's offset is computed in 64 bits. For example, tile 180 lies at the index offset plus
  // 180 × NavDbTileEntrySize.
  const int64_t at = int64_t{HeaderU32(NavDbTileIndexOffset)} + int64_t{tile} * NavDbTileEntrySize;
  if (at + NavDbTileEntrySize > DatabaseSize || !CardSeek64(NavDbFile, at, CardSeekSet))
    return range;
  uint8_t bytes[NavDbTileEntrySize];
  if (CardRead(NavDbFile, bytes, sizeof bytes) != sizeof bytes) return range;
  // An entry holds the record count in bytes 0 to 3 and the first record in bytes 4 to 7.
  std::memcpy(&range.Count, bytes, 4);
  std::memcpy(&range.First, bytes + 4, 4);
  return range;
}

// The records of the open database's tiles, each at most once.
TileRecords DatabaseTiles() {
  return TileRecords(NavDbFile, DatabaseSize, HeaderU32(NavDbRecordAreaOffset));
}

} // namespace

void CloseDatabaseFile() {
  if (NavDbOpen == 1 || NavDbFile) CardClose(NavDbFile);
  NavDbFile = nullptr;
  NavDbOpen = 0;
}

void PowerOnNavDatabase() {
  CloseDatabaseFile();
}

void ResetNavDatabase() {
  CloseDatabaseFile();
  DatabaseSize = 0;
  std::memset(NavDbHeader, 0, sizeof NavDbHeader);
  for (TNearestEntry& entry : NearestIndex) entry = {};
  NearestCount = 0;
  SearchResultCount = 0;
}

// For example, longitude −179.5 truncates to −179, giving tiles 1, 2, 0, 3 and 359 (−1 wrapped by
// 360).
void NearestTiles(float longitude, uint16_t tiles[NearestTileCount]) {
  // Truncation toward zero; a position that is no longitude counts as 0.
  const int32_t degree =
      longitude > -1000.0f && longitude < 1000.0f ? static_cast<int32_t>(longitude) : 0;
  static constexpr int8_t Steps[NearestTileCount] = {0, 1, -1, 2, -2};
  for (int i = 0; i < NearestTileCount; ++i) {
    int32_t t = degree + 180 + Steps[i];
    while (t > 360) t -= 360;
    while (t < 0) t += 360;
    tiles[i] = static_cast<uint16_t>(t);
  }
}

void BuildNearestFromDatabase() {
  NearestCount = 0;
  // The database is reopened on every build. Closing first drops any earlier handle and resets
  // NavDbOpen.
  CloseDatabaseFile();
  NavDbFile = CardOpen(DatabasePath, "rb");
  if (!NavDbFile) return;
  DatabaseSize = CardFileSize(NavDbFile);
  // A short file, a short header read or a failed check closes the file, and NavDbOpen stays 0.
  if (DatabaseSize < NavDbHeaderSize ||
      CardRead(NavDbFile, NavDbHeader, NavDbHeaderSize) != NavDbHeaderSize || !HeaderIsValid()) {
    CardClose(NavDbFile);
    NavDbFile = nullptr;
    return;
  }
  NavDbOpen = 1;
  const uint32_t filter = BuildTypeFilter();
  const float latitude = Gps.Latitude;
  // Records are compared in degrees × 180000, so 47.5° becomes 8550000 and the ±900000 band below
  // is ±5°.
  const int64_t latU =
      latitude > -1000.0f && latitude < 1000.0f ? static_cast<int64_t>(latitude * 180000.0f) : 0;
  uint16_t tiles[NearestTileCount];
  NearestTiles(Gps.Longitude, tiles);
  TWaypointRecord record;
  TileRecords records = DatabaseTiles();
  for (uint16_t tile : tiles) {
    const TileRange range = ReadTile(tile);
    records.StartTile(range.First, range.Count);
    while (const uint8_t* bytes = records.Next()) {
      std::memcpy(&record, bytes, sizeof record);
      if (!PassesTypeFilter(filter, record.Type)) continue;
      if (!(record.Latitude > latU - 900000 && record.Latitude < latU + 900000)) continue;
      // Nearest entries keep 32-bit offsets, so records lying further into the file end the tile.
      if (records.Offset() > INT64_C(0xFFFFFFFF)) break;
      InsertNearest(DistanceFromPresentKm(record), static_cast<uint32_t>(records.Offset()), 1);
    }
  }
}

bool ReadDatabaseRecord(uint32_t offset, void* record) {
  if (NavDbOpen != 1 || int64_t{offset} + WaypointRecordSize > DatabaseSize) return false;
  return CardSeek64(NavDbFile, offset, CardSeekSet) &&
         CardRead(NavDbFile, record, WaypointRecordSize) == WaypointRecordSize;
}

void SearchDatabaseByIdent() {
  SearchResultCount = 0;
  if (NavDbOpen != 1) return;
  char key[SearchTextCells];
  // Both sides are upper-cased, so the search ignores case. A length of 0 is raised to 1, which
  // compares the first character.
  for (int i = 0; i < SearchTextCells; ++i) key[i] = ToUpperChar(SearchText[i]);
  const uint8_t length = std::clamp<uint8_t>(SearchLength, 1, SearchTextCells);
  const uint32_t filter = BuildTypeFilter();

  // The whole tile index in one read, as far as it lies inside the file.
  uint8_t index[NavDbTileCount * NavDbTileEntrySize] = {};
  const int64_t indexAt = HeaderU32(NavDbTileIndexOffset);
  size_t indexBytes = 0;
  if (indexAt < DatabaseSize && CardSeek64(NavDbFile, indexAt, CardSeekSet)) {
    const int64_t available = DatabaseSize - indexAt;
    // At most 360 entries are read, and fewer when the file ends sooner.
    const size_t want = available < 360 * NavDbTileEntrySize ? static_cast<size_t>(available)
                                                             : 360 * NavDbTileEntrySize;
    indexBytes = CardRead(NavDbFile, index, want);
  }
  TWaypointRecord record;
  TileRecords records = DatabaseTiles();
  // Only tiles whose whole entry was read are scanned.
  for (uint32_t tile = 0; tile < 360 && (tile + 1) * NavDbTileEntrySize <= indexBytes; ++tile) {
    TileRange range;
    std::memcpy(&range.Count, index + tile * NavDbTileEntrySize, 4);
    std::memcpy(&range.First, index + tile * NavDbTileEntrySize + 4, 4);
    records.StartTile(range.First, range.Count);
    while (const uint8_t* bytes = records.Next()) {
      bool match = true;
      for (uint8_t i = 0; i < length && match; ++i) {
        const char c = static_cast<char>(bytes[offsetof(TWaypointRecord, ShortName) + i]);
        // A NUL in the name before the key's length ends the match, so names shorter than the key
        // never match.
        match = c != '\0' && ToUpperChar(c) == key[i];
      }
      if (!match) continue;
      std::memcpy(&record, bytes, sizeof record);
      if (!PassesTypeFilter(filter, record.Type)) continue;
      // The stored copy has Type 1, whatever its type in the database.
      record.Type = 1;
      if (SearchResultCount == SearchResultLimit) return; // the tenth match ends the search
      WaypointWindow[SearchResultCount++] = record;
    }
  }
}

// Clamps the tile's run to the records in the file and returns the parts not yet visited as runs.
// For example, with [10,20) visited, taking first 15 and count 10 gives the run {20,5}, and the
// visited span becomes [10,25).
uint32_t TileWalk::Take(uint32_t first, uint32_t count) {
  const uint64_t begin = first;
  const uint64_t end = std::min<uint64_t>(begin + count, recordCount_);
  if (begin >= end) return 0;
  // The visited spans that overlap or touch the tile's run: [lo, hi).
  uint32_t lo = 0;
  while (lo < visitedCount_ && visited_[lo].End < begin) ++lo;
  uint32_t hi = lo;
  while (hi < visitedCount_ && visited_[hi].Begin <= end) ++hi;
  // A run that would need a span more than the walk keeps is taken as empty (a walk
  // takes at most one tile per span, so this does not happen).
  if (lo == hi && visitedCount_ == NavDbTileCount) return 0;

  uint32_t runs = 0;
  uint64_t at = begin;
  for (uint32_t i = lo; i < hi; ++i) {
    if (visited_[i].Begin > at) runs_[runs++] = Run{at, visited_[i].Begin - at};
    at = std::max(at, visited_[i].End);
  }
  if (at < end) runs_[runs++] = Run{at, end - at};

  // The spans [lo, hi) and the run become one span.
  const Span joined{lo < hi ? std::min(begin, visited_[lo].Begin) : begin,
                    lo < hi ? std::max(end, visited_[hi - 1].End) : end};
  if (lo == hi) {
    // There is no overlap, so the spans from lo onward shift up one place to make room for the new
    // span at lo.
    std::copy_backward(visited_ + lo, visited_ + visitedCount_, visited_ + visitedCount_ + 1);
    ++visitedCount_;
  } else {
    // The hi − lo overlapped spans collapse into the single slot at lo.
    std::copy(visited_ + hi, visited_ + visitedCount_, visited_ + lo + 1);
    visitedCount_ -= hi - lo - 1;
  }
  visited_[lo] = joined;
  return runs;
}

namespace {

// Only whole records after the record area count; a partial record at the end of the file is never
// read.
uint64_t WholeRecords(int64_t fileSize, int64_t recordArea) {
  return fileSize > recordArea ? static_cast<uint64_t>(fileSize - recordArea) / NavDbRecordSize : 0;
}

} // namespace

TileRecords::TileRecords(CardFile* file, int64_t fileSize, uint32_t recordArea)
    : file_(file), fileSize_(fileSize), recordArea_(recordArea),
      walk_(WholeRecords(fileSize, recordArea)) {}

void TileRecords::StartTile(uint32_t first, uint32_t count) {
  runs_ = walk_.Take(first, count);
  nextRun_ = 0;
  reader_.reset();
}

// Drains the current reader, then opens one on the next run at recordArea + First ×
// NavDbRecordSize, until every run of the tile has been read.
const uint8_t* TileRecords::Next() {
  for (;;) {
    if (reader_) {
      if (const uint8_t* record = reader_->Next()) return record;
    }
    if (nextRun_ >= runs_) return nullptr;
    const TileWalk::Run& run = walk_.RunAt(nextRun_++);
    reader_.emplace(file_, fileSize_,
                    recordArea_ + static_cast<int64_t>(run.First) * NavDbRecordSize, run.Count,
                    NavDbRecordSize);
  }
}
