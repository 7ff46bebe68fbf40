#pragma once

// Scanner of the formula language. One object serves one compilation on one
// thread; the generated automaton is reentrant, so compilations on several
// threads need no lock. Text outside quotes is folded to lower case as it is
// delivered. Token texts handed out stay valid until the object is destroyed.
//
// The scanner never ends the process: a token longer than the input buffer
// or an internal failure ends the token stream with kFailed and a message.

#include "formula/compiler/dorvgo_types.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class CDorvGoLex {
public:
    static constexpr int kBufferSize = 16384;
    static constexpr int kFailed = -1;

    CDorvGoLex();
    ~CDorvGoLex();
    CDorvGoLex(const CDorvGoLex&) = delete;
    CDorvGoLex& operator=(const CDorvGoLex&) = delete;

    // Copies the source (up to its first zero byte or n bytes) and rewinds.
    void SetPaserStr(const char* text);
    void SetPaserStr(const char* text, size_t n);
    // Resets the line and column counters.
    void ReleaseAll();

    // Next token code; 0 at the end; kFailed after a scanner failure.
    int yylex(yy_CDorvGoParser_stype* value, DorvGoType* location);

    // Delivers the next source byte into buf (1), or 0 at the end. Inside a
    // long literal, comment or name whose remaining bytes the token will
    // take anyway (pending: the partial token), those bytes come in one
    // call; each byte goes through the same delivery steps.
    int getinput(char* buf, int maxSize, const char* pending = nullptr, size_t pendingLen = 0);
    const char* pushword(const char* text, size_t n);
    // Single bytes only, as a reference for the batched delivery.
    void SetSingleByteDelivery(bool on) { m_bSingleByte = on; }

    // Text of the last token returned (stored copy), "" before the first.
    const char* GetText() const { return m_pCurText; }
    int Line() const { return m_nLine; }
    int Column() const { return m_nColumn; }
    int PrevLineLength() const { return m_nPrevLine; }
    bool Failed() const { return m_bFailed; }
    const std::string& FailureText() const { return m_sFailure; }

    // Called by the automaton; records the message and unwinds the scan.
    [[noreturn]] void yy_fatal_error(const char* message);
    int yy_wrap() const { return 1; }
    // Token of the current match, used by the rule actions.
    int tokenFromText(int token, yy_CDorvGoParser_stype* value, const char* text, size_t n);
    int numberToken(int token, yy_CDorvGoParser_stype* value, double number, const char* text, size_t n);

private:
    void ensureScanner();
    bool deliverOne(char* out);
    int batchKind(const char* token, size_t n) const;

    void* m_scanner = nullptr;
    std::string m_sSource;
    size_t m_nLength = 0;
    size_t m_nPos = 0;
    int64_t m_nDelivered = 0;
    bool m_bQuote = false;
    bool m_bLastCR = false;
    int32_t m_nLine = 0;
    int32_t m_nColumn = 0;
    int32_t m_nPrevLine = 0;
    std::deque<std::string> m_aWords;
    const char* m_pCurText = "";
    bool m_bSingleByte = false;
    bool m_bEnded = false;
    bool m_bFailed = false;
    std::string m_sFailure;
};

// Conversions of numeric literals as the scanner reads them.
double scanHexLiteral(const char* text, size_t n);
double scanDecimalLiteral(const char* text, size_t n);
double scanFloatLiteral(const char* text, size_t n);
