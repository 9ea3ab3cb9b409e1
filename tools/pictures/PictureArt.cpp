#include "PictureArt.h"

#include <cmath>

namespace {

// Palette indices of the colours the artwork uses.
constexpr uint8_t Black = 0, DarkGrey = 7, Grey = 8, White = 15, Navy = 4;
constexpr uint8_t Blue = 246, Red = 247, Magenta = 248, Yellow = 249, LightGrey = 250, Cyan = 251,
                  Green = 252, Brown = 253, DarkGreen = 254;
const uint8_t Sky = CubeColour(0, 2, 2);     // 0080FF
const uint8_t Orange = CubeColour(13, 2, 0); // FF8000
constexpr uint8_t Grey30 = 225, Grey40 = 226, Grey60 = 228;

constexpr double C = 25; // centre of a 50 x 50 picture

// The small aircraft symbol of attitude displays, centred on (cx, cy).
void AircraftSymbol(Canvas& c, double cx, double cy, double span) {
  c.Rect(static_cast<int>(cx - span), static_cast<int>(cy) - 1, static_cast<int>(cx - span / 3),
         static_cast<int>(cy), Yellow);
  c.Rect(static_cast<int>(cx + span / 3), static_cast<int>(cy) - 1, static_cast<int>(cx + span) - 1,
         static_cast<int>(cy), Yellow);
  c.Rect(static_cast<int>(cx - span / 3) - 1, static_cast<int>(cy) - 1,
         static_cast<int>(cx - span / 3), static_cast<int>(cy) + 3, Yellow);
  c.Rect(static_cast<int>(cx + span / 3), static_cast<int>(cy) - 1,
         static_cast<int>(cx + span / 3) + 1, static_cast<int>(cy) + 3, Yellow);
  c.Rect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, static_cast<int>(cx),
         static_cast<int>(cy), Yellow);
}

// A round gauge face: white bezel ring and ticks between two dial angles.
void DialFace(Canvas& c, double a0, double a1, double step) {
  c.Ring(C, C, 21.5, 24, White);
  for (double a = a0; a <= a1 + 0.01; a += step) {
    Point p = Canvas::Polar(C, C, 20, a), q = Canvas::Polar(C, C, 16, a);
    c.Line(p.x, p.y, q.x, q.y, 1.5, White);
  }
}

void Needle(Canvas& c, double angle, double length, uint8_t colour) {
  Point tip = Canvas::Polar(C, C, length, angle);
  c.Line(C, C, tip.x, tip.y, 3, colour);
  c.Disc(C, C, 3.5, colour);
  c.Disc(C, C, 1.5, DarkGrey);
}

void MessageArt(Canvas& c) {
  c.Disc(C, C, 23.5, Blue);
  c.Ring(C, C, 21.5, 23.5, White);
  c.Disc(C, 13.5, 3.5, White);
  c.Rect(21, 20, 28, 36, White);
  c.Rect(18, 20, 21, 22, White);
  c.Rect(18, 36, 31, 38, White);
}

void QuestionArt(Canvas& c) {
  c.Disc(C, C, 23.5, Yellow);
  c.Ring(C, C, 21.5, 23.5, Orange);
  c.TextCentred(C, C, "?", 34, Black);
}

void EfisSetupArt(Canvas& c) {
  c.Rect(2, 5, 47, 44, Grey);
  c.Rect(5, 8, 44, 25, Sky);
  c.Rect(5, 26, 44, 41, Brown);
  c.Rect(5, 25, 44, 26, White);
  for (int y = 14; y <= 36; y += 11) c.Rect(21, y, 28, y, White);
  c.Rect(5, 8, 11, 41, Grey40);
  c.Rect(38, 8, 44, 41, Grey40);
  for (int y = 11; y <= 39; y += 4) {
    c.Rect(9, y, 11, y, White);
    c.Rect(38, y, 40, y, White);
  }
  AircraftSymbol(c, C, 25.5, 10);
}

