// The headless driver's script language, run in-process.
#include <fcntl.h>
#include <png.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "composition/PowerOn.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "host/HostCore.h"
#include "host/NmeaFramer.h"
#include "instrument/GpsState.h"
#include "instrument/NmeaSentences.h"
#include "instrument/RawInputs.h"
#include "menus/MiscSetup.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/RoutePages.h"
#include "navigation/WaypointFile.h"
#include "navigation/WaypointPages.h"
#include "support/AnotherSimulator.h"
#include "support/AnotherUser.h"
#include "support/CardHolders.h"
#include "support/HostFixture.h"
#include "support/MountedCard.h"
#include "support/PageWalk.h"
#include "support/ScriptRunner.h"
#include "tools/headless/HeadlessProgram.h"
#include "tools/headless/PngShot.h"

namespace {

class Script : public ScriptTest {
protected:
  Script() {
    ResetFirmware();
    MainLoopStop = 0;
  }
  // Runs a script; returns its output, or "error: <message>".
  std::string Run(const std::string& text) { return runner.RunToError(text); }
};

TEST_F(Script, PrintsTheWindowsOutputs) {
  EXPECT_EQ(Run("print caption\nprint lamp\nprint label 48\nprint memo\n"),
            "Pelora EFIS Orbex 2 Simulator\nmaroon\n0\n");
  EXPECT_EQ(Run("bar 34 5000\nprint caption\nprint label 68\n"), "Alarm off\n5000\n");
}

TEST_F(Script, BarsRunTheirHandlers) {
  EXPECT_EQ(Run("bar 39 -45000\nprint label 79\nbar 37 36000000\nprint label 74\n"),
            "-450000000\n0\n");
  Run("bar 12 345\nbar 24 1000");
  EXPECT_EQ(TcRaw[0], 345);
  EXPECT_EQ(Rpm1Raw, 1000);
}

TEST_F(Script, KeysAndFramesReachTheLoop) {
  // Power-on shows label 48 from the RPM bar; the script's end switches off.
  EXPECT_EQ(Run(script::PowerOn() + "frames 2\nprint label 48\nprint lamp\n"), "31000\nmaroon\n");
}

TEST_F(Script, TicksAdvanceTheTimeBaseAndTheClock) {
  TickCount = 0;
  Run("tick 25\n");
  EXPECT_EQ(TickCount, 25u);
  BlinkPhase = 0;
  BlinkDivider = 0;
  Run("tick 11\n");
  EXPECT_EQ(BlinkPhase, 1);
}

TEST_F(Script, ChecksSetTheBoxesThatThePassCopies) {
  Run("check 1 0\ncheck 4 0\n" + script::PowerOn() + "frames 1\n");
  EXPECT_EQ(AhrsValid, 0);
  EXPECT_EQ(EngineUnitPresent, 0);
  Run(script::PowerOn() + "frames 1\n");
  EXPECT_EQ(AhrsValid, 1);
}

TEST_F(Script, OffStopsTheLoopAndOnStartsItAgain) {
  EXPECT_EQ(Run(script::PowerOn() + "off\nprint lamp\n" + script::PowerOn() + "frames 1\n"),
            "maroon\n");
}

// "&Off" during the start-up screens: the lines after it still run on the screens from
// the next frame, a key ending the one showing and frames passing on them, until the last
// one ends; then the loop ends, and a "frames" with frames still to pass is an error.
TEST_F(Script, OffDuringTheStartUpScreensLetsThemRunToTheirEnd) {
  ScriptFeed feed;
  feed.Add("on\noff\nkey 1\nframes 1")
      .Then([] { EXPECT_TRUE(Shows(DrawMaintenanceBox)) << "the key did not end the splash"; })
      .Add("frames " + std::to_string(MaintenanceBoxFrames - 1))
      .Then([] { EXPECT_TRUE(Shows(DrawMaintenanceBox)) << "the box's last frame"; })
      .Add("frames 1")
      .Then([] { EXPECT_TRUE(Shows(DrawAirframeBox)) << "the box did not end by its limit"; })
      .Add("key 1\nframes 1");
  try {
    runner.Run(feed);
    ADD_FAILURE() << "the frames after the last screen did not fail";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "line 8: 'frames': the instrument went off before the frames passed");
  }
}

struct BadLine {
  const char* line;
  const char* message;
};

TEST_F(Script, BadLinesStopTheScriptWithAClearError) {
  const BadLine cases[] = {
      {"foo", "line 1: unknown command 'foo' (pelora-headless --help lists the lines)"},
      {"key", "line 1: 'key' takes 1 argument"},
      {"key 9", "line 1: 'key': the key must be a whole number from 1 to 8, not '9'"},
      {"key x", "line 1: 'key': the key must be a whole number from 1 to 8, not 'x'"},
      {"bar 44 1", "line 1: 'bar': the scroll bar must be a whole number from 1 to 43, not '44'"},
      {"bar 35 4", "line 1: 'bar': the position must be a whole number from 0 to 3, not '4'"},
      {"bar 35 1.5", "line 1: 'bar': the position must be a whole number from 0 to 3, not '1.5'"},
      {"check 1 2", "line 1: 'check': the state must be a whole number from 0 to 1, not '2'"},
      {"check 8 1", "line 1: 'check': the check box must be a whole number from 1 to 7, not '8'"},
      {"tick -1", "line 1: 'tick': the tick count must be a whole number from 0 to 100000000, "
                  "not '-1'"},
      {"clock 2023-02-29T00:00:00Z",
       "line 1: 'clock' needs a UTC time as YYYY-MM-DDTHH:MM:SSZ, not '2023-02-29T00:00:00Z'"},
      {"clock 2023-01-01 10:00:00", "line 1: 'clock' takes 1 argument"},
      {"frames 2", "line 1: 'frames': the instrument is off, no frame comes"},
      {"print", "line 1: 'print' needs lamp, caption, label N or memo"},
      {"print lamps", "line 1: 'print' needs lamp, caption, label N or memo, not 'lamps'"},
      {"print label", "line 1: 'print' takes 2 arguments"},
      {"on\nshot /nonexistent/folder/a.png",
       "line 2: 'shot': cannot write /nonexistent/folder/a.png (No such file or directory)"},
      {"on off", "line 1: 'on' takes 0 arguments"},
  };
  for (const BadLine& c : cases)
    EXPECT_EQ(Run(c.line), std::string("error: ") + c.message) << c.line;
  // After "&Off" the loop ends: frames asked for while off never come.
  EXPECT_EQ(Run(script::PowerOn() + "off\nframes 5\nprint lamp\n"),
            "error: line 9: 'frames': the instrument is off, no frame comes");
  // "&Off" during the start-up screens: they run on to their ends (the lines are read at
  // their frames), then no pass follows.
  EXPECT_EQ(Run("on\noff\nkey 1\nframes 1\nkey 1\nframes 1\nkey 1\noff\nprint lamp\nframes 1\n"),
            "maroon\nerror: line 10: 'frames': the instrument is off, no frame comes");
  // More frames than the start-up screens have left.
  EXPECT_EQ(Run("on\noff\nframes 6000\n"),
            "error: line 3: 'frames': the instrument went off before the frames passed");
  // The line number counts comments and blank lines; an error inside the loop ends it.
  EXPECT_EQ(Run("# comment\n\n" + script::PowerOn() + "bogus 1\n"),
            "error: line 10: unknown command 'bogus' (pelora-headless --help lists the lines)");
}

