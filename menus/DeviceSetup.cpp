// The device pages: row tables for the list-page engine and the lines they show below.
#include "menus/DeviceSetup.h"

#include <cstdio>
#include <iterator>

#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/DeviceLinks.h"
#include "instrument/PowerUnitLink.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "menus/SerialPortRule.h"

namespace {

// The index is Settings.ElecSystem: 0 is no unit, and 1 and 2 are the two ports.
// TakeElecSystemPort treats exactly 1 and 2 as a port given to the unit.
const char* const ElecSystemNames[] = {"NONE", "VERTICAL POWER VP-X - RS232 COM1",
                                       "VERTICAL POWER VP-X - RS232 COM2"};
const char* const CoMonitorNames[] = {"NONE", "CO GUARDIAN - RS232 COM1",
                                      "CO GUARDIAN - RS232 COM2"};
const char* const PositionFormatNames[] = {"d\xB0m.mmm", "d\xB0m's.s", "d.dddd\xB0"};
// These hold the bare numbers only. FormatCdiScale appends the distance unit, so CdiScale 3 shows
// "10" followed by the DistanceUnitNames text chosen by SpeedUnit.
const char* const CdiScaleNames[] = {"1", "2", "5", "10"};
// The order is the same as the member's value: 0 means the internal receiver. InternalGps and
// ExternalGps test exactly that 0.
const char* const GpsSourceNames[] = {"INTERNAL", "EXTERNAL - RS232 COM1", "EXTERNAL - RS232 COM2"};
// Both baud-rate rows use this table with a count of 10, so the stored rate is an index 0..9 into
// it, not a rate in bits per second.
const char* const BaudRateNames[] = {"1200",  "2400",  "4800",  "9600",  "14400",
                                     "19200", "28800", "38400", "57600", "115200"};

// --- ELEC SYSTEM --------------------------------------------------------------------------

// The unit's home screen is in the ring exactly while a port is given to the unit.
void TakeElecSystemPort() {
  // The screen flag is written before the port rule runs, from the value the row has just stored.
  // Choosing NONE (0) sets element 6 to 0, and choosing COM2 (2) sets it to 1. DISPLAY SETUP has
  // no row for element 6, so this is the only place shown that writes it.
  const uint8_t port = Settings.ElecSystem;
  Settings.ScreenEnabled[6] = port == 1 || port == 2 ? 1 : 0;
  ApplySerialPortRule(SerialPortMember::ElecSystem, port);
}

// --- CO MONITOR ---------------------------------------------------------------------------

void TakeCoMonitorPort() {
  // This is hooked only to the CO MONITOR row's change. It hands the new choice (0, 1 or 2) to the
  // shared port rule under the CO monitor member.
  ApplySerialPortRule(SerialPortMember::CoMonitor, Settings.CoMonitor);
}

// This gates the RESET CO GUARDIAN row, so that row appears only while COM1 or COM2 is chosen.
bool CoMonitorFitted() {
  return Settings.CoMonitor != 0;
}

// This records CO MONITOR SETUP as PreviousPage before switching CurrentPage to the done message,
// and only then calls the reset hook.
void ResetCoGuardian() {
  PreviousPage = ShowCoMonitorSetupPage;
  CurrentPage = ShowMessageDonePage;
  OnCoMonitorReset();
}

// --- GPS ----------------------------------------------------------------------------------

void FormatCdiScale(char* text, size_t size) {
  // snprintf cuts the joined text to size. For example, CdiScale 1 gives "2" followed by the
  // distance unit text.
  snprintf(text, size, "%s%s", Option(CdiScaleNames, Settings.CdiScale),
           Option(DistanceUnitNames, Settings.SpeedUnit));
}

// InternalGps and ExternalGps are exact complements, so exactly one of the NMEA OUTPUT and GPS
// BAUD RATE rows is listed at a time.
bool InternalGps() {
  return Settings.GpsSource == 0;
}
bool ExternalGps() {
  return Settings.GpsSource != 0;
}
// The NMEA baud rate appears only with the internal receiver and an NMEA output other than 0.
// Switching the GPS source to external hides both NMEA rows at once.
bool NmeaRateShown() {
  return Settings.GpsSource == 0 && Settings.NmeaOutput != 0;
}

void TakeNmeaPort() {
  ApplySerialPortRule(SerialPortMember::NmeaOutput, Settings.NmeaOutput);
}

void TakeGpsPort() {
  ApplySerialPortRule(SerialPortMember::GpsSource, Settings.GpsSource);
}

// This draws the extra status lines below the list rows at fixed y positions, all starting at x 0.
void DrawLine(uint16_t y, const char* text) {
  DrawText(0, y, text, 8, 1, ColourWhite);
}

} // namespace

