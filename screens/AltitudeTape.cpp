// The altitude tape of the flight screens.
#include "screens/AltitudeTape.h"

#include <cstdio>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Bugs.h"
#include "instrument/SettingsRecord.h"
#include "screens/GpsInfoScreen.h"

namespace {

// The readout prints five characters: the value is held to what they can show.
constexpr int32_t ReadoutMin = -9999, ReadoutMax = 99999;

void DrawChar(uint16_t x, uint16_t y, char c, uint8_t size) {
  const char text[2] = {c, 0};
  DrawFixedText(x, y, text, size, ColourWhite);
}

void DrawCharInBand(uint16_t x, int y, char c, uint8_t halfBand) {
  const char text[2] = {c, 0};
  DrawDigits24InBand(x, static_cast<uint16_t>(y), text, halfBand);
}

// Draws one character at size 30, clipped to columns 0..479 and rows 120..152. Those rows lie just
// inside the large box's edges at rows 118 and 154, so a rolling digit is cut at the box.
void DrawCharClipped(uint16_t x, int y, char c) {
  const char text[2] = {c, 0};
  DrawFixedTextClipped(x, static_cast<uint16_t>(y), text, 30, ColourWhite, 0, 479, 120, 152);
}

// The black area from x+63 to x+97 is where the tens drum rolls. The left box starts at x+1 in the
// large readout and at x+16 in the compact one. The right edge leaves a gap over rows 130..142 for
// a pointer with its tip at (x+104, 136). Rows 132..140 are blackened out to that outline first,
// so the tape's ticks don't show inside the pointer.
void DrawReadoutFrame(uint16_t x, TapeReadout readout) {
  FillRect(x + 63, 101, x + 97, 171, ColourBlack);
  if (readout == TapeReadout::Large) {
    FillRect(x + 1, 119, x + 62, 153, ColourBlack);
    DrawVLine(119, 153, x, ColourWhite);
    DrawHLine(x, x + 62, 118, ColourWhite);
    DrawHLine(x, x + 62, 154, ColourWhite);
    DrawVLine(101, 118, x + 62, ColourWhite);
    DrawVLine(154, 171, x + 62, ColourWhite);
  } else {
    FillRect(x + 16, 122, x + 62, 150, ColourBlack);
    DrawVLine(122, 150, x + 15, ColourWhite);
    DrawHLine(x + 15, x + 62, 121, ColourWhite);
    DrawHLine(x + 15, x + 62, 151, ColourWhite);
    DrawVLine(101, 120, x + 62, ColourWhite);
    DrawVLine(152, 171, x + 62, ColourWhite);
  }
  DrawHLine(x + 62, x + 98, 100, ColourWhite);
  DrawHLine(x + 62, x + 98, 172, ColourWhite);
  DrawVLine(101, 129, x + 98, ColourWhite);
  DrawVLine(143, 171, x + 98, ColourWhite);
  PutPixel(x + 98, 131, ColourGreen);
  PutPixel(x + 98, 141, ColourGreen);
  static constexpr uint8_t PointerReach[] = {99, 100, 101, 102, 103, 102, 101, 100, 99};
  for (int i = 0; i < 9; ++i) DrawHLine(x + 98, x + PointerReach[i], 132 + i, ColourBlack);
  DrawLine(x + 98, 130, x + 104, 136, ColourWhite);
  DrawLine(x + 98, 142, x + 104, 136, ColourWhite);
}

// The digit that follows c on a drum: '0' after '9', '1' after a blank, else the next code.
char NextDrumDigit(char c) {
  if (c == '9') return '0';
  if (c == ' ') return '1';
  return static_cast<char>(c + 1);
}

} // namespace

// Drawing order matters: the frame's black fills cover the scale behind the readout, and the
// digits then go on the frame. The checker starts 20 columns further left in the large layout,
// where labels start at x+42 instead of x+62.
void DrawAltitudeTape(uint16_t x, TapeReadout readout) {
  const bool full = readout == TapeReadout::Large;
  FillRectChecker(x + (full ? 39 : 59), 35, x + 107, 245, ColourBlack);
  DrawAltitudeScale(x, readout);
  DrawReadoutFrame(x, readout);
  DrawAltitudeDigits(x, readout);
  const uint8_t unit = Settings.AltitudeUnit < 2 ? Settings.AltitudeUnit : 0;
  DrawText(x + (full ? 22 : 37), 155, AltitudeUnitTexts[unit], 8, 0, ColourWhite);
}

