// The alarm overlay: the first unacknowledged alarm in priority order, its red box and
// its acknowledgement; the autopilot message boxes and the compass calibration box.
#include "screens/AlarmOverlay.h"

#include <cstdio>

#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Autopilot.h"
#include "instrument/CompassCalibration.h"
#include "instrument/Engine.h"
#include "instrument/FlightRecord.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"

// Set to 1 when the latest pass found an unacknowledged alarm with a lamp; each pass clears it
// first.
uint8_t AlarmShown = 0;

void ResetAlarmOverlay() {
  AlarmShown = 0;
}

// Rows of seven bytes, chosen by Rpm1Label or Rpm2Label.
const char EngineLabelNames[9][7] = {"ENGINE", "ROTOR", "PROP",  "LEFT", "RIGHT",
                                     "FRONT",  "REAR",  "RPM 1", "RPM 2"};

namespace {

const char PressureLabelNames[5][6] = {"OIL", "FUEL", "BOOST", "MAP", "AUX"};
const char TempLabelNames[4][8] = {"OIL", "COOLANT", "WATER", "AUX"};
// Entry 0 is empty, so message 0 leaves the box's second line blank.
const char AutopilotMessageNames[5][13] = {"", "BANK FAULT", "BANK CLUTCH", "PITCH FAULT",
                                           "PITCH CLUTCH"};

// This bit is drawn as WAYPOINT REACHED instead of composed alarm text.
constexpr uint8_t WaypointReachedBit = 12;

// Highest priority first; bits 8-11 are the analog channels 0-3.
constexpr uint8_t AlarmPriority[] = {18, 19, 6,  4,  5,  0, 15, 7,  1, 3,
                                     2,  13, 16, 17, 12, 8, 9,  10, 11};

template <size_t N, size_t L> const char* LabelOf(const char (&table)[N][L], unsigned index) {
  // An index out of range falls back to entry 0, so engine label 12 reads ENGINE.
  return table[index < N ? index : 0];
}

bool IsLow(int32_t value, int32_t lowLimit, uint8_t lowOn) {
  // LOW only when the low alarm is enabled and the value is below it; otherwise the text reads
  // HIGH.
  return lowOn == 1 && value < lowLimit;
}

void Compose(char* text, size_t size, const char* label, const char* suffix) {
  snprintf(text, size, "%s%s", label, suffix);
}

// The alarm text of a bit; empty when the source has no box.
void ComposeAlarmText(uint8_t bit, char* text, size_t size) {
  const TSettingsRecord& s = Settings;
  // Starts empty so a bit without a case yields no text and no box.
  text[0] = 0;
  switch (bit) {
  case 6:
    // LOW only below Vs1 with the stall alarm on and a flight running; otherwise HIGH.
    Compose(text, size, "AIRSPEED",
            Airspeed < s.Vs1 && s.VsAlarmOn == 1 && FlightRunning == 1 ? " LOW" : " HIGH");
    break;
  case 4:
    Compose(text, size, "FUEL LEVEL 1", "");
    break;
  case 5:
    Compose(text, size, "FUEL LEVEL 2", "");
    break;
  case 0:
    Compose(text, size, LabelOf(EngineLabelNames, s.Rpm1Label),
            IsLow(Rpm1, static_cast<int32_t>(s.Rpm1LowAlarm), s.Rpm1LowAlarmOn) ? " RPM LOW"
                                                                                : " RPM HIGH");
    break;
  case 15:
    Compose(text, size, LabelOf(EngineLabelNames, s.Rpm2Label),
            IsLow(Rpm2, static_cast<int32_t>(s.Rpm2LowAlarm), s.Rpm2LowAlarmOn) ? " RPM LOW"
                                                                                : " RPM HIGH");
    break;
  case 7:
    Compose(text, size, "EGT/CHT HIGH", "");
    break;
  case 1:
    Compose(text, size, "MAP", IsLow(Map, s.MapLowAlarm, s.MapLowAlarmOn) ? " LOW" : " HIGH");
    break;
  case 3:
    Compose(text, size, "VOLTS",
            IsLow(Volts, s.VoltsLowAlarm, s.VoltsLowAlarmOn) ? " LOW" : " HIGH");
    break;
  case 2:
    Compose(text, size, "OAT", IsLow(Oat, s.OatLowAlarm, s.OatLowAlarmOn) ? " LOW" : " HIGH");
    break;
  case 13:
    Compose(text, size, "CARBON MONOXIDE", "");
    break;
  case 16:
    Compose(text, size, " FUEL PRESSURE",
            IsLow(FuelPressure, s.FuelPressureSetup.LowAlarm, s.FuelPressureSetup.LowAlarmOn)
                ? " LOW"
                : " HIGH");
    break;
  case 17:
    Compose(text, size, "CURRENT",
            IsLow(CurrentAmps, s.CurrentSetup.LowAlarm, s.CurrentSetup.LowAlarmOn) ? " LOW"
                                                                                   : " HIGH");
    break;
  case 8:
  case 9:
  case 10:
  case 11: {
    // Bits 8 to 11 map to analog channels 0 to 3; the channel's function chooses the label table
    // and the setup record.
    const unsigned k = bit - 8u;
    switch (s.AnalogFunction[k]) {
    case 1: {
      const TPressureSenderSetup& p = s.AnalogPressureSetup[k];
      Compose(text, size, LabelOf(PressureLabelNames, p.Label),
              IsLow(AnalogPressure[k], p.LowAlarm, p.LowAlarmOn) ? " PRESSURE LOW"
                                                                 : " PRESSURE HIGH");
      break;
    }
    case 2: {
      const TTempSenderSetup& t = s.AnalogTempSetup[k];
      Compose(text, size, LabelOf(TempLabelNames, t.Label),
              IsLow(AnalogTemperature[k], t.LowAlarm, t.LowAlarmOn) ? " TEMP LOW" : " TEMP HIGH");
      break;
    }
    case 3: {
      const TCurrentSenderSetup& c = s.AnalogCurrentSetup[k];
      Compose(text, size, "CURRENT",
              IsLow(AnalogCurrentAmps[k], c.LowAlarm, c.LowAlarmOn) ? " LOW" : " HIGH");
      break;
    }
    default:
      break; // no function: the lamp lights without a box
    }
    break;
  }
  default:
    break;
  }
}

uint16_t At(int d, int y) {
  return static_cast<uint16_t>(d + y);
}

// A red box sized by `sizing`, with lines at d + 115, d + 136, d + 157.
void DrawMessageBox(const char* sizing, const char* const* lines, int lineCount, int bottom,
                    MessageBoxLayout boxes) {
  const int d = boxes.rowOffset;
  // Line rows, each moved by the layout's rowOffset.
  static constexpr int LineY[] = {115, 136, 157};
  int sizingLine = 0;
  for (int i = 0; i < lineCount; ++i)
    if (lines[i] == sizing) sizingLine = i;
  // The sizing text is drawn first to set TextLeftX and TextEndX; the box is padded 5 pixels each
  // side, then all lines are drawn over it.
  DrawText(240, At(d, LineY[sizingLine]), sizing, 12, 0, ColourWhite);
  const uint16_t left = TextLeftX, right = TextEndX;
  DrawRedBox(static_cast<uint16_t>(left - 5), At(d, 113), static_cast<uint16_t>(right + 5),
             At(d, bottom));
  for (int i = 0; i < lineCount; ++i) DrawText(240, At(d, LineY[i]), lines[i], 12, 0, ColourWhite);
}

void DrawWaypointReachedBox(MessageBoxLayout boxes) {
  if (CurrentPage != HomePage) return;
  char name[sizeof TargetName + 1];
  // The fixed-width name is copied into a buffer one byte longer, leaving room for a terminator.
  CopyFixedText(name, sizeof name, TargetName, sizeof TargetName);
  static const char Reached[] = "WAYPOINT REACHED";
  const char* lines[] = {name, Reached};
  DrawMessageBox(Reached, lines, 2, 159, boxes);
}

// The red "ALARM" box with the alarm's text; drawn only while the home page is current.
void DrawAlarmBox(const char* text, MessageBoxLayout boxes) {
  if (CurrentPage != HomePage) return;
  const char* lines[] = {"ALARM", text};
  DrawMessageBox(text, lines, 2, 159, boxes);
}

// Without boxes (another page than the home page is current) nothing is drawn.
void RunAlarms(const MessageBoxLayout* boxes) {
  // Cleared each pass so it reflects only what this pass finds.
  AlarmShown = 0;
  // Only the first active, unacknowledged bit in priority order is handled each pass; lower ones
  // wait until it is acknowledged.
  for (uint8_t bit : AlarmPriority) {
    const uint32_t mask = 1u << bit;
    if (!(ActiveAlarms & mask) || (AcknowledgedAlarms & mask)) continue;

    // Keys reach the overlay only on the home page; elsewhere the page has already
    // had the key, and a key left pending there is not taken as an acknowledgement.
    const bool keyPending = PendingKey != 0 && CurrentPage == HomePage;
    // Bits 18 and 19 draw no box; a key clears them from both the active and acknowledged sets.
    if (bit == 18 || bit == 19) {
      AlarmShown = 1;
      if (keyPending) {
        ActiveAlarms &= ~mask;
        AcknowledgedAlarms &= ~mask;
        PendingKey = 0;
      }
      return;
    }
    // The waypoint box does not set AlarmShown.
    if (bit == WaypointReachedBit) {
      if (boxes) DrawWaypointReachedBox(*boxes);
    } else {
      char text[72];
      ComposeAlarmText(bit, text, sizeof text);
      // AlarmShown is set even when the text is empty or no boxes are given.
      if (text[0] && boxes) DrawAlarmBox(text, *boxes);
      AlarmShown = 1;
    }
    if (keyPending) {
      // The bit stays active but is skipped from now on, so the next priority alarm is shown.
      AcknowledgedAlarms |= mask;
      PendingKey = 0;
    }
    return;
  }
}

} // namespace

