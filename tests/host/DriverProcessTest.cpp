// The built headless driver as a user starts it: a process of its own, with the signals
// and limits a shell leaves it, which must end when its script does.
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DriverProcess.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "support/AnotherUser.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"

namespace {

using namespace driver_process;

class DriverProcess : public ::testing::Test {
protected:
  ScratchCard card;
};

// "&On" while running, then the end of the script: the end asks for the stop after the
// restart was asked for, and the driver ends.
TEST_F(DriverProcess, EndsWhenTheScriptEndsAfterAPowerOnAgain) {
  const std::string restarted = script::PowerOn() + "on\n";
  const struct {
    const char* what;
    std::string script;
  } cases[] = {
      {"on, then the end", restarted},
      {"on, tick 1, then the end", restarted + "tick 1\n"},
      {"on, off", restarted + "off\n"},
      {"on, frames 2", restarted + "frames 2\n"},
      {"on during the start-up screens, then the end", "on\nkey 1\nframes 1\non\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DriverRun run = RunDriver(c.script);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.err;
  }
}

// A script the driver cannot read is no script run to its end: a folder fails at its
// first read, named or as standard input; a terminal whose last other descriptor has
// closed gives its lines, then EIO. Each exits with status 2 and the reason, after the
// lines read whole ran and without the one the failure cut off. An argument that looks
// like an option and is none is named as one, not opened as a script.
TEST_F(DriverProcess, AScriptThatCannotBeReadExitsWithTwoAndSaysWhy) {
  std::filesystem::create_directory("folder");
  const int terminal = TerminalThatFailsAfter("print caption\nprint la");
  ASSERT_GE(terminal, 0) << "no pseudo-terminal to read from";
  const std::string unread = "pelora-headless: cannot read script ";
  const struct {
    const char* what;
    DriverCall call;
    const char* out;
    std::string err;
  } cases[] = {
      {"a folder named", {.arguments = {"folder"}}, "", unread + "folder (Is a directory)\n"},
      {"a folder as standard input",
       {.input = Input::File, .inputFile = "folder", .arguments = {}},
       "",
       unread + "from standard input (Is a directory)\n"},
      {"a terminal that fails part-way",
       {.input = Input::Given, .givenInput = terminal, .arguments = {}},
       "Pelora EFIS Orbex 2 Simulator\n",
       unread + "from standard input (Input/output error)\n"},
      {"an unknown option",
       {.arguments = {"--frobnicate"}},
       "",
       "pelora-headless: unknown option --frobnicate (pelora-headless --help shows the usage)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DriverRun run = RunDriver("print lamp\n", c.call);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  close(terminal);
}

// A script descriptor left non-blocking (O_NONBLOCK on the open file description that the
// driver inherits as standard input, as a program before it on the same pipe may leave
// it) is waited on while it has nothing: a script written in pieces that cut its lines,
// with pauses in which the pipe is empty, runs to its end with status 0 and the output of
// the same script from a file. So does a script named as a FIFO, written the same way.
TEST_F(DriverProcess, AScriptWrittenSlowlyIntoANonBlockingPipeRunsToItsEnd) {
  const std::string text = "print caption\non\nkey 1\nframes 1\nprint lamp\nshot /dev/stdout\n"
                           "key 6\nframes 2\nprint caption\noff\nprint lamp\n";
  const DriverRun fromFile = RunDriver(text);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  const size_t piece = 7;
  const std::chrono::milliseconds pause(20);
  const struct {
    const char* what;
    DriverCall call;
  } cases[] = {
      {"standard input, a pipe whose reading end is non-blocking",
       {.input = Input::Pipe,
        .arguments = {},
        .inputNonBlocking = true,
        .inputPiece = piece,
        .inputPause = pause}},
      {"a FIFO named",
       {.arguments = {"script.fifo"},
        .scriptFifo = "script.fifo",
        .inputPiece = piece,
        .inputPause = pause}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DriverRun run = RunDriver(text, c.call);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, fromFile.err);
    EXPECT_EQ(run.inputWritten, text.size());
    // The output holds a picture: compared whole, not printed.
    EXPECT_TRUE(run.out == fromFile.out) << "the output differs from the run from a file";
  }
}

// MARK WAYPT SAVE under a 200-byte file-size limit, on a 192-byte waypoint file: the
// append fails, the file keeps its bytes, and the page says FILE ERROR.
TEST_F(DriverProcess, AFileSizeLimitShowsFileErrorAndKeepsTheWaypointFile) {
  std::filesystem::copy_file(std::string(PELORA_SOURCE_DIR) + "/card/WAYPOINT.NVB",
                             card.Path("WAYPOINT.NVB"));
  const std::string before = card.Read("WAYPOINT.NVB");
  ASSERT_EQ(before.size(), 192u);
  // The quick menu opens on EXIT; MARK WAYPT stands above it; soft key 3 saves.
  const DriverRun run =
      RunDriver(script::PowerOn() + script::Keys({6, 7, 6, 3}) + "shot /dev/stdout\n", 200);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), before);
  EXPECT_FALSE(card.Exists("TEMP.NVB"));
  const std::vector<uint8_t> shown = DecodePng(run.out);
  ASSERT_FALSE(shown.empty()) << "no picture on standard output";
  EXPECT_TRUE(shown == DrawnInColours(ShowFileErrorPage)) << "the page is not FILE ERROR";
}

// MARK WAYPT SAVE on the sample's waypoint file with 8 bytes of a torn record after it: the
// mark lands right after the last whole record, as on the whole file, and the tail goes;
// under a limit at the torn file's size the file keeps every byte, tail and all.
TEST_F(DriverProcess, AMarkOnATornWaypointFileSavesAfterTheLastWholeRecord) {
  const std::string sample = std::string(PELORA_SOURCE_DIR) + "/card/WAYPOINT.NVB";
  std::filesystem::copy_file(sample, card.Path("WAYPOINT.NVB"));
  const std::string whole = card.Read("WAYPOINT.NVB");
  ASSERT_EQ(whole.size(), 192u);
  const std::string mark = script::PowerOn() + script::Keys({6, 7, 6, 3}) + "shot /dev/stdout\n";
  const DriverRun first = RunDriver(mark);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string marked = card.Read("WAYPOINT.NVB");
  ASSERT_EQ(marked.size(), 240u);
  ASSERT_EQ(marked.substr(0, 192), whole);
  const std::string record = marked.substr(192);

  const std::string torn = whole + record.substr(0, 8);
  const struct {
    const char* what;
    rlim_t fileSizeLimit;
    std::string after;
    void (*page)();
  } cases[] = {
      {"no limit", 0, whole + record, ShowMessageDonePage},
      {"a limit at the torn file's size", 200, torn, ShowFileErrorPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    card.Write("WAYPOINT.NVB", torn);
    const DriverRun run = RunDriver(mark, c.fileSizeLimit);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(card.Read("WAYPOINT.NVB"), c.after);
    EXPECT_FALSE(card.Exists("TEMP.NVB"));
    EXPECT_TRUE(DecodePng(run.out) == DrawnInColours(c.page)) << "the page is not the one expected";
  }
}

// The window shows the instrument's Latin-1 texts as characters; the driver prints the
// same characters in UTF-8: each position of the database listing has its degree sign as
// the two bytes C2 B0, and no other byte above 0x7F stands in the output.
TEST_F(DriverProcess, PrintsTheListingsDegreeSignsInUtf8) {
  std::filesystem::create_directory(card.Path("NAVIDATA"));
  std::filesystem::copy_file(std::string(PELORA_SOURCE_DIR) + "/card/NAVIDATA.NVB",
                             card.Path("NAVIDATA/NAVIDATA.NVB"));
  const DriverRun run = RunDriver("click All\nprint memo\n");
  EXPECT_TRUE(run.ended);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\nNFCI  CICIA AIRPORT              S17\xC2\xB0"
                         "44.598 W179\xC2\xB0"
                         "20.520,\n"),
            std::string::npos);
  long records = 0, degrees = 0, high = 0;
  for (size_t i = 0; i < run.out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(run.out[i]);
    if (byte == 0xC2 && i + 1 < run.out.size() && run.out[i + 1] == '\xB0') ++degrees;
    if (byte >= 0x80) ++high;
    if (byte == ',' && i + 1 < run.out.size() && run.out[i + 1] == '\n') ++records;
  }
  EXPECT_EQ(records, 7184); // the sample card's database, one line a record
  EXPECT_EQ(degrees, 2 * records);
  EXPECT_EQ(high, 2 * degrees);
}

// The names in a folder and its subfolders, sorted: a temporary left beside a picture
// shows here.
std::vector<std::string> NamesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    names.push_back(entry.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The line number of the line after `script`.
std::string NextLine(const std::string& script) {
  return std::to_string(std::count(script.begin(), script.end(), '\n') + 1);
}

// Lines and shots of the home page through standard output by one of its names. Whatever
// the output is, a file (emptied, or appended to), a pipe or a socket, it gets the same
// bytes, in order: a shot is not the name opened again, which would cut a file, rename a
// new one over it or fail on a socket.
TEST_F(DriverProcess, AShotToStandardOutputComesInOrderWithThePrintedLines) {
  auto script = [](const std::string& name) {
    return script::PowerOn() + "print caption\nshot " + name + "\nprint lamp\nshot " + name + "\n";
  };
  const DriverRun piped = RunDriver(script("/dev/stdout"));
  ASSERT_EQ(piped.status, 0) << piped.err;
  ASSERT_TRUE(piped.out.starts_with("Pelora EFIS Orbex 2 Simulator\n\x89PNG"));
  const std::string earlier = "bytes already in the file\n";
  const struct {
    const char* what;
    Output output;
    bool append; // to a file that holds `earlier`
    const char* name;
  } cases[] = {
      {"a file", Output::Given, false, "/dev/stdout"},
      {"a file appended to", Output::Given, true, "/dev/stdout"},
      {"a socket", Output::Socket, false, "/dev/stdout"},
      {"a file by its own name", Output::Given, false, "out.bin"},
      {"a file as /dev/fd/1", Output::Given, false, "/dev/fd/1"},
      {"a file appended to, as /proc/self/fd/1", Output::Given, true, "/proc/self/fd/1"},
      {"a socket as /proc/self/fd/1", Output::Socket, false, "/proc/self/fd/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DriverRun run;
    if (c.output == Output::Socket) {
      run = RunDriver(script(c.name), {.output = Output::Socket});
    } else {
      std::ofstream("out.bin") << (c.append ? earlier : "");
      const int file = open("out.bin", O_WRONLY | (c.append ? O_APPEND : O_TRUNC));
      ASSERT_GE(file, 0);
      run = RunDriver(script(c.name), {.output = Output::Given, .given = file});
      close(file);
      run.out = FileBytes("out.bin");
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string expected = (c.append ? earlier : "") + piped.out;
    EXPECT_TRUE(run.out == expected)
        << run.out.size() << " bytes, not the " << expected.size() << " expected";
  }
}

// Standard output that takes no bytes (a full device, or closed) fails the run with a
// message on standard error. A closed one is no file of the driver's: the script, opened
// after it, is never written.
TEST_F(DriverProcess, AnOutputThatCannotBeWrittenFailsTheRun) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const std::string print = "print lamp\n";
  const std::string home = script::PowerOn();
  const std::string splash = "on\nframes 1\n";
  const std::string printFails = "pelora-headless: line 1: 'print': cannot write standard output\n";
  const std::string helpFails = "pelora-headless: cannot write standard output\n";
  auto shotFails = [](const std::string& before) {
    return "pelora-headless: line " + NextLine(before) + ": 'shot': cannot write /dev/stdout\n";
  };
  const struct {
    const char* what;
    Output output;
    std::vector<std::string> arguments;
    std::string script, err;
  } cases[] = {
      {"print into a full device", Output::Given, {"script.txt"}, print, printFails},
      {"print into a closed output", Output::Closed, {"script.txt"}, print, printFails},
      {"a shot of the home page into a full device",
       Output::Given,
       {"script.txt"},
       home + "shot /dev/stdout\n",
       shotFails(home)},
      {"a shot into a closed output",
       Output::Closed,
       {"script.txt"},
       splash + "shot /dev/stdout\n",
       shotFails(splash)},
      {"--help into a full device", Output::Given, {"--help"}, "", helpFails},
      {"--help into a closed output", Output::Closed, {"--help"}, "", helpFails},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DriverRun run =
        RunDriver(c.script, {.output = c.output, .given = full, .arguments = c.arguments});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(FileBytes("script.txt"), c.script);
  }
  close(full);
}

// A standard descriptor that was closed holds /dev/null in its place. A shot to
// /dev/null, or through a link to it, is no shot to that descriptor, whichever it is:
// written, status 0. Through the descriptor's own names (/dev/stdout, /proc/self/fd/1, a
// link to one of them) it still is the closed output or input, and fails.
TEST_F(DriverProcess, AShotToDevNullIsWrittenWhicheverStandardDescriptorIsClosed) {
  std::filesystem::create_symlink("/dev/null", "null.link");
  std::filesystem::create_symlink("/dev/stdout", "stdout.link");
  const std::string splash = "on\nframes 1\n";
  const std::string cannotWrite = "pelora-headless: line 3: 'shot': cannot write ";
  enum Closed { In, Out, Err };
  const struct {
    Closed closed;
    const char* name;
    int status;
    std::string err; // with standard error open
  } cases[] = {
      {In, "/dev/null", 0, ""},
      {Out, "/dev/null", 0, ""},
      {Err, "/dev/null", 0, ""},
      {Out, "null.link", 0, ""},
      {Out, "/proc/self/fd/1", 1, cannotWrite + "/proc/self/fd/1\n"},
      {Out, "stdout.link", 1, cannotWrite + "stdout.link\n"},
      {Err, "/dev/stderr", 1, ""},
      {Err, "/dev/fd/2", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with descriptor " + std::to_string(c.closed) + " closed");
    const DriverRun run = RunDriver(splash + "shot " + c.name + "\n",
                                    {.output = c.closed == Out ? Output::Closed : Output::Pipe,
                                     .errorClosed = c.closed == Err,
                                     .input = c.closed == In ? Input::Closed : Input::Inherited});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is no device now";
  }
}

// A shot never writes into what the driver reads: the script, as standard input (a pipe,
// or a file as `< script.txt`) or as the file named, under any of its names, nor standard
// input where the script is a file. It is refused with status 1 before anything is opened
// for writing: the driver never reads a picture back as lines, never waits on a full pipe
// for good, and the script stays byte for byte as it was. A script longer than a pipe
// holds is written into the pipe as the driver reads it. /dev/null as standard input is no
// file a picture comes back from: a shot to it by that name is written.
TEST_F(DriverProcess, AShotIntoTheScriptOrStandardInputIsRefusedAndLeavesIt) {
  std::ofstream("script.txt").flush();
  std::filesystem::create_symlink("script.txt", "script.link");
  std::filesystem::create_hard_link("script.txt", "script.hard");
  std::filesystem::create_symlink("/dev/stdin", "stdin.link");
  const std::string other = "bytes of a file that is no script\n";
  std::ofstream("other.txt") << other;
  std::string pad;
  for (int i = 0; i < 100000; ++i) pad += "# pad\n";
  const char* script = "the script's input";
  const char* standardInput = "standard input";
  const std::vector<std::string> fromInput = {};
  const std::vector<std::string> fromFile = {"script.txt"};
  const struct {
    Input input;
    const char* inputFile;
    std::vector<std::string> arguments;
    const char* name;
    bool padded;           // longer than a pipe holds
    const char* refusedAs; // null: written
  } cases[] = {
      {Input::Pipe, "", fromInput, "/dev/stdin", false, script},
      {Input::Pipe, "", fromInput, "/dev/stdin", true, script},
      {Input::Pipe, "", fromInput, "/dev/fd/0", false, script},
      {Input::Pipe, "", fromInput, "/proc/self/fd/0", true, script},
      {Input::Pipe, "", fromInput, "/proc/thread-self/fd/0", false, script},
      {Input::Pipe, "", fromInput, "stdin.link", false, script},
      {Input::File, "script.txt", fromInput, "/dev/stdin", false, script},
      {Input::File, "script.txt", fromInput, "/dev/fd/0", false, script},
      {Input::File, "script.txt", fromInput, "/proc/self/fd/0", false, script},
      {Input::File, "script.txt", fromInput, "script.txt", false, script},
      {Input::File, "script.txt", fromInput, "script.link", false, script},
      {Input::File, "script.txt", fromInput, "script.hard", false, script},
      {Input::Inherited, "", fromFile, "script.txt", false, script},
      {Input::Inherited, "", fromFile, "./script.txt", false, script},
      {Input::Inherited, "", fromFile, "script.link", false, script},
      {Input::Inherited, "", fromFile, "script.hard", false, script},
      {Input::File, "other.txt", fromFile, "other.txt", false, standardInput},
      {Input::File, "other.txt", fromFile, "/dev/stdin", false, standardInput},
      {Input::Closed, "", fromFile, "/dev/stdin", false, standardInput},
      {Input::File, "/dev/null", fromFile, "/dev/stdin", false, standardInput},
      {Input::File, "/dev/null", fromFile, "/dev/null", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.input == Input::Pipe ? " from a pipe" : "") +
                 (c.input == Input::File ? std::string(" < ") + c.inputFile : "") +
                 (c.arguments.empty() ? "" : " with the script named") +
                 (c.padded ? ", padded" : ""));
    const std::string text = "on\nkey 1\nframes 1\nshot " + std::string(c.name) + "\nprint lamp\n" +
                             (c.padded ? pad : "");
    const DriverRun run =
        RunDriver(text, {.input = c.input, .inputFile = c.inputFile, .arguments = c.arguments});
    EXPECT_TRUE(run.ended);
    if (c.refusedAs) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "pelora-headless: line 4: 'shot': " + std::string(c.name) + " is " +
                             c.refusedAs + "\n");
      EXPECT_EQ(run.out, "");
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, "maroon\n");
    }
    EXPECT_TRUE(FileBytes("script.txt") == text) << "the script changed";
    EXPECT_TRUE(std::filesystem::is_symlink("script.link"));
    EXPECT_EQ(FileBytes("other.txt"), other);
    // The pipe holds the rest of the script, and nothing but the script.
    EXPECT_TRUE(text.substr(0, run.inputWritten).ends_with(run.inputLeft))
        << run.inputLeft.size() << " bytes left in the pipe are not the script's";
  }
}

