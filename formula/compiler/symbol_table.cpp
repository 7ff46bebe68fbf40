// Name resolution of the formula compiler: own symbols, formula parameters,
// registry functions and catalogue formulas.
#include "formula/compiler/dorvgo_parser.h"

#include "formula/compiler/formula_records.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/function_registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>

namespace {

constexpr size_t kParamCodeMax = 40;

void copyName(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

// A registry code may carry "(...)" after the name.
bool sameFunctionCode(const char* code, const char* key)
{
    const char* paren = std::strchr(code, '(');
    if (!paren)
        return strcasecmp(code, key) == 0;
    size_t n = size_t(paren - code);
    return std::strlen(key) == n && strncasecmp(code, key, n) == 0;
}

std::string beforeDot(const char* text)
{
    const char* dot = std::strchr(text, '.');
    return dot ? std::string(text, size_t(dot - text)) : std::string(text);
}

}  // namespace

bool CDorvGoParser::resolveParam(SymbolInfo* s, const char* key)
{
    for (ParamInfoEx* p : m_aParams) {
        if (strcasecmp(p->szCode, key) != 0)
            continue;
        s->cClass = kClassParam;
        s->cType = p->cType;
        setSymbolNumber(s, p->dValue);
        s->pParam = p;
        return true;
    }
    return false;
}

bool CDorvGoParser::resolveFunction(SymbolInfo* s, const char* key, bool rawDrawFlag)
{
    if (!m_pRegistry)
        return false;
    for (size_t i = 0, n = m_pRegistry->count(); i < n; ++i) {
        FuncRecordView f = m_pRegistry->at(i);
        if (!sameFunctionCode(f.code, key))
            continue;
        size_t sigLen = std::strlen(f.signature);
        s->cClass = kClassVariable;
        s->cRefKind = kRefFunction;
        s->bDraw = rawDrawFlag ? f.draw : (f.draw ? 1 : 0);
        s->cType = sigLen ? f.signature[0] : '\0';
        s->nFuncIndex = uint16_t(i);
        copyName(s->szRefName, sizeof s->szRefName, key);
        s->nNeedArgs = char(sigLen ? sigLen - 1 : 0);
        s->nGivenArgs = 0;
        s->cFuncKind = f.kind;
        copyName(s->szOutTypes, sizeof s->szOutTypes, f.outTypes);
        if (rawDrawFlag && f.draw && s->nNeedArgs == 0)
            s->cClass = kClassOutput;
        return true;
    }
    return false;
}

bool CDorvGoParser::resolveFormula(SymbolInfo* s, const char* key, int16_t set)
{
    if (!isFormulaSet(set))
        return false;
    std::lock_guard<std::recursive_mutex> lock(g_gsLock);
    if (!findLiveRecord(set, key))
        return false;
    s->cClass = kClassVariable;
    s->cRefKind = kRefFormula;
    s->cType = kTypeSeries;
    s->nSet = set;
    copyName(s->szRefName, sizeof s->szRefName, key);
    s->nNeedArgs = 0;
    s->nGivenArgs = 0;
    return true;
}

SymbolInfo* CDorvGoParser::GetSymbol(const char* name, int refKind, int16_t set)
{
    SymbolInfo* found = OnlyFindSym(name);
    if (found && !(refKind == kRefFormula && found->nSet == set))
        return found;
    SymbolInfo* s = newSymbol(name);
    s->cRefKind = char(refKind);
    s->cType = kTypeSeries;
    s->cClass = kClassUnresolved;
    if (resolveParam(s, name) || resolveFunction(s, name, false))
        return s;
    std::string base = beforeDot(name);
    if (std::strchr(name, '.')) {
        SymbolInfo* r = OnlyFindSym(base.c_str());
        if (r && r->cRefKind == kRefFormula) {
            s->cClass = r->cClass;
            s->cRefKind = r->cRefKind;
            s->cType = r->cType;
            s->nSet = r->nSet;
            std::memcpy(s->szRefName, r->szRefName, sizeof s->szRefName);
            s->nNeedArgs = 0;
            s->nGivenArgs = 0;
            return s;
        }
    }
    resolveFormula(s, base.c_str(), set);
    return s;
}

SymbolInfo* CDorvGoParser::GetSymbolByRefStr(const char* name, const char* refText, int refKind,
                                             int16_t set)
{
    SymbolInfo* found = OnlyFindSym(name);
    if (found && !(refKind == kRefFormula && found->nSet == set))
        return found;
    SymbolInfo* s = newSymbol(name);
    s->cRefKind = char(refKind);
    s->cType = kTypeSeries;
    s->cClass = kClassUnresolved;
    const char* ref = refText ? refText : "";
    if (resolveParam(s, ref) || resolveFunction(s, ref, true))
        return s;
    resolveFormula(s, beforeDot(ref).c_str(), set);
    return s;
}

SymbolInfo* CDorvGoParser::CreateSym(const char* name, bool isConst, char type)
{
    if (OnlyFindSym(name)) {
        reportf("'%s' already in use\r\n", name);
        return nullptr;
    }
    SymbolInfo* s = newSymbol(name);
    s->cClass = isConst ? kClassConst : kClassVariable;
    s->cType = kTypeSeries;
    if (isConst) {
        if (type == kTypeText || type == kTypeTextSeries) {
            s->cType = kTypeText;
            setSymbolText(s, CreateDump("", 0));
        } else if (type == kTypeNumber || type == kTypeSeries) {
            s->cType = kTypeNumber;
        } else {
            s->cType = type;
        }
    }
    return s;
}

ParamInfoEx* CDorvGoParser::CreateParam(const char* name, char type)
{
    for (ParamInfoEx* p : m_aParams) {
        if (strcasecmp(p->szCode, name) == 0) {
            reportf("param '%s' already in use\r\n", name);
            return nullptr;
        }
    }
    auto* p = new ParamInfoEx();
    std::strncpy(p->szCode, name, kParamCodeMax);
    p->cType = type;
    p->cClass = 1;
    p->dMin = 0;
    p->dMax = 100;
    p->dStep = 1;
    p->dDefault = 0;
    m_aParams.push_back(p);
    return p;
}

void CDorvGoParser::CopySymbol(const SymbolInfo* source, SymbolInfo* target)
{
    target->bDraw = source->bDraw;
    target->nFuncIndex = source->nFuncIndex;
    target->cRefKind = source->cRefKind;
    target->nSet = source->nSet;
    target->nMarket = source->nMarket;
    target->cClass = source->cClass;
    target->cType = source->cType;
    std::memcpy(target->szStock, source->szStock, sizeof target->szStock);
    std::memcpy(target->szRefName, source->szRefName, sizeof target->szRefName);
    std::memcpy(target->szOutName, source->szOutName, sizeof target->szOutName);
    std::memcpy(target->szOutTypes, source->szOutTypes, sizeof target->szOutTypes);
    target->nGivenArgs = source->nGivenArgs;
    target->nPeriod = source->nPeriod;
    PtrList* code = source->pCode;
    target->pCode = code;
    if (code && target != source)
        m_sharedLists.insert(code);
    if (target->bDraw)
        target->cClass = kClassDrawCopy;
    if (source->cType == kTypeNumber)
        std::memcpy(target->value, source->value, 8 + kLiteralTextMax + 1);
}

// Frees the symbol when its name is in the list; the list never keeps a
// pointer to the freed record.
void CDorvGoParser::DeleteSym(SymbolInfo* symbol)
{
    auto named = std::find_if(m_aSymbols.begin(), m_aSymbols.end(), [symbol](const SymbolInfo* s) {
        return strcasecmp(s->szName, symbol->szName) == 0;
    });
    if (named == m_aSymbols.end())
        return;
    m_aSymbols.erase(std::remove(m_aSymbols.begin(), m_aSymbols.end(), symbol), m_aSymbols.end());
    std::string name = symbol->szName;
    delete symbol;
    reindexName(name.c_str());
}
