/*
 * Compiles one formula with a new scanner and parser and renders the resulting code as text. The
 * returned object owns both, so symbols and code stay readable for as long as the caller keeps it.
 */
#include "formula/compiler/tests/compile_fixture.h"

#include <strings.h>

SymbolInfo* Compilation::symbol(const char* name) const
{
    for (SymbolInfo* s : parser->Symbols())
        if (strcasecmp(s->szName, name) == 0)
            return s;
    return nullptr;
}

Compilation compileFormula(const std::string& source, const IFunctionRegistry* registry)
{
    Compilation c;
    // Held by pointer, so the address given to the parser survives moving c.
    c.lex = std::make_unique<CDorvGoLex>();
    c.parser = std::make_unique<CDorvGoParser>(registry);
    c.parser->SetLex(c.lex.get());
    c.parser->Initial();
    c.lex->ReleaseAll();
    c.lex->SetPaserStr(source.data(), source.size());
    c.result = c.parser->yyparse();
    return c;
}

const orvex::testing::FunctionRegistryStandIn& standInRegistry()
{
    static const orvex::testing::FunctionRegistryStandIn registry;
    return registry;
}

std::string opcodeText(uint32_t op)
{
    std::string text;
    // The low byte is the first character and a zero byte ends the text: 0x48535550 gives PUSH.
    for (int i = 0; i < 4 && ((op >> (8 * i)) & 0xFF); ++i)
        text += char((op >> (8 * i)) & 0xFF);
    return text;
}

std::string renderCode(const P_Code* code)
{
    const SymbolInfo* ops[] = {code->opA, code->opB, code->opC};
    // Trailing null operands are cut, but an inner one shows as "-", as in OP(a,-,c).
    int last = 2;
    while (last >= 0 && !ops[last])
        --last;
    std::string text = opcodeText(code->nOp) + "(";
    for (int i = 0; i <= last; ++i) {
        if (i)
            text += ",";
        text += ops[i] ? ops[i]->szName : "-";
    }
    return text + ")";
}

std::vector<std::string> renderList(const PtrList* list)
{
    std::vector<std::string> out;
    if (list)
        for (const void* item : *list)
            out.push_back(renderCode(static_cast<const P_Code*>(item)));
    return out;
}