// One socket as standard input and standard output, as a network service has it: a name
// that reaches descriptor 1 through the descriptor links is the output, and takes the
// picture in order with the printed lines; one that reaches descriptor 0 is the script's
// input, and is refused.
TEST_F(DriverProcess, OnOneSocketAsInputAndOutputAShotToTheOutputIsWrittenAndToTheInputRefused) {
  const std::string splash = "on\nkey 1\nframes 1\n";
  const DriverRun piped = RunDriver(splash + "shot /dev/stdout\n");
  ASSERT_EQ(piped.status, 0) << piped.err;
  ASSERT_FALSE(DecodePng(piped.out).empty()) << "no picture on standard output";
  const struct {
    const char* output;
    const char* input;
  } cases[] = {
      {"/dev/stdout", "/dev/stdin"},
      {"/dev/fd/1", "/dev/fd/0"},
      {"/proc/self/fd/1", "/proc/self/fd/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const DriverRun run = RunDriver(
        splash + "shot " + c.output + "\nprint lamp\nshot " + c.input + "\nprint caption\n",
        {.output = Output::Socket, .input = Input::Socket, .arguments = {}});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pelora-headless: line 6: 'shot': " + std::string(c.input) +
                           " is the script's input\n");
    EXPECT_TRUE(run.out == piped.out + "maroon\n")
        << run.out.size() << " bytes, not the " << piped.out.size() + 7 << " expected";
  }
}

