// The loopback market's strategy-centre service: the strategy list
// (20100), a strategy's profit series against the CSI 300 (20101) and its
// success statistics (20102), the short-term stock pool (20107) and a
// strategy's holdings (20111 today's changes, 20112 current positions,
// 20113 best stocks), and the one-key service's strategy lists (20104) and
// picks (20106). Records are packed as the client reads them; every
// value follows from the market, so answers repeat.
#include <algorithm>
#include <cstring>

#include "testing/quote_market.h"

namespace orvex::testing {

namespace {

// Answers the strategy-centre and one-key requests from two constant tables and the market's
// ordinary stocks. A request handler reads its id with idOf, fills zeroed fixed-size records
// through put and putText, and mostly hands them to counted, which sets the count in front.
// oneKeyPickStocks feeds both the one-key list and the picks, so the announced number and the
// stocks delivered agree. Only countIndexBreadth changes the market; the other members are const.
template <typename T>
void put(QByteArray& b, int offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

// The id ends at the first zero byte or after 64 bytes, whichever comes first, so a full field
// needs no terminator. An empty payload gives an empty id.
QByteArray idOf(const QByteArray& payload) {
  return QByteArray(payload.constData(), int(strnlen(payload.constData(), size_t(std::min(64, int(payload.size()))))));
}

void putText(QByteArray& b, int offset, const QByteArray& text, int size) {
  // Copies no more than size - 1 bytes. The closing zero is not written here but left over from
  // the zeroed record, so the buffer has to be zero-filled beforehand.
  std::memcpy(b.data() + offset, text.constData(), size_t(std::min<int>(text.size(), size - 1)));
}

int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// A count and records, the count raised past the body when asked.
QByteArray counted(const QByteArray& records, int size, bool pastBody) {
  QByteArray body(4, '\0');
  // The size must be the exact record length, as the count is a division. With pastBody set, two
  // records are announced as five while the body still holds two.
  put<qint32>(body, 0, qint32(records.size() / size + (pastBody ? 3 : 0)));
  return body + records;
}

// The 33-byte stock field shared by pool, holdings and picks: one market byte, then the code
// padded with zeros to 32.
QByteArray tagCodeOf(const MarketStock& s) {
  QByteArray r(33, '\0');
  r[0] = char(s.setcode);
  putText(r, 1, s.code, 32);
  return r;
}

struct Strategy {
  const char* id;
  const char* name;
  double stopProfit, stopLoss, rise, today, success;
  int pickCount;
};
// S4 has no picks, which makes strategyCentreList send 0 in place of a date. A zero stop stands
// beside a real one in S2 and S3.
const Strategy kStrategies[] = {
    {"S1", "稳健增长", 0.10, 0.05, 0.352, 0.0123, 0.62, 12},
    {"S2", "趋势突破", 0.0, 0.08, -0.041, -0.0075, 0.48, 8},
    {"S3", "价值回归", 0.15, 0.0, 0.118, 0.0031, 0.55, 5},
    {"S4", "量价共振", 0.08, 0.04, 0.0, 0.0, 0.0, 0},
    {"S5", "龙头追踪", 0.20, 0.10, 0.275, 0.021, 0.71, 20},
};

// Only these two ids get profits, success figures and holdings. Any other id gets an empty or
// zeroed answer, not an error.
bool hasHistory(const QByteArray& id) { return id == "S1" || id == "S2"; }

// The market's ordinary stocks (no index), in list order.
QVector<MarketStock> ordinaryStocks(const QuoteMarket& m) {
  QVector<MarketStock> out;
  for (const MarketStock& s : m.stocks)
    if (!QuoteMarket::isServerIndex(s.setcode, s.code)) out.append(s);
  return out;
}

}  // namespace

// The counts are stored, so they reflect the stocks and prices at the time of the call. After
// either changes it has to run again.
void QuoteMarket::countIndexBreadth() {
  for (const MarketStock& index : stocks) {
    if (!isServerIndex(index.setcode, index.code)) continue;
    int rising = 0, falling = 0;
    // ChiNext's index counts ChiNext stocks only.
    const bool chiNext = index.setcode == 0 && index.code == "399006";
    for (const MarketStock& s : ordinaryStocks(*this)) {
      // An index counts the stocks of its own market number, and the indices themselves are
      // already left out.
      if (s.setcode != index.setcode || (chiNext && !s.code.startsWith("30"))) continue;
      const qint64 now = todayFigures(s).now;
      // A comparison adds 0 or 1. A stock still at its last close counts as neither, so the two
      // numbers need not add up to all stocks.
      rising += now > s.lastClose;
      falling += now < s.lastClose;
    }
    indexBreadth[stockKey(index.setcode, index.code)] = {rising, falling};
  }
}

QByteArray QuoteMarket::strategyCentreList(const QByteArray&) const {
  QByteArray records;
  for (const Strategy& s : kStrategies) {
    // Two texts, five doubles and two 4-byte integers: 96 + 40 + 8 = 144.
    QByteArray r(144, '\0');
    putText(r, 0, s.id, 64);
    putText(r, 64, QByteArray(s.name), 32);
    put<double>(r, 96, s.stopProfit);
    put<double>(r, 104, s.stopLoss);
    put<double>(r, 112, s.rise);
    put<double>(r, 120, s.today);
    put<double>(r, 128, s.success);
    put<qint32>(r, 136, s.pickCount ? yyyymmdd(tradingDate) : 0);
    put<qint32>(r, 140, s.pickCount);
    records += r;
  }
  return counted(records, 144, strategyCountsPastBody);
}

QByteArray QuoteMarket::strategyCentreProfits(const QByteArray& payload) const {
  const QByteArray id = idOf(payload);
  QByteArray records;
  if (hasHistory(id)) {
    const QVector<QDate> days = earlierDays(strategyProfitDays);
    // S1 climbs and S2 falls while the second series is the same for both. On the day with i = 4,
    // S1 has 0.042, S2 -0.038 and the second series 0.016.
    const double sign = id == "S1" ? 1 : -1;
    for (int i = 0; i < days.size(); ++i) {
      QByteArray r(20, '\0');
      put<qint32>(r, 0, yyyymmdd(days[i]));
      put<double>(r, 4, sign * 0.01 * i + 0.002 * (i % 3));
      put<double>(r, 12, 0.004 * i - 0.003 * (i % 4));
      records += r;
    }
  }
  return counted(records, 20, strategyCountsPastBody);
}

QByteArray QuoteMarket::strategyCentreSuccess(const QByteArray& payload) const {
  // Always four entries of 20 bytes without a count in front, so an id without history is
  // recognised only by its zeros.
  QByteArray body(80, '\0');
  if (!hasHistory(idOf(payload))) return body;
  // The number of days in each entry; the third entry carries 37, 0.08 and 0.61.
  const int days[] = {3, 21, 37, 55};
  for (int h = 0; h < 4; ++h) {
    put<qint32>(body, 20 * h, days[h]);
    put<double>(body, 20 * h + 4, 0.02 + 0.03 * h);
    put<double>(body, 20 * h + 12, 0.45 + 0.08 * h);
  }
  return body;
}

QByteArray QuoteMarket::strategyPool(const QByteArray&) const {
  // This local list hides the member of the same name, which keeps indices out of the pools.
  const QVector<MarketStock> stocks = ordinaryStocks(*this);
  const char* names[] = {"强势股池", "潜力股池", "观察股池"};
  QByteArray heads, records;
  int next = 0;
  for (int k = 0; k < 3; ++k) {
    // The pools want 2, 3 and 4 stocks, and next runs on across them, so no list position is used
    // twice. Six ordinary stocks give pools of 2, 3 and 1.
    const int n = std::min<int>(k + 2, stocks.size() - next);
    QByteArray h(100, '\0');
    putText(h, 0, "pool" + QByteArray::number(k + 1), 64);
    putText(h, 64, QByteArray(names[k]), 32);
    // Only the last pool's count is raised, because the records are divided by these counts and an
    // earlier excess would shift every later pool.
    put<qint32>(h, 96, n + (strategyCountsPastBody && k == 2 ? 3 : 0));
    heads += h;
    for (int i = 0; i < n; ++i, ++next) {
      const MarketStock& s = stocks[next];
      QByteArray r(65, '\0');
      r.replace(0, 33, tagCodeOf(s));
      // Date digits followed by 09:30:00.000.
      put<qint64>(r, 33, qint64(yyyymmdd(tradingDate)) * 1000000000LL + 93000000LL);
      put<double>(r, 41, double(s.lastClose) / 1000.0);
      put<double>(r, 49, 0.01 * (i + 1));
      put<double>(r, 57, 0.02 * (k + 1));
      records += r;
    }
  }
  QByteArray body(4, '\0');
  put<qint32>(body, 0, 3);
  // All heads come before all records, and the records follow in head order.
  return body + heads + records;
}

QByteArray QuoteMarket::strategyHoldings(int type, const QByteArray& payload) const {
  const QByteArray id = idOf(payload);
  const QVector<MarketStock> stocks = ordinaryStocks(*this);
  // After the 33-byte stock come one byte and four 8-byte fields for 20111, five such fields for
  // 20112 and six otherwise. Any type other than the first two takes the last layout, here and in
  // the branches below.
  const int size = type == 20111 ? 66 : type == 20112 ? 73 : 81;
  // S1 holds the first stocks, S2 the last ones.
  const int n = hasHistory(id) ? std::min<int>(4, stocks.size()) : 0;
  const qint64 day = qint64(yyyymmdd(tradingDate)) * 1000000000LL;
  // A QuoteTime at the open of the trading day `back` trading days before.
  auto before = [this](int back) { return qint64(yyyymmdd(earlierDays(back).first())) * 1000000000LL + 93000000LL; };
  QByteArray records;
  for (int i = 0; i < n; ++i) {
    // S2 walks back from the end of the list. With fewer than eight ordinary stocks the two
    // strategies share some.
    const MarketStock& s = id == "S1" ? stocks[i] : stocks[stocks.size() - 1 - i];
    const double close = double(s.lastClose) / 1000.0;
    QByteArray r(size, '\0');
    r.replace(0, 33, tagCodeOf(s));
    if (type == 20111) {
      r[33] = char(i % 2 == 0 ? 1 : 0);
      put<qint64>(r, 34, day + (93000 + i * 100) * 1000LL);  // 09:30:00, 09:31:00, ...
      put<double>(r, 42, close);
      // The second holding alone has a zero here; the others have a price 2 % above the close.
      put<double>(r, 50, i == 1 ? 0.0 : close * 1.02);
      put<double>(r, 58, close * 0.98);
    } else if (type == 20112) {
      // Each holding is one trading day older than the one before it.
      put<qint64>(r, 33, before(i + 1));
      put<double>(r, 41, close);
      // The price lies 1 %, 2 % and 3 % below the close for the first three, and the fourth has
      // none.
      put<double>(r, 49, i == 3 ? 0.0 : close * (1 - 0.01 * (i + 1)));
      put<double>(r, 57, close * 1.05);
      put<double>(r, 65, close * 0.95);
    } else {
      put<qint64>(r, 33, before(20));
      put<double>(r, 41, close * 0.8);
      put<qint64>(r, 49, before(2));
      put<double>(r, 57, close * 1.1);
      // For the first stock this matches the two prices above: 1.1 / 0.8 - 1 = 0.375. Later ones
      // drop by 0.05 each, although their prices keep the same ratio.
      put<double>(r, 65, 0.375 - 0.05 * i);
      put<double>(r, 73, 0.42 - 0.05 * i);
    }
    records += r;
  }
  return counted(records, size, strategyCountsPastBody);
}

namespace {

struct OneKeyGroup {
  const char* code;
  const char* pickType;
  QVector<const char*> names;
};
// Group and place in this table determine both the code and the picks of a strategy, so moving a
// name changes its answers.
const OneKeyGroup kOneKeyGroups[] = {
    {"xt", "形态", {"倒锤线", "阳包阴", "钳子底", "红三兵", "金针探底", "曙光初现", "一阳三线"}},
    {"ts", "特色", {"起涨首日", "做交易", "短线追涨"}},
    {"bd", "波段", {"多空能量", "操盘BS点", "暴涨启动"}},
    {"qs", "趋势", {"时机关注", "五里三金"}},
};

// The place counts from zero but the code from one: the second entry of the first group is xt2,
// the first of the second group ts1.
QByteArray oneKeyCode(int group, int place) {
  if (group == 0 && place == 0) return "S1";
  return QByteArray(kOneKeyGroups[group].code) + QByteArray::number(place + 1);
}

}  // namespace

QByteArray QuoteMarket::oneKeyStrategies(const QByteArray& payload) const {
  const QByteArray group = idOf(payload);
  QByteArray records;
  for (int g = 0; g < 4; ++g) {
    if (group != kOneKeyGroups[g].code) continue;
    for (int i = 0; i < kOneKeyGroups[g].names.size(); ++i) {
      const QByteArray code = oneKeyCode(g, i);
      QByteArray r(152, '\0');
      putText(r, 0, code, 64);
      putText(r, 64, QByteArray(kOneKeyGroups[g].names[i]), 32);
      putText(r, 96, QByteArray(kOneKeyGroups[g].pickType), 32);
      // Asks the method that serves the picks instead of keeping a number of its own.
      const int picked = oneKeyPickStocks(code).size();
      // The sign alternates: 0.001, -0.002, 0.003.
      put<double>(r, 128, 0.001 * (i + 1) * (i % 2 ? -1 : 1));
      // The odd stock goes to the first half, so the two always add up to the picks: 3 splits into
      // 2 and 1.
      put<qint32>(r, 136, (picked + 1) / 2);
      put<qint32>(r, 140, picked / 2);
      put<qint32>(r, 144, picked);
      put<qint32>(r, 148, yyyymmdd(tradingDate));
      records += r;
    }
  }
  return counted(records, 152, strategyCountsPastBody);
}

QVector<MarketStock> QuoteMarket::oneKeyPickStocks(const QByteArray& code) const {
  bool known = false;
  // No group has more than seven names, so group * 7 + place is different for each strategy.
  int seed = 0;
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < kOneKeyGroups[g].names.size(); ++i)
      if (oneKeyCode(g, i) == code) known = true, seed = g * 7 + i;
  QVector<MarketStock> out;
  const QVector<MarketStock> stocks = ordinaryStocks(*this);
  // The test for an empty list also protects the remainder below from a zero divisor.
  if (!known || stocks.isEmpty()) return out;
  // Two to four stocks, spread over the list.
  const int n = 2 + seed % 3;
  // For ts2 the seed is 8, which gives 4 stocks; in a list of ten they stand at positions 0, 7, 4
  // and 1.
  for (int k = 0; k < n; ++k) out.append(stocks[(seed * 5 + k * 7) % stocks.size()]);
  return out;
}

QByteArray QuoteMarket::oneKeyPick(const QByteArray& payload) const {
  QByteArray records;
  // An unknown code yields no records.
  for (const MarketStock& s : oneKeyPickStocks(idOf(payload))) records += tagCodeOf(s);
  return counted(records, 33, strategyCountsPastBody);
}

}  // namespace orvex::testing
