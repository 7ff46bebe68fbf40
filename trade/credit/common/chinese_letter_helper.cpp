/*
 * Turns characters into first letters or syllables by table lookup on their local 8-bit bytes. Two
 * codings are in use and must not be mixed: GetFirstLetters hands Convert the plain value b1 * 256
 * + b2, while GetPinyins hands GetPinyin the row-cell code. ASCII letters and digits are kept
 * among the first letters but skipped among the syllables.
 */
#include "trade/credit/common/chinese_letter_helper.h"

#include <QByteArray>

#include "gb2312_pinyin_table.inc"

namespace {

struct SyllableRange {
  int first;
  int last;
  const char* syllable;
};
struct LetterRange {
  char letter;
  int first;
  int last;
};

constexpr SyllableRange kFirstLevel[] = {ORVEX_GB_FIRST_LEVEL};
constexpr int kSecondFirst = 5601;
constexpr int kSecondLast = 8794;
// Row-cell codes 5601..8794 one slot each; cells 95..99 of a row stay empty.
const char* const kSecondLevel[] = {ORVEX_GB_SECOND_LEVEL};
constexpr LetterRange kLetters[] = {ORVEX_GB_FIRST_LETTERS};

constexpr int kRowsOfSecondLevel = 32;
static_assert(sizeof(kSecondLevel) / sizeof(kSecondLevel[0]) == kRowsOfSecondLevel * 94);
static_assert(sizeof(kLetters) / sizeof(kLetters[0]) == 23);

const char* secondLevel(int rowCell) {
  if (rowCell < kSecondFirst || rowCell > kSecondLast) return nullptr;
  const int row = rowCell / 100 - 56;
  const int cell = rowCell % 100;
  if (cell < 1 || cell > 94) return nullptr;
  // A row has 94 slots, so 5601 is slot 0, 5701 is slot 94 and 8794 is slot 31 * 94 + 93 = 3007,
  // the last one.
  const char* s = kSecondLevel[row * 94 + cell - 1];
  // An empty slot counts as no syllable, and GetPinyin then goes on to the first-level ranges.
  return *s ? s : nullptr;
}

// The GB code of one character's local 8-bit form, or -1 when it is neither
// one nor two bytes.
int localCode(QChar c) {
  const QByteArray bytes = QString(c).toLocal8Bit();
  const auto b = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() == 1) return b(0);
  // Bytes 176 and 161 give 176 * 256 + 161 = 45217.
  if (bytes.size() == 2) return b(0) * 256 + b(1);
  return -1;
}

}  // namespace

bool ChineseLetterHelper::In(wchar_t start, wchar_t end, wchar_t value) {
  return start <= value && value <= end;
}

char ChineseLetterHelper::Convert(int gbCode) {
  if (gbCode >= 0 && gbCode < 128) return static_cast<char>(gbCode);
  for (const LetterRange& r : kLetters)
    if (In(r.first, r.last, gbCode)) return r.letter;
  return '\0';
}

QString ChineseLetterHelper::GetFirstLetter(const QString& text) {
  if (text.isEmpty()) return QString();
  return GetFirstLetters(text.left(1));
}

QString ChineseLetterHelper::GetFirstLetters(const QString& text) {
  QString letters;
  for (const QChar c : text) {
    const int code = localCode(c);
    if (code < 0) continue;
    const char letter = Convert(code);
    if (letter != '\0') letters.append(QLatin1Char(letter));
  }
  return letters;
}

QString ChineseLetterHelper::GetPinyins(const QString& text) {
  QString syllables;
  for (const QChar c : text) {
    const QByteArray bytes = QString(c).toLocal8Bit();
    if (bytes.size() != 2) continue;
    const int b1 = static_cast<unsigned char>(bytes[0]);
    const int b2 = static_cast<unsigned char>(bytes[1]);
    if (b1 < 161 || b2 < 161) continue;
    // Bytes 176 and 161 give 16 * 100 + 1 = 1601; the test above keeps both row and cell at 1 or
    // more.
    syllables += GetPinyin((b1 - 160) * 100 + (b2 - 160));
  }
  return syllables;
}

QString ChineseLetterHelper::GetPinyin(int rowCell) {
  if (const char* s = secondLevel(rowCell)) return QString::fromLatin1(s);
  for (const SyllableRange& r : kFirstLevel)
    if (rowCell >= r.first && rowCell <= r.last) return QString::fromLatin1(r.syllable);
  return QString();
}
