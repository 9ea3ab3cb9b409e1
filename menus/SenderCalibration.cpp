// CALIBRATE SENDER: a list of ten visible rows over the point count and the points' values
// and raw readings, on the scratch table.
#include "menus/SenderCalibration.h"

#include <cstdio>
#include <cstring>

#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/AnalogInputs.h"
#include "instrument/RawInputs.h"
#include "menus/AnalogSetup.h"
#include "screens/BarGauge.h"

// The copy that the page edits. The record's own UserCurve stays unchanged until Commit copies
// this over it.
TSenderCurve CalibrationScratch{};

namespace {
// 0: the table of the pressure record at PressureSetupPtr; 1: of the temperature record
// at TempSetupPtr.
uint8_t CalibrationKind = 0;
} // namespace

// Zeroes every point and the stored count, and selects the pressure kind.
void ResetSenderCalibration() {
  CalibrationScratch = {};
  CalibrationKind = 0;
}

namespace {

// Screen rows per page. DrawListItem10 drops any item outside 0..9, and the scroll keeps the
// cursor at screen row 9 at most.
constexpr int VisibleRows = 10;
// Upper bounds of the stepped fields; they match the "%03d" and "%04d" widths the items are drawn
// with.
constexpr int32_t LargestValue = 999;
constexpr int32_t LargestReading = 4095;

// The record the table belongs to (null when the opener left no record).
TSenderCurve* OwnerCurve() {
  // Returns null when the matching setup pointer is null, and Commit then writes nothing back.
  if (CalibrationKind == 0) return PressureSetupPtr ? &PressureSetupPtr->UserCurve : nullptr;
  return TempSetupPtr ? &TempSetupPtr->UserCurve : nullptr;
}

bool IsPressureTable() {
  return CalibrationKind == 0;
}

// An index at or past AnalogChannelCount falls back to channel 0, so AnalogRawAdc is never read
// past its end.
uint8_t ChannelOfTable() {
  return AnalogChannelIndex < AnalogChannelCount ? AnalogChannelIndex : 0;
}

uint8_t PointCount() {
  return SenderCurvePointCount(CalibrationScratch);
}

void DrawHeaderAndLiveLine() {
  char line[48];
  const char* group;
  // The fuel-pressure record has its own raw reading, FuelPressureRaw, in place of a channel of
  // AnalogRawAdc.
  if (IsPressureTable() && PressureSetupPtr == &Settings.FuelPressureSetup) {
    group = "FUEL PRESSURE SETUP";
    snprintf(line, sizeof line, "FUEL PRESSURE ADC: %u", static_cast<unsigned>(FuelPressureRaw));
  } else if (IsPressureTable()) {
    group = "PRESSURE SETUP";
    snprintf(line, sizeof line, "PRESSURE SENDER ADC: %u",
             static_cast<unsigned>(AnalogRawAdc[ChannelOfTable()]));
  } else {
    group = "TEMPERATURE SETUP";
    snprintf(line, sizeof line, "TEMPERATURE SENDER ADC: %u",
             static_cast<unsigned>(AnalogRawAdc[ChannelOfTable()]));
  }
  DrawPageHeader(group, "CALIBRATE SENDER");
  DrawText(100, 230, line, 10, 1, ColourRed);
}

// Whole units: psi and temperatures; the other pressure units count tenths.
bool ValuesInTenths() {
  // With no pressure record, or on a temperature table, values are whole numbers.
  return IsPressureTable() && PressureSetupPtr && PressureSetupPtr->Unit != 1;
}

void FormatPointValue(char* text, size_t size, int16_t value) {
  // A stored 125 shows as "12.5 " in tenths and as "125 " otherwise; the trailing space separates
  // the number from the unit.
  if (ValuesInTenths())
    snprintf(text, size, "%.1f ", value * 0.1);
  else
    snprintf(text, size, "%03d ", static_cast<int>(value));
  const size_t used = strlen(text);
  // With a null PressureSetupPtr the name of pressure unit 0 is used.
  const char* unit = IsPressureTable()
                         ? PressureUnitName(PressureSetupPtr ? PressureSetupPtr->Unit : 0)
                         : TempUnitText(Settings.TemperatureUnit);
  snprintf(text + used, size - used, "%s", unit);
}

void DrawItems() {
  char label[16], value[32];
  const uint8_t count = PointCount();
  snprintf(value, sizeof value, "%d", static_cast<int>(count));
  // Item 0 is POINTS, point i's value is item 2i+1 and its reading is item 2i+2. Subtracting
  // ListScroll gives the screen row. With 16 points and the cursor on item 32, the scroll is 23
  // and point 16's ADC lands on screen row 9.
  DrawListItem10(static_cast<int8_t>(0 - ListScroll), "POINTS: ", value);
  for (int i = 0; i < count; ++i) {
    const TSenderPoint point = CalibrationScratch.Points[i];
    snprintf(label, sizeof label, "DISPLAY %d: ", i + 1);
    FormatPointValue(value, sizeof value, point.Value);
    DrawListItem10(static_cast<int8_t>(2 * i + 1 - ListScroll), label, value);
    snprintf(label, sizeof label, "ADC %d: ", i + 1);
    snprintf(value, sizeof value, "%04d", static_cast<int>(point.Adc));
    DrawListItem10(static_cast<int8_t>(2 * i + 2 - ListScroll), label, value);
  }
}

// Values step by 1 or 10 (a step of 100 falls back to 1), raw readings by 1, 10 or 100.
void DrawStepLabel() {
  const char* label = nullptr;
  // The POINTS row steps by one point, so it gets no step label.
  if (ListCursor == 0) {
    return;
  } else if (ListCursor % 2 == 1) {
    // Value rows take only 1 or 10, so a 100 carried over from a reading row drops back to 1. In
    // tenths, step 1 means 0.1 of a unit.
    if (EditStep != 1 && EditStep != 10) EditStep = 1;
    const bool whole = !ValuesInTenths();
    label = EditStep == 1 ? (whole ? "X1" : "X0.1") : (whole ? "X10" : "X1");
  } else if (EditStep == 1 || EditStep == 10 || EditStep == 100) {
    label = StepLabelText(EditStep, StepStyle::Whole);
  }
  if (label) DrawText(186, 254, label, 8, 0, ColourWhite);
}

void Commit() {
  EditMode = 0;
  // The scratch is copied into the owner record, and the parent opens with its cursor on the row
  // that CalibrateSenderRow returns.
  if (TSenderCurve* owner = OwnerCurve()) memcpy(owner, &CalibrationScratch, sizeof *owner);
  // Without a recorded parent, BACK goes to the analog channel setup page.
  const PageFunction parent = PreviousPage ? PreviousPage : ShowAnalogChannelSetupPage;
  ListCursor = CalibrateSenderRow(CalibrationKind, parent);
  CurrentPage = parent;
}

void StepItem(int8_t direction) {
  if (ListCursor == 0) {
    const uint8_t count = PointCount();
    // The count wraps 16→2 going up and 2→16 going down, so it never leaves 2..16.
    if (direction > 0)
      CalibrationScratch.PointCount = count >= 16 ? 2 : static_cast<uint8_t>(count + 1);
    else
      CalibrationScratch.PointCount = count <= 2 ? 16 : static_cast<uint8_t>(count - 1);
    return;
  }
  // (ListCursor-1)/2 maps items 1 and 2 to point 0, items 3 and 4 to point 1, and so on.
  TSenderPoint& point = CalibrationScratch.Points[(ListCursor - 1) / 2];
  // A temporary row bound to the point's field lets StepListRow apply the list model's stepping,
  // within 0..999 for values and 0..4095 for readings.
  ListRow row = ListCursor % 2 == 1 ? WrapRow("", LIST_FIELD(point.Value), 0, LargestValue)
                                    : WrapRow("", LIST_FIELD(point.Adc), 0, LargestReading);
  row.step = EditStep;
  StepListRow(row, direction);
}

void HandleKey(uint8_t items) {
  const uint8_t key = TakeKey();
  switch (key) {
  case KeySoft1:
    GoHome(); // the scratch is dropped
    break;
  case KeySoft2:
    Commit();
    break;
  case KeySoft3:
    // SOFT3 changes the step: value rows alternate 1 and 10, reading rows run 1, 10, 100, 1.
    if (ListCursor == 0) break;
    if (ListCursor % 2 == 1)
      EditStep = EditStep == 1 ? 10 : 1;
    else
      EditStep = EditStep == 1 ? 10 : EditStep == 10 ? 100 : 1;
    break;
  case KeyPush:
    // While EditMode is on, PLUS and MINUS step the selected item instead of moving the cursor.
    EditMode = EditMode ? 0 : 1;
    break;
  case KeyPlus:
  case KeyMinus: {
    const int8_t direction = key == KeyPlus ? 1 : -1;
    if (EditMode)
      StepItem(direction);
    else if (direction > 0)
      ListCursor = ListCursor + 1 >= items ? 0 : static_cast<uint8_t>(ListCursor + 1);
    else
      ListCursor =
          ListCursor == 0 ? static_cast<uint8_t>(items - 1) : static_cast<uint8_t>(ListCursor - 1);
    break;
  }
  default:
    break;
  }
}

} // namespace

