// The HSI and the navigation panel.
//
// A point at radius r on a screen angle is (cx + r cos a, cy + r sin a) with each offset
// computed in extended precision from the tabled sine and cosine and truncated.
#include "screens/Hsi.h"

#include <cstdio>
#include <initializer_list>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/Bugs.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/CoordinateFormats.h"

namespace {

// Pixels per unit of CrossTrack by CdiScale.
const float HsiCdiScale[4] = {-1.0f, -0.5f, -0.2f, -0.1f};

struct Point {
  uint16_t x, y;
};

// trunc(r x the tabled cosine or sine of a), in extended precision.
int Offset(long double r, float unit) {
  return static_cast<int>(r * static_cast<long double>(unit));
}

Point OnCard(uint16_t cx, uint16_t cy, int angle, int r) {
  const int16_t a = static_cast<int16_t>(Modulo360(angle));
  return {static_cast<uint16_t>(cx + Offset(r, CosDeg(a))),
          static_cast<uint16_t>(cy + Offset(r, SinDeg(a)))};
}

int16_t CardHeading() {
  return Settings.HeadingMode == 1 ? TrueHeading : MagneticHeading;
}

// Screen angle of the compass direction d on a card turned to heading h.
int CardAngle(int d, int h) {
  return Modulo360(d - 90 - h);
}

void DrawRadial(uint16_t cx, uint16_t cy, int angle, int r0, int r1, uint8_t colour) {
  const Point a = OnCard(cx, cy, angle, r0), b = OnCard(cx, cy, angle, r1);
  DrawLine(a.x, a.y, b.x, b.y, colour);
}

void DrawThickRadial(uint16_t cx, uint16_t cy, int angle, int r0, int r1, uint8_t colour) {
  const Point a = OnCard(cx, cy, angle, r0), b = OnCard(cx, cy, angle, r1);
  DrawThickLine(a.x, a.y, b.x, b.y, colour);
}

// The card's parts, at the card's centre (cx, cy).
void DrawCompassTick(uint16_t cx, uint16_t cy, uint16_t deg) {
  const int angle = Modulo360(360 - deg - CardHeading());
  DrawRadial(cx, cy, angle, deg % 30 == 0 ? 45 : 50, 54, ColourLightGrey);
}

void DrawCompassLetter(uint16_t cx, uint16_t cy, const char* text, uint16_t angle) {
  const Point p = OnCard(cx, cy, angle, 40);
  DrawText(p.x + 1, p.y - 7, text, 8, 0, ColourWhite);
}

void DrawCardDot(uint16_t cx, uint16_t cy, uint16_t angle, uint8_t r) {
  const Point p = OnCard(cx, cy, angle, r);
  DrawCircle(p.x, p.y, 2, ColourLightGrey);
}

} // namespace

void DrawHsi(uint16_t cx, uint16_t cy) {
  const int h = CardHeading();
  for (uint16_t deg = 0; deg <= 350; deg += 10) DrawCompassTick(cx, cy, deg);
  for (int x = cx - 1; x <= cx + 1; ++x) DrawVLine(cy - 58, cy - 46, x, ColourYellow);
  static constexpr struct {
    const char* text;
    int angle;
  } Letters[] = {{"N", 270}, {"E", 360}, {"S", 90}, {"W", 180}};
  for (const auto& l : Letters) {
    DrawCompassLetter(cx, cy, l.text, static_cast<uint16_t>(Modulo360(l.angle - h)));
  }

  // The needle points relative to the ground track with a valid GPS, else to the heading.
  const int16_t track = Gps.Track;
  int c;
  if (NavActive == 1)
    c = TargetBearing - track;
  else if (GpsValid == 1)
    c = HeadingBug - track;
  else
    c = HeadingBug - h;
  const int n = Modulo360(Modulo360(c) - 90);
  const uint8_t needle = GpsValid == 1 ? ColourMagenta : ColourYellow;

  for (uint8_t r : {10, 20, 30}) {
    DrawCardDot(cx, cy, static_cast<uint16_t>(Modulo360(n + 90)), r);
    DrawCardDot(cx, cy, static_cast<uint16_t>(Modulo360(n - 90)), r);
  }
  DrawThickRadial(cx, cy, n, 13, 33, needle);
  const Point tip = OnCard(cx, cy, n, 33);
  for (int barb : {n + 15, n - 15}) {
    const Point b = OnCard(cx, cy, barb, 22);
    DrawThickLine(b.x, b.y, tip.x, tip.y, needle);
  }
  DrawThickRadial(cx, cy, n - 180, 13, 33, needle);

  const uint8_t scale = Settings.CdiScale < 4 ? Settings.CdiScale : 0;
  long double devF = static_cast<long double>(CrossTrack) * HsiCdiScale[scale];
  if (devF > 35) devF = 35;
  if (devF < -35) devF = -35;
  const int dev = static_cast<int>(devF);
  const int16_t side = static_cast<int16_t>(Modulo360(n - 90));
  const int mx = Offset(dev, CosDeg(side)), my = Offset(dev, SinDeg(side));
  const Point head = OnCard(cx, cy, n, 13), tail = OnCard(cx, cy, n - 180, 13);
  DrawThickLine(head.x + mx, head.y + my, tail.x + mx, tail.y + my, needle);

  if (Settings.HeadingBugOn == 1) {
    for (int k = -6; k <= 6; ++k)
      if (k <= -3 || k >= 3) DrawRadial(cx, cy, CardAngle(HeadingBug + k, h), 47, 54, ColourYellow);
  }
  if (GpsValid == 1) {
    const int16_t shownTrack = Settings.HeadingMode == 1 ? Gps.Track : Gps.MagneticTrack;
    for (int k = -2; k <= 2; ++k) DrawRadial(cx, cy, CardAngle(shownTrack + k, h), 47, 54, needle);
  }
}

void DrawNavPanel(uint16_t x, uint16_t y) {
  static constexpr struct {
    const char* label;
    uint8_t dy;
  } Labels[] = {{"ETA:", 15}, {"ETE:", 30}, {"TRK:", 45}, {"DTW:", 60}, {"CRS:", 75}};
  for (const auto& l : Labels) DrawText(x - 40, y + l.dy, l.label, 8, 1, ColourLightGrey);

  char text[24];
  if (NavActive == 1) {
    char name[sizeof TargetName + 1] = {};
    for (size_t i = 0; i < sizeof TargetName && TargetName[i]; ++i) name[i] = TargetName[i];
    DrawText(x, y, name, 8, 0, ColourWhite);
    FormatEta(text);
    DrawText(x + 5, y + 15, text, 8, 1, ColourWhite);
    FormatEte(text);
    DrawText(x + 5, y + 30, text, 8, 1, ColourWhite);
    std::snprintf(text, sizeof text, "%lu",
                  static_cast<unsigned long>(ConvertDistanceKm(TargetDistance)));
    DrawText(x + 5, y + 60, text, 8, 1, ColourWhite);
    std::snprintf(text, sizeof text,
                  "%d\xB0"
                  "M",
                  static_cast<int>(TargetCourse));
    DrawText(x + 5, y + 75, text, 8, 1, ColourWhite);
  } else {
    DrawText(x + 5, y + 15, "--:--", 8, 1, ColourWhite);
    DrawText(x + 5, y + 30, "--:--", 8, 1, ColourWhite);
    DrawText(x + 5, y + 60, "-----", 8, 1, ColourWhite);
    DrawText(x + 5, y + 75, "---\xB0", 8, 1, ColourWhite);
  }
  FormatTrack(text);
  DrawText(x + 5, y + 45, text, 8, 1, ColourWhite);
}
