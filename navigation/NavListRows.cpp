/*
 * Draws the rows and soft-key labels shared by the navigation lists and formats distances. A row
 * reuses one 32-byte buffer in turn for the identifier, the name and the distance, and each
 * distance passes through ConvertDistanceKm before the unit text is appended.
 */
#include "navigation/NavListRows.h"

#include <cstdio>
#include <iterator>

#include "display/ListPage.h"
#include "display/Text.h"
#include "instrument/NavigationMaths.h"
#include "instrument/SettingsRecord.h"
#include "navigation/WaypointFile.h"

const char* DistanceUnitText() {
  return Option(DistanceUnitNames, Settings.SpeedUnit);
}

void FormatDistance(uint32_t km, char* out, size_t size) {
  std::snprintf(out, size, "%lu%s", static_cast<unsigned long>(ConvertDistanceKm(km)),
                DistanceUnitText());
}

void DrawWaypointRow(const TWaypointRecord& record, uint16_t y, uint8_t colour, int16_t sourceX,
                     uint16_t identX, bool distance) {
  char text[32];
  // A negative sourceX leaves out the letter; the route list passes -1. Type 1 draws N, and any
  // other Type draws W.
  if (sourceX >= 0)
    DrawText(static_cast<uint16_t>(sourceX), y, record.Type == 1 ? "N" : "W", 8, 1, colour);
  RecordShortName(record, text, 7);
  DrawText(identX, y, text, 8, 1, colour);
  RecordLongName(record, text, 28);
  DrawText(100, y, text, 8, 1, colour);
  if (distance) {
    FormatDistance(DistanceFromPresentKm(record), text, sizeof text);
    DrawText(410, y, text, 8, 1, colour);
  }
}

void DrawKeyLabels(const char* key2, const char* key3, const char* key4, const char* key5) {
  const char* const labels[] = {key2, key3, key4, key5};
  for (size_t i = 0; i < std::size(labels); ++i)
    if (labels[i]) DrawText(static_cast<uint16_t>(112 + 74 * i), 254, labels[i], 8, 0, RowWhite);
}
