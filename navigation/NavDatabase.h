// The navigation database "SDCARD\NAVIDATA.NVB" (read only): its header and tile index,
// the loader of the nearest index from the tiles around the present position, and the
// identifier search over every tile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "navigation/NearestIndex.h"
#include "navigation/RecordReader.h"

struct CardFile;

// File layout: a 496-byte header, a tile index of 8-byte entries (tile t = longitude
// degree + 180: record count, first record) and a record area of 52-byte records (a
// waypoint record and 4 bytes not read).
constexpr uint32_t NavDbHeaderSize = 496;
constexpr uint32_t NavDbRecordSize = 52;
constexpr uint32_t NavDbTileEntrySize = 8;
constexpr uint32_t NavDbTileCount = 361; // tiles 0..360 (360: longitude 180 exactly)
constexpr uint32_t NavDbMagicOffset = 0;
constexpr uint32_t NavDbZeroOffset = 8;
constexpr uint32_t NavDbVersionOffset = 410;
constexpr uint32_t NavDbRecordCountOffset = 464;
constexpr uint32_t NavDbRecordAreaOffset = 468;
constexpr uint32_t NavDbTileIndexOffset = 472;
constexpr uint16_t NavDbMinimumVersion = 5;

extern CardFile* NavDbFile;
extern uint8_t NavDbOpen;
extern uint8_t SearchResultCount;
constexpr uint8_t SearchResultLimit = 9;

// Empties the index, opens and checks the database (left open) and indexes the shown
// records of the five tiles around the present position whose latitude lies within 5
// degrees of it.
void BuildNearestFromDatabase();
void CloseDatabaseFile();
// Up to 9 shown database records whose identifier begins with the first SearchLength
// characters of SearchText (without regard to case), in tile order, into WaypointWindow
// with the source mark 1 in their Type byte.
void SearchDatabaseByIdent();
// Power-on: no database open.
void PowerOnNavDatabase();
// Program start: no database open, no header, an empty index and no search results.
void ResetNavDatabase();

// The five tiles visited for a present longitude, in their order.
constexpr uint8_t NearestTileCount = 5;
void NearestTiles(float longitude, uint16_t tiles[NearestTileCount]);
// Reads the record at a byte offset of the open database (false on a short read).
bool ReadDatabaseRecord(uint32_t offset, void* record);

// One walk over the tile index (the search's 360 tiles, the nearest loader's five) that
// visits each record at most once, whatever the index claims: a tile's run of records is
// cut to the records the file holds, less the records an earlier tile of the same walk
// gave. An index whose tiles do not overlap, as the builder writes it, walks exactly as
// written; an index whose every tile claims the whole file costs one reading of it.
class TileWalk {
public:
  struct Run {
    uint64_t First; // record index
    uint64_t Count;
  };
  // A walk over a file holding `recordCount` whole records.
  explicit TileWalk(uint64_t recordCount) : recordCount_(recordCount) {}
  // The records of the tile (first, count) not visited yet: the result is the number of
  // runs, RunAt(0) up to RunAt(result - 1), in file order; from now on they count as
  // visited.
  uint32_t Take(uint32_t first, uint32_t count);
  const Run& RunAt(uint32_t i) const { return runs_[i]; }

private:
  struct Span {
    uint64_t Begin, End; // records [Begin, End)
  };
  uint64_t recordCount_;
  // The records visited: sorted, neither overlapping nor touching. One span per tile
  // taken at most, so the tile count bounds them.
  Span visited_[NavDbTileCount];
  uint32_t visitedCount_ = 0;
  Run runs_[NavDbTileCount + 1];
};

// The records of a database file's tiles, read in blocks through one TileWalk.
class TileRecords {
public:
  // The file of `fileSize` bytes whose record area begins at byte `recordArea`.
  TileRecords(CardFile* file, int64_t fileSize, uint32_t recordArea);
  // The tile whose records Next gives from now on.
  void StartTile(uint32_t first, uint32_t count);
  // The tile's next record (NavDbRecordSize bytes, valid until the next call), or nullptr
  // at its end.
  const uint8_t* Next();
  // Byte offset in the file of the record Next gave last.
  int64_t Offset() const { return reader_ ? reader_->Offset() : -1; }

private:
  CardFile* file_;
  int64_t fileSize_;
  int64_t recordArea_;
  TileWalk walk_;
  uint32_t runs_ = 0;
  uint32_t nextRun_ = 0;
  std::optional<RecordReader> reader_;
};
