// EGT and CHT bar graphs.
//
// Bars grow upward from row 230. Every fill is kept inside the display's columns: with
// ten to twelve channels in the engine column the last bar would reach x 480, and an
// unclipped fill there would run onto the next row of the frame.
#include "screens/CylinderBars.h"

#include <cstdio>

#include "display/FrameBuffer.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/Engine.h"
#include "instrument/MinMax.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBaseCounters.h"
#include "screens/BarGauge.h"

uint8_t EgtCount() {
  return Settings.EgtChannels < EngineChannelCount ? Settings.EgtChannels : EngineChannelCount;
}

uint8_t ChtCount() {
  const uint8_t room = static_cast<uint8_t>(EngineChannelCount - EgtCount());
  return Settings.ChtChannels < room ? Settings.ChtChannels : room;
}

namespace {

constexpr int32_t BarBottom = 230;
constexpr int32_t LastColumn = ScreenWidth - 1;

struct TGroupSettings {
  int16_t DisplayMin, DisplayMax, HighCaution, HighAlarm;
  uint8_t Mode;        // 0 HIGHEST, 1 SCANNING (any other value: HIGHEST)
  uint8_t ScanChannel; // inside the group
  uint8_t LabelColour;
};

TGroupSettings GroupSettings(uint8_t group) {
  if (group == 0) {
    const uint8_t scan = EgtScanChannel < EgtCount() ? EgtScanChannel : 0;
    return {Settings.EgtDisplayMin, Settings.EgtDisplayMax, Settings.EgtHighCaution,
            Settings.EgtHighAlarm,  Settings.EgtMode,       scan,
            ColourMagenta};
  }
  const uint8_t first = EgtCount();
  const uint8_t scan =
      ChtScanChannel >= first && ChtScanChannel < first + ChtCount() ? ChtScanChannel : first;
  return {Settings.ChtDisplayMin,
          Settings.ChtDisplayMax,
          Settings.ChtHighCaution,
          Settings.ChtHighAlarm,
          Settings.ChtMode,
          scan,
          ColourCyan};
}

// Bar width minus one and the first bar's left edge.
struct TBarLayout {
  int32_t Width, FirstLeft;
};

TBarLayout Layout(int32_t areaWidth, int32_t n, int32_t besideWidth, int32_t besideOffset,
                  int32_t edge) {
  // besideWidth 0: the group has the area to itself; else the area right of areaWidth.
  TBarLayout layout;
  if (besideWidth == 0) {
    layout.Width = (areaWidth - (3 * n + 3)) / n;
    if (layout.Width < 0) layout.Width = 0;
    layout.FirstLeft = ((areaWidth + 3 - n * (layout.Width + 3)) >> 1) + edge;
  } else {
    layout.Width = (besideWidth - areaWidth - (3 * n + 3)) / n;
    if (layout.Width < 0) layout.Width = 0;
    layout.FirstLeft =
        ((besideWidth + 3 - areaWidth - n * (layout.Width + 3)) >> 1) + areaWidth + besideOffset;
  }
  return layout;
}

// Height in rows of value v: 0 below the scale, fullHeight once the top passes topLimit.
int32_t HeightOf(int32_t v, int16_t min, float unitsPerPixel, int32_t topLimit,
                 int32_t fullHeight) {
  int32_t h = static_cast<int32_t>(static_cast<float>(v - min) / unitsPerPixel);
  if (h < 0) h = 0;
  if (BarBottom - h < topLimit) h = fullHeight;
  return h;
}

// The number under a bar, centred on centre, highlighted in the group's colour.
void DrawChannelNumber(int32_t centre, int32_t number, bool highlighted, uint8_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
  const uint16_t x = static_cast<uint16_t>(centre);
  DrawText(x, 233, text, 8, 0, ColourLightGrey);
  if (!highlighted) return;
  FillBox(TextLeftX - 2, 233, TextEndX, 248, colour);
  DrawText(x, 233, text, 8, 0, ColourBlack);
}

int32_t ChannelNumber(uint8_t channel) {
  return channel < EgtCount() ? channel + 1 : channel - EgtCount() + 1;
}

void DrawDottedLine(int32_t x0, int32_t x1, int32_t y, uint8_t colour) {
  if (x1 > LastColumn) x1 = LastColumn;
  for (int32_t x = x0; x <= x1; ++x)
    if ((x - x0) % 10 < 5) PutPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour);
}

