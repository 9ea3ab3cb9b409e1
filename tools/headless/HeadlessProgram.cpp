#include "tools/headless/HeadlessProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/CardFolder.h"
#include "tools/headless/HeadlessDriver.h"

namespace {

constexpr const char* Usage = "usage: pelora-headless [SCRIPT]\n";

void PrintHelp(std::ostream& out) {
  out << Usage
      << "Runs the simulator without a window, in a working directory that holds SDCARD/.\n"
         "The script comes from the file SCRIPT, or from standard input, one line at a time,\n"
         "read where the window processes its messages. Blank lines and lines starting with\n"
         "# are skipped; a bad line stops the script with its line number and status 1, as\n"
         "does a line whose output cannot be written. A bad call (an unknown option, a\n"
         "script that cannot be opened or read) exits with status 2; a SCRIPT whose name\n"
         "begins with - is named as ./-NAME.\n"
         "An argument ending in ... is the rest of the line, blanks and all.\n"
         "The card is let go of, so that it may be ejected: at 'off', after the pass in\n"
         "progress (during the start-up screens at once); at 'check 3 0' (\"SD Card\n"
         "Mounted\" cleared); and before the first line read after SDCARD stops naming it.\n"
         "The next card access decides anew.\n"
         "\n"
         "Lines:\n";
  HeadlessDriver::PrintCommands(out);
  out << "\n";
  HeadlessDriver::PrintControls(out);
}

} // namespace

ScriptSource::int_type ScriptSource::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t n = read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
    if (n == 0) return traits_type::eof();
    if (errno == EINTR) continue;
    if (errno == EAGAIN) {
      pollfd wait{fd_, POLLIN, 0};
      if (poll(&wait, 1, -1) >= 0 || errno == EINTR) continue;
    }
    throw ScriptUnreadable(errno);
  }
}

int RunHeadlessProgram(const std::vector<std::string>& arguments, std::istream& standardInput,
                       std::ostream& out, std::ostream& err, DriverDescriptors descriptors) {
  // An argument that looks like an option and is none would otherwise be taken for a
  // script's name, and the call would fail as a missing file.
  for (const std::string& a : arguments) {
    if (!a.starts_with('-') || a == "--help" || a == "-h") continue;
    err << "pelora-headless: unknown option " << a << " (pelora-headless --help shows the usage)\n";
    return 2;
  }
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    PrintHelp(out);
    if (out.flush()) return 0;
    err << "pelora-headless: cannot write standard output\n";
    return 1;
  }
  if (arguments.size() > 1) {
    err << Usage;
    return 2;
  }
  const std::string scriptName = arguments.empty() ? "" : arguments[0];
  const int scriptRead = arguments.empty() ? -1 : open(scriptName.c_str(), O_RDONLY | O_CLOEXEC);
  if (!arguments.empty() && scriptRead < 0) {
    const int reason = errno;
    err << "pelora-headless: cannot open script " << scriptName << WithReason(reason) << "\n";
    return 2;
  }
  // The script's file by a descriptor of its own, for a shot to know it under any name.
  // O_PATH reads nothing and does not wait for a FIFO's writer.
  const int scriptFile = arguments.empty() ? -1 : open(scriptName.c_str(), O_PATH | O_CLOEXEC);
  descriptors.script = arguments.empty() ? descriptors.in : scriptFile;
  struct Closer {
    int fds[2];
    ~Closer() {
      for (const int fd : fds)
        if (fd >= 0) close(fd);
    }
  } closer{{scriptRead, scriptFile}};
  ScriptSource fileSource(scriptRead);
  std::istream file(&fileSource);
  std::istream& script = arguments.empty() ? standardInput : file;
  // A failed read reaches the run through the stream, which would else keep it as badbit.
  script.exceptions(script.exceptions() | std::ios::badbit);
  // The card's condition goes where the warnings go, a line each time it changes, for this
  // run only: `err` may not outlive it.
  // A line that only goes (SDCARD names a folder again, not yet decided) says nothing here:
  // the next card access says what the card is.
  SetCardFolderNotice([&err](const char* text) {
    if (!text)
      err << "pelora-headless: SDCARD/ is a card this one writes again\n";
    else if (*text)
      err << "pelora-headless: warning: " << text << "\n";
  });
  struct NoticeScope {
    ~NoticeScope() { SetCardFolderNotice(nullptr); }
  } noticeScope;
  ReachCardFolderAtStart();
  try {
    HeadlessDriver driver(script, out, descriptors);
    driver.Run();
  } catch (const ScriptError& e) {
    out.flush();
    err << "pelora-headless: " << e.what() << "\n";
    return 1;
  } catch (const ScriptUnreadable& e) {
    out.flush();
    err << "pelora-headless: cannot read script "
        << (arguments.empty() ? "from standard input" : scriptName) << WithReason(e.error) << "\n";
    return 2;
  }
  return 0;
}
