#include "host/CardFolder.h"
#include "composition/ResetFirmware.h"
#include "display/CardFiles.h"
#include "host/CardLetGo.h"
#include "instrument/GpsState.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "navigation/NavDatabase.h"
#include "navigation/RouteFiles.h"
#include "navigation/SearchText.h"
#include "navigation/WaypointFile.h"
#include "support/AnotherSimulator.h"
#include "support/AnotherUser.h"
#include "support/CardFaults.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"
#include "support/TempNameSwap.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadAll(const char* path) {
  std::string out;
  CardFile* f = CardOpen(path, "rb");
  if (!f) return "<none>";
  for (int c; (c = CardGetc(f)) >= 0;) out += static_cast<char>(c);
  CardClose(f);
  return out;
}

std::vector<std::string> List(const char* path) {
  std::vector<std::string> names;
  CardDirectory* d = CardOpenDir(path);
  if (!d) return names;
  while (const char* n = CardReadDir(d)) names.push_back(n);
  CardCloseDir(d);
  return names;
}

} // namespace

TEST(CardFolder, MapsBackslashPathsAndFindsNamesWithoutRegardToCase) {
  ScratchCard card;
  card.Write("settings.jw", "abc");
  card.Write("INFOPAGE/Chart.ymf", "xy");
  EXPECT_EQ(ReadAll("SDCARD\\SETTINGS.JW"), "abc");
  EXPECT_EQ(ReadAll("SDCARD\\infopage\\CHART.YMF"), "xy");
  EXPECT_TRUE(CardFileExists("sdcard\\Settings.Jw"));
  EXPECT_EQ(ReadAll("SDCARD\\MISSING.JW"), "<none>");
}

TEST(CardFolder, RefusesPathsThatLeaveTheCardAndFilesThatAreNotRegular) {
  ScratchCard card;
  card.Write("A.TXT", "a");
  mkdir(card.Path("FOLDER.NVB").c_str(), 0755);
  symlink(card.Path("A.TXT").c_str(), card.Path("LINK.TXT").c_str());
  mkfifo(card.Path("PIPE.TXT").c_str(), 0644);
  EXPECT_EQ(CardOpen("SDCARD\\..\\A.TXT", "rb"), nullptr);
  EXPECT_EQ(CardOpen("OTHER\\A.TXT", "rb"), nullptr);
  EXPECT_EQ(CardOpen("SDCARD\\FOLDER.NVB", "rb"), nullptr);
  EXPECT_EQ(CardOpen("SDCARD\\LINK.TXT", "rb"), nullptr);
  EXPECT_EQ(CardOpen("SDCARD\\PIPE.TXT", "rb"), nullptr);
  EXPECT_EQ(CardOpen("SDCARD\\LINK.TXT", "wb"), nullptr);
  EXPECT_EQ(card.Read("A.TXT"), "a");
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"A.TXT"}));
}

TEST(CardFolder, ListsRegularFilesSortedByUpperCasedBytes) {
  ScratchCard card;
  for (const char* n : {"b.KTZ", "A.KTZ", "c.ktz", "_x.KTZ"})
    card.Write(std::string("CHECKLST/") + n, "");
  EXPECT_EQ(List("SDCARD\\CHECKLST"),
            (std::vector<std::string>{"A.KTZ", "b.KTZ", "c.ktz", "_x.KTZ"}));
  EXPECT_EQ(CardOpenDir("SDCARD\\NOPE"), nullptr);
}

// A TEMP file opened for writing, holding `bytes`.
CardFile* WrittenTemp(const char* path, const std::string& bytes) {
  CardFile* f = CardOpen(path, "wb");
  if (f) {
    EXPECT_EQ(CardWrite(f, bytes.data(), bytes.size()), bytes.size());
  }
  return f;
}

TEST(CardFolder, RenameNeverOverwritesAndACommitReplaces) {
  ScratchCard card;
  card.Write("TEMP.RUX", "new");
  card.Write("ROUTE.RUX", "old");
  EXPECT_FALSE(CardRename("SDCARD\\TEMP.RUX", "SDCARD\\ROUTE.RUX"));
  EXPECT_EQ(card.Read("ROUTE.RUX"), "old");
  EXPECT_TRUE(CardRename("SDCARD\\TEMP.RUX", "SDCARD\\OTHER.RUX"));
  EXPECT_FALSE(card.Exists("TEMP.RUX"));
  EXPECT_TRUE(CardCommit(WrittenTemp("SDCARD\\TEMP.RUX", "newer"), "SDCARD\\ROUTE.RUX"));
  EXPECT_EQ(card.Read("ROUTE.RUX"), "newer");
  EXPECT_FALSE(card.Exists("TEMP.RUX"));
  EXPECT_TRUE(CardCommit(WrittenTemp("SDCARD\\TEMP.RUX", "first"), "SDCARD\\NEW.RUX"));
  EXPECT_EQ(card.Read("NEW.RUX"), "first");
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"NEW.RUX", "OTHER.RUX", "ROUTE.RUX"}));
  EXPECT_TRUE(CardRemove("SDCARD\\ROUTE.RUX"));
  EXPECT_FALSE(CardRemove("SDCARD\\ROUTE.RUX"));
}

TEST(CardFolder, RenameToTheSameNameSucceedsAndChangesNothing) {
  ScratchCard card;
  card.Write("ROUTE.RUX", "old");
  EXPECT_TRUE(CardRename("SDCARD\\ROUTE.RUX", "SDCARD\\ROUTE.RUX"));
  EXPECT_TRUE(CardRename("SDCARD\\ROUTE.RUX", "SDCARD\\route.rux"));
  EXPECT_EQ(card.Read("ROUTE.RUX"), "old");
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"ROUTE.RUX"}));
}

