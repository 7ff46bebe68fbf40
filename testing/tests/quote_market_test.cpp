#include <gtest/gtest.h>

#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "testing/quote_market.h"

using orvex::testing::CodedBar;
using orvex::testing::MarketStock;
using orvex::testing::QuoteMarket;

namespace {

double at(const QByteArray& record, int offset) {
  double v = 0;
  std::memcpy(&v, record.constData() + offset, sizeof v);
  return v;
}

struct TodayCase {
  qint16 setcode;
  const char* code;
  QTime clock;
};

}  // namespace

// Today's snapshot, trades, depth and minute bars all follow today's
// minutes up to the server clock; before the first minute the stock stands
// at its last close without volume.
TEST(QuoteMarketToday, SnapshotTradesDepthAndBarsFollowTheMinutes) {
  const TodayCase cases[] = {
      {1, "600000", QTime(10, 30)},  {1, "000001", QTime(10, 30)},  // Shanghai stock and index
      {0, "000858", QTime(14, 5)},   {0, "399001", QTime(11, 30)},  // Shenzhen stock and index
      {0, "159915", QTime(15, 0)},   {2, "430047", QTime(13, 1)},   // a 3-decimal fund, Beijing
      {1, "600519", QTime(9, 31)},                                  // the first minute alone
      {1, "600000", QTime(9, 0)},    {0, "000001", QTime(9, 30)},   // before the first minute
  };
  for (const TodayCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.setcode).arg(c.code, c.clock.toString()).toStdString());
    QuoteMarket market = QuoteMarket::standard();
    market.serverClock = c.clock;
    const MarketStock* s = market.find(c.setcode, c.code);
    ASSERT_NE(s, nullptr);
    const QVector<QuoteMarket::Minute> minutes = market.dayMinutes(*s, market.tradingDate);
    const QByteArray snapshot = market.snapshotRecord(*s);
    const double last = at(snapshot, 64) * 1000, open = at(snapshot, 40) * 1000;
    const double high = at(snapshot, 48) * 1000, low = at(snapshot, 56) * 1000;
    const double volume = at(snapshot, 152), amount = at(snapshot, 168);
    EXPECT_EQ(last, double(market.nowPrice(*s)));
    if (c.clock < QTime(9, 31)) {
      EXPECT_TRUE(minutes.isEmpty());
      for (double price : {last, open, high, low}) EXPECT_EQ(price, double(s->lastClose));
      EXPECT_EQ(volume, 0);
      EXPECT_EQ(amount, 0);
      EXPECT_TRUE(market.dayTrades(*s, market.tradingDate).isEmpty());
      continue;
    }
    ASSERT_FALSE(minutes.isEmpty());
    EXPECT_EQ(minutes.last().minute, c.clock.hour() * 60 + c.clock.minute());
    qint64 volumes = 0, amounts = 0, highest = minutes[0].price, lowest = minutes[0].price;
    for (const QuoteMarket::Minute& m : minutes) {
      volumes += m.volume;
      amounts += m.amount;
      highest = std::max(highest, m.price);
      lowest = std::min(lowest, m.price);
      EXPECT_LE(double(m.price), high);
      EXPECT_GE(double(m.price), low);
    }
    EXPECT_EQ(last, double(minutes.last().price));
    EXPECT_EQ(open, double(minutes.first().price));
    EXPECT_EQ(high, double(highest));
    EXPECT_EQ(low, double(lowest));
    EXPECT_EQ(volume, double(volumes));
    EXPECT_EQ(amount, double(amounts));
    // The average the client derives from amount and volume (divided by the
    // lot of 100 shares on Shanghai and Shenzhen) is the minutes' average.
    if (!QuoteMarket::isServerIndex(s->setcode, s->code)) {
      EXPECT_NEAR(amount / volume / (s->setcode == 2 ? 1 : 100) * 1000, double(minutes.last().average), 0.5);
    }

    const QVector<QuoteMarket::Trade> trades = market.dayTrades(*s, market.tradingDate);
    qint64 traded = 0;
    for (const QuoteMarket::Trade& t : trades) traded += t.volume;
    EXPECT_EQ(double(traded), volume);
    ASSERT_FALSE(trades.isEmpty());
    EXPECT_EQ(double(trades.last().price), last);

    const qint64 tick = s->decimals >= 3 ? 1 : 10;
    EXPECT_EQ(market.bookSide(*s, false).value(0).price, qint64(last));
    EXPECT_EQ(market.bookSide(*s, true).value(0).price, qint64(last) - tick);
    EXPECT_EQ(at(snapshot, 432) * 1000, last);
    EXPECT_NEAR(at(snapshot, 272) * 1000, last - double(tick), 1e-6);

    // Today's one-minute bars are the same minutes.
    const quint32 today = QuoteMarket::minuteTime(market.tradingDate, 0) >> 16;
    QVector<CodedBar> bars;
    for (const CodedBar& b : market.periodBars(*s, 7))
      if (b.time >> 16 == today) bars.append(b);
    ASSERT_EQ(bars.size(), minutes.size());
    EXPECT_EQ(bars.first().open, s->lastClose);
    for (int k = 0; k < bars.size(); ++k) {
      EXPECT_EQ(bars[k].close, minutes[k].price);
      EXPECT_EQ(bars[k].volume, minutes[k].volume);
      EXPECT_EQ(bars[k].high, std::max(bars[k].open, bars[k].close));
      EXPECT_EQ(bars[k].low, std::min(bars[k].open, bars[k].close));
      if (k > 0) {
        EXPECT_EQ(bars[k].open, bars[k - 1].close);
      }
    }
  }
}

