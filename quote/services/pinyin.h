#pragma once
// Pinyin spellings of names and the display name by locale. The pinyin
// table maps a Chinese character to its traditional form and its spellings
// (lower-case ASCII syllables, the most common first); the quote-analysis
// context owns the process's table, loaded from the resource ":/res/py.dat".
// Stateless functions of their arguments, any thread.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QChar>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

class QIODevice;

namespace Orvex {

struct ChineseSpell {
  QChar ch;
  QString traditional;
  QStringList spells;
};

using PinyinTable = QMap<QChar, ChineseSpell>;

// Reads lines "0x<code point> <traditional> <spell>,<spell>..." (UTF-8, CR
// LF ended) into table, which is cleared first. Lines without exactly three
// blank-separated fields, or with a code point that is not a 16-bit
// hexadecimal number, are skipped; a repeated code point adds its spellings.
ORVEX_EXPORT void ReadPinyinTable(QIODevice& device, PinyinTable& table);
// The same from a file or resource path; false (table untouched) when it
// does not open.
ORVEX_EXPORT bool LoadPinyinTable(const QString& path, PinyinTable& table);

// At most this many full spellings, and as many initials, per text: each
// polyphonic character multiplies them.
constexpr int kMaxSpellVariants = 64;

// A character from 1 to 255: itself in lower case when printable, else
// nothing; any other character: its table spellings.
ORVEX_EXPORT void _GetSpell(const PinyinTable& table, QChar c, QStringList& out);
// Every combination of full spellings, then every combination of initials.
// Empty when the first character has no spelling; later characters without
// one are skipped.
ORVEX_EXPORT QStringList GetSpell(const PinyinTable& table, const QString& text,
                                  int maxVariants = kMaxSpellVariants);
ORVEX_EXPORT QStringList GetFirstLetterSpell(const PinyinTable& table, const QString& text,
                                             int maxVariants = kMaxSpellVariants);
// Code, simplified, English and traditional name, then GetSpell of the name.
ORVEX_EXPORT QStringList GetStockSpell(const PinyinTable& table, const tagCodeWithMultiNames& stock);
ORVEX_EXPORT QString toTraditional(const PinyinTable& table, const QString& text);

// Empty for the invalid stock (key 0); Chinese: the traditional name in Hong
// Kong, Macau, Singapore and Taiwan, else the simplified one; any other
// language: the English name.
ORVEX_EXPORT QString GetStockNameByLocale(const tagCodeWithMultiNames& stock, const QLocale& locale);

}  // namespace Orvex
