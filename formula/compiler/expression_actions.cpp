// Actions of the expression rules: each builds its result symbol and moves
// the operands' code in front of the instruction it appends.
#include "formula/compiler/dorvgo_parser.h"

#include "formula/compiler/calvex_compiler.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>

SymbolInfo* CDorvGoParser::ActComma(SymbolInfo* left, SymbolInfo* right)
{
    if (right->pExt)
        left->pExt = right->pExt;
    appendCode(left, right);
    return left;
}

SymbolInfo* CDorvGoParser::ActPlain(SymbolInfo* s)
{
    s->bExprValue = 1;
    return s;
}

SymbolInfo* CDorvGoParser::ActAssign(SymbolInfo* target, int op, SymbolInfo* value)
{
    target->bExprValue = 0;
    if (target->cRefKind)
        target->cRefKind = kRefOwn;
    prependCode(target, value);
    if (op == 0) {
        target->cClass = kClassOutput;
        emit(target, op::kOut, target, target, value);
    } else {
        if (target->cClass != kClassOutput)
            target->cClass = kClassVariable;
        emit(target, op::kLet, target, target, value);
    }
    return target;
}

// Both branches are always computed: the form is a call of the registry
// function iff.
SymbolInfo* CDorvGoParser::ActConditional(SymbolInfo* cond, SymbolInfo* yes, SymbolInfo* no)
{
    SymbolInfo* iff = GetSymbol(CreateDump("iff", 0), 0, 0);
    SymbolInfo* result = freshTemp(kClassVariable);
    result->cRefKind = kRefFunction;
    result->nGivenArgs = 3;
    iff->nGivenArgs = 3;
    SymbolInfo* args[] = {cond, yes, no};
    for (SymbolInfo* a : args)
        appendCode(result, a);
    for (SymbolInfo* a : args)
        emit(result, op::kPush, a);
    emit(result, op::kFuc, result, iff);
    for (SymbolInfo* a : args)
        emit(result, op::kPop, a);
    return result;
}

SymbolInfo* CDorvGoParser::ActBinary(uint32_t opcode, SymbolInfo* left, SymbolInfo* right)
{
    SymbolInfo* result = freshTemp(kClassVariable);
    appendCode(left, right);
    prependCode(result, left);
    emit(result, opcode, result, left, right);
    return result;
}

SymbolInfo* CDorvGoParser::ActPrefixStep(uint32_t opcode, SymbolInfo* x)
{
    emit(x, opcode, x, x);
    return x;
}

SymbolInfo* CDorvGoParser::ActUnary(char opChar, SymbolInfo* x)
{
    SymbolInfo* result = freshTemp(kClassVariable);
    appendCode(result, x);
    SymbolInfo* op = CreateSym(CreateDump(nullptr, 0), true, kTypeNumber);
    if (!op)
        return nullptr;
    op->cClass = kClassConst;
    op->cType = kTypeNumber;
    setSymbolInt(op, int32_t(opChar));
    emit(result, op::kUna, result, op, x);
    return result;
}

SymbolInfo* CDorvGoParser::ActIndex(SymbolInfo* array, SymbolInfo* index)
{
    SymbolInfo* result = freshTemp(kClassVariable);
    appendCode(result, index);
    appendCode(result, array);
    emit(result, op::kRef, result, array, index);
    return result;
}

SymbolInfo* CDorvGoParser::ActCallEmpty(SymbolInfo* function)
{
    SymbolInfo* result = freshTemp(kClassVariable);
    CopySymbol(function, result);
    result->cClass = kClassVariable;
    prependCode(result, function);
    emit(result, op::kFuc, result, result);
    ChangeOP_GSREF(result, function);
    return result;
}

// Layout: the arguments' code, the callee's code, PUSH of each argument,
// FUC, then one POP per argument in the same order.
SymbolInfo* CDorvGoParser::ActCall(SymbolInfo* function, PtrList* arguments)
{
    SymbolInfo* result = freshTemp(kClassVariable);
    CopySymbol(function, result);
    for (void* a : *arguments)
        appendCode(result, static_cast<SymbolInfo*>(a));
    appendCode(result, function);
    for (void* a : *arguments)
        emit(result, op::kPush, static_cast<SymbolInfo*>(a));
    result->nGivenArgs = char(arguments->size());
    --function->nUseCount;
    emit(result, op::kFuc, result, result);
    for (void* a : *arguments)
        emit(result, op::kPop, static_cast<SymbolInfo*>(a));
    if (!CheckFunc(result, function, arguments))
        return nullptr;
    if (function->cRefKind == kRefFormula && !formulaTakes(function, int(arguments->size())))
        return nullptr;
    ChangeOP_GSREF(result, function);
    return result;
}

