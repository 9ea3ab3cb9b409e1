// The engine ECU page: eleven lines of the unit's data and the red cross of missing data.
#include "menus/EcuPage.h"

#include <cstdio>
#include <cstring>

#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/RawInputs.h"
#include "screens/RedCross.h"

uint8_t EcuPresent = 0;
TEcuData EcuData = {};

// After a reset, EcuPresent is 0, so ShowEngineEcuPage always draws the red cross over the zeroed
// values.
void ResetEcuPage() {
  EcuPresent = 0;
  EcuData = {};
}

void FormatBinary32(char* buffer, size_t size, uint32_t value) {
  // Appending needs the end of the existing text. strnlen stops at size, so an unterminated buffer
  // is found without reading past it.
  if (!buffer || size == 0) return;
  size_t used = strnlen(buffer, size);
  // With no terminator inside size, the last byte is forced to 0 and no bits are appended.
  if (used >= size) {
    buffer[size - 1] = 0;
    return;
  }
  // Every write keeps one byte free for the closing 0. A blank follows bits 24, 16 and 8, so
  // 0x80000001 becomes "10000000 00000000 00000000 00000001".
  for (int bit = 31; bit >= 0 && used + 1 < size; --bit) {
    buffer[used++] = (value >> bit) & 1u ? '1' : '0';
    if (bit % 8 == 0 && bit > 0 && used + 1 < size) buffer[used++] = ' ';
  }
  buffer[used] = 0;
}

namespace {

void DrawEcuLine(int line, const char* text) {
  DrawText(10, static_cast<uint16_t>(50 + 18 * line), text, 8, 1, ColourWhite);
}

void DrawStatusLine(int line, const char* label, uint32_t value) {
  char text[64];
  // The label goes in first, and the bits are appended after it. "SENSOR STATUS A: " is 17
  // characters, and 17 + 35 = 52, which fits in 64.
  snprintf(text, sizeof text, "%s", label);
  FormatBinary32(text, sizeof text, value);
  DrawEcuLine(line, text);
}

} // namespace

void ShowEngineEcuPage() {
  DrawPageHeader("EMS SETUP", "ROTAX 912iS");
  char text[64];
  snprintf(text, sizeof text, "LANE A DATA: %s", EcuData.EcuLaneFlags & 1 ? "YES" : "NO");
  DrawEcuLine(0, text);
  snprintf(text, sizeof text, "LANE B DATA: %s", EcuData.EcuLaneFlags & 2 ? "YES" : "NO");
  DrawEcuLine(1, text);
  DrawStatusLine(2, "ENGINE STATUS: ", EcuData.EcuEngineStatus);
  DrawStatusLine(3, "SENSOR STATUS A: ", EcuData.EcuSensorStatusA);
  DrawStatusLine(4, "SENSOR STATUS B: ", EcuData.EcuSensorStatusB);
  DrawStatusLine(5, "DEVICE STATUS A: ", EcuData.EcuDeviceStatusA);
  DrawStatusLine(6, "DEVICE STATUS B: ", EcuData.EcuDeviceStatusB);
  snprintf(text, sizeof text, "ENGINE HOURS: %.2f", static_cast<double>(EcuData.EcuEngineHours));
  DrawEcuLine(7, text);
  snprintf(text, sizeof text, "ECU HOURS: %.2f", static_cast<double>(EcuData.EcuHours));
  DrawEcuLine(8, text);
  snprintf(text, sizeof text, "THROTTLE POSITION: %lu%%",
           static_cast<unsigned long>(EcuData.EcuThrottlePercent));
  DrawEcuLine(9, text);
  snprintf(text, sizeof text, "ENGINE AMBIENT PRESSURE: %luhPa",
           static_cast<unsigned long>(EcuData.EcuAmbientPressure));
  DrawEcuLine(10, text);
  // The cross is drawn over the lines already written when either the engine unit or the ECU is
  // absent.
  if (EngineUnitPresent == 0 || EcuPresent == 0) {
    DrawRedCross(50, 50, 429, 221);
  }
  DrawSoftKeyBar(1);

  TakeExitBackKey([] { BackToTile(ShowEngineEcuPage, 0); });
}
