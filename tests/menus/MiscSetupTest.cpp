// MISCELLANEOUS SETUP from power-on: its rows, the registration editor, and SAVE and RECALL
// of the settings file with the card there, unchecked, without its folder and failing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/CardFiles.h"
#include "display/CharEditor.h"
#include "display/Image.h"
#include "display/PageFurniture.h"
#include "display/Pictures.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "menus/MiscSetup.h"
#include "menus/TimersSetup.h"
#include "support/PageWalk.h"

namespace {

std::string Image() {
  return std::string(reinterpret_cast<const char*>(&Settings), sizeof Settings);
}

// A record image whose every byte differs from its neighbours and from the factory values.
std::string Pattern() {
  std::string bytes(sizeof(TSettingsRecord), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + 3) & 0xFF);
  return bytes;
}

constexpr int CardBox = 3; // "SD Card Mounted"

class MiscSetupTest : public PageWalkTest {
protected:
  void SetUp() override {
    PowerOn();
    Pass();
    GoMainMenu(TileOf(ShowMiscSetupPage));
    Pass();
    Key(6);
    ASSERT_EQ(CurrentPage, ShowMiscSetupPage);
    Pass();
  }
  void TearDown() override {
    CardSetWriteLimitForTest(-1);
    Settings.HobbsCode = 0; // a recalled code would survive power-on
  }

  bool ShowsDone() {
    return Shows([] {
      DrawPageHeader("", "MESSAGE");
      DrawText(285, 120, "DONE", 20, 0, 15);
    });
  }
  bool ShowsFileError() {
    return Shows([] {
      DrawPageHeader("", "MESSAGE");
      DrawImage(60, 115, MessageIcon);
      DrawText(260, 120, "FILE ERROR", 20, 0, 15);
    });
  }
  bool ShowsInsertCard() {
    return Shows([] { DrawText(240, 104, "INSERT", 16, 0, 15); }) &&
           Shows([] { DrawText(240, 138, "SD CARD", 16, 0, 15); });
  }
  // Any key on a message page returns to MISCELLANEOUS SETUP on `row`.
  void ExpectBackOnRow(int row) {
    Key(5);
    EXPECT_EQ(CurrentPage, ShowMiscSetupPage);
    EXPECT_EQ(ListCursor, row);
  }
};

TEST_F(MiscSetupTest, RowsToggleAndTheCursorWraps) {
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "MISCELLANEOUS SETUP"); }));
  EXPECT_TRUE(Shows([] { DrawListScrollBar(0, 6); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 86, "AIRCRAFT REGISTRATION", 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 104, "SAVE SETTINGS TO SD CARD", 8, 1, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(100, 122, "RECALL SETTINGS FROM SD CARD", 8, 1, 15); }));
  struct Row {
    int row;
    const char* label;
    uint8_t* field;
    const char* names[2];
  };
  const Row rows[] = {
      {0, "WIND SPEED/DIRECTION: ", &Settings.WindDisplay, {"OFF", "ON"}},
      {1, "G-FORCE: ", &Settings.GForceDisplay, {"OFF", "ON"}},
      {5, "NAV/G-FORCE DISPLAY: ", &Settings.NavGForceDisplay, {"NAV", "G-FORCE"}},
  };
  for (const Row& r : rows) {
    MoveCursorTo(r.row);
    const uint8_t before = *r.field;
    Pass();
    EXPECT_TRUE(Shows([&] { DrawListItem(r.row, r.label, r.names[before]); })) << r.label;
    Keys({6, 7});
    EXPECT_EQ(*r.field, 1 - before);
    Key(8);
    EXPECT_EQ(*r.field, before);
    Keys({7, 6});
    Pass();
    EXPECT_TRUE(Shows([&] { DrawListItem(r.row, r.label, r.names[1 - before]); }));
  }
  Keys({3, 4, 5});
  EXPECT_EQ(ListCursor, 5);
  EXPECT_EQ(CurrentPage, ShowMiscSetupPage);
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  Key(8);
  EXPECT_EQ(ListCursor, 5);
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowMiscSetupPage));
}

