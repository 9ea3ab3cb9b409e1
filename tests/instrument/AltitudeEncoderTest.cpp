// The altitude-encoder sentences, checked against sentences written out by hand with their
// byte sums worked out independently.
#include <gtest/gtest.h>

#include <string>

#include "display/Page.h"
#include "instrument/AirData.h"
#include "instrument/AltitudeEncoder.h"
#include "instrument/SettingsRecord.h"
#include "menus/EfisSetup.h"

namespace {

class AltitudeEncoder : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Settings;
    CurrentPage = nullptr;
  }
  void TearDown() override {
    Settings = saved_;
    CurrentPage = nullptr;
  }
  std::string Sentence(uint8_t protocol, uint8_t resolution, int32_t pressureFt, int32_t baroFt) {
    Settings.AltitudeSerialProtocol = protocol;
    Settings.AltitudeSerialResolution = resolution;
    PressureAltitudeFt = pressureFt;
    BaroAltitudeFt = baroFt;
    // The one-second step hands the builder the test altitude while the test page shows.
    BuildAltitudeSentence(CurrentPage == ShowEncoderTestPage ? &EncoderTestAltitude : nullptr);
    return AltitudeSentence;
  }
  TSettingsRecord saved_;
};

TEST_F(AltitudeEncoder, EachProtocolsSentenceByteForByte) {
  const struct {
    uint8_t protocol;
    int32_t feet, baro;
    const char* sentence;
  } cases[] = {
      {0, 1234, 0, "#AL +01234T+25DB\r"},
      {1, -20, 0, "$KVD-00020T+250E\r"},
      {2, -20, 0, "ALT -0020\r"},
      {3, 1234, 0, "ALT 01234\r"},
      {4, 1234, 1200, "ALT+01234C+01200L1013+0000XBB\r"},
      {5, 1234, 0,
       "\x02"
       "a=01234\x03"},
      {9, 1234, 0, "#AL +01234T+25DB\r"}, // a recalled protocol out of range: the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.protocol);
    EXPECT_EQ(Sentence(c.protocol, 0, c.feet, c.baro), c.sentence);
  }
}

TEST_F(AltitudeEncoder, TheResolutionRoundsHalvesAwayFromZero) {
  const struct {
    uint8_t resolution;
    int32_t feet;
    const char* sentence;
  } cases[] = {
      {2, 1237, "ALT 01225\r"}, {2, 1238, "ALT 01250\r"}, {3, -50, "ALT -0100\r"},
      {3, -49, "ALT 00000\r"},  {1, 15, "ALT 00020\r"},   {1, 14, "ALT 00010\r"},
      {0, -7, "ALT -0007\r"},   {7, 1237, "ALT 01237\r"}, // out of range: 1 ft
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feet);
    EXPECT_EQ(Sentence(2, c.resolution, c.feet, 0), c.sentence);
  }
  // The widest altitudes are formatted whole (32-bit values, no overflow on the way).
  EXPECT_EQ(Sentence(2, 3, 2147483600, 0), "ALT 2147483600\r");
  EXPECT_EQ(Sentence(2, 3, -2147483600, 0), "ALT -2147483600\r");
}

TEST_F(AltitudeEncoder, TheTestPageSendsItsAltitudeUnrounded) {
  CurrentPage = ShowEncoderTestPage;
  EncoderTestAltitude = 2800;
  EXPECT_EQ(Sentence(2, 3, 5555, 0), "ALT 02800\r");
  EncoderTestAltitude = -900;
  EXPECT_EQ(Sentence(4, 2, 5555, 5555), "ALT-00900C-00900L1013+0000XC4\r");
  CurrentPage = nullptr; // the page left: the measured altitude again
  EXPECT_EQ(Sentence(2, 0, 5555, 0), "ALT 05555\r");
}

TEST(SumChecksum8, SumsEveryByteModulo256) {
  EXPECT_EQ(SumChecksum8(""), 0);
  EXPECT_EQ(SumChecksum8("\xFF\x02"), 1);
  EXPECT_EQ(SumChecksum8("#AL +01234T+25"), 0xDB);
}

} // namespace
