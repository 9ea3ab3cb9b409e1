#include "navigation/NearestPages.h"

#include <cstring>

#include "display/CardFiles.h"
#include "display/Page.h"
#include "instrument/Alarms.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "navigation/NavDatabase.h"
#include "navigation/WaypointFile.h"

char SearchText[7] = "AAAAAA";
uint8_t SearchLength = 1;
uint8_t SearchCharPos = 0;
uint8_t SearchListMode = 0;
uint8_t SearchPending = 0;

void LoadNearestWindow(uint32_t first) {
  WindowCount = 0;
  while (WindowCount < WindowSize && first + WindowCount < NearestCount &&
         first + WindowCount < NearestCapacity) {
    const TNearestEntry& entry = NearestIndex[first + WindowCount];
    TWaypointRecord& record = WaypointWindow[WindowCount];
    bool read = false;
    if (entry.Source == 1) {
      read = ReadDatabaseRecord(entry.Offset, &record);
    } else if (WaypointFileOpen == 1) {
      read = CardSeek64(WaypointFile, entry.Offset, CardSeekSet) &&
             CardRead(WaypointFile, &record, WaypointRecordSize) == WaypointRecordSize;
    }
    if (!read) break; // the window ends at the first record that cannot be read
    record.Type = entry.Source;
    ++WindowCount;
  }
}

void SetTargetFromRecord(const TWaypointRecord& record) {
  RecordShortName(record, TargetName, sizeof TargetName);
  TargetLat = static_cast<float>(record.Latitude) / 180000.0f;
  TargetLon = static_cast<float>(record.Longitude) / 180000.0f;
  LegStartLat = Gps.Latitude;
  LegStartLon = Gps.Longitude;
  NavActive = 1;
  ClearAlarm(AlarmWaypointReached);
}

void GotoRecord(const TWaypointRecord& record) {
  SetTargetFromRecord(record);
  RouteActive = 0;
}
