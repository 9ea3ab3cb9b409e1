#include "tools/headless/PngShot.h"

#include <png.h>

#include <cstdio>

#include "display/FrameBuffer.h"

namespace {
struct FileCloser {
  FILE* f;
  ~FileCloser() {
    if (f) fclose(f);
  }
};

// A shot is written for a look or a comparison, not for keeping: zlib's fastest level, and
// small match tables, which zlib clears for every file (with its default ones the clearing
// costs more than compressing the frame). The pixels are the same at every setting.
constexpr int ShotCompressionLevel = 1;
constexpr int ShotMemoryLevel = 2;
} // namespace

bool WriteFramePng(const std::string& path, const uint8_t* frame) {
  // The frame's own indices under a palette PNG: the 255 colours, then black for 255.
  png_color colours[256] = {};
  for (int i = 0; i < 255; ++i)
    colours[i] = {static_cast<png_byte>(Palette[i] >> 16), static_cast<png_byte>(Palette[i] >> 8),
                  static_cast<png_byte>(Palette[i])};
  FileCloser file{fopen(path.c_str(), "wb")};
  if (!file.f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.f);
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
  const bool closed = fclose(file.f) == 0;
  file.f = nullptr;
  return closed;
}
