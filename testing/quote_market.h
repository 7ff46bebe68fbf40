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
#include <QMap>
#include <QString>
#include <QTime>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>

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
  int minuteDays = 3;     // full sessions of minute bars before the trading date
  int spanLimit = 300;    // most bars of one answer 1367; more set its continuation flag
  QString blockXml;       // the block definitions (UTF-8 here, sent GBK)
  QByteArray afterHoursStock = "688001";  // Shanghai: the one with after-hours trades
  QByteArray profitStrategy = "S1";       // the strategy with a profit history
  int diagnosisRows = 7;                  // score rows of every answer 20150 (0-8)

  // The market `step` trading minutes (of its first market's sessions)
  // past its clock, the close at most: its clock moved on, so the day's
  // minutes, trades, snapshots and tables run that much further, the index
  // breadth counted again when it was counted. Step 0 and below: the
  // market itself. stepsToClose: the steps until the close.
  QuoteMarket atStep(int step) const;
  int stepsToClose() const;

  QVector<MarketStock> stocksOf(qint16 setcode) const;
  const MarketStock* find(qint16 setcode, const QByteArray& code) const;
  // The stock key as the server computes it.
  static qint64 stockKey(qint16 setcode, const QByteArray& code);
  // The day bars of a stock, oldest first, in thousandths.
  QVector<CodedBar> dayBars(const MarketStock& stock) const;
  // Today's last price, in thousandths: the price of today's last minute
  // up to the clock (dayMinutes), the last close before the first one.
  qint64 nowPrice(const MarketStock& stock) const;
  // Today's figures from today's minutes: open the first minute's price,
  // high and low over the minutes, the last price, and volume and amount
  // their sums (volume in the minutes' unit: lots for Shanghai and Shenzhen
  // stocks, amount in yuan). From today's trades (dayTrades): their count,
  // the last one's volume, and the volume sold at the bid (inside: trades
  // flagged down) and bought at the ask (outside: flagged up), an unchanged
  // trade half each with the odd unit outside, so that inside and outside
  // add up to the volume. Before the first minute every price is the last
  // close and the volumes, amount and count are 0. The limits are the
  // last close's (limitsOf), also before the first minute.
  struct DayFigures {
    qint64 open = 0, high = 0, low = 0, now = 0, volume = 0;
    double amount = 0;
    qint64 inside = 0, outside = 0, current = 0;
    int ticks = 0;
    qint64 limitUp = 0, limitDown = 0;
  };
  DayFigures todayFigures(const MarketStock& stock) const;
  // The rise speed of the snapshots, in percent: the last minute's price
  // over the price five minutes before it (today's first minute while
  // fewer have run); 0 before the first minute.
  double riseSpeed(const MarketStock& stock) const;
  // The limit-up and limit-down prices in thousandths: the last close 10 %
  // up and down, 20 % for ChiNext (30xxxx) and STAR (68xxxx) stocks, 30 %
  // on Beijing, rounded half up to the stock's decimals; none (0) for
  // indices.
  struct Limits {
    qint64 up = 0, down = 0;
  };
  static Limits limitsOf(const MarketStock& stock);
  // Shares in one unit of a minute's volume: 100 (a lot) for Shanghai and
  // Shenzhen stocks and funds, 1 for indices and Beijing stocks.
  static qint64 sharesPerVolume(const MarketStock& stock);
  // The bars of a period, oldest first, in thousandths: one-minute bars (7,
  // and 21 alike) over the last minuteDays sessions and today's up to the
  // clock (today's are dayMinutes: each opens at the price before), labelled by their end minute with the date packed above it; 0-3
  // their groups of 5, 15, 30 and 60 trading minutes; 4 the day bars; 5, 6,
  // 10 and 11 the day bars by week, month, quarter and year, each dated by
  // its last day. Other periods: none.
  QVector<CodedBar> periodBars(const MarketStock& stock, qint16 period) const;
  // The same bars adjusted for the stock's cash dividends (type 1, cash per
  // ten shares): forward (earlier prices lowered) or backward (later ones
  // raised).
  enum class Adjust { Forward, Backward };
  QVector<CodedBar> adjustedBars(const MarketStock& stock, qint16 period, Adjust adjust) const;
  // A packed minute-bar time.
  static quint32 minuteTime(const QDate& date, int minuteOfDay);
  // The relative-strength record (168 bytes) of a stock for a day, and the
  // breadth record (72 bytes) of a market group (0-3) for a day.
  QByteArray rpsRecord(const MarketStock& stock, int date) const;
  static QByteArray gskRecord(int group, int date);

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
  // The members of a block of blockXml by its code; none for an unknown one.
  QVector<MarketStock> blockMembers(const QByteArray& blockCode) const;
  // `count` stocks from `start` of `members` sorted by field 0 (code), 6
  // (last), 9 (volume), 14 (change) or 133 (money flow; others by code):
  // order 1 larger first, 2 smaller first, otherwise market order.
  QVector<MarketStock> sortedPage(QVector<MarketStock> members, qint16 field, qint16 order, int start,
                                  int count) const;
  // A stock's extended-field bytes for the requested ids, each as large as
  // the protocol's field (numbers from the stock and the id; 133 the money
  // flow).
  QByteArray extendedRecord(const MarketStock& stock, const QVector<qint16>& ids) const;
  static int extendedSize(qint16 id);
  // The 154-byte calculated block: 10 zero bytes, then 18 doubles.
  QByteArray calcBlock(const MarketStock& stock) const;
  QByteArray bars(qint16 type, const QByteArray& payload) const;    // 1366, 1370
  QByteArray barsBetween(const QByteArray& payload) const;          // 1367
  QByteArray relativeStrength(const QByteArray& payload) const;     // 20201
  QByteArray breadth(const QByteArray& payload) const;              // 20202
  QByteArray subscribed(const QByteArray& payload) const;           // 134
  QByteArray afterHours(const QByteArray& payload) const;        // 10032
  QByteArray strategyProfits(const QByteArray& payload) const;   // 20105
  // The diagnosis scores of the payload's stock (int16 market, 32-byte
  // code): diagnosisRows 12-byte rows {double score 10-99.99, int32 place
  // 1-300}, the same for the same stock; none for an unknown stock.
  QByteArray diagnosis(const QByteArray& payload) const;         // 20150
  // The after-hours records of afterHoursStock, 900 bytes each in time
  // order from 15:05 on, tick counts rising, one record sent twice.
  QByteArray afterHoursRecords() const;
  // The 12-byte profit days of profitStrategy, newest first (20 days).
  QByteArray profitDays() const;
  QByteArray strategyIndicators(const QByteArray& payload) const;   // 1733
  // The combined rankings of a domain (the payload's first byte) with n
  // items per list (its second byte, at most the domain's stocks): an i8 n, then nine runs of
  // n 15-byte items (i8 market, 6 code characters, f32 price, f32 value),
  // each ranked by rankingValue of its list.
  QByteArray rankings(const QByteArray& payload) const;  // 1205
  // The value of list 0-8 of a stock: change percent (0 larger first, 1
  // smaller first), amplitude percent, five-minute speed (3 and 4), volume
  // ratio, order imbalance percent (6 and 7), amount.
  double rankingValue(const MarketStock& stock, int list) const;

  // The time-share minutes of one trading day, each labelled by its end
  // minute, prices in thousandths: the whole session for an earlier day,
  // today's up to the clock. The average is the running volume-weighted
  // price in thousandths, rounded; the amount is in yuan (volume times
  // sharesPerVolume times price). Every day starts at the last close.
  struct Minute {
    QDate date;
    int minute = 0;
    qint64 price = 0, average = 0, volume = 0, amount = 0;
  };
  QVector<Minute> dayMinutes(const MarketStock& stock, const QDate& date) const;
  // `count` trading days before the trading date, oldest first.
  QVector<QDate> earlierDays(int count) const;
  // The lead answer's packed numbers of a stock's minutes today: lead
  // increments x 10000 for a server-computed index, holdings otherwise.
  QVector<qint64> leadNumbers(const MarketStock& stock) const;
  // The call-auction records (36 bytes each) of a stock today.
  QByteArray auctionRecords(const MarketStock& stock) const;
  static bool isServerIndex(qint16 setcode, const QByteArray& code);
  QByteArray minutesAnswer(const QByteArray& payload) const;   // 1369: 1-10 days
  QByteArray leadAnswer(const QByteArray& payload) const;      // 1362
  QByteArray auctionAnswer(const QByteArray& payload) const;   // 10029
  QByteArray historyMinutes(const QByteArray& payload) const;  // 4068
  // The trades of a day: two per minute of dayMinutes (at :10 and :40, the
  // minute's price in thousandths, half its volume each), flag 0 up, 1
  // down, 2 unchanged; minute of the day and second.
  struct Trade {
    int minute = 0, second = 0, flag = 2;
    qint64 price = 0, volume = 0;
  };
  QVector<Trade> dayTrades(const MarketStock& stock, const QDate& date) const;
  // The trade list's pages, newest last, `count` before the last `start`
  // (4069 today, 4070 a past day with the stock's last close), and the
  // Level-2 trade (1732, 41-byte records) and order (10038, 34-byte
  // records: a buy and a sell per trade, every fifth cancelled) streams
  // from a start index, at most 50000 records an answer.
  QByteArray tickPage(const QByteArray& payload) const;        // 4069
  QByteArray pastTickPage(const QByteArray& payload) const;    // 4070
  QByteArray levelTwoTrades(const QByteArray& payload) const;  // 1732
  QByteArray levelTwoOrders(const QByteArray& payload) const;  // 10038
  // The Level-2 depth: per side `bookDepth` levels (at most 1000; bids
  // stop above price 0) at the snapshot's prices, best first (bids a tick
  // apart below the last price, asks from it upward); each level's orders
  // come from queueVolumes, its volume is their sum. Shanghai snapshots
  // carry the queues of level 1 of each side (at most 50 entries).
  struct BookLevel {
    qint64 price = 0;  // thousandths
    qint64 volume = 0;
    int orders = 0;
  };
  int bookDepth = 40;
  QVector<BookLevel> bookSide(const MarketStock& stock, bool bid) const;
  QVector<qint64> queueVolumes(const MarketStock& stock, bool bid, int level) const;
  // 1730: i32 B, i32 A, then B bid and A ask 20-byte levels (f64 price,
  // f64 volume, i32 orders). 1735: the queue at the payload's price and side
  // (0 bids, 1 asks): i32 N, then N 12-byte orders (f64 volume, i32 state).
  QByteArray fullDepthBook(const QByteArray& payload) const;  // 1730
  QByteArray orderQueue(const QByteArray& payload) const;     // 1735
  void putBestQueues(QByteArray& snapshot, const MarketStock& stock) const;
  // The blocks of blockXml in order: category (1 industry, 2 area, 3
  // concept, 0 others), place in its category's list, members.
  struct Block {
    int category = 0;
    int index = -1;
    qint16 setcode = 0;
    QByteArray code;
    QVector<QPair<qint16, QByteArray>> members;
  };
  QVector<Block> blocks() const;
  // The known stocks of a domain: 0, 2, 6 and 13 the A-share markets and
  // ChiNext; 30-33 the blocks of all, area, industry and concept lists;
  // 100 + n, 200 + n, 300 + n the members of area, industry and concept
  // block n.
  QVector<MarketStock> domainStocks(qint16 domain) const;
  // Field 133, the net money flow in yuan (either sign).
  double moneyFlow(const MarketStock& stock) const;
  // Column 14 the change in percent; other columns a score 0-100, or -1
  // (no score) for about one stock in eight.
  double indicatorValue(const MarketStock& stock, qint16 column) const;
  // The 169-byte base data record of a stock: the company accounts of its
  // latest report (3, 6, 9 or 12 months); all zero for indices and funds.
  QByteArray baseRecord(const MarketStock& stock) const;
  // The 1904-byte snapshot of a stock: its prices, volume, amount, tick
  // count, current volume, inside and outside volumes and limits are
  // todayFigures, its five levels a tick apart around the last price.
  QByteArray snapshotRecord(const MarketStock& stock) const;
  // The same snapshot in the compact form (prices in 1/s, five levels).
  CodedSnapshot codedSnapshotOf(const MarketStock& stock) const;
  // The price-volume table of a day from dayTrades: one row per price, in
  // the order the prices first traded, prices in thousandths; trades
  // flagged down count as inside (bid-side), up as outside volume, an
  // unchanged one half each (the odd unit outside), as in todayFigures.
  struct PriceRow {
    qint64 price = 0, volume = 0, inside = 0, outside = 0;
  };
  QVector<PriceRow> priceRows(const MarketStock& stock, const QDate& date) const;
  // 1365: the table of today behind the stock's compact snapshot (its
  // inside and outside volumes the rows' sums, its tick count the trades');
  // 4024: a past day's table behind the stock's last close.
  QByteArray priceTable(const QByteArray& payload) const;      // 1365
  QByteArray pastPriceTable(const QByteArray& payload) const;  // 4024

  // The strategy centre's service (quote_market_strategy.cpp). Five
  // strategies "S1" to "S5"; "S1" and "S2" have a profit series and
  // holdings, the others none. The pool "dxpool" has three sub-pools of
  // the market's stocks. With strategyCountsPastBody the counts of these
  // answers (the pool's head counts too) claim three records more than
  // the body holds.
  bool strategyCountsPastBody = false;
  int strategyProfitDays = 30;  // points of the 20101 series of S1 and S2
  // Index snapshots whose level-1 bid and ask volumes carry the numbers of
  // rising and falling stocks, by stock key.
  QMap<qint64, std::pair<int, int>> indexBreadth;
  // Sets indexBreadth of every index from today's moves of the ordinary
  // stocks of its market.
  void countIndexBreadth();
  QByteArray strategyCentreList(const QByteArray& payload) const;      // 20100
  QByteArray strategyCentreProfits(const QByteArray& payload) const;   // 20101
  QByteArray strategyCentreSuccess(const QByteArray& payload) const;   // 20102
  QByteArray strategyPool(const QByteArray& payload) const;            // 20107
  QByteArray strategyHoldings(int type, const QByteArray& payload) const;  // 20111-20113
  // The one-key service (quote_market_strategy.cpp). The strategies of a
  // group ("xt", "ts", "bd", "qs") bear the names of the condition panel's
  // one-key buttons; the first is coded "S1", the others by group and
  // place ("xt2", "ts1", ...). A pick (20106) is count and 33-byte tagCode
  // records: a few of the market's ordinary stocks chosen by the code, the
  // same for the same code, none for an unknown one. With
  // strategyCountsPastBody both counts claim three records more.
  QByteArray oneKeyStrategies(const QByteArray& payload) const;  // 20104
  QByteArray oneKeyPick(const QByteArray& payload) const;        // 20106
  // The codes of the stocks oneKeyPick gives for a strategy code.
  QVector<MarketStock> oneKeyPickStocks(const QByteArray& code) const;
};

