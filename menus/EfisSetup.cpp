// The EFIS setup pages: row tables for the list-page engine, and the encoder test pages.
#include "menus/EfisSetup.h"

#include <cstdio>
#include <cstring>

#include "display/ConfirmPage.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "menus/SerialPortRule.h"
#include "screens/AttitudeIndicator.h"
#include "screens/BarGauge.h"

// Entering the test page from its warning page sets this to -1000. The plus and minus keys then
// move it only between the values of EncoderTestRing.
int32_t EncoderTestAltitude = 0;

void ResetEfisSetup() {
  EncoderTestAltitude = 0;
}

namespace {

// These are indexed by Settings.VsiScale. FormatVsiScale picks this table or the next one by
// VsiUnit, so the same index 1 reads "2000ft/min" or "10m/s".
const char* const VsiScaleNamesFpm[] = {"1000ft/min", "2000ft/min", "4000ft/min"};
const char* const VsiScaleNamesMps[] = {"5m/s", "10m/s", "20m/s"};
// The six names match the count of 6 in the SERIAL PROTOCOL row.
const char* const AltitudeProtocolNames[] = {"GARMIN AT",      "MAGELLAN",     "NORTHSTAR/GARMIN",
                                             "TRIMBLE/GARMIN", "KVD AVIONICS", "MICROAIR"};
// The four resolutions match the count of 4 in the SERIAL RESOLUTION row.
const char* const AltitudeResolutionNames[] = {"1ft", "10ft", "25ft", "100ft"};
const char* const BankIndicatorTypeNames[] = {"FIXED", "MOVING"};
const char* const GroundColorNames[] = {"BROWN", "GREEN"};
const char* const AttitudeSourceNames[] = {"ATTITUDE SENSOR", "GPS FLIGHT PATH", "NONE"};

// The encoder test altitudes, feet; "+" runs forward, "-" backward, round the ring.
constexpr int32_t EncoderTestRing[] = {-1000, -900, -700, -400,  -200,
                                       800,   2800, 6800, 14800, 30800};
// This count is taken from the array, so it is 10. The ring's first value, -1000, is the value the
// warning page sets, so the test always opens on a ring entry.
constexpr int EncoderTestRingSize = sizeof EncoderTestRing / sizeof EncoderTestRing[0];

// --- VSI ---------------------------------------------------------------------------------

void FormatVsiScale(char* text, size_t size) {
  // Option is given VsiScale as an unsigned index. For example, VsiUnit 0 with scale 2 gives
  // "4000ft/min", and VsiUnit 1 with scale 0 gives "5m/s".
  const unsigned scale = Settings.VsiScale;
  snprintf(text, size, "%s",
           Settings.VsiUnit == 0 ? Option(VsiScaleNamesFpm, scale)
                                 : Option(VsiScaleNamesMps, scale));
}

// --- ASI ---------------------------------------------------------------------------------

const char* SpeedUnitText() {
  // This is the unit suffix of the ASI speed rows, so the unit follows ASI UNIT as soon as it
  // changes.
  return Option(SpeedUnitNames, Settings.SpeedUnit);
}

void FormatAsiFactor(char* text, size_t size) {
  // The factor is shown beside the live airspeed, which is always in mph whatever ASI UNIT says.
  // For example, a factor of 100 and 85 mph read "100% 85mph".
  snprintf(text, size, "%d%% %umph", static_cast<int>(Calibration.AsiCalibration),
           static_cast<unsigned>(AirspeedMph));
}

// The cursor is reset before the confirm page, so that page opens on its first choice.
void OpenZeroAsi() {
  ListCursor = 0;
  CurrentPage = ShowZeroAsiPage;
}

void ZeroAsi() {
  // The current raw airspeed reading becomes the zero, and OnCalibrationChanged is called before
  // the page changes. ASI SETUP is recorded as PreviousPage for the done message, and the cursor
  // is reset to 0.
  Calibration.AsiZero = AirspeedRaw;
  OnCalibrationChanged();
  PreviousPage = ShowAsiSetupPage;
  CurrentPage = ShowMessageDonePage;
  ListCursor = 0;
}

// This returns to ASI SETUP without touching Calibration.AsiZero.
void KeepAsiZero() {
  CurrentPage = ShowAsiSetupPage;
  ListCursor = 0;
}

// --- ALTITUDE ----------------------------------------------------------------------------

bool AltitudeOutputOn() {
  // This gates the protocol, resolution and encoder-test rows, so all three appear only while
  // SERIAL OUTPUT is not 0.
  return Settings.AltitudeSerialOutput != 0;
}

void FormatAltitudeFactor(char* text, size_t size) {
  // %+d always prints a sign. For example, a factor of -5 at 1200 ft reads "-5 1200ft", and 0
  // reads "+0".
  snprintf(text, size, "%+d %ldft", static_cast<int>(Calibration.AltitudeCalibration),
           static_cast<long>(PressureAltitudeFt));
}

// This is hooked only to SERIAL OUTPUT's change, and it hands the new choice to the shared port
// rule under the altitude member.
void TakeAltitudePort() {
  ApplySerialPortRule(SerialPortMember::AltitudeOutput, Settings.AltitudeSerialOutput);
}

void OpenEncoderWarning() {
  CurrentPage = ShowEncoderTestWarningPage;
}

// This table sits outside ShowAltitudeSetupPage so that BackToAltitudeSetup can look up the
// encoder-test row in the same table the page shows.
constexpr ListRow AltitudeRows[] = {
    ToggleRow("ALTITUDE UNIT: ", LIST_FIELD(Settings.AltitudeUnit), AltitudeUnitNames, 2),
    ToggleRow("PRESSURE UNIT: ", LIST_FIELD(Settings.PressureUnit), BaroUnitNames, 2),
    ToggleRow("EFIS DENSITY ALTITUDE: ", LIST_FIELD(Settings.DensityAltitudeDisplay), OffOnNames,
              2),
    StopRow("ALTITUDE CALIBRATION FACTOR: ", LIST_FIELD(Calibration.AltitudeCalibration), -126, 126)
        .FormatWith(FormatAltitudeFactor),
    CycleRow("SERIAL OUTPUT: ", LIST_FIELD(Settings.AltitudeSerialOutput), SerialOutputNames, 3)
        .OnChange(TakeAltitudePort),
    CycleRow("SERIAL PROTOCOL: ", LIST_FIELD(Settings.AltitudeSerialProtocol),
             AltitudeProtocolNames, 6)
        .ShownIf(AltitudeOutputOn),
    CycleRow("SERIAL RESOLUTION: ", LIST_FIELD(Settings.AltitudeSerialResolution),
             AltitudeResolutionNames, 4)
        .ShownIf(AltitudeOutputOn),
    ActionRow("TEST ALTITUDE ENCODER", OpenEncoderWarning).ShownIf(AltitudeOutputOn),
};

void BackToAltitudeSetup() {
  // Returning from either encoder page puts the cursor on the TEST ALTITUDE ENCODER row, not on
  // the first row, and clears EditMode first.
  ListCursor = ListRowOf(AltitudeRows, OpenEncoderWarning);
  EditMode = 0;
  CurrentPage = ShowAltitudeSetupPage;
}

// --- HORIZON -----------------------------------------------------------------------------

void CaptureSlipZero() {
  // Nothing is stored, and no done message appears, unless AhrsValid is exactly 1.
  if (AhrsValid != 1) return;
  // The slip reading at this moment becomes SlipZero. It goes into Settings, not into Calibration.
  Settings.SlipZero = Slip;
  PreviousPage = ShowHorizonSetupPage;
  CurrentPage = ShowMessageDonePage;
}

// --- VOLTS -------------------------------------------------------------------------------

void FormatVoltsFactor(char* text, size_t size) {
  // Volts is held in tenths, so a reading of 124 with a factor of 100 shows "100% 12.4V".
  snprintf(text, size, "%d%% %.1fV", static_cast<int>(Calibration.VoltsCalibration),
           static_cast<double>(Volts) * 0.1);
}

// --- OAT ---------------------------------------------------------------------------------

void OatLimits(int32_t& lo, int32_t& hi) {
  // OatUnit 1 gives limits of -58..302, and any other unit gives -50..150. The limits are read
  // each time they are needed, but stored values are not converted.
  lo = Settings.OatUnit == 1 ? -58 : -50;
  hi = Settings.OatUnit == 1 ? 302 : 150;
}

const char* OatUnitText() {
  return TempUnitText(Settings.OatUnit);
}

void FormatOatUnit(char* text, size_t size) {
  snprintf(text, size, "%s", OatUnitText());
}

void FormatOatFactor(char* text, size_t size) {
  // The factor always carries a sign, and the reading is OatCelsius whatever OatUnit is. For
  // example, +3 at 21 reads "+3 21".
  snprintf(text, size, "%+d %d", static_cast<int>(Calibration.OatCalibration),
           static_cast<int>(OatCelsius));
}

} // namespace

