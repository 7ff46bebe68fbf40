// The loopback market's one-key stock-picking service: the strategies of
// a group (20104, 152-byte records) and a strategy's picked stocks (20106,
// 33-byte stock codes). The strategies carry the names of the one-key
// buttons of the condition stock-picking panel; the first, "S1", is the
// strategy whose profit days 20105 answers. Every value follows from the
// market and the request, so answers repeat.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "testing/quote_market.h"

namespace orvex::testing {

namespace {

template <typename T>
void put(QByteArray& b, int offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

template <typename T>
T get(const QByteArray& b, int offset) {
  T v{};
  if (offset >= 0 && offset + int(sizeof v) <= b.size())
    std::memcpy(&v, b.constData() + offset, sizeof v);
  return v;
}

QByteArray textAt(const QByteArray& payload, int offset, int size) {
  if (payload.size() <= offset)
    return {};
  const char* at = payload.constData() + offset;
  return QByteArray(at, int(strnlen(at, size_t(std::min(size, payload.size() - offset)))));
}

void putText(QByteArray& b, int offset, const QByteArray& text, int size) {
  std::memcpy(b.data() + offset, text.constData(), size_t(std::min<int>(text.size(), size - 1)));
}

int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

struct OneKey {
  const char* group;
  const char* code;
  const char* name;
  int rising, falling, picked;
  double dayReturn;
};
// 0 picked, 0 falling and 90 % rising are among them on purpose.
const OneKey kOneKeys[] = {
    {"xt", "S1", "倒锤线", 9, 3, 12, 0.0123},
    {"xt", "yk71", "阳包阴", 4, 4, 8, -0.0075},
    {"xt", "yk72", "钳子底", 9, 1, 10, 0.0210},
    {"xt", "yk73", "红三兵", 5, 0, 5, 0.0031},
    {"xt", "yk74", "金针探底", 0, 0, 0, 0.0},
    {"xt", "yk75", "曙光初现", 3, 4, 7, -0.0042},
    {"xt", "yk76", "一阳三线", 6, 2, 9, 0.0088},
    {"ts", "yk77", "起涨首日", 7, 3, 10, 0.0152},
    {"ts", "yk78", "做交易", 2, 4, 6, -0.0110},
    {"ts", "yk79", "短线追涨", 8, 3, 11, 0.0065},
    {"bd", "yk80", "多空能量", 5, 5, 10, 0.0},
    {"bd", "yk81", "操盘BS点", 6, 1, 7, 0.0099},
    {"bd", "yk82", "暴涨启动", 3, 6, 9, -0.0201},
    {"qs", "yk83", "时机关注", 4, 2, 6, 0.0047},
    {"qs", "yk84", "五里三金", 7, 1, 8, 0.0133},
};
const char* pickTypeOf(const QByteArray& group) {
  return group == "xt" ? "形态" : group == "ts" ? "特色" : group == "bd" ? "波段" : "趋势";
}

QByteArray counted(const QByteArray& records, int size, bool pastBody) {
  QByteArray body(4, '\0');
  put<qint32>(body, 0, qint32(records.size() / size + (pastBody ? 3 : 0)));
  return body + records;
}

}  // namespace

QByteArray QuoteMarket::oneKeyStrategies(const QByteArray& payload) const {
  const QByteArray group = textAt(payload, 0, 64);
  const int asked = get<qint32>(payload, 64);
  const int date = asked > 0 ? asked : yyyymmdd(tradingDate);
  QByteArray records;
  for (const OneKey& k : kOneKeys) {
    if (group != k.group)
      continue;
    QByteArray r(152, '\0');
    putText(r, 0, k.code, 64);
    putText(r, 64, QByteArray(k.name), 32);
    putText(r, 96, QByteArray(pickTypeOf(group)), 32);
    put<double>(r, 128, k.dayReturn);
    put<qint32>(r, 136, k.rising);
    put<qint32>(r, 140, k.falling);
    put<qint32>(r, 144, k.picked);
    put<qint32>(r, 148, date);
    records += r;
  }
  return counted(records, 152, oneKeyCountsPastBody);
}

QByteArray QuoteMarket::oneKeyPicks(const QByteArray& payload) const {
  const QByteArray code = textAt(payload, 0, 64);
  const int date = get<qint32>(payload, 64);
  const int limit = std::clamp(get<qint32>(payload, 68), 0, 1000);
  QVector<MarketStock> ordinary;
  for (const MarketStock& s : stocks)
    if (!isServerIndex(s.setcode, s.code))
      ordinary.append(s);
  int index = -1, picked = 0;
  for (int i = 0; i < int(std::size(kOneKeys)); ++i)
    if (code == kOneKeys[i].code)
      index = i, picked = kOneKeys[i].picked;
  QByteArray records;
  if (index >= 0 && !ordinary.isEmpty()) {
    // Each strategy and date starts at a stock of its own.
    const int start = (index * 3 + std::max(date, 0) % 7) % ordinary.size();
    for (int i = 0; i < std::min({picked, limit, int(ordinary.size())}); ++i) {
      const MarketStock& s = ordinary[(start + i) % ordinary.size()];
      QByteArray r(33, '\0');
      r[0] = char(s.setcode);
      putText(r, 1, s.code, 32);
      records += r;
    }
  }
  return counted(records, 33, oneKeyCountsPastBody);
}

}  // namespace orvex::testing