void ProcessAlarms(MessageBoxLayout boxes) {
  // With boxes, the alarm or waypoint box is drawn when the home page is current.
  RunAlarms(&boxes);
}

void ProcessAlarms() {
  // Nothing is drawn, and a key is taken as acknowledgement only while the home page is current.
  RunAlarms(nullptr);
}

void DrawAutopilotMessage(MessageBoxLayout boxes) {
  static const char Title[] = "AUTOPILOT MESSAGE";
  // A message value out of range shows entry 0, an empty line.
  const char* lines[] = {Title, LabelOf(AutopilotMessageNames, AutopilotMessage)};
  DrawMessageBox(Title, lines, 2, 159, boxes);
}

void DrawAltitudeAdvice(MessageBoxLayout boxes) {
  static const char Title[] = "AUTOPILOT MESSAGE";
  static const char* const Advice[4][2] = {{"STARTING DESCENT", "REDUCE POWER"},
                                           {"STARTING ASCENT", "INCREASE POWER"},
                                           {"INTERCEPT ALTITUDE", "REDUCE POWER"},
                                           {"INTERCEPT ALTITUDE", "INCREASE POWER"}};
  // Advice 1 to 4 picks a pair of lines, and any other value shows the title alone; the box
  // reaches 180 to fit three lines.
  if (AltitudeAdvice >= 1 && AltitudeAdvice <= 4) {
    const char* lines[] = {Title, Advice[AltitudeAdvice - 1][0], Advice[AltitudeAdvice - 1][1]};
    DrawMessageBox(Title, lines, 3, 180, boxes);
  } else {
    const char* lines[] = {Title};
    DrawMessageBox(Title, lines, 1, 180, boxes);
  }
}

void DrawCompassCalibration() {
  FillRect(135, 90, 345, 180, ColourBlack);
  DrawRect(135, 90, 345, 180, ColourWhite);
  DrawText(240, 95, "COMPASS CALIBRATION", 8, 0, ColourRed);
  char text[32];
  snprintf(text, sizeof text, "COUNT: %d", static_cast<int>(CompassCalCount));
  DrawText(240, 120, text, 8, 0, ColourWhite);
  // The fit is held in tenths, so 987 prints as FIT: 98.7%.
  snprintf(text, sizeof text, "FIT: %.1f%%", CompassCalFit * 0.1);
  DrawText(240, 140, text, 8, 0, ColourWhite);
}
