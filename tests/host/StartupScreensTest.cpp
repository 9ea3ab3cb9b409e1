// The start-up screens as the host shows them: the keys that end them and the frames
// presented before the first pass; what power-on reads from the bars.
#include "instrument/RawInputs.h"
#include "support/HostFixture.h"

namespace {

TEST_F(StartupScreens, AKeyEndsOnlyTheScreenShowingAndIsNotPresented) {
  RunToFirstPass([&](long n) {
    if (n == 10) core.KeyClick(3);
  });
  // The splash ended after its 10th frame; the boxes ran their full counts.
  EXPECT_EQ(presentedBeforeFirstPass, 10 + MaintenanceBoxFrames + AirframeBoxFrames);
  EXPECT_EQ(PendingKey, 0); // discarded before the loop
}

TEST_F(StartupScreens, KeysOnEveryScreenLeadToTheFirstPassAfterThreeFrames) {
  PowerOnAndRun(1);
  EXPECT_EQ(host.presented, 4); // one frame per screen, then the first pass
  EXPECT_EQ(host.lampSets, 1);
}

TEST_F(StartupScreens, PowerOnReadsItsBarsAndOnlyThose) {
  core.ScrollBarChange(38, 100); // the CJC bar reaches the firmware only when moved
  CjcRaw = 7;
  AltitudeRaw = AirspeedRaw = VoltsRaw = OatRaw = Rpm1Raw = 0;
  // Positions set without their handlers, as a bar at a design position is.
  core.ScrollBarChange(8, 1234);
  core.ScrollBarChange(10, 2000);
  core.ScrollBarChange(11, 2457);
  AirspeedRaw = VoltsRaw = OatRaw = 0;
  core.ScrollBarChange(39, -45000);
  core.ScrollBarChange(40, 12345);
  host.labels.clear();
  PowerOnAndRun(1);
  EXPECT_EQ(AltitudeRaw, 3218); // the design position
  EXPECT_EQ(AirspeedRaw, 1234);
  EXPECT_EQ(VoltsRaw, 2000);
  EXPECT_EQ(OatRaw, 2457);
  EXPECT_EQ(Rpm1Raw, 31000);
  EXPECT_EQ(CjcRaw, 7);
  EXPECT_EQ(host.labels[48], "31000");
  EXPECT_EQ(host.labels[79], "-450000000");
  EXPECT_EQ(host.labels[80], "123450000");
  EXPECT_EQ(host.labels.count(75), 0u);
}

} // namespace
