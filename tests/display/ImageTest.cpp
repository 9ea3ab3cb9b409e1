// The run-length picture decoders: card files into BackgroundBuffer, built-in pictures
// into FrameBuffer.
#include "display/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "display/FrameBuffer.h"
#include "display/Pictures.h"
#include "support/FrameChecks.h"
#include "support/ScratchCard.h"

namespace {

constexpr uint8_t Marker = 200; // what the buffers hold before a decode
constexpr int Same = -1;        // an expected pixel that keeps the marker
const char* const CardPath = "SDCARD\\PIC.YMF";

std::string Header(uint16_t width, uint16_t height) {
  return {static_cast<char>(width & 0xFF), static_cast<char>(width >> 8),
          static_cast<char>(height & 0xFF), static_cast<char>(height >> 8)};
}

std::string Picture(uint16_t width, uint16_t height, const std::vector<int>& stream) {
  std::string bytes = Header(width, height);
  for (int b : stream) bytes += static_cast<char>(b);
  return bytes;
}

// A picture of literal units only (at most 127 pixels each), so that every byte of the
// stream is known: pixel (x, y) = Value(x, y).
uint8_t Value(int x, int y) {
  return static_cast<uint8_t>((x * 7 + y * 13) % 199 + 1);
}
std::string LiteralPicture(uint16_t width, uint16_t height) {
  std::string bytes = Header(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      int n = std::min(127, width - x);
      bytes += static_cast<char>(n);
      for (int i = 0; i < n; ++i, ++x) bytes += static_cast<char>(Value(x, y));
    }
  }
  return bytes;
}

class ImageTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = FrameBuffer;
    FrameBuffer = frame_;
    Reset();
  }
  void Reset() {
    memset(frame_, Marker, sizeof frame_);
    memset(BackgroundBuffer, Marker, ScreenBytes);
  }
  void TearDown() override { FrameBuffer = saved_; }

  // The number of pixels of a buffer that no longer hold the marker.
  static int Changed(const uint8_t* buffer) {
    int n = 0;
    for (int i = 0; i < ScreenBytes; ++i) n += buffer[i] != Marker;
    return n;
  }
  void LoadFromCard(uint16_t x0, uint16_t y0, const std::string& bytes) {
    card_.Write("PIC.YMF", bytes);
    LoadImageToBackground(x0, y0, CardPath);
  }
  // Draws from a copy of exactly the picture's bytes, so a read past them is caught by
  // the address sanitizer.
  void DrawFromMemory(uint16_t x0, uint16_t y0, const std::string& bytes) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    memcpy(copy.get(), bytes.data(), bytes.size());
    DrawImage(x0, y0, copy.get());
  }

  ScratchCard card_;
  uint8_t frame_[ScreenBytes];
  uint8_t* saved_ = nullptr;
};

struct DecodeCase {
  const char* name;
  uint16_t width, height;
  std::vector<int> stream;
  std::vector<std::vector<int>> rows; // from the picture's left edge, Same = untouched
};

const DecodeCase DecodeCases[] = {
    {"repeat of white", 3, 1, {0x83, 0x0F}, {{15, 15, 15, Same}}},
    {"literal pixels", 3, 1, {0x03, 1, 2, 3}, {{1, 2, 3, Same}}},
    {"run past the width stays in its row",
     2,
     2,
     {0x84, 0x09, 0x82, 0x0C},
     {{9, 9, 9, 9, Same}, {12, 12, Same, Same, Same}}},
    {"0x80 repeats nothing and eats its value", 2, 1, {0x80, 0x05, 0x02, 7, 8}, {{7, 8, Same}}},
    {"0x00 is an empty unit", 2, 1, {0x00, 0x02, 7, 8}, {{7, 8, Same}}},
    {"several units make a row",
     5,
     2,
     {0x82, 4, 0x03, 5, 6, 7, 0x85, 1},
     {{4, 4, 5, 6, 7, Same}, {1, 1, 1, 1, 1, Same}}},
    {"literal past the width",
     2,
     2,
     {0x03, 1, 2, 3, 0x01, 4, 0x01, 5},
     {{1, 2, 3, Same}, {4, 5, Same, Same}}},
    {"bytes after the last row are ignored", 1, 1, {0x81, 3, 0x81, 4}, {{3, Same}, {Same, Same}}},
};

