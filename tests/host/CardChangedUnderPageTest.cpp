// A write chosen from a list acts only on what the page showed. A page shows card A's
// waypoints or route, the first selected; a user takes A out by one of the roads there are
// and puts in card B, which holds the same files with the records in reverse order. The
// write shows FILE ERROR and neither card changes, as when A's file is changed since the page
// read it. With A left in on the same roads, the write shown is done, on the record shown.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "display/Text.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "navigation/NavListRows.h"
#include "navigation/RouteFiles.h"
#include "navigation/RoutePages.h"
#include "navigation/WaypointFile.h"
#include "navigation/WaypointPages.h"
#include "support/FrameChecks.h"
#include "support/PageWalk.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"
#include "tools/headless/HeadlessProgram.h"
#include "tools/navdb/NavDbBuilder.h"

namespace {

namespace fs = std::filesystem;

// Card A's waypoints in its files' order; card B holds the same four reversed.
const std::vector<TWaypointRecord>& AlpineWaypoints() {
  static const std::vector<TWaypointRecord> records = {
      MakeWaypoint(47.6779, 8.6153, 1180, 0, "RHINE", "RHINE FALLS"),
      MakeWaypoint(47.3340, 8.5660, 1340, 0, "ZURNS", "LAKE ZURICH NORTH SHORE"),
      MakeWaypoint(47.0502, 8.3093, 1430, 0, "LUCRN", "LUCERNE"),
      MakeWaypoint(46.5475, 7.9853, 11332, 0, "JUNGF", "JUNGFRAUJOCH"),
  };
  return records;
}

std::string RecordFileBytes(const std::vector<TWaypointRecord>& records) {
  std::string bytes;
  for (const TWaypointRecord& r : records)
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  return bytes;
}

std::vector<TWaypointRecord> RecordsOfBytes(const std::string& bytes) {
  std::vector<TWaypointRecord> records(bytes.size() / sizeof(TWaypointRecord));
  for (size_t i = 0; i < records.size(); ++i)
    std::memcpy(&records[i], bytes.data() + i * sizeof(TWaypointRecord), sizeof(TWaypointRecord));
  return records;
}

bool SameRecord(const TWaypointRecord& a, const TWaypointRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every file under a card folder, by its path there, with its bytes: a TEMP file left or a
// byte changed anywhere shows.
using CardContents = std::map<std::string, std::string>;
CardContents ContentsOf(const std::string& folder) {
  CardContents files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()};
  }
  return files;
}

// The files and their records' names, for a failure's message.
std::string Described(const CardContents& files) {
  std::string text;
  for (const auto& [name, bytes] : files) {
    text += (text.empty() ? "" : "; ") + name + ":";
    const char* between = " ";
    for (const TWaypointRecord& r : RecordsOfBytes(bytes)) {
      char longName[28];
      RecordLongName(r, longName, sizeof longName);
      text += between + std::string(longName);
      between = ", ";
    }
    if (bytes.size() % WaypointRecordSize != 0) text += " and a torn record";
  }
  return text;
}

const char* const WaypointFileName = "WAYPOINT.NVB";
const char* const RouteFileName = "SWISS.RUX";

// How the write ended: the page that followed the push.
enum class Written { Done, FileError, Nothing };

const char* NameOf(Written w) {
  return w == Written::Done ? "DONE" : w == Written::FileError ? "FILE ERROR" : "no write";
}

Written WrittenAsShown() {
  const auto shows = [](void (*page)()) {
    return ShowsIn(FrameBuffer, DrawReference([page] {
                     PendingKey = 0;
                     page();
                   }));
  };
  if (shows(ShowMessageDonePage)) return Written::Done;
  if (shows(ShowFileErrorPage)) return Written::FileError;
  return Written::Nothing;
}

// The list rows of A's records, the first selected: the names at x 100 on both lists.
bool ListShowsCardA() {
  for (size_t r = 0; r < AlpineWaypoints().size(); ++r) {
    char name[28];
    RecordLongName(AlpineWaypoints()[r], name, sizeof name);
    const uint16_t y = static_cast<uint16_t>(50 + 18 * r);
    if (!ShowsIn(FrameBuffer,
                 DrawReference([&] { DrawText(100, y, name, 8, 1, r == 0 ? RowRed : RowWhite); })))
      return false;
  }
  return true;
}

// The editor on A's first record (its name on row 2, the cursor on row 5).
bool EditorShowsRhineFalls() {
  return CurrentPage == ShowWaypointEditorPage &&
         ShowsIn(FrameBuffer, DrawReference([] {
                   DrawText(100, 86, "LONG NAME: ", 8, 1, RowWhite);
                   DrawText(TextEndX, 86, "RHINE FALLS", 8, 1, RowWhite);
                 }));
}

// A write that names a record by its place in a list the page read: the keys from the home
// page to the page (A's first record selected), the key that writes, and what the file
// written holds after DONE on card A.
struct ListedWrite {
  const char* what;
  std::string keys;
  bool (*shows)(); // the page shows A's records
  std::string push;
  bool onListRow; // the push acts on the list's selected row (EDIT's on the editor's copy)
  bool route;     // a route's list: power-on clears the mode it was opened for
  const char* file;
  std::function<bool(const std::string&)> doneOnA;
};