void DrawListItem10(int8_t row, const char* label, const char* value) {
  if (row < 0 || row >= VisibleRows) return;
  // The test uses the item index (row + ListScroll), not the screen row.
  const bool selected = row + ListScroll == ListCursor;
  // Row 0 is drawn at y 50 and row 9 at y 212.
  const uint16_t y = static_cast<uint16_t>(50 + 18 * row);
  // While editing, only the value of the selected item is red; otherwise both label and value are
  // red.
  DrawText(100, y, label, 8, 1, selected && EditMode == 0 ? ColourRed : ColourWhite);
  DrawText(TextEndX, y, value, 8, 1, selected ? ColourRed : ColourWhite);
}

void OpenSenderCalibration(uint8_t kind, const TSenderCurve& curve, PageFunction parent) {
  ListCursor = 0;
  CalibrationKind = kind;
  // A count outside 2..16 copied here is corrected on the next line.
  memcpy(&CalibrationScratch, &curve, sizeof CalibrationScratch);
  // A count from a recalled file outside 2..16 is pulled in, so no point past the table
  // is ever shown, edited or used.
  CalibrationScratch.PointCount = SenderCurvePointCount(CalibrationScratch);
  PreviousPage = parent;
  CurrentPage = ShowSenderCalibrationPage;
  // A key still pending from the opening page is dropped, so it cannot act on this page.
  PendingKey = 0;
}

void ShowSenderCalibrationPage() {
  // For example, 5 points give 11 items: POINTS plus a value and a reading for each point.
  const uint8_t items = static_cast<uint8_t>(2 * PointCount() + 1);
  // A cursor past the last item, such as one left after the count shrank, returns to POINTS.
  if (ListCursor >= items) ListCursor = 0;
  ListScroll = ListCursor < VisibleRows ? 0 : static_cast<uint8_t>(ListCursor - (VisibleRows - 1));
  DrawHeaderAndLiveLine();
  DrawListScrollBar(ListCursor, items);
  DrawItems();
  DrawStepLabel();
  DrawSoftKeyBar(1);
  // Keys are handled after drawing, so their effect appears on the next pass.
  HandleKey(items);
}
