// COM1 on a pseudo-terminal pair: "&GPS Connect" opens it, NMEA written into the other
// end is framed in the GUI thread, and the pass decodes it onto home screen 7.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "composition/HomePage.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "display/Text.h"
#include "host/window/MainWindow.h"
#include "instrument/GpsState.h"
#include "instrument/NmeaSentences.h"
#include "instrument/SettingsRecord.h"
#include "support/FrameChecks.h"
#include "support/ScratchCard.h"

namespace {

class PseudoTerminal {
public:
  PseudoTerminal() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    name_ = name;
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }
  ~PseudoTerminal() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  bool Ok() const { return master_ >= 0 && !name_.empty(); }
  const std::string& Name() const { return name_; }
  bool Write(const std::string& bytes) {
    return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // The other end goes away: the slave side then reports read errors.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  // Our own slave descriptor is closed too, so only the port holds the device open.
  void CloseSlave() {
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
  }

private:
  int master_ = -1, slave_ = -1;
  std::string name_;
};

bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer wait;
  wait.start();
  while (!done() && wait.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(5);
  }
  return done();
}

// The window shown and created, as the program does it (creation needs the shown panel
// for its rendering context).
bool CreateWindow(TfrmMain& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.FormCreate();
  return true;
}

std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

TEST(SerialPort, GpsConnectFeedsTheGpsScreenFromAPseudoTerminal) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  setenv("PELORA_COM1", pty.Name().c_str(), 1);
  ScratchCard card;
  TfrmMain window;
  ASSERT_TRUE(CreateWindow(window));
  for (uint8_t* flag : {&RmcReady, &GgaReady, &GsaReady, &GsvReady}) *flag = 0;
  Gps = TGpsData{};

  // Bytes that waited on the line before the port was opened are not taken.
  ASSERT_TRUE(pty.Write(Sentence("GPRMC,000000,A,1000.0000,N,01000.0000,E,0,0,010120")));
  EXPECT_FALSE(window.SerialConnected());
  window.Button5Click(); // "&GPS Connect"
  ASSERT_TRUE(window.SerialConnected());
  window.Button5Click(); // already connected: nothing happens
  EXPECT_TRUE(window.SerialConnected());

  // A receiver's burst, written in two pieces that split a sentence.
  const std::string burst =
      Sentence("GPRMC,083559.00,A,4717.11437,N,00833.91522,E,12.5,77.52,091202,,,A") +
      Sentence("GPGGA,083559.00,4717.11437,N,00833.91522,E,1,08,1.01,499.6,M,48.0,M,,") +
      Sentence("GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54") +
      Sentence("GPGSV,1,1,04,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36");
  ASSERT_TRUE(pty.Write(burst.substr(0, 100)));
  ASSERT_TRUE(WaitFor([] { return RmcReady == 1; }));
  ASSERT_TRUE(pty.Write(burst.substr(100)));
  ASSERT_TRUE(WaitFor([] { return GsvReady == 1; }));
  EXPECT_EQ(GgaReady + GsaReady, 2);
  EXPECT_NE(std::strstr(RmcSlot, "4717.11437"), nullptr); // not the sentence sent early

  // One pass of the firmware loop on home screen 7: the decoders run after the page, so
  // the next pass shows what they decoded.
  SetFactoryDefaults();
  CurrentPage = ShowHomePage;
  HomeScreenIndex = 7;
  window.Core().RunPass();
  EXPECT_NEAR(Gps.Latitude, 47.285240, 1e-5);
  EXPECT_NEAR(Gps.Longitude, 8.565254, 1e-5);
  EXPECT_EQ(GpsValid, 1);
  EXPECT_EQ(RmcReady + GgaReady + GsaReady + GsvReady, 0);
  window.Core().RunPass();

  const std::vector<uint8_t> expected = DrawReference([] {
    DrawText(0, 85, "LATITUDE:", 8, 1, 250);
    DrawText(157, 85, "N47.28524\xB0", 8, 1, 15); // decimal degrees, the factory format
    DrawText(0, 185, "SV USED/TRACKED:", 8, 1, 250);
    DrawText(157, 185, "8/4", 8, 1, 15);
  });
  for (int y : {85, 185}) ASSERT_TRUE(RegionMatchesIn(FrameBuffer, expected, 0, y, 265, y + 19));

  window.Button12Click(); // "&Disconnect"
  EXPECT_FALSE(window.SerialConnected());
  window.Button12Click();
  EXPECT_FALSE(window.SerialConnected());
  CurrentPage = nullptr;
  HomeScreenIndex = 0;
  unsetenv("PELORA_COM1");
}

TEST(SerialPort, AhrsConnectAndTheOtherEndGoingAway) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  setenv("PELORA_COM1", pty.Name().c_str(), 1);
  ScratchCard card;
  TfrmMain window;
  ASSERT_TRUE(CreateWindow(window));
  window.Button11Click(); // "&AHRS Connect": 19200 baud, DTR on
  ASSERT_TRUE(window.SerialConnected());
  pty.CloseSlave();
  pty.CloseMaster();
  // The read error a vanished device keeps reporting closes the port.
  EXPECT_TRUE(WaitFor([&] { return !window.SerialConnected(); }));
  unsetenv("PELORA_COM1");
}

TEST(SerialPort, AMissingDeviceStaysDisconnected) {
  setenv("PELORA_COM1", "/nonexistent/ttyPELORA", 1);
  ScratchCard card;
  TfrmMain window;
  ASSERT_TRUE(CreateWindow(window));
  window.Button5Click();
  EXPECT_FALSE(window.SerialConnected());
  window.Button11Click();
  EXPECT_FALSE(window.SerialConnected());
  unsetenv("PELORA_COM1");
}

} // namespace
