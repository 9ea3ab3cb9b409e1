/*
 * Keeps the nearest index as an array sorted by distance; an insert shifts the farther entries up
 * by one place.
 */
#include "navigation/NearestIndex.h"

TNearestEntry NearestIndex[NearestCapacity] = {};
uint32_t NearestCount = 0;

void InsertNearest(uint32_t distance, uint32_t offset, uint8_t source) {
  // A count above capacity is clamped first, so the shift below never writes past the array.
  if (NearestCount > NearestCapacity) NearestCount = NearestCapacity;
  // When the index is full, a tie with the farthest entry keeps the old entry; only a strictly
  // nearer record gets in.
  if (NearestCount == NearestCapacity && distance >= NearestIndex[NearestCapacity - 1].Distance)
    return;
  uint32_t at = 0;
  while (at < NearestCount && NearestIndex[at].Distance <= distance) ++at;
  const uint32_t last = NearestCount < NearestCapacity ? NearestCount : NearestCapacity - 1;
  for (uint32_t i = last; i > at; --i) NearestIndex[i] = NearestIndex[i - 1];
  NearestIndex[at] = TNearestEntry{distance, offset, source, {0, 0, 0}};
  if (NearestCount < NearestCapacity) ++NearestCount;
}
