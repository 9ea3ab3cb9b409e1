// Whole-degree sine and cosine from tables built at power-on, and the named reductions
// of whole-degree angles that every heading, track, course and table lookup goes through.
#pragma once

#include <cstdint>

extern float SinPos[361], SinNeg[361], CosNeg[361];

void BuildTrigTables();
// Power-on: the tables built.
void PowerOnTrig();
// Program start: every entry 0 until the first power-on builds them.
void ResetTrig();
float SinDeg(int16_t deg); // deg from -360 to +360; beyond, reduced by ReduceWholeTurns
float CosDeg(int16_t deg);

// Each reduction takes any value its type holds (a recalled setting or a record field
// may hold anything) and takes off whole turns, so the result is the same direction.

// Into 0..359: headings, tracks, courses, bearings, variations applied, table lookups.
constexpr int Modulo360(int a) {
  const int m = a % 360;
  return m < 0 ? m + 360 : m;
}

// Into 0..3599: a heading or course in tenths of a degree.
constexpr int Modulo3600(int a) {
  const int m = a % 3600;
  return m < 0 ? m + 3600 : m;
}

// An angle inside -360..360 as it stands (the tables hold their own entries for negative
// angles); beyond, whole turns off with its sign kept, into -359..359.
constexpr int ReduceWholeTurns(int a) {
  return a < -360 || a > 360 ? a % 360 : a;
}