TEST(CardFolder, UpdateModeAnd64BitPositions) {
  ScratchCard card;
  card.Write("DATA.BIN", "0123456789");
  EXPECT_EQ(CardOpen("SDCARD\\NONE.BIN", "r+b"), nullptr);
  CardFile* f = CardOpen("SDCARD\\data.bin", "r+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(CardFileSize(f), 10);
  EXPECT_TRUE(CardSeek64(f, 4, CardSeekSet));
  EXPECT_EQ(CardWrite(f, "ab", 2), 2u);
  EXPECT_TRUE(CardSeek64(f, 0, CardSeekEnd));
  EXPECT_EQ(CardTell64(f), 10);
  EXPECT_EQ(CardWrite(f, "Z", 1), 1u);
  EXPECT_TRUE(CardSeek64(f, 1, CardSeekSet));
  char two[2];
  EXPECT_EQ(CardRead(f, two, 2), 2u);
  EXPECT_EQ(std::string(two, 2), "12");
  EXPECT_TRUE(CardClose(f));
  EXPECT_EQ(card.Read("DATA.BIN"), "0123ab6789Z");
  // Positions past 4 GiB are positions, not wrapped values.
  f = CardOpen("SDCARD\\DATA.BIN", "rb");
  EXPECT_TRUE(CardSeek64(f, INT64_C(5) << 30, CardSeekSet));
  EXPECT_EQ(CardTell64(f), INT64_C(5) << 30);
  EXPECT_EQ(CardRead(f, two, 2), 0u);
  EXPECT_EQ(CardWrite(f, "x", 1), 0u); // read-only handle
  CardClose(f);
}

TEST(CardFolder, WriteFailuresAreReportedByWriteAndClose) {
  ScratchCard card;
  CardFile* f = CardOpen("SDCARD\\OUT.BIN", "wb");
  ASSERT_NE(f, nullptr);
  CardSetWriteLimitForTest(2);
  EXPECT_EQ(CardWrite(f, "abcd", 4), 2u);
  CardSetWriteLimitForTest(-1);
  EXPECT_FALSE(CardClose(f));
  f = CardOpen("SDCARD\\OUT.BIN", "wb");
  EXPECT_EQ(CardWrite(f, "abcd", 4), 4u);
  EXPECT_TRUE(CardClose(f));
  EXPECT_EQ(card.Read("OUT.BIN"), "abcd");
}

// A flush reports what the file-size limit refused, and the truncate undoes the bytes that
// did land, also those the failed flush left waiting, so the close writes none of them.
TEST(CardFolder, AFailedAppendIsFlushedAndCutBackToItsOldSize) {
  ScratchCard card;
  card.Write("DATA.BIN", std::string(192, 'd'));
  CardFile* f = CardOpen("SDCARD\\DATA.BIN", "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(CardSeek64(f, 0, CardSeekEnd));
  {
    FileSizeLimit limit(200);
    EXPECT_EQ(CardWrite(f, std::string(48, 'n').data(), 48), 48u); // buffered
    EXPECT_FALSE(CardFlush(f));
  }
  EXPECT_EQ(card.Read("DATA.BIN").size(), 200u); // the 8 bytes below the limit landed
  EXPECT_TRUE(CardTruncate(f, 192));
  EXPECT_EQ(CardTell64(f), 192);
  EXPECT_FALSE(CardClose(f)); // the write failed, and stays failed
  EXPECT_EQ(card.Read("DATA.BIN"), std::string(192, 'd'));

  // The bytes of a write the card refused part of are dropped, not written at the close.
  f = CardOpen("SDCARD\\DATA.BIN", "r+b");
  ASSERT_TRUE(CardSeek64(f, 0, CardSeekEnd));
  CardSetWriteLimitForTest(5);
  EXPECT_EQ(CardWrite(f, "abcdefgh", 8), 5u);
  CardSetWriteLimitForTest(-1);
  EXPECT_TRUE(CardTruncate(f, 192));
  EXPECT_FALSE(CardClose(f));
  EXPECT_EQ(card.Read("DATA.BIN"), std::string(192, 'd'));

  // A flush that succeeds, and a handle that only reads: nothing to flush or cut.
  f = CardOpen("SDCARD\\DATA.BIN", "r+b");
  ASSERT_TRUE(CardSeek64(f, 0, CardSeekEnd));
  EXPECT_EQ(CardWrite(f, "xy", 2), 2u);
  EXPECT_TRUE(CardFlush(f));
  EXPECT_EQ(card.Read("DATA.BIN").size(), 194u);
  EXPECT_TRUE(CardClose(f));
  f = CardOpen("SDCARD\\DATA.BIN", "rb");
  EXPECT_FALSE(CardFlush(f));
  EXPECT_FALSE(CardTruncate(f, 0));
  CardClose(f);
  EXPECT_EQ(card.Read("DATA.BIN").size(), 194u);
}

TEST(CardFolder, NoCardMeansNoFiles) {
  ScratchCard card;
  card.RemoveCard();
  EXPECT_EQ(CardOpen("SDCARD\\X.NVB", "wb"), nullptr);
  EXPECT_EQ(CardOpenDir("SDCARD"), nullptr);
}

// A file created empty is a new file whatever stands under its name: a regular file the
// user may write goes (a second name of it keeps its bytes, and the new file shares no
// inode), anything else stays as it is and the create fails.
TEST(CardFolder, ACreateMakesANewFileAndNeverWritesThroughWhatStandsThere) {
  ScratchCard card;
  const struct {
    const char* what;
    void (*make)(const ScratchCard&); // what stands under TEMP.NVB
    bool created;
  } cases[] = {
      {"nothing", [](const ScratchCard&) {}, true},
      {"a file", [](const ScratchCard& c) { c.Write("TEMP.NVB", "left over"); }, true},
      {"a second name of a file",
       [](const ScratchCard& c) { link(c.Path("OTHER.NVB").c_str(), c.Path("TEMP.NVB").c_str()); },
       true},
      {"a second name of a file outside the card",
       [](const ScratchCard& c) {
         link((c.Root() + "/OTHER.NVB").c_str(), c.Path("TEMP.NVB").c_str());
       },
       true},
      {"a symbolic link to a file",
       [](const ScratchCard& c) {
         symlink(c.Path("OTHER.NVB").c_str(), c.Path("TEMP.NVB").c_str());
       },
       false},
      {"a FIFO", [](const ScratchCard& c) { mkfifo(c.Path("TEMP.NVB").c_str(), 0644); }, false},
      {"a folder", [](const ScratchCard& c) { mkdir(c.Path("TEMP.NVB").c_str(), 0755); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    card.Write("OTHER.NVB", "other");
    card.Write("../OTHER.NVB", "outside");
    c.make(card);
    struct stat before {};
    lstat(card.Path("TEMP.NVB").c_str(), &before);
    CardFile* f = CardOpen("SDCARD\\TEMP.NVB", "wb");
    EXPECT_EQ(f != nullptr, c.created);
    if (f) {
      EXPECT_EQ(CardWrite(f, "new", 3), 3u);
      EXPECT_TRUE(CardClose(f));
      EXPECT_EQ(card.Read("TEMP.NVB"), "new");
      struct stat st {};
      ASSERT_EQ(stat(card.Path("TEMP.NVB").c_str(), &st), 0);
      EXPECT_EQ(st.st_nlink, 1u);
    } else {
      struct stat st {};
      ASSERT_EQ(lstat(card.Path("TEMP.NVB").c_str(), &st), 0);
      EXPECT_EQ(st.st_ino, before.st_ino); // left where it stood
    }
    EXPECT_EQ(card.Read("OTHER.NVB"), "other");
    EXPECT_EQ(card.Read("../OTHER.NVB"), "outside");
    std::filesystem::remove(card.Path("TEMP.NVB"));
  }
}

// A file the running user may not write is neither created over, replaced nor removed;
// one that is replaced keeps its permission bits.
TEST(CardFolder, AFileTheUserMayNotWriteIsNeitherReplacedNorRemoved) {
  ScratchCard card;
  for (const char* name : {"TEMP.NVB", "WAYPOINT.NVB"}) card.Write(name, name);
  chmod(card.Path("TEMP.NVB").c_str(), 0444);
  chmod(card.Path("WAYPOINT.NVB").c_str(), 0444);
  {
    AsAnotherUser other(card);
    EXPECT_EQ(CardOpen("SDCARD\\TEMP.NVB", "wb"), nullptr);
    EXPECT_FALSE(CardCommit(WrittenTemp("SDCARD\\TEMP2.NVB", "new"), "SDCARD\\WAYPOINT.NVB"));
    EXPECT_FALSE(CardRemove("SDCARD\\WAYPOINT.NVB"));
  }
  EXPECT_EQ(card.Read("TEMP.NVB"), "TEMP.NVB");
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), "WAYPOINT.NVB");
  EXPECT_FALSE(card.Exists("TEMP2.NVB"));

  chmod(card.Path("WAYPOINT.NVB").c_str(), 0640);
  EXPECT_TRUE(CardCommit(WrittenTemp("SDCARD\\TEMP2.NVB", "new"), "SDCARD\\WAYPOINT.NVB"));
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), "new");
  struct stat st {};
  ASSERT_EQ(stat(card.Path("WAYPOINT.NVB").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

namespace {

struct stat StatOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

} // namespace

// A card folder that another simulator has is read as ever and never written: every kind
// of write fails and changes nothing, and the notice says why, once. That holds while
// SDCARD names the folder, also after the other ends (what it read may be stale by then); a
// process started after the other ended may write, and so may one given another folder.
TEST(CardFolder, AFolderAnotherSimulatorHasIsReadButNeverWritten) {
  ScratchCard card;
  card.Write("WAYPOINT.NVB", "records");
  card.Write("ALPS.RUX", "route");
  std::vector<std::string> notices;
  SetCardFolderNotice([&](const char* text) {
    if (text) notices.emplace_back(text);
  });
  AnotherSimulator other(card);
  ASSERT_TRUE(other.Holds());
  const struct {
    const char* what;
    bool (*write)();
  } writes[] = {
      {"create", [] { return CardClose(CardOpen("SDCARD\\NEW.NVB", "wb")); }},
      {"update", [] { return CardOpen("SDCARD\\WAYPOINT.NVB", "r+b") != nullptr; }},
      {"remove", [] { return CardRemove("SDCARD\\ALPS.RUX"); }},
      {"rename", [] { return CardRename("SDCARD\\ALPS.RUX", "SDCARD\\BLPS.RUX"); }},
      {"rename to itself", [] { return CardRename("SDCARD\\ALPS.RUX", "SDCARD\\ALPS.RUX"); }},
  };
  for (const bool otherRuns : {true, false}) {
    SCOPED_TRACE(otherRuns ? "while the other runs" : "after the other ended");
    for (const auto& w : writes) EXPECT_FALSE(w.write()) << w.what;
    EXPECT_FALSE(ReachCardFolder().writable);
    EXPECT_EQ(ReadAll("SDCARD\\WAYPOINT.NVB"), "records");
    EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"ALPS.RUX", "WAYPOINT.NVB"}));
    EXPECT_EQ(card.Read("ALPS.RUX"), "route");
    other.Ends();
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "SDCARD/ is in use by another simulator: this one only reads the card, "
                        "and every write shows FILE ERROR");

  // The next start takes it.
  ForgetCardFolderForTest();
  EXPECT_TRUE(ReachCardFolder().writable);
  EXPECT_TRUE(writes[0].write());
  EXPECT_TRUE(writes[3].write());
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"BLPS.RUX", "NEW.NVB", "WAYPOINT.NVB"}));

  // Another folder put in its place, while another simulator keeps the first.
  AnotherSimulator keeps(card);
  ASSERT_TRUE(keeps.Holds());
  EXPECT_FALSE(ReachCardFolder().writable);
  std::filesystem::rename(card.Path(""), card.Root() + "/FIRST");
  std::filesystem::create_directory(card.Path(""));
  EXPECT_TRUE(ReachCardFolder().writable);
  EXPECT_TRUE(writes[0].write());
  EXPECT_EQ(notices.size(), 2u);
  SetCardFolderNotice(nullptr);
}

