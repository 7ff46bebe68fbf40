#pragma once

// Values and locations exchanged between the formula scanner and parser.

#include "formula/compiler/p_code.h"

#include <cstdint>
#include <vector>

struct SymbolInfo;
struct ParamInfoEx;
struct ExtSymbolInfo;

// Value slot and text slot of one token or grammar symbol.
struct yy_CDorvGoParser_stype {
    union {
        double number;
        const char* str;
        SymbolInfo* sym;
        PtrList* list;
        std::vector<double>* numbers;
        ParamInfoEx* param;
        ExtSymbolInfo* ext;
        int integer;
        char ch;
    };
    // Literal text of a number; left as it was by every other token.
    const char* text;
};

// Location of the lookahead token, lines from 1.
struct DorvGoType {
    int64_t timestamp = 0;
    int32_t first_line = 1;
    int32_t first_column = 0;
    int32_t last_line = 1;
    int32_t last_column = 0;
    const char* text = "";
};
