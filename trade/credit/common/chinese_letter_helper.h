#pragma once
// ChineseLetterHelper: first letters and syllables of GB2312 characters.
// A character is taken in the local 8-bit code page (QString::toLocal8Bit):
// only where that is a GB code page do Chinese characters have the two-byte
// form these tables know; under UTF-8 they give nothing. The tables are
// constant data made at build time (scripts/make-pinyin-table --gb2312).
// Stateless; any thread.

#include <QString>

class ChineseLetterHelper {
 public:
  static bool In(wchar_t start, wchar_t end, wchar_t value);
  // The capital letter of the first-letter range holding a GB code
  // (b1 * 256 + b2); a code below 128 itself; otherwise '\0' (none).
  static char Convert(int gbCode);
  // The letter of the text's first character; empty when it has none.
  static QString GetFirstLetter(const QString& text);
  // The letters of all characters; characters without a letter add nothing.
  static QString GetFirstLetters(const QString& text);
  // The syllables of the text's two-byte GB2312 characters, run together.
  static QString GetPinyins(const QString& text);
  // The capital syllable of a row-cell code ((b1 - 160) * 100 + b2 - 160);
  // empty when the code has none.
  static QString GetPinyin(int rowCell);
};