// A TEMP name swapped for a second name of a file outside the card while the rewrite runs,
// before the commit's check or in the instant between the check and the rename: nothing is
// committed and the card stays as it was. A card file that was to be replaced keeps its
// bytes, inode and mode; where there was none yet (the first SAVE SETTINGS), none is made,
// and a rename already done gives the outside file's second name back to TEMP. The outside
// file keeps its bytes and mode, and the name swapped in is not the rewrite's own: it stays.
TEST(CardFolder, ACommitPutsInPlaceOnlyTheFileItWrote) {
  const struct {
    const char* what;
    std::string temp, file;
    bool exists; // the card file is there before the commit, which then replaces it
  } targets[] = {
      {"over the card file", "TEMP.NVB", "WAYPOINT.NVB", true},
      {"a new card file", "TEMP.JW", "SETTINGS.JW", false},
  };
  for (const auto& target : targets) {
    for (const std::optional<CardCommitStep> step :
         {std::optional<CardCommitStep>(), std::optional(CardCommitStep::Check),
          std::optional(CardCommitStep::Rename)}) {
      SCOPED_TRACE(std::string(target.what) + ", " +
                   (!step                            ? "no swap"
                    : *step == CardCommitStep::Check ? "before the check"
                                                     : "before the rename"));
      ScratchCard card;
      if (target.exists) {
        card.Write(target.file, "old");
        chmod(card.Path(target.file).c_str(), 0600);
      }
      const std::string outside = card.Root() + "/outside.bin";
      card.Write("../outside.bin", "outside");
      chmod(outside.c_str(), 0644);
      const struct stat before = StatOf(card.Path(target.file));
      std::optional<TempNameSwap> swap;
      if (step) swap.emplace(card.Path(target.temp), outside, *step);
      const bool committed = CardCommit(WrittenTemp(("SDCARD\\" + target.temp).c_str(), "new"),
                                        ("SDCARD\\" + target.file).c_str());
      swap.reset();

      EXPECT_EQ(card.Read("../outside.bin"), "outside");
      EXPECT_EQ(StatOf(outside).st_mode & 0777, 0644u);
      const struct stat after = StatOf(card.Path(target.file));
      if (!step) {
        EXPECT_TRUE(committed);
        EXPECT_EQ(card.Read(target.file), "new");
        EXPECT_EQ(after.st_nlink, 1u);
        if (target.exists) {
          EXPECT_EQ(after.st_mode & 0777, 0600u);
        }
        EXPECT_FALSE(card.Exists(target.temp));
        EXPECT_EQ(List("SDCARD"), std::vector<std::string>{target.file});
        continue;
      }
      EXPECT_FALSE(committed);
      EXPECT_EQ(StatOf(card.Path(target.temp)).st_ino, StatOf(outside).st_ino);
      EXPECT_EQ(StatOf(outside).st_nlink, 2u); // its own name and TEMP's, no other
      if (!target.exists) {
        EXPECT_FALSE(card.Exists(target.file));
        EXPECT_EQ(List("SDCARD"), std::vector<std::string>{target.temp});
        continue;
      }
      EXPECT_EQ(card.Read(target.file), "old");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode & 0777, 0600u);
      EXPECT_EQ(after.st_nlink, 1u);
      EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{target.temp, target.file}));
    }
  }
}

