#!/usr/bin/env bash
# scripts/layers on small trees of its own, built with the compiler: the card's three files
# using each other one way, and each fault it must name with its circle or its floor: card
# files that use each other in a circle of three and of two, headers that include each
# other in a circle of three, an include and a name that go up a floor.
#   LayersTest.sh SCRIPT CXX
set -uo pipefail
script=$(realpath "${1:?usage: LayersTest.sh SCRIPT CXX}")
cxx=${2:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The tree every case starts from, which passes: CardWatch uses CardFolder, which uses
# CardFiles; display/Text.h includes display/Glyphs.h.
base() {
  mkdir -p scripts display instrument screens menus navigation composition host
  cp "$script" scripts/layers || return 1
  echo 'int CardFileCount() { return 1; }' >host/CardFiles.cpp
  echo 'int CardFileCount(); int CardFolderDepth() { return CardFileCount() + 1; }' >host/CardFolder.cpp
  echo 'int CardFolderDepth(); int CardWatchLevel() { return CardFolderDepth() + 1; }' >host/CardWatch.cpp
  printf '#pragma once\nint GlyphWidth();\n' >display/Glyphs.h
  printf '#pragma once\n#include "display/Glyphs.h"\nint TextWidth();\n' >display/Text.h
  printf '#include "display/Text.h"\nint GlyphWidth() { return 6; }\nint TextWidth() { return GlyphWidth(); }\n' \
    >display/Text.cpp
}

# The objects where scripts/layers looks for them in build/.
compile() {
  local src obj
  while IFS= read -r src; do
    case "$src" in
    host/Card*.cpp) obj=build/CMakeFiles/pelora_card.dir/$src.o ;;
    host/*) obj=build/host/CMakeFiles/pelora_host_core.dir/${src#host/}.o ;;
    *) obj=build/CMakeFiles/pelora_firmware.dir/$src.o ;;
    esac
    mkdir -p "${obj%/*}"
    "$cxx" -std=c++20 -I. -c -o "$obj" "$src" || return 1
  done < <(find display instrument screens menus navigation composition host -name '*.cpp')
}

# NAME, the change made to the base tree (shell run in it), the status and what it must say.
case_() {
  local name=$1 change=$2 status=$3 expected=$4
  local tree=$work/${name// /-}
  mkdir -p "$tree"
  (cd "$tree" && base && eval "$change" && compile) || {
    echo "FAILED: $name: the tree could not be made"
    failures=$((failures + 1))
    return
  }
  local said got
  said=$(cd "$tree" && bash scripts/layers build 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || [ "$said" != "$expected" ]; then
    echo "FAILED: $name: status $got (not $status), and it said"
    echo "$said"
    echo "and not"
    echo "$expected"
    failures=$((failures + 1))
  fi
}

case_ "the card files one way" ':' 0 ''

case_ "a circle of three card files" \
  "echo 'int CardWatchLevel(); int CardFileCount() { return CardWatchLevel() > 9; }' >host/CardFiles.cpp" 1 \
  'card files that use each other in a circle:
  host/CardFiles.cpp uses CardWatchLevel() of host/CardWatch.cpp, which uses CardFolderDepth() of host/CardFolder.cpp, which uses CardFileCount() of host/CardFiles.cpp'

case_ "two card files that use each other" \
  "echo 'int CardFolderDepth(); int CardFileCount() { return CardFolderDepth() > 9; }' >host/CardFiles.cpp" 1 \
  'card files that use each other in a circle:
  host/CardFiles.cpp uses CardFolderDepth() of host/CardFolder.cpp, which uses CardFileCount() of host/CardFiles.cpp'

# The last include is named beside the including file, as a file of its own folder may be.
case_ "a circle of three headers" \
  "printf '#pragma once\n#include \"display/Kerning.h\"\nint GlyphWidth();\n' >display/Glyphs.h
   printf '#pragma once\n#include \"Text.h\"\n' >display/Kerning.h" 1 \
  'files that include each other in a circle:
  display/Glyphs.h includes display/Kerning.h includes display/Text.h, which includes display/Glyphs.h'

case_ "an include that goes up" \
  "printf '#pragma once\n' >host/Card.h
   printf '#pragma once\n#include \"host/Card.h\"\n#include \"display/Glyphs.h\"\nint TextWidth();\n' >display/Text.h" 1 \
  'display/Text.h includes host/Card.h (a folder above display/)'

case_ "a name used from a folder above" \
  "echo 'int DialSize() { return 3; }' >screens/Dial.cpp
   printf 'int DialSize();\nint GlyphWidth() { return DialSize(); }\n' >display/Text.cpp" 1 \
  'names used from a folder above:
  display/Text.cpp uses DialSize() of screens/Dial.cpp'

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
