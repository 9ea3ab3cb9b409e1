// The user waypoint file: append, overwrite, delete through TEMP.NVB, the counted and
// indexed opening and the windows of the list pages.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "NavFixture.h"
#include "display/CardFiles.h"
#include "support/CardFaults.h"
#include "support/ScratchCard.h"

namespace {

class UserFileTest : public ::testing::Test {
protected:
  void SetUp() override { ResetNavigationState(); }
  void TearDown() override {
    CardSetWriteLimitForTest(-1);
    CloseUserWaypointFile();
  }
  ScratchCard card;
};

std::vector<TWaypointRecord> Numbered(int n, uint8_t type = 0) {
  std::vector<TWaypointRecord> out;
  for (int i = 0; i < n; ++i)
    out.push_back(Waypoint(47 + i * 0.01, 8, 'W' + std::to_string(i), type));
  return out;
}

TEST_F(UserFileTest, NewAndMarkAppendAndEditOverwritesOneRecord) {
  Gps.Latitude = 47.5f;
  Gps.Longitude = -8.25f;
  Gps.AltitudeFt = 1234;
  FillEditorWithPresentPosition(WaypointNew);
  ASSERT_TRUE(SaveWaypointRecord());
  ASSERT_EQ(card.Read("WAYPOINT.NVB").size(), 48u);
  auto r = ParseRecords(card.Read("WAYPOINT.NVB"))[0];
  EXPECT_EQ(r.Type, 0);
  EXPECT_EQ(Ident(r), "WPT");
  EXPECT_EQ(r.Latitude, 8550000);
  EXPECT_EQ(r.Longitude, -1485000);
  EXPECT_EQ(r.Elevation, 2234);

  card.Write("WAYPOINT.NVB", RecordBytes(Numbered(20)));
  const std::string before = card.Read("WAYPOINT.NVB");
  FillEditorFromRecord(ParseRecords(before)[15], 15);
  std::memcpy(ShortNameEdit, "EDITED", 7);
  WaypointMode = WaypointEdit;
  ASSERT_TRUE(SaveWaypointRecord());
  const std::string after = card.Read("WAYPOINT.NVB");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 15 * 48), before.substr(0, 15 * 48));
  EXPECT_EQ(after.substr(16 * 48), before.substr(16 * 48));
  EXPECT_EQ(Ident(ParseRecords(after)[15]), "EDITED");

  // An edit never writes past the file's end.
  EditRecordIndex = 20;
  EXPECT_FALSE(SaveWaypointRecord());
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), after);
  // Bytes past the last whole record stay where they are.
  card.Write("WAYPOINT.NVB", before + "tail");
  EditRecordIndex = 15;
  ASSERT_TRUE(SaveWaypointRecord());
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), after + "tail");
  card.Write("WAYPOINT.NVB", after);

  WaypointMode = WaypointMark;
  ASSERT_TRUE(SaveWaypointRecord());
  EXPECT_EQ(card.Read("WAYPOINT.NVB").size(), 21u * 48);
}

TEST_F(UserFileTest, DeleteKeepsEveryOtherRecordAndLeavesNoTemporaryFile) {
  card.Write("WAYPOINT.NVB", RecordBytes(Numbered(1)));
  ASSERT_TRUE(DeleteWaypointRecord(0, Numbered(1)[0]));
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), "");
  EXPECT_FALSE(card.Exists("TEMP.NVB"));

  // Airports hidden: 3 of 5 records listed, a delete keeps the other four records.
  auto records = Numbered(5);
  records[1].Type = 1;
  records[3].Type = 2;
  card.Write("WAYPOINT.NVB", RecordBytes(records));
  Settings.ShowAirports = 0;
  AddNearestUserWaypoints();
  EXPECT_EQ(WaypointCount, 3u);
  CloseUserWaypointFile();
  ASSERT_TRUE(DeleteWaypointRecord(2, records[2]));
  EXPECT_EQ(Idents(ParseRecords(card.Read("WAYPOINT.NVB"))),
            (std::vector<std::string>{"W0", "W1", "W3", "W4"}));
  EXPECT_FALSE(card.Exists("TEMP.NVB"));
}

TEST_F(UserFileTest, AFailedDeleteKeepsTheOriginalByteForByte) {
  card.Write("WAYPOINT.NVB", RecordBytes(Numbered(30)));
  const std::string original = card.Read("WAYPOINT.NVB");
  for (int64_t limit : {0, 47, 48 * 10, 48 * 28}) {
    CardSetWriteLimitForTest(limit);
    EXPECT_FALSE(DeleteWaypointRecord(3, ParseRecords(original)[3])) << limit;
    CardSetWriteLimitForTest(-1);
    EXPECT_EQ(card.Read("WAYPOINT.NVB"), original) << limit;
    EXPECT_FALSE(card.Exists("TEMP.NVB")) << limit;
  }
  // A stale TEMP file from elsewhere is simply overwritten by the next rewrite.
  card.Write("TEMP.NVB", "junk");
  ASSERT_TRUE(DeleteWaypointRecord(29, ParseRecords(original)[29]));
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), original.substr(0, 29 * 48));
  EXPECT_FALSE(card.Exists("TEMP.NVB"));
}

