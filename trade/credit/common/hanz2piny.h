#pragma once
// Hanz2Piny: Mandarin readings of the CJK unified ideographs U+4E00 to
// U+9FA5 and the pinyin initials of a text. The table is constant data made
// at build time from Unihan (scripts/make-pinyin-table --tones). Stateless;
// any thread.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class Hanz2Piny {
 public:
  // Readings of one code unit with their tone digits ("xing2", "hang2"), in
  // table order; empty outside U+4E00..U+9FA5. A character whose table text
  // is empty gives one empty reading. The tone flag changes nothing: the
  // readings always carry their tone.
  static std::vector<std::string> toPinyinFromUnicode(char16_t unicode, bool withTone = true);

  // Every combination of initials of `text`, one per choice of reading of
  // each polyphonic character; characters outside the table stand for
  // themselves. Readings sharing an initial count once. Empty text: none.
  // At most kMaxVariants: once more would arise, each further character
  // adds its first initial only.
  static QStringList getFirstLetter(const QString& text);
  static constexpr int kMaxVariants = 64;

  // The table text of a code point in the table's range, else nullptr.
  static const char* readingText(char16_t unicode);

  static constexpr char16_t kFirst = 0x4E00;
  static constexpr char16_t kLast = 0x9FA5;
};
