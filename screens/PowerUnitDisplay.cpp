// The power-distribution unit page.
#include "screens/PowerUnitDisplay.h"

#include <cstdio>
#include <initializer_list>

#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/SettingsRecord.h"
#include "screens/RedCross.h"

namespace {

const char VpxStatusTexts[17][14] = {
    "OK",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "OVER VOLTAGE",
    "SHORT CIRCUIT",
    "OVER CURRENT",
    "CURRENT FAULT",
    "FLAP RUNAWAY",
    "FLAP ACTIVE",
    "FLAP DISABLED",
    "RESERVED",
    "TRIM RUNAWAY",
    "TRIM DISABLED",
    "TRIM ACTIVE",
};

const char* const VpxEepromTexts[7] = {"EEPROM ERROR", "SYS CONFIG",  "DEVICE CONFIG",
                                       "FLAP CONFIG",  "TRIM CONFIG", "WIGWAG CONFIG",
                                       "XBUS ERROR"};

// A label in grey, then its value in white right after it.
void DrawLabelled(uint16_t x, uint16_t y, const char* label, const char* value) {
  const uint16_t end = DrawText(x, y, label, 8, 1, ColourLightGrey);
  DrawText(end, y, value, 8, 1, ColourWhite);
}

void DrawTenths(uint16_t x, uint16_t y, const char* label, uint16_t tenths, const char* unit) {
  char text[16];
  snprintf(text, sizeof text, "%.1f%s", tenths * 0.1, unit);
  DrawLabelled(x, y, label, text);
}

void DrawLogo() {
  DrawPowerUnitMark(0, 0, 10);
  DrawText(30, 5, "Vertical", 10, 1, ColourRed);
  DrawText(115, 5, "Power", 10, 1, ColourWhite);
}

} // namespace

void DrawPowerUnitMark(uint16_t x, uint16_t y, uint16_t n) {
  const auto at = [](int v) { return static_cast<uint16_t>(v); };
  for (uint16_t i = 0; i < n; ++i) {
    DrawHLine(x, at(x + n - i), at(y + i), ColourRed);
    DrawHLine(at(x + n + 2 + i), at(x + 2 * n + 2), at(y + i), ColourRed);
    DrawHLine(at(x + n + 1 - i), at(x + n + 1 + i), at(y + n + 1 + i), ColourWhite);
  }
  PutPixel(x, at(y + n), ColourRed);
  PutPixel(at(x + 2 * n + 2), at(y + n), ColourRed);
  DrawHLine(at(x + 1), at(x + 2 * n + 1), at(y + 2 * n + 1), ColourWhite);
  DrawHLine(x, at(x + 2 * n + 2), at(y + 2 * n + 2), ColourWhite);
}

namespace {

// A channel's name, NUL-terminated at its field's end.
void CopyName(const TVpxChannel& channel, char (&name)[sizeof channel.Name + 1]) {
  CopyFixedText(name, sizeof name, channel.Name, sizeof channel.Name);
}

void DrawSelectedChannel(uint8_t s) {
  const TVpxChannel& channel = VpxChannels[s];
  char name[sizeof channel.Name + 1];
  CopyName(channel, name);
  DrawLabelled(235, 0, "NAME: ", name);
  char text[16];
  snprintf(text, sizeof text, "%dA", s == 0 ? VpxFlapsBreaker : channel.BreakerRating);
  DrawLabelled(235, 15, "CB: ", text);
  DrawTenths(235, 30, "CURRENT: ", channel.Current, "A");
  // Status codes beyond the table come only from a unit; they read as the first entry.
  DrawLabelled(235, 45, "STATUS: ", VpxStatusTexts[channel.Status <= 16 ? channel.Status : 0]);
  DrawLabelled(235, 60, "LOCATION: ", VpxDefaultNames[s]);
}

void DrawChannelList(uint8_t s) {
  int k = 0;
  uint16_t cx = 0, cy = 82;
  for (int i = 0; i < VpxChannelSlots; ++i) {
    const TVpxChannel& channel = VpxChannels[i];
    if (channel.Present != 1) continue;
    const uint8_t mark = channel.Tripped == 1 ? ColourRed
                         : channel.On == 0    ? ColourWhite
                                              : ColourDarkGreen;
    DrawVpxChannelGlyph(static_cast<uint16_t>(cx + 2), static_cast<uint16_t>(cy + 3), mark);
    char name[sizeof channel.Name + 1];
    CopyName(channel, name);
    if (i == s)
      DrawRect(cx, cy, static_cast<uint16_t>(cx + 155), static_cast<uint16_t>(cy + 15),
               ColourMagenta);
    DrawText(static_cast<uint16_t>(cx + 15), cy, name, 8, 1,
             i == s ? ColourWhite : ColourLightGrey);
    cy = static_cast<uint16_t>(cy + 15);
    if (k == 10 || k == 21) {
      cx = static_cast<uint16_t>(cx + 157);
      cy = 82;
    }
    ++k;
  }
}

void DrawKeyLabels(uint8_t s) {
  const TVpxChannel& channel = VpxChannels[s];
  if (channel.Tripped == 1) {
    DrawText(260, 254, "RESET", 8, 0, ColourWhite);
  } else if (s == 0 || s == 30) {
    DrawText(112, 254, "UP", 8, 0, ColourWhite);
    DrawText(186, 254, "DOWN", 8, 0, ColourWhite);
  } else if (s == 29) {
    DrawText(112, 254, "LEFT", 8, 0, ColourWhite);
    DrawText(186, 254, "RIGHT", 8, 0, ColourWhite);
  } else if (s != 1) {
    if (channel.On == 0)
      DrawText(112, 254, "ON", 8, 0, ColourWhite);
    else
      DrawText(186, 254, "OFF", 8, 0, ColourWhite);
  }
}

const char* StatusText() {
  if (VpxState != 'U') return "INITIALIZING";
  struct Fault {
    const uint8_t& bits;
    uint8_t mask;
    const char* text;
  };
  const Fault faults[] = {
      {VpxFaultsA, 0x08, "FLAP FAIL"},      {VpxFaultsA, 0x04, "PITCH FAIL"},
      {VpxFaultsA, 0x02, "ROLL FAIL"},      {VpxFaultsB, 0x80, "CURRENT >48A"},
      {VpxFaultsB, 0x40, "CURRENT >60A"},   {VpxFaultsB, 0x20, "STARTER VOLT DIFF"},
      {VpxFaultsB, 0x08, nullptr},          {VpxFaultsB, 0x04, "BUS VOLT MAX DIFF"},
      {VpxFaultsB, 0x02, "XBUS COMM FAIL"}, {VpxFaultsB, 0x01, "EXT. DATA MISSING"},
  };
  for (const Fault& fault : faults) {
    if ((fault.bits & fault.mask) == 0) continue;
    if (fault.text) return fault.text;
    return VpxEepromTexts[VpxEepromError <= 6 ? VpxEepromError : 0];
  }
  return "CONNECTED";
}

void DrawLowerFrame() {
  DrawHLine(315, 479, 225, ColourLightGrey);
  DrawVLine(225, 250, 315, ColourLightGrey);
  DrawHLine(0, 479, 250, ColourLightGrey);
  for (uint16_t x : {74, 148, 222, 296, 371}) DrawVLine(250, 271, x, ColourLightGrey);
  DrawLeftArrow(17);
  DrawRightArrow();
  DrawRotarySymbol();
}

} // namespace

