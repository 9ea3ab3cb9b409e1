#include "tools/headless/HeadlessDriver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "display/FrameBuffer.h"
#include "host/NmeaFramer.h"
#include "tools/headless/PngShot.h"

namespace {
constexpr const char* DesignCaption = "Pelora EFIS Orbex 2 Simulator";
constexpr int LabelCount = 100;
constexpr int64_t DefaultClockMs = 946684800000; // 2000-01-01T00:00:00Z
constexpr long MaxCount = 100000000;
constexpr size_t HelpColumns = 88; // the width of --help

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseLong(const std::string& text, long& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "YYYY-MM-DDTHH:MM:SSZ" as seconds since 1970; false when it is not such a time.
bool ParseUtc(const std::string& text, int64_t& seconds) {
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return false;
  auto number = [&](size_t at, size_t len, long& v) { return ParseLong(text.substr(at, len), v); };
  long y, mo, d, h, mi, s;
  if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) ||
      !number(14, 2, mi) || !number(17, 2, s))
    return false;
  static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] ||
      (mo == 2 && d == 29 && !leap) || h > 23 || mi > 59 || s > 59)
    return false;
  seconds =
      DaysFromCivil(y, static_cast<int>(mo), static_cast<int>(d)) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

// The text of a serial line with its escapes: \r, \n and \\; false on any other escape.
bool UnescapeSerial(const std::string& text, std::string& bytes) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
    case 'r':
      bytes += '\r';
      break;
    case 'n':
      bytes += '\n';
      break;
    case '\\':
      bytes += '\\';
      break;
    default:
      return false;
    }
  }
  return true;
}

// The words of a text after its first `skip` words.
std::vector<std::string> WordsAfter(const char* text, size_t skip) {
  std::vector<std::string> words = SplitWords(text);
  words.erase(words.begin(),
              words.begin() + static_cast<std::ptrdiff_t>(std::min(skip, words.size())));
  return words;
}

// "a", "a or b", "a, b or c".
std::string ChoiceList(const std::vector<std::string>& choices) {
  std::string list;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
    list += choices[i];
  }
  return list;
}

// The text after the line's first word and the blank after it, spaces and all.
std::string RestOfLine(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  const size_t blank = start == std::string::npos ? start : line.find_first_of(" \t", start);
  return blank == std::string::npos ? "" : line.substr(blank + 1);
}

// The hidden diagnostic buttons by their captions, and the file each reads (nullptr: none),
// without which it does nothing.
struct DiagnosticButton {
  const char* caption;
  void (HostCore::*click)();
  const char* reads;
};
constexpr const char* IconFile = "the working folder's icon.YMF";
constexpr const char* DiagnosticDatabase = "SDCARD/NAVIDATA/NAVIDATA.NVB";
constexpr DiagnosticButton DiagnosticButtons[] = {
    {"Icons", &HostCore::BitBtn1Click, IconFile},
    {"All", &HostCore::Button6Click, DiagnosticDatabase},
    {"In Long", &HostCore::Button7Click, DiagnosticDatabase},
    {"Internal Memory", &HostCore::Button8Click, nullptr},
    {"Search", &HostCore::Button9Click, DiagnosticDatabase}};

// A caption as the window shows it: "&&" is one "&", a lone "&" marks the next letter.
std::string Shown(const char* caption) {
  std::string shown;
  for (const char* c = caption; *c; ++c) {
    if (*c == '&' && !*++c) break;
    shown += *c;
  }
  return shown;
}

// A group box's caption without the blanks that frame it in the window.
std::string Trimmed(const char* caption) {
  const std::string text = caption;
  const size_t from = text.find_first_not_of(' ');
  return from == std::string::npos ? "" : text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// `text` followed by blanks to `width` and two more: one column of a listing.
std::string Column(const std::string& text, size_t width) {
  return text + std::string(width + 2 - std::min(width, text.size()), ' ');
}

// The buttons grouped by the file they read, in the table's order: "Icons, which reads ...;
// All, In Long or Search, which read ...; or Internal Memory".
std::string DiagnosticButtonList() {
  std::vector<const char*> files;
  for (const DiagnosticButton& b : DiagnosticButtons)
    if (std::find(files.begin(), files.end(), b.reads) == files.end()) files.push_back(b.reads);
  std::string list;
  for (const char* file : files) {
    std::vector<std::string> captions;
    for (const DiagnosticButton& b : DiagnosticButtons)
      if (b.reads == file) captions.emplace_back(b.caption);
    if (!list.empty()) list += file == files.back() ? "; or " : "; ";
    list += ChoiceList(captions);
    if (file) list += std::string(captions.size() == 1 ? ", which reads " : ", which read ") + file;
  }
  return list + " (one whose file is missing, as on the sample card, does nothing)";
}
} // namespace