// A save that fails, at any byte of the record and by any cause, leaves the file as it was
// (its size and its bytes), and a file made for it goes again.
TEST_F(UserFileTest, AFailedSaveLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    uint8_t mode;
    int records;          // in the file before; -1: no file
    int64_t writeLimit;   // the card's write seam, -1 none
    rlim_t fileSizeLimit; // the process's file-size limit, 0 none
  } cases[] = {
      {"append, nothing written", WaypointNew, 4, 0, 0},
      {"append, one byte written", WaypointNew, 4, 1, 0},
      {"append, all but one byte", WaypointMark, 4, 47, 0},
      {"append under a 200-byte file size", WaypointNew, 4, -1, 200},
      {"append at the file-size limit", WaypointMark, 4, -1, 192},
      {"first record, nothing written", WaypointNew, -1, 0, 0},
      {"first record under a 20-byte file size", WaypointMark, -1, -1, 20},
      {"edit, nothing written", WaypointEdit, 4, 0, 0},
      {"edit, half the file written", WaypointEdit, 4, 96, 0},
      {"edit under a 100-byte file size", WaypointEdit, 4, -1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    card.Write("WAYPOINT.NVB", RecordBytes(Numbered(c.records < 0 ? 0 : c.records)));
    if (c.records < 0) std::remove(card.Path("WAYPOINT.NVB").c_str());
    const std::string before = card.Read("WAYPOINT.NVB");
    FillEditorWithPresentPosition(c.mode);
    if (c.mode == WaypointEdit) FillEditorFromRecord(ParseRecords(before)[2], 2);
    std::memcpy(ShortNameEdit, "FAILED", 7);
    WaypointMode = c.mode;
    EditRecordIndex = 2;
    CardSetWriteLimitForTest(c.writeLimit);
    bool saved;
    if (c.fileSizeLimit != 0) {
      FileSizeLimit limit(c.fileSizeLimit);
      saved = SaveWaypointRecord();
    } else {
      saved = SaveWaypointRecord();
    }
    CardSetWriteLimitForTest(-1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(card.Exists("WAYPOINT.NVB"), c.records >= 0);
    EXPECT_EQ(card.Read("WAYPOINT.NVB"), before);
    EXPECT_FALSE(card.Exists("TEMP.NVB"));

    // The next save that succeeds lands on a record boundary and reads back whole.
    std::memcpy(ShortNameEdit, "GOOD  ", 7);
    ASSERT_TRUE(SaveWaypointRecord());
    const auto records = ParseRecords(card.Read("WAYPOINT.NVB"));
    EXPECT_EQ(card.Read("WAYPOINT.NVB").size() % 48, 0u);
    if (c.mode == WaypointEdit) {
      ASSERT_EQ(records.size(), 4u);
      EXPECT_EQ(Ident(records[2]), "GOOD");
    } else {
      ASSERT_EQ(records.size(), static_cast<size_t>(c.records < 0 ? 1 : c.records + 1));
      EXPECT_EQ(Ident(records.back()), "GOOD");
    }
  }
}

// On a card with no room left: the record that does not fit leaves the file at its old
// size and bytes (4,080 bytes fill one 4 KiB page of the card but for 16 bytes), and so
// do an edit and a delete, whose TEMP copy does not fit either.
TEST_F(UserFileTest, AFullCardKeepsTheFileAsItWas) {
  const SmallCardRun run = RunOnSmallCard(card.Path(""), [this] {
    const std::string before = RecordBytes(Numbered(85));
    card.Write("WAYPOINT.NVB", before);
    if (card.Read("WAYPOINT.NVB") != before || !FillUp(card.Path("FILLER"))) return false;
    bool ok = true;
    auto expect = [&](bool condition, const char* what) {
      if (!condition) std::fprintf(stderr, "full card: %s\n", what);
      ok = ok && condition;
    };
    for (uint8_t mode : {WaypointNew, WaypointMark, WaypointEdit}) {
      FillEditorWithPresentPosition(mode);
      if (mode == WaypointEdit) FillEditorFromRecord(ParseRecords(before)[3], 3);
      expect(!SaveWaypointRecord(), "the save reported success");
      expect(card.Read("WAYPOINT.NVB") == before, "the file changed");
      expect(!card.Exists("TEMP.NVB"), "TEMP.NVB was left");
    }
    expect(!DeleteWaypointRecord(0, ParseRecords(before)[0]), "the delete reported success");
    expect(card.Read("WAYPOINT.NVB") == before, "the delete changed the file");
    // With room again the append lands after the last whole record.
    std::remove(card.Path("FILLER").c_str());
    WaypointMode = WaypointNew;
    expect(SaveWaypointRecord(), "the save with room failed");
    expect(card.Read("WAYPOINT.NVB").size() == 86 * 48, "the file is not 86 records");
    return ok;
  });
  if (run == SmallCardRun::Unavailable) GTEST_SKIP() << "no small filesystem can be made here";
  EXPECT_EQ(run, SmallCardRun::Passed);
}

// A delete or an edit of the record a list read goes ahead only while the file still holds
// that record at its place, byte for byte. Otherwise nothing on the card changes, not even a
// TEMP file left there by a rewrite that never ended.
TEST_F(UserFileTest, AWriteByPositionActsOnlyOnTheRecordAsRead) {
  const std::vector<TWaypointRecord> read = Numbered(4);
  const auto changed = [&read](const std::function<void(std::vector<TWaypointRecord>&)>& change) {
    std::vector<TWaypointRecord> records = read;
    change(records);
    return RecordBytes(records);
  };
  const struct {
    const char* what;
    std::string now; // the file when the write comes
    bool written;
  } cases[] = {
      {"the file as read", RecordBytes(read), true},
      {"a torn record after it", RecordBytes(read) + "torn", true},
      {"the record's last byte changed", changed([](auto& r) { r[2].LongName[26] = 'X'; }), false},
      {"the record's type changed", changed([](auto& r) { r[2].Type = 1; }), false},
      {"another record in its place", changed([](auto& r) { std::swap(r[1], r[2]); }), false},
      {"the file ending before it", RecordBytes({read[0], read[1]}), false},
      {"the record torn", RecordBytes(read).substr(0, 3 * 48 - 1), false},
  };
  for (const auto& c : cases) {
    for (const bool edit : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (edit ? ", EDIT" : ", DELETE"));
      card.Write("WAYPOINT.NVB", c.now);
      card.Write("TEMP.NVB", "left");
      bool written;
      if (edit) {
        FillEditorFromRecord(read[2], 2);
        WaypointMode = WaypointEdit;
        std::memcpy(ShortNameEdit, "EDITED", 7);
        written = SaveWaypointRecord();
      } else {
        written = DeleteWaypointRecord(2, read[2]);
      }
      EXPECT_EQ(written, c.written);
      if (c.written) {
        EXPECT_EQ(Ident(ParseRecords(card.Read("WAYPOINT.NVB"))[2]), edit ? "EDITED" : "W3");
        EXPECT_FALSE(card.Exists("TEMP.NVB"));
      } else {
        EXPECT_EQ(card.Read("WAYPOINT.NVB"), c.now);
        EXPECT_EQ(card.Read("TEMP.NVB"), "left");
      }
    }
  }
}