// NAME.LINE where NAME alone is a registry function (a field such as VOL,
// or MA), also on another period or stock (VOL#WEEK, SH600000$VOL): the line
// of the indicator formula NAME. A function has no lines, so without such a
// formula, or on a function's result, the reference is refused, never read
// as the function. A function of several results keeps its own selection.
SymbolInfo* CDorvGoParser::formulaNamesake(SymbolInfo* left, const char* line)
{
    if (left->cRefKind != kRefFunction || left->cType == kTypeMulti)
        return left;
    const bool bare = left->nGivenArgs == 0 && (!left->pCode || left->pCode->empty());
    if (!bare) {
        reportf("'%s.%s': %s is a function and has no line %s\r\n", left->szRefName, line, left->szRefName, line);
        return nullptr;
    }
    const std::string name = std::string("@") + left->szName;
    SymbolInfo* formula = OnlyFindSym(name.c_str());
    if (!formula) {
        formula = newSymbol(CreateDump(name.c_str(), 0));
        formula->cType = kTypeSeries;
        formula->cClass = kClassUnresolved;
        if (!resolveFormula(formula, left->szRefName, 0)) {
            int16_t set;
            const char* letter;
            if (otherSetOf(left->szRefName, set, letter))
                reportf("'%s.%s' is not an indicator formula; name its set: %s$%s.%s\r\n", left->szName, line,
                        letter, left->szName, line);
            else
                reportf("'%s.%s': %s is a function and has no line %s\r\n", left->szName, line, left->szRefName,
                        line);
            return nullptr;
        }
        formula->nPeriod = left->nPeriod;
        formula->nMarket = left->nMarket;
        std::memcpy(formula->szStock, left->szStock, sizeof formula->szStock);
    }
    --left->nUseCount;
    return formula;
}

// The catalogue formula's own record, as a kernel loads it, tells its lines
// and parameters: a line it lacks is refused here, not left to fail the run.
bool CDorvGoParser::formulaHasLine(const SymbolInfo* left, const char* line, const char* written)
{
    std::vector<std::string> lines;
    int params = 0;
    if (!CCalvexCompiler::GetInstance()->FormulaShape(left->nSet, left->szRefName, lines, params))
        return true;
    for (const std::string& l : lines)
        if (strcasecmp(l.c_str(), line) == 0)
            return true;
    // A temporary (a call in parentheses) is named by its formula.
    const char* shown = std::strncmp(written, "__", 2) == 0 ? left->szRefName : written;
    reportf("'%s.%s': formula %s has no line %s\r\n", shown, line, left->szRefName, line);
    return false;
}

bool CDorvGoParser::formulaTakes(const SymbolInfo* formula, int given)
{
    std::vector<std::string> lines;
    int params = 0;
    if (!CCalvexCompiler::GetInstance()->FormulaShape(formula->nSet, formula->szRefName, lines, params) ||
        given <= params)
        return true;
    reportf("formula %s takes at most %d parameters\r\n", formula->szRefName, params);
    return false;
}

SymbolInfo* CDorvGoParser::ActOutputRef(SymbolInfo* left, const char* name)
{
    const std::string written = left->szName;
    left = formulaNamesake(left, name);
    if (!left)
        return nullptr;
    return lineOf(left, name, written.c_str());
}

// The call's NAME is the catalogue formula's when one has that name: a
// function of the same name has no lines.
SymbolInfo* CDorvGoParser::ActCallLine(SymbolInfo* function, PtrList* arguments, const char* line)
{
    const std::string written = function->szName;
    SymbolInfo* callee = formulaNamesake(function, line);
    if (!callee)
        return nullptr;
    SymbolInfo* call = arguments ? ActCall(callee, arguments) : ActCallEmpty(callee);
    if (!call)
        return nullptr;
    return lineOf(call, line, written.c_str());
}

