#include "formula/compiler/dorvgo_lex.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale.h>

// Entry points of the generated automaton.
int dorvgoscan_lex_init_extra(CDorvGoLex* extra, void** scanner);
int dorvgoscan_lex_destroy(void* scanner);
int dorvgoscan(yy_CDorvGoParser_stype* lval, void* scanner);

namespace {

// Thrown by yy_fatal_error to leave the automaton; never crosses the class.
struct ScanAbort {};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

CDorvGoLex::CDorvGoLex() = default;

CDorvGoLex::~CDorvGoLex()
{
    if (m_scanner)
        dorvgoscan_lex_destroy(m_scanner);
}

void CDorvGoLex::SetPaserStr(const char* text)
{
    SetPaserStr(text, text ? std::strlen(text) : 0);
}

void CDorvGoLex::SetPaserStr(const char* text, size_t n)
{
    ReleaseAll();
    m_sSource.assign(text ? text : "", text ? n : 0);
    m_nLength = m_sSource.size();
    m_nPos = 0;
    m_nDelivered = 0;
    m_bEnded = false;
    m_bFailed = false;
    m_sFailure.clear();
    // A new text starts from a fresh automaton; earlier token texts stay valid.
    if (m_scanner) {
        dorvgoscan_lex_destroy(m_scanner);
        m_scanner = nullptr;
    }
}

void CDorvGoLex::ReleaseAll()
{
    m_nLine = 0;
    m_nColumn = 0;
    m_nPrevLine = 0;
    m_bLastCR = false;
}

bool CDorvGoLex::deliverOne(char* out)
{
    if (m_nDelivered >= int64_t(m_nLength) || m_sSource[m_nPos] == '\0')
        return false;
    char c = m_sSource[m_nPos++];
    ++m_nDelivered;
    if (c == '"' || c == '\'')
        m_bQuote = !m_bQuote;
    if (!m_bQuote && c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    // A line ends at CR, at a bare LF, and once at CR LF; the LF of a pair
    // still counts as a column, so stored CR LF sources keep their columns.
    bool lineEnd = c == '\r' || (c == '\n' && !m_bLastCR);
    if (lineEnd) {
        ++m_nLine;
        m_nPrevLine = m_nColumn;
        m_nColumn = 0;
    } else {
        ++m_nColumn;
    }
    m_bLastCR = c == '\r';
    *out = c;
    return true;
}

namespace {

bool nameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool plainTextByte(char c) { return c != '"' && c != '\'' && c != '\\' && c != '\n' && c != '\0'; }

}  // namespace

// Which bytes the token in progress (the partial token, its last byte just
// delivered) certainly takes: the rest of a quoted text not yet closed, of a
// comment running to the line end, or of a name. Kind 0: none.
int CDorvGoLex::batchKind(const char* token, size_t n) const
{
    constexpr size_t kMinPending = 32;
    if (n < kMinPending)
        return 0;
    char first = token[0];
    char last = token[n - 1];
    if (first == '"' || first == '\'')
        return plainTextByte(last) && !std::memchr(token + 1, first, n - 1) ? 1 : 0;
    if (first == '{' || (first == '/' && token[1] == '/'))
        return plainTextByte(last) ? 1 : 0;
    bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
    return letter && nameByte(last) && std::all_of(token, token + n, nameByte) ? 2 : 0;
}

// Delivering ahead only what the token takes anyway keeps the counters the
// same at every token boundary as with single bytes, and spares the
// automaton moving a long partial token once per byte.
int CDorvGoLex::getinput(char* buf, int maxSize, const char* pending, size_t pendingLen)
{
    if (maxSize < 1 || !deliverOne(buf))
        return 0;
    int n = 1;
    int kind = pending && !m_bSingleByte ? batchKind(pending, pendingLen + 1) : 0;
    while (kind != 0 && n < maxSize && m_nDelivered < int64_t(m_nLength)) {
        char next = m_sSource[m_nPos];
        if (!(kind == 1 ? plainTextByte(next) : nameByte(next)) || !deliverOne(buf + n))
            break;
        ++n;
    }
    return n;
}

const char* CDorvGoLex::pushword(const char* text, size_t n)
{
    m_aWords.emplace_back(text, n);
    return m_aWords.back().c_str();
}

void CDorvGoLex::yy_fatal_error(const char* message)
{
    m_sFailure = message ? message : "";
    throw ScanAbort{};
}

void CDorvGoLex::ensureScanner()
{
    if (!m_scanner && dorvgoscan_lex_init_extra(this, &m_scanner) != 0) {
        m_scanner = nullptr;
        yy_fatal_error("out of dynamic memory in YY_CDorvGoLex_CREATE_BUFFER()");
    }
}

int CDorvGoLex::yylex(yy_CDorvGoParser_stype* value, DorvGoType*)
{
    if (m_bFailed)
        return kFailed;
    if (m_bEnded)
        return 0;
    try {
        ensureScanner();
        int token = dorvgoscan(value, m_scanner);
        if (token == 0)
            m_bEnded = yy_wrap() != 0;
        return token;
    } catch (const ScanAbort&) {
        m_bFailed = true;
    } catch (const std::bad_alloc&) {
        m_bFailed = true;
        m_sFailure = "out of dynamic memory in YY_CDorvGoLex_CREATE_BUFFER()";
    }
    return kFailed;
}

int CDorvGoLex::tokenFromText(int token, yy_CDorvGoParser_stype* value, const char* text, size_t n)
{
    m_pCurText = pushword(text, n);
    value->str = m_pCurText;
    return token;
}

int CDorvGoLex::numberToken(int token, yy_CDorvGoParser_stype* value, double number, const char* text,
                            size_t n)
{
    m_pCurText = pushword(text, n);
    value->number = number;
    value->text = m_pCurText;
    return token;
}

// Values past 64 bits keep growing as doubles instead of wrapping.
double scanHexLiteral(const char* text, size_t n)
{
    uint64_t exact = 0;
    double approx = 0;
    int digits = 0;
    for (size_t i = 2; i < n && hexValue(text[i]) >= 0; ++i, ++digits) {
        exact = exact * 16 + uint64_t(hexValue(text[i]));
        approx = approx * 16 + hexValue(text[i]);
    }
    return digits <= 16 ? double(exact) : approx;
}

// Leading zeros are decimal; a value past the signed 64-bit range is read
// as the nearest double.
double scanDecimalLiteral(const char* text, size_t n)
{
    size_t end = 0;
    while (end < n && text[end] >= '0' && text[end] <= '9')
        ++end;
    int64_t v = 0;
    auto r = std::from_chars(text, text + end, v);
    if (r.ec == std::errc())
        return double(v);
    return scanFloatLiteral(text, end);
}

// Locale-independent; the f or l suffix ends the number. Out of range gives
// infinity or zero, as the C library reads it.
double scanFloatLiteral(const char* text, size_t n)
{
    double d = 0;
    if (std::from_chars(text, text + n, d).ec != std::errc::result_out_of_range)
        return d;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(std::string(text, n).c_str(), nullptr, cLocale);
}
