#include "navigation/WaypointFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "display/CardFiles.h"
#include "display/Page.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "instrument/PositionLayouts.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "navigation/NearestIndex.h"
#include "navigation/RecordReader.h"
#include "screens/CoordinateFormats.h"

uint8_t WaypointMode = WaypointNew;
char ShortNameEdit[7] = "WPT   ";
char LongNameEdit[28] = "WAYPOINT                   ";
char LatitudeEdit[CoordinateTextSize] = {};
char LongitudeEdit[CoordinateTextSize] = {};
int32_t AltitudeEdit = 0;
uint8_t CharPos = 0;
uint32_t EditRecordIndex = 0;
TWaypointRecord EditRecordAsRead = {};

CardFile* WaypointFile = nullptr;
uint8_t WaypointFileOpen = 0;
uint32_t WaypointCount = 0;
TWaypointRecord WaypointRecordBuf = {};
TWaypointRecord WaypointWindow[WindowSize] = {};
uint8_t WindowCount = 0;

namespace {

constexpr const char* UserFilePath = "SDCARD\\WAYPOINT.NVB";
constexpr const char* UserTempPath = "SDCARD\\TEMP.NVB";

// The type names by Type (16 characters at most).
constexpr char WaypointTypeNames[][17] = {"WAYPOINT",
                                          "AIRPORT",
                                          "MAJOR AIRPORT",
                                          "SEAPLANE BASE",
                                          "AIRFIELD",
                                          "PRIVATE AIRFIELD",
                                          "ULTRALIGHT FIELD",
                                          "INTERSECTION",
                                          "HELIPORT",
                                          "TACAN",
                                          "NDB/DME",
                                          "NDB",
                                          "VOR/DME",
                                          "VORTAC",
                                          "FAN MARKER",
                                          "VOR",
                                          "REP-PT",
                                          "LFR",
                                          "UHF-NDB",
                                          "M-NDB",
                                          "M-NDB/DME",
                                          "LOM",
                                          "LMM",
                                          "LOC/SDF",
                                          "MLS/ISMLS",
                                          "OTHER NAV"};
static_assert(std::size(WaypointTypeNames) == WaypointTypeCount);

// Character positions of the parts of a coordinate text, by PositionFormat (0, 1, 2).
struct CoordinateFields {
  uint8_t DegFrom, DegTo, MinFrom, MinTo, SecFrom, SecTo; // 0 = no such part
};
constexpr CoordinateFields LatitudeFields[3] = {
    {1, 2, 4, 9, 0, 0}, {1, 2, 4, 5, 7, 11}, {1, 8, 0, 0, 0, 0}};
constexpr CoordinateFields LongitudeFields[3] = {
    {1, 3, 5, 10, 0, 0}, {1, 3, 5, 6, 8, 12}, {1, 9, 0, 0, 0, 0}};

// The number in text positions from..to; the text may end before them (then the part is
// empty and reads as 0).
double FieldNumber(const char* text, uint8_t from, uint8_t to) {
  if (from == 0) return 0;
  char part[16] = {};
  size_t n = 0;
  size_t length = strnlen(text, CoordinateTextSize);
  for (size_t i = from; i <= to && i < length && n + 1 < sizeof part; ++i) part[n++] = text[i];
  return std::atof(part);
}

int32_t Truncate(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<int32_t>(v);
}

int32_t ParseCoordinate(const char* text, const CoordinateFields* table, char negative) {
  const uint8_t format = Settings.PositionFormat <= 2 ? Settings.PositionFormat : 0;
  const CoordinateFields& f = table[format];
  const double degrees = FieldNumber(text, f.DegFrom, f.DegTo);
  int64_t value;
  if (format == 2) {
    value = Truncate(static_cast<float>(degrees) * 180000.0f);
  } else {
    const double minutes = FieldNumber(text, f.MinFrom, f.MinTo);
    value = static_cast<int64_t>(Truncate(degrees)) * 180000;
    if (format == 0) {
      value += Truncate(static_cast<float>(minutes) / 60.0f * 180000.0f);
    } else {
      value += Truncate(minutes / 60 * 180000);
      value += Truncate(FieldNumber(text, f.SecFrom, f.SecTo) * 180000 / 3600);
    }
  }
  if (text[0] == negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < -INT32_MAX) value = -INT32_MAX;
  return static_cast<int32_t>(value);
}

// Copies an editor name into a record field: trailing blanks become NUL down to
// position 1 (an all-blank name keeps one blank).
void StoreName(const char* edit, size_t width, char* field, uint8_t& length) {
  size_t n = strnlen(edit, width);
  std::memset(field, 0, width);
  std::memcpy(field, edit, n);
  while (n > 1 && field[n - 1] == ' ') field[--n] = '\0';
  length = static_cast<uint8_t>(n);
}

void CopyName(const char* field, size_t width, char* out, size_t size, bool blanks) {
  if (size == 0) return;
  size_t n = 0;
  for (; n < width && n + 1 < size; ++n) {
    if (field[n] == '\0') {
      if (!blanks) break;
      out[n] = ' ';
    } else {
      out[n] = field[n];
    }
  }
  out[n] = '\0';
}

// The whole degrees of the record value of largest magnitude, INT32_MIN.
constexpr int MostRecordDegrees = -(INT32_MIN / 180000);

// The record value in the position texts' layout; the division in double so that the text
// shows the record's own digits.
void FormatRecordCoordinate(int32_t value, char* out, const PositionLayout& layout) {
  const char hemisphere = value >= 0 ? layout.Positive : layout.Negative;
  const double v = std::fabs(static_cast<double>(value)) / 180000;
  // v is below MostRecordDegrees + 1: the clamp changes nothing but lets the compiler
  // bound the texts.
  const int d = std::clamp(static_cast<int>(v), 0, MostRecordDegrees);
  const double m = (v - d) * 60;
  switch (Settings.PositionFormat) {
  case 1:
    std::snprintf(out, CoordinateTextSize, layout.Seconds, hemisphere, d, static_cast<int>(m),
                  (m - std::trunc(m)) * 60);
    break;
  case 2:
    std::snprintf(out, CoordinateTextSize, layout.Decimal, hemisphere, v);
    break;
  default:
    std::snprintf(out, CoordinateTextSize, layout.Minutes, hemisphere, d, m);
    break;
  }
}

void BuildRecordFromEditor() {
  WaypointRecordBuf.Latitude = ParseRecordLatitude(LatitudeEdit);
  WaypointRecordBuf.Longitude = ParseRecordLongitude(LongitudeEdit);
  WaypointRecordBuf.Elevation = ElevationFromAltitude(AltitudeEdit);
  StoreName(ShortNameEdit, sizeof WaypointRecordBuf.ShortName, WaypointRecordBuf.ShortName,
            WaypointRecordBuf.ShortNameLength);
  StoreName(LongNameEdit, sizeof WaypointRecordBuf.LongName, WaypointRecordBuf.LongName,
            WaypointRecordBuf.LongNameLength);
}

// The editor's record through the TEMP file, at `position` (over that record, read as
// `shown`, when `drop`). The rewrite copies through WaypointRecordBuf: the record goes from
// a copy.
bool RewriteWithEditorRecord(uint32_t position, const TWaypointRecord* shown, bool drop) {
  const TWaypointRecord record = WaypointRecordBuf;
  const bool ok = RewriteRecordFile(UserFilePath, UserTempPath, position, shown, &record, drop);
  WaypointRecordBuf = record;
  return ok;
}

// Whether the file of `size` bytes holds at `position` what a page showed there: the
// record `shown`, byte for byte, or (null) no whole record.
bool HoldsAsShown(CardFile* file, int64_t size, uint32_t position, const TWaypointRecord* shown) {
  const uint64_t records = static_cast<uint64_t>(size) / WaypointRecordSize;
  if (!shown) return position >= records;
  TWaypointRecord now;
  return position < records &&
         CardSeek64(file, int64_t{position} * WaypointRecordSize, CardSeekSet) &&
         CardRead(file, &now, sizeof now) == sizeof now &&
         std::memcmp(&now, shown, sizeof now) == 0;
}

} // namespace

