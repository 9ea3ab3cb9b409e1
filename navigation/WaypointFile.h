// The waypoint record shared by the user waypoint file, the route files and the navigation
// database; its text forms for the editor; the type table and filter; and the user file
// "SDCARD\WAYPOINT.NVB" with its append, overwrite, delete and window reads.
#pragma once

#include <cstddef>
#include <cstdint>

struct CardFile;

#pragma pack(push, 1)
struct TWaypointRecord {
  int32_t Latitude;        // degrees x 180000, north positive
  int32_t Longitude;       // degrees x 180000, east positive
  int32_t Elevation;       // feet + 1000
  uint8_t Type;            // 0..25; in a loaded list window, the source mark instead
  uint8_t ShortNameLength; // 0..6
  char ShortName[6];       // NUL after the last character in use, no terminator
  uint8_t LongNameLength;  // 0..27
  char LongName[27];
};
#pragma pack(pop)
static_assert(sizeof(TWaypointRecord) == 48);
static_assert(offsetof(TWaypointRecord, Latitude) == 0);
static_assert(offsetof(TWaypointRecord, Longitude) == 4);
static_assert(offsetof(TWaypointRecord, Elevation) == 8);
static_assert(offsetof(TWaypointRecord, Type) == 12);
static_assert(offsetof(TWaypointRecord, ShortNameLength) == 13);
static_assert(offsetof(TWaypointRecord, ShortName) == 14);
static_assert(offsetof(TWaypointRecord, LongNameLength) == 20);
static_assert(offsetof(TWaypointRecord, LongName) == 21);

constexpr uint32_t WaypointRecordSize = sizeof(TWaypointRecord);
constexpr uint8_t WaypointTypeCount = 26;
// The name of a type; a type past the table is shown as its last entry.
const char* WaypointTypeName(uint8_t type);

// The type filter of the four SHOW settings: bit t set when type t is shown.
uint32_t BuildTypeFilter();
bool PassesTypeFilter(uint32_t filter, uint8_t type);

// Text forms of the editor (hemisphere letter first, laid out by PositionFormat).
constexpr int CoordinateTextSize = 16;
void FormatRecordLatitude(int32_t value, char* out); // out: CoordinateTextSize characters
void FormatRecordLongitude(int32_t value, char* out);
int32_t ParseRecordLatitude(const char* text);
int32_t ParseRecordLongitude(const char* text);
// Elevation field <-> editor altitude in the AltitudeUnit of the settings.
int32_t ElevationFromAltitude(int32_t altitude);
int32_t AltitudeFromElevation(int32_t elevation);
// The identifier or name of a record as text: at most `size` - 1 characters of the field,
// NUL ending it; with `blanks` NUL positions become blanks up to the field's width.
void RecordShortName(const TWaypointRecord& record, char* out, size_t size, bool blanks = false);
void RecordLongName(const TWaypointRecord& record, char* out, size_t size, bool blanks = false);
// A record's great-circle distance from the present position, whole km.
uint32_t DistanceFromPresentKm(const TWaypointRecord& record);
// Whole kilometres of a computed distance; a value that is no distance gives 0.
uint32_t TruncateKm(long double km);

// The editor's fields (filled by the waypoint pages and MARK WAYPT).
enum WaypointModes : uint8_t {
  WaypointNew = 0,
  WaypointEdit,
  WaypointView,
  WaypointDelete,
  WaypointMark
};
extern uint8_t WaypointMode;
extern char ShortNameEdit[7];
extern char LongNameEdit[28];
extern char LatitudeEdit[CoordinateTextSize];
extern char LongitudeEdit[CoordinateTextSize];
extern int32_t AltitudeEdit;
extern uint8_t CharPos;
extern uint32_t EditRecordIndex;

// The user file.
extern CardFile* WaypointFile;
extern uint8_t WaypointFileOpen;
extern uint32_t WaypointCount;
extern TWaypointRecord WaypointRecordBuf;
constexpr uint8_t WindowSize = 11;
extern TWaypointRecord WaypointWindow[WindowSize];
extern uint8_t WindowCount;

// Fills the editor for a new waypoint at the present position (NEW and MARK).
void FillEditorWithPresentPosition(uint8_t mode);
// Fills the editor from a record of the list (EDIT and VIEW), keeping that record as read.
void FillEditorFromRecord(const TWaypointRecord& record, uint32_t index);
// The record the editor was last filled from, as the list read it from the card: an EDIT
// writes over record EditRecordIndex only while the card still holds this there.
extern TWaypointRecord EditRecordAsRead;

// Writes the editor's record: for NEW and MARK after the last whole record (a torn tail
// goes), for EDIT over record EditRecordIndex (through the TEMP file). False when the card
// refused it or no longer holds EditRecordAsRead there; the file is then as it was (the
// pages show FILE ERROR).
bool SaveWaypointRecord();
// Removes record `index`, which the page showed as `shown`, through the TEMP file; the
// original stays whole on any failure.
bool DeleteWaypointRecord(uint32_t index, const TWaypointRecord& shown);
// Up to 11 records of the open user file from `first` into WaypointWindow.
void LoadWaypointWindow(uint32_t first);
// Opens the user file (left open), counts and indexes the shown records for the nearest list.
void AddNearestUserWaypoints();
void CloseUserWaypointFile();
// Power-on: no user file open.
void PowerOnWaypointFile();
// Program start: no user file open, the editor as for a new waypoint, every buffer empty.
void ResetWaypointFile();

// A record file rewritten through its TEMP file: the records before `position` (and record
// `position` itself when inserting), then `add` (when not null), then the rest without
// record `position` when `drop` (with `add` too: record `position` replaced, which fails
// when the file has no such record, and any bytes after the last whole record kept).
// Every write that names a record by its place in a list read earlier comes here, and acts
// only on what the page showed: `shown` is the record at `position` as the page read it
// from the card (null: the page showed no record there). The rewrite goes ahead only while
// the file holds just that there, byte for byte (for null, no whole record there); else
// another card is in, or the file has changed since, and it fails with nothing written, not
// even the TEMP file. The TEMP file replaces the original by one rename only when every
// open, read, write and close succeeded; otherwise it is removed.
bool RewriteRecordFile(const char* path, const char* tempPath, uint32_t position,
                       const TWaypointRecord* shown, const TWaypointRecord* add, bool drop);
