// The user waypoint file: append, overwrite, delete through TEMP.NVB, the counted and
// indexed opening and the windows of the list pages.
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "display/CardFiles.h"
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
    out.push_back(Waypoint(47 + i * 0.01, 8, "W" + std::to_string(i), type));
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

  WaypointMode = WaypointMark;
  ASSERT_TRUE(SaveWaypointRecord());
  EXPECT_EQ(card.Read("WAYPOINT.NVB").size(), 21u * 48);
}

TEST_F(UserFileTest, DeleteKeepsEveryOtherRecordAndLeavesNoTemporaryFile) {
  card.Write("WAYPOINT.NVB", RecordBytes(Numbered(1)));
  ASSERT_TRUE(DeleteWaypointRecord(0));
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
  ASSERT_TRUE(DeleteWaypointRecord(2));
  EXPECT_EQ(Idents(ParseRecords(card.Read("WAYPOINT.NVB"))),
            (std::vector<std::string>{"W0", "W1", "W3", "W4"}));
  EXPECT_FALSE(card.Exists("TEMP.NVB"));
}

TEST_F(UserFileTest, AFailedDeleteKeepsTheOriginalByteForByte) {
  card.Write("WAYPOINT.NVB", RecordBytes(Numbered(30)));
  const std::string original = card.Read("WAYPOINT.NVB");
  for (int64_t limit : {0, 47, 48 * 10, 48 * 28}) {
    CardSetWriteLimitForTest(limit);
    EXPECT_FALSE(DeleteWaypointRecord(3)) << limit;
    CardSetWriteLimitForTest(-1);
    EXPECT_EQ(card.Read("WAYPOINT.NVB"), original) << limit;
    EXPECT_FALSE(card.Exists("TEMP.NVB")) << limit;
  }
  // A stale TEMP file from elsewhere is simply overwritten by the next rewrite.
  card.Write("TEMP.NVB", "junk");
  ASSERT_TRUE(DeleteWaypointRecord(29));
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), original.substr(0, 29 * 48));
  EXPECT_FALSE(card.Exists("TEMP.NVB"));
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
  EXPECT_FALSE(DeleteWaypointRecord(0));
  card.RemoveCard();
  FillEditorWithPresentPosition(WaypointNew);
  EXPECT_FALSE(SaveWaypointRecord());
}

} // namespace