// A rename that the folder refuses to finish (a sticky folder, the file another owner's)
// leaves the file under its old name alone, with one link, and makes no new name.
TEST(CardFolder, ARefusedRenameLeavesTheOldNameAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner";
  ScratchCard card;
  card.Write("ALPS.RUX", "route");
  chmod(card.Path("ALPS.RUX").c_str(), 0666);
  {
    AsAnotherUser other(card, 01777);
    EXPECT_FALSE(CardRename("SDCARD\\ALPS.RUX", "SDCARD\\BLPS0000.RUX"));
  }
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"ALPS.RUX"}));
  EXPECT_EQ(StatOf(card.Path("ALPS.RUX")).st_nlink, 1u);
  EXPECT_EQ(card.Read("ALPS.RUX"), "route");
}

// A file that a write created goes after the write failed, whatever its mode: here one
// that the umask made read-only.
TEST(CardFolder, AFileTheWriteMadeGoesAfterItsFailureWhateverItsMode) {
  ScratchCard card;
  const mode_t saved = umask(0277);
  {
    AsAnotherUser other(card);
    CardDiscard(WrittenTemp("SDCARD\\TEMP.JW", "settings"));
    CardFile* f = WrittenTemp("SDCARD\\OUT.BIN", "");
    CardSetWriteLimitForTest(0);
    EXPECT_EQ(CardWrite(f, "x", 1), 0u);
    CardSetWriteLimitForTest(-1);
    EXPECT_FALSE(CardClose(f));
  }
  umask(saved);
  EXPECT_EQ(List("SDCARD"), std::vector<std::string>{});
}

// SDCARD as a symbolic link to a folder elsewhere (a card mounted elsewhere) is the card of
// that folder: it is read and written there, its lock is that folder's, and the link stays.
// Pointing the link at another folder is a card swap, decided anew.
TEST(CardFolder, ALinkedSdcardIsTheCardOfTheFolderItNames) {
  ScratchCard card;
  const std::string media = card.Root() + "/media";
  for (const char* folder : {"/CARD", "/OTHER"})
    std::filesystem::create_directories(media + folder);
  card.RemoveCard();
  std::filesystem::create_directory_symlink(media + "/CARD", card.Root() + "/SDCARD");
  card.Write("WAYPOINT.NVB", "records");
  card.Write("ALPS.RUX", "route");
  const auto inMedia = [&](const std::string& name) {
    std::ifstream in(media + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };

  ReachCardFolderAtStart();
  EXPECT_EQ(ReadAll("SDCARD\\WAYPOINT.NVB"), "records");
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"ALPS.RUX", "WAYPOINT.NVB"}));
  EXPECT_TRUE(CardCommit(WrittenTemp("SDCARD\\TEMP.NVB", "new"), "SDCARD\\WAYPOINT.NVB"));
  EXPECT_TRUE(CardClose(WrittenTemp("SDCARD\\NEW.NVB", "made")));
  EXPECT_TRUE(CardRename("SDCARD\\ALPS.RUX", "SDCARD\\BLPS.RUX"));
  EXPECT_TRUE(CardRemove("SDCARD\\NEW.NVB"));
  EXPECT_TRUE(std::filesystem::is_symlink(card.Root() + "/SDCARD"));
  EXPECT_EQ(inMedia("CARD/WAYPOINT.NVB"), "new");
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"BLPS.RUX", "WAYPOINT.NVB"}));

  // Another simulator that has the folder the link names has this card.
  AnotherSimulator other(card);
  ASSERT_TRUE(other.Holds());
  EXPECT_FALSE(ReachCardFolder().writable);
  EXPECT_FALSE(CardRemove("SDCARD\\BLPS.RUX"));

  // The link pointed elsewhere: a card of its own, written there.
  std::filesystem::remove(card.Root() + "/SDCARD");
  std::filesystem::create_directory_symlink(media + "/OTHER", card.Root() + "/SDCARD");
  EXPECT_TRUE(ReachCardFolder().writable);
  EXPECT_TRUE(CardClose(WrittenTemp("SDCARD\\NEW.NVB", "made")));
  EXPECT_EQ(inMedia("OTHER/NEW.NVB"), "made");
  EXPECT_EQ(inMedia("CARD/BLPS.RUX"), "route");
}

