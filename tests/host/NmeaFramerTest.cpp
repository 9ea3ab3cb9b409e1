// The NMEA framer on good and bad lines, sentences in pieces, and full slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/NmeaFramer.h"
#include "instrument/GpsState.h"
#include "instrument/NmeaSentences.h"

namespace {

std::string Checksum(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char text[3];
  std::snprintf(text, sizeof text, "%02X", sum);
  return text;
}

std::string Sentence(const std::string& body) {
  return "$" + body + "*" + Checksum(body) + "\r\n";
}

void Feed(const std::string& bytes) {
  FrameNmeaBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class NmeaFramerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetNmeaFramer();
    GpsPresent = 0;
    GpsReceiverKind = 7;
    for (uint8_t* flag : {&RmcReady, &GgaReady, &GsaReady, &GsvReady}) *flag = 0;
    for (char* slot : {RmcSlot, GgaSlot, GsaSlot, GsvSlot}) std::memset(slot, 0, NmeaSlotSize);
  }
  static int FilledSlots() { return RmcReady + GgaReady + GsaReady + GsvReady; }
};

const char* const Rmc = "GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A";

TEST_F(NmeaFramerTest, ValidSentencesReachTheirSlots) {
  const struct {
    const char* body;
    char* slot;
    uint8_t* ready;
  } cases[] = {
      {Rmc, RmcSlot, &RmcReady},
      {"GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,", GgaSlot, &GgaReady},
      {"GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54", GsaSlot, &GsaReady},
      {"GPGSV,3,1,10,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36", GsvSlot, &GsvReady},
  };
  for (const auto& c : cases) {
    Feed(Sentence(c.body));
    EXPECT_EQ(*c.ready, 1) << c.body;
    EXPECT_STREQ(c.slot, c.body);
  }
  EXPECT_EQ(GpsPresent, 1);
  EXPECT_EQ(GpsReceiverKind, 0);
  EXPECT_EQ(NmeaState, NmeaWaitStart);
}

TEST_F(NmeaFramerTest, BadLinesAreDroppedAndTheNextSentenceIsTaken) {
  const std::string good = Sentence(Rmc);
  const std::string sum = Checksum(Rmc);
  std::string lower = sum;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  const struct {
    std::string line;
    bool present; // a valid sentence of any talker or type
    bool taken;
    bool nextLost = false; // the byte after a missing LF is eaten, even a '$'
  } cases[] = {
      {good, true, true},
      {'$' + std::string(Rmc) + "*" + lower + "\r\n", true, true},     // lowercase checksum
      {'$' + std::string(Rmc) + "*00\r\n", false, false},              // wrong checksum
      {'$' + std::string(Rmc) + "*" + sum + "\n", false, false},       // no CR
      {'$' + std::string(Rmc) + "*" + sum + "\r", false, false, true}, // no LF
      {'$' + std::string(Rmc) + "\r\n", false, false},                 // no checksum at all
      {'$' + std::string(Rmc) + "*5\r\n", false, false},               // one checksum digit
      {std::string(Rmc) + "*" + sum + "\r\n", false, false},           // no '$'
      {Sentence("GNRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A"), true,
       false},
      {Sentence("GPVTG,77.52,T,,M,0.004,N,0.008,K,A"), true, false},
      {Sentence("GP"), true, false},
      {Sentence("GPRM"), true, false},
      {Sentence(""), true, false},
      {"garbage between sentences\r\n" + good, true, true},
  };
  for (const auto& c : cases) {
    SetUp();
    Feed(c.line);
    EXPECT_EQ(GpsPresent, c.present ? 1 : 0) << c.line;
    EXPECT_EQ(RmcReady, c.taken ? 1 : 0) << c.line;
    EXPECT_EQ(FilledSlots(), RmcReady) << c.line;
    // Whatever the line was, the framer is ready for the next sentence.
    RmcReady = 0;
    Feed(good);
    if (c.nextLost) Feed(good);
    EXPECT_EQ(RmcReady, 1) << "after " << c.line;
  }
}

TEST_F(NmeaFramerTest, ZeroChecksumNeedsHexDigits) {
  // This body XORs to 0; a checksum text without digits must not match it.
  Feed("$GPGGA,,GPGGA*ZZ\r\n");
  EXPECT_EQ(GpsPresent, 0);
  Feed("$GPGGA,,GPGGA*00\r\n");
  EXPECT_EQ(GgaReady, 1);
}

TEST_F(NmeaFramerTest, SentenceSplitAcrossReads) {
  const std::string s = Sentence(Rmc);
  Feed(s.substr(0, 10));
  Feed(s.substr(10, 40));
  EXPECT_EQ(RmcReady, 0);
  Feed(s.substr(50));
  EXPECT_EQ(RmcReady, 1);
  EXPECT_STREQ(RmcSlot, Rmc);

  // Byte by byte, two sentences back to back.
  SetUp();
  const std::string two = Sentence(Rmc) + Sentence("GPGSA,A,2,23,29,07,,,,,,,,,,3.1,2.0,2.4");
  for (char c : two) FrameNmeaByte(static_cast<uint8_t>(c));
  EXPECT_EQ(RmcReady, 1);
  EXPECT_EQ(GsaReady, 1);
}

TEST_F(NmeaFramerTest, FullSlotDropsTheNewerSentence) {
  Feed(Sentence(Rmc));
  Feed(Sentence("GPRMC,111111,A,1000.0,N,01000.0,E,1,1,010120"));
  EXPECT_STREQ(RmcSlot, Rmc);
  RmcReady = 0; // the loop has parsed it
  Feed(Sentence("GPRMC,111111,A,1000.0,N,01000.0,E,1,1,010120"));
  EXPECT_STREQ(RmcSlot, "GPRMC,111111,A,1000.0,N,01000.0,E,1,1,010120");
}

TEST_F(NmeaFramerTest, BodiesOfTwoHundredAndTwoHundredOneCharacters) {
  std::string body200 = "GPGSV,1,1,00";
  body200 += std::string(200 - body200.size(), ',');
  ASSERT_EQ(body200.size(), 200u);
  Feed(Sentence(body200));
  EXPECT_EQ(GsvReady, 1);
  EXPECT_EQ(std::strlen(GsvSlot), 200u);

  SetUp();
  std::string body201 = body200 + ",";
  Feed(Sentence(body201));
  EXPECT_EQ(GsvReady, 0);
  EXPECT_EQ(GpsPresent, 0);
  EXPECT_EQ(NmeaState, NmeaWaitStart);
  // A long run of bytes without a '*' keeps waiting for the next '$'.
  Feed("$" + std::string(5000, 'A'));
  Feed(Sentence(Rmc));
  EXPECT_EQ(RmcReady, 1);
}

TEST_F(NmeaFramerTest, MissingLineFeedThenDollarIsNotAStart) {
  Feed("$" + std::string(Rmc) + "*" + Checksum(Rmc) + "\r" + Sentence(Rmc));
  EXPECT_EQ(RmcReady, 0); // the '$' was eaten returning to state 0
  EXPECT_EQ(NmeaState, NmeaWaitStart);
  Feed(Sentence(Rmc));
  EXPECT_EQ(RmcReady, 1);
}

TEST_F(NmeaFramerTest, DollarInsideTheBodyIsABodyCharacter) {
  Feed(Sentence("GPRMC,1$2"));
  EXPECT_EQ(RmcReady, 1);
  EXPECT_STREQ(RmcSlot, "GPRMC,1$2");
}

} // namespace
