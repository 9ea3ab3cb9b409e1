#!/usr/bin/env bash
# Every test of a build tree has a time limit (its TIMEOUT property, above 0): without one,
# ctest gives a test that hangs 10,000,000 s. Read from ctest's own listing, parsed as JSON
# by TimeLimits.cmake beside this script, so that no layout of the listing hides a test.
#   TimeLimits.sh CTEST CMAKE TREE
set -uo pipefail
ctest=${1:?usage: TimeLimits.sh CTEST CMAKE TREE}
cmake=${2:?}
tree=${3:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ctest" --test-dir "$tree" --show-only=json-v1 >"$work/listing.json" || {
  echo "ctest --show-only in $tree failed" >&2
  exit 1
}
"$cmake" -DLISTING="$work/listing.json" -DRESULT="$work/result" \
  -P "$(dirname "$0")/TimeLimits.cmake" || {
  echo "the listing of $tree cannot be read" >&2
  exit 1
}
# The number of tests, then the name of each without a limit.
{
  read -r count
  mapfile -t without
} <"$work/result"
if [ "$count" -eq 0 ]; then
  echo "no test in the listing" >&2
  exit 1
fi
if [ ${#without[@]} -gt 0 ]; then
  printf '  %s\n' "${without[@]}"
  echo "${#without[@]} of $count tests have no time limit (TIMEOUT)" >&2
  exit 1
fi
echo "all $count tests have a time limit"