void EmsSetupArt(Canvas& c) {
  DialFace(c, -120, 120, 30);
  c.DialBand(C, C, 16.5, 20.5, -120, 40, Green);
  c.DialBand(C, C, 16.5, 20.5, 40, 85, Yellow);
  c.DialBand(C, C, 16.5, 20.5, 85, 120, Red);
  c.TextCentred(C, 38, "EMS", 9, White);
  Needle(c, 10, 17, Orange);
}

void HorizonSetupArt(Canvas& c) {
  // The horizon banked by 20 degrees: sky above the line through the centre.
  const double slope = 0.364; // tan 20
  c.Fill([&](double x, double y) { return (x - C) * (x - C) + (y - C) * (y - C) <= 22 * 22; }, Sky);
  c.Fill(
      [&](double x, double y) {
        return (x - C) * (x - C) + (y - C) * (y - C) <= 22 * 22 && y - C > slope * (x - C);
      },
      Brown);
  c.Line(C - 20.6, C - 7.5, C + 20.6, C + 7.5, 2, White);
  c.Ring(C, C, 22, 24, Grey);
  for (double a = -60; a <= 60; a += 30) {
    Point p = Canvas::Polar(C, C, 22, a), q = Canvas::Polar(C, C, 17, a);
    c.Line(p.x, p.y, q.x, q.y, 1.5, White);
  }
  c.Polygon({{C, 5}, {C - 3, 1}, {C + 3, 1}}, Yellow);
  AircraftSymbol(c, C, C, 13);
}

void CompassSetupArt(Canvas& c) {
  c.Ring(C, C, 21.5, 24, White);
  for (double a = 30; a < 360; a += 30) {
    Point p = Canvas::Polar(C, C, 21, a),
          q = Canvas::Polar(C, C, a == 90 || a == 180 || a == 270 ? 16 : 18.5, a);
    c.Line(p.x, p.y, q.x, q.y, 1.5, White);
  }
  c.TextCentred(C, 7.5, "N", 9, Red);
  c.Polygon({{C, 12}, {C + 4.5, C}, {C - 4.5, C}}, Red);
  c.Polygon({{C - 4.5, C}, {C + 4.5, C}, {C, 38}}, White);
  c.Disc(C, C, 2, DarkGrey);
}

void GpsSetupArt(Canvas& c) {
  // Solar panels either side of the body, then the dish and its signal below.
  for (int x0 : {2, 33}) {
    c.Rect(x0, 12, x0 + 14, 22, Blue);
    for (int x = x0 + 4; x < x0 + 14; x += 5) c.Rect(x, 12, x, 22, Navy);
    c.Rect(x0, 17, x0 + 14, 17, Navy);
  }
  c.Rect(16, 16, 33, 18, LightGrey);
  c.Rect(19, 9, 30, 25, LightGrey);
  c.Rect(21, 11, 28, 23, Grey);
  c.Fill(
      [](double x, double y) { return y >= 26 && (x - C) * (x - C) + (y - 26) * (y - 26) <= 16; },
      White);
  for (double r : {9.0, 14.0, 19.0}) c.DialBand(C, 26, r - 1.5, r, 140, 220, Green);
}

void AdcValuesArt(Canvas& c) {
  for (int i = 0; i < 5; ++i) {
    int p = 13 + 6 * i;
    c.Rect(p, 4, p + 2, 10, LightGrey);
    c.Rect(p, 39, p + 2, 45, LightGrey);
    c.Rect(4, p, 10, p + 2, LightGrey);
    c.Rect(39, p, 45, p + 2, LightGrey);
  }
  c.Rect(10, 10, 39, 39, Grey30);
  c.Rect(11, 11, 38, 38, Grey60);
  c.Disc(15.5, 15.5, 1.5, Grey30);
  c.TextCentred(C, C, "ADC", 10, White);
}

