// pelora-headless [SCRIPT]: runs the simulator without a window, reading its script from
// the file named or from standard input, in a working directory that holds SDCARD/.
// pelora-headless --help lists the script's lines.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <iostream>
#include <istream>

#include "host/CardFolder.h"
#include "tools/headless/HeadlessProgram.h"

namespace {
// A standard descriptor left closed would be the next file opened (the script, a picture),
// and what is meant for the output would land in it. Each takes /dev/null, read-only, so
// that a write to it still fails. False when one stays closed; `standIns` tells the shots
// which were filled, since their /dev/null is no output of the user's.
bool FillClosedStandardDescriptors(StandIns& standIns) {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (open("/dev/null", O_RDONLY) != fd) return false;
    standIns |= StandInBit(fd);
  }
  return true;
}
} // namespace

int main(int argc, char** argv) {
  StandIns standIns = 0;
  if (!FillClosedStandardDescriptors(standIns)) {
    std::cerr << "pelora-headless: cannot open /dev/null for a closed standard descriptor\n";
    return 2;
  }
  IgnoreFileSizeSignal();
  setlocale(LC_NUMERIC, "C");
  // Standard input by its descriptor: std::cin takes a failed read for the script's end.
  ScriptSource inputSource(STDIN_FILENO);
  std::istream input(&inputSource);
  return RunHeadlessProgram({argv + 1, argv + argc}, input, std::cout, std::cerr,
                            {.in = STDIN_FILENO, .out = STDOUT_FILENO, .standIns = standIns});
}
