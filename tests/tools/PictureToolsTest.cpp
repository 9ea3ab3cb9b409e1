// The picture tools: the encoder against the firmware's decoders, and the committed
// artwork and generated data against what the tools make of them today.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PictureArt.h"
#include "PictureEncoder.h"
#include "PngFile.h"
#include "display/FrameBuffer.h"
#include "display/Image.h"
#include "support/FrameChecks.h"
#include "support/ScratchCard.h"

namespace fs = std::filesystem;

namespace {

// PELORA_SOURCE_DIR comes from the build, so the checks read the committed files and not copies.
const fs::path Source = PELORA_SOURCE_DIR;
const fs::path ArtDir = Source / "tools/pictures/art";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG that fails to read is recorded as a test failure, and the returned image then stays
// default-built.
RgbImage LoadPng(const fs::path& path) {
  RgbImage image;
  std::string error;
  EXPECT_TRUE(ReadPng(path.string(), image, error)) << error;
  return image;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  return std::vector<uint8_t>(list.begin(), list.end());
}

TEST(PictureEncoder, MatchesEachColourToTheNearestPaletteEntry) {
  // Entries 0 to 254 are checked; an index no greater than i means duplicated colours resolve to
  // their earliest entry.
  for (int i = 0; i < 255; ++i) {
    uint8_t index = NearestPaletteIndex(Palette[i]);
    EXPECT_EQ(Palette[index], Palette[i]) << i; // the same colour, perhaps an earlier twin
    EXPECT_LE(index, i);
  }
  EXPECT_EQ(NearestPaletteIndex(0x000000), 0);
  EXPECT_EQ(NearestPaletteIndex(0xFEFEFE), 15);
  EXPECT_EQ(NearestPaletteIndex(0x0000FE), 12);  // 0000FF, first of its three twins
  EXPECT_EQ(NearestPaletteIndex(0x8A4414), 253); // brown
  EXPECT_EQ(NearestPaletteIndex(0x222222), 224); // grey 202020
  // No colour ever maps to 255, which has no palette entry.
  std::mt19937 random(7);
  // Random 24-bit colours check that no colour is ever matched to index 255.
  for (int i = 0; i < 2000; ++i) EXPECT_LT(NearestPaletteIndex(random() & 0xFFFFFF), 255);
}

TEST(PictureEncoder, CodesEachRowInTheFewestBytes) {
  const struct {
    const char* name;
    uint16_t width, height;
    std::vector<uint8_t> pixels, expected; // expected stream, after the header
  } cases[] = {
      {"one run", 3, 1, {15, 15, 15}, Bytes({0x83, 0x0F})},
      {"all different", 3, 1, {1, 2, 3}, Bytes({0x03, 1, 2, 3})},
      {"a pair inside a literal stays literal", 4, 1, {1, 2, 2, 3}, Bytes({0x04, 1, 2, 2, 3})},
      {"runs never span rows", 2, 2, {9, 9, 9, 9}, Bytes({0x82, 9, 0x82, 9})},
      {"a run, then literals", 5, 1, {4, 4, 4, 5, 6}, Bytes({0x83, 4, 0x02, 5, 6})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The header is the width and height as 16-bit little-endian values; every case here is below
    // 256, so each high byte is 0.
    std::vector<uint8_t> want = {static_cast<uint8_t>(c.width), 0, static_cast<uint8_t>(c.height),
                                 0};
    for (uint8_t b : c.expected) want.push_back(b);
    EXPECT_EQ(EncodePicture(c.width, c.height, c.pixels), want);
  }
  // Units hold at most 127 pixels: 300 equal pixels are 127 + 127 + 46, and 130 different
  // ones a literal of 127 and one of 3.
  std::vector<uint8_t> run = EncodePicture(300, 1, std::vector<uint8_t>(300, 6));
  // 300 is 0x012C, giving 0x2C, 0x01; the height of 1 gives 0x01, 0x00. 0xFF is 0x80 + 127, a full
  // run, and a 46-pixel run ends the row.
  EXPECT_EQ(run, Bytes({0x2C, 0x01, 0x01, 0x00, 0xFF, 6, 0xFF, 6, 0x80 + 46, 6}));
  std::vector<uint8_t> ramp(130);
  for (int i = 0; i < 130; ++i) ramp[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> literal = EncodePicture(130, 1, ramp);
  // 4 header bytes, a count and 127 literals, then a count and 3 literals.
  ASSERT_EQ(literal.size(), 4u + 1 + 127 + 1 + 3);
  EXPECT_EQ(literal[4], 127);
  EXPECT_EQ(literal[4 + 1 + 127], 3);
}

// Pixels with runs of random lengths, so that both kinds of unit and their limits occur.
std::vector<uint8_t> RandomPixels(int count, std::mt19937& random) {
  std::vector<uint8_t> pixels;
  while (static_cast<int>(pixels.size()) < count) {
    // Values stay below 255, so the 255 fill used below never matches a decoded pixel.
    uint8_t value = static_cast<uint8_t>(random() % 255);
    // A quarter of the runs are 1 to 300 pixels long, crossing the 127-pixel unit limit; the rest
    // are single pixels, which make literal units.
    int length = random() % 4 == 0 ? 1 + random() % 300 : 1;
    for (int i = 0; i < length && static_cast<int>(pixels.size()) < count; ++i)
      pixels.push_back(value);
  }
  return pixels;
}

class PictureRoundTrip : public ::testing::Test {
protected:
  // FrameBuffer is pointed at a local frame for DrawImage to write into, and TearDown points it
  // back.
  void SetUp() override {
    saved_ = FrameBuffer;
    FrameBuffer = frame_;
  }
  void TearDown() override { FrameBuffer = saved_; }
  uint8_t frame_[ScreenBytes];
  uint8_t* saved_ = nullptr;
};

TEST_F(PictureRoundTrip, DecodersGiveBackWhatTheEncoderWasGiven) {
  std::mt19937 random(42);
  ScratchCard card;
  const struct {
    uint16_t width, height;
  } sizes[] = {{1, 1}, {1, 40}, {127, 3}, {128, 3}, {255, 7}, {300, 20}, {480, 272}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    std::vector<uint8_t> pixels = RandomPixels(s.width * s.height, random);
    std::vector<uint8_t> bytes = EncodePicture(s.width, s.height, pixels);

    // Both targets are filled with 255, a value RandomPixels never makes, so any pixel the decoder
    // leaves unwritten fails the comparison.
    memset(frame_, 255, sizeof frame_);
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]); // exactly its bytes
    memcpy(copy.get(), bytes.data(), bytes.size());
    DrawImage(0, 0, copy.get());
    card.Write("PIC.YMF", std::string(bytes.begin(), bytes.end()));
    memset(BackgroundBuffer, 255, ScreenBytes);
    // The scratch root is the working folder, so this card-style name reaches the file written
    // above.
    LoadImageToBackground(0, 0, "SDCARD\\PIC.YMF");
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        ASSERT_EQ(PixelOf(frame_, x, y), pixels[y * s.width + x]) << x << ", " << y;
        ASSERT_EQ(PixelOf(BackgroundBuffer, x, y), pixels[y * s.width + x]) << x << ", " << y;
      }
    }
  }
}

