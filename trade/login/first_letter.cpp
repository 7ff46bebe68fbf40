#include "trade/login/first_letter.h"

#include "quote/services/pinyin.h"

namespace ZoUtils {

namespace {

const Orvex::PinyinTable& table() {
  static const Orvex::PinyinTable loaded = [] {
    Orvex::PinyinTable t;
    Orvex::LoadPinyinTable(QStringLiteral(":/zocore/py.dat"), t);
    return t;
  }();
  return loaded;
}

}  // namespace

std::vector<std::string> GetFirstLetterSpell(const std::wstring& name) {
  std::vector<std::string> out;
  for (const QString& spell : Orvex::GetFirstLetterSpell(table(), QString::fromStdWString(name)))
    out.push_back(spell.toStdString());
  return out;
}

}  // namespace ZoUtils
