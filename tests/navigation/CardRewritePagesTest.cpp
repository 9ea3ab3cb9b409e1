// The pages that rewrite a card file, against what else a card may hold: a TEMP file left
// by a rewrite that never ended, as a second name of the file it was to replace or of a
// file outside the card, a file with permission bits of its own, and a file the running
// user may not write, a TEMP name swapped for a second name of a file outside the card while
// the rewrite runs, and a card that another simulator has. Each write ends with the file whole and
// new and DONE shown, or whole and as it was and FILE ERROR shown; nothing outside the card
// changes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "NavFixture.h"
#include "composition/HomePage.h"
#include "display/CardFiles.h"
#include "display/Page.h"
#include "display/Text.h"
#include "host/CardLetGo.h"
#include "menus/MiscSetup.h"
#include "navigation/RouteFiles.h"
#include "navigation/RoutePages.h"
#include "navigation/WaypointPages.h"
#include "support/AnotherSimulator.h"
#include "support/AnotherUser.h"
#include "support/InstrumentFixture.h"
#include "support/TempNameSwap.h"

namespace {

// A writer as a user reaches it: the page the keys begin on with its cursor, and the keys
// up to and with the one that writes.
struct CardWriter {
  const char* what;
  const char* file; // the card file rewritten
  const char* temp; // the TEMP file it is rewritten through
  PageFunction start;
  uint8_t cursor;
  std::vector<int> keys;
};

// What stands on the card before the write besides the files themselves.
enum class Leftover { LinkToTheFile, LinkOutside, OwnMode, MayNotWrite, TempSwapped, InUse };

struct CardState {
  const char* what;
  Leftover leftover;
  bool refused; // the write shows FILE ERROR and keeps the file as it was
};

class CardRewritePagesTest : public InstrumentTest {
protected:
  void SetUp() override {
    core.ScrollBarChange(39, 47000);
    core.ScrollBarChange(40, 8000);
    PowerOn();
    Pass();
  }
  // The files every writer starts from: the user file with a torn last record, an empty
  // route, a route of two and a settings file.
  void WriteStartingFiles() {
    const std::string user = RecordBytes({Waypoint(47.01, 8, "U0"), Waypoint(47.02, 8, "U1")});
    card.Write("WAYPOINT.NVB", user + user.substr(0, 8));
    card.Write("A.RUX", "");
    card.Write("R.RUX", RecordBytes({Waypoint(47.1, 8, "R0"), Waypoint(47.2, 8, "R1")}));
    card.Write("SETTINGS.JW", std::string(64, 's'));
    // Modes that an earlier state gave them go too: a later reader may be another user.
    for (const char* name : {"WAYPOINT.NVB", "A.RUX", "R.RUX", "SETTINGS.JW"})
      chmod(card.Path(name).c_str(), 0644);
  }
  // The keys of `writer` from the home page; returns the page they end on.
  PageFunction Write(const CardWriter& writer) {
    GoHome();
    Pass();
    CurrentPage = writer.start;
    ListCursor = writer.cursor;
    for (int key : writer.keys) Key(key);
    return CurrentPage;
  }
  struct stat Stat(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
  }
  ::testing::AssertionResult ShowsMessage(const char* text, uint16_t x) {
    Pass();
    return Shows([&] { DrawText(x, 120, text, 20, 0, 15); });
  }
};

const CardWriter CardWriters[] = {
    {"MARK WAYPT on a torn file", "WAYPOINT.NVB", "TEMP.NVB", ShowHomePage, 0, {6, 7, 6, 3}},
    // The second record opened, its altitude (the last row) one step up, SAVE.
    {"EDIT WAYPOINT",
     "WAYPOINT.NVB",
     "TEMP.NVB",
     ShowWaypointSetupPage,
     1,
     {6, 7, 6, 8, 6, 7, 6, 3}},
    {"DELETE WAYPOINT", "WAYPOINT.NVB", "TEMP.NVB", ShowWaypointSetupPage, 3, {6, 6}},
    {"the first waypoint of a route", "A.RUX", "TEMP.RUX", ShowRouteSetupPage, 1, {6, 6, 6}},
    {"ADD/INSERT", "R.RUX", "TEMP.RUX", ShowRouteSetupPage, 1, {6, 7, 6, 6, 6}},
    {"REMOVE", "R.RUX", "TEMP.RUX", ShowRouteSetupPage, 2, {6, 7, 6, 6}},
    {"SAVE SETTINGS TO SD CARD", "SETTINGS.JW", "TEMP.JW", ShowMiscSetupPage, 3, {6}},
};

const CardState CardStates[] = {
    {"TEMP a second name of the file", Leftover::LinkToTheFile, false},
    {"TEMP a second name of a file outside the card", Leftover::LinkOutside, false},
    {"the file of mode 0600", Leftover::OwnMode, false},
    {"the file one the user may not write", Leftover::MayNotWrite, true},
    {"TEMP swapped for a name of a file outside the card before the commit", Leftover::TempSwapped,
     true},
    {"the card another simulator's", Leftover::InUse, true},
};

TEST_F(CardRewritePagesTest, ARewriteEndsWholeNewWithDoneOrWholeOldWithFileError) {
  const std::string outside = card.Root() + "/outside.bin";
  for (const CardWriter& writer : CardWriters) {
    SCOPED_TRACE(writer.what);
    // What the write makes of the file on a card with nothing else on it.
    WriteStartingFiles();
    const std::string before = card.Read(writer.file);
    ASSERT_EQ(Write(writer), ShowMessageDonePage);
    const std::string after = card.Read(writer.file);
    ASSERT_NE(after, before);

    for (const CardState& state : CardStates) {
      SCOPED_TRACE(state.what);
      WriteStartingFiles();
      const std::string file = card.Path(writer.file), temp = card.Path(writer.temp);
      std::remove(outside.c_str());
      std::remove(temp.c_str());
      switch (state.leftover) {
      case Leftover::LinkToTheFile:
        ASSERT_EQ(link(file.c_str(), temp.c_str()), 0);
        break;
      case Leftover::LinkOutside:
        card.Write("../outside.bin", "bytes outside the card");
        ASSERT_EQ(link(outside.c_str(), temp.c_str()), 0);
        break;
      case Leftover::OwnMode:
        chmod(file.c_str(), 0600);
        break;
      case Leftover::MayNotWrite:
        chmod(file.c_str(), 0444);
        break;
      case Leftover::TempSwapped:
        card.Write("../outside.bin", "bytes outside the card");
        chmod(outside.c_str(), 0644);
        chmod(file.c_str(), 0600);
        break;
      case Leftover::InUse:
        break;
      }
      const struct stat old = Stat(file);
      PageFunction shown;
      if (state.leftover == Leftover::MayNotWrite) {
        AsAnotherUser other(card);
        shown = Write(writer);
      } else if (state.leftover == Leftover::InUse) {
        AnotherSimulator other(card);
        ASSERT_TRUE(other.Holds());
        shown = Write(writer);
        other.Ends();
        ForgetCardFolderForTest(); // this simulator's next start
      } else if (state.leftover == Leftover::TempSwapped) {
        // `ln -f ../outside.bin TEMP` between the rewrite's last write and its commit.
        TempNameSwap swap(temp, outside, CardCommitStep::Check);
        shown = Write(writer);
      } else {
        shown = Write(writer);
      }

      if (state.leftover == Leftover::TempSwapped) {
        // The name swapped in is not the rewrite's own: it stays, and so does what it names.
        EXPECT_EQ(Stat(temp).st_ino, Stat(outside).st_ino);
        EXPECT_EQ(card.Read("../outside.bin"), "bytes outside the card");
        EXPECT_EQ(Stat(outside).st_mode & 0777, 0644u);
      } else {
        EXPECT_FALSE(card.Exists(writer.temp));
      }
      if (state.refused) {
        EXPECT_EQ(shown, ShowFileErrorPage);
        EXPECT_TRUE(ShowsMessage("FILE ERROR", 260));
        EXPECT_EQ(card.Read(writer.file), before);
        EXPECT_EQ(Stat(file).st_ino, old.st_ino);
        EXPECT_EQ(Stat(file).st_mode, old.st_mode);
        EXPECT_EQ(Stat(file).st_nlink, 1u);
        continue;
      }
      EXPECT_EQ(shown, ShowMessageDonePage);
      EXPECT_TRUE(ShowsMessage("DONE", 285));
      EXPECT_EQ(card.Read(writer.file), after);
      EXPECT_EQ(Stat(file).st_nlink, 1u) << "the file shares its inode";
      if (state.leftover == Leftover::OwnMode) {
        EXPECT_EQ(Stat(file).st_mode & 0777, 0600u);
      }
      if (state.leftover == Leftover::LinkOutside) {
        EXPECT_EQ(card.Read("../outside.bin"), "bytes outside the card");
        EXPECT_EQ(Stat(outside).st_nlink, 1u);
      }
    }
  }
}

// DELETE ROUTE removes a route file only where the user may write it; a route file left
// as it was shows FILE ERROR.
TEST_F(CardRewritePagesTest, DeleteRouteKeepsAFileTheUserMayNotWrite) {
  const CardWriter deleteRoute = {
      "DELETE ROUTE", "A.RUX", "TEMP.RUX", ShowRouteSetupPage, RouteSetupRowOf(RouteDelete),
      {6, 6}};
  for (const bool mayWrite : {false, true}) {
    SCOPED_TRACE(mayWrite ? "a file the user may write" : "a file the user may not write");
    card.Write("A.RUX", RecordBytes({Waypoint(47.1, 8, "R0")}));
    chmod(card.Path("A.RUX").c_str(), mayWrite ? 0666 : 0444);
    PageFunction shown;
    {
      AsAnotherUser other(card);
      shown = Write(deleteRoute);
    }
    EXPECT_EQ(shown, mayWrite ? ShowMessageDonePage : ShowFileErrorPage);
    EXPECT_EQ(card.Exists("A.RUX"), !mayWrite);
  }
}

// EDIT ROUTE NAME renames a route file only where it can push the file under its new name:
// one the user may neither read nor write (its owner's alone) shows FILE ERROR and keeps
// its name; one the user may only read, or only write, is renamed with DONE.
TEST_F(CardRewritePagesTest, EditRouteNameRenamesOnlyAFileItCanPush) {
  // The chooser's one route, its name's first letter one step on, SAVE.
  const CardWriter editName = {
      "EDIT ROUTE NAME", "A.RUX", "", ShowRouteSetupPage, RouteSetupRowOf(RouteEditName),
      {6, 6, 7, 3}};
  const struct {
    mode_t mode;
    bool renamed;
  } files[] = {{0000, false}, {0200, false}, {0444, true}, {0222, true}};
  for (const auto& file : files) {
    SCOPED_TRACE("a route file of mode 0" + std::to_string(file.mode / 64) +
                 std::to_string(file.mode / 8 % 8) + std::to_string(file.mode % 8));
    std::remove(card.Path("B0000000.RUX").c_str());
    card.Write("A.RUX", RecordBytes({Waypoint(47.1, 8, "R0")}));
    chmod(card.Path("A.RUX").c_str(), file.mode);
    PageFunction shown;
    {
      AsAnotherUser other(card);
      shown = Write(editName);
    }
    EXPECT_EQ(shown, file.renamed ? ShowMessageDonePage : ShowFileErrorPage);
    EXPECT_EQ(card.Exists("A.RUX"), !file.renamed);
    EXPECT_EQ(card.Exists("B0000000.RUX"), file.renamed);
  }
}

// A file the write made itself goes after the write failed, whatever its mode. With a umask
// that makes new files read-only, as a user other than root: the first SAVE SETTINGS makes
// a read-only SETTINGS.JW, which the second may not replace (FILE ERROR) and whose TEMP.JW
// goes; once the file may be written again, a SAVE finds nothing in its way. A MARK WAYPT
// whose first record fails leaves no waypoint file.
TEST_F(CardRewritePagesTest, AFileTheWriteMadeGoesAfterItsFailureWhateverItsMode) {
  const CardWriter save = CardWriters[std::size(CardWriters) - 1];
  const CardWriter mark = CardWriters[0];
  const mode_t saved = umask(0277);
  {
    AsAnotherUser other(card);
    EXPECT_EQ(Write(save), ShowMessageDonePage);
    EXPECT_EQ(Stat(card.Path("SETTINGS.JW")).st_mode & 0777, 0400u);
    const std::string first = card.Read("SETTINGS.JW");
    EXPECT_EQ(Write(save), ShowFileErrorPage);
    EXPECT_FALSE(card.Exists("TEMP.JW"));
    EXPECT_EQ(card.Read("SETTINGS.JW"), first);

    CardSetWriteLimitForTest(0);
    EXPECT_EQ(Write(mark), ShowFileErrorPage);
    CardSetWriteLimitForTest(-1);
    EXPECT_FALSE(card.Exists("WAYPOINT.NVB"));
  }
  umask(saved);
  chmod(card.Path("SETTINGS.JW").c_str(), 0600);
  AsAnotherUser other(card);
  EXPECT_EQ(Write(save), ShowMessageDonePage);
}

} // namespace