TEST(PictureArtwork, CommittedPngFilesAreWhatTheGeneratorDraws) {
  std::set<std::string> drawn, committed;
  // Each drawn picture must match its committed PNG in size and in every RGB byte.
  for (const ArtPicture& p : DrawBuiltInPictures()) {
    SCOPED_TRACE(p.name);
    drawn.insert(p.name + ".png");
    RgbImage image = LoadPng(ArtDir / (p.name + ".png"));
    RgbImage expected = p.canvas.ToRgb();
    EXPECT_EQ(image.width, expected.width);
    EXPECT_EQ(image.height, expected.height);
    EXPECT_TRUE(image.rgb == expected.rgb);
  }
  for (const auto& entry : fs::directory_iterator(ArtDir))
    committed.insert(entry.path().filename());
  // Comparing sets of names also fails for a PNG the generator no longer draws, or one it draws
  // that was never committed.
  EXPECT_EQ(committed, drawn);
  RgbImage splash = LoadPng(Source / "tools/pictures/card/SPLASH.png");
  EXPECT_EQ(splash.width, 480);
  EXPECT_EQ(splash.height, 272);
  EXPECT_TRUE(splash.rgb == DrawSplashPicture().ToRgb().rgb);
}

TEST(PictureArtwork, CommittedDataIsTheEncodedArtwork) {
  std::vector<NamedPicture> pictures;
  for (const auto& entry : fs::directory_iterator(ArtDir)) {
    RgbImage image = LoadPng(entry.path());
    pictures.push_back({entry.path().stem(), static_cast<uint16_t>(image.width),
                        static_cast<uint16_t>(image.height), EncodePicture(image)});
  }
  // Sorting by name removes the dependence on directory_iterator's unspecified order, so the
  // generated source can be compared byte for byte.
  std::sort(pictures.begin(), pictures.end(),
            [](const NamedPicture& a, const NamedPicture& b) { return a.name < b.name; });
  EXPECT_TRUE(PictureSource(pictures) == ReadFile(Source / "display/PictureData.cpp"))
      << "display/PictureData.cpp is stale: run tools/pictures/regenerate";

  // The two card pictures are encoded from their PNGs and compared with the committed .YMF files
  // byte for byte.
  for (const char* name : {"SPLASH", "INFOPAGE/AIRFIELD"}) {
    const std::vector<uint8_t> card =
        EncodePicture(LoadPng(Source / "tools/pictures/card" / (std::string(name) + ".png")));
    EXPECT_TRUE(std::string(card.begin(), card.end()) ==
                ReadFile(Source / "card" / (std::string(name) + ".YMF")))
        << "card/" << name << ".YMF is stale: run tools/pictures/regenerate";
  }
}

} // namespace