void DrawAltitudeScale(uint16_t x, TapeReadout readout) {
  const bool full = readout == TapeReadout::Large;
  const int64_t altitude = Altitude;
  const int64_t bug = AltitudeBug;
  const bool bugOn = Settings.AltitudeBugOn == 1;
  // Altitude / 2 in floating point and truncated is the integer quotient toward zero.
  const int64_t centre = altitude / 2;
  // The rows of the values from 350 below to 349 above the altitude: only the multiples
  // of 50 among them are walked, with the bug in its place among them (drawn after the
  // tick and label of its own value), so the walk costs 14 steps.
  const int64_t lo = altitude - 350, hi = altitude + 349;
  // For altitude 1000, centre is 500, so value 1000 gets pos 114 and row 136, the readout's centre
  // row. Value 1100 gets pos 164 and row 86, which is 100 units per 50 rows.
  auto rowOf = [&](int64_t v) { return 250 - (v / 2 + 114 - centre); };
  auto drawBug = [&] {
    const int64_t r = rowOf(bug);
    if (49 < r && r < 231) DrawAltitudeBugGlyph(x, ColourYellow, static_cast<uint16_t>(r));
  };
  bool bugPending = bugOn && lo <= bug && bug <= hi;
  // first is the smallest multiple of 50 not below lo. lo 650 gives 650 and lo 651 gives
  // (651+49)/50*50 = 700. lo -351 gives -350, because the negative branch truncates toward zero,
  // which is upward.
  const int64_t first = (lo >= 0 ? (lo + 49) / 50 : -(-lo / 50)) * 50;
  for (int64_t v = first; v <= hi; v += 50) {
    // A bug between two multiples is drawn before the higher one, so the ticks and labels above it
    // are drawn over its glyph.
    if (bugPending && bug < v) {
      drawBug();
      bugPending = false;
    }
    const int64_t pos = v / 2 + 114 - centre;
    const int64_t r = 250 - pos;
    if (0 < pos && pos < 220) {
      const bool tickRow = 5 < pos && pos < 215;
      if (v % 100 == 0) {
        char label[12];
        if (full)
          std::snprintf(label, sizeof label, "%5d", static_cast<int>(v));
        else
          std::snprintf(label, sizeof label, "%3d", static_cast<int>(v / 100));
        DrawDigits16ClipRows(x + (full ? 42 : 62), static_cast<uint16_t>(r - 8), label, ColourWhite,
                             36, 244);
        if (tickRow) DrawHLine(x + 93, x + 106, static_cast<uint16_t>(r), ColourWhite);
      } else if (tickRow) {
        DrawHLine(x + 100, x + 106, static_cast<uint16_t>(r), ColourWhite);
      }
    }
    if (bugPending && bug == v) {
      drawBug();
      bugPending = false;
    }
  }
  if (bugPending) drawBug();
  // When the bug lies beyond the scale's visible rows, a cyan glyph is pinned at the top (row 50)
  // or bottom (row 230) on the bug's side.
  if (bugOn) {
    if (bug > altitude + 170)
      DrawAltitudeBugGlyph(x, ColourCyan, 50);
    else if (bug < altitude - 187)
      DrawAltitudeBugGlyph(x, ColourCyan, 230);
  }
}