// Once the new file stands in the card file's place with its bytes pushed, the write has
// succeeded: a close that fails after that does not make it a failure.
TEST(CardFolder, ACommitThatPutTheFileInPlaceSucceedsWhateverTheCloseSays) {
  ScratchCard card;
  card.Write("WAYPOINT.NVB", "old");
  static std::string file;
  file = std::filesystem::canonical(card.Path("WAYPOINT.NVB")).string();
  // The descriptor that names the card file is closed behind its stream, whose close then
  // fails.
  CardSetCommitStepHookForTest([](CardCommitStep step) {
    if (step != CardCommitStep::Close) return;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (std::filesystem::read_symlink(fd.path(), ec).string() == file)
        close(std::stoi(fd.path().filename().string()));
    }
  });
  const bool committed = CardCommit(WrittenTemp("SDCARD\\TEMP.NVB", "new"), "SDCARD\\WAYPOINT.NVB");
  CardSetCommitStepHookForTest(nullptr);
  EXPECT_TRUE(committed);
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), "new");
  EXPECT_FALSE(card.Exists("TEMP.NVB"));
}

namespace {

// What this process's descriptors into `folder` name: the folder itself or anything below
// it (a file removed since included).
std::vector<std::string> DescriptorsInto(const std::string& folder) {
  const std::string wanted = std::filesystem::canonical(folder).string();
  std::vector<std::string> found;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (target == wanted || target.starts_with(wanted + "/")) found.push_back(target);
  }
  return found;
}

// Whether another process could lock `folder` now (flock is shared by the descriptors of
// one open, so a fresh open of this process stands for another's).
bool LockIsFree(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

} // namespace

// A card is held, open and locked, only while SDCARD names it: once the link is removed or
// pointed elsewhere, or the folder moved away, it is let go wholly, at once where the host
// asks (LetGoOfCardNoLongerNamed) and else at the next access, so that its file system can
// be unmounted: no descriptor left into it, its lock free, a file a page held open failing.
// Where SDCARD names no folder, that is said then. Named again, the card is decided anew and
// taken. A card still named is left as it is, its files working.
TEST(CardFolder, AFolderSdcardNoLongerNamesIsLetGoWholly) {
  const struct {
    const char* what;
    void (*away)(const std::string& root);
    std::string (*said)(const std::string& media); // "": nothing
  } ways[] = {
      {"the link removed",
       [](const std::string& root) { std::filesystem::remove(root + "/SDCARD"); },
       [](const std::string&) {
         return std::string("no SDCARD/ folder in the working directory; the card features do "
                            "nothing");
       }},
      {"the link pointed elsewhere",
       [](const std::string& root) {
         std::filesystem::remove(root + "/SDCARD");
         std::filesystem::create_directory_symlink(root + "/media/OTHER", root + "/SDCARD");
       },
       [](const std::string&) { return std::string(); }},
      {"the folder moved away",
       [](const std::string& root) {
         std::filesystem::rename(root + "/media/CARD", root + "/media/AWAY");
       },
       [](const std::string& media) {
         return "SDCARD is a symbolic link to '" + media +
                "/CARD', which names nothing; the card features do nothing";
       }},
  };
  for (const bool atOnce : {true, false}) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.what) + (atOnce ? ", let go at once" : ", at the next access"));
      ScratchCard card;
      const std::string media = card.Root() + "/media";
      std::filesystem::create_directories(media + "/OTHER");
      card.LinkTo(media + "/CARD");
      card.Write("WAYPOINT.NVB", "records");
      std::vector<std::string> notices;
      SetCardFolderNotice([&](const char* text) { notices.emplace_back(text ? text : "(none)"); });
      ForgetCardFolderForTest();
      ASSERT_TRUE(ReachCardFolder().writable);
      CardFile* held = CardOpen("SDCARD\\WAYPOINT.NVB", "rb");
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(CardGetc(held), 'r');
      EXPECT_FALSE(LockIsFree(media + "/CARD"));

      // Still named: nothing is let go.
      LetGoOfCardNoLongerNamed();
      EXPECT_EQ(CardGetc(held), 'e');
      EXPECT_FALSE(LockIsFree(media + "/CARD"));

      way.away(card.Root());
      if (atOnce) {
        LetGoOfCardNoLongerNamed();
        EXPECT_EQ(DescriptorsInto(media + "/OTHER"), std::vector<std::string>{})
            << "a folder named instead is taken at the next access, not at once";
      } else {
        EXPECT_FALSE(CardFileExists("SDCARD\\WAYPOINT.NVB")); // the next card access
      }
      const std::string letGo =
          std::filesystem::exists(media + "/CARD") ? media + "/CARD" : media + "/AWAY";
      EXPECT_EQ(DescriptorsInto(letGo), std::vector<std::string>{});
      EXPECT_TRUE(LockIsFree(letGo));
      EXPECT_EQ(CardGetc(held), -1);
      EXPECT_TRUE(CardClose(held));
      const std::string said = way.said(media);
      EXPECT_EQ(notices, said.empty() ? std::vector<std::string>{} : std::vector{said});

      // Named again: taken again.
      if (std::filesystem::exists(media + "/AWAY"))
        std::filesystem::rename(media + "/AWAY", media + "/CARD");
      card.LinkTo(media + "/CARD");
      EXPECT_TRUE(ReachCardFolder().writable);
      EXPECT_FALSE(LockIsFree(media + "/CARD"));
      SetCardFolderNotice(nullptr);
      ForgetCardFolderForTest();
    }
  }
}

