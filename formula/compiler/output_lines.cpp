/*
 * Selects the symbols that form a formula's lines and gives each line its name.
 */
#include "formula/compiler/output_lines.h"

#include "formula/compiler/gbk_text.h"
#include "formula/compiler/symbol_info.h"

#include <map>

namespace calvex {

std::vector<size_t> outputLinePositions(const std::vector<SymbolInfo*>& symbols)
{
    // The record is packed: its statement number is read by value, never
    // bound to a reference.
    const auto statementOf = [](const SymbolInfo* s) { return int32_t(s->nStmtNo); };
    std::map<int32_t, int> outputsPerStatement;
    // Adding 0 still creates the entry, so the lookup below finds each statement.
    for (const SymbolInfo* s : symbols)
        outputsPerStatement[statementOf(s)] += s->cClass == kClassOutput ? 1 : 0;
    std::vector<size_t> lines;
    for (size_t i = 0; i < symbols.size(); ++i) {
        const SymbolInfo* s = symbols[i];
        // A drawing copy needs an output in its statement: one of each gives two lines, a copy
        // alone none.
        if ((s->cClass == kClassOutput || s->cClass == kClassDrawCopy) && outputsPerStatement[statementOf(s)] >= 1)
            lines.push_back(i);
    }
    return lines;
}

std::string outputLineName(const SymbolInfo& s, int n)
{
    // The third line, if unnamed, becomes "输出3".
    if (s.bExprValue)
        return gbkText("输出") + std::to_string(n);
    // strnlen copes with a name that fills the field without a terminator.
    return std::string(s.szName, strnlen(s.szName, sizeof s.szName));
}

}  // namespace calvex
