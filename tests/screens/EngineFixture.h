// A zeroed frame with factory settings and quiet engine measurements, for tests that
// drive the engine monitor's drawing functions directly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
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
#include "instrument/TimeBaseCounters.h"
#include "screens/BarGauge.h"
#include "support/FrameFixture.h"

class EngineScreenTest : public FrameFixture {
protected:
  void SetUp() override {
    ResetFirmware();
    FrameFixture::SetUp();
    SetFactoryDefaults();
    FuelSystemType = 0;
    HobbsHours = MaintenanceHours = AirframeHours = 1;
    EngineUnitPresent = 1;
    HomeScreenIndex = 5;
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