void DataRecArt(Canvas& c) {
  c.Polygon({{9, 3}, {33, 3}, {41, 11}, {41, 47}, {9, 47}}, Blue);
  for (int x = 12; x <= 30; x += 5) c.Rect(x, 6, x + 2, 13, Yellow);
  c.Disc(C, 31, 9, White);
  c.Disc(C, 31, 7, Red);
}

void DisplaySetupArt(Canvas& c) {
  c.Rect(3, 5, 46, 36, Grey);
  c.Rect(6, 8, 43, 33, Navy);
  c.Rect(21, 37, 28, 41, Grey);
  c.Rect(13, 42, 36, 44, Grey);
  for (double a = 0; a < 360; a += 45) {
    Point p = Canvas::Polar(C, 20.5, 7.5, a), q = Canvas::Polar(C, 20.5, 10.5, a);
    c.Line(p.x, p.y, q.x, q.y, 2, Yellow);
  }
  c.Disc(C, 20.5, 5, Yellow);
}

void TimersSetupArt(Canvas& c) {
  const double cy = 28;
  c.Rect(21, 1, 28, 4, LightGrey);
  c.Rect(23, 5, 26, 8, LightGrey);
  Point s0 = Canvas::Polar(C, cy, 19, 45), s1 = Canvas::Polar(C, cy, 23, 45);
  c.Line(s0.x, s0.y, s1.x, s1.y, 4, LightGrey);
  c.Disc(C, cy, 20, White);
  c.Disc(C, cy, 17.5, Black);
  for (double a = 0; a < 360; a += 30) {
    Point p = Canvas::Polar(C, cy, 16.5, a),
          q = Canvas::Polar(C, cy, a == 0 || a == 90 || a == 180 || a == 270 ? 12.5 : 14.5, a);
    c.Line(p.x, p.y, q.x, q.y, 1.5, White);
  }
  c.DialBand(C, cy, 0, 11, 0, 100, DarkGreen);
  Point tip = Canvas::Polar(C, cy, 13, 100);
  c.Line(C, cy, tip.x, tip.y, 2.5, Red);
  c.Line(C, cy, C, cy - 11, 2.5, White);
  c.Disc(C, cy, 2.5, Red);
}

void FlightLogArt(Canvas& c) {
  c.Rect(8, 6, 41, 47, Brown);
  c.Rect(12, 11, 37, 44, White);
  c.Rect(18, 3, 31, 9, LightGrey);
  c.Rect(21, 5, 28, 6, Grey);
  for (int y = 17; y <= 39; y += 5) {
    c.Rect(15, y, 17, y + 1, Blue);
    c.Rect(20, y, y == 39 ? 27 : 34, y + 1, DarkGrey);
  }
}

void WaypointSetupArt(Canvas& c) {
  c.Ellipse(C, 45, 12, 3, 90, Grey40);
  c.Polygon({{C - 12.2, 22}, {C + 12.2, 22}, {C, 45}}, Magenta);
  c.Disc(C, 17, 14, Magenta);
  c.Disc(C, 17, 5.5, White);
}

void RouteSetupArt(Canvas& c) {
  std::vector<Point> legs = {{7, 41}, {17, 14}, {33, 34}, {43, 8}};
  c.Polyline(legs, 3, Magenta);
  for (const Point& p : legs) {
    c.Disc(p.x, p.y, 4.5, White);
    c.Disc(p.x, p.y, 2, Black);
  }
}

void TransponderSetupArt(Canvas& c) {
  for (double r : {5.0, 9.0}) c.DialBand(C, 13, r - 1.5, r, -50, 50, White);
  c.Rect(23, 9, 26, 16, LightGrey);
  c.Rect(2, 16, 47, 43, Grey);
  c.Rect(4, 18, 45, 41, Grey30);
  c.Rect(7, 21, 42, 33, Black);
  c.TextCentred(C, 27, "7000", 11, Green);
  for (double x : {12.0, 25.0, 38.0}) c.Disc(x, 37.5, 2.5, LightGrey);
}