// A shot name as long as a name may be: the temporary beside it fits the folder's limit
// too, and only the picture is left.
TEST_F(DriverProcess, AShotUnderTheLongestNamesIsWritten) {
  for (const size_t length : {249, 255}) {
    SCOPED_TRACE(length);
    const std::string folder = "long" + std::to_string(length);
    std::filesystem::create_directory(folder);
    const std::string leaf = std::string(length - 4, 'x') + ".png";
    const DriverRun run =
        RunDriver("on\nframes 1\nshot /dev/stdout\nshot " + folder + "/" + leaf + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(NamesUnder(folder), std::vector<std::string>{leaf});
    EXPECT_TRUE(FileBytes(folder + "/" + leaf) == run.out) << "not the picture of the frame";
  }
}

// A picture larger than a stdio buffer fails part-way under the limit: standard error
// holds the driver's line alone.
TEST_F(DriverProcess, AFailedShotOfALargePictureSaysOnlyItsLine) {
  const std::string home = script::PowerOn() + "shot /dev/stdout\n";
  const DriverRun run = RunDriver(home + "shot home.png\n", 100);
  EXPECT_TRUE(run.ended);
  ASSERT_GT(run.out.size(), size_t{BUFSIZ}) << "the picture fits one buffer";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "pelora-headless: line " + NextLine(home) +
                         ": 'shot': cannot write home.png (File too large)\n");
  EXPECT_FALSE(std::filesystem::exists("home.png"));
}

