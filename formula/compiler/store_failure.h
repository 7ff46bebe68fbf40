#pragma once

// Why the last store function that failed on this thread failed, for a
// caller that tells its user: it clears the record, calls the store, and
// reads it when the call returned false. Every failure is printed on
// standard output and logged as a warning as well (formula_store.h).

#include "formula/calvex_global.h"

#include <string>

struct StoreFailure {
    std::string function;  // the store function, e.g. "AddGroup"
    std::string path;      // the store file
    int code = 0;          // SQLite's result code; 0 when the failure had none
    std::string message;   // SQLite's text, "SQLITE_READONLY[8]: ..."
    bool empty() const { return function.empty(); }
};

CALVEX_EXPORT void ClearStoreFailure();
CALVEX_EXPORT StoreFailure LastStoreFailure();

namespace calvex {

// Records, prints and logs one failure.
void noteStoreFailure(const char* function, const std::string& path, int code, const char* message);

}  // namespace calvex