// A TEMP file goes from the folder it was made in, whatever SDCARD names by the time its
// write ends; a commit whose card file no longer stands beside it commits nothing, on
// either card.
TEST(CardFolder, ATempFileGoesFromTheCardItWasMadeOn) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "discarded");
    ScratchCard card;
    const std::string media = card.Root() + "/media";
    std::filesystem::create_directories(media + "/B");
    card.LinkTo(media + "/A");
    ForgetCardFolderForTest();
    CardFile* temp = WrittenTemp("SDCARD\\TEMP.JW", "settings");
    ASSERT_NE(temp, nullptr);
    // The card swapped in the middle of the SAVE.
    card.LinkTo(media + "/B");
    if (commit) {
      EXPECT_FALSE(CardCommit(temp, "SDCARD\\SETTINGS.JW"));
    } else {
      CardDiscard(temp);
    }
    EXPECT_TRUE(std::filesystem::is_empty(media + "/A"));
    EXPECT_TRUE(std::filesystem::is_empty(media + "/B"));
    ForgetCardFolderForTest();
  }
}

namespace {

// While it lives, this process has no descriptor left to open anything with.
class NoDescriptorLeft {
public:
  NoDescriptorLeft() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit low = saved_;
    low.rlim_cur = 64;
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
  }
  ~NoDescriptorLeft() {
    for (const int fd : taken_) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  NoDescriptorLeft(const NoDescriptorLeft&) = delete;
  NoDescriptorLeft& operator=(const NoDescriptorLeft&) = delete;

private:
  rlimit saved_{};
  std::vector<int> taken_;
};

} // namespace

// A card folder that cannot be opened (here: no descriptor left to open it with) is no
// card, said with the system's reason; it is not held, and the next access tries again.
TEST(CardFolder, AFolderThatCouldNotBeOpenedIsTriedAgainAtTheNextAccess) {
  ScratchCard card;
  std::vector<std::string> notices;
  SetCardFolderNotice([&](const char* text) { notices.emplace_back(text ? text : "(none)"); });
  ForgetCardFolderForTest();
  std::optional<NoDescriptorLeft> noneLeft(std::in_place);
  const CardFolderAccess none = ReachCardFolder();
  noneLeft.reset();
  EXPECT_EQ(none.fd, -1);
  EXPECT_FALSE(none.writable);
  EXPECT_TRUE(ReachCardFolder().writable);
  EXPECT_TRUE(CardClose(WrittenTemp("SDCARD\\NEW.RUX", "")));
  SetCardFolderNotice(nullptr);
  EXPECT_EQ(notices, (std::vector<std::string>{"SDCARD/ cannot be reached (Too many open files); "
                                               "the card features do nothing",
                                               "(none)"}));
}

// A folder this user could not read when it was reached is held all the same, and opened
// for reading at an access once the user may: an open that fails then for another reason
// (here: no descriptor left) is said with that reason, and tried again at the next access.
TEST(CardFolder, AFolderThatCouldNotBeOpenedForReadingIsSaidWithTheReason) {
  ScratchCard card;
  std::vector<std::string> notices;
  SetCardFolderNotice([&](const char* text) { notices.emplace_back(text ? text : "(none)"); });
  ForgetCardFolderForTest();
  {
    AsAnotherUser other(card, 0333);
    EXPECT_FALSE(ReachCardFolder().writable);
  }
  {
    AsAnotherUser other(card, 0777);
    std::optional<NoDescriptorLeft> noneLeft(std::in_place);
    const bool writable = ReachCardFolder().writable;
    noneLeft.reset();
    EXPECT_FALSE(writable);
    EXPECT_TRUE(ReachCardFolder().writable);
    ForgetCardFolderForTest();
  }
  SetCardFolderNotice(nullptr);
  const std::string onlyRead = ": this one only reads the card, and every write shows FILE ERROR";
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "SDCARD/ cannot be read (Permission denied)" + onlyRead,
                         "SDCARD/ cannot be read (Too many open files)" + onlyRead, "(none)"}));
}

namespace {

// Each kind of card write, as the pages make it, on a card holding WAYPOINT.NVB and
// ALPS.RUX.
const struct CardWriteKind {
  const char* what;
  bool (*write)();
} CardWriteKinds[] = {
    {"a commit over a card file",
     [] { return CardCommit(WrittenTemp("SDCARD\\TEMP.NVB", "new"), "SDCARD\\WAYPOINT.NVB"); }},
    {"a commit of a new card file",
     [] { return CardCommit(WrittenTemp("SDCARD\\TEMP.JW", "settings"), "SDCARD\\SETTINGS.JW"); }},
    {"a file made", [] { return CardClose(WrittenTemp("SDCARD\\NEW.RUX", "")); }},
    {"an append",
     [] {
       CardFile* f = CardOpen("SDCARD\\WAYPOINT.NVB", "r+b");
       if (!f) return false;
       const bool ok =
           CardSeek64(f, 0, CardSeekEnd) && CardWrite(f, "record", 6) == 6 && CardFlush(f);
       return CardClose(f) && ok;
     }},
    {"a remove", [] { return CardRemove("SDCARD\\ALPS.RUX"); }},
    {"a rename", [] { return CardRename("SDCARD\\ALPS.RUX", "SDCARD\\BLPS0000.RUX"); }},
    {"a TEMP file discarded",
     [] {
       CardDiscard(WrittenTemp("SDCARD\\TEMP.NVB", "new"));
       return true;
     }},
};

} // namespace