HeadlessDriver::HeadlessDriver(std::istream& script, std::ostream& out,
                               DriverDescriptors descriptors)
    : script_(script), out_(out), descriptors_(descriptors), core_(*this), clockMs_(DefaultClockMs),
      caption_(DesignCaption), labels_(LabelCount, "0"), lastFrame_(ScreenBytes, 0) {
  core_.FormCreate();
}

std::string WithReason(int error) {
  return error ? std::string(" (") + std::strerror(error) + ")" : "";
}

void HeadlessDriver::Run() {
  while (!ended_) {
    // Back outside the loop with frames still to wait for: they will never come.
    if (framesToPass_ > 0) Fail("'frames': the instrument went off before the frames passed");
    ReadLines();
  }
}

void HeadlessDriver::ReadLines() {
  std::string line;
  offClicked_ = false;
  // After "off" the pump returns so that the loop can end; the lines that follow are read
  // by the next pump of the start-up screens, or with the instrument off.
  while (framesToPass_ == 0 && !offClicked_) {
    if (!std::getline(script_, line)) {
      ended_ = true;
      core_.RequestStop(); // the end of the script switches the instrument off
      return;
    }
    ++lineNumber_;
    // What a line does never happens on a card whose road went before it was read: the
    // driver has no event loop for the card's watch, so it asks before each line. The look
    // runs only where the watch said something (or can say nothing) and asks only names
    // outside the card, so a line that does not reach a card whose file system hangs runs
    // all the same.
    core_.WorkingFolderChanged();
    Execute(line);
  }
}

void HeadlessDriver::Fail(const std::string& message) const {
  throw ScriptError("line " + std::to_string(lineNumber_) + ": " + message);
}

void HeadlessDriver::Tick(long count) {
  for (long i = 0; i < count; ++i) {
    clockMs_ += 100;
    core_.Timer1Timer();
  }
}

// A script line: its words, and its text for the commands that take the rest of it.
struct HeadlessDriver::Line {
  std::vector<std::string> words;
  const std::string& text;
};

// One line form of the script. A name of two words is one choice of its first word
// ("print lamp"); an argument ending in "..." is the rest of the line, blanks and all.
struct HeadlessDriver::Command {
  const char* name;
  const char* arguments;
  void (HeadlessDriver::*action)(const Line&);
  std::string help;
};

const std::vector<HeadlessDriver::Command>& HeadlessDriver::Commands() {
  static const std::vector<Command> commands = {
      {"on", "", &HeadlessDriver::On,
       "clicks \"On\": power-on, then the firmware loop (while it runs: power-on again)"},
      {"off", "", &HeadlessDriver::Off,
       "clicks \"Off\": the loop ends after the pass in progress; the lines that follow are "
       "read with the instrument off, and a later 'on' powers on again. During the start-up "
       "screens the lines that follow still run on them ('frames' passes their frames, a "
       "'key' ends the one showing) until the last ends; then the loop ends, and a 'frames' "
       "with frames still to pass is an error"},
      {"key", "K", &HeadlessDriver::Key,
       "clicks key K: 1 to 5 the soft keys from the left, 6 the menu key, 7 \"+\", 8 \"-\""},
      {"bar", "N V", &HeadlessDriver::Bar,
       "moves ScrollBarN (1 to 43) to position V (inside its range); its handler runs"},
      {"check", "N 0|1", &HeadlessDriver::Check, "clears or checks CheckBoxN (1 to 7)"},
      {"tick", "N", &HeadlessDriver::TickLine,
       "advances the time base by N ticks of 100 ms (and the clock with them)"},
      {"clock", "YYYY-MM-DDTHH:MM:SSZ", &HeadlessDriver::Clock,
       "sets the PC clock, as UTC (2000-01-01T00:00:00Z at start)"},
      {"frames", "N", &HeadlessDriver::Frames,
       "lets N presented frames pass before the next line is read (needs \"On\"; while off "
       "it is an error)"},
      {"serial", "TEXT...", &HeadlessDriver::Serial,
       "hands TEXT (everything after the first blank) to the NMEA framer as bytes received "
       "on COM1; \\r, \\n and \\\\ stand for CR, LF and a backslash"},
      {"shot", "FILE.png", &HeadlessDriver::Shot,
       "writes the last presented frame, 480 x 272, in its palette colours (before the first "
       "frame it is an error)"},
      {"print lamp", "", &HeadlessDriver::PrintLamp,
       "prints the alarm lamp's colour: red or maroon"},
      {"print caption", "", &HeadlessDriver::PrintCaption, "prints the main window's caption"},
      {"print label", "N", &HeadlessDriver::PrintLabel,
       "prints the caption of the value label LabelN (numbered as --help lists them)"},
      {"print memo", "", &HeadlessDriver::PrintMemo,
       "prints the lines of the communications window (it keeps the newest 20,000, as the "
       "window does)"},
      {"click", "NAME...", &HeadlessDriver::Click,
       "clicks the hidden diagnostic button captioned NAME: " + DiagnosticButtonList()},
  };
  return commands;
}

