// The engine and VFR screens draw without allocating: every allocation of this test
// program is counted (support/AllocationCounter.h), and drawing the engine compositions
// and the VFR layouts in every mode adds none.
#include "instrument/NavigationMaths.h"
#include "screens/EngineDisplay.h"
#include "screens/VfrDisplay.h"
#include "support/AllocationCounter.h"
#include "tests/screens/EngineFixture.h"

namespace {

using EngineAllocation = EngineScreenTest;

// This proves that the counter moves at all, so an unchanged count in the tests below means no
// allocation took place. The volatile pointer keeps the compiler from removing the new and delete
// pair.
TEST_F(EngineAllocation, CounterSeesAllocations) {
  const long before = AllocationCount();
  int* volatile p = new int(1);
  delete p;
  EXPECT_GT(AllocationCount(), before);
}

TEST_F(EngineAllocation, EnginePageAndColumnAllocateNothing) {
  Settings.EgtChannels = 4, Settings.ChtChannels = 4;
  for (int k = 0; k < 4; ++k) Settings.AnalogFunction[k] = static_cast<uint8_t>(1 + k % 3);
  Settings.CurrentDisplay = 1;
  // The count is taken after the settings are written, so only the drawing calls are measured. The
  // loop covers 16 fuel system types, two RPM2 modes, and lean mode, cruise mode and blink phase
  // varied with the type.
  const long before = AllocationCount();
  for (uint8_t type = 0; type < 16; ++type) {
    FuelSystemType = type;
    for (uint8_t rpm2 : {0, 2}) {
      Settings.Rpm2DisplayMode = rpm2;
      LeanMode = type % 3 == 1, CruiseMode = type % 3 == 2;
      BlinkPhase = type % 2;
      DrawEmsDisplay();
      DrawEmsColumn();
    }
  }
  EXPECT_EQ(AllocationCount(), before);
}

using VfrAllocation = EngineScreenTest;

TEST_F(VfrAllocation, VfrScreensAllocateNothing) {
  Settings.CoMonitor = 1;
  Settings.WindDisplay = 1;
  // The loop covers four home panel modes with navigation on and off, drawing both VFR layouts and
  // the engine column on each pass.
  const long before = AllocationCount();
  for (uint8_t mode = 0; mode < 4; ++mode) {
    for (uint8_t nav : {0, 1}) {
      HomeInfoPanelMode = mode;
      Settings.NavGForceDisplay = nav;
      NavActive = nav;
      BlinkPhase = mode % 2;
      FuelSystemType = nav == 0 ? 0 : 2;
      DrawVfrDisplay(VfrFullLayout);
      DrawVfrDisplayNarrow(VfrNarrowLayout);
      DrawEmsColumn();
    }
  }
  EXPECT_EQ(AllocationCount(), before);
  // This sets NavActive and HomeInfoPanelMode back to 0 after the loop has left them at 1 and 3.
  NavActive = 0, HomeInfoPanelMode = 0;
}

} // namespace
