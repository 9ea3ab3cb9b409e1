// Reads consecutive fixed-size records of a card file through a block buffer: one seek and
// one read per block instead of per record. The run stops at the count asked for, at the
// end of the file as measured when the reader was made, or at the first short read, so a
// count or an offset taken from a file never reads past what the file holds.
#pragma once

#include <cstddef>
#include <cstdint>

struct CardFile;

class RecordReader {
public:
  // `count` records of `recordSize` bytes (at most BlockSize) from byte `start` of a file
  // of `fileSize` bytes.
  RecordReader(CardFile* file, int64_t fileSize, int64_t start, uint64_t count,
               uint32_t recordSize);
  // The next record's bytes (valid until the next call), or nullptr at the end.
  const uint8_t* Next();
  // Byte offset in the file of the record Next returned last.
  int64_t Offset() const { return offset_; }
  // Records the run can deliver at most (the count bounded by the file's size).
  uint64_t Count() const { return count_; }

  static constexpr size_t BlockSize = 16384;

private:
  CardFile* file_;
  int64_t start_;
  uint64_t count_;
  uint32_t size_;
  uint64_t delivered_ = 0;
  uint32_t inBlock_ = 0; // whole records in the block
  uint32_t used_ = 0;    // records of the block already delivered
  int64_t offset_ = -1;
  uint8_t block_[BlockSize];
};
