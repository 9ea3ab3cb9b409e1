// pelora-headless [SCRIPT]: runs the simulator without a window, reading its script from
// the file named or from standard input, in a working directory that holds SDCARD/.
// pelora-headless --help lists the script's lines.
#include <clocale>
#include <iostream>

#include "host/CardFolder.h"
#include "tools/headless/HeadlessProgram.h"

int main(int argc, char** argv) {
  IgnoreFileSizeSignal();
  setlocale(LC_NUMERIC, "C");
  return RunHeadlessProgram({argv + 1, argv + argc}, std::cin, std::cout, std::cerr);
}
