/*
 * Keeps the largest allocation size and the freeing of one block in process-wide atomics, which
 * the hooks update on whichever thread allocates or frees. Constructing a watch resets its part of
 * that state and the destructor closes it, so two watches of one kind open together would disturb
 * each other.
 */
#include "testing/allocation_watch.h"

#include <atomic>
#include <mutex>

// Weak, so the program links without a sanitizer runtime; the address is then null, which
// installed() tests before calling.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

namespace orvex::testing {

namespace {

std::atomic<bool> g_open{false};
std::atomic<size_t> g_largest{0};
std::atomic<const volatile void*> g_watched{nullptr};
std::atomic<bool> g_freed{false};

void onMalloc(const volatile void*, size_t size) {
  if (!g_open.load(std::memory_order_relaxed)) return;
  size_t seen = g_largest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once this size is stored or a size at least
  // as large is already there.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

void onFree(const volatile void* block) {
  if (block && block == g_watched.load(std::memory_order_relaxed)) g_freed = true;
}

// The runtime keeps a handful of hooks and cannot remove one: install once.
bool installed() {
  static const bool done =
      __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
  return done;
}

}  // namespace

AllocationWatch::AllocationWatch() {
  installed();
  // Cleared before the gate opens; the other order could wipe out an allocation already counted.
  g_largest = 0;
  g_open = true;
}

AllocationWatch::~AllocationWatch() { g_open = false; }

bool AllocationWatch::available() { return installed(); }

size_t AllocationWatch::largest() const { return g_largest.load(); }

FreeWatch::FreeWatch(const void* block) {
  installed();
  g_freed = false;
  g_watched = block;
}

FreeWatch::~FreeWatch() { g_watched = nullptr; }

bool FreeWatch::freed() const { return g_freed.load(); }

}  // namespace orvex::testing
