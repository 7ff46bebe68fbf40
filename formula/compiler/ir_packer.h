#pragma once

// Turns one finished parse into the five tables of a compiled formula:
// operands become table positions, labels their instruction positions,
// parameter and attribute pointers positions + 1.

#include "formula/compiler/elf_container.h"

#include <cstdint>
#include <vector>

class CDorvGoParser;

struct PackedTables {
    std::vector<CompiledConstBuffer> consts;
    std::vector<ParamInfoEx> params;
    std::vector<ExtSymbolInfo> exts;
    std::vector<SymbolInfo> symbols;
    std::vector<P_Code> codes;
};

// hasJump is set (never cleared) when the program holds "JE" or "JNT".
void packTables(const CDorvGoParser& parser, PackedTables& out, uint8_t* hasJump);
