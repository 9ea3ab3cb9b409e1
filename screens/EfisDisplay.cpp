// The flight display: one sequence, placed by its layout (full width or split). Nothing clears the
// frame first: the attitude indicator (or the grey fill without an attitude source) paints every
// pixel.
#include "screens/EfisDisplay.h"

#include <cstdint>

#include "display/PaletteColours.h"
#include "display/Primitives.h"
#include "instrument/AirData.h"
#include "instrument/Autopilot.h"
#include "instrument/DeviceLinks.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "screens/AirspeedTape.h"
#include "screens/AltitudeTape.h"
#include "screens/AttitudeIndicator.h"
#include "screens/EfisOverlays.h"
#include "screens/EfisValueBoxes.h"
#include "screens/EngineDisplay.h"
#include "screens/GpsFixTag.h"
#include "screens/HeadingTape.h"
#include "screens/Hsi.h"

namespace {

void DrawAttitude(const EfisLayout& l) {
  const TSettingsRecord& s = Settings;
  if (s.AttitudeSource < 2) {
    DrawHorizon(l.cx, l.horizonXMax);
    if (s.PitchMarkers == 1) DrawPitchLadder(l.cx);
    if (s.BankIndicator == 1) {
      if (s.BankIndicatorType == 0)
        DrawBankScaleFixed(l.cx);
      else
        DrawBankScaleMoving(l.cx);
    }
    if (s.AttitudeSource == 1) DrawNoAttitudeLabel(l.cx);
    DrawAircraftReference(l.cx);
    if (s.SlipBallDisplay == 1 && (s.AttitudeSource == 0 || AhrsUnitType != 0)) DrawSlipBall(l.cx);
    if (s.TurnRateIndicator == 1) DrawTurnRateBar(l.cx, 35);
  } else {
    FillScreen(ColourDarkGrey);
    if (s.SlipBallDisplay == 1 && AhrsUnitType != 0) DrawSlipBall(l.cx);
  }
}

void DrawEfis(const EfisLayout& l) {
  const TSettingsRecord& s = Settings;
  ClipRight = l.clipRight;
  DrawAttitude(l);
  if (s.CompassDisplay != 0)
    DrawHeadingTape(l.cx, l.tapeXStart, l.tapeXEnd, l.tapeDivisor, l.tapeHalfSpan);

  DrawAltitudeTape(l.altitudeTape, l.tapes);
  DrawBaroBox(l.baroBox);
  if (s.DensityAltitudeDisplay == 1) DrawDensityAltitude(l.densityAltitude);
  DrawVsiScale(l.vsi);
  DrawAirspeedTape(l.tapes);
  DrawEfisTasBox();
  if (s.GForceDisplay == 1 && s.AttitudeSource == 0) DrawGLoad(l.gLoad);
  DrawGroundSpeedBox();
  DrawEfisTimePanel();
  if (s.VoltsDisplay == 1) DrawVoltsBox(56, 82);
  if (s.OatDisplay == 1) DrawOatBox(56, 62);
  DrawGpsFixTag(56, 44);
  if (s.WindDisplay == 1) {
    DrawWindSpeed(l.windX, l.windY);
    DrawWindArrow(l.arrowX, l.arrowY, l.arrowSize);
  }

  if (l.split) FillRect(340, 0, 479, 271, ColourBlack);

  if (NavActive == 1) DrawCourseDeviation(l.cx);
  if (s.CoMonitor != 0) DrawCoLevel(l.coLevel);
  if (s.TransponderType != 0) DrawTransponderBox();
  if ((s.BankServoInstalled != 0 || s.PitchServoInstalled != 0) && AutopilotEngaged == 1)
    DrawAutopilotFlag();
  DrawAttitudeWarnings(l.cx);
}

} // namespace

void DrawEfisDisplay(const EfisLayout& layout) {
  DrawEfis(layout);
}

void DrawEfisEmsScreen(const EfisLayout& layout) {
  DrawEfis(layout);
  DrawEmsColumn();
}

void DrawEfisHsiScreen(const EfisLayout& layout) {
  DrawEfis(layout);
  DrawHsi(410, 80);
  DrawNavPanel(410, 150);
}
