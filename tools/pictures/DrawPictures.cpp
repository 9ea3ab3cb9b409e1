// pelora-draw-pictures ART_DIR SPLASH_PNG [INFO_PNG]: draws the artwork of the built-in
// pictures into ART_DIR/<name>.png, the sample card's splash picture into SPLASH_PNG and
// its information page into INFO_PNG.
#include <cstdio>
#include <exception>

#include "PictureArt.h"
#include "PngFile.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: %s ART_DIR SPLASH_PNG [INFO_PNG]\n", argv[0]);
    return 2;
  }
  try {
    std::string error;
    for (const ArtPicture& p : DrawBuiltInPictures()) {
      if (!WritePng(std::string(argv[1]) + "/" + p.name + ".png", p.canvas.ToRgb(), error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
    }
    if (!WritePng(argv[2], DrawSplashPicture().ToRgb(), error) ||
        (argc == 4 && !WritePng(argv[3], DrawAirfieldPicture().ToRgb(), error))) {
      fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