void AppendEngineTempUnit(char* text) {
  // strcat appends after the terminating zero of text, so text must already be a terminated string
  // with room left for the unit text.
  strcat(text, TempUnitText(Settings.TemperatureUnit));
}

void AppendOatUnit(char* text) {
  strcat(text, TempUnitText(Settings.OatUnit));
}

void ShowVsiSetupPage() {
  // Both ways off the page are given OnCalibrationChanged, so a VSI factor changed here is handed
  // on whichever key leaves.
  static const ListPage page = {.group = "EFIS SETUP",
                                .title = "VSI SETUP",
                                .tilePage = ShowVsiSetupPage,
                                .onExit = OnCalibrationChanged,
                                .onBack = OnCalibrationChanged};
  // VSI SCALE has no name table because FormatVsiScale picks the text from both VsiUnit and
  // VsiScale.
  static constexpr ListRow rows[] = {
      ToggleRow("VSI UNIT: ", LIST_FIELD(Settings.VsiUnit), VsiUnitNames, 2),
      CycleRow("VSI SCALE: ", LIST_FIELD(Settings.VsiScale), nullptr, 3).FormatWith(FormatVsiScale),
      StopRow("VSI CALIBRATION FACTOR: ", LIST_FIELD(Calibration.VsiCalibration), 50, 150)
          .Format("%d%%"),
  };
  RunListPage(page, rows);
}

