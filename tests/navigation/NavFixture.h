// Helpers of the navigation tests: records, files of records, databases on a scratch card.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "NavDbBuilder.h"
#include "composition/ResetFirmware.h"
#include "instrument/GpsState.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "navigation/NavDatabase.h"
#include "navigation/WaypointFile.h"

inline TWaypointRecord Waypoint(double lat, double lon, const std::string& ident, uint8_t type = 0,
                                const std::string& name = "") {
  TWaypointRecord r = MakeWaypoint(lat, lon, 0, type, ident, name.empty() ? "NAME " + ident : name);
  // The identifier as given, in its case.
  std::memset(r.ShortName, 0, sizeof r.ShortName);
  std::memcpy(r.ShortName, ident.data(), std::min<size_t>(ident.size(), sizeof r.ShortName));
  return r;
}

inline std::string RecordBytes(const std::vector<TWaypointRecord>& records) {
  std::string bytes;
  for (const TWaypointRecord& r : records)
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  return bytes;
}

inline std::vector<TWaypointRecord> ParseRecords(const std::string& bytes) {
  std::vector<TWaypointRecord> out(bytes.size() / sizeof(TWaypointRecord));
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(TWaypointRecord));
  return out;
}

inline std::string Ident(const TWaypointRecord& r) {
  char text[8];
  RecordShortName(r, text, sizeof text);
  return text;
}

inline std::vector<std::string> Idents(const std::vector<TWaypointRecord>& records) {
  std::vector<std::string> out;
  for (const TWaypointRecord& r : records) out.push_back(Ident(r));
  return out;
}

// Firmware state as power-on leaves it for the navigation files, the card mounted.
inline void ResetNavigationState() {
  ResetFirmware();
  SetFactoryDefaults();
  SdCardPresent = 1;
}