std::string TileKeys(PageFunction page) {
  return script::Keys({6, 8, 6}) + script::Repeat(7, TileOf(page)) + script::Key(6);
}

std::vector<ListedWrite> ListedWrites() {
  using script::Key;
  using script::Keys;
  const std::vector<TWaypointRecord>& a = AlpineWaypoints();
  const auto withoutTheFirst = [a](const std::string& after) {
    return after == RecordFileBytes({a[1], a[2], a[3]});
  };
  const std::string waypoints = TileKeys(ShowWaypointSetupPage);
  const std::string routes = TileKeys(ShowRouteSetupPage);
  return {
      {"DELETE WAYPOINT", waypoints + Keys({7, 7, 7, 6}),
       [] { return CurrentPage == ShowWaypointListPage && ListShowsCardA(); }, Key(6), true, false,
       WaypointFileName, withoutTheFirst},
      // The altitude edited by one foot before the road: the check is of the record as read.
      {"EDIT WAYPOINT's SAVE", waypoints + Keys({7, 6, 6, 8, 6, 7, 6}), EditorShowsRhineFalls,
       Key(3), false, false, WaypointFileName,
       [a](const std::string& after) {
         const std::vector<TWaypointRecord> records = RecordsOfBytes(after);
         if (after.size() != 4 * WaypointRecordSize) return false;
         const TWaypointRecord& edited = records[0];
         return edited.Elevation == a[0].Elevation + 1 &&
                std::memcmp(edited.LongName, a[0].LongName, sizeof edited.LongName) == 0 &&
                std::memcmp(edited.ShortName, a[0].ShortName, sizeof edited.ShortName) == 0 &&
                SameRecord(records[1], a[1]) && SameRecord(records[2], a[2]) &&
                SameRecord(records[3], a[3]);
       }},
      {"REMOVE WAYPOINT FROM ROUTE", routes + Keys({7, 7, 6, 6}),
       [] { return CurrentPage == ShowRouteWaypointListPage && ListShowsCardA(); }, Key(6), true,
       true, RouteFileName, withoutTheFirst},
      // The waypoint picked first on GOTO/NEAREST, inserted after the position chosen.
      {"ADD/INSERT WAYPOINT TO ROUTE at a position", routes + Keys({7, 6, 6, 6}),
       [] { return CurrentPage == ShowRouteWaypointListPage && ListShowsCardA(); }, Key(6), true,
       true, RouteFileName,
       [a](const std::string& after) {
         return after == RecordFileBytes({a[0], RecordToAdd, a[1], a[2], a[3]});
       }},
  };
}

class CardChangedUnderPage : public ::testing::Test {
protected:
  CardChangedUnderPage() {
    fs::remove_all(card.Root() + "/SDCARD");
    for (const std::string& folder : {CardA(), CardB()}) fs::create_directory(folder);
  }

  std::string CardA() const { return card.Root() + "/A"; }
  std::string CardB() const { return card.Root() + "/B"; }

  // Both cards as the set-up has them, and SDCARD a link to A.
  void PutCardsBack() {
    std::vector<TWaypointRecord> reversed(AlpineWaypoints().rbegin(), AlpineWaypoints().rend());
    WriteCard(CardA(), RecordFileBytes(AlpineWaypoints()));
    WriteCard(CardB(), RecordFileBytes(reversed));
    PointSdcardAt(CardA());
  }
  static void WriteCard(const std::string& folder, const std::string& records) {
    for (const char* name : {WaypointFileName, RouteFileName})
      std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << records;
  }
  // SDCARD made a link to `folder` in one step, in place of whatever it was.
  static void PointSdcardAt(const std::string& folder) {
    fs::remove("SDCARD.new");
    fs::create_directory_symlink(folder, "SDCARD.new");
    fs::rename("SDCARD.new", "SDCARD");
  }

  struct Row {
    bool listed = false;      // the page showed A's records before the road
    bool stillListed = false; // and after it, the push still to come
    Written written = Written::Nothing;
    PageFunction before = nullptr, after = nullptr; // the pages before and after the push
  };
  // Runs a driver started anew: power-on, the keys to the page, `road`, two frames, the push.
  Row Run(const ListedWrite& write, const std::function<void(ScriptFeed&)>& road) {
    ResetFirmware();
    ForgetCardFolderForTest();
    Row row;
    ScriptFeed feed;
    feed.Add(script::PowerOn() + write.keys).Then([&] { row.listed = write.shows(); });
    road(feed);
    feed.Add(script::Frames(2)).Then([&] {
      row.stillListed = write.shows();
      row.before = CurrentPage;
    });
    feed.Add(write.push).Then([&] {
      row.written = WrittenAsShown();
      row.after = CurrentPage;
    });
    std::istream in(&feed);
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0) << err.str();
    ForgetCardFolderForTest();
    return row;
  }

  static void ExpectUnchanged(const char* what, const std::string& folder,
                              const CardContents& before) {
    const CardContents now = ContentsOf(folder);
    EXPECT_TRUE(now == before) << what << " changed from " << Described(before) << " to "
                               << Described(now);
  }

  ScratchCard card;
};

