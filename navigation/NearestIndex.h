// The nearest index: up to 100 waypoints sorted by their distance from the present
// position, filled from the navigation database and from the user waypoint file, both of
// which enter their records here.
#pragma once

#include <cstddef>
#include <cstdint>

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

// One record into the sorted index (after entries of equal distance); a full index drops
// its farthest entry for a nearer one.
void InsertNearest(uint32_t distance, uint32_t offset, uint8_t source);