// Checks the decoded rows at (x0, y0) and that nothing else changed.
void ExpectRows(const uint8_t* buffer, int x0, int y0, const DecodeCase& c) {
  int written = 0;
  for (size_t row = 0; row < c.rows.size(); ++row) {
    for (size_t x = 0; x < c.rows[row].size(); ++x) {
      int want = c.rows[row][x] == Same ? Marker : c.rows[row][x];
      written += c.rows[row][x] != Same;
      EXPECT_EQ(PixelOf(buffer, x0 + x, y0 + row), want) << "at " << x << ", " << row;
    }
    EXPECT_EQ(PixelOf(buffer, x0 - 1, y0 + row), Marker) << "left of row " << row;
  }
  int changed = 0;
  for (int i = 0; i < ScreenBytes; ++i) changed += buffer[i] != Marker;
  EXPECT_EQ(changed, written);
}

TEST_F(ImageTest, FileAndMemoryDecodersAgreeOnTheFormat) {
  for (const DecodeCase& c : DecodeCases) {
    SCOPED_TRACE(c.name);
    Reset();
    std::string bytes = Picture(c.width, c.height, c.stream);
    LoadFromCard(10, 20, bytes);
    ExpectRows(BackgroundBuffer, 10, 20, c);
    DrawFromMemory(30, 40, bytes);
    ExpectRows(FrameBuffer, 30, 40, c);
  }
}

TEST_F(ImageTest, HeaderOutsideTheDisplayDecodesNothing) {
  const struct {
    uint16_t width, height;
  } headers[] = {{481, 10}, {0, 10}, {10, 0}, {10, 273}, {0xFFFF, 0xFFFF}};
  for (const auto& h : headers) {
    SCOPED_TRACE(testing::Message() << h.width << " x " << h.height);
    LoadFromCard(0, 0, Picture(h.width, h.height, {0x83, 0x0F, 0x83, 0x0F, 0x83, 0x0F}));
    EXPECT_EQ(Changed(BackgroundBuffer), 0);
  }
  // The largest accepted picture fills the buffer.
  std::string full = Header(480, 272);
  for (int unit = 0; unit < 272 * 4; ++unit) full += std::string{'\xF8', '\x09'}; // 120 of 9
  LoadFromCard(0, 0, full);
  EXPECT_EQ(Changed(BackgroundBuffer), ScreenBytes);
}

TEST_F(ImageTest, FilesThatCannotBeReadDecodeNothing) {
  LoadImageToBackground(0, 0, CardPath); // no such file
  LoadImageToBackground(0, 0, "SDCARD\\");
  LoadImageToBackground(0, 0, nullptr);
  std::filesystem::create_directory(card_.Path("PIC.YMF"));
  LoadImageToBackground(0, 0, CardPath); // a folder in its place
  std::filesystem::remove(card_.Path("PIC.YMF"));
  ASSERT_EQ(mkfifo(card_.Path("PIC.YMF").c_str(), 0644), 0);
  LoadImageToBackground(0, 0, CardPath); // a FIFO: must neither block nor decode
  card_.Write("SHORT.YMF", std::string("\x03\x00\x01", 3));
  LoadImageToBackground(0, 0, "SDCARD\\SHORT.YMF"); // not even a whole header
  card_.Write("EMPTY.YMF", "");
  LoadImageToBackground(0, 0, "SDCARD\\EMPTY.YMF");
  card_.RemoveCard();
  LoadImageToBackground(0, 0, CardPath);
  EXPECT_EQ(Changed(BackgroundBuffer), 0);
  EXPECT_EQ(ImageFile, nullptr);
}

TEST_F(ImageTest, FileFoundWithoutRegardToCase) {
  card_.Write("splash.ymf", Picture(1, 1, {0x81, 5}));
  LoadImageToBackground(0, 0, "SDCARD\\SPLASH.YMF");
  EXPECT_EQ(PixelOf(BackgroundBuffer, 0, 0), 5);
}

