// The loopback market's domains, money-flow values and strategy indicators
// (1733): the stocks of a market domain or a block, with a deterministic
// money-flow value and ability scores per stock.
#include "testing/quote_market.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

namespace orvex::testing {

namespace {

// Turns a domain number into a list of stocks and gives each stock repeatable figures.
// domainStocks selects either blocks, parsed again from blockXml on every call, or stocks by
// market and code prefix. strategyIndicators cuts a page out of that list, while rankings sorts it
// nine times by rankingValue. The invented figures come from spread, seeded with the stock key, so
// nothing has to be remembered between requests.
constexpr int kSnapshot = 1904;
// 33 bytes of stock plus three doubles: 33 + 24 = 57. The record count is derived by dividing by
// this, so it must follow the layout built in strategyIndicators.
constexpr int kIndicatorRecord = 57;

template <typename T>
T read(const QByteArray& b, int offset) {
  T v{};
  if (offset >= 0 && offset + int(sizeof v) <= b.size()) std::memcpy(&v, b.constData() + offset, sizeof v);
  return v;
}

// A deterministic spread of a seed over 0 .. range - 1.
int spread(quint32 seed, int range) {
  // Unsigned arithmetic wraps, so overflow is harmless and the remainder cannot be negative. The
  // range must be above zero because it is the divisor.
  quint32 x = seed * 2654435761u + 0x9e3779b9u;
  x ^= x >> 15;
  x *= 0x85ebca6bu;
  x ^= x >> 13;
  return int(x % quint32(range));
}

template <typename T>
QByteArray bytesOf(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}

// Domains overlap: a code starting with 30 in market 0 belongs to 2, 6 and 13 alike. An unknown
// number matches no stock.
bool inDomain(const MarketStock& s, qint16 domain) {
  const bool shanghaiA = s.setcode == 1 && (s.code.startsWith("60") || s.code.startsWith("68"));
  const bool chiNext = s.setcode == 0 && s.code.startsWith("30");
  const bool shenzhenA = s.setcode == 0 && (s.code.startsWith("00") || chiNext);
  switch (domain) {
    case 0:
      return shanghaiA;
    case 2:
      return shenzhenA;
    case 6:
      return shanghaiA || shenzhenA;
    case 13:
      return chiNext;
    default:
      return false;
  }
}

// A "SH600000"-style member tag or block setcode: the market number.
qint16 marketOf(const QStringRef& id) { return id.startsWith(QLatin1String("SH")) ? 1 : 0; }

QVector<MarketStock> window(const QVector<MarketStock>& all, int start, int count) {
  // mid() shortens a page that runs over the end, so start 8 and count 5 over ten stocks gives
  // two. It takes a count of -1 as everything to the end, hence the test on count.
  if (start < 0 || count <= 0 || start >= all.size()) return {};
  return all.mid(start, count);
}

}  // namespace

QVector<QuoteMarket::Block> QuoteMarket::blocks() const {
  QVector<Block> out;
  QXmlStreamReader xml(blockXml);
  int category = 0;
  // One running number per category, in document order. Domain numbers address blocks by this
  // index, so reordering the XML changes which block a domain means.
  QVector<int> counts(4, 0);
  while (!xml.atEnd()) {
    // False also marks the end of an enclosing element, so the loop carries on to the next one.
    // atEnd() turns true on a parse error too, which keeps malformed XML from looping forever.
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == QLatin1String("bigblock")) {
      const QStringRef code = xml.attributes().value("code");
      category = code == QLatin1String("HYBK") ? 1 : code == QLatin1String("DYBK") ? 2
                 : code == QLatin1String("CONCEPT") ? 3 : 0;
    } else if (xml.name() == QLatin1String("block")) {
      Block b;
      b.category = category;
      b.setcode = marketOf(xml.attributes().value("setcode"));
      b.code = xml.attributes().value("code").toLatin1();
      b.index = category > 0 ? counts[category]++ : -1;
      while (xml.readNextStartElement()) {
        // The tag name itself is the member: SH600000 becomes market 1 and code 600000.
        b.members.append({marketOf(xml.name()), xml.name().mid(2).toLatin1()});
        // Moves to the member's end tag; without it the next read would stop there and end the
        // member list after one entry.
        xml.skipCurrentElement();
      }
      out.append(b);
    }
  }
  return out;
}

QVector<MarketStock> QuoteMarket::domainStocks(qint16 domain) const {
  QVector<MarketStock> out;
  auto add = [&](qint16 setcode, const QByteArray& code) {
    // Codes the market does not hold are dropped silently, so a list can be shorter than its
    // block.
    if (const MarketStock* s = find(setcode, code)) out.append(*s);
  };
  const QVector<Block> all = blocks();
  // These domains list the blocks' own codes as stocks, not the members of the blocks.
  if (domain >= 30 && domain <= 33) {
    // 30 every block of the three lists, 31 area, 32 industry, 33 concept.
    const int wanted[] = {-1, 2, 1, 3};
    for (const Block& b : all)
      if (b.category > 0 && (domain == 30 || b.category == wanted[domain - 30])) add(b.setcode, b.code);
    return out;
  }
  if (domain >= 100 && domain <= 1300) {
    // 100 to 199 are areas, 200 to 299 industries and 300 upwards concepts: 305 is the concept
    // block with index 5.
    const int category = domain >= 300 ? 3 : domain >= 200 ? 1 : 2;
    const int index = domain - (domain >= 300 ? 300 : domain >= 200 ? 200 : 100);
    for (const Block& b : all)
      if (b.category == category && b.index == index)
        for (const auto& [setcode, code] : b.members) add(setcode, code);
    return out;
  }
  for (const MarketStock& s : stocks)
    if (inDomain(s, domain)) out.append(s);
  return out;
}