// The group's big number: the hottest channel, or the scanned one, with its status box.
struct TBlockNumber {
  int16_t Value;
  uint8_t Status; // 0 normal, 1 above the caution, 2 above the alarm limit
};

TBlockNumber BlockNumber(uint8_t group, uint8_t first, uint8_t end) {
  const TGroupSettings g = GroupSettings(group);
  TBlockNumber number = {-500, 0};
  if (g.Mode != 1 || CruiseMode == 1) {
    int32_t highest = -500;
    for (uint8_t ch = first; ch < end; ++ch) {
      if (EgtCht[ch] <= highest) continue;
      highest = EgtCht[ch];
      if (highest > g.HighCaution && number.Status < 1) number.Status = 1;
      if (highest > g.HighAlarm) number.Status = 2;
    }
    number.Value = static_cast<int16_t>(highest);
  } else {
    number.Value = EgtCht[g.ScanChannel];
    number.Status = number.Value > g.HighAlarm ? 2 : number.Value > g.HighCaution ? 1 : 0;
  }
  return number;
}

void DrawBlockNumber(uint16_t x, const TBlockNumber& number) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", number.Value);
  DrawText(x, 245, text, 16, 0, ColourWhite);
  if (number.Status == 0) return;
  FillBox(TextLeftX - 2, 250, TextEndX, 271, number.Status == 1 ? ColourYellow : ColourRed);
  DrawText(x, 245, text, 16, 0, number.Status == 1 ? ColourBlack : ColourWhite);
}

void DrawCruiseCaption(uint16_t x, uint16_t y) {
  if (BlinkPhase != 0) return;
  DrawText(x, y, "CRUISE", 8, 0, ColourWhite);
  DrawText(x, 259, "MODE", 8, 0, ColourWhite);
}

