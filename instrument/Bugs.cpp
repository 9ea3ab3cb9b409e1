// The run-time bugs and the level-pitch offset.
#include "instrument/Bugs.h"

int16_t HeadingBug = 0;
int32_t AltitudeBug = 1000;
int16_t PitchOffset = 0;

void PowerOnBugs() {
  HeadingBug = 0;
  AltitudeBug = 1000;
  PitchOffset = 0;
}

void ResetBugs() {
  PowerOnBugs();
}
