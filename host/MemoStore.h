// The lines of the communications window (Memo1) as the host core keeps them: the one
// store that the window and the headless driver both show. It keeps the newest LineLimit
// lines and lets older ones fall off the top, as a terminal's scroll-back does, so a
// listing of a file of any size, or a trace that adds lines every pass, costs bounded
// memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class MemoStore {
public:
  // Room for the longest listing of a real file and then some: the icon dump's 10,001
  // lines and the sample card's whole "All" listing (7,550 lines) together.
  static constexpr size_t LineLimit = 20000;

  // A line at the bottom; the oldest line goes when the store is full.
  void Add(const char* text);
  void Clear();
  size_t Count() const { return count_; }
  // Line i, 0 the oldest kept.
  const std::string& Line(size_t i) const { return lines_[(first_ + i) % LineLimit]; }

private:
  std::vector<std::string> lines_; // a ring, grown up to LineLimit; strings keep their room
  size_t first_ = 0;
  size_t count_ = 0;
};