void DrawVpxChannelGlyph(uint16_t x, uint16_t y, uint8_t colour) {
  static const uint8_t Inset[10] = {3, 2, 1, 0, 0, 0, 0, 1, 2, 3};
  for (uint16_t row = 0; row < 10; ++row)
    DrawHLine(static_cast<uint16_t>(x + Inset[row]), static_cast<uint16_t>(x + 9 - Inset[row]),
              static_cast<uint16_t>(y + row), colour);
}

void DrawVpxDisplay() {
  ClearScreen();
  if (Settings.ElecSystem == 0) return;
  const uint8_t s = VpxSelectedChannel < VpxChannelSlots ? VpxSelectedChannel : 0;
  DrawLogo();
  DrawHLine(0, 479, 78, ColourLightGrey);
  DrawTenths(10, 30, "CURRENT: ", VpxTotalCurrent, "A");
  DrawTenths(10, 45, "BATTERY: ", VpxBatteryVolts, "V");
  DrawTenths(10, 60, "AUX BAT: ", VpxAuxBatteryVolts, "V");
  if ((VpxFaultsA & 0x40) == 0) {
    DrawText(190, 39, "WIG", 8, 0, ColourCyan);
    DrawText(190, 54, "WAG", 8, 0, ColourCyan);
  }
  DrawVLine(0, 78, 225, ColourLightGrey);
  DrawSelectedChannel(s);
  DrawChannelList(s);
  DrawKeyLabels(s);
  DrawText(400, 230, StatusText(), 8, 0, ColourWhite);
  DrawLowerFrame();
  if (VpxPresent == 0) DrawRedCross(50, 50, 429, 221);
}

namespace {

bool VpxCommandsAccepted() {
  return VpxPresent == 1 && VpxState == 'U' && VpxSelectedChannel != 1 &&
         VpxSelectedChannel < VpxChannelSlots;
}

void SendVpxSwitchKey(bool first) {
  if (!VpxCommandsAccepted() || VpxChannels[VpxSelectedChannel].Tripped != 0) return;
  const uint8_t on = first ? 1 : 0;
  switch (VpxSelectedChannel) {
  case 0:
    SendVpxFlapCommand(1, first ? 0 : 1);
    break;
  case 29:
    SendVpxTrimCommand(1, 1, on);
    break;
  case 30:
    SendVpxTrimCommand(0, 1, on);
    break;
  default:
    SendVpxChannelSwitch(VpxSelectedChannel, on);
    break;
  }
}

// The next or previous present channel; with none present the selection stays.
void StepVpxChannel(int direction) {
  const int count =
      VpxChannelCount > 0 && VpxChannelCount <= VpxChannelSlots ? VpxChannelCount : VpxChannelSlots;
  int channel = VpxSelectedChannel % count;
  for (int tried = 0; tried < count; ++tried) {
    channel = (channel + direction + count) % count;
    if (VpxChannels[channel].Present == 1) {
      VpxSelectedChannel = static_cast<uint8_t>(channel);
      return;
    }
  }
}

} // namespace

void PowerUnitScreenKeys(uint8_t key) {
  switch (key) {
  case KeySoft2:
  case KeySoft3:
    SendVpxSwitchKey(key == KeySoft2);
    break;
  case KeySoft4:
    if (VpxCommandsAccepted() && VpxChannels[VpxSelectedChannel].Tripped == 1)
      SendVpxBreakerReset(VpxSelectedChannel);
    break;
  case KeyPlus:
  case KeyMinus:
    StepVpxChannel(key == KeyPlus ? 1 : -1);
    break;
  default:
    break;
  }
}
