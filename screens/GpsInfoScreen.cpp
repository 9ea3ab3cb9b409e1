#include "screens/GpsInfoScreen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/SettingsRecord.h"
#include "instrument/SunTimes.h"
#include "screens/CoordinateFormats.h"
#include "screens/RedCross.h"

const char MonthNames[13][5] = {"JAN",  "JAN", "FEB",  "MAR",  "APR", "MAY", "JUNE",
                                "JULY", "AUG", "SEPT", "OCT ", "NOV", "DEC"};
const char* const AltitudeUnitTexts[2] = {"ft", "m"};
const char* const SpeedUnitTexts[3] = {"mph", "km/h", "kts"};

namespace {

constexpr uint8_t LabelColour = ColourLightGrey;
constexpr uint8_t ValueColour = ColourWhite;
constexpr uint8_t UsedColour = ColourGreen; // a satellite used in the fix
constexpr uint8_t UnusedColour = ColourRed;
constexpr uint16_t ValueX = 157;
constexpr int MaxSatellitesShown = 12;

constexpr uint16_t SkyX = 375, SkyY = 86; // centre of the sky view

const char* AltitudeUnitText() {
  return AltitudeUnitTexts[Settings.AltitudeUnit < 2 ? Settings.AltitudeUnit : 0];
}
const char* SpeedUnitText() {
  return SpeedUnitTexts[Settings.SpeedUnit < 3 ? Settings.SpeedUnit : 0];
}

void DrawInfoLine(uint16_t y, const char* label, const char* value) {
  DrawText(0, y, label, 8, 1, LabelColour);
  DrawText(ValueX, y, value, 8, 1, ValueColour);
}

// A heading in font 10 with a short rule each side at y + 10.
void DrawHeading(uint16_t x, uint16_t y, const char* text, uint16_t l0, uint16_t l1, uint16_t r0,
                 uint16_t r1) {
  DrawText(x, y, text, 10, 0, LabelColour);
  DrawHLine(l0, l1, static_cast<uint16_t>(y + 10), LabelColour);
  DrawHLine(r0, r1, static_cast<uint16_t>(y + 10), LabelColour);
}

// "hh:mm" of a local sun time in decimal hours, brought back into the day; dashes when
// the sun does not rise or set that day.
void FormatSunTime(float t, const char* format, char* out, size_t size) {
  if (!std::isfinite(t) || std::fabs(t) > 1000) {
    std::snprintf(out, size, format[0] == '/' ? "/--:--" : "--:--");
    return;
  }
  const float whole = std::trunc(t);
  int hours = static_cast<int>(whole);
  int minutes;
  if (t >= 24) hours -= 24;
  if (t < 0) {
    hours += 23;
    minutes = static_cast<int>(((t - whole) + 1) * 60);
  } else {
    minutes = static_cast<int>((t - whole) * 60);
  }
  std::snprintf(out, size, format, hours, minutes);
}

bool IsUsedPrn(uint8_t prn) {
  for (int i = 0; i < MaxSatellitesShown; ++i)
    if (Gps.UsedPrns[i] == prn) return true;
  return false;
}

int SatellitesShown() {
  return Gps.SatellitesInView < MaxSatellitesShown ? Gps.SatellitesInView : MaxSatellitesShown;
}

void FormatAccuracy(uint32_t metres, const char* format, const char* over, char* out, size_t size) {
  const double v = Settings.SpeedUnit == 1 ? metres : metres * 3.28084;
  if (v > 999)
    std::snprintf(out, size, "%s", over);
  else
    std::snprintf(out, size, format, v);
}

// The three parts of the screen.
void DrawGpsStatusText() {
  char text[64];
  DrawHeading(120, 0, "GPS INFORMATION", 0, 20, 220, 240);

  const char* status = Gps.FixType == 2 ? "2D FIX" : (Gps.FixType == 3 ? "3D FIX" : "ACQUIRING");
  DrawInfoLine(25, "STATUS:", status);

  const uint8_t month = InstrumentClock.Month;
  std::snprintf(text, sizeof text, "%d %s %d", InstrumentClock.Day,
                (month >= 1 && month <= 12) ? MonthNames[month] : "---", InstrumentClock.Year);
  DrawInfoLine(45, "ZULU DATE:", text);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", InstrumentClock.Hour, InstrumentClock.Minute,
                InstrumentClock.Second);
  DrawInfoLine(65, "ZULU TIME:", text);

  FormatLatitude(Gps.Latitude, text);
  DrawInfoLine(85, "LATITUDE:", text);
  FormatLongitude(Gps.Longitude, text);
  DrawInfoLine(105, "LONGITUDE:", text);

  if (Gps.FixType == 3)
    std::snprintf(text, sizeof text, "%d %s",
                  static_cast<int>(Settings.AltitudeUnit == 1 ? Gps.AltitudeM : Gps.AltitudeFt),
                  AltitudeUnitText());
  else
    std::snprintf(text, sizeof text, "----- %s", AltitudeUnitText());
  DrawInfoLine(125, "GPS ALTITUDE:", text);

  if (GpsValid == 1)
    std::snprintf(text, sizeof text, "%d %s", Gps.GroundSpeed, SpeedUnitText());
  else
    std::snprintf(text, sizeof text, "--- %s", SpeedUnitText());
  DrawInfoLine(145, "SOG:", text);

  FormatTrack(text);
  DrawInfoLine(165, "COG:", text);

