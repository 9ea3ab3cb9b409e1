// A program (the built headless driver, or a tracer running it) as a process of its own in
// the working directory, its script written into a pipe a piece at a time, so that a test
// acts between the pieces and reads what it printed so far. Killed by the destructor if it
// still runs.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

class DriverOnAPipe {
public:
  using Clock = std::chrono::steady_clock;

  // `argv`: the program and its arguments. `inChild`: what the new process does first,
  // before the program starts.
  explicit DriverOnAPipe(const std::vector<std::string>& argv,
                         const std::function<void()>& inChild = nullptr) {
    int script[2], output[2];
    if (argv.empty() || pipe2(script, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(script[0]);
      close(script[1]);
      return;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(script[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      dup2(output[1], STDERR_FILENO);
      if (inChild) inChild();
      execv(args[0], args.data());
      _exit(127);
    }
    close(script[0]);
    close(output[1]);
    script_ = script[1];
    output_ = output[0];
  }
  ~DriverOnAPipe() {
    if (script_ >= 0) close(script_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }
  DriverOnAPipe(const DriverOnAPipe&) = delete;
  DriverOnAPipe& operator=(const DriverOnAPipe&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // More lines of the script; the last piece ends it.
  void Write(const std::string& lines, bool last = false) {
    for (size_t at = 0; at < lines.size() && script_ >= 0;) {
      const ssize_t n = write(script_, lines.data() + at, lines.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    if (last && script_ >= 0) close(script_);
    if (last) script_ = -1;
  }
  // Reads what it printed (standard output and error together) until `text` stands at the
  // end of it, it ends, or `deadline` passes; whether `text` stands there.
  bool Printed(const std::string& text, Clock::time_point deadline) {
    while (!output.ends_with(text) && Read(deadline)) {
    }
    return output.ends_with(text);
  }
  // Reads to the end of what it prints and waits for it to end, unless `deadline` passes
  // first; whether it ended by itself, with its exit status (-1 where it did not exit).
  bool Ended(Clock::time_point deadline, int& status) {
    while (Read(deadline)) {
    }
    int waited = 0;
    while (!ended_ && Clock::now() < deadline) {
      if (waitpid(pid_, &waited, WNOHANG) == pid_) ended_ = true;
      if (!ended_) usleep(1000);
    }
    status = ended_ && WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
    return ended_;
  }

  std::string output;

private:
  // One read of its output; false at its end, or at the deadline.
  bool Read(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd ready = {output_, POLLIN, 0};
    if (output_ < 0 || left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
      return false;
    char bytes[4096];
    const ssize_t n = read(output_, bytes, sizeof bytes);
    if (n <= 0) return false;
    output.append(bytes, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int script_ = -1, output_ = -1;
  bool ended_ = false;
};
