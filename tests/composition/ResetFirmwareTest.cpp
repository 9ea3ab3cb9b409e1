// ResetFirmware as the program start: the same walk through the instrument shows the same
// frames and lamp when it runs first and when it runs after another walk has changed all
// it could (readings, filters, GPS data, the time base, pages, cursors, pop-ups left open).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/HostCore.h"
#include "host/NmeaFramer.h"
#include "support/InstrumentFixture.h"
#include "support/ScratchCard.h"
#include "support/TestHost.h"

namespace {

// What a walk shows: every pass's frame and the alarm lamp after it.
struct Shown {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<bool> lamp;
  bool operator==(const Shown&) const = default;
};

// A fresh window on the firmware as it stands, driven pass by pass.
class Instrument {
public:
  Instrument() {
    core_.FormCreate();
    host_.onWait = [this] { core_.Timer1Timer(); };
  }
  ~Instrument() { core_.FormDestroy(); }

  void Bar(int bar, int32_t position) { core_.ScrollBarChange(bar, position); }
  void QuietBars() {
    for (const QuietBar& q : ::QuietBars) Bar(q.bar, q.position);
  }
  void Check(int box, bool checked) { core_.SetCheckBox(box, checked); }
  // "&On" with a key on each start-up screen.
  void PowerOn() {
    host_.onPump = [this](long) {
      if (PendingKey == 0) core_.KeyClick(1);
    };
    core_.PowerOn();
    host_.onPump = nullptr;
  }
  void Passes(int count) {
    for (int i = 0; i < count; ++i) Pass();
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) core_.Timer1Timer();
  }
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) {
      core_.KeyClick(key);
      Pass();
    }
  }
  void Serial(const std::string& text) {
    FrameNmeaBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  Shown shown;

private:
  void Pass() {
    core_.RunPass();
    shown.frames.emplace_back(FrameBuffer, FrameBuffer + ScreenBytes);
    shown.lamp.push_back(host_.lampRed);
  }
  TestHost host_;
  HostCore core_{host_};
};

const char* const GpsBurst =
    "$GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57\r\n"
    "$GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*5B\r\n"
    "$GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54*0D\r\n"
    "$GPGSV,3,1,10,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36*7F\r\n";

// Power-on, then every home screen while the readings settle, with the time base running
// between them, again once they have settled, then the quick menu, the main menu and a
// setup page, left by EXIT.
Shown PoweredWalk() {
  Instrument instrument;
  instrument.QuietBars();
  instrument.PowerOn();
  for (int round = 0; round < 2; ++round) {
    for (int screen = 0; screen < 9; ++screen) {
      instrument.Ticks(13);
      instrument.Keys({5});
    }
    instrument.Passes(SettlePasses);
  }
  instrument.Keys({6, 8, 6, 7, 7, 6, 7, 7});
  instrument.Ticks(40);
  instrument.Keys({1});
  instrument.Passes(2);
  return instrument.shown;
}

// Passes of a window that was never powered on, which also shows what power-on would set.
Shown UnpoweredWalk() {
  Instrument instrument;
  instrument.Passes(3);
  instrument.Ticks(25);
  instrument.Keys({5, 5, 6});
  instrument.Passes(2);
  return instrument.shown;
}

// Everything a user and the sensors can change, left changed: moved bars, alarms on, a
// GPS fix, long running time, the nearest page, setup pages in edit mode, and at the end
// the home page with a quick menu open, an alarm shown and sentences not yet parsed.
void ChangeEverything() {
  Instrument instrument;
  instrument.QuietBars();
  instrument.Bar(1, 12);
  instrument.Bar(2, -20);
  for (int bar : {12, 13, 14, 15}) instrument.Bar(bar, 820);
  instrument.Bar(7, 2100);
  instrument.Bar(8, 2600);
  instrument.Bar(10, 400);
  instrument.Bar(24, 700);
  instrument.Bar(29, 40);
  instrument.Bar(30, 900);
  instrument.Bar(33, 2500);
  instrument.Bar(34, 2100);
  instrument.Bar(35, 3);
  instrument.Bar(36, 4000);
  instrument.Bar(37, 9000000);
  instrument.Bar(39, 47460);
  instrument.Bar(40, 8550);
  instrument.Check(5, true);
  instrument.Check(7, true);
  instrument.PowerOn();
  instrument.Passes(SettlePasses);
  instrument.Serial(GpsBurst);
  instrument.Passes(3);
  instrument.Ticks(537);
  instrument.Keys({5, 5, 5, 5});
  instrument.Ticks(120);
  instrument.Keys({2, 7, 7, 1, 6, 7, 7, 6, 8});
  instrument.Ticks(77);
  instrument.Keys({1, 6, 8, 6, 7, 7, 7, 6, 7, 7, 6, 7, 7, 6, 7});
  instrument.Ticks(33);
  instrument.Keys({1, 1, 6, 7});
  instrument.Bar(11, 0);
  instrument.Passes(3);
  instrument.Serial(GpsBurst);
}

::testing::AssertionResult SameAs(const Shown& expected, const Shown& shown) {
  if (shown.frames.size() != expected.frames.size())
    return ::testing::AssertionFailure()
           << shown.frames.size() << " passes, expected " << expected.frames.size();
  for (size_t i = 0; i < expected.frames.size(); ++i) {
    if (shown.lamp[i] != expected.lamp[i])
      return ::testing::AssertionFailure() << "the lamp differs after pass " << i;
    if (shown.frames[i] == expected.frames[i]) continue;
    size_t at = 0;
    while (shown.frames[i][at] == expected.frames[i][at]) ++at;
    return ::testing::AssertionFailure() << "pass " << i << " differs first at pixel ("
                                         << at % ScreenWidth << ", " << at / ScreenWidth << ")";
  }
  return ::testing::AssertionSuccess();
}

class ResetFirmwareTest : public ::testing::Test {
protected:
  ScratchCard card;
};

TEST_F(ResetFirmwareTest, BringsBackTheProgramStartForAPoweredWalk) {
  ResetFirmware();
  const Shown first = PoweredWalk();
  ChangeEverything();
  ResetFirmware();
  EXPECT_TRUE(SameAs(first, PoweredWalk()));
}

TEST_F(ResetFirmwareTest, BringsBackTheProgramStartForAWindowNeverPoweredOn) {
  ResetFirmware();
  const Shown first = UnpoweredWalk();
  ChangeEverything();
  ResetFirmware();
  EXPECT_TRUE(SameAs(first, UnpoweredWalk()));
}

// The walks see what the changes leave: without the reset they show something else.
TEST_F(ResetFirmwareTest, TheWalksSeeWhatTheChangesLeave) {
  ResetFirmware();
  const Shown powered = PoweredWalk();
  ResetFirmware();
  const Shown unpowered = UnpoweredWalk();
  ChangeEverything();
  EXPECT_FALSE(SameAs(powered, PoweredWalk()));
  ChangeEverything();
  EXPECT_FALSE(SameAs(unpowered, UnpoweredWalk()));
}

} // namespace
