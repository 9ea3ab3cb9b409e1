// pelora-navdb: writes a navigation database file.
//   pelora-navdb airports airports.json NAVIDATA.NVB   (the sample card's database)
//   pelora-navdb synthetic COUNT NAVIDATA.NVB          (evenly spread test waypoints)
//   pelora-navdb samples airports.json CARD_FOLDER     (the sample user waypoints and route)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "NavDbBuilder.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: %s airports FILE.json OUT.NVB | synthetic COUNT OUT.NVB | samples "
                 "FILE.json CARD_FOLDER\n",
                 argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  std::vector<TWaypointRecord> records;
  if (mode == "airports" || mode == "samples") {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!ParseAirportJson(text, records, error)) {
      std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
      return 1;
    }
    if (mode == "samples") {
      std::string error;
      if (!WriteSampleFiles(records, argv[3], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      std::printf("sample waypoints and route written to %s\n", argv[3]);
      return 0;
    }
  } else if (mode == "synthetic") {
    char* end = nullptr;
    unsigned long count = std::strtoul(argv[2], &end, 10);
    if (!end || *end || count == 0 || count > 10000000) {
      std::fprintf(stderr, "bad count %s\n", argv[2]);
      return 2;
    }
    records = SyntheticWaypoints(static_cast<uint32_t>(count));
  } else {
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
  }
  if (!WriteFileBytes(argv[3], BuildNavDatabase(records))) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%zu waypoints written to %s\n", records.size(), argv[3]);
  return 0;
}
