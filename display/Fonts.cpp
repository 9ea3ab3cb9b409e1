// The constant the fixed-cell tables are read with; the tables themselves are generated.
#include "display/Fonts.h"

const uint8_t BitMasks[8] = {1, 2, 4, 8, 16, 32, 64, 128};