double QuoteMarket::moneyFlow(const MarketStock& stock) const {
  // Spread gives 0 to 2000, so the flow runs from -10 million to 10 million in steps of 10000.
  return double(spread(quint32(stockKey(stock.setcode, stock.code)) ^ 0x13300133u, 2001) - 1000) * 10000.0;
}

double QuoteMarket::indicatorValue(const MarketStock& stock, qint16 column) const {
  const double now = double(nowPrice(stock));
  // Column 14 is the change in percent: 10500 against a close of 10000 gives 5. A zero close gives
  // 0 instead of a division by zero.
  if (column == 14) return stock.lastClose ? (now / double(stock.lastClose) - 1) * 100 : 0;
  const quint32 seed = quint32(stockKey(stock.setcode, stock.code)) ^ quint32(column) * 40503u;
  // The first draw gives about one stock in eight the value -1; the second, from the next seed,
  // scores the rest from 0 to 100.
  return spread(seed, 8) == 0 ? -1.0 : double(spread(seed + 1, 101));
}

// 1733: 2 bytes, i16 n, n 57-byte records (stock, value, price, change).
QByteArray QuoteMarket::strategyIndicators(const QByteArray& payload) const {
  const qint16 domain = read<qint16>(payload, 0);
  const qint16 column = read<qint16>(payload, 2);
  const QVector<MarketStock> shown = window(domainStocks(domain), read<qint16>(payload, 4), read<qint16>(payload, 6));
  QByteArray records;
  for (const MarketStock& s : shown) {
    QByteArray r(33, '\0');
    r[0] = char(s.setcode);
    // At most 31 bytes are copied into the 32-byte field, so a zero always ends the code.
    std::memcpy(r.data() + 1, s.code.constData(), size_t(std::min(s.code.size(), 31)));
    r += bytesOf<double>(indicatorValue(s, column));
    r += bytesOf<double>(double(nowPrice(s)) / 1000.0);
    r += bytesOf<double>(indicatorValue(s, 14));
    records += r;
  }
  QByteArray body(2, '\0');
  // Counts the records really built, which can be fewer than the request asked for.
  body += bytesOf<qint16>(qint16(records.size() / kIndicatorRecord));
  return body + records;
}

double QuoteMarket::rankingValue(const MarketStock& stock, int list) const {
  // Prices and amount are read back from the packed snapshot, so the offsets below must follow its
  // layout and the rankings agree with it.
  const QByteArray r = snapshotRecord(stock);
  const double preClose = read<double>(r, 32), high = read<double>(r, 48), low = read<double>(r, 56);
  const double now = read<double>(r, 64), amount = read<double>(r, 168);
  const quint32 seed = quint32(stockKey(stock.setcode, stock.code));
  // Lists 0 and 1, 3 and 4, and 6 and 7 share a value and differ only in sort direction. The
  // invented ranges are -3 to 3 for 3 and 4, 0.2 to 5 for 5, and -100 to 100 for 6 and 7.
  switch (list) {
    case 0:
    case 1:
      return preClose > 0 ? (now - preClose) * 100 / preClose : 0;
    case 2:
      return preClose > 0 ? (high - low) * 100 / preClose : 0;
    case 3:
    case 4:
      return (spread(seed ^ 0x5a5au, 601) - 300) / 100.0;
    case 5:
      return (20 + spread(seed ^ 0xa5a5u, 481)) / 100.0;
    case 6:
    case 7:
      return spread(seed ^ 0x3c3cu, 20001) / 100.0 - 100;
    default:
      return amount;
  }
}

QByteArray QuoteMarket::rankings(const QByteArray& payload) const {
  // The domain is one unsigned byte here, so 128 to 255 stay positive and numbers above 255 cannot
  // be asked for.
  const qint16 domain = qint16(quint8(read<char>(payload, 0)));
  const int wanted = quint8(read<char>(payload, 1));
  const QVector<MarketStock> members = domainStocks(domain);
  // The count is sent as a signed byte, hence the limit of 127.
  const int n = std::min<int>({wanted, int(members.size()), 127});
  QByteArray body(1, char(qint8(n)));
  for (int list = 0; list < 9; ++list) {
    QVector<MarketStock> ranked = members;
    const bool ascending = list == 1 || list == 4 || list == 7;
    // Equal values keep their domain order, so the same request gives the same list.
    std::stable_sort(ranked.begin(), ranked.end(), [&](const MarketStock& a, const MarketStock& b) {
      const double va = rankingValue(a, list), vb = rankingValue(b, list);
      return ascending ? va < vb : va > vb;
    });
    for (int i = 0; i < n; ++i) {
      const MarketStock& s = ranked[i];
      // Market byte, six bytes of code and two floats. All nine lists carry n items, so n = 2
      // makes 1 + 9 * 2 * 15 = 271 bytes.
      QByteArray item(15, '\0');
      item[0] = char(qint8(s.setcode));
      std::memcpy(item.data() + 1, s.code.constData(), size_t(std::min(6, int(s.code.size()))));
      const float price = float(double(nowPrice(s)) / 1000.0);
      const float value = float(rankingValue(s, list));
      std::memcpy(item.data() + 7, &price, 4);
      std::memcpy(item.data() + 11, &value, 4);
      body += item;
    }
  }
  return body;
}

}  // namespace orvex::testing