const char* WaypointTypeName(uint8_t type) {
  return WaypointTypeNames[type < WaypointTypeCount ? type : WaypointTypeCount - 1];
}

uint32_t BuildTypeFilter() {
  uint32_t filter = 0;
  if (Settings.ShowWaypoints == 1) filter |= 1u << 0;
  if (Settings.ShowAirports == 1) filter |= 1u << 1 | 1u << 2 | 1u << 4 | 1u << 5 | 1u << 6;
  if (Settings.ShowSeaplaneBases == 1) filter |= 1u << 3;
  if (Settings.ShowHeliports == 1) filter |= 1u << 8;
  return filter;
}

bool PassesTypeFilter(uint32_t filter, uint8_t type) {
  return type < 32 && (filter >> type & 1u) != 0;
}

void FormatRecordLatitude(int32_t value, char* out) {
  FormatRecordCoordinate(value, out, LatitudeLayout);
}

void FormatRecordLongitude(int32_t value, char* out) {
  FormatRecordCoordinate(value, out, LongitudeLayout);
}

int32_t ParseRecordLatitude(const char* text) {
  return ParseCoordinate(text, LatitudeFields, 'S');
}

int32_t ParseRecordLongitude(const char* text) {
  return ParseCoordinate(text, LongitudeFields, 'W');
}