// Reads a PNG back as RGB rows.
std::vector<uint8_t> ReadPng(const std::string& path, png_uint_32& w, png_uint_32& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  w = image.width;
  h = image.height;
  return rgb;
}

TEST_F(Script, ShotWritesTheLastPresentedFrameInPaletteColours) {
  // The first splash frame: the maintenance box follows on the next screen.
  Run("on\nkey 1\nframes 1\nshot box.png\n");
  png_uint_32 w = 0, h = 0;
  const std::vector<uint8_t> rgb = ReadPng("box.png", w, h);
  ASSERT_EQ(w, 480u);
  ASSERT_EQ(h, 272u);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &rgb[3 * (x + 480 * y)];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  };
  EXPECT_EQ(pixel(69, 96), 0xFFFFFFu);  // colour 15, the box's outline
  EXPECT_EQ(pixel(75, 170), 0xFF0000u); // colour 247 inside
  EXPECT_EQ(pixel(10, 10), 0u);
}

// A shot that cannot be written says why, in the system's words, whichever call failed.
TEST_F(Script, AShotThatCannotBeWrittenSaysTheSystemsReason) {
  std::ofstream("file.txt") << "a file, not a folder\n";
  std::filesystem::create_directory("folder.png");
  std::filesystem::create_symlink("loop.png", "loop.png");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"/nonexistent/dir/x.png", "No such file or directory"},
      {"file.txt/x.png", "Not a directory"},
      {"folder.png", "Is a directory"},
      {"loop.png", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Run("on\nshot " + std::string(c.name) + "\n"),
              "error: line 2: 'shot': cannot write " + std::string(c.name) + " (" + c.reason + ")");
}

TEST_F(Script, ShotBeforeAnyFrameIsAnErrorAndWritesNothing) {
  // Before "on" no frame exists: a black picture would pass for one.
  EXPECT_EQ(Run("# nothing shown yet\nshot early.png\n"),
            "error: line 2: 'shot': no frame has been presented yet");
  EXPECT_FALSE(std::filesystem::exists("early.png"));
  EXPECT_EQ(Run("on\noff\nshot late.png\n"), ""); // the splash's frames were presented
  EXPECT_TRUE(std::filesystem::exists("late.png"));
}

// Every pixel value reads back in its palette colour, 255 (which has none) as black: the
// pixels of an RGB picture of the frame.
TEST(ShotFile, EveryPixelValueReadsBackInItsPaletteColour) {
  ScratchCard card;
  std::vector<uint8_t> frame(ScreenBytes);
  for (int i = 0; i < ScreenBytes; ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / ScreenWidth);
  ASSERT_TRUE(WriteFramePng("every.png", frame.data()));
  png_uint_32 w = 0, h = 0;
  const std::vector<uint8_t> rgb = ReadPng("every.png", w, h);
  ASSERT_EQ(w * h, static_cast<png_uint_32>(ScreenBytes));
  int wrong = 0;
  for (int i = 0; i < ScreenBytes; ++i) {
    const uint32_t colour = frame[i] < 255 ? Palette[frame[i]] : 0;
    const uint8_t expected[3] = {static_cast<uint8_t>(colour >> 16),
                                 static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)};
    if (std::memcmp(&rgb[3 * i], expected, 3) != 0 && wrong++ == 0)
      ADD_FAILURE() << "pixel " << i << " of value " << int{frame[i]} << " reads back wrong";
  }
  EXPECT_EQ(wrong, 0);
}

// The descriptor a name reaches through the process's links to its own descriptors, as
// the kernel follows the name: the folder of each hop as it resolves (/dev/fd and
// /proc/self are links), the leaf taken as the descriptor, not followed to the file it
// has open. Any other name reaches none, however its file is shared.
TEST(ShotFile, ANameReachesADescriptorOnlyThroughTheDescriptorLinks) {
  ScratchCard card;
  const std::string pid = std::to_string(getpid());
  const int file = open("open.bin", O_CREAT | O_RDONLY | O_CLOEXEC, 0600);
  ASSERT_GT(file, STDERR_FILENO);
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("/proc/self/fd", "fds");
  std::filesystem::create_symlink("/dev/stderr", "err.link");
  std::filesystem::create_symlink("err.link", "chain.link");
  std::filesystem::create_symlink("../err.link", "sub/up.link");
  std::filesystem::create_symlink("loop.link", "loop.link");
  std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(file), "file.link");
  const struct {
    std::string name;
    int fd;
  } cases[] = {
      {"/dev/stdout", 1},
      {"/dev/stderr", 2},
      {"/dev/fd/0", 0},
      {"/proc/self/fd/2", 2},
      {"/proc/thread-self/fd/1", 1},
      {"/proc/" + pid + "/fd/1", 1},
      {"/proc/self/task/" + pid + "/fd/0", 0},
      {"/proc/self/fd/../fd/1", 1},
      {"fds/1", 1},
      {"err.link", 2},
      {"chain.link", 2},
      {"sub/up.link", 2},
      {"file.link", file},
      {"open.bin", -1},
      {"/dev/null", -1},
      {"/proc/self/fdinfo/1", -1},
      {"/proc/self/fd/01", -1},
      {"/proc/self/fd/", -1},
      {"/proc/" + std::to_string(getppid()) + "/fd/1", -1},
      {"loop.link", -1},
      {"missing/1", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(DescriptorReachedBy(c.name), c.fd) << c.name;
  close(file);
}

// The program around the driver: its arguments, the card check and the exit status.
class Program : public ::testing::Test {
protected:
  struct Result {
    int status;
    std::string out, err;
  };
  Result RunProgram(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunHeadlessProgram(arguments, in, out, err);
    return {status, out.str(), err.str()};
  }
  ScratchCard card;
};

TEST_F(Program, HelpPrintsTheUsageAndEveryFormOfALine) {
  for (const char* option : {"--help", "-h"}) {
    const Result r = RunProgram({option}, "bogus\n");
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.err, "") << option;
    EXPECT_TRUE(r.out.starts_with("usage: pelora-headless [SCRIPT]\n")) << option;
    for (const char* form :
         {"on", "off", "key K", "bar N V", "check N 0|1", "tick N", "clock YYYY-MM-DDTHH:MM:SSZ",
          "frames N", "serial TEXT...", "shot FILE.png", "print lamp", "print caption",
          "print label N", "print memo", "click NAME..."})
      EXPECT_NE(r.out.find(std::string("\n  ") + form + "  "), std::string::npos)
          << option << ": " << form;
  }
}

// A line of the script and what it does, as --help and README.md list them.
struct ListedLine {
  std::string form, text;
};