// A road by which the card in is taken out and `folder` put in (or left in): each a feed of
// the script's lines and the changes between them.
struct SwapRoad {
  const char* what;
  bool powersOn; // "On" again: a route's list comes back with no write to make
  std::function<void(ScriptFeed&, std::function<void()> putIn)> take;
};

std::vector<SwapRoad> SwapRoads() {
  return {
      {"SD Card Mounted cleared, SDCARD pointed at the card, the box ticked", false,
       [](ScriptFeed& feed, std::function<void()> putIn) {
         feed.Add("check 3 0").Then(putIn).Add("check 3 1");
       }},
      {"Off, SDCARD pointed at the card, On past the start-up screens", true,
       [](ScriptFeed& feed, std::function<void()> putIn) {
         feed.Add("off").Then(putIn).Add(script::PowerOn());
       }},
      {"SDCARD removed, one line, a link to the card made", false,
       [](ScriptFeed& feed, std::function<void()> putIn) {
         feed.Then([] { fs::remove("SDCARD"); }).Add("frames 1").Then(putIn);
       }},
      {"SDCARD repointed with no line between", false,
       [](ScriptFeed& feed, std::function<void()> putIn) { feed.Then(putIn); }},
  };
}

// On each road, card B put in under the page: the push shows FILE ERROR and neither card
// changes. Card A left in (or put back by a link of its own): DONE, and the record shown is
// the one deleted, changed or inserted after; B is never written. After "On" a route's list
// has no write to make (power-on clears the action it was opened for).
TEST_F(CardChangedUnderPage, AWriteFromAListActsOnlyOnTheCardThePageRead) {
  const struct {
    const char* what;
    bool cardA;
    Written written;
  } cardsPutIn[] = {{"card B put in", false, Written::FileError},
                    {"card A left in", true, Written::Done}};
  for (const auto& putIn : cardsPutIn) {
    for (const ListedWrite& write : ListedWrites()) {
      for (const SwapRoad& road : SwapRoads()) {
        SCOPED_TRACE(std::string(write.what) + ", " + road.what + ", " + putIn.what);
        PutCardsBack();
        const CardContents a = ContentsOf(CardA()), b = ContentsOf(CardB());
        const std::string folder = putIn.cardA ? CardA() : CardB();
        const Row row = Run(write, [&](ScriptFeed& feed) {
          road.take(feed, [&folder] { PointSdcardAt(folder); });
        });
        const Written expected = road.powersOn && write.route ? Written::Nothing : putIn.written;
        EXPECT_TRUE(row.listed) << "the page did not show card A's records";
        EXPECT_TRUE(row.stillListed) << "the page no longer showed card A's records";
        EXPECT_EQ(NameOf(row.written), std::string(NameOf(expected)));
        ExpectUnchanged("card B", CardB(), b);
        CardContents after = ContentsOf(CardA());
        if (expected == Written::Done) {
          EXPECT_TRUE(write.doneOnA(after[write.file]))
              << "not the write shown: " << Described({{write.file, after[write.file]}});
          after[write.file] = a.at(write.file); // every other file as it was
        }
        EXPECT_TRUE(after == a) << "card A: " << Described(after);
      }
    }
  }
}

// The same card, its file changed since the page read it (here to B's records): FILE ERROR,
// and the file stays as the change left it.
TEST_F(CardChangedUnderPage, AFileChangedSinceThePageReadItIsNotWritten) {
  for (const ListedWrite& write : ListedWrites()) {
    SCOPED_TRACE(write.what);
    PutCardsBack();
    const Row row = Run(write, [this](ScriptFeed& feed) {
      feed.Then([this] { WriteCard(CardA(), ContentsOf(CardB())[WaypointFileName]); });
    });
    EXPECT_TRUE(row.listed) << "the page did not show card A's records";
    EXPECT_EQ(NameOf(row.written), std::string(NameOf(Written::FileError)));
    ExpectUnchanged("card A", CardA(), ContentsOf(CardB()));
  }
}

// With the list's file let go ("SD Card Mounted" cleared and ticked) PG DN reads no
// window: the list shows no row, and the push on the row it does not show writes nothing,
// though the card in is the one read.
TEST_F(CardChangedUnderPage, APushOnARowTheListDoesNotShowWritesNothing) {
  for (const ListedWrite& write : ListedWrites()) {
    if (!write.onListRow) continue;
    SCOPED_TRACE(write.what);
    PutCardsBack();
    const CardContents a = ContentsOf(CardA());
    const Row row =
        Run(write, [](ScriptFeed& feed) { feed.Add("check 3 0\ncheck 3 1\n" + script::Key(4)); });
    EXPECT_TRUE(row.listed) << "the page did not show card A's records";
    EXPECT_FALSE(row.stillListed) << "the list still showed its rows";
    EXPECT_EQ(NameOf(row.written), std::string(NameOf(Written::Nothing)));
    EXPECT_TRUE(row.after == row.before) << "the push left the list";
    ExpectUnchanged("card A", CardA(), a);
  }
}

} // namespace
