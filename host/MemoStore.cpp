#include "host/MemoStore.h"

#include "host/HostCore.h"

void MemoStore::Add(const char* text) {
  if (count_ < LineLimit) {
    if (lines_.size() < LineLimit && first_ + count_ == lines_.size())
      lines_.emplace_back(text);
    else
      lines_[(first_ + count_) % LineLimit] = text;
    ++count_;
    return;
  }
  lines_[first_] = text; // over the oldest, which becomes the newest
  first_ = (first_ + 1) % LineLimit;
}

void MemoStore::Clear() {
  first_ = 0;
  count_ = 0;
}

void HostCore::AddMemoLine(const char* text) {
  memo_.Add(text);
  host_.AddMemoLine(text);
}

void HostCore::ClearMemo() {
  memo_.Clear();
  host_.ClearMemo();
}
