// The pelora-headless program without its process: the arguments, the script's source,
// the card folder check and the driver's run, with the streams handed in (tests run it
// in-process).
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tools/headless/HeadlessDriver.h"

// Runs `pelora-headless ARGUMENTS` in the working directory: --help (or -h) prints the
// usage and the script's lines; one argument names the script, none reads it from
// `standardInput`. Returns the exit status: 0, 1 for a bad script line or output that
// cannot be written, 2 for a bad call. `descriptors` are those behind the streams (see
// HeadlessDriver); the script's own is filled in here.
int RunHeadlessProgram(const std::vector<std::string>& arguments, std::istream& standardInput,
                       std::ostream& out, std::ostream& err, DriverDescriptors descriptors = {});
