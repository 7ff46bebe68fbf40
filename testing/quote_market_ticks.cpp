// The loopback market's trades: the trade list's pages of today (4069) and
// of a past day (4070), and the Level-2 trade (1732) and order (10038)
// streams. Every trading minute holds two trades, at :10 and :40, at the
// minute's price, each half its volume; the Level-2 order stream places a
// buy and a sell per trade and cancels every fifth order.
#include "testing/quote_market.h"

#include <algorithm>
#include <cstring>

#include "testing/compact_coder.h"

namespace orvex::testing {

namespace {

template <typename T>
T read(const QByteArray& b, int offset) {
  T v{};
  if (offset >= 0 && offset + int(sizeof v) <= b.size()) std::memcpy(&v, b.constData() + offset, sizeof v);
  return v;
}

template <typename T>
QByteArray bytesOf(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}

QByteArray codeAt(const QByteArray& payload, int offset) {
  if (payload.size() <= offset) return QByteArray();
  return QByteArray(payload.constData() + offset, int(strnlen(payload.constData() + offset, 32)));
}

// The stored price of a trade list is in thousandths; the wire carries
// hundredths for fewer than three decimals.
qint64 wirePrice(const MarketStock& s, qint64 thousandths) { return s.decimals < 3 ? thousandths / 10 : thousandths; }

QByteArray codedPage(const MarketStock& s, const QVector<QuoteMarket::Trade>& trades, int start, int count) {
  const int end = std::max(0, int(trades.size()) - std::max(0, start));
  const int from = std::max(0, end - std::max(0, count));
  QVector<CodedTick> out;
  qint64 base = 0;
  for (int i = from; i < end; ++i) {
    const QuoteMarket::Trade& t = trades[i];
    CodedTick c;
    c.minute = qint16(t.minute);
    c.milSec = qint16(t.second * 1000);
    c.priceDelta = wirePrice(s, t.price) - base;
    base = wirePrice(s, t.price);
    c.volume = t.volume;
    c.flags = quint16(t.flag);
    out << c;
  }
  return bytesOf<qint16>(qint16(out.size())) + codedTicks(out, false);
}

int dateNumber(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

}  // namespace

QVector<QuoteMarket::Trade> QuoteMarket::dayTrades(const MarketStock& stock, const QDate& date) const {
  QVector<Trade> out;
  qint64 last = stock.lastClose;
  for (const Minute& m : dayMinutes(stock, date)) {
    for (int second : {10, 40}) {
      Trade t;
      t.minute = m.minute - 1;  // minutes are labelled by their end
      t.second = second;
      t.price = m.price;
      t.volume = std::max<qint64>(1, m.volume / 2);
      t.flag = m.price > last ? 0 : m.price < last ? 1 : 2;
      last = m.price;
      out << t;
    }
  }
  return out;
}

QByteArray QuoteMarket::tickPage(const QByteArray& payload) const {
  const MarketStock* s = find(read<qint16>(payload, 0), codeAt(payload, 2));
  if (!s) return bytesOf<qint16>(0);
  return codedPage(*s, dayTrades(*s, tradingDate), read<qint16>(payload, 34), read<qint16>(payload, 36));
}

QByteArray QuoteMarket::pastTickPage(const QByteArray& payload) const {
  const int date = read<qint32>(payload, 0);
  const MarketStock* s = find(read<qint16>(payload, 4), codeAt(payload, 6));
  const QDate day(date / 10000, date / 100 % 100, date % 100);
  if (!s || !day.isValid() || day >= tradingDate || day.dayOfWeek() > 5)
    return bytesOf<qint16>(0) + bytesOf<float>(0);
  const QVector<Trade> trades = dayTrades(*s, day);
  return codedPage(*s, trades, read<qint16>(payload, 38), read<qint16>(payload, 40)).insert(
      2, bytesOf<float>(float(s->lastClose) / 1000.0f));
}

QByteArray QuoteMarket::levelTwoTrades(const QByteArray& payload) const {
  const MarketStock* s = find(read<qint16>(payload, 0), codeAt(payload, 2));
  const int start = std::max(0, read<qint32>(payload, 34));
  const QVector<Trade> trades = s ? dayTrades(*s, tradingDate) : QVector<Trade>();
  const int end = std::min<int>(trades.size(), start + 50000);
  QByteArray records;
  for (int i = start; i < end; ++i) {
    const Trade& t = trades[i];
    const qint64 time = qint64(dateNumber(tradingDate)) * 1000000000 + (t.minute / 60) * 10000000LL +
                        (t.minute % 60) * 100000LL + t.second * 1000LL;
    records += bytesOf<qint64>(time) + bytesOf<double>(t.price / 1000.0) + bytesOf<double>(double(t.volume)) +
               bytesOf<double>(0) + bytesOf<double>(0) + bytesOf<qint8>(qint8(t.flag));
  }
  return bytesOf<qint32>(std::max(0, end - start)) + records;
}

QByteArray QuoteMarket::levelTwoOrders(const QByteArray& payload) const {
  const MarketStock* s = find(read<qint16>(payload, 0), codeAt(payload, 2));
  const int start = std::max(0, read<qint32>(payload, 34));
  const QVector<Trade> trades = s ? dayTrades(*s, tradingDate) : QVector<Trade>();
  const int total = int(trades.size()) * 2;
  const int end = std::min(total, start + 50000);
  QByteArray records;
  for (int i = start; i < end; ++i) {
    const Trade& t = trades[i / 2];
    const qint64 time = qint64(dateNumber(tradingDate)) * 1000000000 + (t.minute / 60) * 10000000LL +
                        (t.minute % 60) * 100000LL + (t.second - 1) * 1000LL + i % 2 * 500;
    records += QByteArray(8, '\0') + bytesOf<qint64>(time) + bytesOf<double>(t.price / 1000.0) +
               bytesOf<double>(double(std::max<qint64>(1, t.volume / 100))) + QByteArray(1, i % 2 ? 'S' : 'B') +
               QByteArray(1, i % 5 == 4 ? 'D' : 'A');
  }
  return bytesOf<qint32>(std::max(0, end - start)) + records;
}

}  // namespace orvex::testing
