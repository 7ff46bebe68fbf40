#pragma once

// Series a formula's compiler temporaries may share. In a program without
// jumps, a temporary read only once can be computed straight into the series
// of the variable it is assigned to (the assignment then copies nothing), and
// an element-wise operator may overwrite a dying temporary operand in place.
// Fewer series mean fewer passes over memory in every recalculation.

#include "formula/kernel/formular_c.h"

#include <vector>

namespace calvex {

struct SharedBuffer {
    SymbolInfo* symbol;  // uses the series of owner
    SymbolInfo* owner;   // never itself a sharer
};

std::vector<SharedBuffer> sharedBuffers(const FormularC& f);

}  // namespace calvex