// Where a shot to "x.png" of a folder of its own lands: on a new name or on an earlier
// picture, by that name or through a link to "pictures/x.png" beside it.
struct ShotTarget {
  const char* what;
  bool earlier; // a picture already stands where the shot lands
  bool linked;  // x.png is a symbolic link to pictures/x.png
};
constexpr ShotTarget ShotTargets[] = {
    {"a new name", false, false},
    {"an earlier picture", true, false},
    {"a link to an earlier picture", true, true},
    {"a link to a name not yet written", false, true},
};

// The folder of target `index` with its earlier picture and link, and the file in it that
// the shot to its x.png lands on.
struct ShotFolder {
  std::string folder;
  std::filesystem::path lands;
};
ShotFolder MakeShotFolder(size_t index, const std::string& earlierPicture) {
  const ShotTarget& target = ShotTargets[index];
  const std::string folder = "target" + std::to_string(index);
  std::filesystem::create_directories(folder + "/pictures");
  if (target.linked) std::filesystem::create_symlink("pictures/x.png", folder + "/x.png");
  const std::string lands = folder + (target.linked ? "/pictures/x.png" : "/x.png");
  if (target.earlier) std::ofstream(lands, std::ios::binary) << earlierPicture;
  return {folder, lands};
}

// The first splash frame: a picture that the shots below, of the next screen, differ from.
std::string SplashPicture() {
  const DriverRun run = RunDriver("on\nframes 1\nshot /dev/stdout\n");
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// Standard error redirected to a file, and a shot to it by one of its names: the picture
// and the message after it both stay in the file, in order.
TEST_F(DriverProcess, AShotToStandardErrorKeepsTheMessagesAfterIt) {
  const std::string picture = SplashPicture();
  for (const char* name : {"/dev/stderr", "err.txt"}) {
    SCOPED_TRACE(name);
    std::ofstream("err.txt").flush();
    const int file = open("err.txt", O_WRONLY | O_TRUNC);
    ASSERT_GE(file, 0);
    const DriverRun run =
        RunDriver("on\nframes 1\nshot " + std::string(name) + "\nbogus\n", {.errorFile = file});
    close(file);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(FileBytes("err.txt") == picture +
                                            "pelora-headless: line 4: unknown command 'bogus' "
                                            "(pelora-headless --help lists the lines)\n")
        << FileBytes("err.txt").size() << " bytes";
  }
}

// Under a 100-byte file-size limit no shot can be written whole: it fails with its
// message, leaves no file under its name and no temporary beside it, and an earlier
// picture keeps its bytes (through a link, the link stays).
TEST_F(DriverProcess, AShotThatCannotBeWrittenLeavesNoFileAndKeepsAnEarlierOne) {
  const std::string earlier = SplashPicture();
  ASSERT_GT(earlier.size(), 100u);
  for (size_t i = 0; i < std::size(ShotTargets); ++i) {
    SCOPED_TRACE(ShotTargets[i].what);
    const auto [folder, lands] = MakeShotFolder(i, earlier);
    const std::vector<std::string> before = NamesUnder(folder);
    const DriverRun run = RunDriver("on\nkey 1\nframes 1\nshot " + folder + "/x.png\n", 100);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pelora-headless: line 4: 'shot': cannot write " + folder +
                           "/x.png (File too large)\n");
    EXPECT_EQ(NamesUnder(folder), before);
    if (ShotTargets[i].earlier) {
      const std::string kept = FileBytes(lands);
      EXPECT_TRUE(kept == earlier)
          << "the earlier picture changed, " << kept.size() << " bytes now";
    }
    EXPECT_EQ(std::filesystem::is_symlink(folder + "/x.png"), ShotTargets[i].linked);
  }
}