void ShowAsiSetupPage() {
  static const ListPage page = {.group = "EFIS SETUP",
                                .title = "ASI SETUP",
                                .tilePage = ShowAsiSetupPage,
                                .stepMin = 1,
                                .stepMax = 10,
                                .onExit = OnCalibrationChanged,
                                .onBack = OnCalibrationChanged};
  // Vs0 <= Vs1 <= Vfe <= Vno <= Vne <= AsiSpan: each speed wraps between its neighbours.
  static constexpr ListRow rows[] = {
      ActionRow("ZERO ASI SENSOR", OpenZeroAsi),
      CycleRow("ASI UNIT: ", LIST_FIELD(Settings.SpeedUnit), SpeedUnitNames, 3),
      CycleRow("ASI FILTER: ", LIST_FIELD(Settings.AsiFilter), FilterSpeedNames, 3),
      WrapRow("ASI SPAN (TAPE&DIAL): ", LIST_FIELD(Settings.AsiSpan), 10, 450)
          .Stepped()
          .Format("%u")
          .UnitWith(SpeedUnitText),
      WrapRow("ASI IN VIEW (TAPE): ", LIST_FIELD(Settings.AsiInView), 10, 100)
          .Stepped()
          .Format("%d%%"),
      ChainRow("Vne (NEVER EXCEED SPEED): ", LIST_FIELD(Settings.Vne), LIST_FIELD(Settings.Vno),
               LIST_FIELD(Settings.AsiSpan))
          .Stepped()
          .Format("%u")
          .UnitWith(SpeedUnitText),
      ChainRow("Vno (MAX MANEUVERING SPEED): ", LIST_FIELD(Settings.Vno), LIST_FIELD(Settings.Vfe),
               LIST_FIELD(Settings.Vne))
          .Stepped()
          .Format("%u")
          .UnitWith(SpeedUnitText),
      ChainRow("Vfe (MAX FLAP SPEED): ", LIST_FIELD(Settings.Vfe), LIST_FIELD(Settings.Vs1),
               LIST_FIELD(Settings.Vno))
          .Stepped()
          .Format("%u")
          .UnitWith(SpeedUnitText),
      ChainRow("Vs1 (MIN SAFE SPEED, NORMAL): ", LIST_FIELD(Settings.Vs1), LIST_FIELD(Settings.Vs0),
               LIST_FIELD(Settings.Vfe))
          .Stepped()
          .Format("%u")
          .UnitWith(SpeedUnitText),
      ChainRow("Vs0 (MIN SAFE SPEED, LANDING): ", LIST_FIELD(Settings.Vs0), 10, 0)
          .UpperFrom(LIST_FIELD(Settings.Vs1))
          .Stepped()
          .Format("%u")
          .UnitWith(SpeedUnitText),
      ToggleRow("Vs ALARM: ", LIST_FIELD(Settings.VsAlarmOn), OffOnNames, 2),
      ToggleRow("Vne ALARM: ", LIST_FIELD(Settings.VneAlarmOn), OffOnNames, 2),
      StopRow("ASI CALIBRATION FACTOR: ", LIST_FIELD(Calibration.AsiCalibration), 50, 150)
          .FormatWith(FormatAsiFactor),
  };
  RunListPage(page, rows);
}

