#include "quote/services/pinyin.h"
#include "common/platform/file_kind.h"

#include <QFile>
#include <QIODevice>

#include <cstring>

namespace Orvex {

namespace {

QString fixedText(const char* field, size_t size) {
  return QString::fromUtf8(field, int(strnlen(field, size)));
}

// list x suffixes: for each suffix in order, a copy of list with it
// appended; at most `cap` entries are kept.
QStringList combine(const QStringList& list, const QStringList& suffixes, int cap) {
  QStringList out;
  for (const QString& suffix : suffixes)
    for (const QString& head : list) {
      if (out.size() >= cap) return out;
      out.append(head + suffix);
    }
  return out;
}

QStringList initialsOf(const QStringList& spells, bool distinct) {
  QStringList letters;
  for (const QString& s : spells) {
    const QString first = s.left(1);
    if (!distinct || !letters.contains(first)) letters.append(first);
  }
  return letters;
}

}  // namespace

void ReadPinyinTable(QIODevice& device, PinyinTable& table) {
  table.clear();
  for (QByteArray line = device.readLine(); !line.isEmpty(); line = device.readLine()) {
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 3) continue;
    bool ok = false;
    const uint code = fields[0].toUInt(&ok, 16);
    if (!ok || code > 0xFFFF) continue;
    ChineseSpell& entry = table[QChar(ushort(code))];
    entry.ch = QChar(ushort(code));
    entry.traditional = QString::fromUtf8(fields[1]);
    for (const QByteArray& spell : fields[2].split(','))
      entry.spells.append(QString::fromLatin1(spell));
  }
}

bool LoadPinyinTable(const QString& path, PinyinTable& table) {
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "pinyin table")) return false;
  ReadPinyinTable(file, table);
  return true;
}

void _GetSpell(const PinyinTable& table, QChar c, QStringList& out) {
  out.clear();
  const ushort u = c.unicode();
  if (u >= 1 && u <= 255) {
    // Printable as in the C locale: ASCII only.
    if (u >= 0x20 && u < 0x7F) out.append(QString(QChar(u >= 'A' && u <= 'Z' ? u + 32 : u)));
    return;
  }
  auto it = table.constFind(c);
  if (it != table.constEnd()) out = it->spells;
}

QStringList GetSpell(const PinyinTable& table, const QString& text, int maxVariants) {
  if (text.isEmpty()) return {};
  QStringList full;
  _GetSpell(table, text[0], full);
  full = full.mid(0, maxVariants);
  QStringList initials = initialsOf(full, false);
  QStringList spells;
  for (int i = 1; i < text.size(); ++i) {
    _GetSpell(table, text[i], spells);
    if (spells.isEmpty()) continue;
    full = combine(full, spells, maxVariants);
    initials = combine(initials, initialsOf(spells, spells.size() > 1), maxVariants);
  }
  return full + initials;
}

QStringList GetFirstLetterSpell(const PinyinTable& table, const QString& text, int maxVariants) {
  if (text.isEmpty()) return {};
  QStringList spells;
  _GetSpell(table, text[0], spells);
  QStringList initials = initialsOf(spells, false).mid(0, maxVariants);
  for (int i = 1; i < text.size(); ++i) {
    _GetSpell(table, text[i], spells);
    if (!spells.isEmpty()) initials = combine(initials, initialsOf(spells, spells.size() > 1), maxVariants);
  }
  return initials;
}

QStringList GetStockSpell(const PinyinTable& table, const tagCodeWithMultiNames& stock) {
  const QString name = fixedText(stock.name, sizeof stock.name);
  return QStringList{fixedText(stock.code, sizeof stock.code), name,
                     fixedText(stock.englishName, sizeof stock.englishName),
                     fixedText(stock.traditionalName, sizeof stock.traditionalName)} +
         GetSpell(table, name);
}

QString toTraditional(const PinyinTable& table, const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    auto it = table.constFind(c);
    if (it != table.constEnd()) out += it->traditional;
    else out += c;
  }
  return out;
}

QString GetStockNameByLocale(const tagCodeWithMultiNames& stock, const QLocale& locale) {
  if (stock.nkey == 0) return QString();
  if (locale.language() != QLocale::Chinese)
    return fixedText(stock.englishName, sizeof stock.englishName);
  switch (locale.country()) {
    case QLocale::HongKong:
    case QLocale::Macau:
    case QLocale::Singapore:
    case QLocale::Taiwan:
      return fixedText(stock.traditionalName, sizeof stock.traditionalName);
    default:
      return fixedText(stock.name, sizeof stock.name);
  }
}

}  // namespace Orvex
