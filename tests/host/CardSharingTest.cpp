// More than one built driver on one card folder, as users start them: the first to reach
// the card writes it, and the others read it but write nothing for as long as they run.
// So whatever the order, every DONE a driver shows is in the file, and nothing else is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DriverProcess.h"
#include "support/AnotherSimulator.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"

namespace {

using namespace driver_process;

constexpr const char* InUseLine = "pelora-headless: warning: SDCARD/ is in use by another "
                                  "simulator: this one only reads the card, and every write "
                                  "shows FILE ERROR\n";
constexpr int Rounds = 6;

class CardSharing : public ::testing::Test {
protected:
  // The sample card's waypoint file, anew.
  void FreshSample() const {
    std::filesystem::copy_file(std::string(PELORA_SOURCE_DIR) + "/card/WAYPOINT.NVB",
                               card.Path("WAYPOINT.NVB"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The scripts at once, each a driver of its own with a script file of its own; the last
  // frame of each is its standard output.
  std::vector<DriverRun> RunTogether(const std::vector<std::string>& scripts) const {
    std::vector<DriverRun> runs(scripts.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < scripts.size(); ++i) {
      const std::string name = "script" + std::to_string(i) + ".txt";
      std::ofstream(name) << scripts[i] << "shot /dev/stdout\n";
      threads.emplace_back(
          [&runs, i, name] { runs[i] = RunDriver("", DriverCall{.arguments = {name}}); });
    }
    for (std::thread& t : threads) t.join();
    return runs;
  }
  // The waypoint file that `scripts` leave, run one after the other on the sample card.
  std::string AfterEachInTurn(const std::vector<std::string>& scripts) const {
    FreshSample();
    for (const std::string& s : scripts) {
      const DriverRun run = RunTogether({s})[0];
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(Done(run));
    }
    return card.Read("WAYPOINT.NVB");
  }
  static bool Done(const DriverRun& run) {
    return DecodePng(run.out) == DrawnInColours(ShowMessageDonePage);
  }
  // A driver that showed DONE said nothing; one that showed FILE ERROR found the card in
  // use, and said so once.
  static void ExpectSaidWhyIfRefused(const DriverRun& run) {
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.err;
    if (Done(run)) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_TRUE(DecodePng(run.out) == DrawnInColours(ShowFileErrorPage)) << "neither shown";
      EXPECT_EQ(run.err, InUseLine);
    }
  }

  ScratchCard card;
  const std::string waypointSetup =
      script::PowerOn() + script::Keys({6, 8, 6}) + script::Keys({7, 6});
  // The chooser of DELETE WAYPOINT opened, then the first waypoint taken from it.
  const std::string deleteChooser = waypointSetup + script::Keys({7, 7, 7, 6});
  const std::string deleteFirst = deleteChooser + script::Key(6);
  // EDIT WAYPOINT of the first waypoint: its altitude one step up, SAVE.
  const std::string editFirst = waypointSetup + script::Keys({7, 6, 6, 8, 6, 7, 6, 3});
  const std::string mark = script::PowerOn() + script::Keys({6, 7, 6, 3});
};

// Four MARK WAYPT SAVE at once: the file holds the sample's records and one more for each
// DONE shown.
TEST_F(CardSharing, MarksAtOnceAddARecordForEachDoneShown) {
  FreshSample();
  const std::string sample = card.Read("WAYPOINT.NVB");
  const std::string marked = AfterEachInTurn({mark});
  ASSERT_EQ(marked.size(), sample.size() + 48);
  const std::string record = marked.substr(sample.size());
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    FreshSample();
    const std::vector<DriverRun> runs = RunTogether({mark, mark, mark, mark});
    std::string expected = sample;
    for (const DriverRun& run : runs) {
      ExpectSaidWhyIfRefused(run);
      if (Done(run)) expected += record;
    }
    EXPECT_EQ(card.Read("WAYPOINT.NVB"), expected);
  }
}

// EDIT and DELETE of the same waypoint at once: the file is what the ones that showed DONE
// make of it, one after the other, and never a write that showed FILE ERROR.
TEST_F(CardSharing, AnEditAndADeleteAtOnceLeaveWhatTheirDoneSays) {
  FreshSample();
  const std::string sample = card.Read("WAYPOINT.NVB");
  const std::string edited = AfterEachInTurn({editFirst});
  const std::string deleted = AfterEachInTurn({deleteFirst});
  const std::string editedThenDeleted = AfterEachInTurn({editFirst, deleteFirst});
  const std::string deletedThenEdited = AfterEachInTurn({deleteFirst, editFirst});
  ASSERT_NE(edited, sample);
  ASSERT_NE(deleted, sample);
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    FreshSample();
    const std::vector<DriverRun> runs = RunTogether({editFirst, deleteFirst});
    for (const DriverRun& run : runs) ExpectSaidWhyIfRefused(run);
    const std::string file = card.Read("WAYPOINT.NVB");
    const bool edit = Done(runs[0]), del = Done(runs[1]);
    if (edit && del)
      EXPECT_TRUE(file == editedThenDeleted || file == deletedThenEdited);
    else
      EXPECT_EQ(file, edit ? edited : del ? deleted : sample);
  }
}

// A driver that started while another simulator had the card read its list then; after the
// other has ended and changed the file, the driver's DELETE on that list shows FILE ERROR
// and leaves the file as the other left it.
TEST_F(CardSharing, ADriverThatFoundTheCardTakenNeverWritesItWhileItRuns) {
  FreshSample();
  AnotherSimulator other(card);
  ASSERT_TRUE(other.Holds());
  ASSERT_EQ(mkfifo("script.fifo", 0600), 0);
  std::string left;
  DriverRun run;
  std::thread driver([&run] { run = RunDriver("", DriverCall{.arguments = {"script.fifo"}}); });
  {
    // Opened for reading too, so that a driver that never came leaves no open waiting.
    const int feed = open("script.fifo", O_RDWR | O_CLOEXEC);
    ASSERT_GE(feed, 0);
    auto send = [feed](const std::string& lines) {
      EXPECT_EQ(write(feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    };
    send(deleteChooser + "shot chooser.png\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists("chooser.png") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists("chooser.png"));
    // The other simulator takes the first waypoint away and ends.
    left = card.Read("WAYPOINT.NVB").substr(48);
    card.Write("WAYPOINT.NVB", left);
    other.Ends();
    send(script::Key(6) + "shot /dev/stdout\n");
    close(feed);
  }
  driver.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(DecodePng(run.out) == DrawnInColours(ShowFileErrorPage)) << "not FILE ERROR";
  EXPECT_EQ(run.err, InUseLine);
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), left);
}

} // namespace
