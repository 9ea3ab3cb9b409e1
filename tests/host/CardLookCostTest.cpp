// What the driver's look at SDCARD before each line costs, counted in system calls (strace),
// with the card held from the start: names changing beside the road add next to nothing to
// a line, and a road that this user may not wholly watch is not watched again at each line,
// while a change behind the folder it may not watch is still seen before the next line.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "support/AnotherUser.h"
#include "support/CardHolders.h"
#include "support/DriverOnAPipe.h"
#include "support/ScratchCard.h"

namespace {

// strace as found on PATH, or "" (scripts/deps installs it).
std::string FindStrace() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string program = (folder.empty() ? "." : folder) + "/strace";
    if (access(program.c_str(), X_OK) == 0) return program;
  }
  return "";
}

// The system calls of one run, as `strace -c` sums them up: each call's count by its name,
// "total" the sum.
using CallCounts = std::map<std::string, long>;

CallCounts ReadStraceSummary(const std::string& file) {
  CallCounts counts;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // "% time  seconds  usecs/call  calls  [errors]  syscall", and the total likewise.
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.size() < 5 || word[0].find_first_not_of("0123456789.") != std::string::npos) continue;
    counts[word.back()] = std::atol(word[3].c_str());
  }
  return counts;
}

std::string Lines(const std::string& line, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += line + "\n";
  return lines;
}