// Without the limit the shot replaces an earlier picture whole: the file holds the bytes
// the same shot writes to standard output, a picture of the frame, with no temporary
// left. A link stays and names the new picture; a replaced picture keeps its permission
// bits, a new one has those of any new file (0666 less the umask).
TEST_F(DriverProcess, AShotReplacesAnEarlierPictureWhole) {
  const std::string earlier = SplashPicture();
  const mode_t mask = umask(0);
  umask(mask);
  for (size_t i = 0; i < std::size(ShotTargets); ++i) {
    SCOPED_TRACE(ShotTargets[i].what);
    const auto [folder, lands] = MakeShotFolder(i, earlier);
    if (ShotTargets[i].earlier) std::filesystem::permissions(lands, std::filesystem::perms(0640));
    std::vector<std::string> after = NamesUnder(folder);
    if (!ShotTargets[i].earlier) after.push_back(lands.lexically_relative(folder).string());
    std::sort(after.begin(), after.end());
    const DriverRun run =
        RunDriver("on\nkey 1\nframes 1\nshot /dev/stdout\nshot " + folder + "/x.png\n");
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(DecodePng(run.out).empty()) << "no picture on standard output";
    EXPECT_TRUE(run.out != earlier) << "the frame is the splash's";
    const std::string written = FileBytes(lands);
    EXPECT_TRUE(written == run.out)
        << "not the picture of the frame, " << written.size() << " bytes";
    EXPECT_EQ(NamesUnder(folder), after);
    EXPECT_EQ(std::filesystem::is_symlink(folder + "/x.png"), ShotTargets[i].linked);
    struct stat st {};
    ASSERT_EQ(stat(lands.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, ShotTargets[i].earlier ? 0640u : 0666u & ~mask);
  }
}

// The sample's waypoint file and route rewritten by the pages a user reaches: a file the
// user may not write (mode 0444, another user's, in a folder everyone may write in) shows
// FILE ERROR and stays as it was; a TEMP file left as a second name of a file outside the
// card leaves that file as it was, and the rewrite ends on DONE.
TEST_F(DriverProcess, ARewriteKeepsAFileTheUserMayNotWriteAndWhatATempFileSharesAnInodeWith) {
  const std::string sample = std::string(PELORA_SOURCE_DIR) + "/card/";
  const std::string mainMenu = script::PowerOn() + script::Keys({6, 8, 6});
  const std::string waypointSetup = mainMenu + script::Keys({7, 6});
  const std::string routeSetup = mainMenu + script::Keys({7, 7, 6});
  const std::string outside = card.Root() + "/outside.bin";
  const struct {
    const char* what;
    const char* file;
    std::string keys;
    bool mayNotWrite;   // else TEMP.NVB or TEMP.RUX is a second name of outside.bin
    size_t recordsLeft; // in the file after a rewrite that succeeds
  } cases[] = {
      {"DELETE WAYPOINT", "WAYPOINT.NVB", waypointSetup + script::Keys({7, 7, 7, 6, 6}), true, 4},
      {"EDIT WAYPOINT", "WAYPOINT.NVB", waypointSetup + script::Keys({7, 6, 6, 8, 6, 7, 6, 3}),
       true, 4},
      {"route ADD/INSERT", "ALPS.RUX", routeSetup + script::Keys({7, 6, 6, 6, 6}), true, 4},
      {"route REMOVE", "ALPS.RUX", routeSetup + script::Keys({7, 7, 6, 6, 6}), true, 4},
      {"DELETE WAYPOINT, TEMP.NVB linked outside", "WAYPOINT.NVB",
       waypointSetup + script::Keys({7, 7, 7, 6, 6}), false, 3},
      {"route ADD/INSERT, TEMP.RUX linked outside", "ALPS.RUX",
       routeSetup + script::Keys({7, 6, 6, 6, 6}), false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"WAYPOINT.NVB", "ALPS.RUX"})
      std::filesystem::copy_file(sample + name, card.Path(name),
                                 std::filesystem::copy_options::overwrite_existing);
    const std::string before = card.Read(c.file);
    const std::string temp = std::string(c.file).ends_with(".NVB") ? "TEMP.NVB" : "TEMP.RUX";
    std::ofstream(outside) << "bytes outside the card";
    if (c.mayNotWrite) {
      chmod(card.Root().c_str(), 0777);
      chmod(card.Path("").c_str(), 0777);
      chmod(card.Path(c.file).c_str(), 0444);
    } else {
      ASSERT_EQ(link(outside.c_str(), card.Path(temp).c_str()), 0);
    }
    const DriverRun run =
        RunDriver(c.keys + "shot /dev/stdout\n", DriverCall{.anotherUser = c.mayNotWrite});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(card.Exists(temp));
    EXPECT_EQ(FileBytes(outside), "bytes outside the card");
    struct stat st {};
    ASSERT_EQ(stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    if (c.mayNotWrite) {
      EXPECT_TRUE(DecodePng(run.out) == DrawnInColours(ShowFileErrorPage)) << "not FILE ERROR";
      EXPECT_EQ(card.Read(c.file), before);
      ASSERT_EQ(stat(card.Path(c.file).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0444u);
    } else {
      EXPECT_TRUE(DecodePng(run.out) == DrawnInColours(ShowMessageDonePage)) << "not DONE";
      EXPECT_EQ(card.Read(c.file).size(), 48 * c.recordsLeft);
    }
    std::filesystem::remove(card.Path(c.file));
  }
}

} // namespace
