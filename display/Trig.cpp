// Whole-degree sine and cosine tables.
#include "display/Trig.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Entry d holds the value at d degrees for d in 0..360; SinNeg and CosNeg hold it at -d degrees,
// so SinDeg(-30) reads SinNeg[30].
float SinPos[361], SinNeg[361], CosNeg[361];

namespace {

float CosPos[361]; // read only through CosDeg

} // namespace

void BuildTrigTables() {
  constexpr double Pi = 3.14159265358979323846;
  for (int d = 0; d <= 360; ++d) {
    // Degrees to radians: d = 90 gives pos = Pi / 2, so SinPos[90] is 1.
    const double pos = d * Pi * (1.0 / 180.0);
    const double neg = -d * Pi * (1.0 / 180.0);
    SinPos[d] = static_cast<float>(std::sin(pos));
    SinNeg[d] = static_cast<float>(std::sin(neg));
    CosPos[d] = static_cast<float>(std::cos(pos));
    CosNeg[d] = static_cast<float>(std::cos(neg));
  }
}

void PowerOnTrig() {
  BuildTrigTables();
}

void ResetTrig() {
  // Until PowerOnTrig runs again, SinDeg and CosDeg return 0 for every angle.
  for (float* table : {SinPos, SinNeg, CosPos, CosNeg}) std::fill_n(table, 361, 0.0f);
}

float SinDeg(int16_t deg) {
  // For example, 400 reduces to 40 and reads SinPos[40]; -400 reduces to -40 and reads SinNeg[40].
  const int d = ReduceWholeTurns(deg);
  return d < 0 ? SinNeg[-d] : SinPos[d];
}

float CosDeg(int16_t deg) {
  const int d = ReduceWholeTurns(deg);
  return d < 0 ? CosNeg[-d] : CosPos[d];
}
