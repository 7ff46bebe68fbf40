#pragma once

// What the compiler reads of the function registry: records in registration
// order, a record's position being its registry index. The calculation kernel
// owns the registry; the compiler reads it without a lock.

#include <cstddef>

struct FuncRecordView {
    const char* code = "";       // may carry "(...)" after the name
    const char* signature = "";  // result type, then one type per parameter
    const char* outTypes = "";   // one type per output of an 'E' function
    char kind = 0;
    unsigned char draw = 0;      // not 0 for drawing functions
    unsigned char minArgs = 0;   // both 0 for a fixed argument count
    unsigned char maxArgs = 0;
};

class IFunctionRegistry {
public:
    virtual ~IFunctionRegistry() = default;
    virtual size_t count() const = 0;
    // i < count().
    virtual FuncRecordView at(size_t i) const = 0;
    // Position of the first record whose code equals name ignoring case,
    // -1 when there is none.
    virtual int indexOf(const char* name) const;
};
