#pragma once

// The output lines of a compiled formula as a kernel lists them, so that a
// reference to a line is checked against the same list it is read from.

#include <cstddef>
#include <string>
#include <vector>

struct SymbolInfo;

namespace calvex {

// Positions in symbols of the formula's lines, in order: each output or
// drawing symbol of a statement that holds an output.
std::vector<size_t> outputLinePositions(const std::vector<SymbolInfo*>& symbols);
// The name of line s, the n-th line (from 1): its own, or the GBK "输出n"
// of an unnamed line.
std::string outputLineName(const SymbolInfo& s, int n);

}  // namespace calvex
