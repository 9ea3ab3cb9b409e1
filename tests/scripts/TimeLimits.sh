#!/usr/bin/env bash
# Every test of a build tree has a time limit (its TIMEOUT property): without one, ctest
# gives a test that hangs 10,000,000 s. Read from ctest's own listing, in which each test
# is an object of the "tests" array and each property an object of its "properties".
#   TimeLimits.sh CTEST TREE
set -uo pipefail
ctest=${1:?usage: TimeLimits.sh CTEST TREE}
tree=${2:?}
listing=$("$ctest" --test-dir "$tree" --show-only=json-v1) || {
  echo "ctest --show-only in $tree failed" >&2
  exit 1
}
printf '%s\n' "$listing" | awk '
  /^  "tests" : *$/ { inTests = 1; next }
  !inTests { next }
  /^  []}]/ { inTests = 0; next }
  /^    {/ { name = ""; limited = 0; next }
  /^      "name" : / { name = $0; sub(/^      "name" : "/, "", name); sub(/",?$/, "", name); next }
  /^          "name" : "TIMEOUT",?$/ { limited = 1; next }
  /^    }/ {
    ++count
    if (!limited) { ++without; print "  " name }
  }
  END {
    if (count == 0) { print "no test in the listing" > "/dev/stderr"; exit 1 }
    if (without > 0) { print without " of " count " tests have no time limit (TIMEOUT)" > "/dev/stderr"; exit 1 }
    print "all " count " tests have a time limit"
  }'
