// Names of parameterised cases, the same in GoogleTest's list and in ctest's: a case is
// named by what PrintTo writes for its parameter, a minus sign before a digit spelt
// "minus" and every other run of characters that are neither letters nor digits made one
// underscore ("raw -19 unit 0" is raw_minus19_unit_0). GoogleTest refuses a name given
// twice in one suite, so the printed forms of a suite's cases must differ.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

inline std::string CaseName(const std::string& printed) {
  std::string name;
  bool gap = false;
  for (size_t i = 0; i < printed.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(printed[i]);
    const bool minus = c == '-' && i + 1 < printed.size() &&
                       std::isdigit(static_cast<unsigned char>(printed[i + 1]));
    if (!minus && !std::isalnum(c)) {
      gap = true;
      continue;
    }
    if (gap && !name.empty()) name += '_';
    gap = false;
    if (minus)
      name += "minus";
    else
      name += static_cast<char>(c);
  }
  return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P that names each case by CaseName.
struct PrintedName {
  template <typename T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return CaseName(::testing::PrintToString(info.param));
  }
};