// group 0 EGT, 1 CHT; channels firstChannel..endChannel-1 of EgtCht. On the engine page the
// CHT bars stand right of the EGT area (areaWidth of its 245 columns) and the bars may rise
// to row 150; in the engine column each group has the area to itself, up to row 188.
void DrawCylinderBars(uint8_t group, uint16_t areaWidth, uint8_t firstChannel, uint8_t endChannel,
                      int16_t highestValue, uint16_t originX, uint16_t fullHeight,
                      EngineArea area) {
  if (endChannel > EngineChannelCount) endChannel = EngineChannelCount;
  if (firstChannel >= endChannel) return;
  const int32_t n = endChannel - firstChannel;
  const TGroupSettings g = GroupSettings(group);
  const bool lean = group == 0 && LeanMode == 1;
  const bool page = area == EngineArea::Page;
  int32_t topLimit = page ? 150 : 188;
  int32_t height = fullHeight;
  if (lean) topLimit = 170, height = 57;
  // A scale without width shows empty bars and no limit lines.
  const bool scaled = g.DisplayMax > g.DisplayMin && height > 0;
  const float unitsPerPixel =
      scaled ? static_cast<float>(g.DisplayMax - g.DisplayMin) / static_cast<float>(height) : 1.0f;

  const TBarLayout layout =
      group == 1 && page ? Layout(areaWidth, n, 245, 22, 0) : Layout(areaWidth, n, 0, 0, 2);
  const int32_t b = layout.Width;
  int32_t firstLeft = originX + layout.FirstLeft, lastRight = firstLeft;
  for (uint8_t ch = firstChannel; ch < endChannel; ++ch) {
    const int32_t left = firstLeft + (ch - firstChannel) * (b + 5);
    if (left > LastColumn) break;
    const int32_t right = left + b < LastColumn ? left + b : LastColumn;
    lastRight = right;
    const int32_t centre = left + b / 2;
    if (scaled) {
      const int32_t peak =
          HeightOf(MinMax.MaxEgtCht[ch], g.DisplayMin, unitsPerPixel, topLimit, height);
      DrawHLine(static_cast<uint16_t>(left), static_cast<uint16_t>(right),
                static_cast<uint16_t>(229 - peak), ColourWhite);
      DrawHLine(static_cast<uint16_t>(left), static_cast<uint16_t>(right),
                static_cast<uint16_t>(228 - peak), ColourWhite);
      const int16_t v = EgtCht[ch];
      const int32_t h = HeightOf(v, g.DisplayMin, unitsPerPixel, topLimit, height);
      const uint8_t colour = v >= g.HighAlarm     ? ColourRed
                             : v >= g.HighCaution ? ColourYellow
                                                  : ColourGreen;
      FillBox(left, BarBottom - h, right, BarBottom, colour);
    }
    if (!lean) {
      const bool highlighted = g.Mode == 1 ? ch == g.ScanChannel : EgtCht[ch] == highestValue;
      DrawChannelNumber(centre, ChannelNumber(ch), highlighted, g.LabelColour);
    } else {
      char text[8];
      const int16_t shown = EgtPeakOrder[ch] > 0 ? EgtDelta[ch] : EgtCht[ch];
      std::snprintf(text, sizeof text, "%d", shown);
      DrawText(static_cast<uint16_t>(centre), ch % 2 == 0 ? 145 : 157, text, 8, 0, ColourWhite);
      if (EgtPeakOrder[ch] != 0) {
        std::snprintf(text, sizeof text, "%d", EgtPeakOrder[ch]);
        DrawText(static_cast<uint16_t>(centre + 1), 232, text, 8, 0, ColourWhite);
      }
    }
  }

  if (!scaled) return;
  const int16_t limits[2] = {g.HighAlarm, g.HighCaution};
  const uint8_t colours[2] = {ColourRed, ColourYellow};
  for (int i = 0; i < 2; ++i) {
    const int32_t h = HeightOf(limits[i], g.DisplayMin, unitsPerPixel, topLimit, height);
    if (BarBottom - h > topLimit) DrawDottedLine(firstLeft, lastRight, BarBottom - h, colours[i]);
  }
}

// CRUISE: each channel's difference to its reference above and below a zero line. The
// engine page draws them in its own columns with the differences over them; the engine
// column keeps them inside x 340..479.
void DrawDeviationBars(uint8_t group, uint16_t areaWidth, uint8_t firstChannel, uint8_t endChannel,
                       EngineArea area) {
  if (endChannel > EngineChannelCount) endChannel = EngineChannelCount;
  if (firstChannel >= endChannel) return;
  const int32_t n = endChannel - firstChannel;
  // The engine page uses its own columns; the engine column draws inside x 340..479 and
  // keeps its bars below its fuel area (the differences over the bars are left out there).
  const bool page = area == EngineArea::Page;
  const int32_t originX = page ? 0 : 340;
  const int32_t upLimit = page ? 30 : 21;
  DrawDottedLine(originX, originX + 274, 202, ColourLightGrey);
  const float unitsPerPixel = Settings.TemperatureUnit == 1 ? 400.0f / 30.0f : 200.0f / 30.0f;
  const TBarLayout layout =
      group == 1 && page ? Layout(areaWidth, n, 240, 20, 0) : Layout(areaWidth, n, 0, 0, 7);
  const int32_t b = layout.Width;
  for (uint8_t ch = firstChannel; ch < endChannel; ++ch) {
    const int32_t left = originX + layout.FirstLeft + (ch - firstChannel) * (b + 4);
    if (left > LastColumn) break;
    const int32_t right = left + b;
    const int32_t centre = left + b / 2;
    int32_t d = static_cast<int32_t>(static_cast<float>(EgtDelta[ch]) / unitsPerPixel);
    if (d < 0) {
      if (d < -30) d = -30;
      FillBox(left, 202, right, 202 - d, ColourCyan);
    } else if (d > 0) {
      if (d > upLimit) d = upLimit;
      FillBox(left, 202 - d, right, 202, ColourCyan);
    }
    char text[8];
    if (page) {
      std::snprintf(text, sizeof text, "%d", EgtDelta[ch]);
      DrawText(static_cast<uint16_t>(centre), ch % 2 == 0 ? 145 : 157, text, 8, 0, ColourWhite);
    }
    std::snprintf(text, sizeof text, "%d", static_cast<int>(ChannelNumber(ch)));
    DrawText(static_cast<uint16_t>(centre), 233, text, 8, 0, ColourLightGrey);
  }
}

} // namespace

