// The loopback market's Level-2 depth: the full-depth book (1730), the
// order queue at a price (1735) and the best-level queues of Shanghai
// snapshots, all from one rule so that the three agree.
#include "testing/quote_market.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvex::testing {

namespace {

// Every depth answer grows out of queueVolumes, which derives the orders waiting at a level from
// the side, the level and the last two digits of the stock code. bookSide adds those orders up
// into priced levels around nowPrice. fullDepthBook, orderQueue and putBestQueues only pack the
// results. No method here stores anything, so a level's total in the book always matches the queue
// listed for it. serveDepth ties the first two to their request numbers.
constexpr int kMostLevels = 1000;
constexpr int kSnapshotQueue = 50;

// A field that reaches past the payload reads as zero, so a short request is answered rather than
// refused.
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

template <typename T>
void put(QByteArray& b, int offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

// Prices are whole thousandths, so 10 is a tick of 0.01 and 1 a tick of 0.001.
qint64 tickOf(const MarketStock& s) { return s.decimals >= 3 ? 1 : 10; }

const MarketStock* stockOf(const QuoteMarket& m, const QByteArray& payload) {
  // Two bytes of market number and 32 of code; strnlen copes with a code that fills its field
  // without a zero.
  if (payload.size() < 34) return nullptr;
  return m.find(read<qint16>(payload, 0), QByteArray(payload.constData() + 2, int(strnlen(payload.constData() + 2, 32))));
}

}  // namespace

QVector<qint64> QuoteMarket::queueVolumes(const MarketStock& stock, bool bid, int level) const {
  // Gives 3 to 62 orders. For a code ending in 00, the best bid has 3 + 2 = 5 orders of 200, 500,
  // 800, 200 and 500.
  const int n = 3 + (level * 7 + (bid ? 2 : 5) + int(stock.code.right(2).toInt())) % 60;
  QVector<qint64> out;
  for (int k = 0; k < n; ++k)
    out << 100 * ((k * 3 + level + (bid ? 1 : 4)) % 9 + 1);
  return out;
}

QVector<QuoteMarket::BookLevel> QuoteMarket::bookSide(const MarketStock& stock, bool bid) const {
  QVector<BookLevel> out;
  const qint64 now = nowPrice(stock);
  const qint64 tick = tickOf(stock);
  const int depth = std::clamp(bookDepth, 0, kMostLevels);
  for (int i = 0; i < depth; ++i) {
    BookLevel l;
    // Asks start at the current price and bids one tick below: 10000 with tick 10 gives bids 9990,
    // 9980 and asks 10000, 10010.
    l.price = bid ? now - tick * (i + 1) : now + tick * i;
    if (l.price <= 0) break;
    const QVector<qint64> queue = queueVolumes(stock, bid, i);
    l.orders = queue.size();
    for (qint64 v : queue) l.volume += v;
    out << l;
  }
  return out;
}

QByteArray QuoteMarket::fullDepthBook(const QByteArray& payload) const {
  const MarketStock* s = stockOf(*this, payload);
  const QVector<BookLevel> bids = s ? bookSide(*s, true) : QVector<BookLevel>();
  const QVector<BookLevel> asks = s ? bookSide(*s, false) : QVector<BookLevel>();
  QByteArray out = bytesOf<qint32>(bids.size()) + bytesOf<qint32>(asks.size());
  for (const QVector<BookLevel>* side : {&bids, &asks})
    for (const BookLevel& l : *side)
      out += bytesOf<double>(double(l.price) / 1000.0) + bytesOf<double>(double(l.volume)) + bytesOf<qint32>(l.orders);
  return out;
}

QByteArray QuoteMarket::orderQueue(const QByteArray& payload) const {
  const MarketStock* s = stockOf(*this, payload);
  const double price = read<double>(payload, 34);
  const bool bid = read<qint32>(payload, 42) == 0;
  QVector<qint64> queue;
  if (s) {
    const QVector<BookLevel> side = bookSide(*s, bid);
    // Compared as rounded thousandths, since a double such as 10.01 is inexact. A price outside
    // the book leaves the queue empty.
    for (int i = 0; i < side.size(); ++i)
      if (std::llround(price * 1000) == side[i].price) queue = queueVolumes(*s, bid, i);
  }
  QByteArray out = bytesOf<qint32>(queue.size());
  for (int k = 0; k < queue.size(); ++k) out += bytesOf<double>(double(queue[k])) + bytesOf<qint32>(k % 3);
  return out;
}

void QuoteMarket::putBestQueues(QByteArray& r, const MarketStock& s) const {
  // Offsets of the snapshot: order count, queue length, 50 queue entries.
  const int at[2] = {592, 1200};
  for (int side = 0; side < 2; ++side) {
    const QVector<qint64> queue = queueVolumes(s, side == 0, 0);
    const int n = std::min<int>(queue.size(), kSnapshotQueue);
    // The full order count is kept even when only 50 entries fit: 55 orders are written as 55,
    // then 50.
    put<qint32>(r, at[side], qint32(queue.size()));
    put<qint32>(r, at[side] + 4, qint32(n));
    for (int k = 0; k < n; ++k) {
      put<double>(r, at[side] + 8 + 12 * k, double(queue[k]));
      put<qint32>(r, at[side] + 16 + 12 * k, k % 3);
    }
  }
}

void serveDepth(LoopbackQuoteServer& server, const MarketSource& source) {
  // The source is called for each request, so the answer comes from the market it returns at that
  // moment.
  server.onRequest(1730, [source](const QuoteRequestFrame& r) {
    return QList<QuoteAnswerFrame>{answerTo(r, source()->fullDepthBook(r.payload))};
  });
  server.onRequest(1735, [source](const QuoteRequestFrame& r) {
    return QList<QuoteAnswerFrame>{answerTo(r, source()->orderQueue(r.payload))};
  });
}

}  // namespace orvex::testing