// The table after "Lines:" in --help, each text unwrapped: a row starts two blanks in,
// its text stands after two blanks or more, and a wrapped text goes on further in.
std::vector<ListedLine> HelpLineTable(const std::string& help) {
  std::vector<ListedLine> rows;
  const std::string heading = "\nLines:\n";
  const size_t table = help.find(heading);
  if (table == std::string::npos) return rows;
  std::istringstream in(help.substr(table + heading.size()));
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) break; // the table ends at the first blank line
    if (start > 2 && !rows.empty()) {
      rows.back().text += ' ' + line.substr(start);
      continue;
    }
    const size_t gap = line.find("  ", start);
    const size_t text = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
    rows.push_back(
        {line.substr(start, gap - start), text == std::string::npos ? "" : line.substr(text)});
  }
  return rows;
}

// The rows of README.md's table of lines, from its header to the blank line after it, as
// markdown shows them: without backticks, and \| as |.
std::vector<ListedLine> ReadmeLineTable() {
  std::ifstream in(std::string(PELORA_SOURCE_DIR) + "/README.md");
  std::vector<ListedLine> rows;
  std::string line;
  while (std::getline(in, line) && line != "| Line | Does |") {
  }
  std::getline(in, line); // | --- | --- |
  while (std::getline(in, line) && !line.empty()) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\|") == 0) {
        cell += '|';
        ++i;
      } else if (line[i] == '|') {
        cells.push_back(cell);
        cell.clear();
      } else if (line[i] != '`') {
        cell += line[i];
      }
    }
    for (std::string& c : cells) {
      c.erase(0, c.find_first_not_of(' '));
      c.erase(c.find_last_not_of(' ') + 1);
    }
    // "| form | text |" splits into an empty cell, the form and the text.
    if (cells.size() == 3 && cells[0].empty())
      rows.push_back({cells[1], cells[2]});
    else
      rows.push_back({line, "(not a row of two cells)"});
  }
  return rows;
}

// The help sets a line's word in quote marks ('on') where the README sets it as code;
// the marks go, an apostrophe between two letters (lamp's) stays.
std::string WithoutQuoteMarks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool inWord = i > 0 && i + 1 < text.size() &&
                        std::isalnum(static_cast<unsigned char>(text[i - 1])) &&
                        std::isalnum(static_cast<unsigned char>(text[i + 1]));
    if (text[i] != '\'' || inWord) out += text[i];
  }
  return out;
}

// What a user reads in the README and in --help is the same: the same lines in the same
// order and forms, each with the same words.
TEST_F(Program, TheReadmeListsTheLinesAsTheHelpDoes) {
  const std::vector<ListedLine> help = HelpLineTable(RunProgram({"--help"}).out);
  const std::vector<ListedLine> readme = ReadmeLineTable();
  ASSERT_FALSE(help.empty()) << "no table of lines in --help";
  EXPECT_EQ(readme.size(), help.size());
  for (size_t i = 0; i < std::min(readme.size(), help.size()); ++i) {
    EXPECT_EQ(readme[i].form, help[i].form);
    EXPECT_EQ(WithoutQuoteMarks(readme[i].text), WithoutQuoteMarks(help[i].text)) << help[i].form;
  }
}

// A control as --help lists it: its number, the heading above it (its tab, or tab and
// group) and its columns after the number.
struct ListedControl {
  int number;
  std::string heading;
  std::vector<std::string> columns;
  bool operator==(const ListedControl&) const = default;
};
void PrintTo(const ListedControl& c, std::ostream* os) {
  *os << c.number << " under '" << c.heading << "':";
  for (const std::string& column : c.columns) *os << " [" << column << "]";
}

// The rows under the line starting `title` in --help, to the first line not indented: a
// row is a number and its columns, two blanks or more apart; an indented line without a
// number is the heading of the rows after it.
std::vector<ListedControl> HelpControls(const std::string& help, const std::string& title) {
  std::vector<ListedControl> rows;
  const size_t at = help.find("\n" + title);
  if (at == std::string::npos) return rows;
  std::istringstream in(help.substr(at + 1));
  std::string line, heading;
  std::getline(in, line);
  while (std::getline(in, line) && line.starts_with("  ")) {
    std::vector<std::string> columns;
    for (size_t from = line.find_first_not_of(' '); from != std::string::npos;) {
      const size_t gap = line.find("  ", from);
      columns.push_back(line.substr(from, gap - from));
      from = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
    }
    long number = 0;
    const std::string& first = columns.front();
    const char* end = first.data() + first.size();
    if (columns.size() > 1 && std::from_chars(first.data(), end, number).ptr == end) {
      columns.erase(columns.begin());
      rows.push_back({static_cast<int>(number), heading, columns});
    } else {
      heading = line.substr(line.find_first_not_of(' '));
    }
  }
  return rows;
}

// --help lists each scroll bar and check box of the window's tables once, by number, with
// the captions the window shows ("&&" is one "&"), so a script's numbers are found there.
TEST_F(Program, HelpListsEveryControlOfTheWindowsTables) {
  const std::string help = RunProgram({"--help"}).out;
  const std::vector<ListedControl> bars = HelpControls(help, "Scroll bars ('bar N V')");
  const std::vector<ListedControl> boxes = HelpControls(help, "Check boxes ('check N 0|1')");
  const std::string tabs[] = {"AHRS&Compass", "Flight Instruments/GPS", "EMS", "CO Guardian"};
  auto row = [](const std::vector<ListedControl>& rows, int number) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const ListedControl& r) { return r.number == number; });
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&](const ListedControl& r) { return r.number == number; }),
              1)
        << number;
    return found == rows.end() ? ListedControl{} : *found;
  };

  EXPECT_EQ(
      row(bars, 39),
      (ListedControl{39, "Flight Instruments/GPS: GPS", {"Latitude:", "-90000 to 90000", "0"}}));
  EXPECT_EQ(row(boxes, 3), (ListedControl{3, "", {"SD Card Mounted", "AHRS&Compass", "checked"}}));

  EXPECT_EQ(bars.size(), size_t{ScrollBarCount});
  for (const ScrollBarDesign& d : ScrollBarDesigns) {
    std::string group = d.Group ? d.Group : "";
    group.erase(0, group.find_first_not_of(' '));
    group.erase(group.find_last_not_of(' ') + 1);
    EXPECT_EQ(row(bars, d.Bar),
              (ListedControl{d.Bar,
                             tabs[d.Tab] + (d.Group ? ": " + group : ""),
                             {d.Caption, std::to_string(d.Min) + " to " + std::to_string(d.Max),
                              std::to_string(d.Position)}}));
  }
  EXPECT_EQ(boxes.size(), size_t{CheckBoxCount});
  for (const CheckBoxDesign& d : CheckBoxDesigns)
    EXPECT_EQ(
        row(boxes, d.Box),
        (ListedControl{d.Box, "", {d.Caption, tabs[d.Tab], d.Checked ? "checked" : "clear"}}));
}

