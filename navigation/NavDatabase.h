// The navigation database "SDCARD\NAVIDATA.NVB" (read only): its header and tile index,
// the nearest index of up to 100 waypoints around the present position, and the
// identifier search over every tile.
#pragma once

#include <cstddef>
#include <cstdint>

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

#pragma pack(push, 1)
struct TNearestEntry {
  uint32_t Distance; // km from the present position when indexed, truncated
  uint32_t Offset;   // byte offset of the record in its file
  uint8_t Source;    // 1 navigation database, 0 user waypoint file
  uint8_t Unused[3];
};
#pragma pack(pop)
static_assert(sizeof(TNearestEntry) == 12);
static_assert(offsetof(TNearestEntry, Distance) == 0);
static_assert(offsetof(TNearestEntry, Offset) == 4);
static_assert(offsetof(TNearestEntry, Source) == 8);

constexpr uint32_t NearestCapacity = 100;
extern TNearestEntry NearestIndex[NearestCapacity];
extern uint32_t NearestCount;
extern uint8_t NavDbHeader[NavDbHeaderSize];
extern CardFile* NavDbFile;
extern uint8_t NavDbOpen;
extern uint8_t SearchResultCount;
constexpr uint8_t SearchResultLimit = 9;

// Empties the index, opens and checks the database (left open) and indexes the shown
// records of the five tiles around the present position whose latitude lies within 5
// degrees of it.
void BuildNearestFromDatabase();
void CloseDatabaseFile();
// One record into the sorted index (after entries of equal distance); a full index drops
// its farthest entry for a nearer one.
void InsertNearest(uint32_t distance, uint32_t offset, uint8_t source);
// Up to 9 shown database records whose identifier begins with the first SearchLength
// characters of SearchText (without regard to case), in tile order, into WaypointWindow
// with the source mark 1 in their Type byte.
void SearchDatabaseByIdent();
// Power-on: no database open.
void PowerOnNavDatabase();
// Program start: no database open, no header, an empty index and no search results.
void ResetNavDatabase();

// The five tiles visited for a present longitude, in their order.
void NearestTiles(float longitude, uint16_t tiles[5]);
// Reads the record at a byte offset of the open database (false on a short read).
bool ReadDatabaseRecord(uint32_t offset, void* record);