void ShowZeroAsiPage() {
  // ZeroAsi and KeepAsiZero are the two outcomes, and both reset ListCursor to 0 on the way out.
  static const ConfirmPage page = {"ASI SETUP",
                                   "ZERO ASI",
                                   {"ARE YOU SURE YOU WANT TO", "ZERO THE ASI SENSOR"},
                                   ZeroAsi,
                                   KeepAsiZero};
  RunConfirmPage(page);
}

void ShowAltitudeSetupPage() {
  static const ListPage page = {.group = "EFIS SETUP",
                                .title = "ALTITUDE SETUP",
                                .tilePage = ShowAltitudeSetupPage,
                                .onExit = OnCalibrationChanged,
                                .onBack = OnCalibrationChanged};
  // This uses the namespace-scope AltitudeRows table that BackToAltitudeSetup searches.
  RunListPage(page, AltitudeRows);
}

void ShowEncoderTestWarningPage() {
  DrawPageHeader("ALTITUDE SETUP", "ALTITUDE ENCODER TEST");
  DrawText(240, 80, "WARNING", 20, 0, ColourRed);
  DrawText(240, 140, "THE ALTITUDE TEST FUNCTION IS", 10, 0, ColourWhite);
  DrawText(240, 160, "ONLY TO BE USED WHEN NOT IN", 10, 0, ColourWhite);
  DrawText(240, 180, "FLIGHT", 10, 0, ColourWhite);
  DrawSoftKeyBar(1);
  // Exit and back return through BackToAltitudeSetup. Only a push goes on to the test, starting at
  // -1000, the first value in the ring.
  switch (TakeExitBackKey(BackToAltitudeSetup)) {
  case KeyPush:
    EncoderTestAltitude = -1000;
    CurrentPage = ShowEncoderTestPage;
    break;
  default:
    break;
  }
}