// The time-share answer carries the same snapshot: its last price and
// volume agree with the minutes that follow it.
TEST(QuoteMarketToday, MinutesAnswerCarriesTheAgreeingSnapshot) {
  const QuoteMarket market = QuoteMarket::standard();
  for (const auto& [setcode, code] : {qMakePair(qint16(1), QByteArray("600000")), qMakePair(qint16(0), QByteArray("399006"))}) {
    const MarketStock* s = market.find(setcode, code);
    ASSERT_NE(s, nullptr);
    QByteArray payload(12, '\0');
    const qint64 key = QuoteMarket::stockKey(setcode, code);
    const qint32 days = 1;
    std::memcpy(payload.data(), &key, sizeof key);
    std::memcpy(payload.data() + 8, &days, sizeof days);
    const QByteArray body = market.minutesAnswer(payload);
    const QVector<QuoteMarket::Minute> minutes = market.dayMinutes(*s, market.tradingDate);
    qint16 n = 0;
    std::memcpy(&n, body.constData(), sizeof n);
    EXPECT_EQ(n, minutes.size());
    const QByteArray snapshot = body.mid(10, 1904);
    EXPECT_EQ(snapshot, market.snapshotRecord(*s));
    qint64 volumes = 0;
    for (const QuoteMarket::Minute& m : minutes) volumes += m.volume;
    EXPECT_EQ(at(snapshot, 152), double(volumes));
    EXPECT_EQ(at(snapshot, 64) * 1000, double(minutes.last().price));
  }
}

// The minute bars of the earlier days and today's are one walk: each bar
// opens where the one before closed, and the last earlier day closes at the
// stock's last close, where today opens.
TEST(QuoteMarketBars, EarlierDaysLeadIntoTodayWithoutAGap) {
  const QuoteMarket market = QuoteMarket::standard();
  const quint32 today = QuoteMarket::minuteTime(market.tradingDate, 0) >> 16;
  for (const auto& [setcode, code] : {qMakePair(qint16(1), QByteArray("600000")), qMakePair(qint16(0), QByteArray("000858")),
                                      qMakePair(qint16(0), QByteArray("159915")), qMakePair(qint16(2), QByteArray("430047"))}) {
    SCOPED_TRACE(code.toStdString());
    const MarketStock* s = market.find(setcode, code);
    ASSERT_NE(s, nullptr);
    for (qint16 period : {qint16(7), qint16(0), qint16(3)}) {
      SCOPED_TRACE(period);
      const QVector<CodedBar> bars = market.periodBars(*s, period);
      int firstToday = 0;
      while (firstToday < bars.size() && bars[firstToday].time >> 16 != today) ++firstToday;
      ASSERT_GT(firstToday, 0) << "earlier days";
      ASSERT_LT(firstToday, bars.size()) << "today";
      EXPECT_EQ(bars[firstToday - 1].close, s->lastClose);
      EXPECT_EQ(bars[firstToday].open, s->lastClose);
      for (int k = 0; k < bars.size(); ++k) {
        const CodedBar& b = bars[k];
        EXPECT_GT(b.low, 0) << k;
        EXPECT_LE(b.low, std::min(b.open, b.close)) << k;
        EXPECT_GE(b.high, std::max(b.open, b.close)) << k;
        if (k > 0) {
          EXPECT_EQ(b.open, bars[k - 1].close) << k;
        }
      }
    }
  }
}

