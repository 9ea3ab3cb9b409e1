// The two decoders of the run-length picture format: card files into BackgroundBuffer,
// built-in pictures into FrameBuffer.
#include "display/Image.h"

#include <cstring>

#include "display/CardFiles.h"
#include "display/FrameBuffer.h"

CardFile* ImageFile = nullptr;

namespace {

// State of the file decoder: the header of the picture being decoded and the file's
// current 128-byte block (ImageBlockUsed bytes valid, ImageReadPtr the next one).
constexpr uint16_t ImageBlockSize = 128;
uint16_t ImageWidth = 0;
uint16_t ImageHeight = 0;
uint8_t ImageBlock[ImageBlockSize];
uint16_t ImageReadPtr = 0;
uint16_t ImageBlockUsed = 0;

// Decodes height rows of width pixels. `next` yields the stream's bytes (false at its end,
// which stops the decoding where it stands); `put` writes the pixel at (x, row) relative to
// the picture's corner. Coordinates stay 32-bit so that overshooting runs never wrap.
template <class NextByte, class Put>
void DecodeRuns(uint16_t width, uint16_t height, NextByte next, Put put) {
  for (uint32_t row = 0; row < height; ++row) {
    uint32_t x = 0;
    do {
      uint8_t n, value;
      if (!next(n)) return;
      if (n < 0x80) {
        for (uint8_t i = 0; i < n; ++i) {
          if (!next(value)) return;
          put(x++, row, value);
        }
      } else {
        if (!next(value)) return;
        for (uint8_t i = 0x80; i < n; ++i) put(x++, row, value);
      }
    } while (x < width);
  }
}

// The file decoder's steps: read the next block of the stream (false at the end of the
// file); write one pixel of BackgroundBuffer, dropped outside 480 x 272.
bool RefillImageBlock() {
  ImageReadPtr = 0;
  ImageBlockUsed = 0;
  if (!ImageFile) return false;
  ImageBlockUsed = static_cast<uint16_t>(CardRead(ImageFile, ImageBlock, ImageBlockSize));
  return ImageBlockUsed != 0;
}

void PutBackgroundPixel(uint32_t x, uint32_t y, uint8_t value) {
  if (x < static_cast<uint32_t>(ScreenWidth) && y < static_cast<uint32_t>(ScreenHeight))
    BackgroundBuffer[x + ScreenWidth * y] = value;
}

// The next byte of the file's stream, block by block.
inline bool NextFileByte(uint8_t& byte) {
  if (ImageReadPtr >= ImageBlockUsed) {
    // A block shorter than 128 bytes was the file's last.
    if (ImageBlockUsed < ImageBlockSize && ImageBlockUsed != 0) return false;
    if (!RefillImageBlock()) return false;
  }
  byte = ImageBlock[ImageReadPtr++];
  return true;
}

// n bytes of value from p. Pictures hold many short runs (at most 127 pixels): these are
// written with word stores inside the run, the last one overlapping, rather than a string
// store, whose start-up would cost more than the run.
void FillRun(uint8_t* p, uint8_t value, uint32_t n) {
  if (n >= 8) {
    const uint64_t v = 0x0101010101010101ull * value;
    for (uint32_t i = 0; i + 8 < n; i += 8) std::memcpy(p + i, &v, 8);
    std::memcpy(p + n - 8, &v, 8);
  } else if (n >= 4) {
    const uint32_t v = 0x01010101u * value;
    std::memcpy(p, &v, 4);
    std::memcpy(p + n - 4, &v, 4);
  } else {
    for (uint32_t i = 0; i < n; ++i) p[i] = value;
  }
}

} // namespace

void LoadImageToBackground(uint16_t x0, uint16_t y0, const char* path) {
  ImageFile = CardOpen(path, "rb");
  if (!ImageFile) return;
  uint8_t header[4] = {0, 0, 0, 0};
  bool whole = CardRead(ImageFile, header, sizeof header) == sizeof header;
  ImageWidth = static_cast<uint16_t>(header[0] | header[1] << 8);
  ImageHeight = static_cast<uint16_t>(header[2] | header[3] << 8);
  if (!whole) ImageWidth = ImageHeight = 0; // a short header decodes nothing
  ImageReadPtr = ImageBlockUsed = 0;
  if (ImageWidth >= 1 && ImageWidth <= ScreenWidth && ImageHeight >= 1 &&
      ImageHeight <= ScreenHeight) {
    DecodeRuns(
        ImageWidth, ImageHeight, [](uint8_t& byte) { return NextFileByte(byte); },
        [x0, y0](uint32_t x, uint32_t y, uint8_t v) { PutBackgroundPixel(x0 + x, y0 + y, v); });
  }
  CardClose(ImageFile);
  ImageFile = nullptr;
  ImageReadPtr = ImageBlockUsed = 0;
}

void DrawImage(uint16_t x0, uint16_t y0, const uint8_t* image) {
  if (!image) return;
  const uint16_t width = static_cast<uint16_t>(image[0] | image[1] << 8);
  const uint16_t height = static_cast<uint16_t>(image[2] | image[3] << 8);
  const uint8_t* p = image + 4;
  // The columns and rows are 32-bit: a run past the picture's width or the display's edge
  // is cut at the edge, never wrapped.
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t py = y0 + row;
    uint8_t* line = FrameBuffer != nullptr && py < static_cast<uint32_t>(ScreenHeight)
                        ? FrameBuffer + ScreenWidth * py
                        : nullptr;
    uint32_t x = x0;
    do {
      const uint8_t n = *p++;
      const uint32_t count = n < 0x80 ? n : n - 0x80u;
      const uint32_t shown = x >= static_cast<uint32_t>(ScreenWidth) ? 0
                             : count < ScreenWidth - x               ? count
                                                                     : ScreenWidth - x;
      if (n < 0x80) {
        if (line && shown) std::memcpy(line + x, p, shown);
        p += count;
      } else {
        if (line && shown) FillRun(line + x, *p, shown);
        ++p;
      }
      x += count;
    } while (x - x0 < width);
  }
}

void ResetImage() {
  if (ImageFile) CardClose(ImageFile);
  ImageFile = nullptr;
  ImageWidth = ImageHeight = 0;
  std::memset(ImageBlock, 0, sizeof ImageBlock);
  ImageReadPtr = ImageBlockUsed = 0;
}