void ShowEncoderTestPage() {
  DrawPageHeader("ALTITUDE SETUP", "ALTITUDE ENCODER TEST");
  DrawText(240, 80, "USE THE ROTARY CONTROL", 10, 0, ColourWhite);
  DrawText(240, 100, "TO ADJUST THE TEST ALTITUDE", 10, 0, ColourWhite);
  // 16 bytes hold the longest value, "-1000ft" (7 characters), with room to spare.
  char text[16];
  snprintf(text, sizeof text, "%ldft", static_cast<long>(EncoderTestAltitude));
  DrawText(240, 140, text, 20, 0, ColourRed);
  DrawSoftKeyBar(1);
  // The key is kept because the plus and minus cases below both need it to choose the direction.
  const uint8_t key = TakeExitBackKey(BackToAltitudeSetup);
  switch (key) {
  case KeyPlus:
  case KeyMinus:
    // A value outside the ring stays as it is.
    for (int i = 0; i < EncoderTestRingSize; ++i) {
      if (EncoderTestRing[i] != EncoderTestAltitude) continue;
      // Adding the ring size before subtracting keeps the index from going negative. Plus at 30800
      // (index 9) gives (9+1)%10 = 0, which is -1000. Minus at -1000 (index 0) gives (0+10-1)%10 =
      // 9, which is 30800.
      const int next = key == KeyPlus ? (i + 1) % EncoderTestRingSize
                                      : (i + EncoderTestRingSize - 1) % EncoderTestRingSize;
      EncoderTestAltitude = EncoderTestRing[next];
      // Stopping at the first match moves the altitude exactly one step for each key.
      break;
    }
    break;
  default:
    break;
  }
}

void ShowHorizonSetupPage() {
  static const ListPage page = {.title = "HORIZON SETUP", .tilePage = ShowHorizonSetupPage};
  // Every row writes to Settings and none to Calibration, so this page is given no onExit or
  // onBack hook.
  static constexpr ListRow rows[] = {
      ToggleRow("SLIP/SKID BALL DISPLAY: ", LIST_FIELD(Settings.SlipBallDisplay), OffOnNames, 2),
      ActionRow("SLIP/SKID ZERO", CaptureSlipZero),
      ToggleRow("SLIP/SKID SENSITIVITY: ", LIST_FIELD(Settings.SlipSensitivity), LowHighNames, 2),
      ToggleRow("TURN RATE INDICATOR: ", LIST_FIELD(Settings.TurnRateIndicator), OffOnNames, 2),
      ToggleRow("BANK INDICATOR: ", LIST_FIELD(Settings.BankIndicator), OffOnNames, 2),
      ToggleRow("BANK INDICATOR TYPE: ", LIST_FIELD(Settings.BankIndicatorType),
                BankIndicatorTypeNames, 2),
      ToggleRow("PITCH MARKERS: ", LIST_FIELD(Settings.PitchMarkers), OffOnNames, 2),
      ToggleRow("GROUND COLOR: ", LIST_FIELD(Settings.GroundColor), GroundColorNames, 2),
      CycleRow("ATTITUDE SOURCE: ", LIST_FIELD(Settings.AttitudeSource), AttitudeSourceNames, 3),
  };
  RunListPage(page, rows);
}

