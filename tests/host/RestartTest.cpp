// "&On" while the instrument runs or shows its start-up screens powers it on again inside
// the running loop; of a stop and such a click in one message pump, the later one holds.
#include "support/HostFixture.h"
#include "support/ParamNames.h"

namespace {

struct RestartCase {
  const char* name;
  bool running;          // clicked after a pass (else during the first start-up screen)
  bool stopAfterClick;   // "&Off" after "&On" in the same pump (else before it)
  long passesAfterClick; // passes of the loop after the restart's power-on
  long presented;        // frames presented in all
};

// Start-up screens end on a key each (3 frames); the test stops the loop at 2 passes after
// the restart when nothing else does.
const RestartCase RestartCases[] = {
    {"RunningOffAfterOn", true, true, 0, 3 + 2 + 3},
    {"RunningOffBeforeOn", true, false, 2, 3 + 2 + 3 + 2},
    {"StartupOffAfterOn", false, true, 0, 1 + 3},
    {"StartupOffBeforeOn", false, false, 2, 1 + 3 + 2},
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

class Restart : public HostTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, TheLaterOfStopAndClickHoldsAndPowerOnRunsAgain) {
  const RestartCase& c = GetParam();
  StartupKeys startup(host, core);
  bool clicked = false;
  long passesAtClick = 0;
  bool runaway = false;
  host.onPump = [&](long pump) {
    const bool afterPass = startup();
    if (!clicked && (c.running ? afterPass && host.lampSets == 2 : pump == 1)) {
      clicked = true;
      passesAtClick = host.lampSets;
      Settings.CompassFilter = 0; // power-on gives it back its default
      if (!c.stopAfterClick) core.RequestStop();
      core.Button1Click(); // returns at once: the running loop powers on again
      if (c.stopAfterClick) core.RequestStop();
    }
    if (clicked && host.lampSets - passesAtClick >= 2) core.RequestStop();
    // A lost stop would leave the loop running for ever; end it and fail below.
    if (pump > 100) {
      runaway = true;
      core.RequestStop();
    }
  };
  core.Button1Click();
  EXPECT_FALSE(runaway);
  EXPECT_FALSE(core.Running());
  EXPECT_EQ(Settings.CompassFilter, 3);
  EXPECT_EQ(host.lampSets - passesAtClick, c.passesAfterClick);
  EXPECT_EQ(host.presented, c.presented);
}

INSTANTIATE_TEST_SUITE_P(Orders, Restart, ::testing::ValuesIn(RestartCases), PrintedName());

} // namespace
