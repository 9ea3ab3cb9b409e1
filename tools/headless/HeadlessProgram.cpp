#include "tools/headless/HeadlessProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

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
         "does a line whose output cannot be written. A bad call exits with status 2.\n"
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

int RunHeadlessProgram(const std::vector<std::string>& arguments, std::istream& standardInput,
                       std::ostream& out, std::ostream& err, DriverDescriptors descriptors) {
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
  std::ifstream file;
  if (arguments.size() == 1) {
    errno = 0;
    file.open(arguments[0]);
    if (!file) {
      const int reason = errno; // the stream keeps none; the open it made left it here
      err << "pelora-headless: cannot open script " << arguments[0] << WithReason(reason) << "\n";
      return 2;
    }
  }
  // The script's file by a descriptor of its own, for a shot to know it under any name.
  // O_PATH reads nothing and does not wait for a FIFO's writer.
  const int scriptFile = arguments.empty() ? -1 : open(arguments[0].c_str(), O_PATH | O_CLOEXEC);
  descriptors.script = arguments.empty() ? descriptors.in : scriptFile;
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) close(fd);
    }
  } closer{scriptFile};
  // The card's condition goes where the warnings go, a line each time it changes, for this
  // run only: `err` may not outlive it.
  SetCardFolderNotice([&err](const char* text) {
    if (text)
      err << "pelora-headless: warning: " << text << "\n";
    else
      err << "pelora-headless: SDCARD/ is a card this one writes again\n";
  });
  struct NoticeScope {
    ~NoticeScope() { SetCardFolderNotice(nullptr); }
  } noticeScope;
  ReachCardFolderAtStart();
  try {
    HeadlessDriver driver(arguments.empty() ? standardInput : file, out, descriptors);
    driver.Run();
  } catch (const ScriptError& e) {
    out.flush();
    err << "pelora-headless: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
