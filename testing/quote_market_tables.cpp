// The loopback market's price-volume tables: today's (1365, behind the
// stock's compact snapshot) and a past day's (4024, behind its last close),
// both built from the day's trades; and the snapshot mover's form that
// sets the cumulative inside and outside volumes.
#include "testing/quote_market.h"

#include <algorithm>
#include <cstring>

#include "testing/bytes_at.h"
#include "testing/compact_coder.h"

namespace orvex::testing {

namespace {

template <typename T>
QByteArray bytesOf(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}

QByteArray codeAt(const QByteArray& payload, int offset, int size) {
  if (payload.size() <= offset) return QByteArray();
  return QByteArray(payload.constData() + offset, int(strnlen(payload.constData() + offset, size_t(size))));
}

// Rows as the answers carry them: each price in wire units (hundredths
// below three decimals, else 1/10^d) from the one before.
QByteArray codedRows(const MarketStock& s, const QVector<QuoteMarket::PriceRow>& rows) {
  CompactWriter w;
  qint64 base = 0;
  for (const QuoteMarket::PriceRow& r : rows) {
    const qint64 wire = s.decimals < 3 ? r.price / 10 : r.price;
    w.number(wire - base).number(r.volume).number(r.inside).number(r.outside);
    base = wire;
  }
  return w.data();
}

}  // namespace

QVector<QuoteMarket::PriceRow> QuoteMarket::priceRows(const MarketStock& stock, const QDate& date) const {
  QVector<PriceRow> rows;
  for (const Trade& t : dayTrades(stock, date)) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](const PriceRow& r) { return r.price == t.price; });
    if (row == rows.end()) {
      rows.append(PriceRow{t.price, 0, 0, 0});
      row = rows.end() - 1;
    }
    row->volume += t.volume;
    const qint64 inside = t.flag == 1 ? t.volume : t.flag == 0 ? 0 : t.volume / 2;
    row->inside += inside;
    row->outside += t.volume - inside;
  }
  return rows;
}

QByteArray QuoteMarket::priceTable(const QByteArray& payload) const {
  const MarketStock* s = find(bytesAt<qint16>(payload, 0), codeAt(payload, 2, 32));
  if (!s) return bytesOf<qint16>(0);
  const QVector<PriceRow> rows = priceRows(*s, tradingDate);
  // The snapshot's tick count and sides are the trades' and the rows' sums.
  const CodedSnapshot c = codedSnapshotOf(*s);
  return bytesOf<qint16>(qint16(rows.size())) + codedSnapshot(c) + codedRows(*s, rows);
}

QByteArray QuoteMarket::pastPriceTable(const QByteArray& payload) const {
  const int date = bytesAt<qint32>(payload, 0);
  const MarketStock* s = find(bytesAt<qint16>(payload, 4), codeAt(payload, 6, 6));
  const QDate day(date / 10000, date / 100 % 100, date % 100);
  if (!s || !day.isValid() || day >= tradingDate || day.dayOfWeek() > 5)
    return bytesOf<qint16>(0) + bytesOf<float>(0);
  const QVector<PriceRow> rows = priceRows(*s, day);
  return bytesOf<qint16>(qint16(rows.size())) + bytesOf<float>(float(s->lastClose) / 1000.0f) + codedRows(*s, rows);
}

QByteArray SnapshotMover::moveSides(qint64 price, qint64 inside, qint64 outside, const QTime& clock) {
  const double in = double(inside), out = double(outside);
  std::memcpy(record_.data() + 184, &in, sizeof in);
  std::memcpy(record_.data() + 192, &out, sizeof out);
  return move(price, 0, clock);
}

}  // namespace orvex::testing