// d is zero-padded for the digit arithmetic and t is space-padded for the shown characters. l2, l3
// and l4 are the last two, three and four digits: 1234 gives 34, 234 and 1234.
void DrawAltitudeDigits(uint16_t x, TapeReadout readout) {
  const bool full = readout == TapeReadout::Large;
  long value = Altitude;
  if (value < ReadoutMin) value = ReadoutMin;
  if (value > ReadoutMax) value = ReadoutMax;
  char d[8], t[8];
  std::snprintf(d, sizeof d, "%05ld", value);
  std::snprintf(t, sizeof t, "%5ld", value);
  const int l2 = 10 * (d[3] - '0') + (d[4] - '0');
  const int l3 = 100 * (d[2] - '0') + l2;
  const int l4 = 1000 * (d[1] - '0') + l3;
  // off moves the drum about 2.46 rows per unit, or 25 rows per label. For 1234, off is 83, so
  // label 30 sits at row 138 and label 40 at row 113. l2 = 0 puts "00" at row 130.
  const int off = l2 * 246 / 100;

  // Tens drum: 70, 80, 90, 00, 10, ... from the bottom up, shown in rows 102..170.
  static constexpr int DrumLabels[16] = {70, 80, 90, 0,  10, 20, 30, 40,
                                         50, 60, 70, 80, 90, 0,  10, 20};
  for (int k = 0; k < 16; ++k) {
    const int y = 205 - 25 * k + off;
    if (y < 185) {
      char label[4];
      std::snprintf(label, sizeof label, "%02d", DrumLabels[k]);
      DrawDigits24InBand(x + 65, static_cast<uint16_t>(y), label, 34);
    }
    if (y < 87) break;
  }

  // A value of 1..99 has a blank in t[2] ("   50"), so a 0 is shown there instead; the value 0
  // keeps the blank.
  const char hundreds = value > 0 && value < 100 ? '0' : t[2];
  const char thousands = t[1], tenThousands = t[0];
  // A higher digit rolls only through the last tenth of its step: tens 91..99, 991..999 or
  // 9991..9999. While rolling, the digit moves down with off and the next one follows 25 rows
  // above. In the compact readout, l2 91 puts them at rows 128 and 103, and l2 99 at 148 and 123.
  // Otherwise the digit stands at row 127.
  const bool rollHundreds = l2 > 90, rollThousands = l3 >= 991, rollTenThousands = l4 >= 9991;
  if (full) {
    if (rollHundreds) {
      DrawCharInBand(x + 49, off - 95, hundreds, 16);
      DrawCharInBand(x + 49, off - 120, NextDrumDigit(hundreds), 16);
    } else {
      DrawChar(x + 49, 127, hundreds, 20);
    }
    const struct {
      uint16_t x;
      char c;
      bool roll;
    } big[] = {{static_cast<uint16_t>(x + 26), thousands, rollThousands},
               {static_cast<uint16_t>(x + 4), tenThousands, rollTenThousands}};
    for (const auto& b : big) {
      if (b.roll) {
        // The large digits roll 37 rows apart. They go from rows 139 and 102 at l2 91 to 159 and
        // 122 at l2 99, where the next digit reaches the still row 122.
        DrawCharClipped(b.x, off - 84, b.c);
        DrawCharClipped(b.x, off - 121, NextDrumDigit(b.c));
      } else {
        DrawChar(b.x, 122, b.c, 30);
      }
    }
  } else {
    const struct {
      uint16_t x;
      char c;
      bool roll;
    } small[] = {{static_cast<uint16_t>(x + 49), hundreds, rollHundreds},
                 {static_cast<uint16_t>(x + 33), thousands, rollThousands},
                 {static_cast<uint16_t>(x + 17), tenThousands, rollTenThousands}};
    for (const auto& b : small) {
      if (b.roll) {
        DrawCharInBand(b.x, off - 95, b.c, 14);
        DrawCharInBand(b.x, off - 120, NextDrumDigit(b.c), 14);
      } else {
        DrawChar(b.x, 127, b.c, 20);
      }
    }
  }
}

// The glyph spans rows y-14..y+14. Rows 6 or more from y run from x+100 to x+107. The middle
// eleven rows start further right toward y, down to x+106..x+107 at row y, leaving a notch.
void DrawAltitudeBugGlyph(uint16_t x, uint8_t colour, uint16_t y) {
  for (int dy = -14; dy <= 14; ++dy) {
    const int a = dy < 0 ? -dy : dy;
    DrawHLine(a >= 6 ? x + 100 : x + 106 - a, x + 107, y + dy, colour);
  }
}
