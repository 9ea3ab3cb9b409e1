// The simulated sensors, switches and keys: each scroll bar's change handler writes its
// raw input and shows its value label; the key images and rotary buttons set PendingKey.
#include <cstdio>

#include "display/Page.h"
#include "display/Saturate.h"
#include "display/Trig.h"
#include "host/HostCore.h"
#include "instrument/Alarms.h"
#include "instrument/Bugs.h"
#include "instrument/GpsBinaryRecords.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"

namespace {
// Tab numbers are positions in TabCaptions, which is listed in the same order, and each design
// below names the tab its control sits on.
constexpr uint8_t AhrsTab = 0, FlightTab = 1, EmsTab = 2, CoTab = 3;
// This must match the number of the "SD Card Mounted" entry in CheckBoxDesigns, because
// SetCheckBox compares box numbers against it.
constexpr int SdCardBox = 3; // "SD Card Mounted"
constexpr const char* GpsGroup = " GPS ";
constexpr const char* FlightGroup = " Primary Flight Instruments ";
constexpr const char* TcGroup = " Thermocouples ";
constexpr const char* FuelGroup = " Fuel ";
constexpr const char* AnalogGroup = " Analog Inputs ";
constexpr const char* PowerGroup = " Power ";
constexpr const char* MiscGroup = " Miscellaneous ";
} // namespace

const char* const TabCaptions[TabCount] = {"AHRS&&Compass", "Flight Instruments/GPS", "EMS",
                                           "CO Guardian"};

// Entries are found by their Bar number, not by their place in the table, so the order here only
// has to suit the layout. The Track bar's 0..36000000 is read by VelocityChange as 1e-5 degree,
// giving 0..360 degrees.
const ScrollBarDesign ScrollBarDesigns[ScrollBarCount] = {
    {1, "Pitch:", AhrsTab, nullptr, -90, 90, 0, 3},
    {2, "Bank:", AhrsTab, nullptr, -180, 180, 0, 4},
    {3, "Slip:", AhrsTab, nullptr, -50, 50, 0, 6},
    {4, "Turn:", AhrsTab, nullptr, -1790, 1800, 0, 7},
    {6, "G-Force:", AhrsTab, nullptr, 0, 4095, 0, 12},
    {5, "Heading:", AhrsTab, nullptr, 0, 359, 0, 10},
    {35, "Fix:", FlightTab, GpsGroup, 0, 3, 0, 70},
    {36, "Ground Speed:", FlightTab, GpsGroup, 0, 12000, 0, 72},
    {37, "Track:", FlightTab, GpsGroup, 0, 36000000, 0, 74},
    {39, "Latitude:", FlightTab, GpsGroup, -90000, 90000, 0, 79},
    {40, "Longitude:", FlightTab, GpsGroup, -180000, 180000, 0, 80},
    {9, "VSI:", FlightTab, FlightGroup, -5000, 5000, 0, 22},
    {8, "ASI:", FlightTab, FlightGroup, 0, 4095, 0, 21},
    {7, "Altitude:", FlightTab, FlightGroup, 0, 4095, 3218, 20},
    {12, "TC1", EmsTab, TcGroup, -200, 1200, 0, 35},
    {13, "TC2", EmsTab, TcGroup, -200, 1200, 0, 36},
    {14, "TC3", EmsTab, TcGroup, -200, 1200, 0, 37},
    {15, "TC4", EmsTab, TcGroup, -200, 1200, 0, 38},
    {16, "TC5", EmsTab, TcGroup, -200, 1200, 0, 39},
    {17, "TC6", EmsTab, TcGroup, -200, 1200, 0, 40},
    {18, "TC7", EmsTab, TcGroup, -200, 1200, 0, 41},
    {19, "TC8", EmsTab, TcGroup, -200, 1200, 0, 42},
    {20, "TC9", EmsTab, TcGroup, -200, 1200, 0, 43},
    {21, "TC10", EmsTab, TcGroup, -200, 1200, 0, 44},
    {22, "TC11", EmsTab, TcGroup, -200, 1200, 0, 45},
    {23, "TC12", EmsTab, TcGroup, -200, 1200, 0, 46},
    {38, "CJC:", EmsTab, TcGroup, 0, 4096, 2240, 75},
    {29, "Fuel Flow1:", EmsTab, FuelGroup, 0, 65535, 0, 57},
    {30, "Fuel Level1:", EmsTab, FuelGroup, 0, 4095, 0, 60},
    {31, "Fuel Flow2:", EmsTab, FuelGroup, 0, 65535, 0, 62},
    {32, "Fuel Level2:", EmsTab, FuelGroup, 0, 4095, 0, 61},
    {43, "Fuel Pressure:", EmsTab, FuelGroup, 0, 4095, 0, 86},
    {25, "Input 1:", EmsTab, AnalogGroup, 0, 4095, 0, 63},
    {26, "Input 2:", EmsTab, AnalogGroup, 0, 4095, 0, 64},
    {27, "Input 3:", EmsTab, AnalogGroup, 0, 4095, 0, 65},
    {28, "Input 4:", EmsTab, AnalogGroup, 0, 4095, 0, 66},
    {10, "Volts:", EmsTab, PowerGroup, 0, 4095, 0, 17},
    {42, "Current:", EmsTab, PowerGroup, 0, 4095, 0, 84},
    {33, "MAP:", EmsTab, MiscGroup, 0, 4095, 0, 59},
    {11, "OAT:", EmsTab, MiscGroup, 0, 4095, 0, 19},
    {24, "RPM:", EmsTab, MiscGroup, 1, 31000, 31000, 48},
    {34, "Rotor:", EmsTab, MiscGroup, 1, 99999, 1, 68},
    {41, "CO PPM:", CoTab, nullptr, 0, 999, 0, 82},
};

