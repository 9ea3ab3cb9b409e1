/*
 * Hands out records from a block buffer. Whenever every record of the last block has been
 * delivered, the buffer is refilled with one seek and one read.
 */
#include "navigation/RecordReader.h"

#include <algorithm>

#include "display/CardFiles.h"

RecordReader::RecordReader(CardFile* file, int64_t fileSize, int64_t start, uint64_t count,
                           uint32_t recordSize)
    : file_(file), start_(start), count_(0), size_(recordSize) {
  // Any bad argument leaves count_ at 0, so Next returns nullptr on its first call.
  if (!file || recordSize == 0 || recordSize > BlockSize || start < 0 || fileSize < start) return;
  // Example: a 1000-byte file, start 496 and 52-byte records give (1000 - 496) / 52 = 9, so a
  // count of 100 becomes 9.
  count_ = std::min<uint64_t>(count, static_cast<uint64_t>(fileSize - start) / recordSize);
}

const uint8_t* RecordReader::Next() {
  if (delivered_ >= count_) return nullptr;
  if (used_ >= inBlock_) {
    const int64_t at = start_ + static_cast<int64_t>(delivered_ * size_);
    const uint64_t want = std::min<uint64_t>(count_ - delivered_, BlockSize / size_);
    if (!CardSeek64(file_, at, CardSeekSet)) {
      // A failed seek ends the run at the records already delivered.
      count_ = delivered_;
      return nullptr;
    }
    const size_t got = CardRead(file_, block_, static_cast<size_t>(want * size_));
    // A partial record at the end of a read is dropped by the integer division.
    inBlock_ = static_cast<uint32_t>(got / size_);
    used_ = 0;
    if (inBlock_ < want) count_ = delivered_ + inBlock_; // a short read ends the run
    if (inBlock_ == 0) return nullptr;
  }
  offset_ = start_ + static_cast<int64_t>(delivered_ * size_);
  const uint8_t* record = block_ + static_cast<size_t>(used_) * size_;
  ++used_;
  ++delivered_;
  return record;
}
