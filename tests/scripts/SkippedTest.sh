#!/usr/bin/env bash
# scripts/skipped on the JUnit file of a real ctest run: a small project whose tests skip
# each way ctest knows (GoogleTest's line, a return code, a regular expression), beside
# tests that pass, fail or cannot start, which are no skips.
#   SkippedTest.sh SCRIPT CTEST CMAKE
set -uo pipefail
script=${1:?usage: SkippedTest.sh SCRIPT CTEST CMAKE}
ctest=${2:?}
cmake=${3:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Each test prints its lines (printf's format) and ends with a status.
mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(skips NONE)
enable_testing()
function(printing name lines status)
  add_test(NAME ${name} COMMAND sh -c "printf '${lines}'; exit ${status}")
endfunction()
set(gtest_skip "\\[  SKIPPED \\]")
# GoogleTest's skip, with a message of two lines and characters XML escapes.
printing(Gtest.WithMessage "[ RUN      ] A.B\\n/src/A.cpp:12: Skipped\\nneeds <root> & \"a card\"\\nor a reader\\n[  SKIPPED ] A.B (0 ms)\\n[  PASSED  ] 0 tests.\\n" 0)
printing(Gtest.WithoutMessage "[ RUN      ] A.C\\n/src/A.cpp:20: Skipped\\n\\n[  SKIPPED ] A.C (0 ms)\\n" 0)
set_tests_properties(Gtest.WithMessage Gtest.WithoutMessage PROPERTIES SKIP_REGULAR_EXPRESSION "${gtest_skip}")
printing(ReturnCode "looking for it\\nxvfb-run is missing\\n\\n" 77)
set_tests_properties(ReturnCode PROPERTIES SKIP_RETURN_CODE 77)
printing(Regex "SKIPPED: no font\\n" 0)
set_tests_properties(Regex PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
# No skips: a pass whose output names one, a failure, and a program that is not there.
printing(Passes "x.cpp:1: Skipped\\n" 0)
printing(Fails "SKIPPED: not really\\n" 1)
add_test(NAME CannotStart COMMAND /nonexistent/program)
EOF
"$cmake" -S "$work/project" -B "$work/build" >/dev/null || exit 1
"$ctest" --test-dir "$work/build" --output-junit "$work/junit.xml" >/dev/null 2>&1
said=$("$script" "$work/junit.xml" "a run")
expected='== skipped (a run): 4 tests ==
Gtest.WithMessage: needs <root> & "a card" or a reader
Gtest.WithoutMessage: (GoogleTest skipped it with no message)
ReturnCode: xvfb-run is missing
Regex: SKIPPED: no font'
if [ "$said" != "$expected" ]; then
  echo "FAILED: it said"
  echo "$said"
  echo "and not"
  echo "$expected"
  failures=$((failures + 1))
fi

# A run without skips: nothing.
"$ctest" --test-dir "$work/build" -R '^Passes$' --output-junit "$work/none.xml" >/dev/null 2>&1
said=$("$script" "$work/none.xml" "a run")
if [ -n "$said" ]; then
  echo "FAILED: a run without skips: it said $said"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
