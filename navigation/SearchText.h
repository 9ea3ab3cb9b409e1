// The text typed on the SEARCH WAYPOINTS page, which the database's identifier search
// reads: a module of its own under both, so that the page uses the search and the search
// does not use the page.
#pragma once

#include <cstdint>

constexpr uint8_t SearchTextCells = 6;
extern char SearchText[SearchTextCells + 1]; // six typed characters and a NUL
extern uint8_t SearchLength;                 // characters that take part in the search, 1..6
// Program start and the page's entry: the text AAAAAA searched by its first character.
void ResetSearchText();
