/*
 * Builds a fresh host core for each test with firmware state reset. PowerOn takes it through its
 * start-up screens with the sensor bars at quiet positions, and the test then drives it by whole
 * passes and key clicks.
 */
#include "support/InstrumentFixture.h"

#include <cstring>

#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
#include "display/Page.h"
#include "instrument/Measurements.h"
#include "screens/AlarmOverlay.h"

InstrumentTest::InstrumentTest() : core(host) {
  // Much of the firmware outlives power-on; every test starts from a fresh program's.
  ResetFirmware();
  core.FormCreate();
  // Firmware that waits for a countdown lets the time base run one tick per wait.
  host.onWait = [this] { core.Timer1Timer(); };
}

InstrumentTest::~InstrumentTest() {
  core.FormDestroy();
}

const QuietBar QuietBars[7] = {{10, 1600}, {11, 2457}, {33, 1700}, {25, 200},
                               {26, 300},  {27, 200},  {43, 1500}};

void MoveBarsToQuietPositions(HostCore& core) {
  for (const QuietBar& q : QuietBars) core.ScrollBarChange(q.bar, q.position);
}

std::string QuietBarsScript() {
  std::string script;
  // Each bar becomes one script line, such as "bar 10 1600".
  for (const QuietBar& q : QuietBars)
    script += "bar " + std::to_string(q.bar) + " " + std::to_string(q.position) + "\n";
  return script;
}

void InstrumentTest::PowerOn() {
  MoveBarsToQuietPositions(core);
  StartupKeys startup(host, core);
  // startup is a local; onPump is cleared before PowerOn returns, so the lambda never outlives it.
  host.onPump = [&startup](long) { startup(); };
  core.PowerOn();
  host.onPump = nullptr;
  // Only the measurement updates run here, with no pass of the loop, so the page is not drawn
  // again before the test's first Pass.
  for (int i = 0; i < SettlePasses; ++i) {
    UpdateMeasurements();
    UpdateAnalogChannels();
  }
}

void InstrumentTest::Pass(int count) {
  for (int i = 0; i < count; ++i) core.RunPass();
}

void InstrumentTest::Key(int key) {
  core.KeyClick(key);
  core.RunPass();
}

void InstrumentTest::Keys(std::initializer_list<int> keys) {
  for (int key : keys) Key(key);
}
