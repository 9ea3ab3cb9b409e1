// The value boxes and information panels of the VFR screens.
#include "screens/VfrPanels.h"

#include <cstdio>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/FlightRecord.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/BarGauge.h"
#include "screens/EfisOverlays.h"
#include "screens/EngineDisplay.h"
#include "screens/RedCross.h"

namespace {

// The barometer's unit, by PressureUnit (entry 0 for a value outside the table).
const char PressureUnitTexts[2][7] = {"mb", "\"Hg"};

// StaticPressure is held in mb × 1000. For example, 1013250 × this factor ≈ 29.92 inHg, and
// 1013250 / 1000 = 1013 mb.
constexpr double InHgPerMb = 0.0000295307563; // per mb x 1000

// A highlight box of the panels covers the text's rows + 1..+15.
void DrawPanelHighlighted(uint16_t x, uint16_t y, const char* text, LimitStatus status) {
  // The highlight covers rows y+1 to y+15, the height of the size-8 text drawn at y.
  DrawHighlightedText(x, y, text, 8, 1, status, y + 1, y + 15);
}

// A unit after the value just drawn.
void DrawUnitAfter(uint16_t y, const char* text) {
  // TextEndX is where the last drawn text ended, so this call must come right after the value it
  // follows.
  DrawText(TextEndX + 5, y, text, 8, 1, ColourLightGrey);
}

// The label is drawn light grey and the value white, 15 rows lower. Both use style 0, where the
// panel rows use style 1.
void DrawLabelledValue(uint16_t x, uint16_t y, const char* label, const char* value) {
  DrawText(x, y, label, 8, 0, ColourLightGrey);
  DrawText(x, y + 15, value, 8, 0, ColourWhite);
}

} // namespace

void DrawPanelLabel(uint16_t y, const char* text) {
  DrawText(0, y, text, 8, 1, ColourLightGrey);
}

void DrawPanelValue(uint16_t y, const char* text) {
  DrawText(PanelValueX, y, text, 8, 1, ColourWhite);
}

void DrawVoltsValue(uint16_t x, uint16_t y) {
  const TSettingsRecord& s = Settings;
  char text[16];
  // Volts is held in tenths; 138 prints as "13.8".
  std::snprintf(text, sizeof text, "%.1f", Volts * 0.1);
  // The limits are passed in this order: low alarm, high alarm, low caution, high caution.
  LimitStatus status =
      CheckLimits(Volts, s.VoltsLowAlarm, s.VoltsHighAlarm, s.VoltsLowCaution, s.VoltsHighCaution);
  // Here the caution blinks with the alarm.
  if (status == LimitCaution && BlinkPhase != 1) status = LimitNormal;
  DrawPanelHighlighted(x, y, text, status);
}

void DrawCoValue(uint16_t x, uint16_t y) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(CoPpm));
  // CO has no caution level. Only the carbon monoxide bit in ActiveAlarms turns the highlight to
  // alarm.
  const bool alarm = (ActiveAlarms & AlarmCarbonMonoxide) != 0;
  DrawPanelHighlighted(x, y, text, alarm ? LimitAlarm : LimitNormal);
}

void DrawHeadingBox(uint16_t x, uint16_t y) {
  const TSettingsRecord& s = Settings;
  DrawRect(x, y, x + 53, y + 24, ColourLightGrey);
  char text[8];
  // A HeadingMode of 1 shows true heading; any other value shows magnetic. The value is
  // zero-padded, so 5 prints as "005".
  std::snprintf(text, sizeof text, "%03d",
                static_cast<int>(s.HeadingMode == 1 ? TrueHeading : MagneticHeading));
  // With CompassDisplay 2, the text turns magenta and the red cross depends on GpsValid instead of
  // CompassValid. The cross covers the whole 53 × 24 box.
  const bool track = s.CompassDisplay == 2;
  DrawFixedText(x + 4, y + 2, text, 20, track ? ColourMagenta : ColourWhite);
  if ((track && GpsValid == 0) || (!track && CompassValid == 0)) DrawRedCross(x, y, x + 53, y + 24);
}

void DrawTasBox(uint16_t x, uint16_t y) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(TrueAirspeed));
  DrawLabelledValue(x, y, "TAS", text);
}

void DrawGsBox(uint16_t x, uint16_t y) {
  char text[8];
  // Ground speed is shown only when GpsValid is exactly 1.
  if (GpsValid == 1)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(Gps.GroundSpeed));
  else
    std::snprintf(text, sizeof text, "---");
  DrawLabelledValue(x, y, "GS", text);
}

