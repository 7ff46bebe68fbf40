#include "formula/editor/scilexer_edlane.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>

#include "formula/editor/formular_global.h"
#include "formula/editor/text_helpers.h"

namespace {

// Released at process exit; each call for a set replaces its content.
QByteArray& wordBuffer(int set) {
  static QByteArray keyword, function, formular;
  return set == 1 ? keyword : set == 2 ? function : formular;
}

QStringList wordsOf(int set) {
  const CFormularGlobal& g = CFormularGlobal::Instance();
  QStringList words;
  if (set == 1) {
    words = g.cppKeywords();
    for (const KeyWordTableInf& row : g.keywords()) words << row.strKey;
  } else if (set == 2) {
    for (const auto& entry : g.functions()) words << entry.second.strName;
  } else {
    for (const FormularTableInfo& row : g.formulars()) words << row.strCode;
  }
  return words;
}

QString wordOf(const QString& text, int length) {
  return length < 0 || length >= text.size() ? text : text.left(length);
}

bool isDecimalDigit(QChar c) {
  return (c >= '0' && c <= '9') || (c.unicode() > 0x7F && c.category() == QChar::Number_DecimalDigit);
}

bool isHexDigit(QChar c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <class Pred>
bool allOf(const QString& text, Pred pred) {
  for (QChar c : text)
    if (!pred(c)) return false;
  return true;
}

}  // namespace

CScilexerEdlane::CScilexerEdlane(QObject* parent, bool caseInsensitiveKeywords)
    : QsciLexerCPP(parent, caseInsensitiveKeywords) {}

CScilexerEdlane::~CScilexerEdlane() = default;

bool CScilexerEdlane::caseSensitive() const { return false; }

const char* CScilexerEdlane::keywords(int set) const {
  static const char empty[] = "";
  if (set != 1 && set != 2 && set != 4) return empty;
  QByteArray& buffer = wordBuffer(set);
  buffer = wordsOf(set).join(QChar(' ')).toLower().toUtf8();
  return buffer.constData();
}

bool IsCppKeyword(const QString& text, int length) {
  if (CFormularGlobal::Instance().cppKeywords().contains(wordOf(text, length), Qt::CaseInsensitive))
    return true;
  for (const char* prefix : {"color", "align", "precision", "linethick"})
    if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
  return false;
}

bool IsFuncKeyWord(const QString& text, int length) {
  CfgPrintf("Call IsFuncKeyWord");
  const QString word = wordOf(text, length);
  const CFormularGlobal& g = CFormularGlobal::Instance();
  for (const auto& entry : g.functions())
    if (entry.second.strName.compare(word, Qt::CaseInsensitive) == 0) return true;
  return g.defaultFunctions().contains(word, Qt::CaseInsensitive);
}

bool IsFormularKeyWord(const QString& text, int length) {
  const QString word = wordOf(text, length);
  for (const FormularTableInfo& row : CFormularGlobal::Instance().formulars())
    if (row.strCode.compare(word, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool IsCppNumber(const QString& text, int length) {
  QString word = wordOf(text, length);
  if (word.startsWith('-') || word.startsWith('+')) word.remove(0, 1);
  if (word.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    return allOf(word.mid(2), isHexDigit);

  bool exponent = false;
  const int markers = word.count('e') + word.count('E');
  if (markers > 1) return false;
  if (markers == 1) {
    const int at = std::max(word.indexOf('e'), word.indexOf('E'));
    if (!allOf(word.mid(at + 1), isDecimalDigit)) return false;
    word.truncate(at);
    exponent = true;
  }
  if (word.contains('.')) {
    if (word.count('.') > 1) return false;
    if (word.startsWith('0') && !word.startsWith(QLatin1String("0."))) return false;
    return allOf(word, [](QChar c) { return c == '.' || isDecimalDigit(c); });
  }
  if (!word.startsWith('0')) return allOf(word, isDecimalDigit);
  if (exponent) return false;
  return allOf(word, [](QChar c) { return c != '8' && c != '9' && isDecimalDigit(c); });
}