// Letting go of the card closes every descriptor this process has on it, whatever the
// write before it left, and gives up its lock, so that its file system can be unmounted at
// once. The files a page holds open for reading (GOTO/NEAREST's two) read nothing from then
// on and close cleanly; the next access takes the card anew.
TEST(CardLetGo, LeavesNoDescriptorIntoTheCardAfterEveryKindOfWrite) {
  for (const CardWriteKind& kind : CardWriteKinds) {
    SCOPED_TRACE(kind.what);
    ScratchCard card;
    card.Write("NAVIDATA.NVB", "database");
    card.Write("WAYPOINT.NVB", "records");
    card.Write("ALPS.RUX", "route");
    ForgetCardFolderForTest();
    CardFile* database = CardOpen("SDCARD\\NAVIDATA.NVB", "rb");
    CardFile* waypoints = CardOpen("SDCARD\\WAYPOINT.NVB", "rb");
    ASSERT_NE(database, nullptr);
    ASSERT_NE(waypoints, nullptr);
    EXPECT_TRUE(kind.write());
    EXPECT_FALSE(LockIsFree(card.Path("")));

    LetGoOfCard();
    EXPECT_EQ(DescriptorsInto(card.Path("")), std::vector<std::string>{});
    EXPECT_TRUE(LockIsFree(card.Path("")));
    char byte = 0;
    for (CardFile* held : {database, waypoints}) {
      EXPECT_EQ(CardRead(held, &byte, 1), 0u);
      EXPECT_TRUE(CardClose(held));
    }
    EXPECT_TRUE(ReachCardFolder().writable);
    EXPECT_FALSE(LockIsFree(card.Path("")));
    ForgetCardFolderForTest();
  }
}

// A card file open when the card is let go fails from then on as a pulled card's: it reads
// nothing, has no position or size, and takes no write, so the page shows FILE ERROR; the
// bytes still waiting in it are never written. Closing it frees it: a reader's close
// succeeds, a writer's fails. A file made and let go before its commit commits nothing and
// stays on the card as far as its writes reached it (here: nothing), until the next create
// of its name removes it.
TEST(CardLetGo, AFileOpenWhenTheCardIsLetGoFailsAsAPulledCardsDoes) {
  ScratchCard card;
  card.Write("WAYPOINT.NVB", "records");
  card.Write("SETTINGS.JW", "old");
  ForgetCardFolderForTest();
  CardFile* reader = CardOpen("SDCARD\\WAYPOINT.NVB", "rb");
  CardFile* appender = CardOpen("SDCARD\\WAYPOINT.NVB", "r+b");
  CardFile* temp = CardOpen("SDCARD\\TEMP.JW", "wb");
  CardFile* made = CardOpen("SDCARD\\NEW.RUX", "wb");
  ASSERT_TRUE(reader && appender && temp && made);
  EXPECT_EQ(CardGetc(reader), 'r');
  ASSERT_TRUE(CardSeek64(appender, 0, CardSeekEnd));
  EXPECT_EQ(CardWrite(appender, "+1", 2), 2u); // waiting in the stream
  EXPECT_EQ(CardWrite(temp, "new", 3), 3u);

  LetGoOfCard();
  char bytes[4];
  for (CardFile* f : {reader, appender, temp, made}) {
    EXPECT_EQ(CardRead(f, bytes, sizeof bytes), 0u);
    EXPECT_EQ(CardGetc(f), -1);
    EXPECT_FALSE(CardSeek64(f, 0, CardSeekSet));
    EXPECT_EQ(CardTell64(f), -1);
    EXPECT_EQ(CardFileSize(f), -1);
    EXPECT_FALSE(CardFlush(f));
    EXPECT_FALSE(CardTruncate(f, 0));
  }
  for (CardFile* f : {appender, temp, made}) EXPECT_EQ(CardWrite(f, "x", 1), 0u);
  EXPECT_TRUE(CardClose(reader));
  EXPECT_FALSE(CardClose(appender));
  EXPECT_FALSE(CardCommit(temp, "SDCARD\\SETTINGS.JW"));
  CardDiscard(made);
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), "records");
  EXPECT_EQ(card.Read("SETTINGS.JW"), "old");
  EXPECT_EQ(card.Read("TEMP.JW"), "");
  EXPECT_EQ(card.Read("NEW.RUX"), "");

  // The card taken anew: a rewrite goes through, its create removing the TEMP file left.
  EXPECT_TRUE(CardCommit(WrittenTemp("SDCARD\\TEMP.JW", "new"), "SDCARD\\SETTINGS.JW"));
  EXPECT_EQ(card.Read("SETTINGS.JW"), "new");
  EXPECT_EQ(List("SDCARD"), (std::vector<std::string>{"NEW.RUX", "SETTINGS.JW", "WAYPOINT.NVB"}));
  ForgetCardFolderForTest();
}

// A card in a reader, which SDCARD links to, unmounts at once once let go, after a SAVE and
// while a page held one of its files open: nothing this process had on it stays open.
TEST(CardLetGo, ACardInAReaderUnmountsAtOnceWhileAFileWasHeldOpen) {
  ScratchCard card;
  std::optional<CardInAReader> reader(std::in_place, card.Root() + "/media/B");
  if (!reader->Error().empty()) GTEST_SKIP() << reader->Error();
  card.LinkTo(card.Root() + "/media/B/card");
  card.Write("NAVIDATA.NVB", "database");
  ForgetCardFolderForTest();
  CardFile* held = CardOpen("SDCARD\\NAVIDATA.NVB", "rb");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(CardCommit(WrittenTemp("SDCARD\\TEMP.JW", "settings"), "SDCARD\\SETTINGS.JW"));
  EXPECT_EQ(reader->Eject(), EBUSY);
  LetGoOfCard();
  EXPECT_EQ(reader->Eject(), 0);
  EXPECT_EQ(CardGetc(held), -1);
  EXPECT_TRUE(CardClose(held));
  EXPECT_EQ(ReachCardFolder().fd, -1); // no card under the link now
  ForgetCardFolderForTest();
}

