// Actions of the program, declaration, statement and attribute rules.
#include "formula/compiler/dorvgo_parser.h"

#include "dorvgo_grammar.hpp"
#include "formula/compiler/draw_values.h"
#include "formula/compiler/formula_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Compile messages reach the kernel's and the catalogue's message text, which
// callers read as UTF-8, like the kernel's own "编译成功!".
const char kParamCreateFailed[] = "创建参数信息失败";

}  // namespace

// The return label goes after the last statement, so the jumps emitted by ActReturn land at the
// end of the program. When CheckBody fails the result is null, but m_pProgram still holds the
// list.
PtrList* CDorvGoParser::ActProgram(PtrList* statements)
{
    PtrList* program = nullptr;
    CombineEnd(program, statements);
    emitTo(program, op::kLbl, m_pReturnLabel);
    m_pProgram = program;
    return CheckBody() ? program : nullptr;
}

// Stamps the section's class on each parameter of each line. A line's list is released once its
// parameters are stamped, the outer list only after the loop that walks it.
void CDorvGoParser::ActSection(int cls, PtrList* lines)
{
    for (void* line : *lines) {
        auto* params = static_cast<PtrList*>(line);
        for (void* p : *params)
            static_cast<ParamInfoEx*>(p)->cClass = char(cls);
        DeleteHandle(params, kHandlePointers);
    }
    DeleteHandle(lines, kHandlePointers);
}

PtrList* CDorvGoParser::ActDeclLine(PtrList* lines, PtrList* line)
{
    ++m_nStmt;
    return PushHandle(lines, line);
}

// The type keyword is written on the first declarator only. It replaces the type that
// ActDeclaratorValues or ActDeclaratorText chose.
PtrList* CDorvGoParser::ActDeclFirst(char type, ParamInfoEx* param)
{
    param->cType = type;
    return PushHandle(nullptr, param);
}

PtrList* CDorvGoParser::ActDeclNext(PtrList* line, ParamInfoEx* param)
{
    // Later declarators copy the type from the head of the line, so ActDeclFirst must have started
    // the list.
    param->cType = static_cast<ParamInfoEx*>(line->front())->cType;
    return PushHandle(line, param);
}

ParamInfoEx* CDorvGoParser::ActDeclarator(const char* name)
{
    ParamInfoEx* p = CreateParam(CreateDump(name, 0), kTypeUntyped);
    if (!p)
        yyerror(kParamCreateFailed);
    return p;
}

ParamInfoEx* CDorvGoParser::ActDeclaratorValues(const char* name, const std::vector<double>* values)
{
    ParamInfoEx* p = ActDeclarator(name);
    if (!p)
        return nullptr;
    p->cType = kTypeNumber;
    // The values are positional: default, minimum, maximum, step. With 5, 1, 100 both dValue and
    // dDefault become 5, dMin 1 and dMax 100, while dStep keeps what CreateParam gave it.
    const std::vector<double>& v = *values;
    if (v.size() > 0)
        p->dValue = p->dDefault = v[0];
    if (v.size() > 1)
        p->dMin = v[1];
    if (v.size() > 2)
        p->dMax = v[2];
    if (v.size() > 3)
        p->dStep = v[3];
    return p;
}

ParamInfoEx* CDorvGoParser::ActDeclaratorText(const char* name, const char* text)
{
    ParamInfoEx* p = ActDeclarator(name);
    if (!p)
        return nullptr;
    std::memcpy(p->szText, text, std::min(std::strlen(text), sizeof p->szText - 1));
    p->cType = kTypeText;
    return p;
}

PtrList* CDorvGoParser::ActStatements(PtrList* list, PtrList* statement)
{
    return CombineEnd(list, statement);
}

PtrList* CDorvGoParser::ActLabelled(const char* name, PtrList* statement)
{
    // The prefix keeps a label apart from a variable of the same name: "loop" is looked up as
    // "goto_label_loop".
    std::string labelName = std::string("goto_label_") + name;
    SymbolInfo* label = GetSymbol(CreateDump(labelName.c_str(), 0), 0, 0);
    label->cClass = kClassLabel;
    PtrList* list = nullptr;
    emitTo(list, op::kLbl, label);
    return CombineEnd(list, statement);
}

PtrList* CDorvGoParser::ActEmptyStatement()
{
    ++m_nStmt;
    return nullptr;
}

// Gives a bare expression a line of its own by copying it into a fresh unnamed output. An
// expression without a value, or one that already is an output, adds nothing.
void CDorvGoParser::unnamedLine(PtrList*& list, SymbolInfo* expr)
{
    if (!expr->bExprValue || expr->cClass == kClassOutput)
        return;
    SymbolInfo* line = freshTemp(kClassUnnamedOutput);
    emitTo(list, op::kLet, line, line, expr);
}