const CheckBoxDesign CheckBoxDesigns[CheckBoxCount] = {
    {1, "AHRS Present", AhrsTab, true},
    {2, "Compass Present", AhrsTab, true},
    {3, "SD Card Mounted", AhrsTab, true},
    {4, "ZANT On/Off", EmsTab, true},
    {5, "Alarm", CoTab, false},
    {6, "Unit OK", CoTab, false},
    {7, "Alarms Active", AhrsTab, false},
};

// This is a linear scan that returns nullptr for a number with no design, and every caller returns
// early on that.
const ScrollBarDesign* FindScrollBarDesign(int bar) {
  for (const ScrollBarDesign& d : ScrollBarDesigns)
    if (d.Bar == bar) return &d;
  return nullptr;
}

// The newest heading is in slot 0, and FilterHeading shifts only the 4 × filter slots in use.
uint16_t HeadingHistory[HeadingHistoryCount] = {};

namespace {

// The compass filter: the average of the last 4 x CompassFilter headings (tenths of a
// degree), unwrapped around the newest; the result 0..3599.
uint16_t FilterHeading(uint16_t heading) {
  // A recalled settings file may hold any filter value: the history has room for 12.
  int filter = Settings.CompassFilter;
  // With the filter off, the history is not updated, so entries from before stay there if the
  // filter is turned on again later.
  if (filter == 0) return heading;
  // This caps n at the array size: with HeadingHistoryCount 12, a filter value of 9 acts as 3 and
  // n becomes 12.
  if (filter > HeadingHistoryCount / 4) filter = HeadingHistoryCount / 4;
  const int n = 4 * filter;
  for (int i = n - 1; i >= 1; --i) HeadingHistory[i] = HeadingHistory[i - 1];
  HeadingHistory[0] = heading;
  // Each value is moved by a whole turn to lie within 1800 of the one before it. With newest
  // first, 10, 3590, 3580, 20 become 10, -10, -20, 20, so the sum is 0 and the average is 0, not
  // 1800.
  int32_t previous = HeadingHistory[0];
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    int32_t v = HeadingHistory[i];
    if (v + 1800 < previous)
      v += 3600;
    else if (v - 1800 > previous)
      v -= 3600;
    previous = v;
    sum += v;
  }
  // sum / n truncates toward zero, and Modulo3600 brings a negative average back into 0..3599.
  return static_cast<uint16_t>(Modulo3600(sum / n));
}

} // namespace

int32_t HostCore::ScrollBarPosition(int bar) const {
  // positions_ is indexed by bar number from 1, so a number outside 1..ScrollBarCount reads as 0
  // instead of indexing past the array.
  return (bar >= 1 && bar <= ScrollBarCount) ? positions_[bar] : 0;
}