int32_t ElevationFromAltitude(int32_t altitude) {
  if (Settings.AltitudeUnit == 1)
    return static_cast<int32_t>(int64_t{altitude} * 3281 / 1000 + 1000);
  return altitude + 1000;
}

int32_t AltitudeFromElevation(int32_t elevation) {
  const int64_t feet = int64_t{elevation} - 1000;
  if (Settings.AltitudeUnit == 1) return static_cast<int32_t>(feet * 3048 / 10000);
  return static_cast<int32_t>(feet < INT32_MIN ? INT32_MIN : feet);
}

void RecordShortName(const TWaypointRecord& record, char* out, size_t size, bool blanks) {
  CopyName(record.ShortName, sizeof record.ShortName, out, size, blanks);
}

void RecordLongName(const TWaypointRecord& record, char* out, size_t size, bool blanks) {
  CopyName(record.LongName, sizeof record.LongName, out, size, blanks);
}

uint32_t TruncateKm(long double km) {
  if (!(km >= 0)) return 0;
  if (km >= 4294967295.0L) return UINT32_MAX;
  return static_cast<uint32_t>(km);
}

uint32_t DistanceFromPresentKm(const TWaypointRecord& record) {
  return TruncateKm(ComputeGreatCircleKm(Gps.Latitude, Gps.Longitude,
                                         static_cast<float>(record.Latitude) / 180000.0f,
                                         static_cast<float>(record.Longitude) / 180000.0f));
}

void FillEditorWithPresentPosition(uint8_t mode) {
  WaypointRecordBuf.Type = 0;
  std::memcpy(ShortNameEdit, "WPT   ", sizeof ShortNameEdit);
  std::memcpy(LongNameEdit, "WAYPOINT                   ", sizeof LongNameEdit);
  FormatLatitude(Gps.Latitude, LatitudeEdit);
  FormatLongitude(Gps.Longitude, LongitudeEdit);
  AltitudeEdit = Settings.AltitudeUnit == 1 ? Gps.AltitudeM : Gps.AltitudeFt;
  CharPos = 0;
  WaypointMode = mode;
}

void FillEditorFromRecord(const TWaypointRecord& record, uint32_t index) {
  EditRecordIndex = index;
  EditRecordAsRead = record;
  WaypointRecordBuf.Type = record.Type;
  RecordShortName(record, ShortNameEdit, sizeof ShortNameEdit, true);
  RecordLongName(record, LongNameEdit, sizeof LongNameEdit, true);
  FormatRecordLatitude(record.Latitude, LatitudeEdit);
  FormatRecordLongitude(record.Longitude, LongitudeEdit);
  AltitudeEdit = AltitudeFromElevation(record.Elevation);
}

// An append can be undone by cutting the file back to its old size, so it is written in
// place; an overwrite cannot, so an edit goes through the TEMP file like a delete. Either
// way a failure leaves the file as it was.
bool SaveWaypointRecord() {
  const bool edit = WaypointMode == WaypointEdit;
  if (!edit && WaypointMode != WaypointNew && WaypointMode != WaypointMark) return false;
  BuildRecordFromEditor();
  if (edit) return RewriteWithEditorRecord(EditRecordIndex, &EditRecordAsRead, true);
  bool created = false;
  CardFile* file = CardOpen(UserFilePath, "r+b");
  // Created only when there is none: "wb" would empty a file that failed to open.
  if (!file && !CardFileExists(UserFilePath)) {
    file = CardOpen(UserFilePath, "wb");
    created = file != nullptr;
  }
  if (!file) return false;
  const int64_t size = CardFileSize(file);
  if (size > 0 && size % WaypointRecordSize != 0) {
    // A torn last record (a write cut short): the new record goes right after the last
    // whole one, where every reader finds it, and the tail no reader reads goes. Through
    // the TEMP file, since writing over the tail in place would lose it if the write failed.
    CardClose(file);
    return RewriteWithEditorRecord(UINT32_MAX, nullptr, false); // past every record
  }
  bool ok = size >= 0 && CardSeek64(file, size, CardSeekSet) &&
            CardWrite(file, &WaypointRecordBuf, WaypointRecordSize) == WaypointRecordSize &&
            CardFlush(file);
  if (!ok && size >= 0) CardTruncate(file, size);
  // A file made for the record goes again with it: no file is an empty file.
  if (!ok && created) {
    CardDiscard(file);
    return false;
  }
  return CardClose(file) && ok;
}

