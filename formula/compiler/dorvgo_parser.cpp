/*
 * Runs one compilation from reset to release and keeps its symbols findable by name. Initial
 * empties the tables and makes the return label, yyparse then pulls tokens through yylex, which
 * stamps each with its location for yyerror to print. Symbols are owned by a list, with a
 * lower-case index beside it for lookups. Uninit deletes them along with the code, so results must
 * be read before it or the next Initial.
 */
#include "formula/compiler/dorvgo_parser.h"

#include "dorvgo_grammar.hpp"
#include "formula/compiler/dorvgo_lex.h"
#include "formula/compiler/formula_records.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

int dorvgoparse(CDorvGoParser* self);

namespace {

std::string asciiLower(const char* text)
{
    // text must not be null. Only A to Z change, whatever the locale.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

constexpr size_t kErrorTextSize = 1023;
constexpr size_t kMessageSize = 255;
}  // namespace

void setSymbolLiteral(SymbolInfo* s, const char* text)
{
    // The first 8 bytes of value are left alone, so a number stored there survives. Clearing one
    // byte more than strncpy may copy keeps a cut literal terminated; null text gives an empty
    // one.
    char* slot = reinterpret_cast<char*>(s->value + 8);
    std::memset(slot, 0, kLiteralTextMax + 1);
    if (text)
        std::strncpy(slot, text, kLiteralTextMax);
}

CDorvGoParser::CDorvGoParser(const IFunctionRegistry* registry) : m_pRegistry(registry) {}

CDorvGoParser::~CDorvGoParser() { Uninit(); }

void CDorvGoParser::Initial()
{
    Uninit();
    texts().clear();
    m_loc = DorvGoType();
    m_loc.timestamp = int64_t(std::time(nullptr));
    m_nCode = 0;
    m_nTemp = 0;
    m_nStmt = 0;
    m_nErrors = 0;
    m_pProgram = nullptr;
    m_sError.clear();
    // Needs m_nTemp already reset: the inner call yields "__L0__", the label becomes
    // "return___L0__", and the next generated name takes number 1.
    std::string label = std::string("return_") + CreateDump(nullptr, 1);
    m_pReturnLabel = GetSymbol(CreateDump(label.c_str(), 0), 0, 0);
    m_pReturnLabel->cClass = kClassLabel;
}

// Each container is emptied after its records are deleted, so a repeated call, as from Initial and
// then the destructor, deletes nothing twice. Names in the text store stay until Initial clears
// it.
void CDorvGoParser::Uninit()
{
    for (ExtSymbolInfo* e : m_aExt)
        delete e;
    m_aExt.clear();
    for (SymbolInfo* s : m_aSymbols)
        delete s;
    m_aSymbols.clear();
    m_symbolIndex.clear();
    for (ParamInfoEx* p : m_aParams)
        delete p;
    m_aParams.clear();
    for (const XVoidPt& h : m_aHandles)
        releaseHandle(h);
    m_aHandles.clear();
    m_sharedLists.clear();
    for (P_Code* c : m_aCodes)
        delete c;
    m_aCodes.clear();
    m_aLayers.clear();
    m_pReturnLabel = nullptr;
    m_pProgram = nullptr;
}

int CDorvGoParser::yyparse() { return dorvgoparse(this); }

// A scanner failure is reported here and turned into the error token, which
// ends the parse with 1 without a second message.
int CDorvGoParser::yylex(yy_CDorvGoParser_stype* value)
{
    if (!m_pLex)
        return 0;
    m_loc.timestamp = int64_t(std::time(nullptr));
    m_loc.first_line = m_pLex->Line() + 1;
    m_loc.first_column = m_pLex->Column();
    int token = m_pLex->yylex(value, &m_loc);
    m_loc.last_line = m_pLex->Line() + 1;
    m_loc.last_column = m_pLex->Column();
    // On a scanner failure this is already "" when yyerror runs, so the message carries no token
    // text.
    m_loc.text = token > 0 ? m_pLex->GetText() : "";
    if (token == CDorvGoLex::kFailed) {
        yyerror(m_pLex->FailureText().c_str());
        return DORVGOerror;
    }
    return token;
}

void CDorvGoParser::yyerror(const char* message)
{
    char buf[kErrorTextSize];
    std::snprintf(buf, sizeof buf,
                  "ERROR MESSAGE: %s,%s \r\nLocation: \r\nfrom [line %d,col %d] to [line %d,col %d]",
                  message ? message : "", m_loc.text ? m_loc.text : "", m_loc.first_line,
                  m_loc.first_column, m_loc.last_line, m_loc.last_column);
    // A later error replaces the text of an earlier one; only the count accumulates.
    m_sError = buf;
    ++m_nErrors;
}

void CDorvGoParser::reportf(const char* format, ...)
{
    char buf[kMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    yyerror(buf);
}

const char* CDorvGoParser::GetLexText() const { return m_pLex ? m_pLex->GetText() : ""; }

const char* CDorvGoParser::CreateDump(const char* text, int isLabel)
{
    // Adding to a std::list moves no element, so returned pointers hold until the store is
    // cleared. Labels and temporaries share one counter, and isLabel matters only when text is
    // null.
    if (text) {
        texts().emplace_back(text);
    } else {
        char name[32];
        std::snprintf(name, sizeof name, isLabel ? "__L%d__" : "__T%d__", m_nTemp++);
        texts().emplace_back(name);
    }
    return texts().back().c_str();
}

SymbolInfo* CDorvGoParser::newSymbol(const char* name)
{
    auto* s = new SymbolInfo();
    std::strncpy(s->szName, name ? name : "", sizeof s->szName - 1);
    s->nUseCount = 1;
    s->nPeriod = -1;
    s->nMarket = -1;
    s->nRunIndex = -1;
    s->nStmtNo = m_nStmt;
    m_aSymbols.push_back(s);
    // emplace keeps an existing entry, so a second symbol of the same name is owned by the list
    // but not found by lookup.
    m_symbolIndex.emplace(asciiLower(s->szName), s);
    return s;
}

SymbolInfo* CDorvGoParser::freshTemp(char cls)
{
    SymbolInfo* s = GetSymbol(CreateDump(nullptr, 0), 0, 0);
    s->cClass = cls;
    return s;
}

// After a removal the next symbol of that name, if any, is the first one.
void CDorvGoParser::reindexName(const char* name)
{
    std::string key = asciiLower(name);
    m_symbolIndex.erase(key);
    for (SymbolInfo* s : m_aSymbols) {
        if (asciiLower(s->szName) == key) {
            m_symbolIndex.emplace(key, s);
            return;
        }
    }
}

SymbolInfo* CDorvGoParser::OnlyFindSym(const char* name)
{
    auto it = m_symbolIndex.find(asciiLower(name));
    if (it == m_symbolIndex.end())
        return nullptr;
    // A hit counts as a new use; a caller that drops the symbol has to lower the count itself.
    ++it->second->nUseCount;
    return it->second;
}

void CDorvGoParser::LayerPlus() { m_aLayers.emplace_back(); }

void CDorvGoParser::LayerDecre()
{
    if (!m_aLayers.empty())
        m_aLayers.pop_back();
}