// The card files the firmware keeps open from pass to pass (GOTO/NEAREST's database and
// user waypoints, a route's records) read nothing once the card is let go: each page's
// reads end at once, as on a pulled card, and each file closes cleanly. The next build of
// a page reads the card anew.
TEST(CardLetGo, TheFilesTheFirmwareKeepsOpenReadNothingOnceLetGo) {
  ScratchCard card;
  for (const char* name : {"NAVIDATA.NVB", "WAYPOINT.NVB", "ALPS.RUX"}) {
    std::ifstream in(std::string(PELORA_SOURCE_DIR) + "/card/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    card.Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  ResetFirmware();
  SetFactoryDefaults(); // airports shown
  ForgetCardFolderForTest();
  SdCardPresent = 1;
  Gps.Latitude = 47.46f;
  Gps.Longitude = 8.55f;
  const auto search = [] {
    std::memcpy(SearchText, "LSZH  ", SearchTextCells);
    SearchLength = 4;
    SearchDatabaseByIdent();
    return SearchResultCount;
  };
  BuildNearestFromDatabase();
  ASSERT_EQ(NavDbOpen, 1);
  ASSERT_GT(NearestCount, 0u);
  const uint32_t offset = NearestIndex[0].Offset;
  uint8_t record[WaypointRecordSize];
  EXPECT_TRUE(ReadDatabaseRecord(offset, record));
  EXPECT_GT(search(), 0u);
  AddNearestUserWaypoints();
  ASSERT_EQ(WaypointFileOpen, 1);
  LoadWaypointWindow(0);
  EXPECT_GT(WindowCount, 0u);
  LoadRouteTotals("SDCARD\\ALPS.RUX");
  ASSERT_EQ(RouteFileOpen, 1);
  LoadRouteWindow(0, 9);
  EXPECT_GT(WindowCount, 0u);

  LetGoOfCard();
  EXPECT_EQ(DescriptorsInto(card.Path("")), std::vector<std::string>{});
  EXPECT_FALSE(ReadDatabaseRecord(offset, record));
  EXPECT_EQ(search(), 0u);
  LoadWaypointWindow(0);
  EXPECT_EQ(WindowCount, 0u);
  LoadRouteWindow(0, 9);
  EXPECT_EQ(WindowCount, 0u);
  CloseDatabaseFile();
  CloseUserWaypointFile();
  CloseRouteFile();

  BuildNearestFromDatabase();
  EXPECT_GT(NearestCount, 0u);
  EXPECT_TRUE(ReadDatabaseRecord(offset, record));
  ResetFirmware();
  ForgetCardFolderForTest();
}

namespace {

// The line a child process sends down `fd` next, unless `limit` passes first: what came.
std::string SentWithin(int fd, std::chrono::milliseconds limit) {
  std::string sent;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready = {fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char byte;
    if (read(fd, &byte, 1) != 1) break;
    sent += byte;
    if (byte == '\n') break;
  }
  return sent;
}

} // namespace

// A card whose FUSE driver is stopped, with a page's files open on it (one with bytes waiting
// in its stream, a TEMP file being made): LetGoOfCard returns at once, and the files let go
// fail at once, asking nothing of the card. The card calls run in a child process, which
// alone holds card files (the daemon is stopped by this one) and which may wait on the card
// without holding up the test; every wait here is bounded, and the daemon goes on at the end.
TEST(CardLetGo, ACardWhoseDriverIsStoppedIsLetGoOfAtOnce) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  ScratchCard card;
  MountedCard mounted(FuseExfat);
  ASSERT_EQ(mounted.Error(), "");
  std::ofstream(mounted.Card() + "/NAVIDATA.NVB") << "database";
  std::ofstream(mounted.Card() + "/WAYPOINT.NVB") << "records";
  ASSERT_TRUE(mounted.Push());
  card.LinkTo(mounted.Card());
  ForgetCardFolderForTest();
  int ready[2], go[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(go[1]);
    CardFile* database = CardOpen("SDCARD\\NAVIDATA.NVB", "rb");
    CardFile* waypoints = CardOpen("SDCARD\\WAYPOINT.NVB", "r+b");
    CardFile* temp = CardOpen("SDCARD\\TEMP.JW", "wb");
    const bool opened = database && waypoints && temp && CardGetc(database) == 'd' &&
                        CardSeek64(waypoints, 0, CardSeekEnd) &&
                        CardWrite(waypoints, "+1", 2) == 2 && CardWrite(temp, "new", 3) == 3;
    if (!opened || write(ready[1], "open\n", 5) != 5) _exit(1);
    char byte;
    if (read(go[0], &byte, 1) != 1) _exit(1);
    const auto start = std::chrono::steady_clock::now();
    LetGoOfCard();
    const bool failing = CardGetc(database) == -1 && CardWrite(waypoints, "x", 1) == 0 &&
                         !CardFlush(temp) && CardClose(database) && !CardClose(waypoints) &&
                         !CardCommit(temp, "SDCARD\\SETTINGS.JW");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string said = std::to_string(took.count()) + (failing ? " failing\n" : " working\n");
    _exit(write(ready[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  close(ready[1]);
  close(go[0]);
  ASSERT_GT(child, 0);
  const std::string opened = SentWithin(ready[0], std::chrono::seconds(30));
  std::string said;
  bool stopped = false;
  if (opened == "open\n" && (stopped = mounted.StopDaemon())) {
    if (write(go[1], "g", 1) == 1) said = SentWithin(ready[0], std::chrono::seconds(10));
  }
  mounted.ContinueDaemon();
  close(go[1]);
  int status = -1;
  bool ended = false;
  for (int i = 0; i < 3000 && !ended; ++i) {
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(ready[0]);
  ForgetCardFolderForTest();
  EXPECT_EQ(opened, "open\n") << "the child did not open the card files";
  EXPECT_TRUE(stopped) << "the daemon was not stopped";
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
  const long took = said.empty() ? -1 : std::stol(said);
  EXPECT_TRUE(took >= 0 && took < 1000) << "LetGoOfCard waited on the stopped card: " << said;
  EXPECT_TRUE(said.ends_with(" failing\n")) << "the files let go did not fail at once: " << said;
}