void ShowVoltsSetupPage() {
  // As on ASI and OAT SETUP, stepMin and stepMax are set here for the page's Stepped rows.
  static const ListPage page = {.group = "EFIS SETUP",
                                .title = "VOLTS SETUP",
                                .tilePage = ShowVoltsSetupPage,
                                .stepMin = 1,
                                .stepMax = 10,
                                .onExit = OnCalibrationChanged,
                                .onBack = OnCalibrationChanged};
  // Volts in tenths: 80..300 is 8.0..30.0 V.
  static constexpr ListRow rows[] = {
      ToggleRow("EFIS VOLTS DISPLAY: ", LIST_FIELD(Settings.VoltsDisplay), OffOnNames, 2),
      WrapRow("DISPLAY MAX: ", LIST_FIELD(Settings.VoltsDisplayMax), 80, 300)
          .Stepped(1, StepStyle::Tenths)
          .Tenths("%.1fV"),
      WrapRow("DISPLAY MIN: ", LIST_FIELD(Settings.VoltsDisplayMin), 80, 300)
          .Stepped(1, StepStyle::Tenths)
          .Tenths("%.1fV"),
      ToggleRow("HIGH ALARM: ", LIST_FIELD(Settings.VoltsHighAlarmOn), OffOnNames, 2),
      WrapRow("HIGH ALARM: ", LIST_FIELD(Settings.VoltsHighAlarm), 80, 300)
          .Stepped(1, StepStyle::Tenths)
          .Tenths("%.1fV"),
      WrapRow("HIGH CAUTION: ", LIST_FIELD(Settings.VoltsHighCaution), 80, 300)
          .Stepped(1, StepStyle::Tenths)
          .Tenths("%.1fV"),
      WrapRow("LOW CAUTION: ", LIST_FIELD(Settings.VoltsLowCaution), 80, 300)
          .Stepped(1, StepStyle::Tenths)
          .Tenths("%.1fV"),
      ToggleRow("LOW ALARM: ", LIST_FIELD(Settings.VoltsLowAlarmOn), OffOnNames, 2),
      WrapRow("LOW ALARM: ", LIST_FIELD(Settings.VoltsLowAlarm), 80, 300)
          .Stepped(1, StepStyle::Tenths)
          .Tenths("%.1fV"),
      StopRow("VOLTS CALIBRATION FACTOR: ", LIST_FIELD(Calibration.VoltsCalibration), 50, 150)
          .FormatWith(FormatVoltsFactor),
  };
  RunListPage(page, rows);
}

void ShowOatSetupPage() {
  // The four temperature rows take their range from OatLimits rather than from their 0, 0 bounds.
  static const ListPage page = {.group = "EFIS SETUP",
                                .title = "OAT SETUP",
                                .tilePage = ShowOatSetupPage,
                                .stepMin = 1,
                                .stepMax = 10,
                                .onExit = OnCalibrationChanged,
                                .onBack = OnCalibrationChanged};
  // The limits follow the unit; changing the unit converts no stored value.
  static constexpr ListRow rows[] = {
      ToggleRow("EFIS OAT DISPLAY: ", LIST_FIELD(Settings.OatDisplay), OffOnNames, 2),
      ToggleRow("OAT TEMPERATURE UNIT: ", LIST_FIELD(Settings.OatUnit), nullptr, 0)
          .FormatWith(FormatOatUnit),
      WrapRow("DISPLAY MAX: ", LIST_FIELD(Settings.OatDisplayMax), 0, 0)
          .Limits(OatLimits)
          .Stepped()
          .UnitWith(OatUnitText),
      WrapRow("DISPLAY MIN: ", LIST_FIELD(Settings.OatDisplayMin), 0, 0)
          .Limits(OatLimits)
          .Stepped()
          .UnitWith(OatUnitText),
      ToggleRow("HIGH ALARM: ", LIST_FIELD(Settings.OatHighAlarmOn), OffOnNames, 2),
      WrapRow("HIGH ALARM: ", LIST_FIELD(Settings.OatHighAlarm), 0, 0)
          .Limits(OatLimits)
          .Stepped()
          .UnitWith(OatUnitText),
      ToggleRow("LOW ALARM: ", LIST_FIELD(Settings.OatLowAlarmOn), OffOnNames, 2),
      WrapRow("LOW ALARM: ", LIST_FIELD(Settings.OatLowAlarm), 0, 0)
          .Limits(OatLimits)
          .Stepped()
          .UnitWith(OatUnitText),
      StopRow("OAT CALIBRATION FACTOR: ", LIST_FIELD(Calibration.OatCalibration), -20, 20)
          .FormatWith(FormatOatFactor),
  };
  RunListPage(page, rows);
}