SymbolInfo* CDorvGoParser::lineOf(SymbolInfo* left, const char* name, const char* written)
{
    if (left->cRefKind == kRefFormula && !formulaHasLine(left, name, written))
        return nullptr;
    std::string full = std::string(left->szName) + "." + name;
    // A formula's line is the formula's, whatever else its name means.
    const bool formula = left->cRefKind == kRefFormula;
    SymbolInfo* result = GetSymbolByRefStr(CreateDump(full.c_str(), 0), formula ? "" : left->szRefName, 0, 0);
    CopySymbol(left, result);
    std::memset(result->szOutName, 0, sizeof result->szOutName);
    std::strncpy(result->szOutName, name, sizeof result->szOutName - 1);
    appendCode(result, left);
    emit(result, op::kFrf, result, left, left);
    --left->nUseCount;
    return result;
}

// c$NAME: the formula NAME of the set the letter names.
SymbolInfo* CDorvGoParser::formulaOfSet(SymbolInfo* letter, const std::string& prefix, const char* code, int16_t set)
{
    // The letter may also be a field (C is the close): it stays one.
    if (letter->cClass == kClassUnresolved)
        letter->cClass = kClassConst;
    --letter->nUseCount;
    const std::string name = prefix + "$" + code;
    if (SymbolInfo* found = OnlyFindSym(name.c_str()))
        return found;
    SymbolInfo* s = newSymbol(CreateDump(name.c_str(), 0));
    s->cType = kTypeSeries;
    s->cClass = kClassUnresolved;
    if (!resolveFormula(s, code, set)) {
        reportf("'%s': no formula %s in the set %s names\r\n", name.c_str(), code, prefix.c_str());
        return nullptr;
    }
    return s;
}

SymbolInfo* CDorvGoParser::ActStockRef(SymbolInfo* left, const char* name)
{
    std::string prefix = left->cType == kTypeNumber ? symbolLiteral(left) : left->szName;
    int16_t set;
    if (left->cType != kTypeNumber && setOfLetter(prefix.c_str(), set))
        return formulaOfSet(left, prefix, name, set);
    left->cClass = kClassConst;
    std::string full = prefix + name;
    SymbolInfo* result = GetSymbolByRefStr(CreateDump(full.c_str(), 0), name, left->cRefKind, left->nSet);
    SetPropertyEx(result, prefix.c_str());
    --left->nUseCount;
    return result;
}

SymbolInfo* CDorvGoParser::ActPeriodRef(SymbolInfo* left, const char* name)
{
    std::string full = std::string(left->szName) + name;
    SymbolInfo* result = GetSymbolByRefStr(CreateDump(full.c_str(), 0), name, 0, 0);
    CopySymbol(left, result);
    SetPropertyEx(result, name);
    result->pCode = nullptr;
    result->pLastCode = nullptr;
    ReCreateCode(left, result, name);
    --left->nUseCount;
    return result;
}

SymbolInfo* CDorvGoParser::ActNumberedOutput(SymbolInfo* left, double number, const char* text)
{
    std::string full = std::string(left->szName) + "." + (text ? text : "");
    SymbolInfo* result = GetSymbolByRefStr(CreateDump(full.c_str(), 0), left->szOutName, 0, 0);
    CopySymbol(left, result);
    std::snprintf(result->szOutName, sizeof result->szOutName, "%.0f", number);
    --left->nUseCount;
    return result;
}

SymbolInfo* CDorvGoParser::ActPostfixStep(uint32_t opcode, SymbolInfo* x)
{
    SymbolInfo* result = freshTemp(kClassVariable);
    appendCode(result, x);
    emit(result, opcode, result, x);
    return result;
}

SymbolInfo* CDorvGoParser::ActIdentifier(const char* name)
{
    return GetSymbol(CreateDump(name, 0), 0, 0);
}

SymbolInfo* CDorvGoParser::ActConstant(double value, const char* text)
{
    SymbolInfo* s = freshTemp(kClassConst);
    s->cType = kTypeNumber;
    setSymbolNumber(s, value);
    setSymbolLiteral(s, text);
    return s;
}

SymbolInfo* CDorvGoParser::ActString(const char* text)
{
    SymbolInfo* s = CreateSym(CreateDump(nullptr, 0), true, kTypeText);
    if (!s)
        return nullptr;
    s->cClass = kClassConst;
    s->cType = kTypeText;
    setSymbolText(s, CreateDump(text, 0));
    return s;
}