void AsiArt(Canvas& c) {
  DialFace(c, -140, 140, 35);
  c.DialBand(C, C, 17, 20.5, -120, -40, White);
  c.DialBand(C, C, 17, 20.5, -40, 70, Green);
  c.DialBand(C, C, 17, 20.5, 70, 110, Yellow);
  Point red0 = Canvas::Polar(C, C, 14, 112), red1 = Canvas::Polar(C, C, 21, 112);
  c.Line(red0.x, red0.y, red1.x, red1.y, 2.5, Red);
  c.TextCentred(C, 36, "KT", 9, White);
  Needle(c, 30, 17, White);
}

void VsiArt(Canvas& c) {
  // Zero at nine o'clock, climb above, descent below.
  DialFace(c, -250, 70, 20);
  c.Polygon({{34, 12}, {30, 18}, {38, 18}}, Green);
  c.Polygon({{34, 38}, {30, 32}, {38, 32}}, Red);
  c.TextCentred(37, C, "VS", 8, White);
  Needle(c, -60, 16, White);
}

void AltitudeArt(Canvas& c) {
  c.Polygon({{1, 47}, {17, 21}, {26, 34}, {35, 25}, {49, 47}}, Brown);
  c.Polygon({{17, 21}, {12.4, 28.5}, {17, 27}, {21, 29}}, White);
  c.Polygon({{35, 25}, {31.4, 28.6}, {35, 28}, {38.5, 29.3}}, White);
  c.Rect(40, 9, 42, 22, Cyan);
  c.Polygon({{34.5, 10}, {47.5, 10}, {41, 2}}, Cyan);
}

void OatArt(Canvas& c) {
  c.Line(C, 7, C, 33, 11, White);
  c.Line(C, 7, C, 33, 6, Black);
  c.Disc(C, 39, 9, White);
  c.Disc(C, 39, 6.5, Red);
  c.Line(C, 17, C, 36, 3.5, Red);
  for (int y = 10; y <= 30; y += 5) c.Rect(33, y, y % 10 == 0 ? 38 : 36, y, White);
  c.TextCentred(12, 12, "\xB0", 14, White);
}

void VoltsArt(Canvas& c) {
  c.Rect(9, 8, 17, 13, LightGrey);
  c.Rect(32, 8, 40, 13, LightGrey);
  c.Rect(4, 13, 45, 45, LightGrey);
  c.Rect(6, 15, 43, 43, Grey30);
  c.Rect(11, 18, 15, 19, Red);
  c.Rect(12, 17, 14, 20, Red);
  c.Rect(34, 18, 38, 19, Sky);
  c.Polygon({{29, 17}, {16, 33}, {24, 33}, {20, 43}, {34, 27}, {26, 27}, {31, 17}}, Yellow);
}

void RpmArt(Canvas& c) {
  for (double a : {0.0, 120.0, 240.0}) {
    Point centre = Canvas::Polar(C, C, 12, a);
    c.Ellipse(centre.x, centre.y, 12, 4.5, a, LightGrey);
    Point tip = Canvas::Polar(C, C, 21, a);
    c.Fill(
        [&](double x, double y) {
          double u = x - centre.x, v = y - centre.y;
          return (x - C) * (x - C) + (y - C) * (y - C) >= 19.5 * 19.5 &&
                 (u * u + v * v) <= 13 * 13 &&
                 (x - tip.x) * (x - tip.x) + (y - tip.y) * (y - tip.y) <= 36;
        },
        Yellow);
  }
  c.Ring(C, C, 23, 24, Grey40);
  c.Disc(C, C, 6, Red);
  c.Disc(C, C, 2, White);
}

