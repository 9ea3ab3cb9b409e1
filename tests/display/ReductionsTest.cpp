// The named angle reductions and the saturating conversion, over the whole range of
// what a recalled setting or a record field can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "display/Saturate.h"
#include "display/Trig.h"

namespace {

struct ReductionCase {
  // Each row: an input and the expected Modulo360, Modulo3600 and ReduceWholeTurns of it.
  int a, modulo360, modulo3600, wholeTurns;
};

TEST(AngleReductions, TakeOffWholeTurnsFromAnyValue) {
  // ReduceWholeTurns keeps -360..360 as given and otherwise takes the remainder by 360 with the
  // input's sign: 29640 gives 120, -30000 gives -120. INT32_MIN reduces to 232 and 2752 without
  // overflow.
  const ReductionCase cases[] = {
      {0, 0, 0, 0},
      {359, 359, 359, 359},
      {360, 0, 360, 360}, // inside the tables' range: as it stands
      {-1, 359, 3599, -1},
      {-360, 0, 3240, -360},
      {361, 1, 361, 1},
      {-361, 359, 3239, -1},
      {3600, 0, 0, 0},
      {29640, 120, 840, 120},
      {-30000, 240, 2400, -120},
      {INT32_MAX, 127, 847, 127},
      {INT32_MIN, 232, 2752, -128},
  };
  for (const ReductionCase& c : cases) {
    EXPECT_EQ(Modulo360(c.a), c.modulo360) << c.a;
    EXPECT_EQ(Modulo3600(c.a), c.modulo3600) << c.a;
    EXPECT_EQ(ReduceWholeTurns(c.a), c.wholeTurns) << c.a;
  }
}

// The expected 0 for int64_t{-5} into uint64_t rules out the wrap to 2^64 - 5 that a plain cast
// gives.
TEST(Saturate, HoldsIntegersToTheNarrowerType) {
  EXPECT_EQ(Saturate<int16_t>(int64_t{40000}), 32767);
  EXPECT_EQ(Saturate<int16_t>(-40000), -32768);
  EXPECT_EQ(Saturate<int16_t>(-123), -123);
  EXPECT_EQ(Saturate<uint16_t>(-1), 0);
  EXPECT_EQ(Saturate<uint16_t>(70000u), 65535);
  EXPECT_EQ(Saturate<uint8_t>(int32_t{300}), 255);
  // -2 * INT32_MIN, computed in int64_t, is 4294967296.
  EXPECT_EQ(Saturate<int32_t>(-2 * int64_t{INT32_MIN}), INT32_MAX);
  EXPECT_EQ(Saturate<int32_t>(std::numeric_limits<uint64_t>::max()), INT32_MAX);
  EXPECT_EQ(Saturate<uint32_t>(std::numeric_limits<uint64_t>::max()), UINT32_MAX);
  EXPECT_EQ(Saturate<uint64_t>(int64_t{-5}), 0u);
}

// Fractions are cut toward zero. Out-of-range, infinite or NaN values never reach a
// float-to-integer conversion, which would be undefined.
TEST(Saturate, TruncatesFloatingValuesAndNeverConvertsOutOfRange) {
  EXPECT_EQ(Saturate<int16_t>(12.9), 12);
  EXPECT_EQ(Saturate<int16_t>(-12.9f), -12);
  EXPECT_EQ(Saturate<int16_t>(1e9L), 32767);
  EXPECT_EQ(Saturate<int16_t>(-1e9), -32768);
  EXPECT_EQ(Saturate<uint16_t>(-0.5), 0);
  EXPECT_EQ(Saturate<uint16_t>(65534.99), 65534);
  // 2147483648.0 is one above INT32_MAX, the first value that clamps; -2147483648.0 is INT32_MIN
  // exactly and passes through.
  EXPECT_EQ(Saturate<int32_t>(2147483648.0), INT32_MAX);
  EXPECT_EQ(Saturate<int32_t>(3e9f), INT32_MAX);
  EXPECT_EQ(Saturate<int32_t>(-2147483648.0), INT32_MIN);
  EXPECT_EQ(Saturate<int32_t>(INFINITY), INT32_MAX);
  EXPECT_EQ(Saturate<int32_t>(-INFINITY), INT32_MIN);
  EXPECT_EQ(Saturate<int32_t>(NAN), 0);
}

} // namespace
