// A zeroed frame, factory settings and a quiet aircraft for one test of the flight
// screens: level flight, valid attitude and compass, no GPS, no destination.
#pragma once

#include "support/FrameFixture.h"

#include <cstring>

#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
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
#include "instrument/TimeBaseCounters.h"
#include "screens/AttitudeIndicator.h"
#include "screens/EfisOverlays.h"

class FlightFixture : public FrameFixture {
protected:
  void SetUp() override {
    ResetFirmware();
    FrameFixture::SetUp();
    SetFactoryDefaults();
    AllocateRasterPoints();
    AhrsValid = CompassValid = 1;
    OatCelsius = Oat = 15;
    GForce = 10;
    Volts = 130;
    PowerOnAirData();
    std::memset(&LocalClock, 0, sizeof LocalClock);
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
  ::testing::AssertionResult ShowsLit(const std::function<void()>& draw) { return Shows(draw); }
  // The kit's drawing alone matches the frame over the region.
  ::testing::AssertionResult ShowsDrawing(const std::function<void()>& draw, int x0, int y0, int x1,
                                          int y1) {
    return RegionMatches(Reference(draw), x0, y0, x1, y1);
  }
};