void HeadlessDriver::PrintCommands(std::ostream& out) {
  std::vector<std::string> forms;
  size_t width = 0;
  for (const Command& c : Commands()) {
    std::string form = c.name;
    if (*c.arguments) form += std::string(" ") + c.arguments;
    width = std::max(width, form.size());
    forms.push_back(form);
  }
  // Each form in a column of its own, its help wrapped beside it within 88 columns.
  const size_t indent = 2 + width + 2;
  for (size_t i = 0; i < forms.size(); ++i) {
    std::string row = "  " + forms[i] + std::string(width + 2 - forms[i].size(), ' ');
    size_t column = row.size();
    for (const std::string& word : SplitWords(Commands()[i].help)) {
      if (column > indent && column + 1 + word.size() > HelpColumns) {
        row += '\n' + std::string(indent, ' ');
        column = indent;
      } else if (column > indent) {
        row += ' ';
        ++column;
      }
      row += word;
      column += word.size();
    }
    out << row << "\n";
  }
}

void HeadlessDriver::PrintControls(std::ostream& out) {
  size_t number = 0, caption = 0, range = 0, tab = 0;
  auto rangeOf = [](const ScrollBarDesign& d) {
    return std::to_string(d.Min) + " to " + std::to_string(d.Max);
  };
  for (const ScrollBarDesign& d : ScrollBarDesigns) {
    number = std::max(number, std::to_string(d.Bar).size());
    caption = std::max(caption, std::strlen(d.Caption));
    range = std::max(range, rangeOf(d).size());
  }
  // The value labels by number: each is the Label of the bar whose handler shows it.
  std::vector<const ScrollBarDesign*> labels;
  for (const ScrollBarDesign& d : ScrollBarDesigns) {
    labels.push_back(&d);
    number = std::max(number, std::to_string(d.Label).size());
  }
  std::sort(labels.begin(), labels.end(),
            [](const ScrollBarDesign* a, const ScrollBarDesign* b) { return a->Label < b->Label; });
  for (const CheckBoxDesign& d : CheckBoxDesigns) {
    number = std::max(number, std::to_string(d.Box).size());
    caption = std::max(caption, std::strlen(d.Caption));
    tab = std::max(tab, Shown(TabCaptions[d.Tab]).size());
  }
  auto numbered = [&](int n) {
    const std::string digits = std::to_string(n);
    return "  " + std::string(number + 2 - digits.size(), ' ') + digits + "  ";
  };
  // In the window's order: a heading for each tab and group box as it begins.
  out << "Scroll bars ('bar N V'), by tab and group: number, caption, range, design position\n";
  std::string heading;
  for (const ScrollBarDesign& d : ScrollBarDesigns) {
    const std::string shown = Shown(TabCaptions[d.Tab]);
    const std::string here = d.Group ? shown + ": " + Trimmed(d.Group) : shown;
    if (here != heading) out << "  " << here << "\n";
    heading = here;
    out << numbered(d.Bar) << Column(d.Caption, caption) << Column(rangeOf(d), range) << d.Position
        << "\n";
  }
  out << "Check boxes ('check N 0|1'): number, caption, tab, design state\n";
  for (const CheckBoxDesign& d : CheckBoxDesigns)
    out << numbered(d.Box) << Column(d.Caption, caption) << Column(Shown(TabCaptions[d.Tab]), tab)
        << (d.Checked ? "checked" : "clear") << "\n";
  out << "Value labels ('print label N'): number, the caption and number of the bar it shows\n";
  for (const ScrollBarDesign* d : labels)
    out << numbered(d->Label) << Column(d->Caption, caption) << "bar " << int{d->Bar} << "\n";
}