// The snapshot's tick count, current volume and inside and outside
// volumes against a plain loop over the minutes (two trades a minute, the
// first carrying the minute's move, the second unchanged); its limits
// against prices worked out by hand from the last close.
TEST(QuoteMarketToday, TicksSidesAndLimitsFollowTheMinutes) {
  struct Case {
    qint16 setcode;
    const char* code;
    QTime clock;
    double limitUp, limitDown;  // 0: none
  };
  const Case cases[] = {
      {1, "600000", QTime(10, 30), 11.28, 9.23},      // 10.25: 11.275 and 9.225 round up
      {1, "600036", QTime(14, 59), 39.16, 32.04},     // 35.60
      {1, "688001", QTime(10, 30), 29.16, 19.44},     // STAR, 24.30
      {0, "000858", QTime(14, 5), 149.05, 121.95},    // Shenzhen main board, 135.50
      {0, "300750", QTime(14, 5), 252.00, 168.00},    // ChiNext, 210.00
      {0, "300059", QTime(9, 31), 18.72, 12.48},      // ChiNext, 15.60, the first minute alone
      {2, "430047", QTime(13, 1), 15.99, 8.61},       // Beijing, 12.30
      {2, "830799", QTime(15, 0), 33.28, 17.92},      // Beijing, 25.60
      {0, "159915", QTime(11, 0), 2.365, 1.935},      // a 3-decimal fund, 2.150
      {1, "000001", QTime(10, 30), 0, 0},             // Shanghai index
      {0, "399001", QTime(11, 30), 0, 0},             // Shenzhen index
      {1, "600000", QTime(9, 0), 11.28, 9.23},        // before the first minute
      {2, "430047", QTime(9, 30), 15.99, 8.61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.setcode).arg(c.code, c.clock.toString()).toStdString());
    QuoteMarket market = QuoteMarket::standard();
    market.serverClock = c.clock;
    const MarketStock* s = market.find(c.setcode, c.code);
    ASSERT_NE(s, nullptr);
    const QByteArray snapshot = market.snapshotRecord(*s);

    qint64 inside = 0, outside = 0, current = 0, volume = 0, previous = s->lastClose;
    int ticks = 0;
    for (const QuoteMarket::Minute& m : market.dayMinutes(*s, market.tradingDate)) {
      const qint64 half = m.volume / 2;
      if (m.price > previous)
        outside += half;
      else if (m.price < previous)
        inside += half;
      else
        inside += half / 2, outside += half - half / 2;
      inside += half / 2, outside += half - half / 2;
      volume += m.volume;
      current = half;
      ticks += 2;
      previous = m.price;
    }
    qint32 tickCount = -1;
    std::memcpy(&tickCount, snapshot.constData() + 28, sizeof tickCount);
    EXPECT_EQ(tickCount, ticks);
    EXPECT_EQ(tickCount, market.dayTrades(*s, market.tradingDate).size()) << "the trade list's length";
    EXPECT_EQ(at(snapshot, 160), double(current));
    EXPECT_EQ(at(snapshot, 184), double(inside));
    EXPECT_EQ(at(snapshot, 192), double(outside));
    EXPECT_EQ(at(snapshot, 184) + at(snapshot, 192), at(snapshot, 152)) << "the sides make up the volume";
    EXPECT_EQ(at(snapshot, 152), double(volume));
    if (c.clock < QTime(9, 31)) {
      EXPECT_EQ(ticks, 0);
      EXPECT_EQ(at(snapshot, 152), 0);
    } else {
      EXPECT_GT(inside, 0);
      EXPECT_GT(outside, 0);
    }

    EXPECT_DOUBLE_EQ(at(snapshot, 96), c.limitUp);
    EXPECT_DOUBLE_EQ(at(snapshot, 104), c.limitDown);

    // The compact form and the price table carry the same figures.
    const auto coded = market.codedSnapshotOf(*s);
    const double scale = std::pow(10.0, s->decimals);
    EXPECT_EQ(coded.tickCount, ticks);
    EXPECT_EQ(coded.nowVolume, current);
    EXPECT_EQ(coded.inSide, inside);
    EXPECT_EQ(coded.outSide, outside);
    EXPECT_EQ(coded.limitUp, std::llround(c.limitUp * scale));
    EXPECT_EQ(coded.limitDown, std::llround(c.limitDown * scale));
    qint64 rowsInside = 0, rowsOutside = 0;
    for (const QuoteMarket::PriceRow& r : market.priceRows(*s, market.tradingDate)) {
      EXPECT_EQ(r.inside + r.outside, r.volume) << r.price;
      rowsInside += r.inside, rowsOutside += r.outside;
    }
    EXPECT_EQ(rowsInside, inside);
    EXPECT_EQ(rowsOutside, outside);
  }
}

// Every stock's limits straddle its last close on its price step, at most
// half a step from the exact percentage; indices have none.
TEST(QuoteMarketToday, LimitsOfEveryStockSitOnItsPriceStep) {
  const QuoteMarket market = QuoteMarket::withExtraStocks(40);
  for (const MarketStock& s : market.stocks) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(s.setcode).arg(QString::fromLatin1(s.code)).toStdString());
    const QuoteMarket::Limits limits = QuoteMarket::limitsOf(s);
    if (QuoteMarket::isServerIndex(s.setcode, s.code)) {
      EXPECT_EQ(limits.up, 0);
      EXPECT_EQ(limits.down, 0);
      continue;
    }
    const qint64 tick = s.decimals >= 3 ? 1 : 10;
    const double percent = s.setcode == 2 ? 30 : s.code.startsWith("30") || s.code.startsWith("688") ? 20 : 10;
    EXPECT_EQ(limits.up % tick, 0);
    EXPECT_EQ(limits.down % tick, 0);
    EXPECT_LE(std::abs(double(limits.up) - double(s.lastClose) * (100 + percent) / 100), tick / 2.0);
    EXPECT_LE(std::abs(double(limits.down) - double(s.lastClose) * (100 - percent) / 100), tick / 2.0);
    EXPECT_GT(limits.up, s.lastClose);
    EXPECT_LT(limits.down, s.lastClose);
  }
}