  std::snprintf(text, sizeof text, "%d/%d", Gps.SatellitesUsed, Gps.SatellitesInView);
  DrawInfoLine(185, "SV USED/TRACKED:", text);

  if (GpsReceiverKind == 0) {
    std::snprintf(text, sizeof text, "%.1f/%.1f/%.1f", Gps.Pdop, Gps.Hdop, Gps.Vdop);
    DrawInfoLine(205, "PDOP/HDOP/VDOP:", text);
  } else {
    char h[24], v[24];
    FormatAccuracy(Gps.HorizontalAccuracy, "%.0f/", ">999/", h, sizeof h);
    FormatAccuracy(Gps.VerticalAccuracy, "%.0f", ">999", v, sizeof v);
    std::snprintf(text, sizeof text, "%.0f/%s%s", Gps.Pdop * 0.01, h, v);
    DrawInfoLine(205, "PDOP/HACC/VACC:", text);
  }

  if (GpsValid == 1) {
    char rise[16], set[16];
    ComputeSunTime(1);
    FormatSunTime(SunTime, "%02d:%02d", rise, sizeof rise);
    ComputeSunTime(0);
    FormatSunTime(SunTime, "/%02d:%02d", set, sizeof set);
    std::snprintf(text, sizeof text, "%s%s", rise, set);
  } else {
    std::snprintf(text, sizeof text, "--:--/--:--");
  }
  DrawInfoLine(225, "SUNRISE/SUNSET:", text);

  if (GpsValid == 1 && Settings.VariationMode == 0) {
    const float a = std::fabs(MagVariation);
    const float degrees = std::trunc(a);
    std::snprintf(text, sizeof text, "%.0f\xB0%.0f%s", degrees, (a - degrees) * 60,
                  MagVariation < 0 ? "W" : "E");
    DrawInfoLine(245, "MAG VAR (AUTO):", text);
  } else {
    const int v = Settings.ManualVariation;
    std::snprintf(text, sizeof text, v < 0 ? "%d\xB0 W" : "%d\xB0 E", std::abs(v));
    DrawInfoLine(245, "MAG VAR (MAN):", text);
  }
}

void DrawSkyView() {
  DrawHeading(375, 0, "SKYVIEW", 270, 320, 430, 479);
  // North mark: a line with a three-row arrow head on top.
  DrawVLine(40, 60, 286, LabelColour);
  for (int row = 0; row < 3; ++row)
    for (int dx = 1; dx <= row + 1; ++dx) {
      PutPixel(static_cast<uint16_t>(286 - dx), static_cast<uint16_t>(41 + row), LabelColour);
      PutPixel(static_cast<uint16_t>(286 + dx), static_cast<uint16_t>(41 + row), LabelColour);
    }
  DrawText(282, 20, "N", 8, 1, LabelColour);
  DrawHLine(371, 379, SkyY, LabelColour);
  DrawVLine(82, 90, SkyX, LabelColour);
  DrawCircle(SkyX, SkyY, 60, LabelColour); // horizon
  DrawCircle(SkyX, SkyY, 30, LabelColour); // 45 degrees elevation

  char text[8];
  for (int i = 0; i < SatellitesShown(); ++i) {
    const TSatellite& sat = Gps.Satellites[i];
    if (sat.Prn == 0 || sat.Elevation > 90) continue;
    const int a = Modulo360(sat.Azimuth - 90);
    const int r = (90 - sat.Elevation) * 2 / 3;
    const int x = static_cast<int>(CosDeg(static_cast<int16_t>(a)) * r + 376);
    const int y = static_cast<int>(SinDeg(static_cast<int16_t>(a)) * r + 79);
    if (x > 305 && x < 445 && y > 16 && y < 156) {
      std::snprintf(text, sizeof text, "%d", sat.Prn);
      DrawText(static_cast<uint16_t>(x), static_cast<uint16_t>(y), text, 8, 0,
               IsUsedPrn(sat.Prn) ? UsedColour : UnusedColour);
    }
  }
}

void DrawSignalBars() {
  DrawHeading(375, 150, "SIGNAL QUALITY", 270, 285, 465, 479);
  DrawHLine(270, 479, 243, LabelColour);

  int scale = 0;
  for (int i = 0; i < MaxSatellitesShown; ++i)
    if (Gps.Satellites[i].Snr > scale) scale = Gps.Satellites[i].Snr;
  scale += 5;

  char text[8];
  for (int i = 0; i < SatellitesShown(); ++i) {
    const TSatellite& sat = Gps.Satellites[i];
    const uint16_t x = static_cast<uint16_t>(274 + 17 * i);
    const int h = sat.Snr * 78 / scale;
    FillRect(x, static_cast<uint16_t>(243 - h), static_cast<uint16_t>(x + 11), 243,
             IsUsedPrn(sat.Prn) ? UsedColour : UnusedColour);
    std::snprintf(text, sizeof text, "%d", sat.Prn);
    DrawText(static_cast<uint16_t>(x + 4), i % 2 == 0 ? 246 : 259, text, 8, 0, ValueColour);
  }
}

} // namespace

void DrawGpsDisplay() {
  ClearScreen();
  DrawGpsStatusText();
  DrawSkyView();
  DrawSignalBars();
  if (GpsPresent == 0) DrawRedCross(50, 50, 429, 221);
  if (Settings.GpsSource == 0) {
    if (GpsStatusOk == 1)
      DrawText(479, 20, "OK", 8, 2, ColourWhite);
    else
      DrawText(479, 20, "ERROR", 8, 2, ColourRed);
  }
}
