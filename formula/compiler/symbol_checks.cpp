// Semantic checks and symbol properties of the formula compiler.
#include "formula/compiler/dorvgo_parser.h"

#include "formula/compiler/formula_tables.h"
#include "formula/compiler/function_registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace {

struct NamedValue {
    const char* name;
    int value;
};

const NamedValue kPeriods[] = {
    {"week", 5}, {"day", 4}, {"month", 6}, {"season", 10}, {"year", 11},
    {"min1", 7}, {"min5", 0}, {"min15", 1}, {"min30", 2}, {"min60", 3},
};
const NamedValue kSetLetters[] = {{"i", 0}, {"c", 1}, {"r", 3}, {"t", 2}, {"m", 10}};

constexpr int kMarketCount = 25;
const char g_markstr[kMarketCount][5] = {
    "sz", "sh", "hk", "sf", "sc", "dc", "zc", "bh", "sj", "ld", "tj", "wh", "m13",
    "m14", "m15", "m16", "m17", "m18", "m19", "m20", "btb", "", "", "", "",
};

const NamedValue* findNamed(const NamedValue* begin, const NamedValue* end, const char* text)
{
    for (const NamedValue* v = begin; v != end; ++v)
        if (strcasecmp(v->name, text) == 0)
            return v;
    return nullptr;
}

bool isNumericType(char t) { return t == kTypeNumber || t == kTypeSeries; }
bool isTextType(char t) { return t == kTypeText || t == kTypeTextSeries; }

// Whether an argument may stand where a function takes the declared kind:
// a number or series for a number, a text for a text. A multiple result
// hands over its first output, which for a number must be a series (the
// kernel passes that output's buffer as the argument).
bool argumentFits(char declared, const SymbolInfo* a)
{
    const char actual = a->cType == kTypeMulti ? a->szOutTypes[0] : a->cType;
    if (isNumericType(declared))
        return a->cType == kTypeMulti ? actual == kTypeSeries : isNumericType(actual);
    if (isTextType(declared))
        return isTextType(actual);
    return true;
}

// Position of the selected output: szOutName read as a number.
int outputPosition(const SymbolInfo* s, int adjust)
{
    if (s->szOutName[0] == '\0')
        return 0;
    int pos = std::atoi(s->szOutName) + adjust;
    return std::clamp(pos, 0, int(sizeof s->szOutTypes) - 1);
}

}  // namespace

bool setOfLetter(const char* text, int16_t& set)
{
    const NamedValue* s = findNamed(std::begin(kSetLetters), std::end(kSetLetters), text);
    if (s)
        set = int16_t(s->value);
    return s != nullptr;
}

// The first set after the indicators' that holds a live formula of the
// code, with the letter that names it.
bool CDorvGoParser::otherSetOf(const char* code, int16_t& set, const char*& letter) const
{
    std::lock_guard<std::recursive_mutex> lock(g_gsLock);
    for (const NamedValue& s : kSetLetters)
        if (s.value != 0 && findLiveRecord(s.value, code)) {
            set = int16_t(s.value);
            letter = s.name;
            return true;
        }
    return false;
}

void CDorvGoParser::SetPropertyEx(SymbolInfo* symbol, const char* text, const char*)
{
    if (const NamedValue* p = findNamed(std::begin(kPeriods), std::end(kPeriods), text)) {
        symbol->nPeriod = p->value;
        return;
    }
    if (const NamedValue* s = findNamed(std::begin(kSetLetters), std::end(kSetLetters), text)) {
        symbol->nSet = int16_t(s->value);
        return;
    }
    int best = -1;
    size_t bestLen = 0;
    for (int i = 0; i < kMarketCount; ++i) {
        size_t n = std::strlen(g_markstr[i]);
        if (n > bestLen && strncasecmp(text, g_markstr[i], n) == 0) {
            best = i;
            bestLen = n;
        }
    }
    symbol->nMarket = int16_t(best < 0 ? 0 : best);
    std::memset(symbol->szStock, 0, sizeof symbol->szStock);
    std::strncpy(symbol->szStock, text + bestLen, sizeof symbol->szStock - 1);
}

bool CDorvGoParser::CheckFunc(SymbolInfo* call, SymbolInfo* function, const PtrList* arguments)
{
    if (function->cRefKind != kRefFunction || !m_pRegistry || function->nFuncIndex >= m_pRegistry->count())
        return true;
    FuncRecordView r = m_pRegistry->at(function->nFuncIndex);
    size_t sigLen = std::strlen(r.signature);
    int n = sigLen ? int(sigLen) - 1 : 0;
    int lo = r.minArgs, hi = r.maxArgs;
    if (lo == 0 && hi == 0)
        lo = hi = n;
    else
        hi = std::max(n, hi);
    if (sigLen && r.signature[0] == kTypeMulti && r.outTypes[0] == '\0') {
        reportf("multi return error:%s hasn't specify the type!", function->szRefName);
        return false;
    }
    int given = call->nGivenArgs;
    if (lo > n || (lo == 0 && hi == 0) || given > hi || given < lo) {
        reportf("function:%s the parameter number do not match!", function->szRefName);
        return false;
    }
    size_t count = arguments ? arguments->size() : 0;
    for (size_t i = 0; i < count && i + 1 < sigLen; ++i) {
        if (!argumentFits(r.signature[i + 1], static_cast<const SymbolInfo*>((*arguments)[i]))) {
            reportf("function:%s parameter %zu type doesn't match!", function->szRefName, i + 1);
            return false;
        }
    }
    call->nNeedArgs = char(n);
    return true;
}

bool CDorvGoParser::CheckBody()
{
    for (const SymbolInfo* s : m_aSymbols) {
        if (s->cClass == kClassUnresolved) {
            int16_t set;
            const char* letter;
            if (otherSetOf(s->szName, set, letter))
                reportf("'%s' is not an indicator formula; name its set: %s$%s\r\n", s->szName, letter, s->szName);
            else
                reportf("Unknown variable: %s\r\n", s->szName);
            return false;
        }
        if (s->cRefKind == kRefFunction && s->nGivenArgs == 0 && s->nNeedArgs != 0 && s->nUseCount >= 1) {
            reportf("parameter '%s' was WRONG, need %d parameters\r\n", s->szName, int(s->nNeedArgs));
            return false;
        }
    }
    return true;
}

char CDorvGoParser::TransferType(const SymbolInfo* a, const SymbolInfo* b, const SymbolInfo* c) const
{
    if (a->cType == kTypeMulti)
        return a->szOutTypes[outputPosition(a, 0)];
    if (a->cType == kTypeNumber)
        return ((b && b->cType == kTypeSeries) || (c && c->cType == kTypeSeries)) ? kTypeSeries : kTypeNumber;
    return a->cType;
}

bool CDorvGoParser::JudgeLetType(SymbolInfo* target, const SymbolInfo* source) const
{
    switch (source->cType) {
    case kTypeNumber:
    case kTypeSeries:
        target->cType = kTypeSeries;
        return true;
    case kTypeText:
    case kTypeTextSeries:
        target->cType = source->cType;
        return true;
    case kTypeMulti:
        target->cType = source->szOutTypes[outputPosition(source, -1)];
        return true;
    default:
        return false;
    }
}
