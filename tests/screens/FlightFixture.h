// A zeroed frame, factory settings and a quiet aircraft for one test of the flight
// screens: level flight, valid attitude and compass, no GPS, no destination.
#pragma once

#include "support/FrameFixture.h"

#include <cstring>

#include "composition/HomePage.h"
#include "display/Primitives.h"
#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/Autopilot.h"
#include "instrument/Bugs.h"
#include "instrument/DeviceLinks.h"
#include "instrument/FlightRecord.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBase.h"
#include "screens/AttitudeIndicator.h"
#include "screens/EfisOverlays.h"

class FlightFixture : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetFactoryDefaults();
    AllocateRasterPoints();
    Pitch = Bank = Slip = TurnRate = 0;
    AhrsValid = CompassValid = 1;
    AhrsUnitType = AttitudeExceeded = AutopilotEngaged = 0;
    MagneticHeading = TrueHeading = 0;
    PowerOnBugs();
    Airspeed = TrueAirspeed = 0;
    Altitude = DensityAltitude = 0;
    OatCelsius = Oat = 15;
    VerticalSpeed = VerticalSpeedFpm = 0;
    GForce = 10;
    Volts = 130;
    PowerOnAirData();
    ClearAlarmSets();
    FlightRunning = 0;
    BlinkPhase = 0;
    TimerShown = 0;
    TimerValue = 0;
    CoPpm = 0;
    CoLinkOk = TransponderLinkOk = TransponderReply = 0;
    PowerOnTransponder();
    PowerOnHomePage();
    WindSpeed = 0;
    std::memset(&Gps, 0, sizeof Gps);
    PowerOnGps();
    ResetNavigationTarget();
    TargetBearing = TargetCourse = 0;
    TargetDistance = 0;
    CrossTrack = 0;
    std::memset(TargetName, 0, sizeof TargetName);
    std::memset(&LocalClock, 0, sizeof LocalClock);
    ClipRight = 480;
  }

  // Every pixel of the rectangle has the colour.
  ::testing::AssertionResult AllColour(uint8_t colour, int x0, int y0, int x1, int y1) const {
    const int expected = (x1 - x0 + 1) * (y1 - y0 + 1);
    const int found = CountColour(colour, x0, y0, x1, y1);
    if (found == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << found << " of " << expected << " pixels in (" << x0 << ", " << y0 << ")..(" << x1
           << ", " << y1 << ") have colour " << int(colour);
  }
  // Every pixel that `draw` lights on a zeroed frame shows in this frame in its colour.
  ::testing::AssertionResult ShowsLit(const std::function<void()>& draw) {
    const auto reference = Reference(draw);
    int lit = 0;
    for (int i = 0; i < ScreenBytes; ++i) {
      if (reference[i] == 0) continue;
      ++lit;
      if (Frame()[i] != reference[i])
        return ::testing::AssertionFailure()
               << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") is "
               << int(Frame()[i]) << ", expected " << int(reference[i]);
    }
    if (lit == 0) return ::testing::AssertionFailure() << "the reference draws nothing";
    return ::testing::AssertionSuccess();
  }
  // The kit's drawing alone matches the frame over the region.
  ::testing::AssertionResult ShowsDrawing(const std::function<void()>& draw, int x0, int y0, int x1,
                                          int y1) {
    return RegionMatches(Reference(draw), x0, y0, x1, y1);
  }
};
