#include <gtest/gtest.h>

#include <QTime>

#include <algorithm>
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
    if (!QuoteMarket::isServerIndex(s->setcode, s->code))
      EXPECT_NEAR(amount / volume / (s->setcode == 2 ? 1 : 100) * 1000, double(minutes.last().average), 0.5);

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
      if (k > 0) EXPECT_EQ(bars[k].open, bars[k - 1].close);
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
        if (k > 0) EXPECT_EQ(b.open, bars[k - 1].close) << k;
      }
    }
  }
}
