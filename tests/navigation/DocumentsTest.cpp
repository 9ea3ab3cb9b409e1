// The information display's documents from power-on: the file browser over the card's
// picture and checklist folders, the checklist reader, and screen 8 showing the choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "composition/HomePage.h"
#include "composition/QuickMenu.h"
#include "display/FrameBuffer.h"
#include "display/Image.h"
#include "display/Page.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "navigation/Documents.h"
#include "screens/InformationDisplay.h"
#include "support/PageWalk.h"

namespace fs = std::filesystem;

namespace {

// A picture of the card format: width, height, then one run per row.
std::string Picture(uint16_t w, uint16_t h, uint8_t colour) {
  // Width and height go in two bytes each, low byte first: a width of 480 (0x1E0) is written as
  // 0xE0 then 0x01.
  std::string bytes = {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8),
                       static_cast<char>(h & 0xFF), static_cast<char>(h >> 8)};
  for (int row = 0; row < h; ++row) {
    // Each row is split into runs of at most 127 pixels. A 480-wide row gives 127, 127, 127 and
    // 99, so four runs and 8 bytes a row; the truncation test below depends on that count.
    for (int left = w; left > 0; left -= 127) {
      const int n = left < 127 ? left : 127;
      // A run is two bytes: 0x80 plus its length, then the colour byte.
      bytes += static_cast<char>(0x80 + n);
      bytes += static_cast<char>(colour);
    }
  }
  return bytes;
}

std::string Lines(int count, const std::string& prefix = "LINE ") {
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}

class DocumentsTest : public PageWalkTest {
protected:
  void SetUp() override {
    PowerOn();
    // Enabling screen 8 and making it the home screen lets key 6 on the home page open the
    // information quick menu, and makes Pass draw screen 8.
    Settings.ScreenEnabled[8] = 1;
    HomeScreenIndex = 8;
    Pass();
  }

  // Opens the quick menu of screen 8 and pushes its CHECKLISTS or INFO PAGES row.
  void OpenBrowserFromQuickMenu(bool checklists) {
    Key(6);
    ASSERT_EQ(PopupB, ShowInformationQuickMenuPopup);
    // These row numbers follow the quick menu's order; if a row is added above CHECKLISTS, both
    // values shift.
    const int row = checklists ? 3 : 4; // MENU, BACKLIGHT, MIN/MAX, CHECKLISTS, INFO PAGES
    MoveCursorTo(row);
    Key(6);
  }

  std::string Line(int i) const {
    // strnlen stops at ChecklistLineLength, so a line that fills its whole buffer still reads as
    // its full width without running into the next line.
    return std::string(ChecklistLines[i], strnlen(ChecklistLines[i], ChecklistLineLength));
  }
};

TEST_F(DocumentsTest, ChecklistFromTheQuickMenuShowsOnScreen8WithItsCursor) {
  card.Write("CHECKLST/PREFLIGHT.KTZ", "FUEL ON\r\nMAGS BOTH\r\nTRIM SET\r\n");
  // notes.txt lacks the .KTZ extension, so a count of 1 shows the browser lists by extension.
  card.Write("CHECKLST/notes.txt", "not a checklist\n");
  OpenBrowserFromQuickMenu(true);
  ASSERT_EQ(PopupB, ShowFileListPopup);
  EXPECT_EQ(FileMatchCount, 1);
  EXPECT_STREQ(FileNameWindow[0], "PREFLIGHT.KTZ");
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(175, 50, "PREFLIGHT.KTZ", 8, 1, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(478, 20, "CHECKLISTS", 10, 2, 15); }));
  Key(6);
  // Choosing the file closes the popup, loads its three lines and records kind 2 and the card path
  // in the settings.
  EXPECT_EQ(PopupBCountdown, 0);
  EXPECT_EQ(InfoDisplayContent, 2);
  ASSERT_EQ(ChecklistLineCount, 3);
  EXPECT_EQ(Line(0), "FUEL ON"); // CR LF reads as LF
  EXPECT_EQ(Settings.InfoDisplayKind, 2);
  EXPECT_STREQ(Settings.InfoDisplayPath, "SDCARD\\CHECKLST\\PREFLIGHT.KTZ");

  Pass();
  // Line 0 red under the cursor; "+" moves the cursor, the home page's own key.
  EXPECT_TRUE(Shows([] { DrawText(0, 0, "F", 10, 1, 247); }));
  // Key 7 moves the cursor down and key 8 moves it up, within 0 to count-1. From 1, two more
  // presses stop at 2, not 3.
  Key(7);
  EXPECT_EQ(ChecklistCursor, 1);
  Pass();
  EXPECT_TRUE(Shows([] { DrawChecklistText(); }));
  Key(7);
  Key(7);
  EXPECT_EQ(ChecklistCursor, 2); // stops on the last line
  Key(8);
  EXPECT_EQ(ChecklistCursor, 1);
}

