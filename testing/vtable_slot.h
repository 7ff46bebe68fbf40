#pragma once
// Calls entry `index` of an object's virtual table directly, with the
// object as first argument as the C++ ABI passes it, so a test checks a
// binary interface's slot order rather than what its header says. Slots 0
// and 1 are the destructors (0 destroys only, 1 also frees). Header-only:
// plug-ins built apart from the libraries use it too.

namespace orvex::testing {

template <typename R, typename... Args>
R callSlot(const void* object, int index, Args... args) {
  using Fn = R (*)(const void*, Args...);
  void* const* table = *static_cast<void* const* const*>(object);
  return reinterpret_cast<Fn>(table[index])(object, args...);
}

}  // namespace orvex::testing
