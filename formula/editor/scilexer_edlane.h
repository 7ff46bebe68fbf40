#pragma once
// CScilexerEdlane: the C++ lexer of QScintilla with the formula language's
// vocabulary as its word lists. Sets 1 (keywords), 2 (function names) and
// 4 (catalogue formula codes) are rebuilt from CFormularGlobal on every call
// into process-wide buffers shared by every instance; the pointer stays
// valid until the next call for the same set. Other sets are "". Words are
// lower-cased, as the lexer's case-insensitive mode compares them.
// GUI thread only: the buffers have no lock.
//
// The classifiers look at the first `length` characters of the text (all
// of it when length is negative or not below its size), ignoring case.

#include <QString>

#include <Qsci/qscilexercpp.h>

class CScilexerEdlane : public QsciLexerCPP {
 public:
  explicit CScilexerEdlane(QObject* parent = nullptr, bool caseInsensitiveKeywords = false);
  ~CScilexerEdlane() override;

  bool caseSensitive() const override;
  const char* keywords(int set) const override;
};

// A system keyword, or a text beginning with a colour, alignment,
// precision or line-thickness word.
bool IsCppKeyword(const QString& text, int length);
// A registered function name or a reserved word.
bool IsFuncKeyWord(const QString& text, int length);
// A code of the catalogue snapshot.
bool IsFormularKeyWord(const QString& text, int length);
// A number literal: decimal, hexadecimal after "0x", octal after a leading
// 0, with an optional fraction and exponent.
bool IsCppNumber(const QString& text, int length);