TEST_F(DocumentsTest, ChecklistReaderLineRules) {
  struct Case {
    const char* name;
    std::string text;
    int lines;
    std::string first;
  };
  // 75 characters is wider than a line, so only the first 60 are kept.
  const std::string longLine(75, 'W');
  const Case cases[] = {
      {"LF only", "A\nB\n", 2, "A"},
      {"CR LF", "A\r\nB\r\n", 2, "A"},
      {"75 characters keep 60", longLine + "\n", 1, std::string(60, 'W')},
      {"40 lines keep 30", Lines(40), 30, "LINE 0"},
      {"last line without LF dropped", "A\nB", 1, "A"},
      {"no line feed at all", std::string(5000, 'x'), 0, ""},
      {"binary bytes are characters", std::string("\x01\xFF\x7F\n", 4), 1, "\x01\xFF\x7F"},
  };
  for (const Case& c : cases) {
    card.Write("CHECKLST/T.KTZ", c.text);
    ReadChecklistFile("SDCARD\\CHECKLST\\T.KTZ");
    EXPECT_EQ(ChecklistLineCount, c.lines) << c.name;
    EXPECT_EQ(Line(0), c.first) << c.name;
    // This only applies while a slot remains after the last kept line. With 40 lines kept to 30
    // there is no such slot.
    if (c.lines < ChecklistMaxLines) {
      EXPECT_EQ(ChecklistLines[c.lines][0], 0) << c.name; // nothing left of a dropped line
    }
  }
  // A file that cannot be opened leaves the lines as they were.
  ReadChecklistFile("SDCARD\\CHECKLST\\MISSING.KTZ");
  // The last case in the loop left one line, and the failed open keeps that count at 1.
  EXPECT_EQ(ChecklistLineCount, 1);
}

TEST_F(DocumentsTest, HugeChecklistWithoutLineFeedsEndsAndShowsNothing) {
  // 3 << 20 is 3 MiB of one byte with no LF: the reader must finish and keep no line.
  card.Write("CHECKLST/HUGE.KTZ", std::string(3 << 20, 'z'));
  ReadChecklistFile("SDCARD\\CHECKLST\\HUGE.KTZ");
  EXPECT_EQ(ChecklistLineCount, 0);
}

TEST_F(DocumentsTest, PictureChosenFillsScreen8AndTravelsWithTheSettingsFile) {
  card.Write("INFOPAGE/map.ymf", Picture(480, 272, 249));
  OpenBrowserFromQuickMenu(false);
  ASSERT_EQ(PopupB, ShowFileListPopup);
  Key(6);
  EXPECT_EQ(InfoDisplayContent, 1);
  Pass();
  // Every one of the 480 × 272 = 130560 pixels must be colour 249.
  EXPECT_EQ(CountColour(249, 0, 0, 479, 271), 480 * 272);
  SaveSettingsToSdCard();
  const std::string saved = card.Read("SETTINGS.JW");
  // The settings file holds the raw record, so its fields are checked at their offsets within
  // TSettingsRecord.
  ASSERT_EQ(saved.size(), sizeof(TSettingsRecord));
  EXPECT_EQ(saved[offsetof(TSettingsRecord, InfoDisplayKind)], 1);
  EXPECT_STREQ(saved.c_str() + offsetof(TSettingsRecord, InfoDisplayPath),
               "SDCARD\\INFOPAGE\\map.ymf");
}

TEST_F(DocumentsTest, TruncatedOrBadPictureShowsTheClearedBackground) {
  // 8 bytes a row: the truncated file holds the first 50 rows.
  for (const std::string& bytes : {Picture(480, 272, 249).substr(0, 4 + 8 * 50),
                                   Picture(600, 10, 249), std::string("not a picture")}) {
    // The first file is the 4-byte header plus 50 rows of 8 bytes, the second is wider than the
    // 480-pixel screen, and the third has no valid header. In all three, no pixel from row 50 down
    // may be colour 249.
    card.Write("INFOPAGE/P.YMF", bytes);
    FileBrowserKind = 0;
    OpenFileBrowser();
    PopupBCountdown = 10;
    Key(6);
    Pass();
    EXPECT_EQ(CountColour(249, 0, 50, 479, 271), 0);
  }
}

TEST_F(DocumentsTest, BrowserScrollsItsWindowOverMoreThanElevenFiles) {
  // Names P10 to P24 have two digits, so their order by name and their order by number are the
  // same.
  for (int i = 0; i < 15; ++i) card.Write("INFOPAGE/P" + std::to_string(10 + i) + ".YMF", "x");
  FileBrowserKind = 0;
  OpenFileBrowser();
  PopupBCountdown = 10;
  ASSERT_EQ(FileMatchCount, 15);
  for (int i = 0; i < 10; ++i) Key(7);
  EXPECT_EQ(ListCursor, 10);
  EXPECT_STREQ(FileNameWindow[0], "P10.YMF");
  // The window holds 11 rows, 0 to 10. At row 10 the window scrolls instead: FileIndex 11 is
  // window start 1 plus cursor 10, and the window now ends at P21.
  Key(7); // from row 10: the cursor stays, the window moves by one
  EXPECT_EQ(ListCursor, 10);
  EXPECT_EQ(FileIndex, 11);
  EXPECT_STREQ(FileNameWindow[0], "P11.YMF");
  EXPECT_STREQ(FileNameWindow[10], "P21.YMF");
  for (int i = 0; i < 10; ++i) Key(7);
  // With 15 files the last index is 14; further keys stay there.
  EXPECT_EQ(FileIndex, 14); // stops at the last file
  for (int i = 0; i < 20; ++i) Key(8);
  EXPECT_EQ(FileIndex, 0);
  EXPECT_EQ(ListCursor, 0);
  EXPECT_STREQ(FileNameWindow[0], "P10.YMF");
  Key(1);
  EXPECT_EQ(PopupBCountdown, 0);
}