TEST_F(MiscSetupTest, RegistrationIsEditedInPlace) {
  ASSERT_STREQ(Settings.AircraftRegistration, "REG NO  ");
  MoveCursorTo(2);
  Key(6);
  ASSERT_EQ(CurrentPage, ShowEnterRegistrationPage);
  EXPECT_EQ(ListCursor, 0);
  Pass();
  EXPECT_TRUE(Shows([] { DrawPageHeader("MISCELLANEOUS", "AIRCRAFT REGISTRATION"); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 96, "USE THE ROTARY CONTROL", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(240, 114, "TO SET THE AIRCRAFT REGISTRATION", 10, 0, 15); }));
  EXPECT_TRUE(Shows([] { DrawText(130, 160, "R", 20, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(130 + 34 * 5, 160, "O", 20, 0, 15); }));
  // The two trailing spaces are lines.
  EXPECT_TRUE(Shows([] { DrawHLine(120 + 34 * 6, 140 + 34 * 6, 200, 15); }));
  EXPECT_TRUE(Shows([] { DrawHLine(120 + 34 * 7, 140 + 34 * 7, 200, 15); }));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));

  Key(7); // R -> S, in the record at once
  EXPECT_EQ(+Settings.AircraftRegistration[0], 'S');
  Keys({6, 6, 6, 6, 6, 6});
  EXPECT_EQ(ListCursor, 6);
  Key(8); // space -> "~"
  EXPECT_EQ(+Settings.AircraftRegistration[6], '~');
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(130 + 34 * 6, 160, "~", 20, 0, 247); }));
  Key(7); // "~" -> space
  EXPECT_EQ(+Settings.AircraftRegistration[6], ' ');
  Key(8);
  // BACK keeps both changes, with no store call; GoHome stores them.
  ClearStoreHookCalls();
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMiscSetupPage);
  EXPECT_EQ(ListCursor, 2);
  EXPECT_STREQ(Settings.AircraftRegistration, "SEG NO~ ");
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 0u);

  // The push on the last position stores and returns to row 2.
  Key(6);
  Keys({6, 6, 6, 6, 6, 6, 6});
  EXPECT_EQ(ListCursor, 7);
  Key(6);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
  EXPECT_EQ(CurrentPage, ShowMiscSetupPage);
  EXPECT_EQ(ListCursor, 2);
  Keys({6, 7, 1});
  EXPECT_EQ(CurrentPage, ShowHomePage);
  EXPECT_EQ(+Settings.AircraftRegistration[0], 'T');
}

// A recalled registration may hold NULs, control bytes and no terminator: the editor draws
// from a terminated copy (how such bytes step is in the name editors' table).
TEST_F(MiscSetupTest, RecalledRegistrationDrawsFromATerminatedCopy) {
  const char bytes[9] = {'A', 0, 0x01, '\x7F', '\xC8', 'B', 0, 'C', 'D'};
  memcpy(Settings.AircraftRegistration, bytes, 9);
  MoveCursorTo(2);
  Key(6);
  Pass();
  EXPECT_TRUE(Shows([] { DrawText(130, 160, "A", 20, 0, 247); }));
  EXPECT_TRUE(Shows([] { DrawText(130 + 34 * 7, 160, "C", 20, 0, 15); }));
  EXPECT_EQ(CountColour(15, 120 + 34 * 1, 150, 140 + 34 * 1, 205), 0); // a NUL: empty
  for (int i = 0; i < 7; ++i) Key(6);
  EXPECT_EQ(memcmp(Settings.AircraftRegistration, bytes, 9), 0);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMiscSetupPage);
}

TEST_F(MiscSetupTest, SaveWritesTheRecordAndShowsDone) {
  Settings.WindDisplay = 1;
  memcpy(Settings.AircraftRegistration, "D-EPLR  ", 8);
  MoveCursorTo(3);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(card.Read("SETTINGS.JW"), Image());
  EXPECT_FALSE(card.Exists("TEMP.JW"));
  Pass();
  EXPECT_TRUE(ShowsDone());
  ExpectBackOnRow(3);

  // A failing write, at the first byte, in the middle or at the last, keeps the file and
  // shows FILE ERROR, which returns the way DONE does.
  const std::string good = card.Read("SETTINGS.JW");
  for (int64_t limit : {0, 1, 700, static_cast<int>(sizeof(TSettingsRecord)) - 1}) {
    Settings.GForceDisplay ^= 1;
    CardSetWriteLimitForTest(limit);
    Key(6);
    CardSetWriteLimitForTest(-1);
    EXPECT_EQ(CurrentPage, ShowFileErrorPage);
    EXPECT_EQ(card.Read("SETTINGS.JW"), good) << "limit " << limit;
    EXPECT_FALSE(card.Exists("TEMP.JW")) << "limit " << limit;
    Pass();
    EXPECT_TRUE(ShowsFileError());
    ExpectBackOnRow(3);
  }
}

// A folder in place of SETTINGS.JW: SAVE cannot write it and RECALL cannot read it; a
// card without the file has nothing to recall. Each shows FILE ERROR and changes nothing.
TEST_F(MiscSetupTest, SaveAndRecallThatCannotOpenTheFileShowFileError) {
  const std::string before = Image();
  MoveCursorTo(4);
  Key(6); // RECALL with no SETTINGS.JW
  EXPECT_EQ(CurrentPage, ShowFileErrorPage);
  EXPECT_EQ(Image(), before);
  ExpectBackOnRow(4);

  ASSERT_EQ(mkdir(card.Path("SETTINGS.JW").c_str(), 0755), 0);
  for (int row : {3, 4}) {
    MoveCursorTo(row);
    Key(6);
    EXPECT_EQ(CurrentPage, ShowFileErrorPage);
    Pass();
    EXPECT_TRUE(ShowsFileError());
    ExpectBackOnRow(row);
  }
  EXPECT_TRUE(std::filesystem::is_directory(card.Path("SETTINGS.JW")));
  EXPECT_FALSE(card.Exists("TEMP.JW"));
  EXPECT_EQ(Image(), before);
}