// A script of `lines` lines, run by the built driver under `strace -f -c` in the working
// directory (as another user, support/AnotherUser.h, with a copy of the driver that user
// may start): its system calls, or none with `failure` saying why.
CallCounts CountDriverSystemCalls(const std::string& strace, const std::string& script,
                                  bool anotherUser, std::string& failure) {
  std::ofstream("cost-script.txt") << script;
  // Made here, before the driver starts, and writable by the other user's strace.
  for (const char* file : {"cost-trace.txt", "cost-output.txt"}) {
    std::ofstream{file};
    chmod(file, 0666);
  }
  std::string program = PELORA_HEADLESS_PROGRAM;
  if (anotherUser) {
    program = std::filesystem::absolute("pelora-headless").string();
    std::filesystem::copy_file(PELORA_HEADLESS_PROGRAM, program,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Every thread and process of the driver counted, the sums written into the file.
  std::vector<std::string> argv = {strace, "-f", "-c", "-o", "cost-trace.txt"};
  argv.insert(argv.end(), {program, "cost-script.txt"});
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  // A driver built with the sanitizers: their leak check cannot run under a tracer, and
  // would fail the run at its end.
  std::vector<std::string> variables;
  std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    if (text.starts_with("ASAN_OPTIONS="))
      sanitizer = text + ":detect_leaks=0";
    else
      variables.push_back(text);
  }
  variables.push_back(sanitizer);
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int output = open("cost-output.txt", O_WRONLY | O_CLOEXEC);
    dup2(quiet, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (anotherUser && !BecomeAnotherUser()) _exit(126);
    execve(args[0], args.data(), environment.data());
    _exit(127);
  }
  if (child < 0) {
    failure = "no process could be started";
    return {};
  }
  int status = 0;
  pid_t waited = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((waited = waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    usleep(10000);
  if (waited != child) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    failure = "the traced driver did not end within 120 s";
    return {};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream in("cost-output.txt");
    failure = "the traced driver ended with status " + std::to_string(status) + ": " +
              std::string(std::istreambuf_iterator<char>(in), {});
    return {};
  }
  CallCounts counts = ReadStraceSummary("cost-trace.txt");
  if (counts["total"] <= 0) failure = "strace summed up no system calls";
  return counts;
}

// Another process making and removing a file in `folder` as fast as it can, until the
// destructor ends it.
class NamesChurned {
public:
  explicit NamesChurned(const std::string& folder) {
    const std::string name = folder + "/CHURN.TMP";
    pid_ = fork();
    if (pid_ == 0) {
      for (;;) {
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) close(fd);
        unlink(name.c_str());
      }
    }
  }
  ~NamesChurned() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  NamesChurned(const NamesChurned&) = delete;
  NamesChurned& operator=(const NamesChurned&) = delete;

  bool Started() const { return pid_ > 0; }

private:
  pid_t pid_ = -1;
};

constexpr int CostLines = 2000;

// The card folder media/CARD, SDCARD an absolute link to it, held from the start: 2,000
// ticks cost at most two system calls a line more while another process makes and removes
// names in media, the card's parent folder on the road, all through the run, than quiet.
TEST(CardLookCost, NamesChurnedBesideTheRoadCostALineNextToNothing) {
  const std::string strace = FindStrace();
  if (strace.empty()) GTEST_SKIP() << "strace is missing (scripts/deps installs it)";
  ScratchCard card;
  const std::string media = card.Root() + "/media";
  card.LinkTo(media + "/CARD");
  const std::string script = Lines("tick 1", CostLines);
  std::string failure;
  CallCounts quiet = CountDriverSystemCalls(strace, script, false, failure);
  ASSERT_EQ(failure, "");
  CallCounts churned;
  {
    const NamesChurned churn(media);
    ASSERT_TRUE(churn.Started());
    churned = CountDriverSystemCalls(strace, script, false, failure);
  }
  ASSERT_EQ(failure, "");
  const long more = churned.at("total") - quiet.at("total");
  // The calls that grew by a tenth of a call a line or more, for the failure's message.
  std::string grew;
  for (const auto& [call, count] : churned)
    if (call != "total" && count - quiet[call] >= CostLines / 10)
      grew += " " + call + " +" + std::to_string(count - quiet[call]);
  EXPECT_LE(more, 2L * CostLines) << "quiet: " << quiet.at("total")
                                  << " system calls, churned: " << churned.at("total") << " ("
                                  << static_cast<double>(more) / CostLines
                                  << " a line more:" << grew << ")";
}

// A road through media, a folder of mode 0311 that the driver's user may enter but not read
// (so not watch): SDCARD -> media/L -> CARD-A, both links relative, so that the road passes
// no folder that others change (as /tmp is), and media/CARD-B beside it. The working folder,
// the card folders and the links are that user's to read.
struct UnwatchableRoad {
  explicit UnwatchableRoad(const ScratchCard& card)
      : media(card.Root() + "/media"), cardA(media + "/CARD-A"), cardB(media + "/CARD-B") {
    std::filesystem::create_directories(cardA);
    std::filesystem::create_directories(cardB);
    std::filesystem::create_directory_symlink("CARD-A", media + "/L");
    std::filesystem::remove_all(card.Root() + "/SDCARD");
    std::filesystem::create_directory_symlink("media/L", card.Root() + "/SDCARD");
    chmod(card.Root().c_str(), 0755);
    chmod(media.c_str(), 0311);
  }
  const std::string media, cardA, cardB;
};

// As another user, a quiet run adds no watch after the start: 100 lines and 2,000 make the
// same number of inotify_add_watch calls.
TEST(CardLookCost, ARoadThisUserMayNotWatchIsNotWatchedAgainAtEachLine) {
  const std::string strace = FindStrace();
  if (strace.empty()) GTEST_SKIP() << "strace is missing (scripts/deps installs it)";
  if (geteuid() != 0) GTEST_SKIP() << "the driver runs as another user, which needs root";
  ScratchCard card;
  const UnwatchableRoad road(card);
  std::string failure;
  CallCounts few = CountDriverSystemCalls(strace, Lines("tick 1", 100), true, failure);
  ASSERT_EQ(failure, "");
  CallCounts many = CountDriverSystemCalls(strace, Lines("tick 1", CostLines), true, failure);
  ASSERT_EQ(failure, "");
  EXPECT_GT(few["inotify_add_watch"], 0) << "no watch was added at all";
  EXPECT_EQ(many["inotify_add_watch"], few["inotify_add_watch"])
      << "100 lines: " << few["total"] << " system calls, 2,000 lines: " << many["total"];
}

// In the same road, a change behind the folder that the user may not watch, which no watch
// of the road can hear, is seen before the next line all the same: the driver holds nothing
// of the card folder it held once that line has run.
TEST(CardLookCost, BehindAFolderThisUserMayNotWatchARoadOutIsSeenBeforeTheNextLine) {
  if (geteuid() != 0) GTEST_SKIP() << "the driver runs as another user, which needs root";
  const struct {
    const char* what;
    std::function<void(const UnwatchableRoad&)> change;
    std::function<std::string(const UnwatchableRoad&)> heldFolder; // the folder held, after it
  } rows[] = {
      {"the link in it pointed at another card folder",
       [](const UnwatchableRoad& road) {
         std::filesystem::create_directory_symlink("CARD-B", road.media + "/NEW");
         std::filesystem::rename(road.media + "/NEW", road.media + "/L");
       },
       [](const UnwatchableRoad& road) { return road.cardA; }},
      {"the card folder moved away",
       [](const UnwatchableRoad& road) {
         std::filesystem::rename(road.cardA, road.media + "/GONE");
       },
       [](const UnwatchableRoad& road) { return road.media + "/GONE"; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    const UnwatchableRoad road(card);
    const std::string program = std::filesystem::absolute("pelora-headless").string();
    std::filesystem::copy_file(PELORA_HEADLESS_PROGRAM, program);
    DriverOnAPipe driver({program}, [] {
      if (!BecomeAnotherUser()) _exit(126);
    });
    ASSERT_TRUE(driver.Started());
    driver.Write("print lamp\n");
    ASSERT_TRUE(driver.Printed("maroon\n", DriverOnAPipe::Clock::now() + std::chrono::seconds(30)))
        << driver.output;
    EXPECT_GT(DescriptorsOfUnder(driver.Pid(), road.cardA), 0)
        << "the driver did not take the card";
    row.change(road);
    driver.output.clear();
    driver.Write("print lamp\n");
    ASSERT_TRUE(driver.Printed("maroon\n", DriverOnAPipe::Clock::now() + std::chrono::seconds(30)))
        << driver.output;
    EXPECT_EQ(DescriptorsOfUnder(driver.Pid(), row.heldFolder(road)), 0)
        << "the card was still held after the line";
    driver.Write("", true);
    int status = -1;
    EXPECT_TRUE(driver.Ended(DriverOnAPipe::Clock::now() + std::chrono::seconds(30), status));
    EXPECT_EQ(status, 0) << driver.output;
  }
}

} // namespace