bool HostCore::CheckBoxChecked(int box) const {
  return (box >= 1 && box <= CheckBoxCount) ? checked_[box] : false;
}

void HostCore::SetCheckBox(int box, bool checked) {
  if (box < 1 || box > CheckBoxCount) return;
  checked_[box] = checked;
  // The instrument treats the card as out once the box is cleared: so does the host.
  if (box == SdCardBox && !checked) LetGoOfCardBetweenPasses(true);
}

void HostCore::WorkingFolderChanged() {
  LetGoOfCardBetweenPasses(false);
}

// Only one key waits at a time: a click before PendingKey has been taken back to 0 is dropped.
void HostCore::KeyClick(int key) {
  if (key < 1 || key > KeyCount) return;
  if (PendingKey == 0) PendingKey = static_cast<uint8_t>(key);
}

void HostCore::ShowLabel(int bar, int32_t value) {
  const ScrollBarDesign* d = FindScrollBarDesign(bar);
  if (!d) return;
  char text[16];
  // Sixteen bytes hold any 32-bit value in decimal (at most 11 characters plus the NUL).
  snprintf(text, sizeof text, "%d", static_cast<int>(value));
  host_.SetLabel(d->Label, text);
}

void HostCore::ScrollBarChange(int bar, int32_t position) {
  const ScrollBarDesign* d = FindScrollBarDesign(bar);
  if (!d) return;
  // Clamping happens before the position is stored, so every handler below reads a value within
  // the design's range.
  if (position < d->Min) position = d->Min;
  if (position > d->Max) position = d->Max;
  positions_[bar] = position;
  // The bars listed here have handlers that convert the value and show their own label; every
  // other bar is copied raw and shows its position.
  switch (bar) {
  case 5:
    HeadingChange();
    return;
  case 34:
    RotorChange();
    return;
  case 35:
    FixChange();
    return;
  case 36:
  case 37:
    VelocityChange(bar);
    return;
  case 39:
  case 40:
    PositionChange(bar);
    return;
  default:
    CopyBarToInput(bar);
    ShowLabel(bar, position);
    return;
  }
}

void HostCore::CopyBarToInput(int bar) {
  const int32_t position = positions_[bar];
  // The truncation to 16 bits loses nothing for the bars that use it, since their ranges stop at
  // 65535; the Rotor bar, which reaches 99999, goes through RotorChange instead.
  const auto u16 = static_cast<uint16_t>(position);
  switch (bar) {
  case 1:
    SimPitch = static_cast<int16_t>(position - PitchOffset);
    break;
  case 2:
    SimBank = static_cast<int16_t>(position);
    break;
  case 3:
    SimSlip = static_cast<int16_t>(position);
    break;
  case 4:
    SimTurn = static_cast<int16_t>(position);
    break;
  case 6:
    GForceRaw = static_cast<int16_t>(position);
    break;
  case 7:
    AltitudeRaw = u16;
    break;
  case 8:
    AirspeedRaw = u16;
    break;
  case 9:
    // VSI keeps the whole signed position, because its range of -5000..5000 is not unsigned.
    VsiRaw = position;
    break;
  case 10:
    VoltsRaw = u16;
    break;
  case 11:
    OatRaw = u16;
    break;
  case 24:
    Rpm1Raw = u16;
    break;
  case 25:
    AnalogInput1Raw = u16;
    break;
  case 26:
    AnalogInput2Raw = u16;
    break;
  case 27:
    AnalogInput3Raw = u16;
    break;
  case 28:
    AnalogInput4Raw = u16;
    break;
  case 29:
    Flow1Raw = u16;
    break;
  case 30:
    Tank1Raw = u16;
    break;
  case 31:
    Flow2Raw = u16;
    break;
  case 32:
    Tank2Raw = u16;
    break;
  case 33:
    MapRaw = u16;
    break;
  case 38:
    CjcRaw = u16;
    break;
  case 41:
    CoPpm = u16;
    break;
  case 42:
    CurrentRaw = u16;
    break;
  case 43:
    FuelPressureRaw = u16;
    break;
  default:
    // Bars from 12 onward, one per thermocouple, fill TcRaw from index 0, so bar 14 writes
    // TcRaw[2].
    if (bar >= 12 && bar < 12 + ThermocoupleCount) TcRaw[bar - 12] = static_cast<int16_t>(position);
    break;
  }
}