bool RewriteRecordFile(const char* path, const char* tempPath, uint32_t position,
                       const TWaypointRecord* shown, const TWaypointRecord* add, bool drop) {
  CardFile* source = CardOpen(path, "rb");
  if (!source) return false;
  const int64_t size = CardFileSize(source);
  // Asked before the TEMP file is made: a refused write leaves no byte of the card changed.
  if (size < 0 || !HoldsAsShown(source, size, position, shown)) {
    CardClose(source);
    return false;
  }
  CardFile* temp = CardOpen(tempPath, "wb");
  if (!temp) {
    CardClose(source);
    return false;
  }
  bool ok = true;
  RecordReader reader(source, size, 0, UINT64_MAX, WaypointRecordSize);
  const uint64_t records = reader.Count();
  uint64_t index = 0;
  auto put = [&](const void* record) {
    ok = ok && CardWrite(temp, record, WaypointRecordSize) == WaypointRecordSize;
  };
  while (ok) {
    const uint8_t* record = reader.Next();
    if (!record) break;
    std::memcpy(&WaypointRecordBuf, record, WaypointRecordSize);
    if (!(drop && index == position)) put(&WaypointRecordBuf);
    if (add && index == position) put(add);
    ++index;
  }
  // Every whole record of the file was read (a short read is a failure here), and a record
  // replaced was there.
  ok = ok && index == records && !(add && drop && position >= records);
  if (add && position >= records) put(add);
  // A replacement changes that record alone: bytes after the last whole record stay too.
  if (ok && add && drop) {
    uint8_t tail[WaypointRecordSize];
    const int64_t from = static_cast<int64_t>(records) * WaypointRecordSize;
    const size_t left = static_cast<size_t>(size - from);
    ok = CardSeek64(source, from, CardSeekSet) && CardRead(source, tail, left) == left &&
         (left == 0 || CardWrite(temp, tail, left) == left);
  }
  ok = CardClose(source) && ok;
  if (!ok) {
    CardDiscard(temp);
    return false;
  }
  return CardCommit(temp, path);
}

bool DeleteWaypointRecord(uint32_t index, const TWaypointRecord& shown) {
  return RewriteRecordFile(UserFilePath, UserTempPath, index, &shown, nullptr, true);
}

void LoadWaypointWindow(uint32_t first) {
  if (SdCardPresent != 1) return;
  WindowCount = 0;
  if (WaypointFileOpen != 1) return;
  const uint64_t want = WaypointCount > first ? WaypointCount - first : 0;
  RecordReader reader(WaypointFile, CardFileSize(WaypointFile), int64_t{first} * WaypointRecordSize,
                      want < WindowSize ? want : WindowSize, WaypointRecordSize);
  while (const uint8_t* record = reader.Next())
    std::memcpy(&WaypointWindow[WindowCount++], record, WaypointRecordSize);
}

void CloseUserWaypointFile() {
  if (WaypointFileOpen == 1) CardClose(WaypointFile);
  WaypointFile = nullptr;
  WaypointFileOpen = 0;
}

void PowerOnWaypointFile() {
  CloseUserWaypointFile();
}

void ResetWaypointFile() {
  CloseUserWaypointFile();
  WaypointMode = WaypointNew;
  std::memcpy(ShortNameEdit, "WPT   ", sizeof ShortNameEdit);
  std::memcpy(LongNameEdit, "WAYPOINT                   ", sizeof LongNameEdit);
  std::memset(LatitudeEdit, 0, sizeof LatitudeEdit);
  std::memset(LongitudeEdit, 0, sizeof LongitudeEdit);
  AltitudeEdit = 0;
  CharPos = 0;
  EditRecordIndex = 0;
  EditRecordAsRead = {};
  WaypointCount = 0;
  WaypointRecordBuf = {};
  for (TWaypointRecord& record : WaypointWindow) record = {};
  WindowCount = 0;
}

void AddNearestUserWaypoints() {
  WaypointCount = 0;
  CloseUserWaypointFile();
  WaypointFile = CardOpen(UserFilePath, "rb");
  if (!WaypointFile) return;
  WaypointFileOpen = 1;
  const uint32_t filter = BuildTypeFilter();
  RecordReader reader(WaypointFile, CardFileSize(WaypointFile), 0, UINT64_MAX, WaypointRecordSize);
  TWaypointRecord record;
  while (const uint8_t* bytes = reader.Next()) {
    std::memcpy(&record, bytes, WaypointRecordSize);
    if (!PassesTypeFilter(filter, record.Type)) continue;
    // The index keeps 32-bit offsets; a record past 4 GiB is not offered.
    if (reader.Offset() > INT64_C(0xFFFFFFFF)) break;
    InsertNearest(DistanceFromPresentKm(record), static_cast<uint32_t>(reader.Offset()), 0);
    ++WaypointCount;
  }
}
