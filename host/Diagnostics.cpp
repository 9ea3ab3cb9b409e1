// The developer diagnostics behind the hidden buttons: the icon dump ("Icons") and the
// listings of a navigation database file ("All", "In Long", "Internal Memory", "Search").
// They read their own copy of the database, "SDCARD\NAVIDATA\NAVIDATA.NVB", through their
// own handle, and leave the firmware's database handle, its flag and the waypoint editor's
// buffers alone; only "In Long" fills the firmware's nearest index, for its nearest page.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "display/CardFiles.h"
#include "host/HostCore.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "navigation/NavDatabase.h"
#include "navigation/RecordReader.h"
#include "navigation/WaypointFile.h"

namespace {

constexpr const char* DiagDatabasePath = "SDCARD\\NAVIDATA\\NAVIDATA.NVB";
constexpr uint32_t IconDumpLimit = 100000;

uint32_t U32At(const uint8_t* bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes + at, sizeof v);
  return v;
}

// The database file of the diagnostics, its size and header.
struct DiagDatabase {
  CardFile* file = nullptr;
  int64_t size = 0;
  uint8_t header[NavDbHeaderSize] = {};

  // Opens the file and reads its header; false (nothing open) when either fails.
  bool Open() {
    file = CardOpen(DiagDatabasePath, "rb");
    if (!file) return false;
    size = CardFileSize(file);
    if (size < NavDbHeaderSize || CardRead(file, header, NavDbHeaderSize) != NavDbHeaderSize) {
      Close();
      return false;
    }
    return true;
  }
  // The firmware's check of the header.
  bool Valid() const {
    uint16_t version;
    std::memcpy(&version, header + NavDbVersionOffset, sizeof version);
    return std::memcmp(header + NavDbMagicOffset, "NAVIDATA", 8) == 0 &&
           U32At(header, NavDbZeroOffset) == 0 && version > 4;
  }
  void Close() {
    if (file) CardClose(file);
    file = nullptr;
  }
  ~DiagDatabase() { Close(); }

  uint32_t RecordArea() const { return U32At(header, NavDbRecordAreaOffset); }
  uint32_t TileIndex() const { return U32At(header, NavDbTileIndexOffset); }
  // The tile index entry of tile t: false past the end of the file.
  bool ReadTile(uint32_t t, uint32_t& count, uint32_t& first) {
    uint8_t entry[NavDbTileEntrySize];
    const int64_t at = int64_t{TileIndex()} + int64_t{NavDbTileEntrySize} * t;
    if (at + NavDbTileEntrySize > size || !CardSeek64(file, at, CardSeekSet) ||
        CardRead(file, entry, sizeof entry) != sizeof entry)
      return false;
    count = U32At(entry, 0);
    first = U32At(entry, 4);
    return true;
  }
  // `count` records from record `first` of the record area, bounded by the file's size.
  RecordReader Records(uint64_t first, uint64_t count) {
    return RecordReader(file, size, int64_t{RecordArea()} + int64_t(first) * NavDbRecordSize, count,
                        NavDbRecordSize);
  }
};

// The texts of a record as the listings show them.
struct RecordTexts {
  char identifier[7];
  char name[28];
  char latitude[CoordinateTextSize];
  char longitude[CoordinateTextSize];
};

// Identifier and name up to their stored lengths, never past the fields.
RecordTexts StoredTexts(const TWaypointRecord& record) {
  RecordTexts t;
  const size_t shortLength = record.ShortNameLength < 6 ? record.ShortNameLength : 6;
  const size_t longLength = record.LongNameLength < 27 ? record.LongNameLength : 27;
  std::memcpy(t.identifier, record.ShortName, shortLength);
  t.identifier[shortLength] = 0;
  std::memcpy(t.name, record.LongName, longLength);
  t.name[longLength] = 0;
  FormatRecordLatitude(record.Latitude, t.latitude);
  FormatRecordLongitude(record.Longitude, t.longitude);
  return t;
}

