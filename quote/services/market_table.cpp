#include "quote/services/market_table.h"

#include <QCoreApplication>

namespace Orvex {

namespace {

struct MarketName {
  const char* code;
  const char* name;
};

const MarketName s_MarketStr[kMarketCount] = {{"SZ", QT_TRANSLATE_NOOP("Orvex", "深圳")},
                                              {"SH", QT_TRANSLATE_NOOP("Orvex", "上海")},
                                              {"HK", QT_TRANSLATE_NOOP("Orvex", "港股")},
                                              {"SF", QT_TRANSLATE_NOOP("Orvex", "中金所")},
                                              {"SC", QT_TRANSLATE_NOOP("Orvex", "上期所")},
                                              {"DC", QT_TRANSLATE_NOOP("Orvex", "大连商品")},
                                              {"ZC", QT_TRANSLATE_NOOP("Orvex", "郑州商品")},
                                              {"BH", QT_TRANSLATE_NOOP("Orvex", "渤海商品")},
                                              {"SJ", QT_TRANSLATE_NOOP("Orvex", "上海黄金")},
                                              {"LDJ", QT_TRANSLATE_NOOP("Orvex", "伦敦金属")},
                                              {"TJ", QT_TRANSLATE_NOOP("Orvex", "天津贵金属")},
                                              {"WH", QT_TRANSLATE_NOOP("Orvex", "外汇")},
                                              {"HX", QT_TRANSLATE_NOOP("Orvex", "艺术品")},
                                              {"HQXG", QT_TRANSLATE_NOOP("Orvex", "横琴稀贵")},
                                              {"QL", QT_TRANSLATE_NOOP("Orvex", "齐鲁商品")},
                                              {"LDJ0", QT_TRANSLATE_NOOP("Orvex", "伦敦金")},
                                              {"LDJ1", QT_TRANSLATE_NOOP("Orvex", "伦敦金")},
                                              {"LDJ2", QT_TRANSLATE_NOOP("Orvex", "伦敦金")},
                                              {"BG", QT_TRANSLATE_NOOP("Orvex", "宝钢")},
                                              {"TEA", QT_TRANSLATE_NOOP("Orvex", "茶叶")},
                                              {"DPT", QT_TRANSLATE_NOOP("Orvex", "甬交所")},
                                              {"", ""},
                                              {"", ""},
                                              {"", ""},
                                              {"", ""}};

bool inTable(int setcode) { return setcode >= 0 && setcode < kMarketCount; }

}  // namespace

QString GetSetStr(int setcode) {
  return inTable(setcode) ? QLatin1String(s_MarketStr[setcode].code) : QString();
}

QString GetSetStr2(int setcode) {
  const MarketName& m = s_MarketStr[inTable(setcode) ? setcode : 0];
  return *m.name ? QCoreApplication::translate("Orvex", m.name) : QString();
}

int GetSetByStr(const QString& text, QString& code) {
  for (int id = 0; id < kMarketCount; ++id) {
    const QLatin1String prefix(s_MarketStr[id].code);
    if (prefix.size() == 0 || !text.startsWith(prefix, Qt::CaseInsensitive))
      continue;
    code = text.mid(prefix.size());
    return id;
  }
  return -1;
}

void GetDataArray(const QByteArray& data, const QByteArray& separator, QVector<QByteArray>& out,
                  bool) {
  out.clear();
  if (data.isEmpty() || separator.isEmpty())
    return;
  int from = 0;
  for (int at = data.indexOf(separator, from); at >= 0; at = data.indexOf(separator, from)) {
    out.append(data.mid(from, at - from));
    from = at + separator.size();
  }
}

}  // namespace Orvex
