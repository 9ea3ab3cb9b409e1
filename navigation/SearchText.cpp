/*
 * Stores the typed search text and its length; ResetSearchText restores AAAAAA.
 */
#include "navigation/SearchText.h"

#include <cstring>

char SearchText[SearchTextCells + 1] = "AAAAAA";
uint8_t SearchLength = 1;

void ResetSearchText() {
  std::memcpy(SearchText, "AAAAAA", sizeof SearchText);
  SearchLength = 1;
}