// The first 5 identifier and 26 name characters, each NUL a blank ("All").
RecordTexts BlankedTexts(const TWaypointRecord& record) {
  RecordTexts t;
  for (int i = 0; i < 5; ++i) t.identifier[i] = record.ShortName[i] ? record.ShortName[i] : ' ';
  t.identifier[5] = 0;
  for (int i = 0; i < 26; ++i) t.name[i] = record.LongName[i] ? record.LongName[i] : ' ';
  t.name[26] = 0;
  FormatRecordLatitude(record.Latitude, t.latitude);
  FormatRecordLongitude(record.Longitude, t.longitude);
  return t;
}

TWaypointRecord RecordOf(const uint8_t* bytes) {
  TWaypointRecord record;
  std::memcpy(&record, bytes, sizeof record);
  return record;
}

// The six header lines of "All" and "Search".
struct HeaderLines {
  char text[6][96];
};

HeaderLines HeaderLinesOf(const DiagDatabase& db) {
  HeaderLines lines;
  uint16_t version;
  std::memcpy(&version, db.header + NavDbVersionOffset, sizeof version);
  snprintf(lines.text[0], sizeof lines.text[0], "%d",
           static_cast<int>(static_cast<int8_t>(db.header[0])));
  snprintf(lines.text[1], sizeof lines.text[1], "%u",
           static_cast<unsigned>(U32At(db.header, NavDbZeroOffset)));
  snprintf(lines.text[2], sizeof lines.text[2], "%d", static_cast<int>(version));
  snprintf(lines.text[3], sizeof lines.text[3], "%d", static_cast<int>(NavDbHeaderSize));
  snprintf(lines.text[4], sizeof lines.text[4], "%u", static_cast<unsigned>(db.TileIndex()));
  snprintf(lines.text[5], sizeof lines.text[5], "Num Waypoint:%d, FP:%d",
           static_cast<int>(U32At(db.header, NavDbRecordCountOffset)),
           static_cast<int>(db.RecordArea()));
  return lines;
}

// A regular file of the working directory, opened for reading.
FILE* OpenRegularFile(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  return std::fopen(path, "rb");
}

} // namespace

void HostCore::BitBtn1Click() {
  FILE* file = OpenRegularFile("icon.YMF");
  if (!file) return;
  static uint8_t bytes[IconDumpLimit];
  std::memset(bytes, 0, sizeof bytes);
  size_t read = 0;
  for (int c; read < IconDumpLimit && (c = std::fgetc(file)) != EOF;) bytes[read++] = uint8_t(c);
  std::fclose(file);
  char line[128];
  for (size_t i = 0; i < read; i += 10) {
    const uint8_t* b = bytes + i;
    // Past the bytes read the buffer is zero (at most nine values of the last line).
    uint8_t ten[10] = {};
    std::memcpy(ten, b, read - i < 10 ? read - i : 10);
    snprintf(line, sizeof line,
             "0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,", ten[0],
             ten[1], ten[2], ten[3], ten[4], ten[5], ten[6], ten[7], ten[8], ten[9]);
    AddMemoLine(line);
  }
  snprintf(line, sizeof line, "%d", static_cast<int>((10 - read % 10) % 10));
  AddMemoLine(line);
}

void HostCore::Button6Click() {
  DiagDatabase db;
  if (!db.Open()) return;
  const HeaderLines header = HeaderLinesOf(db);
  for (const char* line : header.text) AddMemoLine(line);
  char line[160];
  // The records follow one another from record 0, across the tiles.
  uint64_t next = 0;
  for (int32_t t = -180; t < 180; ++t) {
    uint32_t count = 0, first = 0;
    if (!db.ReadTile(static_cast<uint32_t>(t + 180), count, first)) break;
    snprintf(line, sizeof line, "Longitude:%d, WP:%d, FP %d", static_cast<int>(t),
             static_cast<int>(count), static_cast<int>(first));
    AddMemoLine(line);
    RecordReader reader = db.Records(next, count);
    uint64_t listed = 0;
    while (const uint8_t* bytes = reader.Next()) {
      const RecordTexts texts = BlankedTexts(RecordOf(bytes));
      snprintf(line, sizeof line, "%s %s %s %s,", texts.identifier, texts.name, texts.latitude,
               texts.longitude);
      AddMemoLine(line);
      ++listed;
    }
    next += listed;
    if (listed < count) break; // the file ended inside this tile
  }
}