void DrawEgtBlock(uint16_t originX, uint16_t widthBase, uint16_t heightReduction,
                  uint8_t widthDivisor, EngineArea area) {
  const uint8_t egt = EgtCount();
  if (egt == 0 || widthDivisor == 0) return;
  const uint16_t areaWidth = static_cast<uint16_t>(widthBase / widthDivisor * egt / 10);
  const TBlockNumber number = BlockNumber(0, 0, egt);
  const uint16_t numberX = originX + (CruiseMode == 1 ? 55 : LeanMode == 1 ? 90 : 80);
  DrawBlockNumber(numberX, number);
  if (CruiseMode == 1) {
    DrawCruiseCaption(originX + 135, 245);
    DrawDeviationBars(0, areaWidth, 0, egt, area);
  } else if (LeanMode == 1) {
    if (BlinkPhase == 0) {
      DrawText(originX, 246, "LEAN", 8, 1, ColourWhite);
      DrawText(originX, 259, "MODE", 8, 1, ColourWhite);
    }
    DrawCylinderBars(0, areaWidth, 0, egt, number.Value, originX,
                     static_cast<uint16_t>(57 - heightReduction), area);
  } else {
    DrawText(originX, 258, "EGT", 8, 1, ColourMagenta);
    DrawCylinderBars(0, areaWidth, 0, egt, number.Value, originX,
                     static_cast<uint16_t>(77 - heightReduction), area);
  }
}

void DrawChtBlock(uint16_t originX, uint16_t widthBase, uint16_t heightReduction) {
  const uint8_t first = EgtCount(), cht = ChtCount();
  if (cht == 0) return;
  const uint8_t end = static_cast<uint8_t>(first + cht);
  const uint16_t areaWidth = static_cast<uint16_t>(widthBase / cht * cht / 10);
  const TBlockNumber number = BlockNumber(1, first, end);
  DrawBlockNumber(originX + (CruiseMode == 1 ? 55 : 80), number);
  if (CruiseMode == 1) {
    DrawCruiseCaption(originX + 135, 246);
    DrawDeviationBars(1, areaWidth, first, end, EngineArea::Column);
  } else {
    DrawText(originX, 258, "CHT", 8, 1, ColourCyan);
    DrawCylinderBars(1, areaWidth, first, end, number.Value, originX,
                     static_cast<uint16_t>(77 - heightReduction), EngineArea::Column);
  }
}

void DrawChtBlockSmall() {
  const uint8_t egt = EgtCount(), cht = ChtCount();
  if (cht == 0) return;
  const uint8_t end = static_cast<uint8_t>(egt + cht);
  // The EGT area's width: the CHT bars take the rest of the 245 columns.
  const uint16_t areaWidth = egt == 0 ? 1 : static_cast<uint16_t>(2450 / end * egt / 10);
  const TBlockNumber number = BlockNumber(1, egt, end);
  DrawBlockNumber(egt == 0 && CruiseMode != 1 ? 80 : 220, number);
  if (CruiseMode == 1) {
    DrawDeviationBars(1, areaWidth, egt, end, EngineArea::Page);
  } else {
    DrawText(egt == 0 ? 0 : 140, 258, "CHT", 8, 1, ColourCyan);
    DrawCylinderBars(1, areaWidth, egt, end, number.Value, 0, 77, EngineArea::Page);
  }
}
