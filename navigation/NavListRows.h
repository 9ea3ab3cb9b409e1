// The rows shared by the navigation lists: a waypoint's source letter, identifier, name
// and distance, and distances in the unit of SpeedUnit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/PaletteColours.h"

struct TWaypointRecord;

constexpr uint8_t RowWhite = ColourWhite;
constexpr uint8_t RowRed = ColourRed;

// "sm", "km" or "nm" by SpeedUnit (statute miles for a value outside the table).
const char* DistanceUnitText();
// "%d" of the converted distance followed by the unit.
void FormatDistance(uint32_t km, char* out, size_t size);
// One row in font 8 at y: the source letter at sourceX ("N" database, "W" user file; none
// when sourceX is negative), the identifier at identX (6 characters at most), the name at
// x 100 (27 at most) and, with `distance`, the distance from the present position at x 410.
void DrawWaypointRow(const TWaypointRecord& record, uint16_t y, uint8_t colour, int16_t sourceX,
                     uint16_t identX, bool distance);
// The labels over soft keys 2 to 5 at y 254, font 8, centred (null: none).
void DrawKeyLabels(const char* key2, const char* key3, const char* key4, const char* key5);
