// The overlays of the flight screens.
#include "screens/EfisOverlays.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Saturate.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/DeviceLinks.h"
#include "instrument/FlightRecord.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/MinMax.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/RedCross.h"

namespace {

// Pixels per unit of CrossTrack by CdiScale.
const float EfisCdiScale[4] = {2.5f, 1.25f, 0.5f, 0.25f};
const char TransponderModeNames[5][8] = {"OFF", "STBY", "GND", "ON", "ALT"};

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr uint32_t CoAlarmBit = 1u << 13;

long double Radians(long double degrees) {
  return degrees * Pi / 180;
}

// Difference of the true heading and the ground track, radians.
long double DriftAngle() {
  return Radians(static_cast<long double>(TrueHeading) - Gps.Track);
}

// A point at radius r on the whole-degree screen angle a from (x, y), each offset truncated.
void ArrowPoint(uint16_t x, uint16_t y, long double angle, int r, uint16_t* px, uint16_t* py) {
  const int16_t a = static_cast<int16_t>(angle);
  *px = static_cast<uint16_t>(x + static_cast<int>(r * static_cast<long double>(CosDeg(a))));
  *py = static_cast<uint16_t>(y + static_cast<int>(r * static_cast<long double>(SinDeg(a))));
}

// The full-width screen centres its attitude on x 240, the split screens on 170.
bool FullWidthCentre(uint16_t cx) {
  return cx == 240;
}

// Wind speed and arrow need a valid GPS, more than 5 mph over the ground and the
// magnetic compass.
bool WindComputable() {
  return GpsValid == 1 && Gps.GroundSpeedMph > 5 && Settings.CompassDisplay == 1;
}

} // namespace

void FormatTimer(char* out) {
  const uint8_t hours = static_cast<uint8_t>(TimerValue / 3600);
  std::snprintf(out, TimerTextSize, "%1d:%02d:%02d", hours,
                static_cast<int>(TimerValue % 3600 / 60), static_cast<int>(TimerValue % 60));
}

void DrawWindSpeed(uint16_t x, uint16_t y) {
  if (!WindComputable()) return;
  const long double tas = TrueAirspeed, gs = Gps.GroundSpeed;
  const long double half = std::sin(DriftAngle() / 2);
  const long double w = std::sqrt((tas - gs) * (tas - gs) + 4 * gs * tas * half * half);
  WindSpeed = Saturate<uint16_t>(w);
  if (WindSpeed > MinMax.MaxWindSpeed) {
    MinMax.MaxWindSpeed = WindSpeed;
    OnMinMaxChanged();
  }
  char text[8];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(WindSpeed));
  DrawText(x, y, text, 9, 0, ColourWhite);
}

void DrawWindArrow(uint16_t x, uint16_t y, uint8_t size) {
  if (!WindComputable()) return;
  const long double tas = TrueAirspeed, gs = Gps.GroundSpeed, delta = DriftAngle();
  // The air vector minus the ground vector, measured from the track.
  long double theta = std::atan2(tas * std::sin(delta), tas * std::cos(delta) - gs);
  theta += Radians(Gps.Track);
  if (theta < 0) theta += 2 * Pi;
  if (theta > 2 * Pi) theta -= 2 * Pi;
  long double d = theta * 57.29577951308232L - TrueHeading;
  if (d >= 360) d -= 360;
  if (d < 0) d += 360;
  d += 90;
  if (d >= 360) d -= 360;
  long double e = d - 180;
  if (e < 0) e += 360;
  long double b1 = d + 35, b2 = d - 35;
  if (b1 >= 360) b1 -= 360;
  if (b2 < 0) b2 += 360;
  const int length = size == 1 ? 20 : 13, width = size == 1 ? 15 : 9;
  uint16_t px, py, tx, ty, ax, ay, bx, by;
  ArrowPoint(x, y, d, length, &px, &py);
  ArrowPoint(x, y, e, length, &tx, &ty);
  ArrowPoint(x, y, b1, width, &ax, &ay);
  ArrowPoint(x, y, b2, width, &bx, &by);
  DrawThickLine(tx, ty, px, py, ColourWhite);
  DrawThickLine(ax, ay, px, py, ColourWhite);
  DrawThickLine(bx, by, px, py, ColourWhite);
}

