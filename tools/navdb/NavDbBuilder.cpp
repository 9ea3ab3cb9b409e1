#include "NavDbBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "navigation/NavDatabase.h"

namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F.
constexpr char Latin1[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTSaaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr char LatinExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLl"
    "LlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

void PutU32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

int32_t ToUnits(double degrees) {
  return static_cast<int32_t>(std::llround(degrees * 180000.0));
}

// A minimal reader for the JSON of the airport list: an array of flat objects whose
// values are strings, numbers, true, false or null.
class JsonReader {
public:
  explicit JsonReader(const std::string& text) : s_(text) {}

  bool Fail(std::string& error, const char* what) {
    char where[64];
    std::snprintf(where, sizeof where, " at byte %zu", p_);
    error = std::string(what) + where;
    return false;
  }
  void Skip() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t'))
      ++p_;
  }
  bool Eat(char c) {
    Skip();
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool String(std::string& out) {
    out.clear();
    if (!Eat('"')) return false;
    while (p_ < s_.size()) {
      char c = s_[p_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (p_ >= s_.size()) return false;
      char e = s_[p_++];
      switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'u': {
        if (p_ + 4 > s_.size()) return false;
        unsigned code = std::stoul(s_.substr(p_, 4), nullptr, 16);
        p_ += 4;
        AppendUtf8(out, code);
        break;
      }
      default:
        out += e;
        break;
      }
    }
    return false;
  }
  // A value as text: strings unquoted, numbers and words as they stand ("" for null).
  bool Value(std::string& out, bool& isString) {
    Skip();
    isString = p_ < s_.size() && s_[p_] == '"';
    if (isString) return String(out);
    size_t start = p_;
    while (p_ < s_.size() && std::strchr(",}] \n\r\t", s_[p_]) == nullptr) ++p_;
    out = s_.substr(start, p_ - start);
    if (out == "null") out.clear();
    return p_ > start;
  }
  bool AtEnd() {
    Skip();
    return p_ >= s_.size();
  }

private:
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  const std::string& s_;
  size_t p_ = 0;
};

uint8_t AirportType(const std::string& upperName) {
  if (upperName.find("HELIPORT") != std::string::npos) return 8;
  if (upperName.find("SEAPLANE") != std::string::npos ||
      upperName.find("WATER AERODROME") != std::string::npos)
    return 3;
  if (upperName.find("INTERNATIONAL") != std::string::npos) return 2;
  return 1;
}

} // namespace

uint32_t TileOfLongitude(int32_t longitude) {
  int32_t degree = longitude / 180000; // C++ division truncates toward zero
  if (degree > 179) degree = 179;
  if (degree < -180) degree = -180;
  return static_cast<uint32_t>(degree + 180);
}

std::string BuildNavDatabase(const std::vector<TWaypointRecord>& records) {
  std::vector<std::vector<const TWaypointRecord*>> tiles(NavDbTileCount);
  for (const TWaypointRecord& r : records) tiles[TileOfLongitude(r.Longitude)].push_back(&r);

  const uint32_t indexAt = NavDbHeaderSize;
  const uint32_t recordsAt = indexAt + NavDbTileCount * NavDbTileEntrySize;
  std::string bytes(recordsAt, '\0');
  std::memcpy(&bytes[NavDbMagicOffset], "NAVIDATA", 8);
  bytes[NavDbVersionOffset] = static_cast<char>(NavDbMinimumVersion);
  PutU32(bytes, NavDbRecordCountOffset, static_cast<uint32_t>(records.size()));
  PutU32(bytes, NavDbRecordAreaOffset, recordsAt);
  PutU32(bytes, NavDbTileIndexOffset, indexAt);
  uint32_t first = 0;
  bytes.reserve(recordsAt + records.size() * NavDbRecordSize);
  for (uint32_t t = 0; t < NavDbTileCount; ++t) {
    PutU32(bytes, indexAt + t * NavDbTileEntrySize, static_cast<uint32_t>(tiles[t].size()));
    PutU32(bytes, indexAt + t * NavDbTileEntrySize + 4, first);
    for (const TWaypointRecord* r : tiles[t]) {
      bytes.append(reinterpret_cast<const char*>(r), sizeof *r);
      bytes.append(NavDbRecordSize - sizeof *r, '\0');
    }
    first += static_cast<uint32_t>(tiles[t].size());
  }
  return bytes;
}

TWaypointRecord MakeWaypoint(double latitude, double longitude, int32_t elevationFt, uint8_t type,
                             const std::string& ident, const std::string& name) {
  TWaypointRecord r{};
  r.Latitude = ToUnits(latitude);
  r.Longitude = ToUnits(longitude);
  r.Elevation = elevationFt + 1000;
  r.Type = type;
  std::string id = ToInstrumentText(ident), nm = ToInstrumentText(name);
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : nm) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  r.ShortNameLength = static_cast<uint8_t>(std::min<size_t>(id.size(), sizeof r.ShortName));
  std::memcpy(r.ShortName, id.data(), r.ShortNameLength);
  r.LongNameLength = static_cast<uint8_t>(std::min<size_t>(nm.size(), sizeof r.LongName));
  std::memcpy(r.LongName, nm.data(), r.LongNameLength);
  return r;
}

