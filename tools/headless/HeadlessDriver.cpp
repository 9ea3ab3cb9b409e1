#include "tools/headless/HeadlessDriver.h"

#include <charconv>
#include <cstring>
#include <sstream>

#include "display/FrameBuffer.h"
#include "host/NmeaFramer.h"
#include "tools/headless/PngShot.h"

namespace {
constexpr const char* DesignCaption = "Pelora EFIS Orbex 2 Simulator";
constexpr int LabelCount = 100;
constexpr int64_t DefaultClockMs = 946684800000;  // 2000-01-01T00:00:00Z
constexpr long MaxCount = 100000000;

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
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':' || text[19] != 'Z')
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
  seconds = DaysFromCivil(y, static_cast<int>(mo), static_cast<int>(d)) * 86400 + h * 3600 +
            mi * 60 + s;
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
    case 'r': bytes += '\r'; break;
    case 'n': bytes += '\n'; break;
    case '\\': bytes += '\\'; break;
    default: return false;
    }
  }
  return true;
}
}  // namespace

HeadlessDriver::HeadlessDriver(std::istream& script, std::ostream& out)
    : script_(script), out_(out), core_(*this), clockMs_(DefaultClockMs), caption_(DesignCaption),
      labels_(LabelCount, "0"), lastFrame_(ScreenBytes, 0) {
  core_.FormCreate();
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
      core_.RequestStop();  // the end of the script switches the instrument off
      return;
    }
    ++lineNumber_;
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

void HeadlessDriver::Execute(const std::string& line) {
  const std::vector<std::string> w = SplitWords(line);
  if (w.empty() || w[0][0] == '#') return;
  const std::string& cmd = w[0];
  auto argCount = [&](size_t n) {
    if (w.size() != n + 1)
      Fail("'" + cmd + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
  };
  auto number = [&](size_t i, long lo, long hi, const char* what) {
    long v = 0;
    if (!ParseLong(w[i], v) || v < lo || v > hi)
      Fail(std::string("'") + cmd + "': " + what + " must be a whole number from " +
           std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + w[i] + "'");
    return v;
  };

  if (cmd == "on") {
    argCount(0);
    core_.Button1Click();
    offClicked_ = false;  // the loop this click started has ended: read on while off
  } else if (cmd == "off") {
    argCount(0);
    core_.RequestStop();
    offClicked_ = core_.Running();
  } else if (cmd == "key") {
    argCount(1);
    core_.KeyClick(static_cast<int>(number(1, 1, KeyCount, "the key")));
  } else if (cmd == "bar") {
    argCount(2);
    const int bar = static_cast<int>(number(1, 1, ScrollBarCount, "the scroll bar"));
    const ScrollBarDesign* d = FindScrollBarDesign(bar);
    core_.ScrollBarChange(bar, static_cast<int32_t>(number(2, d->Min, d->Max, "the position")));
  } else if (cmd == "check") {
    argCount(2);
    const int box = static_cast<int>(number(1, 1, CheckBoxCount, "the check box"));
    core_.SetCheckBox(box, number(2, 0, 1, "the state") == 1);
  } else if (cmd == "tick") {
    argCount(1);
    Tick(number(1, 0, MaxCount, "the tick count"));
  } else if (cmd == "clock") {
    argCount(1);
    int64_t seconds = 0;
    if (!ParseUtc(w[1], seconds))
      Fail("'clock' needs a UTC time as YYYY-MM-DDTHH:MM:SSZ, not '" + w[1] + "'");
    clockMs_ = seconds * 1000;
  } else if (cmd == "frames") {
    argCount(1);
    const long n = number(1, 0, MaxCount, "the frame count");
    if (n > 0 && !core_.Running()) Fail("'frames': the instrument is off, no frame comes");
    framesToPass_ = n;
  } else if (cmd == "shot") {
    argCount(1);
    if (!WriteFramePng(w[1], lastFrame_.data())) Fail("'shot': cannot write " + w[1]);
  } else if (cmd == "serial") {
    // The text after one blank, spaces and all, as bytes arriving on COM1.
    const size_t start = line.find_first_not_of(" \t");
    const size_t text = line.find_first_of(" \t", start);
    std::string bytes;
    if (text == std::string::npos || text + 1 >= line.size())
      Fail("'serial' needs the text to send");
    if (!UnescapeSerial(line.substr(text + 1), bytes))
      Fail("'serial': only \\r, \\n and \\\\ are escapes");
    FrameNmeaBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } else if (cmd == "click") {
    // A hidden diagnostic button by its caption, spaces and all.
    const size_t start = line.find_first_not_of(" \t");
    const size_t blank = line.find_first_of(" \t", start);
    const size_t from = blank == std::string::npos ? blank : line.find_first_not_of(" \t", blank);
    const size_t to = line.find_last_not_of(" \t\r");
    const std::string caption =
        from == std::string::npos ? "" : line.substr(from, to - from + 1);
    struct Button {
      const char* caption;
      void (HostCore::*click)();
    };
    static const Button buttons[] = {{"Icons", &HostCore::BitBtn1Click},
                                     {"All", &HostCore::Button6Click},
                                     {"In Long", &HostCore::Button7Click},
                                     {"Internal Memory", &HostCore::Button8Click},
                                     {"Search", &HostCore::Button9Click}};
    const Button* found = nullptr;
    for (const Button& b : buttons)
      if (caption == b.caption) found = &b;
    if (!found)
      Fail("'click' needs Icons, All, In Long, Internal Memory or Search, not '" + caption + "'");
    (core_.*found->click)();
  } else if (cmd == "print") {
    if (w.size() < 2) Fail("'print' needs lamp, caption, label N or memo");
    if (w[1] == "lamp") {
      argCount(1);
      out_ << (lampRed_ ? "red" : "maroon") << "\n";
    } else if (w[1] == "caption") {
      argCount(1);
      out_ << caption_ << "\n";
    } else if (w[1] == "label") {
      argCount(2);
      out_ << labels_[number(2, 0, LabelCount - 1, "the label")] << "\n";
    } else if (w[1] == "memo") {
      argCount(1);
      for (size_t i = 0; i < core_.Memo().Count(); ++i) out_ << core_.Memo().Line(i) << "\n";
    } else {
      Fail("'print' needs lamp, caption, label N or memo, not '" + w[1] + "'");
    }
    out_.flush();
  } else {
    Fail("unknown command '" + cmd + "'");
  }
}

void HeadlessDriver::PresentFrame() {
  if (FrameBuffer) std::memcpy(lastFrame_.data(), FrameBuffer, ScreenBytes);
}

void HeadlessDriver::ProcessMessages() {
  if (framesToPass_ > 0) --framesToPass_;
  if (framesToPass_ == 0 && !ended_) ReadLines();
}

void HeadlessDriver::WaitWhileFirmwareWaits() { Tick(1); }

void HeadlessDriver::SetLabel(int label, const char* text) {
  if (label >= 0 && label < LabelCount) labels_[label] = text;
}
