#include "navigation/NavDatabase.h"

#include <cstring>

#include "display/CardFiles.h"
#include "display/Text.h"
#include "instrument/GpsState.h"
#include "navigation/NearestPages.h"
#include "navigation/RecordReader.h"
#include "navigation/WaypointFile.h"

TNearestEntry NearestIndex[NearestCapacity] = {};
uint32_t NearestCount = 0;
uint8_t NavDbHeader[NavDbHeaderSize] = {};
CardFile* NavDbFile = nullptr;
uint8_t NavDbOpen = 0;
uint8_t SearchResultCount = 0;

namespace {

constexpr const char* DatabasePath = "SDCARD\\NAVIDATA.NVB";
int64_t DatabaseSize = 0; // bytes of the open database, measured when it was opened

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
  const int64_t at = int64_t{HeaderU32(NavDbTileIndexOffset)} + int64_t{tile} * NavDbTileEntrySize;
  if (at + NavDbTileEntrySize > DatabaseSize || !CardSeek64(NavDbFile, at, CardSeekSet))
    return range;
  uint8_t bytes[NavDbTileEntrySize];
  if (CardRead(NavDbFile, bytes, sizeof bytes) != sizeof bytes) return range;
  std::memcpy(&range.Count, bytes, 4);
  std::memcpy(&range.First, bytes + 4, 4);
  return range;
}

// A reader over the records of a tile, bounded by the file.
RecordReader TileReader(const TileRange& range) {
  const int64_t start =
      int64_t{HeaderU32(NavDbRecordAreaOffset)} + int64_t{range.First} * NavDbRecordSize;
  return RecordReader(NavDbFile, DatabaseSize, start, range.Count, NavDbRecordSize);
}

} // namespace

void InsertNearest(uint32_t distance, uint32_t offset, uint8_t source) {
  if (NearestCount > NearestCapacity) NearestCount = NearestCapacity;
  if (NearestCount == NearestCapacity && distance >= NearestIndex[NearestCapacity - 1].Distance)
    return;
  uint32_t at = 0;
  while (at < NearestCount && NearestIndex[at].Distance <= distance) ++at;
  const uint32_t last = NearestCount < NearestCapacity ? NearestCount : NearestCapacity - 1;
  for (uint32_t i = last; i > at; --i) NearestIndex[i] = NearestIndex[i - 1];
  NearestIndex[at] = TNearestEntry{distance, offset, source, {0, 0, 0}};
  if (NearestCount < NearestCapacity) ++NearestCount;
}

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

void NearestTiles(float longitude, uint16_t tiles[5]) {
  // Truncation toward zero; a position that is no longitude counts as 0.
  const int32_t degree =
      longitude > -1000.0f && longitude < 1000.0f ? static_cast<int32_t>(longitude) : 0;
  static constexpr int8_t Steps[5] = {0, 1, -1, 2, -2};
  for (int i = 0; i < 5; ++i) {
    int32_t t = degree + 180 + Steps[i];
    while (t > 360) t -= 360;
    while (t < 0) t += 360;
    tiles[i] = static_cast<uint16_t>(t);
  }
}

void BuildNearestFromDatabase() {
  NearestCount = 0;
  CloseDatabaseFile();
  NavDbFile = CardOpen(DatabasePath, "rb");
  if (!NavDbFile) return;
  DatabaseSize = CardFileSize(NavDbFile);
  if (DatabaseSize < NavDbHeaderSize ||
      CardRead(NavDbFile, NavDbHeader, NavDbHeaderSize) != NavDbHeaderSize || !HeaderIsValid()) {
    CardClose(NavDbFile);
    NavDbFile = nullptr;
    return;
  }
  NavDbOpen = 1;
  const uint32_t filter = BuildTypeFilter();
  const float latitude = Gps.Latitude;
  const int64_t latU =
      latitude > -1000.0f && latitude < 1000.0f ? static_cast<int64_t>(latitude * 180000.0f) : 0;
  uint16_t tiles[5];
  NearestTiles(Gps.Longitude, tiles);
  TWaypointRecord record;
  for (uint16_t tile : tiles) {
    RecordReader reader = TileReader(ReadTile(tile));
    while (const uint8_t* bytes = reader.Next()) {
      std::memcpy(&record, bytes, sizeof record);
      if (!PassesTypeFilter(filter, record.Type)) continue;
      if (!(record.Latitude > latU - 900000 && record.Latitude < latU + 900000)) continue;
      if (reader.Offset() > INT64_C(0xFFFFFFFF)) break;
      InsertNearest(DistanceFromPresentKm(record), static_cast<uint32_t>(reader.Offset()), 1);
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
  char key[6];
  for (int i = 0; i < 6; ++i) key[i] = ToUpperChar(SearchText[i]);
  const uint8_t length = SearchLength < 1 ? 1 : SearchLength > 6 ? 6 : SearchLength;
  const uint32_t filter = BuildTypeFilter();

  // The whole tile index in one read, as far as it lies inside the file.
  uint8_t index[NavDbTileCount * NavDbTileEntrySize] = {};
  const int64_t indexAt = HeaderU32(NavDbTileIndexOffset);
  size_t indexBytes = 0;
  if (indexAt < DatabaseSize && CardSeek64(NavDbFile, indexAt, CardSeekSet)) {
    const int64_t available = DatabaseSize - indexAt;
    const size_t want = available < 360 * NavDbTileEntrySize ? static_cast<size_t>(available)
                                                             : 360 * NavDbTileEntrySize;
    indexBytes = CardRead(NavDbFile, index, want);
  }
  TWaypointRecord record;
  for (uint32_t tile = 0; tile < 360 && (tile + 1) * NavDbTileEntrySize <= indexBytes; ++tile) {
    TileRange range;
    std::memcpy(&range.Count, index + tile * NavDbTileEntrySize, 4);
    std::memcpy(&range.First, index + tile * NavDbTileEntrySize + 4, 4);
    RecordReader reader = TileReader(range);
    while (const uint8_t* bytes = reader.Next()) {
      bool match = true;
      for (uint8_t i = 0; i < length && match; ++i) {
        const char c = static_cast<char>(bytes[offsetof(TWaypointRecord, ShortName) + i]);
        match = c != '\0' && ToUpperChar(c) == key[i];
      }
      if (!match) continue;
      std::memcpy(&record, bytes, sizeof record);
      if (!PassesTypeFilter(filter, record.Type)) continue;
      record.Type = 1;
      if (SearchResultCount == SearchResultLimit) return; // the tenth match ends the search
      WaypointWindow[SearchResultCount++] = record;
    }
  }
}
