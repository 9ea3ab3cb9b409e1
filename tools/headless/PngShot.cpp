#include "tools/headless/PngShot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csetjmp>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "display/FrameBuffer.h"

namespace {
// A shot is written for a look or a comparison, not for keeping: zlib's fastest level, and
// small match tables, which zlib clears for every file (with its default ones the clearing
// costs more than compressing the frame). The pixels are the same at every setting.
constexpr int ShotCompressionLevel = 1;
constexpr int ShotMemoryLevel = 2;
constexpr int MaxLinkHops = 40; // as many as the kernel follows in one name
constexpr long DefaultNameMax = 255;
constexpr std::string_view UniqueSuffix = ".XXXXXX"; // mkstemp's pattern

// libpng's faults end the encoding in silence: the driver says what failed, in its words.
[[noreturn]] void StopEncoding(png_structp png, png_const_charp) {
  longjmp(png_jmpbuf(png), 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp png, png_bytep data, size_t size) {
  bool stored = true;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  // Outside the handler: the jump leaves no exception behind.
  if (!stored) png_error(png, "out of memory");
}
void FlushNothing(png_structp) {}

// All the bytes into the descriptor, however many writes it takes.
bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO; // no byte taken, and no reason given
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The picture written straight into what the name opens: a pipe, a terminal or a device
// has no earlier picture to keep and cannot be renamed over.
bool WriteStraight(const std::string& path, const std::string& png) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, png);
  const int reason = errno;
  const bool closed = close(fd) == 0;
  if (!written) errno = reason; // the write's reason, not the close's
  return written && closed;
}

// The name the picture replaces: a symbolic link is followed to the file it names (which
// may not exist yet), so the link stays and shows the new picture, as a write through it
// would. Empty when the links do not end, with errno saying why.
std::filesystem::path FollowLinks(std::filesystem::path name) {
  std::error_code error;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) return name;
    const std::filesystem::path to = std::filesystem::read_symlink(name, error);
    if (error) {
      errno = error.value();
      return {};
    }
    name = to.is_absolute() ? to : name.parent_path() / to;
  }
  errno = ELOOP;
  return {};
}

// The mkstemp pattern of the temporary beside `target`: its leaf, cut where the unique
// suffix would take the name past the folder's limit, so that a picture of the longest
// name has a temporary too.
std::string TemporaryPattern(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  const size_t nameMax = static_cast<size_t>(limit > 0 ? limit : DefaultNameMax);
  std::string leaf = target.filename().string();
  leaf.resize(std::min(leaf.size(), nameMax - std::min(nameMax, UniqueSuffix.size())));
  return (folder / (leaf + std::string(UniqueSuffix))).string();
}

// The permission bits a new file gets.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The PNG appended to `bytes`; false when libpng fails. The bytes live outside the frame
// that libpng's fault jumps back to, so the jump leaves them in a known state.
bool EncodeInto(const uint8_t* frame, std::string& bytes) {
  // The frame's own indices under a palette PNG: the 255 colours, then black for 255.
  png_color colours[256] = {};
  for (int i = 0; i < 255; ++i)
    colours[i] = {static_cast<png_byte>(Palette[i] >> 16), static_cast<png_byte>(Palette[i] >> 8),
                  static_cast<png_byte>(Palette[i])};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopEncoding, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_compression_level(png, ShotCompressionLevel);
  png_set_compression_mem_level(png, ShotMemoryLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < ScreenHeight; ++y) png_write_row(png, frame + ScreenWidth * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
} // namespace

std::string EncodeFramePng(const uint8_t* frame) {
  std::string bytes;
  if (!EncodeInto(frame, bytes)) return {};
  return bytes;
}

int DescriptorReachedBy(const std::string& path) {
  // Hop by hop, as the kernel follows the name: a hop whose folder is this process's
  // descriptor folder (/dev/fd and /proc/self are links to it, /proc/thread-self to its
  // thread's) names the descriptor of its leaf, and is not followed further.
  const std::string own = "/proc/" + std::to_string(getpid());
  const std::string tasks = own + "/task/";
  std::error_code error;
  std::filesystem::path name = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    const std::filesystem::path parent = name.parent_path();
    const std::string folder =
        std::filesystem::canonical(parent.empty() ? "." : parent, error).string();
    const bool ofThread = folder.starts_with(tasks) && folder.ends_with("/fd") &&
                          folder.find('/', tasks.size()) == folder.size() - 3;
    if (!error && (folder == own + "/fd" || ofThread)) {
      // The folder's names are the descriptors' numbers, in digits without leading zeros.
      const std::string leaf = name.filename().string();
      int fd = -1;
      const bool digits = !leaf.empty() && leaf.find_first_not_of("0123456789") == leaf.npos &&
                          (leaf.size() == 1 || leaf[0] != '0');
      const bool number =
          digits && std::from_chars(leaf.data(), leaf.data() + leaf.size(), fd).ec == std::errc();
      return number ? fd : -1;
    }
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) return -1;
    const std::filesystem::path to = std::filesystem::read_symlink(name, error);
    if (error) return -1;
    name = to.is_absolute() ? to : parent / to;
  }
  return -1;
}

bool NamesFileOf(const std::string& path, int fd, StandIns standIns) {
  if (fd >= 0 && fd <= STDERR_FILENO && (standIns & StandInBit(fd)))
    return DescriptorReachedBy(path) == fd;
  struct stat named {};
  struct stat open {};
  return fd >= 0 && fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool WritePngFile(const std::string& path, const std::string& png, StandIns standIns) {
  // Standard error under any of its names goes through its own descriptor, in order with
  // the messages: opened again, a file would be cut or renamed over and the messages after
  // it lost with it.
  if (NamesFileOf(path, STDERR_FILENO, standIns)) return WriteAll(STDERR_FILENO, png);
  struct stat earlier {};
  const bool exists = stat(path.c_str(), &earlier) == 0;
  if (exists && !S_ISREG(earlier.st_mode)) return WriteStraight(path, png);
  // A picture that could not be opened for writing stays as it is.
  if (exists && access(path.c_str(), W_OK) != 0) return false;

  // Written beside its name and renamed over it only when whole, so that a failed shot
  // leaves neither a part of a picture nor a lost earlier one. The name of the temporary
  // is made unique, so two shots never share it.
  const std::filesystem::path target = FollowLinks(path);
  if (target.empty()) return false;
  std::string temporary = TemporaryPattern(target);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  const bool written =
      fchmod(fd, exists ? earlier.st_mode & 0777 : NewFileMode()) == 0 && WriteAll(fd, png);
  int reason = errno;
  const bool closed = close(fd) == 0;
  if (written && !closed) reason = errno;
  if (written && closed) {
    if (rename(temporary.c_str(), target.c_str()) == 0) return true;
    reason = errno;
  }
  unlink(temporary.c_str());
  errno = reason; // the failure's reason, not the clean-up's
  return false;
}

bool WriteFramePng(const std::string& path, const uint8_t* frame) {
  const std::string png = EncodeFramePng(frame);
  return !png.empty() && WritePngFile(path, png);
}