void DrawAttitudeWarnings(uint16_t cx) {
  const TSettingsRecord& s = Settings;
  const bool full = FullWidthCentre(cx);
  const bool slipCross = s.SlipBallDisplay == 1 && AhrsUnitType > 0 && CompassValid == 0;
  if (s.AttitudeSource >= 2) {
    if (slipCross) DrawRedCross(cx - 50, 251, cx + 50, 271);
    return;
  }
  if (AhrsValid == 0) {
    DrawRedCross(cx - 55, 91, cx + 55, 181);
    if (s.SlipBallDisplay == 1 && (s.AttitudeSource == 0 || slipCross))
      DrawRedCross(cx - 50, 251, cx + 50, 271);
    if (s.TurnRateIndicator == 1) DrawRedCross(cx - 50, 35, cx + 50, 44);
    if (s.AttitudeSource == 0 && s.GForceDisplay == 1) {
      if (full)
        DrawRedCross(345, 214, 380, 224);
      else
        DrawRedCross(226, 214, 261, 224);
    }
  } else if (AttitudeExceeded != 0) {
    DrawRect(cx - 64, 113, cx + 64, 159, ColourWhite);
    FillRect(cx - 63, 114, cx + 63, 158, ColourRed);
    DrawText(cx, 115, "ATTITUDE", 12, 0, ColourWhite);
    DrawText(cx, 136, "EXCEEDED", 12, 0, ColourWhite);
  }
}

void DrawNoAttitudeLabel(uint16_t cx) {
  DrawText(cx, 77, "GPS FLIGHT PATH", 8, 0, ColourRed);
  DrawText(cx, 90, "NO ATTITUDE", 8, 0, ColourRed);
}

void DrawCourseDeviation(uint16_t cx) {
  if (Settings.CdiDisplay == 1) {
    const uint8_t scale = Settings.CdiScale < 4 ? Settings.CdiScale : 0;
    long double devF = static_cast<long double>(CrossTrack) * EfisCdiScale[scale];
    if (devF > 95) devF = 95;
    if (devF < -95) devF = -95;
    const int dev = static_cast<int>(devF);
    DrawRect(cx + dev - 3, 226, cx + dev + 3, 248, ColourWhite);
    FillRect(cx + dev - 2, 227, cx + dev + 2, 247, ColourBlack);
    FillRect(cx - 2, 227, cx + 2, 247, ColourWhite);
    for (int left : {-77, -52, -27, 22, 47, 72})
      FillRect(cx + left, 235, cx + left + 5, 240, ColourWhite);
  }
  char name[sizeof TargetName + 1];
  CopyFixedText(name, sizeof name, TargetName, sizeof TargetName);
  DrawText(56, 102, name, 8, 1, ColourWhite);
}

void DrawEfisTimePanel() {
  char text[16];
  if (TimerShown == 1) {
    DrawText(59, 172, "T:", 8, 1, ColourWhite);
    FormatTimer(text);
    DrawText(77, 170, text, 9, 1, ColourWhite);
  }
  if (Settings.EfisFlightTimerDisplay == 1) {
    DrawText(59, 192, "F:", 8, 1, ColourWhite);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(Flight.FlightHours));
    const uint16_t hoursEnd = DrawText(77, 190, text, 9, 1, ColourWhite);
    // The colon blinks while a flight runs.
    if (!(FlightRunning == 1 && BlinkPhase == 0)) DrawText(hoursEnd, 190, ":", 9, 1, ColourWhite);
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(Flight.FlightMinutes));
    DrawText(hoursEnd + 7, 190, text, 9, 1, ColourWhite);
  }
  DrawText(59, 212, "L:", 8, 1, ColourWhite);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", LocalClock.Hour, LocalClock.Minute,
                LocalClock.Second);
  DrawText(77, 210, text, 9, 1, ColourWhite);
}

void DrawCoLevel(uint16_t x) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(CoPpm));
  DrawText(x - 32, 172, text, 9, 2, ColourWhite);
  const uint16_t left = TextLeftX;
  if ((ActiveAlarms & CoAlarmBit) != 0 && BlinkPhase == 1) {
    FillRect(TextLeftX - 2, 173, TextEndX, 188, ColourRed);
    DrawText(x - 32, 172, text, 9, 2, ColourWhite);
  }
  DrawText(x, 174, "PPM", 8, 2, ColourWhite);
  if (CoLinkOk == 0) DrawRedCross(left, 173, TextEndX, 188);
}

void DrawTransponderBox() {
  DrawRect(0, 209, 56, 245, ColourWhite);
  FillRect(1, 210, 55, 244, ColourBlack);
  const uint8_t mode = TransponderMode < 5 ? TransponderMode : 0;
  const char* name =
      TransponderIdentActive == 1 && BlinkPhase == 0 ? "IDENT" : TransponderModeNames[mode];
  DrawText(28, 212, name, 8, 0, ColourWhite);
  char text[8];
  std::snprintf(text, sizeof text, "%04d", static_cast<int>(Settings.Squawk));
  DrawText(3, 226, text, 9, 1, ColourWhite);
  if (TransponderReply > 0) DrawText(43, 226, "R", 9, 1, ColourRed);
  if (TransponderLinkOk == 0) DrawRedCross(0, 209, 56, 245);
}

void DrawAutopilotFlag() {
  DrawText(102, 44, "AP", 10, 1, ColourRed);
}
