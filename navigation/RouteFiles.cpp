/*
 * Handles the route files in the card folder and holds the state the route pages share. Listing
 * takes two directory passes: CountRouteFiles sets the totals, then FillRouteList reads the
 * directory again to pick up to eight names around a position. Record edits close the open route
 * and rewrite it through RewriteRecordFile and the temporary file. LoadRouteTotals opens the route
 * and keeps it open in RouteFile, and LoadRouteWindow reads from that file, so the totals must be
 * loaded before any window.
 */
#include "navigation/RouteFiles.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "display/CardFiles.h"
#include "display/Text.h"
#include "instrument/NavigationMaths.h"
#include "navigation/RecordReader.h"

uint8_t RouteMode = RouteNone;
uint16_t RouteFileCount = 0;
uint16_t DirEntryCount = 0;
uint16_t RouteListPos = 0;
char RouteList[RouteListSlots][RouteNameSize] = {};
char RouteNameEdit[RouteNameSize] = "ROUTE000";
char OldRouteFile[RoutePathSize] = {};
char EditRoutePath[RoutePathSize] = {};
char EditRouteName[RoutePathSize] = {};
uint8_t RouteFileOpen = 0;
uint32_t RouteCount = 0;
uint32_t RouteDistance = 0;
TWaypointRecord RecordToAdd = {};

namespace {

CardFile* RouteFile = nullptr; // the route file open for the lists (RouteFileOpen 1)

constexpr const char* CardFolder = "SDCARD";
constexpr const char* RouteTempPath = "SDCARD\\TEMP.RUX";

bool SameIgnoringCase(const char* a, const char* b) {
  // The strings must end together, so one that is only a prefix of the other does not match.
  for (; *a && *b; ++a, ++b)
    if (ToUpperChar(*a) != ToUpperChar(*b)) return false;
  return *a == *b;
}

// "SDCARD\" + the route's name of 8 characters + ".RUX".
void RoutePathOfName(const char* name, char* out, size_t size) {
  // %.8s keeps at most 8 characters: ROUTE000 gives SDCARD\ROUTE000.RUX.
  std::snprintf(out, size, "SDCARD\\%.8s.RUX", name);
}

// A name of the route list: ends in RUX (any case), fits the name fields, and is not the
// rewrite's temporary file.
bool IsRouteFileName(const char* name) {
  const size_t n = strnlen(name, RouteNameSize);
  // A name of 20 or more characters is refused, because it would not fit a RouteList slot with its
  // NUL.
  if (n < 3 || n >= RouteNameSize) return false;
  if (ToUpperChar(name[n - 3]) != 'R' || ToUpperChar(name[n - 2]) != 'U' ||
      ToUpperChar(name[n - 1]) != 'X')
    return false;
  // TEMP.RUX is excluded in any case, so a leftover temporary file is never listed and never
  // deleted here.
  return !SameIgnoringCase(name, "TEMP.RUX");
}

} // namespace

bool CountRouteFiles() {
  DirEntryCount = 0;
  RouteFileCount = 0;
  CardDirectory* dir = CardOpenDir(CardFolder);
  if (!dir) return false;
  while (const char* name = CardReadDir(dir)) {
    // Every entry is counted, not only routes, so that FillRouteList knows how many reads to make.
    // Both counts stop at UINT16_MAX.
    if (DirEntryCount < UINT16_MAX) ++DirEntryCount;
    if (IsRouteFileName(name) && RouteFileCount < UINT16_MAX) ++RouteFileCount;
  }
  CardCloseDir(dir);
  return true;
}

void FillRouteList(uint16_t pos) {
  // A position past the count leaves the list as it was.
  if (pos > RouteFileCount) return;
  CardDirectory* dir = CardOpenDir(CardFolder);
  if (!dir) return;
  std::memset(RouteList, 0, sizeof RouteList);
  // Positions below 8 show routes 0 to 7. From 8 on, the window ends at the position: for position
  // 10 it starts at route 3, and position 10 fills slot 7.
  const uint16_t start = pos < RouteListSlots ? 0 : pos - (RouteListSlots - 1);
  uint32_t routes = 0, filled = 0;
  // At most DirEntryCount reads are made, so entries added since the count are not listed.
  for (uint32_t seen = 0; seen < DirEntryCount && filled < RouteListSlots; ++seen) {
    const char* name = CardReadDir(dir);
    if (!name) break;
    if (!IsRouteFileName(name)) continue;
    if (routes++ < start) continue;
    std::snprintf(RouteList[filled++], RouteNameSize, "%s", name);
  }
  CardCloseDir(dir);
}

bool CreateRouteFile(const char* name) {
  char path[RoutePathSize];
  RoutePathOfName(name, path, sizeof path);
  // An existing file reports success and is left unchanged.
  if (CardFileExists(path)) return true;
  CardFile* file = CardOpen(path, "wb");
  // Success needs both the open and the close to succeed.
  return file && CardClose(file);
}