void HostCore::HeadingChange() {
  const int32_t position = positions_[5];
  // The filter works in tenths of a degree: 359 becomes 3590, and dividing the filtered value by
  // 10 truncates it back to whole degrees.
  const uint16_t filtered = FilterHeading(static_cast<uint16_t>(position * 10));
  MagneticHeading = static_cast<int16_t>(filtered / 10);
  ShowLabel(5, position);
  // The GPS variation is used only with a 2D or 3D fix and variation mode 0; in every other case
  // the manual value applies.
  const bool fix = Gps.FixType == 2 || Gps.FixType == 3;
  const int32_t variation = fix && Settings.VariationMode == 0 ? Saturate<int32_t>(MagVariation)
                                                               : Settings.ManualVariation;
  // Reduced by whole turns: a recalled variation may be any 16-bit value, and the true
  // heading stays 0..359 like every heading the screens and the GPS course take.
  TrueHeading = static_cast<int16_t>(Modulo360(MagneticHeading + variation));
}

void HostCore::RotorChange() {
  ShowLabel(34, positions_[34]);
  // Rpm2 takes the full position up to 99999, so the rotor value is never cut to 16 bits.
  Rpm2 = positions_[34];
  // Before the first power-on (and from a recalled file) the 100 % value may be 0.
  const int64_t full = Settings.Rpm2At100Percent;
  // For example, Rpm2 of 2500 with a 100 % value of 5000 gives 50.
  Rpm2Percent = full == 0 ? 0 : static_cast<int32_t>(int64_t{Rpm2} * 100 / full);
  const bool low =
      Settings.Rpm2LowAlarmOn == 1 && int64_t{Rpm2} < static_cast<int32_t>(Settings.Rpm2LowAlarm);
  const bool high =
      Settings.Rpm2HighAlarmOn == 1 && int64_t{Rpm2} > static_cast<int32_t>(Settings.Rpm2HighAlarm);
  // Each limit counts only when its own On flag is 1. Display mode 2 clears the alarm whatever the
  // value, and the caption always follows the result.
  if (Settings.Rpm2DisplayMode != 2 && (low || high)) {
    ActiveAlarms |= AlarmRpm2;
    host_.SetCaption("Alarm on");
  } else {
    ClearAlarm(AlarmRpm2);
    host_.SetCaption("Alarm off");
  }
}

void HostCore::FixChange() {
  const int32_t position = positions_[35];
  Gps.FixType = static_cast<uint8_t>(position);
  // Only fix types 2 and 3 make the GPS valid and present, and both flags are set together from
  // the same test.
  GpsValid = GpsPresent = (position == 2 || position == 3) ? 1 : 0;
  ShowLabel(35, position);
}

void HostCore::VelocityChange(int bar) {
  const int32_t position = positions_[bar];
  if (bar == 37) {
    GpsVelocityMessage.Heading = position;
    // 35999999 gives 359, and only the full 36000000 reaches 360, which is shown as 0 like every
    // other heading.
    const int32_t degrees = position / 100000;
    ShowLabel(37, degrees == 360 ? 0 : degrees);
  } else {
    GpsVelocityMessage.GroundSpeed = static_cast<uint32_t>(position);
    ShowLabel(36, position);
  }
  // Decoding comes after the message field is written, so it sees the new track or speed.
  DecodeBinaryVelocity();
}

void HostCore::WritePosition(int bar) {
  // The largest longitude, 180000 × 10000 = 1.8e9, still fits in int32. The label shows this
  // scaled value, not the bar's thousandths.
  const int32_t value = positions_[bar] * 10000; // thousandths of a degree to 1e-7 degree
  if (bar == 39)
    GpsPositionMessage.Latitude = value;
  else
    GpsPositionMessage.Longitude = value;
  ShowLabel(bar, value);
  DecodeBinaryPosition();
}

void HostCore::PositionChange(int bar) {
  // Latitude and longitude share one path; WritePosition chooses the field by bar number.
  WritePosition(bar);
}
