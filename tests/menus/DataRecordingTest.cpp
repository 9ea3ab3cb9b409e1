// DATA RECORDING SETUP from power-on: the rows that follow DATA RECORDING, the free space
// line with the card, and the CREATE REC FILE confirmation.
#include <gtest/gtest.h>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/Image.h"
#include "display/PageFurniture.h"
#include "display/Pictures.h"
#include "display/Text.h"
#include "instrument/SettingsRecord.h"
#include "menus/DataRecording.h"
#include "support/PageWalk.h"

namespace {

// Fixture that powers on and opens DATA RECORDING SETUP with recording off, so each test starts on
// the two-row page; TearDown clears RecordingFileAllowed.
class DataRecordingTest : public InstrumentTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    FreeSpaceCounter = 1234; // the tile resets it
    Settings.DataRecording = 0;
    Open();
  }
  void TearDown() override { RecordingFileAllowed = 0; }
  // Walks MAIN MENU to the tile, pushes it, then runs one more pass so the checks see a drawn
  // page.
  void Open() {
    GoMainMenu(TileOf(ShowDataRecordingSetupPage));
    Pass();
    Key(6);
    ASSERT_EQ(CurrentPage, ShowDataRecordingSetupPage);
    Pass();
  }
  // The free-space line is drawn at y 230 in colour 15.
  bool ShowsFreeSpace(const char* text) {
    return Shows([&] { DrawText(0, 230, text, 8, 1, 15); });
  }
  bool ShowsInsertCard() {
    return Shows([] { DrawText(240, 104, "INSERT", 16, 0, 15); });
  }
};

TEST_F(DataRecordingTest, RowsFollowDataRecording) {
  // The counter, preset to 1234 in SetUp, reads 0 once the tile has opened.
  EXPECT_EQ(FreeSpaceCounter, 0u);
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "DATA RECORDING SETUP"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 2); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 50, "CREATE RECORDING FILE ON SD CARD", 8, 1, 247); }));
  EXPECT_TRUE(Shows([] { DrawListItem(1, "DATA RECORDING: ", "OFF"); }));
  EXPECT_TRUE(ShowsFreeSpace("FREE DISK SPACE: 0 MB"));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  Key(7);
  EXPECT_EQ(ListCursor, 1);
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Key(8);
  EXPECT_EQ(ListCursor, 1);

  // Editing row 1 to ON adds three recording rows, so the scroll bar counts five.
  Keys({6, 7, 6});
  ASSERT_EQ(+Settings.DataRecording, 1);
  Pass();
  EXPECT_TRUE(Shows([] { DrawListScrollBar(1, 5); }));
  struct Row {
    int row;
    const char* label;
    uint8_t* field;
  };
  const Row rows[] = {{2, "RECORD ENGINE DATA: ", &Settings.RecordEngineData},
                      {3, "RECORD ATTITUDE DATA: ", &Settings.RecordAttitudeData},
                      {4, "RECORD GPS DATA: ", &Settings.RecordGpsData}};
  for (const Row& r : rows) {
    Key(7);
    ASSERT_EQ(ListCursor, r.row);
    const uint8_t before = *r.field;
    Pass();
    EXPECT_TRUE(Shows([&] { DrawListItem(r.row, r.label, before ? "ON" : "OFF"); })) << r.label;
    // The same edit keys flip each byte either way: 0 becomes 1 and 1 becomes 0.
    Keys({6, 8, 6});
    EXPECT_EQ(*r.field, before ? 0 : 1) << r.label;
  }
  Key(7);
  EXPECT_EQ(ListCursor, 0); // wraps over 0..4
  Key(8);
  EXPECT_EQ(ListCursor, 4);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowDataRecordingSetupPage));
}

TEST_F(DataRecordingTest, FreeSpaceShowsOnlyWithTheCard) {
  FreeSpaceCounter = 5000;
  Pass();
  // Both values fit count × 1024 / 1000 with the fraction dropped: 5000 gives 5120.
  EXPECT_TRUE(ShowsFreeSpace("FREE DISK SPACE: 5120 MB"));
  FreeSpaceCounter = 0xFFFFFFFFu; // the product needs more than 32 bits
  Pass();
  EXPECT_TRUE(ShowsFreeSpace("FREE DISK SPACE: 4398046510 MB"));
  // With the card gone, the area under the free-space line has no colour-15 pixels left.
  core.SetCheckBox(3, false);
  Pass(2);
  EXPECT_EQ(CountColour(15, 0, 228, 200, 242), 0);

  // Without the card, row 0 asks for it and returns here.
  Key(6);
  // Row 0 then opens INSERT CARD instead of the confirmation, and Key(7) returns to setup.
  ASSERT_EQ(CurrentPage, ShowInsertCardPage);
  Pass();
  EXPECT_TRUE(ShowsInsertCard());
  Key(7);
  EXPECT_EQ(CurrentPage, ShowDataRecordingSetupPage);
}

TEST_F(DataRecordingTest, CreateRecFileAsksAndYesNeedsTheFileAllowed) {
  Key(6);
  ASSERT_EQ(CurrentPage, ShowCreateRecFilePage);
  // The confirmation opens on NO at cursor 0 and draws no soft key bar.
  EXPECT_EQ(ListCursor, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("DATA RECORDING SETUP", "CREATE REC FILE"); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 100, "EXISTING RECORDING FILE", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(260, 120, "WILL BE ERASED, CONTINUE", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawImage(45, 95, QuestionIcon); }));
  EXPECT_TRUE(Shows([] { DrawText(170, 200, "NO", 10, 0, 247); }));
  EXPECT_FALSE(Shows([] { DrawSoftKeyBar(1); }));
  Key(6); // NO
  EXPECT_EQ(CurrentPage, ShowDataRecordingSetupPage);
  EXPECT_EQ(ListCursor, 0);

  // YES: INSERT / SD CARD in this system, then back here.
  Keys({6, 7, 6});
  ASSERT_EQ(CurrentPage, ShowInsertCardPage);
  EXPECT_EQ(ListCursor, 0);
  Pass();
  EXPECT_TRUE(ShowsInsertCard());
  Key(1);
  EXPECT_EQ(CurrentPage, ShowDataRecordingSetupPage);

  // With the file allowed, the creation step returns here too.
  RecordingFileAllowed = 1;
  Keys({6, 8, 6});
  // The creating page lasts one pass and then returns to setup on row 0.
  EXPECT_EQ(CurrentPage, ShowCreatingRecFilePage);
  Pass();
  EXPECT_EQ(CurrentPage, ShowDataRecordingSetupPage);
  EXPECT_EQ(ListCursor, 0);
  // Key(1) from setup goes straight to the home page.
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

} // namespace
