// A zeroed frame with factory settings and quiet engine measurements, for tests that
// drive the engine monitor's drawing functions directly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "composition/HomePage.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/AirData.h"
#include "instrument/AnalogInputs.h"
#include "instrument/Engine.h"
#include "instrument/FlightRecord.h"
#include "instrument/Fuel.h"
#include "instrument/MinMax.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/TimeBase.h"
#include "screens/BarGauge.h"
#include "support/FrameFixture.h"

class EngineScreenTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetFactoryDefaults();
    Volts = 0, Oat = 0, Map = 0, Rpm1 = Rpm1Percent = Rpm2 = Rpm2Percent = 0;
    for (int k = 0; k < 12; ++k) EgtCht[k] = EgtDelta[k] = EgtPeakOrder[k] = 0;
    MinMax = {};
    LeanMode = CruiseMode = 0;
    for (int k = 0; k < 4; ++k)
      AnalogPressure[k] = AnalogTemperature[k] = AnalogCurrentTenths[k] = AnalogCurrentAmps[k] = 0;
    FuelPressure = CurrentTenths = CurrentAmps = 0;
    FuelSystemType = 0;
    Tank1SenderFault = Tank2SenderFault = 0;
    Tank1Level = Tank2Level = 0;
    FuelFlow1 = FuelFlow2 = 0;
    FuelRange = FuelEndurance = 0;
    Flight = {};
    FlightRunning = 0;
    BlinkPhase = 0;
    EngineBarGroup = EgtScanChannel = ChtScanChannel = 0;
    SlowBlink = 0;
    TimerValue = 0;
    HobbsHours = MaintenanceHours = AirframeHours = 1;
    HobbsHundredths = MaintenanceMinutes = AirframeMinutes = 0;
    EngineUnitPresent = 1;
    HomeScreenIndex = 5;
    BarGauge = {};
  }

  // Every pixel that draw lights shows in this frame with the same colour.
  ::testing::AssertionResult Shows(const std::function<void()>& draw) {
    const std::vector<uint8_t> reference = Reference(draw);
    for (int offset = 0; offset < ScreenBytes; ++offset) {
      if (reference[offset] != 0 && Frame()[offset] != reference[offset])
        return ::testing::AssertionFailure()
               << "pixel (" << offset % ScreenWidth << ", " << offset / ScreenWidth << ") is "
               << int(Frame()[offset]) << ", expected " << int(reference[offset]);
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult ShowsText(int x, int y, const char* text, int size, int align,
                                       uint8_t colour) {
    return Shows([=] { DrawText(x, y, text, size, align, colour); });
  }
  ::testing::AssertionResult ShowsLabel(int x, int y, const char* text, int align) {
    return ShowsText(x, y, text, 8, align, ColourLightGrey);
  }
  // The columns DrawText gives the text: TextLeftX and TextEndX.
  std::pair<int, int> Extent(int x, int y, const char* text, int size, int align) {
    Reference([=] { DrawText(x, y, text, size, align, ColourWhite); });
    return {TextLeftX, TextEndX};
  }
  // The text drawn over a filled box from its extent's left minus pad to its end, as the
  // limit highlight draws it.
  ::testing::AssertionResult ShowsBoxedText(int x, int y, const char* text, int size, int align,
                                            uint8_t box, uint8_t ink, int top, int bottom,
                                            int pad = 2) {
    const std::pair<int, int> extent = Extent(x, y, text, size, align);
    const int left = extent.first, end = extent.second;
    const std::vector<uint8_t> reference = Reference([=] {
      FillRect(left - pad, top, end, bottom, box);
      DrawText(x, y, text, size, align, ink);
    });
    return RegionMatches(reference, left - pad, top, end, bottom);
  }
};