void ShowElecSystemSetupPage() {
  static constexpr ListPage page = {.title = "ELEC SYSTEM SETUP",
                                    .tilePage = ShowElecSystemSetupPage};
  static constexpr ListRow rows[] = {
      CycleRow("SYSTEM: ", LIST_FIELD(Settings.ElecSystem), ElecSystemNames, 3)
          .OnChange(TakeElecSystemPort),
  };
  // Drawing and key handling are split here, rather than using RunListPage, so the unit's lines
  // can be drawn after the rows and before the key is taken.
  DrawListPage(page, rows, std::size(rows));
  // The hardware and software lines appear only while a port is chosen.
  if (Settings.ElecSystem != 0) {
    char line[48];
    // A VpxHardwareType of 4 or more falls back to index 0. For example, 7 shows the name at
    // VpxHardwareNames[0] instead of reading past the four entries.
    snprintf(line, sizeof line, "HARDWARE: VP-X %s",
             VpxHardwareNames[VpxHardwareType < 4 ? VpxHardwareType : 0]);
    DrawLine(212, line);
    // Both parts print as plain integers, so major 2 and minor 3 give "SOFTWARE VER: 2.3".
    snprintf(line, sizeof line, "SOFTWARE VER: %d.%d", static_cast<int>(VpxSoftwareMajor),
             static_cast<int>(VpxSoftwareMinor));
    DrawLine(230, line);
  }
  HandleListPageKey(page, rows, std::size(rows));
}

void ShowCoMonitorSetupPage() {
  static constexpr ListPage page = {.title = "CO MONITOR SETUP",
                                    .tilePage = ShowCoMonitorSetupPage};
  static constexpr ListRow rows[] = {
      CycleRow("CO MONITOR: ", LIST_FIELD(Settings.CoMonitor), CoMonitorNames, 3)
          .OnChange(TakeCoMonitorPort),
      ActionRow("RESET CO GUARDIAN", ResetCoGuardian).ShownIf(CoMonitorFitted),
  };
  DrawListPage(page, rows, std::size(rows));
  if (Settings.CoMonitor != 0) {
    char line[48];
    // Only a CoUnitFault of exactly 0 reads as UNIT OK. Any nonzero value shows UNIT FAIL.
    snprintf(line, sizeof line, "STATUS: %s", CoUnitFault == 0 ? "UNIT OK" : "UNIT FAIL");
    DrawLine(176, line);
    // The %.*s precision bounds the read to the size of the array, so a model text that fills
    // CoModelText with no terminating zero still prints without reading past it. The same holds
    // for the version and serial lines below.
    snprintf(line, sizeof line, "MODEL: %.*s", static_cast<int>(sizeof CoModelText), CoModelText);
    DrawLine(194, line);
    snprintf(line, sizeof line, "SOFTWARE VER: %.*s", static_cast<int>(sizeof CoVersionText),
             CoVersionText);
    DrawLine(212, line);
    snprintf(line, sizeof line, "SERIAL NUMBER: %.*s", static_cast<int>(sizeof CoSerialText),
             CoSerialText);
    DrawLine(230, line);
  }
  // The key is handled last, after every line of the page is drawn.
  HandleListPageKey(page, rows, std::size(rows));
}

void ShowGpsSetupPage() {
  static constexpr ListPage page = {.title = "GPS SETUP", .tilePage = ShowGpsSetupPage};
  // The visibility of the last three rows follows GpsSource and NmeaOutput through InternalGps,
  // NmeaRateShown and ExternalGps. Changing GPS or NMEA OUTPUT also reapplies the port rule
  // through their OnChange hooks.
  static constexpr ListRow rows[] = {
      CycleRow("POSITION FORMAT: ", LIST_FIELD(Settings.PositionFormat), PositionFormatNames, 3),
      ToggleRow("EFIS CDI DISPLAY: ", LIST_FIELD(Settings.CdiDisplay), OffOnNames, 2),
      CycleRow("CDI SCALE: ", LIST_FIELD(Settings.CdiScale), nullptr, 4).FormatWith(FormatCdiScale),
      CycleRow("GPS: ", LIST_FIELD(Settings.GpsSource), GpsSourceNames, 3).OnChange(TakeGpsPort),
      CycleRow("NMEA OUTPUT: ", LIST_FIELD(Settings.NmeaOutput), SerialOutputNames, 3)
          .ShownIf(InternalGps)
          .OnChange(TakeNmeaPort),
      CycleRow("NMEA BAUD RATE: ", LIST_FIELD(Settings.NmeaBaudRate), BaudRateNames, 10)
          .ShownIf(NmeaRateShown),
      CycleRow("GPS BAUD RATE: ", LIST_FIELD(Settings.GpsBaudRate), BaudRateNames, 10)
          .ShownIf(ExternalGps),
  };
  // This page draws nothing beyond its rows, so the combined RunListPage is enough.
  RunListPage(page, rows);
}
