#pragma once
// The largest single heap allocation made while a watch is open, seen
// through the sanitizers' allocation hooks (ASan and TSan builds). Without a
// sanitizer runtime nothing is seen and available() is false.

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

}  // namespace orvex::testing