void HeadlessDriver::Execute(const std::string& text) {
  const Line line{SplitWords(text), text};
  const std::vector<std::string>& w = line.words;
  if (w.empty() || w[0][0] == '#') return;
  const std::string& name = w[0];

  // The forms of this command: one, or one per choice of its second word.
  std::vector<const Command*> forms;
  std::vector<std::string> choices;
  for (const Command& c : Commands()) {
    const std::vector<std::string> words = SplitWords(c.name);
    if (words[0] != name) continue;
    forms.push_back(&c);
    if (words.size() > 1) {
      std::string choice = words[1];
      if (*c.arguments) choice += std::string(" ") + c.arguments;
      choices.push_back(choice);
    }
  }
  if (forms.empty())
    Fail("unknown command '" + name + "' (pelora-headless --help lists the lines)");
  const Command* command = forms[0];
  if (!choices.empty()) {
    if (w.size() < 2) Fail("'" + name + "' needs " + ChoiceList(choices));
    command = nullptr;
    for (const Command* c : forms) {
      const std::vector<std::string> choice = WordsAfter(c->name, 1);
      if (!choice.empty() && choice[0] == w[1]) command = c;
    }
    if (!command) Fail("'" + name + "' needs " + ChoiceList(choices) + ", not '" + w[1] + "'");
  }

  const std::vector<std::string> arguments = WordsAfter(command->arguments, 0);
  const bool takesRest = !arguments.empty() && arguments.back().ends_with("...");
  const size_t count = WordsAfter(command->name, 1).size() + arguments.size();
  if (!takesRest && w.size() != count + 1)
    Fail("'" + name + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
  (this->*command->action)(line);
}

long HeadlessDriver::Number(const Line& line, size_t index, long lo, long hi,
                            const char* what) const {
  const std::string& word = line.words[index];
  long v = 0;
  if (!ParseLong(word, v) || v < lo || v > hi)
    Fail("'" + line.words[0] + "': " + what + " must be a whole number from " + std::to_string(lo) +
         " to " + std::to_string(hi) + ", not '" + word + "'");
  return v;
}

void HeadlessDriver::Print(const std::string& text) {
  // The window's texts are Latin-1 (the degree sign is the byte 0xB0), as the window shows
  // them; a terminal reads UTF-8 of the same characters.
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | byte >> 6);
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  if (!WriteOut(utf8)) Fail("'print': cannot write standard output");
}

bool HeadlessDriver::WriteOut(const std::string& bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out_.flush();
  return out_.good();
}

void HeadlessDriver::On(const Line&) {
  core_.Button1Click();
  offClicked_ = false; // the loop this click started has ended: read on while off
}

void HeadlessDriver::Off(const Line&) {
  core_.RequestStop();
  offClicked_ = core_.Running();
}

void HeadlessDriver::Key(const Line& line) {
  core_.KeyClick(static_cast<int>(Number(line, 1, 1, KeyCount, "the key")));
}

void HeadlessDriver::Bar(const Line& line) {
  const int bar = static_cast<int>(Number(line, 1, 1, ScrollBarCount, "the scroll bar"));
  const ScrollBarDesign* d = FindScrollBarDesign(bar);
  core_.ScrollBarChange(bar, static_cast<int32_t>(Number(line, 2, d->Min, d->Max, "the position")));
}

void HeadlessDriver::Check(const Line& line) {
  const int box = static_cast<int>(Number(line, 1, 1, CheckBoxCount, "the check box"));
  core_.SetCheckBox(box, Number(line, 2, 0, 1, "the state") == 1);
}

void HeadlessDriver::TickLine(const Line& line) {
  Tick(Number(line, 1, 0, MaxCount, "the tick count"));
}

void HeadlessDriver::Clock(const Line& line) {
  int64_t seconds = 0;
  if (!ParseUtc(line.words[1], seconds))
    Fail("'clock' needs a UTC time as YYYY-MM-DDTHH:MM:SSZ, not '" + line.words[1] + "'");
  clockMs_ = seconds * 1000;
}

void HeadlessDriver::Frames(const Line& line) {
  const long n = Number(line, 1, 0, MaxCount, "the frame count");
  if (n > 0 && !core_.Running()) Fail("'frames': the instrument is off, no frame comes");
  framesToPass_ = n;
}