PtrList* CDorvGoParser::ActExprStatement(SymbolInfo* expr, PtrList* attributes)
{
    PtrList* list = nullptr;
    // The expression's code has to precede the copy made by unnamedLine, which reads its result.
    appendCodeTo(list, expr);
    if (attributes)
        attachAttributes(expr, attributes);
    unnamedLine(list, expr);
    ++m_nStmt;
    return list;
}

// The temporary gathers the code of the optional expression followed by the jump; without an
// expression only the jump remains.
PtrList* CDorvGoParser::ActReturn(SymbolInfo* expr)
{
    SymbolInfo* temp = freshTemp(kClassVariable);
    if (expr)
        appendCode(temp, expr);
    emit(temp, op::kJmp, m_pReturnLabel);
    PtrList* list = nullptr;
    appendCodeTo(list, temp);
    ++m_nStmt;
    return list;
}

// Each record is entered in m_aExt, those made for a single attribute as well as those attached to
// a symbol.
ExtSymbolInfo* CDorvGoParser::newExtRecord()
{
    auto* e = new ExtSymbolInfo();
    initExtSymbolInfo(e);
    m_aExt.push_back(e);
    return e;
}

// Later attributes win; a zero value never overwrites.
void CDorvGoParser::attachAttributes(SymbolInfo* s, PtrList* attributes)
{
    // A symbol gets its record with its first attributes; later ones are merged into the same
    // record.
    if (!s->pExt)
        s->pExt = newExtRecord();
    ExtSymbolInfo* dst = s->pExt;
    for (void* item : *attributes) {
        auto* src = static_cast<ExtSymbolInfo*>(item);
        // Flags and values are merged separately. After LINETHICK3, a later LINETHICK0 leaves the
        // thickness value at 3 and only adds the line style value 255.
        for (int i = 0; i < 50; ++i) {
            if (src->flag[i])
                dst->flag[i] = src->flag[i];
            if (src->value[i])
                dst->value[i] = src->value[i];
        }
        // The kind byte and the unit text are copied as one block, so a kind never ends up beside
        // the text of an earlier unit.
        if (extUnitKind(src))
            std::memcpy(extBytes(dst) + kUnitKindOffset, extBytes(src) + kUnitKindOffset, 1 + kUnitTextSize);
    }
    DeleteHandle(attributes, kHandlePointers);
}

ExtSymbolInfo* CDorvGoParser::ActLineStyle(int style)
{
    ExtSymbolInfo* e = newExtRecord();
    e->flag[kAttrLineStyle] = 1;
    e->value[kAttrLineStyle] = style;
    return e;
}

ExtSymbolInfo* CDorvGoParser::ActAttribute(int token, const char* text)
{
    ExtSymbolInfo* e = newExtRecord();
    // skip drops the keyword in front of the unit: 4 characters for UNIT, 5 for FUNIT. strncpy
    // fills the rest of the field with zeros.
    auto unit = [e, text](uint8_t kind, size_t skip) {
        extBytes(e)[kUnitKindOffset] = kind;
        std::strncpy(reinterpret_cast<char*>(extBytes(e) + kUnitTextOffset), text + skip, kUnitTextSize);
    };
    switch (token) {
    case COLOR_NAME:
        e->flag[kAttrColor] = 1;
        e->value[kAttrColor] = GetStrColorVal(text);
        break;
    case COLOR_HEX:
        e->flag[kAttrColor] = 1;
        e->value[kAttrColor] = GetFFColorVal(text);
        break;
    case UNIT:
        unit(kUnitPlain, 4);
        break;
    case FUNIT:
        unit(kUnitF, 5);
        break;
    case LINETHICK: {
        // The digits start after the nine letters of the keyword: "LINETHICK3" gives 3. Zero or no
        // digits sets the line style value to 255 instead, with just the thickness flag raised.
        int n = std::atoi(text + 9);
        e->flag[kAttrThick] = 1;
        if (n >= 1)
            e->value[kAttrThick] = n;
        else
            e->value[kAttrLineStyle] = 255;
        break;
    }
    case PLAYSOUND:
        e->flag[kAttrSound] = 1;
        e->value[kAttrSound] = std::atoi(text + 9);
        break;
    case PRECISION:
        e->flag[kAttrPrecision] = 1;
        e->value[kAttrPrecision] = 0;
        break;
    default:
        break;
    }
    return e;
}
