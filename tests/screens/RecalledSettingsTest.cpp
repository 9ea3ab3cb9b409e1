// Recalled settings images of any bytes: every home screen and the main menu, with every
// sensor bar at either end, keep their headings, tracks and courses inside one turn and
// ask the display kit for a bounded amount of drawing, whatever the settings hold.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/Page.h"
#include "host/HostCore.h"
#include "instrument/GpsState.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "support/InstrumentFixture.h"
#include "tests/screens/DrawWork.h"

namespace {

// Far above what any page draws with factory settings (the busiest asks for about a fifth
// of these), far below what a walk over a whole recalled span would ask for.
constexpr uint64_t MaxCallsPerPass = 6000;
constexpr uint64_t MaxPixelsPerPass = 4 * ScreenBytes;
constexpr uint64_t MaxGlyphsPerPass = 1500;

struct SettingsImage {
  const char* name;
  int fill;             // every byte, or -1 for bytes of a fixed random state
  uint32_t randomState; // the generator's starting value for the random images
};

const SettingsImage Images[] = {
    {"Zeros", 0x00, 0},        {"AllSevenF", 0x7F, 0},       {"AllEighty", 0x80, 0},
    {"AllFF", 0xFF, 0},        {"RandomA", -1, 1},           {"RandomB", -1, 20241215},
    {"RandomC", -1, 0xC0FFEE}, {"RandomD", -1, 4000000000u},
};
void PrintTo(const SettingsImage& image, std::ostream* os) {
  *os << image.name;
}

std::string ImageBytes(const SettingsImage& image) {
  std::string bytes(sizeof(TSettingsRecord), '\0');
  std::mt19937 random(image.randomState);
  for (char& b : bytes)
    b = static_cast<char>(image.fill >= 0 ? image.fill : static_cast<int>(random() & 0xFF));
  return bytes;
}

void ExpectInOneTurn(int value, const char* name, const std::string& where) {
  EXPECT_GE(value, 0) << name << " " << where;
  EXPECT_LE(value, 359) << name << " " << where;
}

class RecalledSettings : public InstrumentTest,
                         public ::testing::WithParamInterface<SettingsImage> {
protected:
  void SetUp() override {
    PowerOn();
    card.Write("SETTINGS.JW", ImageBytes(GetParam()));
    RecallSettingsFromSdCard();
    // The image stands in Settings (a copy of the packed field, which is not aligned).
    const uint16_t span = Settings.AsiSpan;
    if (GetParam().fill >= 0) {
      ASSERT_EQ(span, GetParam().fill * 0x0101);
    }
    // A destination, so that the pass computes a bearing and a course too.
    NavActive = 1;
    TargetLat = LegStartLat = 10.0f;
    TargetLon = LegStartLon = 11.0f;
  }

  void MoveEveryBarTo(bool maximum) {
    for (const ScrollBarDesign& d : ScrollBarDesigns)
      core.ScrollBarChange(d.Bar, maximum ? d.Max : d.Min);
  }

  // One pass of a page: what it asked the kit to draw, and the angles it left.
  void PassAndCheck(void (*page)(), const std::string& where) {
    CurrentPage = page;
    PendingKey = 0;
    PopupBCountdown = 0;
    ResetDrawWork();
    Pass();
    EXPECT_LE(CountedDrawWork.Calls, MaxCallsPerPass) << where;
    EXPECT_LE(CountedDrawWork.Pixels, MaxPixelsPerPass) << where;
    EXPECT_LE(CountedDrawWork.Glyphs, MaxGlyphsPerPass) << where;
    ExpectInOneTurn(MagneticHeading, "MagneticHeading", where);
    ExpectInOneTurn(TrueHeading, "TrueHeading", where);
    ExpectInOneTurn(Gps.Track, "Track", where);
    ExpectInOneTurn(Gps.MagneticTrack, "MagneticTrack", where);
    ExpectInOneTurn(TargetBearing, "TargetBearing", where);
    ExpectInOneTurn(TargetCourse, "TargetCourse", where);
  }
};

TEST_P(RecalledSettings, EveryScreenAndTheMainMenuWithTheBarsAtBothEnds) {
  for (bool maximum : {false, true}) {
    MoveEveryBarTo(maximum);
    const std::string end = maximum ? "bars at their maximum" : "bars at their minimum";
    for (uint8_t screen = 0; screen < HomeScreenCount; ++screen) {
      HomeScreenIndex = screen;
      PassAndCheck(ShowHomePage, "screen " + std::to_string(screen) + ", " + end);
    }
    ListCursor = 0;
    PassAndCheck(ShowMainMenuPage, "main menu, " + end);
  }
}

INSTANTIATE_TEST_SUITE_P(Images, RecalledSettings, ::testing::ValuesIn(Images),
                         [](const auto& info) { return std::string(info.param.name); });

// The bounds above hold with room to spare for what factory settings draw.
class FactorySettingsWork : public InstrumentTest {};

TEST_F(FactorySettingsWork, IsWellInsideTheBounds) {
  PowerOn();
  uint64_t calls = 0, pixels = 0, glyphs = 0;
  for (uint8_t screen = 0; screen < HomeScreenCount; ++screen) {
    HomeScreenIndex = screen;
    CurrentPage = ShowHomePage;
    ResetDrawWork();
    Pass();
    calls = std::max(calls, CountedDrawWork.Calls);
    pixels = std::max(pixels, CountedDrawWork.Pixels);
    glyphs = std::max(glyphs, CountedDrawWork.Glyphs);
  }
  EXPECT_GT(calls, 0u); // the counters see the pages' drawing
  EXPECT_LE(calls, MaxCallsPerPass / 3);
  EXPECT_LE(pixels, MaxPixelsPerPass / 2);
  EXPECT_LE(glyphs, MaxGlyphsPerPass / 3);
  std::printf("factory settings, the busiest home screen: %llu calls, %llu pixels, %llu glyphs\n",
              static_cast<unsigned long long>(calls), static_cast<unsigned long long>(pixels),
              static_cast<unsigned long long>(glyphs));
}

} // namespace
