#!/usr/bin/env bash
# scripts/alone on a small project whose test program is one unity batch, which builds:
# a test file that uses a name only the batch's other file includes, and a header that uses
# a type it does not include must be named, the files that include what they use must not,
# and the fixed project passes; then a file that compiles with a warning must be named.
#   AloneTest.sh SCRIPT CMAKE
set -uo pipefail
script=$(realpath "${1:?usage: AloneTest.sh SCRIPT CMAKE}")
cmake=${2:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
project=$work/project
mkdir -p "$project"/{scripts,display,tests/display}
cp "$script" "$project/scripts/alone"
cat >"$project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(alone CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_compile_options(-Wall -Wextra)
add_library(firmware STATIC display/Text.cpp)
target_include_directories(firmware PUBLIC ${CMAKE_SOURCE_DIR})
add_executable(tests_display tests/display/ATest.cpp tests/display/BTest.cpp)
set_target_properties(tests_display PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
target_link_libraries(tests_display PRIVATE firmware)
EOF
cd "$project" || exit 1
printf '#pragma once\n#include <string>\nstd::string Shout(const std::string& text);\n' >display/Text.h
printf '#include "display/Text.h"\nstd::string Shout(const std::string& text) { return text + "!"; }\n' \
  >display/Text.cpp
# Compiles after <vector> only.
printf '#pragma once\ninline int Width(const std::vector<int>& v) { return static_cast<int>(v.size()); }\n' \
  >display/Width.h
cat >tests/display/ATest.cpp <<'EOF'
#include <vector>

#include "display/Text.h"
#include "display/Width.h"

int main() { return Width({1}) + static_cast<int>(Shout("a").size()) - 2; }
EOF
# Shout comes from ATest's include.
printf '#include <string>\nstd::size_t B() { return Shout("b").size(); }\n' >tests/display/BTest.cpp

if ! "$cmake" -S . -B build >/dev/null || ! "$cmake" --build build >/dev/null; then
  echo "FAILED: the project does not build as one batch"
  exit 1
fi
said=$(bash scripts/alone build 2>&1)
status=$?
named=$(printf '%s\n' "$said" | sed -n 's/ does not compile cleanly on its own:$//p' | sort | tr '\n' ' ')
if [ $status -ne 1 ] || [ "$named" != "display/Width.h tests/display/BTest.cpp " ] ||
  ! printf '%s\n' "$said" | grep -q "^2 of 4 files do not compile cleanly on their own$"; then
  echo "FAILED: status $status, and it said"
  echo "$said"
  failures=$((failures + 1))
fi

printf '#pragma once\n#include <vector>\ninline int Width(const std::vector<int>& v) { return static_cast<int>(v.size()); }\n' \
  >display/Width.h
printf '#include <string>\n#include "display/Text.h"\nstd::size_t B() { return Shout("b").size(); }\n' \
  >tests/display/BTest.cpp
said=$(bash scripts/alone build 2>&1)
status=$?
if [ $status -ne 0 ] || [ "$said" != "4 files compile on their own" ]; then
  echo "FAILED: the fixed project: status $status, and it said"
  echo "$said"
  failures=$((failures + 1))
fi

# Files that compile, but with a warning of -Wall -Wextra (the build is warning-free): a
# test file with an unused parameter, and a header that nothing includes comparing signed
# with unsigned. Each is named, with what the compiler said.
printf '#include <string>\n#include "display/Text.h"\nstd::size_t B(int times) { return Shout("b").size(); }\n' \
  >tests/display/BTest.cpp
printf '#pragma once\n#include <vector>\ninline bool Longer(const std::vector<int>& v, int n) { return v.size() > n; }\n' \
  >display/Count.h
said=$(bash scripts/alone build 2>&1)
status=$?
named=$(printf '%s\n' "$said" | sed -n 's/ does not compile cleanly on its own:$//p' | sort | tr '\n' ' ')
if [ $status -ne 1 ] || [ "$named" != "display/Count.h tests/display/BTest.cpp " ] ||
  ! printf '%s\n' "$said" | grep -q "^2 of 5 files do not compile cleanly on their own$" ||
  ! printf '%s\n' "$said" | grep -q -- "-Wunused-parameter" ||
  ! printf '%s\n' "$said" | grep -q -- "-Wsign-compare"; then
  echo "FAILED: files with a warning: status $status, and it said"
  echo "$said"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