// --help numbers each value label with the scroll bar whose value it shows, from the
// window's table; moving the bar listed changes what 'print label' prints for it, so the
// list is the labels as they behave.
TEST_F(Program, HelpListsEveryValueLabelWithItsScrollBar) {
  const std::string help = RunProgram({"--help"}).out;
  const std::vector<ListedControl> labels = HelpControls(help, "Value labels ('print label N')");
  auto row = [&](int number) {
    const auto found = std::find_if(labels.begin(), labels.end(),
                                    [&](const ListedControl& r) { return r.number == number; });
    return found == labels.end() ? ListedControl{} : *found;
  };
  EXPECT_EQ(row(48), (ListedControl{48, "", {"RPM:", "bar 24"}}));
  EXPECT_EQ(row(72), (ListedControl{72, "", {"Ground Speed:", "bar 36"}}));
  EXPECT_EQ(row(20), (ListedControl{20, "", {"Altitude:", "bar 7"}}));

  ASSERT_EQ(labels.size(), size_t{ScrollBarCount});
  EXPECT_TRUE(std::is_sorted(
      labels.begin(), labels.end(),
      [](const ListedControl& a, const ListedControl& b) { return a.number < b.number; }))
      << "not by number";
  for (const ScrollBarDesign& d : ScrollBarDesigns)
    EXPECT_EQ(row(d.Label),
              (ListedControl{d.Label, "", {d.Caption, "bar " + std::to_string(d.Bar)}}))
        << "label " << d.Label;
  for (const ListedControl& listed : labels) {
    const std::string bar = listed.columns.size() == 2 ? listed.columns[1].substr(4) : "0";
    const ScrollBarDesign* d = FindScrollBarDesign(std::atoi(bar.c_str()));
    ASSERT_NE(d, nullptr) << listed.number;
    const std::string print = "print label " + std::to_string(listed.number) + "\n";
    const Result moved =
        RunProgram({}, "bar " + bar + " " + std::to_string(d->Min + 1) + "\n" + print + "bar " +
                           bar + " " + std::to_string(d->Max - 1) + "\n" + print);
    const size_t first = moved.out.find('\n');
    EXPECT_EQ(moved.status, 0) << moved.err;
    EXPECT_NE(moved.out.substr(0, first + 1), moved.out.substr(first + 1))
        << "label " << listed.number << " does not show bar " << bar;
  }
}

TEST_F(Program, ExitStatusesAndMessages) {
  struct Case {
    std::vector<std::string> arguments;
    const char* input;
    Result expected;
  };
  const Case cases[] = {
      {{}, "print lamp\n", {0, "maroon\n", ""}},
      {{},
       "print lamp\nbogus\n",
       {1, "maroon\n",
        "pelora-headless: line 2: unknown command 'bogus' (pelora-headless --help lists the "
        "lines)\n"}},
      {{"a.txt", "b.txt"}, "", {2, "", "usage: pelora-headless [SCRIPT]\n"}},
      {{"missing.txt"},
       "",
       {2, "", "pelora-headless: cannot open script missing.txt (No such file or directory)\n"}},
      {{"folder/missing.txt"},
       "",
       {2, "", "pelora-headless: cannot open script folder/missing.txt (Not a directory)\n"}},
      // A folder opens, and fails at its first read: no script run to its end.
      {{"scripts"}, "", {2, "", "pelora-headless: cannot read script scripts (Is a directory)\n"}},
      // An option that is none is named, not opened as a script; the usage tells it apart.
      {{"--frobnicate"},
       "print lamp\n",
       {2, "",
        "pelora-headless: unknown option --frobnicate (pelora-headless --help shows the usage)\n"}},
      {{"script.txt", "-x"},
       "",
       {2, "", "pelora-headless: unknown option -x (pelora-headless --help shows the usage)\n"}},
      {{"-"},
       "",
       {2, "", "pelora-headless: unknown option - (pelora-headless --help shows the usage)\n"}},
  };
  std::ofstream("folder") << "a file, not a folder\n";
  std::filesystem::create_directory("scripts");
  for (const Case& c : cases) {
    const Result r = RunProgram(c.arguments, c.input);
    EXPECT_EQ(r.status, c.expected.status) << c.input;
    EXPECT_EQ(r.out, c.expected.out) << c.input;
    EXPECT_EQ(r.err, c.expected.err) << c.input;
  }
  std::ofstream("script.txt") << "print caption\n"; // a script file beside the card
  EXPECT_EQ(RunProgram({"script.txt"}).out, "Pelora EFIS Orbex 2 Simulator\n");
}

