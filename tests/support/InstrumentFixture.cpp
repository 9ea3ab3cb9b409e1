#include "support/InstrumentFixture.h"

#include <cstring>

#include "composition/HomePage.h"
#include "display/Page.h"
#include "instrument/Measurements.h"
#include "screens/AlarmOverlay.h"

InstrumentTest::InstrumentTest() : core(host) {
  // Page state outlives power-on; every test starts from a fresh window's.
  ResetPageState();
  core.FormCreate();
  // Firmware that waits for a countdown lets the time base run one tick per wait.
  host.onWait = [this] { core.Timer1Timer(); };
  AlarmShown = 0;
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
  for (const QuietBar& q : QuietBars)
    script += "bar " + std::to_string(q.bar) + " " + std::to_string(q.position) + "\n";
  return script;
}

void InstrumentTest::PowerOn() {
  MoveBarsToQuietPositions(core);
  host.onPump = [this](long) {
    if (PendingKey == 0) core.KeyClick(1);
  };
  core.PowerOn();
  host.onPump = nullptr;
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

std::vector<uint8_t> InstrumentTest::Reference(const std::function<void()>& draw) {
  std::vector<uint8_t> frame(ScreenBytes, 0);
  uint8_t* saved = FrameBuffer;
  FrameBuffer = frame.data();
  draw();
  FrameBuffer = saved;
  return frame;
}

::testing::AssertionResult InstrumentTest::Shows(const std::function<void()>& draw) const {
  const std::vector<uint8_t> reference = Reference(draw);
  int lit = 0;
  for (int i = 0; i < ScreenBytes; ++i) {
    if (reference[i] == 0) continue;
    ++lit;
    if (FrameBuffer[i] != reference[i])
      return ::testing::AssertionFailure()
             << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") is "
             << int(FrameBuffer[i]) << ", expected " << int(reference[i]);
  }
  if (lit == 0) return ::testing::AssertionFailure() << "the reference draws nothing";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult InstrumentTest::RegionMatches(const std::vector<uint8_t>& reference,
                                                         int x0, int y0, int x1, int y1) const {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int i = x + ScreenWidth * y;
      if (FrameBuffer[i] != reference[i])
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(FrameBuffer[i]) << ", expected "
               << int(reference[i]);
    }
  return ::testing::AssertionSuccess();
}

int InstrumentTest::CountColour(uint8_t colour, int x0, int y0, int x1, int y1) const {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (FrameBuffer[x + ScreenWidth * y] == colour) ++n;
  return n;
}
