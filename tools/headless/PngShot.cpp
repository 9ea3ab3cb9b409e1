#include "tools/headless/PngShot.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "display/FrameBuffer.h"

namespace {
// A shot is written for a look or a comparison, not for keeping: zlib's fastest level, and
// small match tables, which zlib clears for every file (with its default ones the clearing
// costs more than compressing the frame). The pixels are the same at every setting.
constexpr int ShotCompressionLevel = 1;
constexpr int ShotMemoryLevel = 2;
constexpr int MaxLinkHops = 40; // as many as the kernel follows in one name

// The PNG into an open file; false when any write fails.
bool WritePng(FILE* file, const uint8_t* frame) {
  // The frame's own indices under a palette PNG: the 255 colours, then black for 255.
  png_color colours[256] = {};
  for (int i = 0; i < 255; ++i)
    colours[i] = {static_cast<png_byte>(Palette[i] >> 16), static_cast<png_byte>(Palette[i] >> 8),
                  static_cast<png_byte>(Palette[i])};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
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
  // libpng does not look at its flushes; a failed one leaves the stream's error flag.
  return fflush(file) == 0 && !ferror(file);
}

// The picture written straight into what the name opens: a pipe, a terminal or a device
// has no earlier picture to keep and cannot be renamed over.
bool WriteStraight(const std::string& path, const uint8_t* frame) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = WritePng(file, frame);
  return fclose(file) == 0 && written;
}

// The name the picture replaces: a symbolic link is followed to the file it names (which
// may not exist yet), so the link stays and shows the new picture, as a write through it
// would. Empty when the links do not end.
std::filesystem::path FollowLinks(std::filesystem::path name) {
  std::error_code error;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) return name;
    const std::filesystem::path to = std::filesystem::read_symlink(name, error);
    if (error) return {};
    name = to.is_absolute() ? to : name.parent_path() / to;
  }
  return {};
}

// The permission bits fopen gives a new file.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}
} // namespace

bool WriteFramePng(const std::string& path, const uint8_t* frame) {
  struct stat earlier {};
  const bool exists = stat(path.c_str(), &earlier) == 0;
  if (exists && !S_ISREG(earlier.st_mode)) return WriteStraight(path, frame);
  // A picture that fopen could not overwrite stays as it is.
  if (exists && access(path.c_str(), W_OK) != 0) return false;

  // Written beside its name and renamed over it only when whole, so that a failed shot
  // leaves neither a part of a picture nor a lost earlier one. The name of the temporary
  // is made unique, so two shots never share it.
  const std::filesystem::path target = FollowLinks(path);
  if (target.empty()) return false;
  std::string temporary = target.string() + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  FILE* file =
      fchmod(fd, exists ? earlier.st_mode & 0777 : NewFileMode()) == 0 ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  const bool written = WritePng(file, frame);
  const bool closed = fclose(file) == 0;
  if (written && closed && rename(temporary.c_str(), target.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}
