#pragma once
// The largest single heap allocation made while a watch is open, and whether
// one block was freed, seen through the sanitizers' allocation hooks (ASan
// and TSan builds). Without a sanitizer runtime nothing is seen and
// available() is false.

#include <cstddef>

namespace orvex::testing {

class AllocationWatch {
 public:
  AllocationWatch();   // starts from 0
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  static bool available();
  size_t largest() const;
};

// Whether the block at `block` is freed while the watch is open: tells an
// object deleted and made anew from one kept, even when the new one gets
// the old address. One watch at a time.
class FreeWatch {
 public:
  explicit FreeWatch(const void* block);
  ~FreeWatch();
  FreeWatch(const FreeWatch&) = delete;
  FreeWatch& operator=(const FreeWatch&) = delete;

  static bool available() { return AllocationWatch::available(); }
  bool freed() const;
};

}  // namespace orvex::testing
