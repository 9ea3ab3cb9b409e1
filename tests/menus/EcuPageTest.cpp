// The engine ECU page from power-on: its lines with no unit reporting, the red cross, the
// bit patterns, and the way back to EMS SETUP.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/RawInputs.h"
#include "menus/EcuPage.h"
#include "support/PageWalk.h"

namespace {

// Copies `start` into a 64-byte buffer, then FormatBinary32 appends the bits within the limit
// `size`. The default of 64 fits a prefix such as "STATUS: " (8 characters) plus the 35 of the
// pattern and the terminator.
std::string Binary(uint32_t value, const char* start = "", size_t size = 64) {
  char text[64];
  snprintf(text, sizeof text, "%s", start);
  FormatBinary32(text, size, value);
  return text;
}

// 0x80000001 puts a 1 at each end of the text, which shows the top bit is written first.
// 0x12345678 checks every group against its own byte.
TEST(FormatBinary32, AppendsFourGroupsOfEightMostSignificantFirst) {
  struct Case {
    uint32_t value;
    const char* bits;
  };
  const Case cases[] = {
      {0x80000001u, "10000000 00000000 00000000 00000001"},
      {0, "00000000 00000000 00000000 00000000"},
      {0xFFFFFFFFu, "11111111 11111111 11111111 11111111"},
      {0x12345678u, "00010010 00110100 01010110 01111000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Binary(c.value), c.bits);
    // The length is 32 digits plus three spaces between the groups, with no space after the last
    // group.
    EXPECT_EQ(Binary(c.value).size(), 35u);
    // The pattern goes after the text already in the buffer and does not overwrite it.
    EXPECT_EQ(Binary(c.value, "STATUS: "), std::string("STATUS: ") + c.bits);
  }
  // A buffer too small keeps what fits, terminated.
  EXPECT_EQ(Binary(0xFFFFFFFFu, "AB", 12), "AB11111111 ");
  // With a limit of 12, "AB" plus "11111111 " plus the terminator fills all twelve bytes. With a
  // limit of 5, "ABCD" and its terminator already fill the buffer, so no bit is added.
  EXPECT_EQ(Binary(0xFFFFFFFFu, "ABCD", 5), "ABCD");
}

// SetUp reaches EMS SETUP from MAIN MENU, pushing key 6 on its tile, then opens the ECU tile
// inside it. Each assert stops the test before later keys act on the wrong page.
class EcuPageTest : public PageWalkTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    GoMainMenu(TileOf(ShowEmsSetupMenuPage));
    Pass();
    Key(6);
    ASSERT_EQ(CurrentPage, ShowEmsSetupMenuPage);
    OpenTileOf(ShowEngineEcuPage);
    ASSERT_EQ(CurrentPage, ShowEngineEcuPage);
  }
  // EcuPresent and EcuData are globals the page reads on every pass. Zeroing them here keeps one
  // test's reported data from showing in the next test.
  void TearDown() override {
    EcuPresent = 0;
    EcuData = {};
  }
  bool ShowsLine(int line, const std::string& text) {
    return Shows([&] { DrawText(10, 50 + 18 * line, text.c_str(), 8, 1, 15); });
  }
  // The cross is two thick lines in colour 247, drawn corner to corner over the box from (50,50)
  // to (429,221).
  bool ShowsCross() {
    return Shows([] {
      DrawThickLine(50, 50, 429, 221, 247);
      DrawThickLine(50, 221, 429, 50, 247);
    });
  }
};

TEST_F(EcuPageTest, NoUnitShowsNoDataAndTheCross) {
  const std::string zeros = "00000000 00000000 00000000 00000000";
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "ROTAX 912iS"); }));
  const std::string lines[] = {"LANE A DATA: NO",
                               "LANE B DATA: NO",
                               "ENGINE STATUS: " + zeros,
                               "SENSOR STATUS A: " + zeros,
                               "SENSOR STATUS B: " + zeros,
                               "DEVICE STATUS A: " + zeros,
                               "DEVICE STATUS B: " + zeros,
                               "ENGINE HOURS: 0.00",
                               "ECU HOURS: 0.00",
                               "THROTTLE POSITION: 0%",
                               "ENGINE AMBIENT PRESSURE: 0hPa"};
  // The cross is drawn over the lines, so each is checked in a frame without it.
  EcuPresent = 1;
  // The unit counts as present at once, before any pass. The frame after that shows every line
  // with its zero value and no cross.
  ASSERT_EQ(EngineUnitPresent, 1);
  Pass();
  EXPECT_FALSE(ShowsCross());
  // All data fields are zero, so the bit lines read as all zeros, the hours as 0.00 and the
  // throttle as 0%.
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(ShowsLine(i, lines[i])) << lines[i];
  EcuPresent = 0;
  Pass();
  // Clearing EcuPresent alone is enough to bring the cross back over the lines.
  EXPECT_TRUE(ShowsCross());
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  // The engine data unit switched off crosses the data out too.
  EcuPresent = 1;
  // The unit stays reported, but with check box 4 cleared the test expects the cross again after
  // two passes.
  core.SetCheckBox(4, false);
  Pass(2);
  EXPECT_TRUE(ShowsCross());
}

TEST_F(EcuPageTest, ReportedDataIsShown) {
  EcuPresent = 1;
  EcuData.EcuLaneFlags = 2;
  EcuData.EcuEngineStatus = 0x80000001u;
  EcuData.EcuDeviceStatusB = 0xFF00FF00u;
  EcuData.EcuEngineHours = 123.456f;
  EcuData.EcuHours = 7.5f;
  EcuData.EcuThrottlePercent = 87;
  EcuData.EcuAmbientPressure = 1013;
  Pass();
  EXPECT_TRUE(ShowsLine(0, "LANE A DATA: NO"));
  EXPECT_TRUE(ShowsLine(1, "LANE B DATA: YES"));
  EXPECT_TRUE(ShowsLine(2, "ENGINE STATUS: 10000000 00000000 00000000 00000001"));
  EXPECT_TRUE(ShowsLine(6, "DEVICE STATUS B: 11111111 00000000 11111111 00000000"));
  EXPECT_TRUE(ShowsLine(7, "ENGINE HOURS: 123.46"));
  EXPECT_TRUE(ShowsLine(8, "ECU HOURS: 7.50"));
  EXPECT_TRUE(ShowsLine(9, "THROTTLE POSITION: 87%"));
  EXPECT_TRUE(ShowsLine(10, "ENGINE AMBIENT PRESSURE: 1013hPa"));
}

TEST_F(EcuPageTest, OnlyExitAndBackLeave) {
  // Keys 3 to 8 leave the ECU page showing. Key 2 (BACK) returns to EMS SETUP with edit mode
  // cleared.
  Keys({3, 4, 5, 6, 7, 8});
  EXPECT_EQ(CurrentPage, ShowEngineEcuPage);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowEmsSetupMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowEngineEcuPage));
  EXPECT_EQ(EditMode, 0);
  Pass();
  // The ECU tile sits on EMS SETUP's second page. Its highlight index is the tile number mod 8, so
  // tiles are laid out eight to a page.
  EXPECT_TRUE(Shows([] { DrawPageHeader("EMS SETUP", "PAGE 2"); }));
  EXPECT_TRUE(Shows([] { DrawMenuTileHighlight(TileOf(ShowEngineEcuPage) % 8); }));
  // The cursor is still on the ECU tile, so key 6 reopens the page. Key 1 from there goes straight
  // to the home page.
  Keys({6, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

} // namespace
