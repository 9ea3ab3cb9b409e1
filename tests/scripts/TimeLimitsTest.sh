#!/usr/bin/env bash
# TimeLimits.sh on the listing of a small ctest project, where one test has no TIMEOUT (or
# one of 0 or less, which ctest takes for none) among tests that have one, and "TIMEOUT"
# stands in its labels and environment: that test must be named, and no other. The same
# listing laid out otherwise, through a stand-in for ctest, gives the same; a project whose
# tests all have a limit passes; an empty listing, a cut one and a failing ctest fail.
#   TimeLimitsTest.sh CHECKER CTEST CMAKE
set -uo pipefail
checker=${1:?usage: TimeLimitsTest.sh CHECKER CTEST CMAKE}
ctest=${2:?}
cmake=${3:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/project" "$work/empty"
cat >"$work/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(limits NONE)
enable_testing()
# The TIMEOUT of Unlimited, none where empty.
set(LIMIT "" CACHE STRING "")
add_test(NAME Quick COMMAND true)
add_test(NAME Setup COMMAND true)
add_test(NAME Unlimited COMMAND true)
add_test(NAME Last COMMAND true)
set_tests_properties(Quick PROPERTIES TIMEOUT 60)
set_tests_properties(Setup PROPERTIES TIMEOUT 30 FIXTURES_SETUP card)
set_tests_properties(Unlimited PROPERTIES LABELS "TIMEOUT;slow" ENVIRONMENT "TIMEOUT=60"
  FIXTURES_REQUIRED card)
if(NOT LIMIT STREQUAL "")
  set_tests_properties(Unlimited PROPERTIES TIMEOUT ${LIMIT})
endif()
set_tests_properties(Last PROPERTIES TIMEOUT 5 LABELS slow)
EOF
cat >"$work/empty/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(none NONE)
enable_testing()
EOF
configure() { "$cmake" -S "$work/$1" -B "$work/build-$1" "${@:2}" >/dev/null || exit 1; }

# A stand-in for ctest that prints FILE whatever it is asked, with STATUS.
standIn() {
  printf '#!/bin/sh\ncat %q\nexit %d\n' "$2" "${3:-0}" >"$work/$1"
  chmod +x "$work/$1"
}

# Runs the checker on TREE with CTEST; then its status, output and the last line of its
# errors (a listing that cannot be read adds CMake's words before it) must be as said.
expect() { # WHAT CTEST TREE STATUS OUT ERR
  local out err status
  out=$(bash "$checker" "$2" "$cmake" "$3" 2>"$work/err")
  status=$?
  err=$(tail -n 1 "$work/err")
  if [ "$status" != "$4" ] || [ "$out" != "$5" ] || [ "$err" != "$6" ]; then
    echo "FAILED: $1: status $status, it said"
    printf '%s\n' "$out"
    cat "$work/err"
    echo "and not, with status $4"
    printf '%s\n%s\n' "$5" "$6"
    failures=$((failures + 1))
  fi
}

named="1 of 4 tests have no time limit (TIMEOUT)"
configure project
expect "without a TIMEOUT" "$ctest" "$work/build-project" 1 "  Unlimited" "$named"

# The same listing minified, and indented otherwise with CR LF line ends: JSON strings
# hold no line breaks, so only the space between tokens changes.
"$ctest" --test-dir "$work/build-project" --show-only=json-v1 >"$work/listing.json"
sed 's/^[[:space:]]*//' "$work/listing.json" | tr -d '\n' | sed 's/" : /":/g' >"$work/minified.json"
sed 's/^\( *\)/\1\1\1\t/; s/$/\r/' "$work/listing.json" >"$work/indented.json"
for layout in minified indented; do
  standIn "ctest-$layout" "$work/$layout.json"
  expect "without a TIMEOUT, $layout" "$work/ctest-$layout" "$work/build-project" 1 "  Unlimited" \
    "$named"
done
# Written by hand: a property's value before its name, a test's name after its
# properties, and a test without properties at all.
cat >"$work/by-hand.json" <<'EOF'
{ "tests": [ { "properties": [ { "value": 2, "name": "TIMEOUT" } ], "name": "Reordered" },
  {"name":"Bare"}, {"name": "Last", "properties": [{"name": "TIMEOUT", "value": 9}]} ],
  "kind": "ctestInfo" }
EOF
standIn ctest-by-hand "$work/by-hand.json"
expect "written by hand" "$work/ctest-by-hand" "$work/build-project" 1 "  Bare" \
  "1 of 3 tests have no time limit (TIMEOUT)"

# ctest runs a test whose TIMEOUT is 0 without a limit, and gives one below 0 its default.
for limit in 0 -5; do
  configure project -DLIMIT="$limit"
  expect "TIMEOUT $limit" "$ctest" "$work/build-project" 1 "  Unlimited" "$named"
done
configure project -DLIMIT=45
expect "all with a TIMEOUT" "$ctest" "$work/build-project" 0 "all 4 tests have a time limit" ""

configure empty
expect "no tests" "$ctest" "$work/build-empty" 1 "" "no test in the listing"
unreadable="the listing of $work/build-project cannot be read"
: >"$work/nothing.json"
standIn ctest-nothing "$work/nothing.json"
expect "an empty listing" "$work/ctest-nothing" "$work/build-project" 1 "" "$unreadable"
head -c "$(($(wc -c <"$work/listing.json") / 2))" "$work/listing.json" >"$work/cut.json"
standIn ctest-cut "$work/cut.json"
expect "a listing cut in half" "$work/ctest-cut" "$work/build-project" 1 "" "$unreadable"
standIn ctest-failing "$work/listing.json" 1
expect "a failing ctest" "$work/ctest-failing" "$work/build-project" 1 "" \
  "ctest --show-only in $work/build-project failed"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