bool RenameRouteFile() {
  char name[9];
  std::snprintf(name, sizeof name, "%.8s", RouteNameEdit);
  // The new name is cut to 8 characters, and RouteNameEdit now holds its full path, such as
  // SDCARD\NEWROUTE.RUX.
  RoutePathOfName(name, RouteNameEdit, sizeof RouteNameEdit);
  char oldName[RoutePathSize];
  std::snprintf(oldName, sizeof oldName, "%s", OldRouteFile);
  // OldRouteFile changes from the listed file name to its path. %.19s keeps the 7-character folder
  // prefix plus the name within 30 bytes.
  std::snprintf(OldRouteFile, sizeof OldRouteFile, "SDCARD\\%.19s", oldName);
  // The card's rename refuses an existing target, and a rename onto itself changes nothing.
  return CardFileExists(OldRouteFile) && CardRename(OldRouteFile, RouteNameEdit);
}

bool DeleteRouteFile(const char* name) {
  char path[RoutePathSize];
  std::snprintf(path, sizeof path, "SDCARD\\%s", name);
  // Only names that pass IsRouteFileName can be removed.
  return IsRouteFileName(name) && CardFileExists(path) && CardRemove(path);
}

// The route holds no whole record; what bytes it holds are replaced by the record. Written
// through the TEMP file so that a failed write leaves the file as it was.
bool AppendFirstRouteWaypoint() {
  // The route is closed so the file is not held open while it is rewritten.
  CloseRouteFile();
  return RewriteRecordFile(EditRoutePath, RouteTempPath, 0, nullptr, &RecordToAdd, false);
}

bool InsertRouteWaypoint(uint32_t pos, const TWaypointRecord& shown) {
  CloseRouteFile();
  const bool ok = RewriteRecordFile(EditRoutePath, RouteTempPath, pos, &shown, &RecordToAdd, false);
  // Only an insert updates RouteCount here; a removal leaves the count as it was.
  if (ok) ++RouteCount;
  return ok;
}

bool RemoveRouteWaypoint(uint32_t pos, const TWaypointRecord& shown) {
  CloseRouteFile();
  return RewriteRecordFile(EditRoutePath, RouteTempPath, pos, &shown, nullptr, true);
}

uint32_t RouteLegKm(const TWaypointRecord& from, const TWaypointRecord& to) {
  // Stored coordinates are divided by 180000 before the great-circle distance, and each leg is
  // truncated to whole km.
  return TruncateKm(ComputeGreatCircleKm(
      static_cast<float>(from.Latitude) / 180000.0f, static_cast<float>(from.Longitude) / 180000.0f,
      static_cast<float>(to.Latitude) / 180000.0f, static_cast<float>(to.Longitude) / 180000.0f));
}

void LoadRouteTotals(const char* path) {
  RouteCount = 0;
  CloseRouteFile();
  RouteFile = CardOpen(path, "rb");
  if (!RouteFile) return;
  RouteFileOpen = 1;
  RouteDistance = 0;
  // The UINT64_MAX count lets the reader stop at the file's whole records; a trailing partial
  // record is ignored.
  RecordReader reader(RouteFile, CardFileSize(RouteFile), 0, UINT64_MAX, WaypointRecordSize);
  TWaypointRecord previous{}, record;
  while (const uint8_t* bytes = reader.Next()) {
    std::memcpy(&record, bytes, sizeof record);
    // The first record has no leg. Each later record adds the leg from the previous one, and the
    // sum stops at UINT32_MAX.
    if (RouteCount > 0) {
      const uint64_t sum = uint64_t{RouteDistance} + RouteLegKm(previous, record);
      RouteDistance = sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
    }
    previous = record;
    if (RouteCount < UINT32_MAX) ++RouteCount;
  }
}

void LoadRouteWindow(uint32_t first, uint8_t count) {
  WindowCount = 0;
  if (RouteFileOpen != 1) return;
  if (count > WindowSize) count = WindowSize;
  // Only records that remain are read: with RouteCount 15 and first 10, 5 records are read even
  // when 11 are asked for.
  const uint64_t left = RouteCount > first ? RouteCount - first : 0;
  // The start offset is computed in 64 bits, so a large first index cannot overflow it.
  RecordReader reader(RouteFile, CardFileSize(RouteFile), int64_t{first} * WaypointRecordSize,
                      left < count ? left : count, WaypointRecordSize);
  while (const uint8_t* bytes = reader.Next())
    std::memcpy(&WaypointWindow[WindowCount++], bytes, WaypointRecordSize);
}

void CloseRouteFile() {
  // The file is closed only while the flag says it is open; the pointer and flag are cleared in
  // either case.
  if (RouteFileOpen == 1) CardClose(RouteFile);
  RouteFile = nullptr;
  RouteFileOpen = 0;
}

void PowerOnRouteFiles() {
  CloseRouteFile();
  RouteMode = RouteNone;
}

void ResetRouteFiles() {
  PowerOnRouteFiles();
  RouteFileCount = DirEntryCount = RouteListPos = 0;
  std::memset(RouteList, 0, sizeof RouteList);
  std::memset(RouteNameEdit, 0, sizeof RouteNameEdit);
  // The copy includes the NUL, because sizeof of the literal counts it.
  std::memcpy(RouteNameEdit, "ROUTE000", sizeof "ROUTE000");
  for (char* path : {OldRouteFile, EditRoutePath, EditRouteName})
    std::memset(path, 0, RoutePathSize);
  RouteCount = RouteDistance = 0;
  RecordToAdd = {};
}
