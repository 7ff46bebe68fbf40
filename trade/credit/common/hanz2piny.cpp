/*
 * Turns characters into pinyin readings through a table indexed by code unit, and builds the
 * strings of initials a text can have. getFirstLetter takes each character's distinct initials
 * from initialsOf, which splits the table text by way of toPinyinFromUnicode, and multiplies them
 * into the variants so far.
 */
#include "trade/credit/common/hanz2piny.h"

namespace {

// One entry per code unit in order, 20902 in all; a missing or extra entry would shift the
// readings after it.
const char* const pinyin_list_with_tone_[Hanz2Piny::kLast - Hanz2Piny::kFirst + 1] = {
#include "pinyin_tone_table.inc"
};

// The distinct initials of a character's readings, in reading order.
QString initialsOf(char16_t unit) {
  QString set;
  if (unit < Hanz2Piny::kFirst || unit > Hanz2Piny::kLast) return QString(QChar(unit));
  for (const std::string& reading : Hanz2Piny::toPinyinFromUnicode(unit)) {
    // An empty reading still yields a character, so the set is not empty and getFirstLetter keeps
    // its variants.
    const QChar initial = reading.empty() ? QChar(0) : QChar::fromLatin1(reading[0]);
    if (!set.contains(initial)) set.append(initial);
  }
  return set;
}

}  // namespace

const char* Hanz2Piny::readingText(char16_t unicode) {
  if (unicode < kFirst || unicode > kLast) return nullptr;
  return pinyin_list_with_tone_[unicode - kFirst];
}

std::vector<std::string> Hanz2Piny::toPinyinFromUnicode(char16_t unicode, bool /*withTone*/) {
  std::vector<std::string> readings;
  const char* text = readingText(unicode);
  if (!text) return readings;
  std::string current;
  // The terminator ends a reading just as a space does, so "xing2 hang2" gives both.
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == '\0') {
      readings.push_back(current);
      current.clear();
      if (*p == '\0') break;
    } else {
      current.push_back(*p);
    }
  }
  return readings;
}

QStringList Hanz2Piny::getFirstLetter(const QString& text) {
  QStringList variants;
  for (const QChar c : text) {
    // With 32 variants, two initials still fit as 64; with 64 they would make 128, so one is kept.
    QString extension = initialsOf(c.unicode());
    // Names come from files: past the bound a character keeps its first
    // initial only, so a run of polyphonic characters cannot exhaust memory.
    if (variants.size() * extension.size() > kMaxVariants) extension.truncate(1);
    if (variants.isEmpty()) {
      for (const QChar e : extension) variants.append(QString(e));
      continue;
    }
    QStringList next;
    next.reserve(variants.size() * extension.size());
    for (const QString& v : variants)
      for (const QChar e : extension) next.append(v + e);
    variants.swap(next);
  }
  return variants;
}
