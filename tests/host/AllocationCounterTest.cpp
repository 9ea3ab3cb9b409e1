// The allocation counter replaces every form of operator new and delete: each form is
// counted once, and its memory goes back through the matching delete (the sanitizer
// build checks the pairing). The standard library allocates through the nothrow forms,
// as a stable sort does for its buffer, and the host core's containers through all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "support/AllocationCounter.h"

namespace {

// Wider than the default new alignment, so new takes the aligned forms.
struct alignas(2 * __STDCPP_DEFAULT_NEW_ALIGNMENT__) WideRecord {
  unsigned char bytes[2 * __STDCPP_DEFAULT_NEW_ALIGNMENT__];
};

// Each form allocates once and frees through its own delete; the volatile pointers keep
// the pairs from being optimised away.
struct Form {
  const char* name;
  void (*allocateAndFree)();
};
const Form Forms[] = {
    {"new",
     [] {
       int* volatile p = new int(1);
       delete p;
     }},
    {"new[]",
     [] {
       int* volatile p = new int[4]();
       delete[] p;
     }},
    {"nothrow new",
     [] {
       int* volatile p = new (std::nothrow) int(1);
       delete p;
     }},
    {"nothrow new[]",
     [] {
       int* volatile p = new (std::nothrow) int[4]();
       delete[] p;
     }},
    {"aligned new",
     [] {
       WideRecord* volatile p = new WideRecord();
       delete p;
     }},
    {"aligned new[]",
     [] {
       WideRecord* volatile p = new WideRecord[3]();
       delete[] p;
     }},
    {"nothrow aligned new",
     [] {
       WideRecord* volatile p = new (std::nothrow) WideRecord();
       delete p;
     }},
    {"nothrow aligned new[]",
     [] {
       WideRecord* volatile p = new (std::nothrow) WideRecord[3]();
       delete[] p;
     }},
    {"operator new, sized delete",
     [] {
       void* volatile p = ::operator new(24);
       ::operator delete(p, 24);
     }},
    {"aligned operator new, sized aligned delete",
     [] {
       const auto align = std::align_val_t{64};
       void* volatile p = ::operator new(100, align);
       ::operator delete(p, 100, align);
     }},
    {"nothrow operator new, nothrow delete",
     [] {
       void* volatile p = ::operator new(24, std::nothrow);
       ::operator delete(p, std::nothrow);
     }},
    {"nothrow aligned operator new[], nothrow aligned delete[]",
     [] {
       const auto align = std::align_val_t{64};
       void* volatile p = ::operator new[](100, align, std::nothrow);
       ::operator delete[](p, align, std::nothrow);
     }},
};

TEST(AllocationCounter, CountsEachFormOfNewOnce) {
  for (const Form& form : Forms) {
    const long before = AllocationCount();
    form.allocateAndFree();
    EXPECT_EQ(AllocationCount(), before + 1) << form.name;
  }
}

TEST(AllocationCounter, AlignedFormsKeepTheirAlignment) {
  WideRecord* volatile one = new WideRecord();
  WideRecord* volatile many = new (std::nothrow) WideRecord[3]();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % alignof(WideRecord), 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(many) % alignof(WideRecord), 0u);
  delete one;
  delete[] many;
}

TEST(AllocationCounter, CountsAStableSortsBuffer) {
  std::vector<int> values(1000);
  for (int i = 0; i < 1000; ++i) values[i] = (i * 7919) % 1000;
  const long before = AllocationCount();
  std::stable_sort(values.begin(), values.end());
  EXPECT_GT(AllocationCount(), before);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

} // namespace
