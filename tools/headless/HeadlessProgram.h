// The pelora-headless program without its process: the arguments, the script's source,
// the card folder check and the driver's run, with the streams handed in (tests run it
// in-process).
#pragma once

#include <istream>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "tools/headless/HeadlessDriver.h"

// A read of the script failed: `error` is its errno.
class ScriptUnreadable : public std::runtime_error {
public:
  explicit ScriptUnreadable(int error)
      : std::runtime_error("cannot read the script"), error(error) {}
  int error;
};

// The script's bytes from a descriptor by read(2). The library's streams take a failed
// read (a folder, EIO part-way) for the end of the file, and the script would end as if
// it were whole; this one throws ScriptUnreadable, which a stream with badbit among its
// exceptions passes on. A descriptor left non-blocking is waited on, not failed.
class ScriptSource : public std::streambuf {
public:
  explicit ScriptSource(int fd) : fd_(fd) {}

protected:
  int_type underflow() override;

private:
  int fd_;
  char buffer_[4096];
};

// Runs `pelora-headless ARGUMENTS` in the working directory: --help (or -h) prints the
// usage and the script's lines; one argument names the script, none reads it from
// `standardInput`. Returns the exit status: 0, 1 for a bad script line or output that
// cannot be written, 2 for a bad call (an unknown option, a script that cannot be opened
// or read; a ScriptUnreadable thrown by `standardInput`'s buffer). `descriptors` are those behind
// the streams (see HeadlessDriver); the script's own is filled in here.
int RunHeadlessProgram(const std::vector<std::string>& arguments, std::istream& standardInput,
                       std::ostream& out, std::ostream& err, DriverDescriptors descriptors = {});