TEST_F(UserFileTest, OpeningCountsAndIndexesOnlyShownWholeRecords) {
  auto records = Numbered(4);
  records[2].Type = 15; // a VOR stays in the file but is never listed
  // A partial trailing record ends the read at the last whole one.
  card.Write("WAYPOINT.NVB", RecordBytes(records) + std::string(20, 'x'));
  AddNearestUserWaypoints();
  EXPECT_EQ(WaypointFileOpen, 1);
  EXPECT_EQ(WaypointCount, 3u);
  ASSERT_EQ(NearestCount, 3u);
  EXPECT_EQ(NearestIndex[0].Offset, 0u);
  EXPECT_EQ(NearestIndex[1].Offset, 48u);
  EXPECT_EQ(NearestIndex[2].Offset, 144u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(NearestIndex[i].Source, 0);

  LoadWaypointWindow(0);
  ASSERT_EQ(WindowCount, 3);
  EXPECT_EQ(Idents({WaypointWindow, WaypointWindow + 3}),
            (std::vector<std::string>{"W0", "W1", "W2"}));
  // A window asked for past the listed records holds only what exists.
  LoadWaypointWindow(2);
  EXPECT_EQ(WindowCount, 1);
  LoadWaypointWindow(1000000);
  EXPECT_EQ(WindowCount, 0);
}

TEST_F(UserFileTest, WindowsOfALargeFileReadTheRecordsAtTheirIndex) {
  card.Write("WAYPOINT.NVB", RecordBytes(Numbered(70000)));
  AddNearestUserWaypoints();
  EXPECT_EQ(WaypointCount, 70000u);
  LoadWaypointWindow(69995);
  ASSERT_EQ(WindowCount, 5);
  EXPECT_EQ(Ident(WaypointWindow[0]), "W69995");
  EXPECT_EQ(NearestCount, 100u);
}

TEST_F(UserFileTest, NoFileIsAnEmptyFileAndNoCardWritesNothing) {
  AddNearestUserWaypoints();
  EXPECT_EQ(WaypointFileOpen, 0);
  EXPECT_EQ(WaypointCount, 0u);
  EXPECT_FALSE(DeleteWaypointRecord(0, Numbered(1)[0]));
  card.RemoveCard();
  FillEditorWithPresentPosition(WaypointNew);
  EXPECT_FALSE(SaveWaypointRecord());
}

} // namespace
