// GOTO and a route flown, from power-on, as scripts of the headless driver on card folders
// made in the test.
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "composition/ResetFirmware.h"
#include "display/Page.h"
#include "instrument/Alarms.h"
#include "instrument/NavigationMaths.h"
#include "navigation/ActiveRoute.h"
#include "support/InstrumentFixture.h"
#include "support/ScriptRunner.h"

namespace {

class NavigationScript : public ScriptTest {
protected:
  NavigationScript() {
    ResetFirmware();
    MainLoopStop = 0;
  }
  std::string Run(const std::string& text) { return runner.RunToError(text); }
  // Power-on past the start-up screens at a position, then a pass on the home page.
  static std::string PowerOnAt(int latitude, int longitude) {
    return QuietBarsScript() + "bar 39 " + std::to_string(latitude) + "\nbar 40 " +
           std::to_string(longitude) + "\n" + script::PowerOn() + script::Frames(2);
  }
};

TEST_F(NavigationScript, GotoTheNearestAirportGivesItsBearingAndDistance) {
  const auto near = Waypoint(47.2, 8.4, "NEAR", 1), far = Waypoint(48, 9, "FAR", 1);
  card.Write("NAVIDATA.NVB", BuildNavDatabase({far, near}));
  EXPECT_EQ(Run(PowerOnAt(47000, 8000) + "key 2\nframes 1\nkey 6\nframes 3\n"), "");
  EXPECT_EQ(NavActive, 1);
  EXPECT_STREQ(TargetName, "NEAR");
  EXPECT_FLOAT_EQ(TargetLat, static_cast<float>(near.Latitude) / 180000.0f);
  EXPECT_FLOAT_EQ(LegStartLat, 47.0f);
  EXPECT_EQ(TargetDistance, TruncateKm(ComputeGreatCircleKm(47, 8, TargetLat, TargetLon)));
  EXPECT_GT(TargetDistance, 30u);
  EXPECT_LT(TargetDistance, 40u);
  EXPECT_EQ(TargetBearing, ComputeInitialBearing(47, 8, TargetLat, TargetLon));
  EXPECT_EQ(AcknowledgedAlarms & AlarmWaypointReached, 0u);
}

TEST_F(NavigationScript, StartRouteForwardAndReverse) {
  card.Write("HOP.RUX", RecordBytes({Waypoint(47.1, 8, "FIRST"), Waypoint(47.2, 8, "MID"),
                                     Waypoint(47.3, 8, "LAST")}));
  // Soft key 3: the chooser (one pass), START ROUTE, reverse, push.
  EXPECT_EQ(Run(PowerOnAt(47000, 8000) + "key 3\nframes 2\nkey 6\nframes 1\nkey 7\nframes 1\n"
                                         "key 6\nframes 2\n"),
            "");
  EXPECT_EQ(RouteActive, 1);
  EXPECT_STREQ(ActiveRoutePath, "SDCARD\\HOP.RUX");
  EXPECT_EQ(ActiveLeg, 2u);
  EXPECT_STREQ(TargetName, "LAST");
  // Power-on ends the route; forward then starts at the first waypoint.
  EXPECT_EQ(Run(PowerOnAt(47000, 8000) + "key 3\nframes 2\nkey 6\nframes 1\nkey 6\nframes 2\n"),
            "");
  EXPECT_EQ(ActiveLeg, 0u);
  EXPECT_STREQ(TargetName, "FIRST");
}

} // namespace