void AnalogArt(Canvas& c) {
  c.Rect(2, 20, 47, 32, White);
  c.Rect(4, 22, 26, 30, Green);
  c.Rect(27, 22, 36, 30, Yellow);
  c.Rect(37, 22, 45, 30, Red);
  c.Polygon({{20, 19}, {15, 11}, {25, 11}}, White);
  for (int x = 4; x <= 45; x += 10)
    c.Rect(x, 34, x + 1, x == 24 || x == 4 || x == 44 ? 40 : 37, White);
}

void FuelArt(Canvas& c) {
  c.Rect(3, 44, 33, 47, DarkGrey);
  c.Rect(6, 6, 30, 44, Red);
  c.Rect(10, 10, 26, 21, White);
  c.Rect(12, 12, 24, 19, Grey30);
  c.Rect(14, 15, 22, 16, Green);
  c.Polyline({{30, 13}, {40, 13}, {44, 19}, {44, 37}, {40, 40}, {37, 37}}, 3, Black);
  c.Polyline({{30, 13}, {40, 13}, {44, 19}, {44, 37}, {40, 40}, {37, 37}}, 2.5, LightGrey);
  c.Rect(36, 24, 42, 29, LightGrey);
  c.Polygon({{18, 25}, {14.2, 32}, {21.8, 32}}, White);
  c.Disc(18, 33, 4, White);
}

void ManifoldArt(Canvas& c) {
  for (int x : {10, 20, 30, 40}) {
    c.Rect(x - 3, 10, x + 3, 33, LightGrey);
    c.Rect(x - 1, 12, x, 33, Grey);
    c.Rect(x - 5, 34, x + 5, 37, Grey);
  }
  c.Rect(2, 5, 47, 15, LightGrey);
  c.Rect(2, 8, 47, 9, Grey);
  c.Rect(0, 3, 3, 17, Grey);
  for (int x : {15, 25, 35}) c.Polygon({{x - 2.0, 40}, {x + 2.0, 40}, {x + 0.0, 42}}, Cyan);
}

struct ArtEntry {
  const char* name;
  int width, height;
  void (*draw)(Canvas&);
};

const ArtEntry Entries[] = {
    {"MessageIcon", 50, 50, MessageArt},
    {"QuestionIcon", 50, 50, QuestionArt},
    {"EfisSetupIcon", 50, 50, EfisSetupArt},
    {"EmsSetupIcon", 50, 50, EmsSetupArt},
    {"HorizonSetupIcon", 50, 50, HorizonSetupArt},
    {"CompassSetupIcon", 50, 50, CompassSetupArt},
    {"GpsSetupIcon", 50, 50, GpsSetupArt},
    {"AdcValuesIcon", 50, 50, AdcValuesArt},
    {"DataRecIcon", 50, 50, DataRecArt},
    {"DisplaySetupIcon", 50, 50, DisplaySetupArt},
    {"TimersSetupIcon", 50, 50, TimersSetupArt},
    {"FlightLogIcon", 50, 50, FlightLogArt},
    {"WaypointSetupIcon", 50, 50, WaypointSetupArt},
    {"RouteSetupIcon", 50, 50, RouteSetupArt},
    {"TransponderSetupIcon", 50, 50, TransponderSetupArt},
    {"AsiIcon", 50, 50, AsiArt},
    {"VsiIcon", 50, 50, VsiArt},
    {"AltitudeIcon", 50, 50, AltitudeArt},
    {"OatIcon", 50, 50, OatArt},
    {"VoltsIcon", 50, 50, VoltsArt},
    {"RpmIcon", 50, 50, RpmArt},
    {"AnalogIcon", 50, 50, AnalogArt},
    {"FuelIcon", 50, 50, FuelArt},
    {"ManifoldIcon", 50, 42, ManifoldArt},
};

} // namespace

std::vector<ArtPicture> DrawBuiltInPictures() {
  std::vector<ArtPicture> pictures;
  for (const ArtEntry& e : Entries) {
    Canvas canvas(e.width, e.height);
    e.draw(canvas);
    pictures.push_back({e.name, canvas});
  }
  return pictures;
}

