#pragma once
// A small deterministic market for the loopback quote server: Shenzhen,
// Shanghai and Beijing with their indices, a few dozen stocks and funds
// with names, price decimals, day bars, a snapshot each, base data, capital
// changes and block definitions; the same bytes every run. Tests, the
// quoteserver program and later issues serve it (serveMarket), and tests
// read back what it holds to check what the client made of it.
//
// Answers are written from the protocol's byte layouts, independently of
// the client's code (stock keys included). A QuoteMarket is a plain value:
// copy the standard one and change it to build a test's market.

#include "testing/compact_coder.h"
#include "testing/quote_server.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

#include <memory>

namespace orvex::testing {

struct MarketStock {
  qint16 setcode = 0;
  QByteArray code;
  QString name;            // sent as GBK
  QByteArray englishName;  // empty for none
  qint16 decimals = 2;
  qint64 lastClose = 0;  // thousandths: the close of the last day bar
  qint16 baseVersion = 1;
  qint16 capitalVersion = 1;
};

struct MarketSection {
  qint16 setcode = 0;
  QByteArray id;  // "SZ", "SH", ...
  qint16 sections[8] = {570, 690, 780, 900, 0, 0, 0, 0};
  bool closedToday = false;
  qint32 stamp = 0;  // infhms: change it to make the market's code list stale
};

// One capital change of a stock.
struct MarketCapitalChange {
  QByteArray code;
  qint16 setcode = 0;
  qint32 date = 0;
  quint8 type = 1;
  float values[4] = {0, 0, 0, 0};
};

class QuoteMarket {
 public:
  // The standard market; every call gives the same value.
  static QuoteMarket standard();
  // The standard market with `count` more Shanghai stocks (codes 603000 up).
  static QuoteMarket withExtraStocks(int count);

  QVector<MarketSection> markets;
  QVector<MarketStock> stocks;
  QVector<MarketCapitalChange> capitalChanges;
  QDate tradingDate{2026, 12, 16};
  QTime serverClock{10, 30, 0};
  int codePageSize = 10;  // code-list records per page
  int dayBarCount = 60;   // day bars per stock, the last on the day before
  QString blockXml;       // the block definitions (UTF-8 here, sent GBK)

  QVector<MarketStock> stocksOf(qint16 setcode) const;
  const MarketStock* find(qint16 setcode, const QByteArray& code) const;
  // The stock key as the server computes it.
  static qint64 stockKey(qint16 setcode, const QByteArray& code);
  // The day bars of a stock, oldest first, in thousandths.
  QVector<CodedBar> dayBars(const MarketStock& stock) const;
  // Today's last price, in thousandths.
  qint64 nowPrice(const MarketStock& stock) const;

  // Bodies of the answers, from the request payloads behind the type.
  QByteArray marketAnswer() const;                                  // 31
  QByteArray codeListPage(const QByteArray& payload) const;         // 1111
  QByteArray baseData(const QByteArray& payload) const;             // 23
  QByteArray capitalChangeBlocks(const QByteArray& payload) const;  // 22
  QByteArray blockDefinitions() const;                              // 1360: a zlib stream
  QByteArray snapshots(const QByteArray& payload) const;            // 1728
  // Sorted pages of a server domain (raw snapshots; 2015 with extended
  // bytes), of a block's members by block code (coded snapshots with
  // extended bytes), and snapshots with the calculated block by code.
  QByteArray domainPage(const QByteArray& payload) const;          // 1727
  QByteArray domainPageEx(const QByteArray& payload) const;        // 2015
  QByteArray blockPage(const QByteArray& payload) const;           // 2008
  QByteArray snapshotsWithCalc(const QByteArray& payload) const;   // 1729
  // Members of a server domain in market order: 0 Shanghai A shares, 2
  // Shenzhen A shares, 6 both, 30 to 33 the block indices; none otherwise.
  QVector<MarketStock> domainMembers(qint16 domain) const;
  // The members of a block of blockXml by its code; none for an unknown one.
  QVector<MarketStock> blockMembers(const QByteArray& blockCode) const;
  // `count` stocks from `start` of `members` sorted by field 0 (code), 6
  // (last), 9 (volume) or 14 (change; others by code): order 1 larger
  // first, 2 smaller first, otherwise market order.
  QVector<MarketStock> sortedPage(QVector<MarketStock> members, qint16 field, qint16 order, int start,
                                  int count) const;
  // A stock's extended-field bytes for the requested ids, each as large as
  // the protocol's field (numbers from the stock and the id).
  QByteArray extendedRecord(const MarketStock& stock, const QVector<qint16>& ids) const;
  static int extendedSize(qint16 id);
  // The 154-byte calculated block: 10 zero bytes, then 18 doubles.
  QByteArray calcBlock(const MarketStock& stock) const;
  QByteArray bars(qint16 type, const QByteArray& payload) const;    // 1366, 1370
  QByteArray barsBetween(const QByteArray& payload) const;          // 1367
  QByteArray subscribed(const QByteArray& payload) const;           // 134
  // The 169-byte base data record of a stock: the company accounts of its
  // latest report (3, 6, 9 or 12 months); all zero for indices and funds.
  QByteArray baseRecord(const MarketStock& stock) const;
  // The 1904-byte snapshot of a stock.
  QByteArray snapshotRecord(const MarketStock& stock) const;
};

// Registers handlers on `server` for the monitor (ready), the authorization
// (accepted), the market, code-list pages (zlib-compressed), base data,
// capital changes, block definitions, quotes, day bars (also by date range)
// TCP subscriptions (134, answered with the known keys' snapshots) and the
// quote list's pages (1727, 2015, 2008, 1729) of `market`.
void serveMarket(LoopbackQuoteServer& server, std::shared_ptr<const QuoteMarket> market);

}  // namespace orvex::testing
