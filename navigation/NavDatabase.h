// The navigation database "SDCARD\NAVIDATA.NVB" (read only): its header and tile index,
// the loader of the nearest index from the tiles around the present position, and the
// identifier search over every tile.
#pragma once

#include <cstddef>
#include <cstdint>

#include "navigation/NearestIndex.h"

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
// Up to 9 shown database records whose identifier begins with the first SearchLength
// characters of SearchText (without regard to case), in tile order, into WaypointWindow
// with the source mark 1 in their Type byte.
void SearchDatabaseByIdent();
// Power-on: no database open.
void PowerOnNavDatabase();

// The five tiles visited for a present longitude, in their order.
void NearestTiles(float longitude, uint16_t tiles[5]);
// Reads the record at a byte offset of the open database (false on a short read).
bool ReadDatabaseRecord(uint32_t offset, void* record);