Canvas DrawSplashPicture() {
  Canvas c(480, 272);
  // An attitude indicator on the left: sky and ground in a bezel, a pitch ladder, the
  // bank scale and the aircraft symbol.
  const double cx = 118, cy = 122, r = 84;
  const double slope = -0.176; // a gentle bank, tan 10 degrees
  auto inDial = [&](double x, double y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
  c.Fill(inDial, Sky);
  c.Fill([&](double x, double y) { return inDial(x, y) && y - cy - 8 > slope * (x - cx); }, Brown);
  c.Fill([&](double x,
             double y) { return inDial(x, y) && std::abs(y - cy - 8 - slope * (x - cx)) <= 1.2; },
         White);
  for (int step : {-2, -1, 1, 2}) {
    double dy = 8 - 22.0 * step, half = step % 2 == 0 ? 26 : 14;
    c.Line(cx - half, cy + dy + slope * -half, cx + half, cy + dy + slope * half, 2, White);
  }
  c.Ring(cx, cy, r, r + 9, Grey40);
  c.Ring(cx, cy, r + 9, r + 11, Grey);
  for (double a = -60; a <= 60; a += (std::abs(a) < 30 ? 10 : 15)) {
    Point p = Canvas::Polar(cx, cy, r, a - 10),
          q = Canvas::Polar(cx, cy, r - (a == 0 ? 14 : 9), a - 10);
    c.Line(p.x, p.y, q.x, q.y, 2, White);
  }
  c.Polygon({{cx, cy - r + 2}, {cx - 7, cy - r - 9}, {cx + 7, cy - r - 9}}, Yellow);
  c.Line(cx - 46, cy, cx - 14, cy, 6, Yellow);
  c.Line(cx + 14, cy, cx + 46, cy, 6, Yellow);
  c.Line(cx - 14, cy, cx - 14, cy + 9, 6, Yellow);
  c.Line(cx + 14, cy, cx + 14, cy + 9, 6, Yellow);
  c.Disc(cx, cy, 4.5, Yellow);

  // The product name, its initial in red, a rule and a line beneath.
  const int titleSize = 64;
  double x = std::floor(351 - Canvas::TextAdvance("Pelora", titleSize) / 2);
  x = c.Text(x, 136, "P", titleSize, Red);
  c.Text(x, 136, "elora", titleSize, White);
  c.Rect(240, 154, 462, 156, Red);
  c.TextCentred(351, 178, "GLASS COCKPIT INSTRUMENT", 14, LightGrey);
  c.TextCentred(351, 200, "FLIGHT  \xB7  ENGINE  \xB7  NAVIGATION", 11, Grey);
  return c;
}

Canvas DrawAirfieldPicture() {
  Canvas c(480, 272, DarkGreen);
  c.TextCentred(240, 16, "AIRFIELD DIAGRAM", 16, White);
  c.Rect(0, 32, 479, 33, LightGrey);
  // Runway 09/27 across the field, runway 14/32 crossing it.
  c.Line(40, 150, 440, 150, 22, Grey40);
  c.Line(150, 60, 330, 250, 18, Grey40);
  for (int x = 70; x <= 410; x += 30) c.Line(x, 150, x + 14, 150, 2, White);
  c.TextCentred(62, 150, "09", 11, White);
  c.TextCentred(418, 150, "27", 11, White);
  c.TextCentred(166, 80, "14", 11, White);
  c.TextCentred(314, 232, "32", 11, White);
  // The taxiway to the apron and the tower.
  c.Line(300, 150, 380, 90, 8, Grey30);
  c.Rect(360, 60, 440, 90, Grey30);
  c.Disc(455, 70, 7, Red);
  c.TextCentred(400, 50, "APRON", 11, Yellow);
  c.TextCentred(240, 262, "RWY 09/27 1200 m   RWY 14/32 800 m", 11, LightGrey);
  return c;
}
