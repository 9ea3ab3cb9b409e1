// The flight fixture with what the VFR screens read besides: hour meters, fuel computer,
// min/max and the dial settings at round values, and checks of dial points, needles and
// texts against what the display kit draws for them.
#pragma once

#include <utility>

#include "display/PaletteColours.h"
#include "display/Text.h"
#include "display/Trig.h"
#include "instrument/Fuel.h"
#include "instrument/MinMax.h"
#include "tests/screens/FlightFixture.h"

class VfrTest : public FlightFixture {
protected:
  void SetUp() override {
    FlightFixture::SetUp();
    MinMax.MinGForce = MinMax.MaxGForce = 10;
    HobbsHours = MaintenanceHours = AirframeHours = 1;
    FuelSystemType = 0;
    StaticPressure = 1013250;
    std::memset(&InstrumentClock, 0, sizeof InstrumentClock);
    // Round dial speeds: on a span of 200 a speed V sits at V x 1.65 dial degrees.
    Settings.AsiSpan = 200;
    Settings.Vs0 = 40, Settings.Vs1 = 55, Settings.Vfe = 100, Settings.Vno = 120,
    Settings.Vne = 150;
  }

  struct Point {
    int x, y;
  };
  // The point at radius r on a whole-degree screen angle, as a dial places it.
  static Point At(int cx, int cy, int screenAngle, int r) {
    const int a = Modulo360(screenAngle);
    return {cx + static_cast<int>(CosDeg(a) * static_cast<float>(r)),
            cy + static_cast<int>(SinDeg(a) * static_cast<float>(r))};
  }
  // The colour at radius r on a dial angle (clockwise from the top).
  uint8_t DialPixel(int cx, int cy, int dialAngle, int r) const {
    const Point p = At(cx, cy, dialAngle - 90, r);
    return Pixel(p.x, p.y);
  }
  // A white thick needle on the screen angle from r0 to r1 shows in the frame.
  ::testing::AssertionResult ShowsNeedle(int cx, int cy, int screenAngle, int r0, int r1) {
    const Point a = At(cx, cy, screenAngle, r0), b = At(cx, cy, screenAngle, r1);
    return ShowsLit([=] { DrawThickLine(a.x, a.y, b.x, b.y, ColourWhite); });
  }
  ::testing::AssertionResult ShowsText(int x, int y, const char* text, int size, int align,
                                       uint8_t colour) {
    return ShowsLit([=] { DrawText(x, y, text, size, align, colour); });
  }
  ::testing::AssertionResult ShowsGrey(int x, int y, const char* text, int align) {
    return ShowsText(x, y, text, 8, align, ColourLightGrey);
  }
  // The extent DrawText gives the text.
  std::pair<int, int> Extent(int x, int y, const char* text, int size, int align) {
    Reference([=] { DrawText(x, y, text, size, align, ColourWhite); });
    return {TextLeftX, TextEndX};
  }
  // The text in ink over a box of its extent (left minus pad) over rows top..bottom.
  ::testing::AssertionResult ShowsBoxed(int x, int y, const char* text, int size, int align,
                                        uint8_t box, uint8_t ink, int top, int bottom,
                                        int pad = 2) {
    const auto [left, end] = Extent(x, y, text, size, align);
    return ShowsDrawing(
        [=] {
          FillRect(left - pad, top, end, bottom, box);
          DrawText(x, y, text, size, align, ink);
        },
        left - pad, top, end, bottom);
  }
};