std::vector<TWaypointRecord> SyntheticWaypoints(uint32_t count, uint32_t state) {
  std::mt19937 random(state);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  static constexpr uint8_t Types[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 15};
  std::vector<TWaypointRecord> out;
  out.reserve(count);
  char ident[8], name[32];
  for (uint32_t i = 0; i < count; ++i) {
    const double latitude = std::asin(2 * unit(random) - 1) * 180 / 3.141592653589793;
    const double longitude = unit(random) * 360 - 180;
    for (int k = 0; k < 4; ++k) ident[k] = static_cast<char>('A' + random() % 26);
    ident[4] = '\0';
    std::snprintf(name, sizeof name, "SYNTHETIC %u", static_cast<unsigned>(i));
    out.push_back(MakeWaypoint(latitude, longitude, static_cast<int32_t>(random() % 9000),
                               Types[random() % sizeof Types], ident, name));
  }
  return out;
}

std::string ToInstrumentText(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
      ++i;
      continue;
    }
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    unsigned code = 0;
    if (length == 2 && i + 1 < utf8.size())
      code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
    if (code >= 0xC0 && code < 0x100)
      out += Latin1[code - 0xC0];
    else if (code >= 0x100 && code < 0x180)
      out += LatinExtendedA[code - 0x100];
    i += static_cast<size_t>(length);
  }
  return out;
}

bool ParseAirportJson(const std::string& text, std::vector<TWaypointRecord>& out,
                      std::string& error) {
  JsonReader json(text);
  out.clear();
  if (!json.Eat('[')) return json.Fail(error, "expected a JSON array");
  if (json.Eat(']')) return true;
  do {
    if (!json.Eat('{')) return json.Fail(error, "expected an object");
    std::string key, value, icao, name;
    double latitude = NAN, longitude = NAN;
    long altitude = 0;
    if (!json.Eat('}')) {
      do {
        bool isString;
        if (!json.String(key) || !json.Eat(':') || !json.Value(value, isString))
          return json.Fail(error, "bad member");
        if (key == "icao")
          icao = value;
        else if (key == "name")
          name = value;
        else if (key == "latitude")
          latitude = std::strtod(value.c_str(), nullptr);
        else if (key == "longitude")
          longitude = std::strtod(value.c_str(), nullptr);
        else if (key == "altitude")
          altitude = std::strtol(value.c_str(), nullptr, 10);
      } while (json.Eat(','));
      if (!json.Eat('}')) return json.Fail(error, "expected the end of an object");
    }
    if (icao.empty() || !(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= 180)) continue;
    std::string upper = ToInstrumentText(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out.push_back(MakeWaypoint(latitude, longitude, static_cast<int32_t>(altitude),
                               AirportType(upper), icao, name));
  } while (json.Eat(','));
  if (!json.Eat(']') || !json.AtEnd()) return json.Fail(error, "expected the end of the array");
  return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool WriteSampleFiles(const std::vector<TWaypointRecord>& airports, const std::string& folder,
                      std::string& error) {
  const std::vector<TWaypointRecord> user = {
      MakeWaypoint(47.6776, 8.6154, 1150, 0, "RHFALL", "RHINE FALLS"),
      MakeWaypoint(47.3667, 8.5500, 1340, 0, "ZLAKE", "LAKE ZURICH NORTH SHORE"),
      MakeWaypoint(47.0502, 8.3093, 1430, 0, "LUCRN", "LUCERNE"),
      MakeWaypoint(46.5475, 7.9853, 11330, 0, "JFRAU", "JUNGFRAUJOCH"),
  };
  auto airport = [&](const char* icao, TWaypointRecord& out) {
    for (const TWaypointRecord& r : airports)
      if (std::strncmp(r.ShortName, icao, sizeof r.ShortName) == 0) {
        out = r;
        out.Type = 1; // a waypoint taken from the database list carries its source mark
        return true;
      }
    error = std::string("no airport ") + icao;
    return false;
  };
  std::vector<TWaypointRecord> route(4);
  if (!airport("LSZH", route[0]) || !airport("LSZB", route[2]) || !airport("LSGG", route[3]))
    return false;
  route[1] = user[2];
  route[1].Type = 0; // from the user file
  auto bytes = [](const std::vector<TWaypointRecord>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()),
                       records.size() * sizeof(TWaypointRecord));
  };
  if (!WriteFileBytes(folder + "/WAYPOINT.NVB", bytes(user)) ||
      !WriteFileBytes(folder + "/ALPS.RUX", bytes(route))) {
    error = "cannot write in " + folder;
    return false;
  }
  return true;
}
