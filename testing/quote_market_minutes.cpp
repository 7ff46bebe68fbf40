// The loopback market's time-share answers: minutes of today and earlier
// days (1369), one past day (4068), lead values (1362) and call-auction
// records (10029).
#include "testing/quote_market.h"

#include <algorithm>
#include <cstring>

namespace orvex::testing {

namespace {

// Packs minute series, lead values and auction records for one requested stock. minutesAnswer and
// historyMinutes take their rows from dayMinutes and pass them through coded, which turns prices
// and averages into differences before codedMinutes writes them. leadNumbers takes its length from
// the same dayMinutes, so it has one value per minute of the trading day. An unknown stock yields
// a zero count, and a field beyond the payload reads as zero.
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

// The 5th of March 2024 becomes 20240305.
int dateNumber(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// Units of a price: 1/s with s = 10^d for d >= 3 decimals, else 100; from
// thousandths.
qint64 scaleOf(const MarketStock& s) {
  // Two decimals give 100, three give 1000 and four 10000; fewer than two still give 100.
  qint64 scale = 100;
  if (s.decimals >= 3)
    for (int i = 3; i <= s.decimals; ++i) scale *= 10;
  return scale;
}

// The minutes coded as the answers carry them: prices in 1/s from the
// previous one, averages in thousandths of 1/s from the previous average
// (the first from its price).
QByteArray coded(const MarketStock& s, const QVector<QuoteMarket::Minute>& minutes, bool timed) {
  const qint64 scale = scaleOf(s);
  const bool index = QuoteMarket::isServerIndex(s.setcode, s.code);
  QVector<CodedMinute> out;
  qint64 price = 0, average = 0;
  bool first = true;
  for (const QuoteMarket::Minute& m : minutes) {
    CodedMinute c;
    // Date, hour, minute, seconds and milliseconds side by side as decimal digits: 09:31 on
    // 20240305 is 20240305093100000.
    c.time = qint64(dateNumber(m.date)) * 1000000000LL + qint64(m.minute / 60) * 10000000LL + qint64(m.minute % 60) * 100000LL;
    // 10230 thousandths at scale 100 become 1023; the division drops anything finer than the
    // scale.
    const qint64 p = m.price * scale / 1000;
    const qint64 a = m.average * scale;  // thousandths of 1/s
    c.priceDelta = p - price;
    // At scale 100, a first minute with price and average 10000 codes as 1000 and 0. A second with
    // 10010 and 10005 codes as 1 and 500. The state must advance after each row, or later
    // differences lose their base.
    c.averageDelta = a - (first ? p * 1000 : average);
    c.volume = index ? m.volume / 100 : m.volume;
    c.amount = m.amount;
    price = p;
    average = a;
    first = false;
    out.append(c);
  }
  return codedMinutes(out, timed);
}

const MarketStock* stockOf(const QuoteMarket& market, const QByteArray& payload, int at) {
  // Checked before the code is touched: 2 bytes of market number and 32 of code must lie behind
  // the start.
  if (payload.size() < at + 34) return nullptr;
  const qint16 setcode = read<qint16>(payload, at);
  const QByteArray code(payload.constData() + at + 2, int(strnlen(payload.constData() + at + 2, 32)));
  return market.find(setcode, code);
}

}  // namespace

QVector<qint64> QuoteMarket::leadNumbers(const MarketStock& stock) const {
  const int n = dayMinutes(stock, tradingDate).size();
  const bool index = isServerIndex(stock.setcode, stock.code);
  QVector<qint64> out;
  // An index swings between -100000 and 100000 in steps of 10000, starting -100000, 60000. Other
  // stocks climb evenly: 100000, 100007, 100014.
  for (int k = 0; k < n; ++k) out.append(index ? qint64((k * 37 % 21) - 10) * 10000 : 100000 + 7 * k);
  return out;
}

QByteArray QuoteMarket::auctionRecords(const MarketStock& stock) const {
  const qint64 date = dateNumber(tradingDate);
  QByteArray out;
  for (int i = 0; i < 10; ++i) {
    // Ten records, one a minute from 09:15 to 09:24. Each is 36 bytes, four 8-byte fields and a
    // 4-byte one, which auctionAnswer divides by to get its count.
    out += bytesOf<qint64>(date * 1000000000LL + 9 * 10000000LL + qint64(15 + i) * 100000LL);
    out += bytesOf<double>(double(stock.lastClose + 10 * ((i % 3) - 1)) / 1000.0);
    out += bytesOf<double>(1000.0 * (i + 1));
    out += bytesOf<double>(500.0);
    out += bytesOf<qint32>(i % 3);
  }
  return out;
}

QByteArray QuoteMarket::minutesAnswer(const QByteArray& payload) const {
  const qint64 key = read<qint64>(payload, 0);
  // At least one day is always served, so a missing or zero field means today only.
  const int days = std::clamp(read<qint32>(payload, 8), 1, 10);
  const MarketStock* s = nullptr;
  // The request carries the stock's 64-bit key instead of market and code, so the list is searched
  // by key.
  for (const MarketStock& candidate : stocks)
    if (stockKey(candidate.setcode, candidate.code) == key) s = &candidate;
  // Zeros stand in for the close and the snapshot, so the header keeps its fields for an unknown
  // stock.
  if (!s) return bytesOf<qint16>(0) + bytesOf<double>(0) + QByteArray(1904, '\0');
  // The client decodes the days one by one, each from a zero price and its
  // first average from its price: each day is coded on its own.
  QVector<QDate> dates = earlierDays(days - 1);
  // Today goes last, after days - 1 earlier ones, which makes the number of days asked for.
  dates.append(tradingDate);
  int count = 0;
  QByteArray records;
  for (const QDate& d : dates) {
    const QVector<Minute> minutes = dayMinutes(*s, d);
    // One count covers all the days; only the times in the records show where a day begins.
    count += minutes.size();
    records += coded(*s, minutes, true);
  }
  return bytesOf<qint16>(qint16(count)) + bytesOf<double>(double(s->lastClose) / 1000.0) + snapshotRecord(*s) + records;
}

QByteArray QuoteMarket::historyMinutes(const QByteArray& payload) const {
  if (payload.size() < 37) return bytesOf<qint16>(0) + bytesOf<float>(0);
  const int date = read<qint32>(payload, 0);
  const qint8 setcode = qint8(payload.at(4));
  const QByteArray code(payload.constData() + 5, int(strnlen(payload.constData() + 5, 32)));
  const MarketStock* s = find(setcode, code);
  // 20240305 splits into 2024, 3 and 5. An impossible date such as 20240231 is invalid and gets no
  // minutes.
  const QDate day(date / 10000, date / 100 % 100, date % 100);
  const bool known = s && day.isValid() && day < tradingDate && day.dayOfWeek() <= 5;
  const QVector<Minute> minutes = known ? dayMinutes(*s, day) : QVector<Minute>();
  // A known stock on a day that is not served still gets its last close, with a count of zero.
  return bytesOf<qint16>(qint16(minutes.size())) + bytesOf<float>(s ? float(s->lastClose) / 1000.0f : 0.0f) +
         (s ? coded(*s, minutes, false) : QByteArray());
}

QByteArray QuoteMarket::leadAnswer(const QByteArray& payload) const {
  const MarketStock* s = stockOf(*this, payload, 0);
  const QVector<qint64> numbers = s ? leadNumbers(*s) : QVector<qint64>();
  CompactWriter w;
  for (qint64 n : numbers) w.number(n);
  return bytesOf<qint16>(qint16(numbers.size())) + w.data();
}

QByteArray QuoteMarket::auctionAnswer(const QByteArray& payload) const {
  const MarketStock* s = stockOf(*this, payload, 0);
  const QByteArray records = s ? auctionRecords(*s) : QByteArray();
  return bytesOf<qint32>(records.size() / 36) + records;
}

}  // namespace orvex::testing
