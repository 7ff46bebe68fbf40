#pragma once
// Runs one compilation the way the compiler facade does, and renders code
// lists as text for comparisons.

#include "formula/compiler/dorvgo_lex.h"
#include "formula/compiler/dorvgo_parser.h"
#include "testing/function_registry_standin.h"

#include <memory>
#include <string>
#include <vector>

struct Compilation {
    int result = -1;
    std::unique_ptr<CDorvGoLex> lex;
    std::unique_ptr<CDorvGoParser> parser;

    const std::string& error() const { return parser->GetErrorText(); }
    // The symbol of that name (case-insensitive), or null.
    SymbolInfo* symbol(const char* name) const;
};

Compilation compileFormula(const std::string& source, const IFunctionRegistry* registry);
// Default registry shared by the tests.
const orvex::testing::FunctionRegistryStandIn& standInRegistry();

// "OP(a,b,c)" with operand names, absent trailing operands left out.
std::string renderCode(const P_Code* code);
std::vector<std::string> renderList(const PtrList* list);
std::string opcodeText(uint32_t op);
