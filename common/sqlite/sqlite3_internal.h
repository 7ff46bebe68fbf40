#pragma once
// Helpers of the SQLite layer's own sources.

#include "common/sqlite/sqlite3_exception.h"

namespace sqlite3_layer {

// The layer's own failures: code CPPSQLITE_ERROR with a fixed text.
[[noreturn]] inline void raise(const char* text) {
  throw CSQLite3Exception(CPPSQLITE_ERROR, text);
}

// Finalizes where nothing may be thrown (destructors, moves): the error is
// dropped, the statement is gone either way.
template <typename T>
void finalizeQuietly(T& owner) noexcept {
  try {
    owner.finalize();
  } catch (...) {
  }
}

}  // namespace sqlite3_layer