TEST_F(Program, WithoutACardFolderOneWarningLineAndTheScriptRunsOn) {
  card.RemoveCard();
  const Result r = RunProgram({}, "print lamp\nprint caption\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "maroon\nPelora EFIS Orbex 2 Simulator\n");
  EXPECT_EQ(r.err, "pelora-headless: warning: no SDCARD/ folder in the working directory; the "
                   "card features do nothing\n");
}

// Each condition of the card that is no card this driver writes is said in one line at
// start, with its cause: no card at all (what SDCARD is), or a card only read (why). The
// script runs on either way.
TEST_F(Program, EachConditionOfTheCardIsSaidInOneLine) {
  const std::string root = card.Root();
  const std::string sdcard = root + "/SDCARD";
  enum class Stands { Nothing, File, Link, Folder, InUse };
  const struct {
    const char* what;
    Stands stands;
    std::string target;              // what SDCARD links to
    mode_t folderMode, rootMode = 0; // as another user, when not 0
    std::string line;                // after "pelora-headless: warning: "
  } cases[] = {
      {"nothing under the name", Stands::Nothing, "", 0, 0,
       "no SDCARD/ folder in the working directory; the card features do nothing"},
      {"a file under the name", Stands::File, "", 0, 0,
       "SDCARD in the working directory is not a folder; the card features do nothing"},
      {"a link that names nothing", Stands::Link, root + "/media/CARD", 0, 0,
       "SDCARD is a symbolic link to '" + root +
           "/media/CARD', which names nothing; the card features do nothing"},
      {"a link to a file", Stands::Link, root + "/card.img", 0, 0,
       "SDCARD is a symbolic link to '" + root +
           "/card.img', which is not a folder; the card features do nothing"},
      {"a link to itself", Stands::Link, "SDCARD", 0, 0,
       "SDCARD is a symbolic link to 'SDCARD', which cannot be reached (Too many levels of "
       "symbolic links); the card features do nothing"},
      {"a working directory this user may not search", Stands::Folder, "", 0755, 0600,
       "SDCARD/ cannot be reached (Permission denied); the card features do nothing"},
      {"a folder that may be written but not read", Stands::Folder, "", 0300, 0755,
       "SDCARD/ cannot be read (Permission denied): this one only reads the card, and every "
       "write shows FILE ERROR"},
      {"a folder this user may not write", Stands::Folder, "", 0555, 0755,
       "SDCARD/ may not be written by this user: this one only reads the card, and every "
       "write shows FILE ERROR"},
      {"a folder another simulator has", Stands::InUse, "", 0, 0,
       "SDCARD/ is in use by another simulator: this one only reads the card, and every write "
       "shows FILE ERROR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(sdcard);
    std::filesystem::remove(root + "/card.img");
    ForgetCardFolderForTest(); // a driver started anew
    if (c.stands == Stands::File) std::ofstream(sdcard) << "image";
    if (c.stands == Stands::Link) {
      std::ofstream(root + "/card.img") << "image";
      std::filesystem::create_directory_symlink(c.target, sdcard);
    }
    if (c.stands == Stands::Folder || c.stands == Stands::InUse)
      std::filesystem::create_directory(sdcard);
    std::optional<AnotherSimulator> other;
    if (c.stands == Stands::InUse) {
      ASSERT_TRUE(other.emplace(card).Holds());
    }
    std::optional<AsAnotherUser> user;
    if (c.folderMode != 0) user.emplace(card, c.folderMode, c.rootMode);
    const Result r = RunProgram({}, "print lamp\n");
    user.reset();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "maroon\n");
    EXPECT_EQ(r.err, "pelora-headless: warning: " + c.line + "\n");
  }
}

// Whether the frame last presented shows the message page `page` (DONE, FILE ERROR).
bool ShowsPage(void (*page)()) {
  return ShowsIn(FrameBuffer, DrawReference([page] {
                   PendingKey = 0;
                   page();
                 }));
}

// MARK WAYPT from the home page, and back to it from the page that says how it ended;
// whether that page was DONE goes to `done`.
void AddMark(ScriptFeed& feed, std::vector<bool>& done) {
  feed.Add(script::Keys({6, 7, 6, 3})).Then([&done] {
    done.push_back(ShowsPage(ShowMessageDonePage));
  });
  feed.Add(script::Key(1));
}

// Runs the script fed to it as the driver's program does, to its end with status 0, and
// returns what it said on standard error.
std::string RunFed(ScriptFeed& feed) {
  std::istream in(&feed);
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
  return err.str();
}

// A card on a file system mounted read-only, as an SD card with its lock switch on is: the
// driver says so, and every write shows FILE ERROR and changes nothing.
TEST_F(Program, ACardMountedReadOnlyIsSaidAndNeverWritten) {
  card.Write("WAYPOINT.NVB", std::string(96, 'w'));
  ForgetCardFolderForTest();
  const ReadOnlyFolder readOnly(card.Root() + "/SDCARD");
  if (!readOnly.Error().empty()) GTEST_SKIP() << readOnly.Error();
  ScriptFeed feed;
  bool fileError = false;
  feed.Add(script::PowerOn() + script::Keys({6, 7, 6, 3})).Then([&] {
    fileError = ShowsPage(ShowFileErrorPage);
  });
  EXPECT_EQ(RunFed(feed),
            "pelora-headless: warning: SDCARD/ is on a file system mounted read-only: "
            "this one only reads the card, and every write shows FILE ERROR\n");
  EXPECT_TRUE(fileError) << "MARK WAYPT did not show FILE ERROR";
  EXPECT_EQ(card.Read("WAYPOINT.NVB"), std::string(96, 'w'));
}

// The card's condition as each card access finds it, while the driver runs: a line each
// time it changes, and one when the card is one this driver writes again. A write between
// shows DONE exactly where the card is one it writes, and lands in the folder it was
// written to.
TEST_F(Program, ACardThatGoesAwayAndComesBackIsSaidAsItChanges) {
  const std::string root = card.Root();
  const std::string sdcard = root + "/SDCARD";
  std::vector<bool> done;
  ScriptFeed feed;
  const auto mark = [&] { AddMark(feed, done); };
  int locked = -1;
  ForgetCardFolderForTest();
  feed.Add(script::PowerOn());
  mark(); // the card of its own
  feed.Then([&] { std::filesystem::rename(sdcard, root + "/AWAY"); });
  mark(); // no card
  mark(); // still none: nothing more said
  feed.Then([&] { std::filesystem::rename(root + "/AWAY", sdcard); });
  mark(); // the same card back
  feed.Then([&] {
    std::filesystem::rename(sdcard, root + "/FIRST");
    std::filesystem::create_directory(sdcard);
    locked = open(sdcard.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    flock(locked, LOCK_EX | LOCK_NB);
  });
  mark(); // a card another simulator has
  feed.Then([&] {
    std::filesystem::rename(sdcard, root + "/SECOND");
    std::filesystem::create_directory(sdcard);
  });
  mark(); // a card of its own again
  const std::string err = RunFed(feed);
  if (locked >= 0) close(locked);
  EXPECT_EQ(done, (std::vector<bool>{true, false, false, true, false, true}));
  EXPECT_EQ(err, "pelora-headless: warning: no SDCARD/ folder in the working directory; the card "
                 "features do nothing\n"
                 "pelora-headless: SDCARD/ is a card this one writes again\n"
                 "pelora-headless: warning: SDCARD/ is in use by another simulator: this one only "
                 "reads the card, and every write shows FILE ERROR\n"
                 "pelora-headless: SDCARD/ is a card this one writes again\n");
  const auto records = [&](const std::string& folder) {
    std::error_code ec;
    return std::filesystem::file_size(root + "/" + folder + "/WAYPOINT.NVB", ec) /
           WaypointRecordSize;
  };
  EXPECT_EQ(records("FIRST"), 2u);
  EXPECT_FALSE(std::filesystem::exists(root + "/SECOND/WAYPOINT.NVB"));
  EXPECT_EQ(records("SDCARD"), 1u);
}

// A card's condition that comes or goes while the driver runs is found at the next card
// access: said in one line when it comes, every write meanwhile FILE ERROR with the
// waypoint file as it was, and the card written again once it is gone. The folder is the
// other user's own, who changes its mode between the lines of the script.
TEST_F(Program, ACauseThatComesOrGoesWhileTheDriverRunsIsFoundAtTheNextAccess) {
  const std::string root = card.Root();
  const std::string onlyRead = ": this one only reads the card, and every write shows FILE ERROR";
  const std::string cannotRead =
      "pelora-headless: warning: SDCARD/ cannot be read (Permission denied)" + onlyRead + "\n";
  const std::string mayNotWrite =
      "pelora-headless: warning: SDCARD/ may not be written by this user" + onlyRead + "\n";
  const std::string readOnly =
      "pelora-headless: warning: SDCARD/ is on a file system mounted read-only" + onlyRead + "\n";
  const std::string again = "pelora-headless: SDCARD/ is a card this one writes again\n";
  std::optional<CardInAReader> reader;
  std::string folder; // the card folder SDCARD names
  const auto mode = [&folder](mode_t m) { return [&folder, m] { chmod(folder.c_str(), m); }; };
  struct Phase {
    std::function<void()> change; // before the phase's MARK WAYPT
    bool done;
  };
  const struct {
    const char* what;
    bool inAReader; // SDCARD a link to a card in a reader; else a folder the other user owns
    mode_t startMode;
    std::vector<Phase> phases;
    std::string err;
  } rows[] = {
      {"a taken card made 0300, then 0755",
       false,
       0755,
       {{nullptr, true}, {mode(0300), false}, {mode(0755), true}},
       cannotRead + again},
      {"a taken card made 0000, then 0755",
       false,
       0755,
       {{nullptr, true}, {mode(0000), false}, {mode(0755), true}},
       cannotRead + again},
      {"a taken card made 0555, then 0755",
       false,
       0755,
       {{nullptr, true}, {mode(0555), false}, {mode(0755), true}},
       mayNotWrite + again},
      {"a folder 0300 at start made 0755",
       false,
       0300,
       {{nullptr, false}, {mode(0755), true}},
       cannotRead + again},
      {"a folder 0555 holding a waypoint file it may write",
       false,
       0555,
       {{nullptr, false}},
       mayNotWrite},
      {"a card in a reader made read-only by the kernel",
       true,
       0755,
       {{nullptr, true}, {[&reader] { ASSERT_TRUE(reader->RemountReadOnly()); }, false}},
       readOnly},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ForgetCardFolderForTest(); // a driver started anew
    std::filesystem::remove_all(root + "/SDCARD");
    folder = root + "/SDCARD";
    if (row.inAReader) {
      reader.emplace(root + "/media/B");
      if (!reader->Error().empty()) {
        std::printf("[ SKIPPED  ] %s: %s\n", row.what, reader->Error().c_str());
        reader.reset();
        continue;
      }
      folder = root + "/media/B/card";
      std::filesystem::create_directory_symlink(folder, root + "/SDCARD");
    }
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "/WAYPOINT.NVB", std::ios::binary) << std::string(192, 'w');
    chmod((folder + "/WAYPOINT.NVB").c_str(), 0666);
    std::optional<AsAnotherUser> user;
    if (!row.inAReader) {
      // The other user's own card folder, whose mode that user may change.
      if (geteuid() == 0) {
        for (const std::string& path : {folder, folder + "/WAYPOINT.NVB"})
          ASSERT_EQ(chown(path.c_str(), another_user_detail::NobodyUid(),
                          another_user_detail::NobodyGid()),
                    0);
      }
      user.emplace(card, row.startMode);
    }
    std::vector<bool> done;
    ScriptFeed feed;
    feed.Add(script::PowerOn());
    for (const Phase& phase : row.phases) {
      if (phase.change) feed.Then(phase.change);
      AddMark(feed, done);
    }
    const std::string err = RunFed(feed);
    user.reset();
    ForgetCardFolderForTest();
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(err, row.err);
    // A record for each DONE, and none for a FILE ERROR.
    std::vector<bool> expected;
    uintmax_t size = 192;
    for (const Phase& phase : row.phases) {
      expected.push_back(phase.done);
      size += phase.done ? WaypointRecordSize : 0;
    }
    EXPECT_EQ(done, expected);
    EXPECT_EQ(std::filesystem::file_size(folder + "/WAYPOINT.NVB"), size);
    std::filesystem::remove_all(root + "/SDCARD");
    reader.reset();
  }
}

// A card in a reader, which SDCARD links to, is held while the link names it: a desktop's
// eject finds it busy. Once the link is removed, the next card access lets it go and the
// card unmounts while the driver runs; another card linked in its place is written.
TEST_F(Program, ACardInAReaderCanBeEjectedOnceSdcardNamesItNoMore) {
  const std::string root = card.Root();
  std::optional<CardInAReader> reader(std::in_place, root + "/media/B");
  if (!reader->Error().empty()) GTEST_SKIP() << reader->Error();
  std::filesystem::remove_all(root + "/SDCARD");
  std::filesystem::create_directory(root + "/media/B/card");
  std::filesystem::create_directory_symlink(root + "/media/B/card", root + "/SDCARD");
  ForgetCardFolderForTest();
  std::vector<bool> done;
  std::vector<int> ejected;
  ScriptFeed feed;
  const auto mark = [&] { AddMark(feed, done); };
  feed.Add(script::PowerOn());
  mark();
  feed.Then([&] {
    ejected.push_back(reader->Eject()); // busy: the card is held
    std::filesystem::remove(root + "/SDCARD");
  });
  mark(); // no card: the card in the reader is let go
  feed.Then([&] {
    ejected.push_back(reader->Eject());
    std::filesystem::create_directory(root + "/media/C");
    std::filesystem::create_directory_symlink(root + "/media/C", root + "/SDCARD");
  });
  mark(); // another card
  const std::string err = RunFed(feed);
  ForgetCardFolderForTest();
  EXPECT_EQ(done, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ejected, (std::vector<int>{EBUSY, 0}));
  EXPECT_EQ(err, "pelora-headless: warning: no SDCARD/ folder in the working directory; "
                 "the card features do nothing\n"
                 "pelora-headless: SDCARD/ is a card this one writes again\n");
  EXPECT_EQ(std::filesystem::file_size(root + "/media/C/WAYPOINT.NVB"), WaypointRecordSize);
}

const std::string NoSdcardWarning = "pelora-headless: warning: no SDCARD/ folder in the "
                                    "working directory; the card features do nothing\n";

// The pages a user leaves the card on: each write's DONE, and GOTO/NEAREST, which holds
// the database and the waypoint file open. The keys go from the page after power-on, each
// tile reached through the menu's table.
struct CardPageLeft {
  const char* what;
  std::string keys;
  bool (*shown)();          // whether the keys ended on the page
  bool waypointFile = true; // the sample card's WAYPOINT.NVB stays on the card
};

bool DoneShown() {
  return ShowsPage(ShowMessageDonePage);
}

bool NearestShownWithItsFilesOpen() {
  return CurrentPage == ShowNearestPage && NavDbOpen == 1 && WaypointFileOpen == 1;
}

const std::string MarkKeys = script::Keys({6, 7, 6, 3});

std::vector<CardPageLeft> CardPagesLeft() {
  using script::Keys;
  auto tile = [](PageFunction page) {
    return Keys({6, 8, 6}) + script::Repeat(7, TileOf(page)) + script::Key(6);
  };
  const std::string waypoints = tile(ShowWaypointSetupPage);
  const std::string routes = tile(ShowRouteSetupPage);
  return {
      {"SAVE SETTINGS", tile(ShowMiscSetupPage) + Keys({7, 7, 7, 6}), DoneShown},
      {"MARK WAYPT onto the waypoint file", MarkKeys, DoneShown},
      {"MARK WAYPT onto no waypoint file", MarkKeys, DoneShown, false},
      {"EDIT WAYPOINT", waypoints + Keys({7, 6, 6, 8, 6, 7, 6, 3}), DoneShown},
      {"DELETE WAYPOINT", waypoints + Keys({7, 7, 7, 6, 6}), DoneShown},
      {"NEW ROUTE", routes + Keys({6, 3}), DoneShown},
      {"EDIT ROUTE NAME", routes + Keys({7, 7, 7, 7, 6, 6, 7, 3}), DoneShown},
      {"DELETE ROUTE", routes + Keys({7, 7, 7, 7, 7, 6, 6}), DoneShown},
      {"GOTO/NEAREST shown", script::Key(2), NearestShownWithItsFilesOpen},
  };
}

// A way a user takes a card out while the driver runs, in a working directory where SDCARD
// links to the folder "card" of the reader on `mount`.
struct CardRoadOut {
  const char* what;
  std::function<void()> change; // before the line
  std::string line;             // the line that takes the card out
  std::string after;            // lines run on with the card ejected
  std::string ejected;          // what the driver says then
};

std::vector<CardRoadOut> CardRoadsOut(const std::string& root) {
  // A card let go and ejected under an unchanged link is said at the next card access, not
  // before the next line: the look before each line asks nothing through the link then.
  return {
      {"Off", nullptr, "off", "", ""},
      {"SD Card Mounted cleared", nullptr, "check 3 0", script::Frames(2), ""},
      {"the link removed", [root] { std::filesystem::remove(root + "/SDCARD"); }, "frames 1",
       script::Frames(2), NoSdcardWarning},
  };
}

const std::string SampleCardFolder = std::string(PELORA_SOURCE_DIR) + "/card";

// A card in a reader on `mount` holding the sample card in its folder "card", which
// SDCARD (in the working directory `root`) links to; a reason to skip where none can be
// mounted.
std::string InsertSampleCard(std::optional<CardInAReader>& reader, const std::string& root,
                             const std::string& mount) {
  reader.reset();
  reader.emplace(mount);
  if (!reader->Error().empty()) return reader->Error();
  std::filesystem::copy(SampleCardFolder, mount + "/card",
                        std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(root + "/SDCARD");
  std::filesystem::create_directory_symlink(mount + "/card", root + "/SDCARD");
  return "";
}

// On every road out, after every kind of write and with GOTO/NEAREST shown, a card in a
// reader ejects while the driver runs, with no other line between: whatever the driver
// holds of it (the folder, its lock, a file a page holds open, a descriptor a write left
// behind) would make the eject fail. The driver then runs on with the card gone.
TEST_F(Program, ACardInAReaderEjectsOnEachRoadOutAfterEachWrite) {
  const std::string root = card.Root();
  const std::string mount = root + "/media/B";
  std::optional<CardInAReader> reader;
  for (const CardPageLeft& left : CardPagesLeft()) {
    for (const CardRoadOut& road : CardRoadsOut(root)) {
      SCOPED_TRACE(std::string(left.what) + ", then " + road.what);
      if (const std::string why = InsertSampleCard(reader, root, mount); !why.empty())
        GTEST_SKIP() << why;
      if (!left.waypointFile) std::filesystem::remove(mount + "/card/WAYPOINT.NVB");
      ForgetCardFolderForTest(); // a driver started anew
      bool shown = false;
      int eject = -1;
      std::string held;
      ScriptFeed feed;
      feed.Add(script::PowerOn() + left.keys).Then([&] { shown = left.shown(); });
      feed.Then(road.change).Add(road.line).Then([&] {
        held = DescriptorsUnder(mount);
        eject = reader->Eject();
      });
      feed.Add(road.after);
      const std::string err = RunFed(feed);
      ForgetCardFolderForTest();
      EXPECT_TRUE(shown) << "the keys did not end on the page";
      EXPECT_EQ(eject, 0) << "busy, held: " << held;
      EXPECT_EQ(err, road.ejected);
    }
  }
  reader.reset();
}

// The driver, with a look at the card where its pump hands back to the firmware: right
// after the lines read there, before another frame is drawn.
class DriverWithALookAfterEachPump : public HeadlessDriver {
public:
  using HeadlessDriver::HeadlessDriver;
  void PresentFrame() override {
    ++presented;
    HeadlessDriver::PresentFrame();
  }
  void SetLamp(bool red) override {
    ++passes; // once a pass
    HeadlessDriver::SetLamp(red);
  }
  void ProcessMessages() override {
    HeadlessDriver::ProcessMessages();
    if (look) look();
  }

  std::function<void()> look;
  long presented = 0, passes = 0;
};

// "off" during each start-up screen lets go of the card at once: a card in a reader ejects
// as the pump that read the line returns, before the screen draws another frame. The
// screens, which read nothing from the card, then run to their ends, and no pass runs.
TEST_F(Program, OffDuringTheStartupScreensLetsGoOfTheCardAtOnce) {
  const std::string root = card.Root();
  const std::string mount = root + "/media/B";
  const long frameLimits[] = {SplashFrames, MaintenanceBoxFrames, AirframeBoxFrames};
  std::optional<CardInAReader> reader;
  for (int screen = 0; screen < 3; ++screen) {
    SCOPED_TRACE("off on start-up screen " + std::to_string(screen + 1));
    if (const std::string why = InsertSampleCard(reader, root, mount); !why.empty())
      GTEST_SKIP() << why;
    ForgetCardFolderForTest(); // a driver started anew
    std::vector<std::string> said;
    SetCardFolderNotice([&said](const char* text) { said.emplace_back(text ? text : "writes"); });
    ReachCardFolderAtStart();
    // The screens before it end on a key at their first frame; the script ends after "off".
    std::string lines = "on\n";
    for (int before = 0; before < screen; ++before) lines += "key 1\nframes 1\n";
    std::istringstream script(lines + "off\n");
    std::ostringstream out;
    DriverWithALookAfterEachPump driver(script, out);
    int eject = -1;
    std::string held;
    long presentedAtTheOff = -1;
    driver.look = [&] {
      if (MainLoopStop != 1 || eject >= 0) return;
      presentedAtTheOff = driver.presented;
      held = DescriptorsUnder(mount);
      eject = reader->Eject();
    };
    driver.Run();
    SetCardFolderNotice(nullptr);
    ForgetCardFolderForTest();
    EXPECT_EQ(eject, 0) << "busy, held: " << held;
    EXPECT_EQ(presentedAtTheOff, screen + 1) << "not at the first frame of the screen";
    long presented = screen; // a frame each before it
    for (int left = screen; left < 3; ++left) presented += frameLimits[left];
    EXPECT_EQ(driver.presented, presented);
    EXPECT_EQ(driver.passes, 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(said.empty()) << "a card access after the eject";
  }
  reader.reset();
}

// After each road out the next card access takes a card again, decided anew as at start:
// "On" reads the splash from it, even with "SD Card Mounted" cleared; a page reads it once
// the box is checked again; a write reaches it once SDCARD names it. Here the card taken
// out is ejected and a new one put in the reader, holding one user waypoint.
TEST_F(Program, TheNextCardAccessAfterEachRoadOutTakesTheCardAgain) {
  const std::string root = card.Root();
  const std::string mount = root + "/media/B";
  const std::vector<CardRoadOut> roads = CardRoadsOut(root);
  const CardRoadOut &off = roads[0], &cleared = roads[1], &unlinked = roads[2];
  const struct {
    const CardRoadOut& road;
    const char* what;
    std::string again; // the lines whose card access takes the new card
    bool (*taken)();   // what they show
    uintmax_t records; // the user waypoints on the new card at the end
    std::string said;
  } rows[] = {
      {off, "On and MARK WAYPT", script::PowerOn() + MarkKeys, DoneShown, 2, ""},
      {cleared, "checked again and GOTO/NEAREST", "check 3 1\n" + script::Key(2),
       [] { return NearestShownWithItsFilesOpen() && WaypointCount == 1; }, 1, ""},
      {cleared, "Off and On with the box still cleared", "off\n" + script::PowerOn(),
       [] { return SdCardPresent == 0; }, 1, ""},
      {unlinked, "linked again and MARK WAYPT", MarkKeys, DoneShown, 2,
       NoSdcardWarning + "pelora-headless: SDCARD/ is a card this one writes again\n"},
  };
  std::optional<CardInAReader> reader;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.road.what) + ", then " + row.what);
    if (const std::string why = InsertSampleCard(reader, root, mount); !why.empty())
      GTEST_SKIP() << why;
    ForgetCardFolderForTest();
    int out = -1, in = -1;
    bool taken = false;
    std::string insert;
    ScriptFeed feed;
    feed.Add(script::PowerOn()).Then(row.road.change).Add(row.road.line).Then([&] {
      out = reader->Eject();
      insert = InsertSampleCard(reader, root, mount); // the link made anew, the same name
      if (insert.empty())
        std::filesystem::resize_file(mount + "/card/WAYPOINT.NVB", WaypointRecordSize);
    });
    feed.Add(row.again).Then([&] {
      taken = row.taken();
      in = reader->Eject();
    });
    const std::string err = RunFed(feed);
    ForgetCardFolderForTest();
    ASSERT_EQ(insert, "");
    EXPECT_EQ(out, 0) << "the card taken out was not let go of";
    EXPECT_TRUE(taken) << "the lines did not show what they do";
    EXPECT_EQ(in, EBUSY) << "the card put in was not taken";
    EXPECT_EQ(err, row.said);
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(mount + "/card/WAYPOINT.NVB", ec),
              row.records * WaypointRecordSize);
  }
  reader.reset();
}

