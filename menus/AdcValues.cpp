// ADC VALUES: each page is a table of lines, a label and the input it shows.
#include "menus/AdcValues.h"

#include <cstdio>

#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/Engine.h"
#include "instrument/RawInputs.h"

namespace {

// One line of page one: its screen position, a format with a single %u, and a pointer to the raw
// input that is read again on each draw, so the page shows live values.
struct AdcLine {
  uint16_t x, y;
  const char* format;
  const uint16_t* value;
};

const AdcLine PageOne[] = {
    {0, 50, "ALTITUDE: %u", &AltitudeRaw},
    {0, 68, "AIRSPEED: %u", &AirspeedRaw},
    {0, 96, "OAT: %u", &OatRaw},
    {0, 122, "MAP: %u", &MapRawCopy},
    {0, 158, "FUEL FLOW 1: %u", &Flow1Raw},
    {0, 176, "FUEL FLOW 2: %u", &Flow2Raw},
    {0, 194, "FUEL LEVEL 1: %u", &Tank1Raw},
    {0, 212, "FUEL LEVEL 2: %u", &Tank2Raw},
    {0, 230, "FUEL PRESSURE: %u", &FuelPressureRaw},
    {220, 50, "VOLTS: %u", &VoltsRaw},
    {220, 68, "CURRENT: %u", &CurrentRaw},
    {220, 104, "RPM 1: %u", &Rpm1Raw},
    {220, 122, "RPM 2: %u", &Rpm2Raw},
    {220, 158, "OIL TEMPERATURE: %u", &AnalogInput1Raw},
    {220, 176, "OIL PRESSURE: %u", &AnalogInput2Raw},
    {220, 212, "AUX 1/CHT 1: %u", &AnalogInput3Raw},
    {220, 230, "AUX 2/CHT 2: %u", &AnalogInput4Raw},
};

void DrawLine8(uint16_t x, uint16_t y, const char* text) {
  DrawText(x, y, text, 8, 1, ColourWhite);
}

void DrawPageOne() {
  char text[32];
  for (const AdcLine& line : PageOne) {
    // The cast matches %u; snprintf cuts any text longer than 31 characters.
    snprintf(text, sizeof text, line.format, static_cast<unsigned>(*line.value));
    DrawLine8(line.x, line.y, text);
  }
  DrawLine8(400, 230, "PAGE 1");
}

void DrawPageTwo() {
  char text[32];
  for (int channel = 0; channel < ThermocoupleCount; ++channel) {
    snprintf(text, sizeof text, "TC CHANNEL %d: %d", channel + 1, static_cast<int>(TcRaw[channel]));
    // Channels 0..5 go in the left column at x 0 and channels 6 onward at x 220, with rows 18
    // apart from y 50. Channel index 7 lands at x 220, y 68.
    DrawLine8(channel < 6 ? 0 : 220, static_cast<uint16_t>(50 + 18 * (channel % 6)), text);
  }
  // The literal is split after \xB0 because C is a hex digit and would otherwise become part of
  // the escape.
  snprintf(text, sizeof text,
           "CJC TEMPERATURE: %d\xB0"
           "C",
           static_cast<int>(CjcTemperature));
  DrawLine8(0, 176, text);
  DrawLine8(400, 230, "PAGE 2");
}

} // namespace

void ShowAdcValuesPage() {
  // ListCursor is the page number here; a value left over from another list falls back to page
  // one.
  if (ListCursor > 1) ListCursor = 0;
  DrawPageHeader("", "ADC VALUES");
  DrawListScrollBar(ListCursor, 2);
  if (ListCursor == 0)
    DrawPageOne();
  else
    DrawPageTwo();
  DrawSoftKeyBar(1);

  switch (TakeExitBackKey([] { BackToTile(ShowAdcValuesPage, 0); })) {
  case KeyPlus:
  case KeyMinus:
    // With only two pages, PLUS and MINUS both flip to the other one.
    ListCursor = ListCursor == 0 ? 1 : 0;
    break;
  default:
    break;
  }
}