void HostCore::Button7Click() {
  DiagDatabase db;
  if (!db.Open() || !db.Valid()) return;
  const float latitude = Gps.Latitude, longitude = Gps.Longitude;
  const bool inRange =
      latitude > -1000.0f && latitude < 1000.0f && longitude > -1000.0f && longitude < 1000.0f;
  const int32_t latU = inRange ? static_cast<int32_t>(latitude * 180000.0f) : 0;
  const int32_t lonU = inRange ? static_cast<int32_t>(longitude * 180000.0f) : 0;
  NearestCount = 0;
  uint16_t tiles[5];
  NearestTiles(longitude, tiles);
  char line[160];
  const char* verdict = "";
  uint32_t distance = 0;
  // The records the nearest loader visits: tile 360 too, and each record at most once.
  TileRecords records(db.file, db.size, db.RecordArea());
  for (uint16_t tile : tiles) {
    AddMemoLine("Tile Number");
    for (int32_t v : {lonU, latU, int32_t{tile}}) {
      snprintf(line, sizeof line, "%d", static_cast<int>(v));
      AddMemoLine(line);
    }
    uint32_t count = 0, first = 0;
    if (!db.ReadTile(tile, count, first)) count = first = 0;
    snprintf(line, sizeof line, "%u", static_cast<unsigned>(count));
    AddMemoLine(line);
    records.StartTile(first, count);
    while (const uint8_t* bytes = records.Next()) {
      const TWaypointRecord record = RecordOf(bytes);
      if (record.Type < 7 || record.Type == 8) {
        if (record.Latitude > int64_t{latU} - 900000 && record.Latitude < int64_t{latU} + 900000) {
          verdict = "Accepted - ";
          distance = DistanceFromPresentKm(record);
          if (records.Offset() <= INT64_C(0xFFFFFFFF))
            InsertNearest(distance, static_cast<uint32_t>(records.Offset()), 1);
        } else {
          verdict = "Rejected - ";
        }
      }
      const RecordTexts texts = StoredTexts(record);
      snprintf(line, sizeof line, "%s %s %s %s %s %d %d", verdict, texts.identifier, texts.name,
               texts.latitude, texts.longitude, static_cast<int>(record.Latitude),
               static_cast<int>(distance));
      AddMemoLine(line);
    }
  }
}

void HostCore::Button8Click() {
  ClearMemo();
  DiagDatabase db;
  char line[160];
  if (db.Open() && db.Valid()) {
    const uint32_t count = NearestCount < NearestCapacity ? NearestCount : NearestCapacity;
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t bytes[WaypointRecordSize];
      const TNearestEntry& entry = NearestIndex[i];
      if (int64_t{entry.Offset} + WaypointRecordSize > db.size ||
          !CardSeek64(db.file, entry.Offset, CardSeekSet) ||
          CardRead(db.file, bytes, sizeof bytes) != sizeof bytes)
        break;
      const RecordTexts texts = StoredTexts(RecordOf(bytes));
      snprintf(line, sizeof line, "%s %s %s %s %d", texts.identifier, texts.name, texts.latitude,
               texts.longitude, static_cast<int>(entry.Distance));
      AddMemoLine(line);
    }
  }
  snprintf(line, sizeof line, "%u", static_cast<unsigned>(NearestCount));
  AddMemoLine(line);
}

void HostCore::Button9Click() {
  DiagDatabase db;
  if (!db.Open()) return;
  const HeaderLines header = HeaderLinesOf(db);
  for (const char* line : header.text) AddMemoLine(line);
}