TEST_F(MiscSetupTest, WithoutTheCardNothingIsWrittenOrRead) {
  card.Write("SETTINGS.JW", Pattern());
  core.SetCheckBox(CardBox, false);
  Pass();
  const std::string before = Image();
  for (int row : {3, 4}) {
    MoveCursorTo(row);
    Key(6);
    ASSERT_EQ(CurrentPage, ShowInsertCardPage);
    Pass();
    EXPECT_TRUE(ShowsInsertCard());
    ExpectBackOnRow(row);
  }
  EXPECT_EQ(card.Read("SETTINGS.JW"), Pattern());
  EXPECT_EQ(Image(), before);

  // The box checked but the card's folder gone: nothing can be opened, FILE ERROR.
  core.SetCheckBox(CardBox, true);
  card.RemoveCard();
  Pass();
  for (int row : {3, 4}) {
    MoveCursorTo(row);
    Key(6);
    EXPECT_EQ(CurrentPage, ShowFileErrorPage);
    Pass();
    EXPECT_TRUE(ShowsFileError());
    ExpectBackOnRow(row);
  }
  EXPECT_EQ(Image(), before);
}

TEST_F(MiscSetupTest, RecallCopiesTheFileByteForByteThenDerives) {
  // A file saved from other settings: the wind on, a registration, two fuel tanks.
  Settings.WindDisplay = 1;
  Settings.NavGForceDisplay = 1;
  memcpy(Settings.AircraftRegistration, "G-ABCD  ", 8);
  Settings.Rpm1PulsesPerRev = Settings.Rpm1PulsesPerRev == 20 ? 40 : 20;
  MoveCursorTo(3);
  Key(6);
  const std::string saved = card.Read("SETTINGS.JW");
  ASSERT_EQ(saved, Image());
  Key(6);
  SetFactoryDefaults();
  ComputeRpmConstant();
  const uint32_t factoryConstant = RpmConversionConstant;
  ClearStoreHookCalls();

  MoveCursorTo(4);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowMessageDonePage);
  EXPECT_EQ(Image(), saved);
  EXPECT_EQ(StoreHookCalls[HookSettingsChanged], 1u);
  EXPECT_NE(RpmConversionConstant, factoryConstant); // derived from the recalled pulses
  ExpectBackOnRow(4);
  Pass();
  EXPECT_TRUE(Shows([] { DrawListItem(0, "WIND SPEED/DIRECTION: ", "ON"); }));
  EXPECT_TRUE(Shows([] { DrawListItem(5, "NAV/G-FORCE DISPLAY: ", "G-FORCE"); }));
}

// Whatever a recalled file holds, these pages draw and edit without harm: options outside
// their tables show entry 0.
TEST_F(MiscSetupTest, AnyRecalledFileLeavesThePagesWorking) {
  for (char fill : {'\xFF', '\x80', '\0'}) {
    std::string bytes = Pattern();
    if (fill != '\0') bytes.assign(sizeof(TSettingsRecord), fill);
    card.Write("SETTINGS.JW", bytes);
    CurrentPage = ShowMiscSetupPage;
    ListCursor = 4;
    EditMode = 0;
    Key(6);
    ASSERT_EQ(CurrentPage, ShowMessageDonePage);
    Key(6);
    Pass();
    if (fill != '\0') {
      EXPECT_TRUE(Shows([] { DrawListItem(0, "WIND SPEED/DIRECTION: ", "OFF"); }));
      EXPECT_TRUE(Shows([] { DrawListItem(5, "NAV/G-FORCE DISPLAY: ", "NAV"); }));
    }
    // Every row, the registration editor and the timers pages, each with its keys.
    for (int row : {0, 1, 5}) {
      ListCursor = static_cast<uint8_t>(row);
      Keys({6, 7, 8, 7, 6});
    }
    ListCursor = 2;
    Key(6);
    ASSERT_EQ(CurrentPage, ShowEnterRegistrationPage);
    for (int i = 0; i < 8; ++i) Keys({7, 8, 8, 6});
    EXPECT_EQ(CurrentPage, ShowMiscSetupPage);
    for (int i = 0; i < 8; ++i) EXPECT_NE(+Settings.AircraftRegistration[i], 0) << i;
    CurrentPage = ShowTimersSetupPage;
    ListCursor = 0;
    for (int row = 0; row < 9; ++row) {
      Keys({6, 7, 8, 6, 6, 6, 6, 6, 2});
      CurrentPage = ShowTimersSetupPage;
      EditMode = 0;
      ListCursor = static_cast<uint8_t>(row);
      Keys({7, 6, 7, 6, 2});
      CurrentPage = ShowTimersSetupPage;
      EditMode = 0;
    }
    Pass();
  }
}

} // namespace
