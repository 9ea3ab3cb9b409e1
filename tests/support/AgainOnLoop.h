// A test's own lookup of a long chain of links, as the kernel answers it for good.
#pragma once

#include <cerrno>

// `lookup` (a call returning -1 with errno on a failure), asked again while it says ELOOP. A
// lookup that follows links can fail so while any process of the machine mounts, unmounts
// or renames (the kernel's walk starts again after its lock-free attempt without forgetting
// the links it followed), in runs of a few beside mount loops; a road of more links than the
// kernel follows says it every time.
template <typename Lookup> int AskedAgainOnLoop(Lookup lookup) {
  int result = -1;
  for (int tries = 0; tries < 200; ++tries) {
    result = lookup();
    if (result >= 0 || errno != ELOOP) break;
  }
  return result;
}
