// The artwork of the built-in pictures and of the sample card's splash picture, drawn
// with simple shapes in palette colours.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

struct ArtPicture {
  std::string name; // the picture's name in the firmware, and its PNG file name
  Canvas canvas;
};

// The built-in pictures, in the order of display/PictureData.cpp.
std::vector<ArtPicture> DrawBuiltInPictures();
// The 480 x 272 splash picture of the sample card.
Canvas DrawSplashPicture();
// The sample card's information page: a diagram of an airfield.
Canvas DrawAirfieldPicture();