void HeadlessDriver::Serial(const Line& line) {
  // The text after one blank, spaces and all, as bytes arriving on COM1.
  const std::string text = RestOfLine(line.text);
  std::string bytes;
  if (text.empty()) Fail("'serial' needs the text to send");
  if (!UnescapeSerial(text, bytes)) Fail("'serial': only \\r, \\n and \\\\ are escapes");
  FrameNmeaBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void HeadlessDriver::Shot(const Line& line) {
  // Before the first frame there is nothing to show: a black picture would pass for one.
  if (!framePresented_) Fail("'shot': no frame has been presented yet");
  const std::string& name = line.words[1];
  // Refused before anything is opened for writing: the picture would come back as lines of
  // the script (or fill its pipe while the driver waits to write, for good), or replace it.
  if (const char* input = InputNamedBy(name)) Fail("'shot': " + name + " is " + input);
  const std::string png = EncodeFramePng(lastFrame_.data());
  // libpng fails on a frame in memory only when memory does.
  if (png.empty()) Fail("'shot': cannot write " + name + WithReason(ENOMEM));
  // The driver's own output, under any name, takes the picture where the printed lines go:
  // opened again it would be cut (or, a socket, not open at all) and lose what came before.
  // A stream keeps no reason for its failure.
  if (NamesFileOf(name, descriptors_.out, descriptors_.standIns)) {
    if (!WriteOut(png)) Fail("'shot': cannot write " + name);
  } else if (!WritePngFile(name, png, descriptors_.standIns)) {
    const int reason = errno;
    Fail("'shot': cannot write " + name + WithReason(reason));
  }
}

const char* HeadlessDriver::InputNamedBy(const std::string& name) const {
  // Through the descriptor links the name is the descriptor it reaches: /dev/stdout is the
  // output even where standard input is the same terminal or socket.
  const int reached = DescriptorReachedBy(name);
  if (reached >= 0 && (reached == descriptors_.out || reached == STDERR_FILENO)) return nullptr;
  const struct {
    int fd;
    const char* what;
  } inputs[] = {{descriptors_.script, "the script's input"}, {descriptors_.in, "standard input"}};
  for (const auto& input : inputs) {
    if (input.fd < 0) continue;
    if (reached == input.fd) return input.what;
    // By its own name a file is an input only when what is written into it comes back
    // where it is read (a pipe, a file): a terminal or /dev/null shows or drops it.
    struct stat st {};
    if (fstat(input.fd, &st) == 0 && !S_ISCHR(st.st_mode) &&
        NamesFileOf(name, input.fd, descriptors_.standIns))
      return input.what;
  }
  return nullptr;
}

void HeadlessDriver::PrintLamp(const Line&) {
  Print(lampRed_ ? "red\n" : "maroon\n");
}

void HeadlessDriver::PrintCaption(const Line&) {
  Print(caption_ + "\n");
}

void HeadlessDriver::PrintLabel(const Line& line) {
  Print(labels_[Number(line, 2, 0, LabelCount - 1, "the label")] + "\n");
}

void HeadlessDriver::PrintMemo(const Line&) {
  std::string lines;
  for (size_t i = 0; i < core_.Memo().Count(); ++i)
    lines += std::string(core_.Memo().Line(i)) + "\n";
  Print(lines);
}

void HeadlessDriver::Click(const Line& line) {
  // A hidden diagnostic button by its caption, spaces and all.
  std::string caption = RestOfLine(line.text);
  const size_t from = caption.find_first_not_of(" \t");
  const size_t to = caption.find_last_not_of(" \t\r");
  caption = from == std::string::npos ? "" : caption.substr(from, to - from + 1);
  for (const DiagnosticButton& b : DiagnosticButtons)
    if (caption == b.caption) return (core_.*b.click)();
  Fail("'click' needs " + DiagnosticButtonList() + ", not '" + caption + "'");
}

void HeadlessDriver::PresentFrame() {
  if (!FrameBuffer) return;
  std::memcpy(lastFrame_.data(), FrameBuffer, ScreenBytes);
  framePresented_ = true;
}

void HeadlessDriver::ProcessMessages() {
  if (framesToPass_ > 0) --framesToPass_;
  if (framesToPass_ == 0 && !ended_) ReadLines();
}

void HeadlessDriver::WaitWhileFirmwareWaits() {
  Tick(1);
}

void HeadlessDriver::SetLabel(int label, const char* text) {
  if (label >= 0 && label < LabelCount) labels_[label] = text;
}