// A script that clears and checks "SD Card Mounted", and switches off and on, on a card
// that stays put: each write and page as without the roads, nothing said, the lamp
// printed, and every write on the card.
TEST_F(Program, AScriptThatTakesNoCardOutDoesAsItDidBefore) {
  ForgetCardFolderForTest();
  const std::string& mark = MarkKeys;
  std::vector<bool> shown;
  const auto expect = [&shown](void (*page)()) {
    return [&shown, page] { shown.push_back(ShowsPage(page)); };
  };
  ScriptFeed feed;
  feed.Add(script::PowerOn() + mark).Then(expect(ShowMessageDonePage));
  // MARK WAYPT without the card: INSERT SD CARD at its push.
  feed.Add(script::Key(1) + "check 3 0\n" + script::Keys({6, 7, 6}))
      .Then(expect(ShowInsertCardPage));
  feed.Add(script::Key(1) + "check 3 1\n" + mark).Then(expect(ShowMessageDonePage));
  feed.Add(script::Key(1) + "off\nprint lamp\n" + script::PowerOn() + mark)
      .Then(expect(ShowMessageDonePage));
  std::istream in(&feed);
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
  ForgetCardFolderForTest();
  EXPECT_EQ(out.str(), "maroon\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(card.Read("WAYPOINT.NVB").size(), 3 * WaypointRecordSize);
}

// A card whose FUSE driver dies while this driver has it: the kernel may still answer for
// the folder's name from its cache, but the next card access finds the folder's file system
// gone, says so with the system's reason, and every write shows FILE ERROR.
TEST_F(Program, ACardWhoseFuseDriverDiesWhileTakenIsSaidAtTheNextAccess) {
  // exFAT through exfat-fuse alone (no kernel type), whatever this kernel has: a driver that
  // lets the kernel cache what it said of the folder's name.
  const CardFileSystem exfat = {"exFAT", {"mkfs.exfat"}, 64, "", {"mount.exfat-fuse", "-d"}, true,
                                true};
  if (const std::string why = MountedCard::WhyNotMountable(exfat); !why.empty())
    GTEST_SKIP() << why;
  MountedCard mounted(exfat);
  ASSERT_EQ(mounted.Error(), "");
  // The card linked to from the working directory, as a card in a reader is.
  std::filesystem::current_path(card.Root());
  std::filesystem::remove_all(card.Root() + "/SDCARD");
  std::filesystem::create_directory_symlink(mounted.Card(), card.Root() + "/SDCARD");
  // A waypoint file to append to: MARK WAYPT then changes nothing of the folder itself,
  // whose answers the kernel keeps.
  std::ofstream(mounted.Card() + "/WAYPOINT.NVB", std::ios::binary) << std::string(192, 'w');
  ForgetCardFolderForTest();
  std::vector<bool> done;
  ScriptFeed feed;
  const auto mark = [&] { AddMark(feed, done); };
  feed.Add(script::PowerOn());
  mark();
  feed.Then([&] { ASSERT_TRUE(mounted.EndDaemon()); });
  mark();
  mark(); // nothing more said
  const std::string err = RunFed(feed);
  ForgetCardFolderForTest();
  EXPECT_EQ(done, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(err, "pelora-headless: warning: SDCARD is a symbolic link to '" + mounted.Card() +
                     "', which cannot be reached (Transport endpoint is not connected); "
                     "the card features do nothing\n");
}

} // namespace

namespace {

// "serial TEXT": the bytes reach the NMEA framer as they would from COM1.
class SerialScript : public Script {
protected:
  SerialScript() {
    ResetNmeaFramer();
    for (uint8_t* flag : {&RmcReady, &GgaReady, &GsaReady, &GsvReady}) *flag = 0;
  }
};

const char* const RmcLine =
    "$GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57";

TEST_F(SerialScript, SentencesReachTheFramerWithTheirEscapes) {
  EXPECT_EQ(Run(std::string("serial ") + RmcLine + "\\r\\n\n"), "");
  EXPECT_EQ(RmcReady, 1);
  EXPECT_STREQ(RmcSlot, "GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A");

  // A sentence in two pieces: the line end arrives with the second.
  RmcReady = 0;
  Run("serial $GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54*0D\\r\nserial \\n\n");
  EXPECT_EQ(GsaReady, 1);
  GpsPresent = 0;
  Run("serial $GPTXT,01,01,02,u-blox ag*2A\\r\\n\n"); // blanks inside the text are kept
  EXPECT_EQ(GpsPresent, 1);
}

TEST_F(SerialScript, BadLinesAreErrors) {
  EXPECT_EQ(Run("serial\n"), "error: line 1: 'serial' needs the text to send");
  EXPECT_EQ(Run("serial \n"), "error: line 1: 'serial' needs the text to send");
  EXPECT_EQ(Run("serial $GP\\t\n"), "error: line 1: 'serial': only \\r, \\n and \\\\ are escapes");
  EXPECT_EQ(Run("serial abc\\\n"), "error: line 1: 'serial': only \\r, \\n and \\\\ are escapes");
}

// Sentences framed while the instrument is off wait in their slots for the first passes.
TEST_F(SerialScript, SentencesBeforeOnAreDecodedByTheFirstPasses) {
  Gps = TGpsData{};
  Run(std::string("serial ") + RmcLine + "\\r\\n\n" + script::PowerOn() + "frames 2\n");
  EXPECT_EQ(RmcReady, 0);
  EXPECT_NEAR(Gps.Longitude, 8 + 33.91522 / 60, 1e-5);
  // Power-on decoded the position bars first; the sentence came after them.
  EXPECT_NEAR(Gps.Latitude, 47 + 17.11437 / 60, 1e-5);
}

} // namespace