TEST_F(ImageTest, TruncatedFileKeepsWhatItHolds) {
  const struct {
    const char* name;
    std::vector<int> stream;
    int pixels; // decoded in reading order: row 0 = four 1s, row 1 = 2, 3, 4, 5
  } cases[] = {
      {"in a literal", {0x84, 1, 0x04, 2, 3}, 6},
      {"after a repeat's control byte", {0x84, 1, 0x84}, 4},
      {"between rows", {0x84, 1}, 4},
      {"before the first unit", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    LoadFromCard(0, 0, Picture(4, 3, c.stream));
    const int expected[8] = {1, 1, 1, 1, 2, 3, 4, 5};
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(PixelOf(BackgroundBuffer, i % 4, i / 4), i < c.pixels ? expected[i] : Marker) << i;
    EXPECT_EQ(Changed(BackgroundBuffer), c.pixels);
    EXPECT_EQ(ImageFile, nullptr);
  }
}

TEST_F(ImageTest, StreamAcrossManyBlocks) {
  // 300 x 9: rows of three literal units, 2731 bytes of stream, 22 blocks; units and their
  // pixels straddle block ends. Bytes after the picture must not be decoded.
  std::string bytes = LiteralPicture(300, 9);
  LoadFromCard(7, 11, bytes + std::string(500, '\x81'));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(PixelOf(BackgroundBuffer, 7 + x, 11 + y), Value(x, y)) << x << ", " << y;
  EXPECT_EQ(Changed(BackgroundBuffer), 300 * 9);

  // The same file cut at a block end (the header plus two blocks) and one byte later.
  for (size_t cut : {4 + 2 * 128, 4 + 2 * 128 + 1, 4 + 3 * 128 - 1}) {
    SCOPED_TRACE(cut);
    Reset();
    LoadFromCard(0, 0, bytes.substr(0, cut));
    // Bytes 0 .. cut - 5 of the stream: each row is 1 + 127 + 1 + 127 + 1 + 46 bytes.
    int pixels = 0;
    for (size_t i = 4, x = 0, left = 0; i < cut; ++i) {
      if (left == 0) {
        left = static_cast<uint8_t>(bytes[i]);
      } else {
        --left;
        ++pixels;
        if (++x == 300) x = 0;
      }
    }
    EXPECT_EQ(Changed(BackgroundBuffer), pixels);
    for (int i = 0; i < pixels; ++i)
      ASSERT_EQ(PixelOf(BackgroundBuffer, i % 300, i / 300), Value(i % 300, i / 300)) << i;
  }
}

TEST_F(ImageTest, PixelsBeyondTheBufferAreDropped) {
  // 4 x 2 at the bottom right corner: only its top-left 2 x 2 lands; nothing wraps into
  // the next row or past the buffer's end.
  std::string bytes = Picture(4, 3, {0x84, 1, 0x84, 2, 0x84, 3});
  LoadFromCard(478, 270, bytes);
  DrawFromMemory(478, 270, bytes);
  for (const uint8_t* buffer :
       {static_cast<const uint8_t*>(BackgroundBuffer), static_cast<const uint8_t*>(frame_)}) {
    EXPECT_EQ(PixelOf(buffer, 478, 270), 1);
    EXPECT_EQ(PixelOf(buffer, 479, 270), 1);
    EXPECT_EQ(PixelOf(buffer, 478, 271), 2);
    EXPECT_EQ(PixelOf(buffer, 479, 271), 2);
    EXPECT_EQ(Changed(buffer), 4);
  }
  // Offsets whose sum passes 65535 must not wrap round to the left or top edge.
  Reset();
  for (auto [x0, y0] : {std::pair<uint16_t, uint16_t>{65534, 10}, {10, 65534}, {65535, 65535}}) {
    LoadFromCard(x0, y0, bytes);
    DrawFromMemory(x0, y0, bytes);
  }
  EXPECT_EQ(Changed(BackgroundBuffer), 0);
  EXPECT_EQ(Changed(frame_), 0);
}

TEST_F(ImageTest, RunOvershootingTheLastColumnIsDropped) {
  // A run of 100 from x 400 passes the right edge: what lies beyond it is dropped, not
  // written into the next row.
  LoadFromCard(400, 5, Picture(100, 1, {0x80 + 100, 6}));
  EXPECT_EQ(Changed(BackgroundBuffer), 80);
  EXPECT_EQ(PixelOf(BackgroundBuffer, 0, 6), Marker);
}

TEST_F(ImageTest, DrawImageIsClippedToTheDisplay) {
  std::string bytes = LiteralPicture(50, 50);
  DrawFromMemory(460, 250, bytes);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(PixelOf(frame_, 460 + x, 250 + y), Value(x, y));
  EXPECT_EQ(Changed(frame_), 20 * 22);
}

// Walks a built-in picture's stream as the decoder does and returns the bytes it uses,
// or 0 when it would run past `size`.
uint32_t StreamLength(const uint8_t* data, uint32_t size, bool& uses255) {
  uint16_t width = data[0] | data[1] << 8, height = data[2] | data[3] << 8;
  uint32_t at = 4;
  uses255 = false;
  for (int row = 0; row < height; ++row) {
    int x = 0;
    do {
      if (at >= size) return 0;
      uint8_t n = data[at++];
      int pixels = n < 0x80 ? n : n - 0x80;
      int bytes = n < 0x80 ? n : 1;
      if (at + bytes > size) return 0;
      for (int i = 0; i < bytes; ++i) uses255 = uses255 || data[at + i] == 255;
      at += bytes;
      x += pixels;
    } while (x < width);
  }
  return at;
}

TEST_F(ImageTest, BuiltInPicturesAreWellFormed) {
  const struct {
    const uint8_t* data;
    uint16_t width, height;
  } pictures[] = {
      {MessageIcon, 50, 50},       {QuestionIcon, 50, 50},     {EfisSetupIcon, 50, 50},
      {EmsSetupIcon, 50, 50},      {HorizonSetupIcon, 50, 50}, {CompassSetupIcon, 50, 50},
      {GpsSetupIcon, 50, 50},      {AdcValuesIcon, 50, 50},    {DataRecIcon, 50, 50},
      {DisplaySetupIcon, 50, 50},  {TimersSetupIcon, 50, 50},  {FlightLogIcon, 50, 50},
      {WaypointSetupIcon, 50, 50}, {RouteSetupIcon, 50, 50},   {TransponderSetupIcon, 50, 50},
      {AsiIcon, 50, 50},           {VsiIcon, 50, 50},          {AltitudeIcon, 50, 50},
      {OatIcon, 50, 50},           {VoltsIcon, 50, 50},        {RpmIcon, 50, 50},
      {AnalogIcon, 50, 50},        {FuelIcon, 50, 50},         {ManifoldIcon, 50, 42},
  };
  ASSERT_EQ(BuiltInPictureCount, std::size(pictures));
  for (const auto& p : pictures) {
    const BuiltInPicture* entry = nullptr;
    for (int i = 0; i < BuiltInPictureCount; ++i)
      if (BuiltInPictures[i].Data == p.data) entry = &BuiltInPictures[i];
    ASSERT_NE(entry, nullptr);
    SCOPED_TRACE(entry->Name);
    ASSERT_GE(entry->Size, 4u);
    EXPECT_EQ(p.data[0] | p.data[1] << 8, p.width);
    EXPECT_EQ(p.data[2] | p.data[3] << 8, p.height);
    bool uses255;
    EXPECT_EQ(StreamLength(p.data, entry->Size, uses255), entry->Size);
    EXPECT_FALSE(uses255);

    // Every pixel of its area is written (none is the marker 255 could hide), nothing else.
    Reset();
    memset(frame_, 255, sizeof frame_);
    DrawFromMemory(100, 60, std::string(reinterpret_cast<const char*>(p.data), entry->Size));
    int written = 0;
    for (int i = 0; i < ScreenBytes; ++i) written += frame_[i] != 255;
    EXPECT_EQ(written, p.width * p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) ASSERT_NE(PixelOf(frame_, 100 + x, 60 + y), 255);
  }
}

} // namespace
