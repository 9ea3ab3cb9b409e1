// The built headless driver started as a user starts it, a process of its own, for the
// tests that watch what it does to its streams and to the card.
#pragma once

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "support/AnotherUser.h"

namespace driver_process {

struct DriverRun {
  bool ended = false; // false: still running at the deadline, then killed
  int status = -1;    // the exit status, or 128 + the signal that ended it
  std::string out, err;
  // Input::Pipe (or DriverCall::scriptFifo): how many of the script's bytes went into the
  // pipe, and what the pipe still held when the driver had ended (the test keeps a reading
  // end of its own for it; not of the FIFO).
  size_t inputWritten = 0;
  std::string inputLeft;
};

// The child's standard output: read back into DriverRun::out from a pipe or a socket,
// closed, or a descriptor of the test's own (a file the test reads itself).
enum class Output { Pipe, Socket, Closed, Given };

// The child's standard input: the test's own, as it is; a pipe that the script is written
// into while the driver runs; the socket of Output::Socket, which the script is written
// into too (one socket as both, as a network service has it); the file `inputFile` (as
// `< file`); the test's descriptor `givenInput`; or closed.
enum class Input { Inherited, Pipe, Socket, File, Given, Closed };

// How the driver is started beyond its script: SIGXFSZ is at its default, and no file of
// the child grows past `fileSizeLimit` bytes (0: no limit).
struct DriverCall {
  rlim_t fileSizeLimit = 0;
  Output output = Output::Pipe;
  int given = -1;     // the descriptor of Output::Given
  int errorFile = -1; // a descriptor of the test's own for standard error, else a pipe
  bool errorClosed = false;
  Input input = Input::Inherited;
  std::string inputFile = "script.txt"; // the file of Input::File
  int givenInput = -1;                  // the descriptor of Input::Given
  std::vector<std::string> arguments = {"script.txt"};
  // As a user who may not write the test's files (support/AnotherUser.h), running a copy of
  // the driver in the working directory, which that user may start wherever the build is.
  bool anotherUser = false;
  // Input::Pipe: its reading end, the open file description the driver inherits, left
  // non-blocking, as a program before it on the same pipe may leave it.
  bool inputNonBlocking = false;
  // A FIFO of this name, made in the working directory, which the script is written into
  // instead of standard input (then neither Input::Pipe nor Input::Socket); the arguments
  // name it.
  std::string scriptFifo = "";
  // The script written `inputPiece` bytes at a time, `inputPause` apart, so that the driver
  // finds its input empty in between (0: as the pipe or the socket takes it).
  size_t inputPiece = 0;
  std::chrono::milliseconds inputPause{0};
};

// Runs the driver on `script` (written to script.txt, and into the pipe or socket of its
// standard input) in the working directory. Standard error is a pipe, which the limit does
// not cover; so is a piped standard output.
inline DriverRun RunDriver(const std::string& script, const DriverCall& call) {
  std::ofstream("script.txt") << script;
  int out[2] = {-1, -1};
  if (call.output == Output::Pipe && pipe(out) != 0) return {};
  if (call.output == Output::Socket && socketpair(AF_UNIX, SOCK_STREAM, 0, out) != 0) return {};
  int err[2] = {-1, -1};
  if (call.errorFile < 0 && !call.errorClosed && pipe(err) != 0) return {};
  int in[2] = {-1, -1};
  if (call.input == Input::Pipe && pipe(in) != 0) return {};
  if (call.inputNonBlocking && fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK) != 0)
    return {};
  // Opened for reading as well (Linux allows it of a FIFO), so that neither side waits at
  // its open for the other; this end's close is then the script's end.
  int fifo = -1;
  if (!call.scriptFifo.empty()) {
    unlink(call.scriptFifo.c_str());
    if (mkfifo(call.scriptFifo.c_str(), 0600) != 0) return {};
    fifo = open(call.scriptFifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) return {};
  }
  std::string program = PELORA_HEADLESS_PROGRAM;
  if (call.anotherUser) {
    program = std::filesystem::absolute("pelora-headless").string();
    std::filesystem::copy_file(PELORA_HEADLESS_PROGRAM, program,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::vector<char*> argv = {program.data()};
  for (const std::string& a : call.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (call.input == Input::Pipe) dup2(in[0], STDIN_FILENO);
    if (call.input == Input::Socket) dup2(out[1], STDIN_FILENO);
    if (call.input == Input::File) {
      const int file = open(call.inputFile.c_str(), O_RDONLY);
      if (file < 0) _exit(126);
      if (file != STDIN_FILENO) dup2(file, STDIN_FILENO);
      if (file != STDIN_FILENO) close(file);
    }
    if (call.input == Input::Given) dup2(call.givenInput, STDIN_FILENO);
    if (call.input == Input::Closed) close(STDIN_FILENO);
    if (call.output == Output::Closed)
      close(STDOUT_FILENO);
    else
      dup2(call.output == Output::Given ? call.given : out[1], STDOUT_FILENO);
    if (call.errorClosed)
      close(STDERR_FILENO);
    else
      dup2(call.errorFile >= 0 ? call.errorFile : err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1], in[0], in[1], fifo, call.given, call.errorFile,
                   call.givenInput})
      if (fd > STDERR_FILENO) close(fd);
    std::signal(SIGXFSZ, SIG_DFL);
    if (call.fileSizeLimit != 0) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = call.fileSizeLimit;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (call.anotherUser && !BecomeAnotherUser()) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (out[1] >= 0) close(out[1]);
  if (err[1] >= 0) close(err[1]);
  DriverRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The script goes in as the driver takes it, so that one longer than a pipe holds does
  // not stop the test; the end of the pipe or the socket's sending half ends the script.
  const int into = fifo >= 0                     ? fifo
                   : call.input == Input::Pipe   ? in[1]
                   : call.input == Input::Socket ? out[0]
                                                 : -1;
  auto endInput = [&] {
    if (fifo >= 0) {
      close(fifo);
      fifo = -1;
    } else if (call.input == Input::Pipe) {
      close(in[1]);
      in[1] = -1;
    } else if (call.input == Input::Socket) {
      shutdown(out[0], SHUT_WR);
    }
  };
  if (call.input == Input::Pipe) fcntl(in[1], F_SETFL, O_NONBLOCK);
  if (into >= 0 && script.empty()) endInput();
  pollfd fds[3] = {
      {out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {script.empty() ? -1 : into, POLLOUT, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open = (out[0] >= 0 ? 1 : 0) + (err[0] >= 0 ? 1 : 0);
  // The next piece of the script is due at `due`; until then its descriptor is not polled.
  auto due = std::chrono::steady_clock::now();
  while (open > 0) {
    const auto now = std::chrono::steady_clock::now();
    const bool waiting = fds[2].fd >= 0 && now < due;
    fds[2].events = waiting ? 0 : POLLOUT;
    if (now >= deadline) break;
    const auto until = waiting && due < deadline ? due : deadline;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        if (call.input == Input::Socket && i == 0) fds[2].fd = -1; // the same socket
      }
    }
    if (fds[2].fd < 0 || std::chrono::steady_clock::now() < due ||
        !(fds[2].revents & (POLLOUT | POLLERR | POLLHUP)))
      continue;
    const char* bytes = script.data() + run.inputWritten;
    size_t size = script.size() - run.inputWritten;
    if (call.inputPiece > 0 && size > call.inputPiece) size = call.inputPiece;
    const ssize_t n = call.input == Input::Socket
                          ? send(fds[2].fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT)
                          : write(fds[2].fd, bytes, size);
    if (n > 0) run.inputWritten += static_cast<size_t>(n);
    if (n > 0) due = std::chrono::steady_clock::now() + call.inputPause;
    if (run.inputWritten == script.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
      endInput();
      fds[2].fd = -1;
    }
  }
  // With both outputs closed there is nothing to read: the child is waited for alone.
  int status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    usleep(1000);
  run.ended = open == 0 && waited == child;
  if (waited != child) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  for (const pollfd& f : {fds[0], fds[1]})
    if (f.fd >= 0) close(f.fd);
  if (in[1] >= 0) close(in[1]);
  if (fifo >= 0) close(fifo);
  if (in[0] >= 0) {
    // No writer is left: the pipe gives what it holds, then its end.
    char buffer[65536];
    for (ssize_t n; (n = read(in[0], buffer, sizeof buffer)) > 0;)
      run.inputLeft.append(buffer, static_cast<size_t>(n));
    close(in[0]);
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

inline DriverRun RunDriver(const std::string& script, rlim_t fileSizeLimit = 0) {
  return RunDriver(script, DriverCall{.fileSizeLimit = fileSizeLimit});
}

// A script whose read fails part-way: the master end of a terminal that gives `bytes`,
// then fails with EIO, as a master does once the terminal's last descriptor has closed
// (a session's terminal gone). -1 where no terminal can be had.
inline int TerminalThatFailsAfter(const std::string& bytes) {
  int master = -1, slave = -1;
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return -1;
  const bool written =
      write(slave, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(slave);
  if (!written || fcntl(master, F_SETFD, FD_CLOEXEC) != 0) {
    close(master);
    return -1;
  }
  return master;
}

// A palette PNG as RGB, 480 x 272, or empty.
inline std::vector<uint8_t> DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  if (image.width != ScreenWidth || image.height != ScreenHeight) return {};
  return rgb;
}

// The frame a page draws, in the palette colours a shot holds.
inline std::vector<uint8_t> DrawnInColours(void (*page)()) {
  std::vector<uint8_t> frame(ScreenBytes, 0);
  uint8_t* const saved = FrameBuffer;
  FrameBuffer = frame.data();
  PendingKey = 0;
  page();
  FrameBuffer = saved;
  std::vector<uint8_t> rgb;
  for (uint8_t v : frame) {
    const uint32_t colour = v < 255 ? Palette[v] : 0;
    rgb.insert(rgb.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour)});
  }
  return rgb;
}

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace driver_process