// Registers handlers on `server` for the monitor (ready), the authorization
// (accepted), the market, code-list pages (zlib-compressed), base data,
// capital changes, block definitions, quotes, bars of every chart period
// (also adjusted, and by date range), relative-strength and breadth records,
// TCP subscriptions (134, answered with the known keys' snapshots),
// after-hours trades (10032), a strategy's profit days (20105), the
// strategy centre's lists, pools and holdings (20100-20102, 20107,
// 20111-20113), the one-key strategy lists and picks (20104, 20106), diagnosis scores (20150), strategy
// indicators (1733), time-share minutes (1369, 4068), lead values (1362),
// call-auction records (10029), trade pages (4069, 4070), the Level-2
// trade and order streams (1732, 10038), the full-depth book and order
// queues (1730, 1735), the sorted pages (1727, 2015 also
// as money-flow rankings, 2008, 1729) and the combined rankings (1205) of
// `market`.
void serveMarket(LoopbackQuoteServer& server, std::shared_ptr<const QuoteMarket> market);
// The same with each answer from the market the source gives at that
// moment (a market that moves on, MarketWalk); called on the server thread.
using MarketSource = std::function<std::shared_ptr<const QuoteMarket>()>;
void serveMarket(LoopbackQuoteServer& server, MarketSource source);

// Moves one stock's snapshot on as trading goes on and pushes it to every
// client of the server (an answer 1728 without request id). Each move adds
// one to the tick count, sets the clock and the last price (high and low
// follow it), adds volume in the snapshot's own unit (lots for most
// stocks) and the amount it traded at that price. Test thread only.
class SnapshotMover {
 public:
  SnapshotMover(LoopbackQuoteServer& server, const QuoteMarket& market, const MarketStock& stock);
  // price in thousandths (0 sends a snapshot without last price); returns
  // the record pushed.
  QByteArray move(qint64 price, qint64 addVolume, const QTime& clock);
  // The same with the cumulative inside and outside volumes set to
  // `inside` and `outside` (the total volume is left as it is).
  QByteArray moveSides(qint64 price, qint64 inside, qint64 outside, const QTime& clock);
  // Pushes the current record again, unmoved.
  void push();
  // Sets one price or amount field (a double at `offset` of the record)
  // without pushing, e.g. a damaged low of 0 the next move carries.
  void setField(int offset, double value);
  QByteArray record() const { return record_; }

 private:
  LoopbackQuoteServer& server_;
  QDate date_;
  QByteArray record_;
};

}  // namespace orvex::testing