void DrawDensityAltBox(uint16_t x, uint16_t y) {
  char text[16];
  // Density altitude is shown only while OatCelsius lies strictly between -100 and 100; otherwise
  // dashes appear.
  if (OatCelsius > -100 && OatCelsius < 100)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(DensityAltitude));
  else
    std::snprintf(text, sizeof text, "-----");
  DrawLabelledValue(x, y, "DA", text);
}

void DrawTimePanel() {
  char text[24];
  DrawPanelLabel(165, "Flight Time:");
  // While the flight runs, the colon becomes a space on blink phase 1, so the separator blinks.
  // For example, 1:05 alternates with "1 05".
  std::snprintf(text, sizeof text, FlightRunning == 1 && BlinkPhase == 1 ? "%d %02d" : "%d:%02d",
                Flight.FlightHours, Flight.FlightMinutes);
  DrawPanelValue(165, text);

  DrawPanelLabel(180, "Zulu Time:");
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", InstrumentClock.Hour, InstrumentClock.Minute,
                InstrumentClock.Second);
  DrawPanelValue(180, text);

  DrawPanelLabel(195, "Local Time:");
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", LocalClock.Hour, LocalClock.Minute,
                LocalClock.Second);
  DrawPanelValue(195, text);

  DrawPanelLabel(210, "Timer:");
  FormatTimer(text);
  DrawPanelValue(210, text);

  DrawPanelLabel(225, "Hobbs:");
  // Dividing the hundredths by 10 leaves one decimal; 7 hours and 47 hundredths prints as "7.4".
  std::snprintf(text, sizeof text, "%d.%d", HobbsHours, HobbsHundredths / 10);
  DrawPanelValue(225, text);

  DrawPanelLabel(240, "Maintenance:");
  std::snprintf(text, sizeof text, "%d", MaintenanceHours);
  // The maintenance hours are flagged only when both hours and minutes are 0. The highlight spans
  // rows 241 to 255.
  DrawTimerValue(PanelValueX, 240, 1, text, MaintenanceHours == 0 && MaintenanceMinutes == 0, 241,
                 255);

  DrawPanelLabel(255, "Airframe:");
  std::snprintf(text, sizeof text, "%d", AirframeHours);
  // The airframe hours follow the same rule one row lower, with the highlight on rows 256 to 270.
  DrawTimerValue(PanelValueX, 255, 1, text, AirframeHours == 0 && AirframeMinutes == 0, 256, 270);
}

void DrawOatVoltsPanel() {
  const TSettingsRecord& s = Settings;
  char text[24];
  DrawPanelLabel(165, "Volts:");
  DrawVoltsValue(PanelValueX, 165);
  DrawUnitAfter(165, "V");

  DrawPanelLabel(180, "OAT:");
  // The out-of-range limit is 300 when OatUnit is 1 and 150 for any other unit. Above it, dashes
  // replace the value.
  const uint8_t oatUnit = s.OatUnit == 1 ? 1 : 0;
  if (Oat > (oatUnit == 1 ? 300 : 150))
    std::snprintf(text, sizeof text, "---");
  else
    std::snprintf(text, sizeof text, "%d", static_cast<int>(Oat));
  // Each side of the alarm counts only when its enable flag is exactly 1. The comparison uses the
  // raw Oat, not the clamped unit.
  const bool oatAlarm = (s.OatLowAlarmOn == 1 && Oat < s.OatLowAlarm) ||
                        (s.OatHighAlarmOn == 1 && Oat > s.OatHighAlarm);
  DrawPanelHighlighted(PanelValueX, 180, text, oatAlarm ? LimitAlarm : LimitNormal);
  DrawUnitAfter(180, TempUnitText(s.OatUnit));

  // A vertical speed of zero or less counts as a glide. GlideRatio is in tenths, so 85 shows as
  // "8.5".
  DrawPanelLabel(195, VerticalSpeedFpm > 0 ? "Climb Ratio:" : "Glide Ratio:");
  std::snprintf(text, sizeof text, "%.1f", GlideRatio * 0.1);
  DrawPanelValue(195, text);

  DrawPanelLabel(210, "Barometer:");
  // Only a PressureUnit of 1 selects inHg with two decimals. Every other value shows whole mb and
  // indexes the "mb" entry.
  const uint8_t pressureUnit = s.PressureUnit == 1 ? 1 : 0;
  if (pressureUnit == 1)
    std::snprintf(text, sizeof text, "%.2f", StaticPressure * InHgPerMb);
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(StaticPressure / 1000));
  DrawPanelValue(210, text);
  DrawUnitAfter(210, PressureUnitTexts[pressureUnit]);
}