TEST_F(DocumentsTest, OnlyRegularFilesWithFittingNamesAreListed) {
  card.Write("CHECKLST/B.KTZ", "B\n");
  card.Write("CHECKLST/a.ktz", "A\n");
  card.Write("CHECKLST/THIS-NAME-IS-TOO-LONG.KTZ", "X\n");
  // The name "KT" is shorter than ".KTZ", so it must not match by its last characters.
  card.Write("CHECKLST/KT", "X\n"); // shorter than its extension
  fs::create_directories(card.Path("CHECKLST/FOLDER.KTZ"));
  // The symlink points at a listed file but is not a regular file, so it must not be listed. a.ktz
  // before B.KTZ shows the order ignores case.
  ASSERT_EQ(symlink(card.Path("CHECKLST/B.KTZ").c_str(), card.Path("CHECKLST/LINK.KTZ").c_str()),
            0);
  FileBrowserKind = 1;
  OpenFileBrowser();
  EXPECT_EQ(FileMatchCount, 2);
  EXPECT_STREQ(FileNameWindow[0], "a.ktz");
  EXPECT_STREQ(FileNameWindow[1], "B.KTZ");
  // An empty first byte in slot 2 shows no third name was left in the window.
  EXPECT_EQ(FileNameWindow[2][0], 0);
}

TEST_F(DocumentsTest, ManyFilesAreCountedAndWindowed) {
  for (int i = 0; i < 10000; ++i) {
    char name[32];
    snprintf(name, sizeof name, "INFOPAGE/F%05d.YMF", i);
    card.Write(name, "");
  }
  FileBrowserKind = 0;
  OpenFileBrowser();
  EXPECT_EQ(FileMatchCount, 10000);
  PopupBCountdown = 10;
  // Key 8 at the top leaves the cursor at 0, so the following key 7 puts row 1 under the cursor,
  // showing F00001.
  Key(8);
  Key(7);
  EXPECT_STREQ(FileNameWindow[1], "F00001.YMF");
}

TEST_F(DocumentsTest, NoFilesAndNoFolderShowTheirPagesThenReturnHome) {
  card.Write("INFOPAGE/readme.txt", "x");
  FileBrowserKind = 0;
  OpenFileBrowser();
  EXPECT_EQ(CurrentPage, ShowNoFilesPage);
  Pass();
  EXPECT_TRUE(Shows([] {
    DrawText(240, 104, "NO FILES", 16, 0, 15);
    DrawText(240, 138, "ON SD CARD", 16, 0, 15);
  }));
  Key(2);
  EXPECT_EQ(CurrentPage, ShowHomePage);

  // This test wrote only INFOPAGE, so the checklist browser finds no folder and asks for a card.
  FileBrowserKind = 1; // no CHECKLST folder at all
  OpenFileBrowser();
  EXPECT_EQ(CurrentPage, ShowInsertCardPage);
  Key(1);
  EXPECT_EQ(CurrentPage, ShowHomePage);
}

TEST_F(DocumentsTest, Screen8ShowsItsTitleBeforeAnythingIsChosen) {
  InfoDisplayContent = 0;
  Pass();
  EXPECT_TRUE(Shows([] {
    DrawText(240, 90, "INFORMATION", 20, 0, 15);
    DrawText(240, 140, "DISPLAY", 20, 0, 15);
  }));
}

TEST_F(DocumentsTest, ChecklistWindowKeepsTheCursorOnThe13thLine) {
  card.Write("CHECKLST/L.KTZ", Lines(30));
  ReadChecklistFile("SDCARD\\CHECKLST\\L.KTZ");
  InfoDisplayContent = 2;
  ChecklistCursor = 20;
  const std::vector<uint8_t> frame = Reference(DrawInformationDisplay);
  // Lines 8 to 20: line 8 ("LINE 8") at the top, line 20 red at y 240.
  const std::vector<uint8_t> top = Reference([] { DrawText(0, 0, "L", 10, 1, 15); });
  const std::vector<uint8_t> bottom = Reference([] { DrawText(0, 240, "L", 10, 1, 247); });
  // Only pixels that the reference glyphs set are compared, so the rest of the frame may hold
  // anything.
  for (size_t i = 0; i < frame.size(); ++i) {
    if (top[i]) {
      EXPECT_EQ(frame[i], 15) << i;
    }
    if (bottom[i]) {
      EXPECT_EQ(frame[i], 247) << i;
    }
  }
}

} // namespace
