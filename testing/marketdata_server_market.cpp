// The loopback market-data service's market: a QuoteMarket written as the
// service's messages, with the schema's generated classes only.
#include "testing/marketdata_server.h"

#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBFbbAns.pb.h"
#include "marketdata/schema/PBFjbAnsData.pb.h"
#include "marketdata/schema/PBHostmoreData.pb.h"
#include "marketdata/schema/PBKLine.pb.h"
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/PBkcbAns.pb.h"
#include "marketdata/schema/RequestParam.pb.h"

#include <algorithm>

namespace orvex::testing {

namespace {

template <class Message>
QByteArray bytesOf(const Message& m) {
  return QByteArray::fromStdString(m.SerializeAsString());
}

// Prices are held as whole thousandths, so 12340 becomes 12.34. Sums and tick steps stay in
// integers and are converted here last, which keeps them exact until the message is filled.
double money(qint64 thousandths) { return double(thousandths) / 1000.0; }
// The price step in thousandths: 10 (0.01) for a security with fewer than three decimals, 1
// (0.001) for the others.
qint64 tickOf(const MarketStock& s) { return s.decimals >= 3 ? 1 : 10; }
// Packs a date as decimal digits, so 5 March 2024 becomes 20240305.
qint32 dateNumber(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// HHMM of minute k of a trading day (9:30-11:30, 13:00-15:00).
int minuteOfDay(int k) {
  // Minutes 0 to 120 run from 930 to 1130. The afternoon starts at k = 121 with 1301, so 1300
  // itself has no row, and k = 240 gives 1500. That makes the 241 rows of kMinutesPerDay.
  const int m = k <= 120 ? 9 * 60 + 30 + k : 13 * 60 + (k - 120);
  return m / 60 * 100 + m % 60;
}

// The trading days up to `last`, oldest first.
QVector<QDate> tradingDays(QDate last, int count) {
  QVector<QDate> days;
  // Walks back from `last` and keeps Monday to Friday only; holidays are not known here. When
  // `last` falls on a weekend, the newest day returned is the Friday before it.
  for (QDate d = last; days.size() < count; d = d.addDays(-1))
    if (d.dayOfWeek() <= 5) days.prepend(d);
  return days;
}

// The market matters as well as the prefix: 000001 is an index under setcode 1 but an ordinary
// stock under setcode 0.
bool isIndex(const MarketStock& s) {
  return (s.setcode == 0 && s.code.startsWith("399")) || (s.setcode == 1 && s.code.startsWith("000"));
}

QByteArray initials(const QByteArray& name) {
  QByteArray out;
  // Two spaces in a row make split() return an empty word, which has no first letter to read,
  // hence the check. "Ping An Bank" gives "PAB".
  for (const QByteArray& word : name.split(' '))
    if (!word.isEmpty()) out += char(toupper(word[0]));
  return out;
}

}  // namespace

MarketDataFeed::MarketDataFeed(QuoteMarket market) : market_(std::move(market)) {}

// Hands out a copy taken under the lock, so callers compute without holding it. The mutex is not
// recursive: code that already holds mutex_ must not call this or any method that goes through it.
QuoteMarket MarketDataFeed::market() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return market_;
}

void MarketDataFeed::setMarket(const QuoteMarket& market) {
  std::lock_guard<std::mutex> lock(mutex_);
  market_ = market;
}

void MarketDataFeed::setCodeChainExtraRows(int rows) {
  std::lock_guard<std::mutex> lock(mutex_);
  extraRows_ = rows;
}

// Returns an empty array for a setcode that no market section has, so callers comparing ids must
// rule out the empty id themselves.
QByteArray MarketDataFeed::marketText(qint16 setcode) const {
  for (const MarketSection& m : market().markets)
    if (m.setcode == setcode) return m.id;
  return QByteArray();
}

// Stocks named by code come first, in the order of the request, then the whole markets. Nothing
// removes duplicates: a code listed twice, or one whose market is also listed, appears twice.
QVector<MarketStock> MarketDataFeed::named(const QByteArray& stkcode, const QByteArray& markets) const {
  const QuoteMarket m = market();
  QVector<MarketStock> out;
  for (const QByteArray& piece : stkcode.split(',')) {
    // The first two bytes are the market id and the rest is the code, so "SZ000001" splits into
    // "SZ" and "000001". The size check drops the empty piece that a trailing comma leaves.
    for (const MarketStock& s : m.stocks)
      if (piece.size() > 2 && marketText(s.setcode) == piece.left(2) && s.code == piece.mid(2)) out.append(s);
  }
  // Splitting an empty list still yields one empty piece. Without the isEmpty check it would match
  // stocks whose setcode has no market, since marketText() is empty for those too.
  for (const QByteArray& id : markets.split(',')) {
    for (const MarketStock& s : m.stocks)
      if (!id.isEmpty() && marketText(s.setcode) == id) out.append(s);
  }
  return out;
}

// Today's volume of the quote market in shares.
qint64 MarketDataFeed::volumeOf(const MarketStock& s) const {
  // The quote market counts volume in a unit that depends on the security; the factor brings it to
  // shares, the unit of the volumes in this service's messages.
  return market().todayFigures(s).volume * QuoteMarket::sharesPerVolume(s);
}

// Prices, day volume and day amount come from the market. Order counts, queues, rises and fund
// figures are fixed numbers, the same for every security.
QByteArray MarketDataFeed::snapshot(const MarketStock& s) const {
  const QuoteMarket m = market();
  const qint64 now = m.nowPrice(s), tick = tickOf(s), volume = volumeOf(s);
  const QuoteMarket::DayFigures today = m.todayFigures(s);
  station::message::SubHq q;
  q.set_market(marketText(s.setcode).toStdString());
  q.set_stkcode(s.code.toStdString());
  q.set_status(1);
  q.set_inout(1);
  q.set_tickid(100);
  q.set_tickid_match(99);
  q.set_preclose(money(s.lastClose));
  q.set_open(money(today.open));
  q.set_high(money(today.high));
  q.set_low(money(today.low));
  q.set_latest(money(now));
  q.set_rise1m(0.01);
  q.set_rise5m(0.05);
  q.set_avgprice(money(now));
  q.set_pricediff(money(now - s.lastClose));
  // Ten percent either side of the last close, in integer arithmetic that drops the remainder and
  // does not round to the tick: 12345 gives 13579, sent as 13.579.
  q.set_uplimit(money(s.lastClose * 11 / 10));
  q.set_downlimit(money(s.lastClose * 9 / 10));
  q.set_ttlvol(volume);
  q.set_vol(500);
  q.set_ttlamt(today.amount);
  q.set_amt(500 * money(now));
  // The outside part is taken as the remainder so that both parts add up to the volume even when
  // it is odd: 101 splits into 50 and 51.
  q.set_inside(volume / 2);
  q.set_outside(volume - volume / 2);
  // These totals match the five levels below: 10000 * (1+2+3+4+5) = 150000 and 20000 * 15 =
  // 300000. Change them together with the loop.
  q.set_ttlbuyvol(150000);
  q.set_ttlsellvol(300000);
  // The plain mean of the level prices, not weighted by volume: bids lie 1 to 5 ticks below the
  // price, so 3 on average, and asks 0 to 4 ticks above it, so 2.
  q.set_avgbuyprice(money(now - 3 * tick));
  q.set_avgsellprice(money(now + 2 * tick));
  q.set_buypricecount(5);
  q.set_sellpricecount(5);
  q.set_buyordercount(25);
  q.set_sellordercount(30);
  // The best ask equals the current price and the best bid is one tick lower. With a price of
  // 12340 and a tick of 10, bids run from 12.33 down to 12.29 and asks from 12.34 up to 12.38.
  for (int i = 0; i < 5; ++i) {
    q.add_buyprices(money(now - tick * (i + 1)));
    q.add_buyvol(10000 * (i + 1));
    q.add_sellprices(money(now + tick * i));
    q.add_sellvol(20000 * (i + 1));
  }
  for (int i = 0; i < 12; ++i) q.add_buyqueue(100 * (i + 1));
  for (int i = 0; i < 3; ++i) q.add_sellqueue(300 * (i + 1));
  q.set_fundprenet(1.5);
  q.set_fundnet(2.5);
  // For other securities the three counts stay unset.
  if (isIndex(s)) {
    q.set_indexupcount(1200);
    q.set_indexlevelcount(300);
    q.set_indexdowncount(2500);
  }
  return bytesOf(q);
}

QByteArray MarketDataFeed::deepMarket(const MarketStock& s) const {
  const qint64 now = market().nowPrice(s), tick = tickOf(s);
  station::message::PBDeepMarketData d;
  d.set_market(marketText(s.setcode).toStdString());
  d.set_stkcode(s.code.toStdString());
  // The same ladder as in snapshot() and stockDataEx(), so the order book agrees whichever message
  // a client reads it from.
  for (int i = 0; i < 5; ++i) {
    d.add_bidpriceentry(money(now - tick * (i + 1)));
    d.add_bidvolentry(10000 * (i + 1));
    d.add_askpriceentry(money(now + tick * i));
    d.add_askvolentry(20000 * (i + 1));
  }
  // A fixed amount, unlike snapshot(), which sends the market's own figure for the day.
  d.set_amt(1e6);
  d.set_vol(volumeOf(s));
  d.set_lastprice(money(now));
  d.set_preclose(money(s.lastClose));
  d.set_open(money(market().todayFigures(s).open));
  return bytesOf(d);
}

QByteArray MarketDataFeed::lastPrices(const QVector<MarketStock>& list) const {
  const QuoteMarket m = market();
  station::message::PBLastPrice p;
  for (const MarketStock& s : list) {
    auto* e = p.add_entrys();
    e->set_market(marketText(s.setcode).toStdString());
    e->set_stkcode(s.code.toStdString());
    e->set_lastprice(money(m.nowPrice(s)));
  }
  return bytesOf(p);
}

QByteArray MarketDataFeed::kcb(const MarketStock& s) const {
  const QuoteMarket m = market();
  const qint64 now = m.nowPrice(s);
  repository::message::PBKcbDataEx k;
  k.set_market(marketText(s.setcode).toStdString());
  k.set_stkcode(s.code.toStdString());
  // The time is written as digits, date then HHMMSS and milliseconds: 15:05:00.000 on 5 March 2024
  // is 20240305150500000. It needs 64 bits, so the date is widened before the multiplication.
  k.set_time(qint64(dateNumber(m.tradingDate)) * 1000000000LL + 150500000LL);
  k.set_status(1);
  k.set_tickcount(5);
  k.set_price(money(now));
  k.set_amt(3000 * money(now));
  k.set_vol(3000);
  k.set_nowamt(500 * money(now));
  k.set_nowvol(500);
  k.set_buyvol(1200);
  k.set_sellvol(800);
  k.set_bsdirect(1);
  k.set_volume(3000);
  k.set_ordernum(3);
  k.set_orderno(42);
  // Three volumes, in step with the ordernum of 3 set above.
  for (qint64 v : {200, 300, 500}) k.add_ordervolarray(v);
  return bytesOf(k);
}

QByteArray MarketDataFeed::stockDataEx(const MarketStock& s) const {
  const QuoteMarket m = market();
  const qint64 now = m.nowPrice(s), tick = tickOf(s), volume = volumeOf(s);
  const QuoteMarket::DayFigures today = m.todayFigures(s);
  repository::message::CurrStockDataEx x;
  x.set_market(marketText(s.setcode).toStdString());
  x.set_stkcode(s.code.toStdString());
  x.set_source(1);
  x.set_status(1);
  // Same digit layout as in kcb(), with the server clock's hour and minute; seconds and
  // milliseconds stay zero. A clock of 9:35 adds 93500000 to the date part.
  x.set_quotetime(qint64(dateNumber(m.tradingDate)) * 1000000000LL + m.serverClock.hour() * 10000000LL +
                  m.serverClock.minute() * 100000LL);
  x.set_inoutflag(1);
  x.set_tickcount(1234);
  x.set_precloseprice(money(s.lastClose));
  x.set_openprice(money(today.open));
  x.set_highprice(money(today.high));
  x.set_lowprice(money(today.low));
  x.set_nowprice(money(now));
  x.set_zengsu(0.5);
  x.set_pricediff(money(now - s.lastClose));
  x.set_limitupprice(money(s.lastClose * 11 / 10));
  x.set_limitdownprice(money(s.lastClose * 9 / 10));
  x.set_volume(double(volume));
  x.set_nowvol(500);
  x.set_amount(today.amount);
  x.set_nowamount(500 * money(now));
  x.set_inside(double(volume / 2));
  x.set_outside(double(volume - volume / 2));
  x.set_totalbuyvolume(150000);
  x.set_totalsellvolume(300000);
  x.set_buyaverageprice(money(now - 3 * tick));
  x.set_sellaverageprice(money(now + 2 * tick));
  x.set_buypricecount(5);
  x.set_buytickcount(25);
  x.set_sellpricecount(5);
  x.set_selltickcount(30);
  for (int i = 0; i < 5; ++i) {
    x.add_buypricearray(money(now - tick * (i + 1)));
    x.add_buyvolumearray(10000 * (i + 1));
    x.add_sellpricearray(money(now + tick * i));
    x.add_sellvolumearray(20000 * (i + 1));
  }
  for (int i = 0; i < 3; ++i) {
    auto* e = x.mutable_buyqueue()->add_entrys();
    e->set_vol(500 * (i + 1));
    e->set_state(1);
  }
  auto* e = x.mutable_sellqueue()->add_entrys();
  e->set_vol(700);
  e->set_state(2);
  x.set_lead(money(now));
  if (isIndex(s)) {
    x.set_indexupcount(1200);
    x.set_indexlevelcount(300);
    x.set_indexdowncount(2500);
  }
  return bytesOf(x);
}

QByteArray MarketDataFeed::stockDataExList(const QVector<MarketStock>& list) const {
  repository::message::CurrStockDataExList l;
  // Each entry is built by serializing stockDataEx() and parsing the bytes back, so a list entry
  // cannot drift from the single message. An empty list serializes to zero bytes.
  for (const MarketStock& s : list) l.add_entrys()->ParseFromString(stockDataEx(s).toStdString());
  return bytesOf(l);
}

namespace {

// Appends one full day of rows to `chart`, so several calls build a chart of several days in the
// order of the calls.
void addMinutes(station::message::TimeChart& chart, const MarketStock& s, const QDate& day, int dayIndex) {
  const qint64 tick = tickOf(s);
  for (int k = 0; k < MarketDataFeed::kMinutesPerDay; ++k) {
    // The offset cycles through -5 to +5 ticks around the last close. Day 0 starts at -5 and moves
    // to +2 at minute 1, as 7 % 11 - 5 = 2; day 1 starts at -2. Each day is thus distinct yet
    // repeatable.
    const double latest = money(s.lastClose + tick * ((k * 7 + dayIndex * 3) % 11 - 5));
    const qint64 vol = 1000 + 100 * k;
    auto* r = chart.add_timechatrow();
    r->set_date(dateNumber(day));
    r->set_minute(minuteOfDay(k));
    r->set_latest(latest);
    r->set_preclose(money(s.lastClose));
    r->set_avg(latest);
    r->set_vol(vol);
    r->set_amt(double(vol) * latest);
    r->set_insidevol(vol / 2);
    r->set_outsidevol(vol - vol / 2);
    r->set_lead(latest);
  }
}

}  // namespace

QByteArray MarketDataFeed::timeChart(const MarketStock& s, int days) const {
  station::message::TimeChart chart;
  // A missing or unreadable day count arrives as 0 and is raised to 1; more than ten days are cut
  // to ten.
  const QVector<QDate> list = tradingDays(market().tradingDate, std::clamp(days, 1, 10));
  // The index counts from the oldest day in the list, so the prices of a given date depend on how
  // many days were asked for: the trading date has index 0 in a one-day chart and 4 in a five-day
  // chart.
  for (int d = 0; d < list.size(); ++d) addMinutes(chart, s, list[d], d);
  return bytesOf(chart);
}

QByteArray MarketDataFeed::hisTimeChart(const MarketStock& s, qint32 date) const {
  station::message::TimeChart chart;
  // Undoes dateNumber(): 20240305 splits into 2024, 3 and 5. A date that does not exist, 0
  // included, leaves the chart without rows; weekends are accepted.
  const QDate day(date / 10000, date / 100 % 100, date % 100);
  if (day.isValid()) addMinutes(chart, s, day, 0);
  return bytesOf(chart);
}

QByteArray MarketDataFeed::auction(const MarketStock& s) const {
  const qint32 date = dateNumber(market().tradingDate);
  repository::message::AuctionData a;
  for (int k = 0; k < 10; ++k) {
    auto* r = a.add_entrys();
    // One row a minute from 9:15:00 to 9:24:00. Adding 100 to an HHMMSS number steps the minute
    // only while no hour is crossed, so many more rows would need a real time calculation.
    r->set_time(qint64(date) * 1000000000LL + (91500 + 100 * k) * 1000LL);
    r->set_nowprice(money(s.lastClose + tickOf(s) * (k % 3)));
    r->set_nowvol(10000 * (k + 1));
    r->set_unsuitvol(500 * k);
    r->set_unsuitbs(k % 2 ? 1 : 2);
  }
  return bytesOf(a);
}

QByteArray MarketDataFeed::priceVolumes(const MarketStock& s) const {
  const qint64 now = market().nowPrice(s), tick = tickOf(s);
  repository::message::PBFjbAns f;
  // Seven price levels in rising order, from three ticks below the current price to three above,
  // with volumes from 10000 to 16000.
  for (int i = -3; i <= 3; ++i) {
    auto* r = f.add_entrys();
    const qint64 volume = 10000 + 1000 * (i + 3);
    r->set_price(money(now + tick * i));
    r->set_volume(volume);
    r->set_invol(volume / 3);
    r->set_outvol(volume - volume / 3);
  }
  return bytesOf(f);
}

QByteArray MarketDataFeed::ticks(const MarketStock& s, int start, int num) const {
  const QuoteMarket m = market();
  const qint64 now = m.nowPrice(s), tick = tickOf(s);
  // The page is cut to the day's 120 ticks and a negative `num` counts as 0. A start of 100 with
  // num 50 gives ticks 100 to 119; a start beyond the day gives an empty page.
  const int first = std::clamp(start, 0, kTicksPerDay);
  const int end = std::clamp(first + std::max(num, 0), first, kTicksPerDay);
  repository::message::PBFbbAns f;
  for (int i = first; i < end; ++i) {
    auto* t = f.add_entrys();
    t->set_market(marketText(s.setcode).toStdString());
    t->set_stkcode(s.code.toStdString());
    t->set_date(dateNumber(m.tradingDate));
    // Two ticks share a minute, so the 120 ticks cover 9:30 to 10:29.
    t->set_minute(minuteOfDay(i / 2));
    t->set_milsec((i * 250) % 1000);
    t->set_nowprice(money(now + tick * (i % 3 - 1)));
    t->set_nowvol(100 * (i % 7 + 1));
    t->set_inoutflag(i % 2);
  }
  // The total is that of the whole day, not of the page. The key follows the page's end, so a page
  // reaching the last tick carries 700120, and an empty one carries the key of its start.
  f.set_totalticknum(kTicksPerDay);
  f.set_lasttickkey(tickKey(end));
  return bytesOf(f);
}

// Takes a single market id. A comma-separated list would find the listed stocks but no extra rows,
// because the section below is compared with the whole text.
QVector<MarketStock> MarketDataFeed::chainOf(const QByteArray& id) const {
  QVector<MarketStock> out = named(QByteArray(), id);
  int extra;
  {
    // The lock covers only this read and must be released before market() is called, which locks
    // the same mutex again.
    std::lock_guard<std::mutex> lock(mutex_);
    extra = extraRows_;
  }
  const QuoteMarket m = market();
  for (const MarketSection& section : m.markets) {
    if (section.id != id) continue;
    for (int i = 0; i < extra; ++i) {
      // Made-up securities with consecutive codes and slightly different closes: row 5 is 900005
      // with a close of 10.005. They are not part of the market's stocks, so named() does not find
      // them.
      MarketStock s;
      s.setcode = section.setcode;
      s.code = QByteArray::number(900000 + i);
      s.name = QString::fromUtf8("测试%1").arg(i);
      s.lastClose = 10000 + i;
      out.append(s);
    }
  }
  return out;
}

QByteArray MarketDataFeed::codeChain(const QByteArray& markets) const {
  const QuoteMarket m = market();
  repository::message::PBCodeAns answer;
  for (const QByteArray& id : markets.split(',')) {
    if (id.isEmpty()) continue;
    // Points into the local copy `m`, which has to outlive it. The use inside the row loop relies
    // on chainOf() giving rows only for ids that have a section.
    const MarketSection* section = nullptr;
    for (const MarketSection& candidate : m.markets)
      if (candidate.id == id) section = &candidate;
    for (const MarketStock& s : chainOf(id)) {
      auto* e = answer.add_entrys();
      e->set_market(id.toStdString());
      e->set_stkcode(s.code.toStdString());
      e->set_name(s.name.toStdString());
      e->set_engname(s.englishName.toStdString());
      e->set_engabbr(initials(s.englishName).toStdString());
      e->set_unit(100);
      e->set_volbase(100);
      e->set_precise(s.decimals);
      e->set_close(money(s.lastClose));
      e->set_tick(s.decimals >= 3 ? 0.001 : 0.01);
      // Zero entries in the section table are skipped rather than sent.
      for (qint16 f : section->sections)
        if (f) e->add_fz(f);
    }
  }
  return bytesOf(answer);
}

QByteArray MarketDataFeed::marketInfo(const QByteArray& markets) const {
  const QuoteMarket m = market();
  repository::message::HostmoreList list;
  for (const QByteArray& id : markets.split(',')) {
    for (const MarketSection& section : m.markets) {
      if (id.isEmpty() || section.id != id) continue;
      auto* e = list.add_entrys();
      e->set_errflag("0");
      e->set_market(id.toStdString());
      e->set_da_year(m.tradingDate.year());
      e->set_da_day(std::to_string(m.tradingDate.day()));
      e->set_da_mon(std::to_string(m.tradingDate.month()));
      // Minute and hour are padded to two digits, 5 becoming "05", while day, month and second go
      // out unpadded.
      e->set_ti_min(QByteArray::number(m.serverClock.minute()).rightJustified(2, '0').toStdString());
      e->set_ti_hour(QByteArray::number(m.serverClock.hour()).rightJustified(2, '0').toStdString());
      e->set_ti_hund("0");
      e->set_ti_sec(std::to_string(m.serverClock.second()));
      // Unlike the fz list in codeChain(), this one starts with a 0 ahead of the non-zero
      // sections.
      e->add_common(0);
      for (qint16 f : section.sections)
        if (f) e->add_common(f);
      // Counts the market's own stocks only; the rows added by setCodeChainExtraRows() are left
      // out, so a code chain can be longer than this number.
      e->set_qt(m.stocksOf(section.setcode).size());
      e->set_byesterday(section.closedToday ? "1" : "0");
      e->set_infdate(dateNumber(m.tradingDate));
      e->set_infhms(section.stamp);
    }
  }
  return bytesOf(list);
}

QByteArray MarketDataFeed::kline(const MarketStock& s) const {
  const QVector<CodedBar> bars = market().dayBars(s);
  // Requires at least one day bar, as last() must not be called on an empty vector.
  const CodedBar& bar = bars.last();
  station::message::KLine k;
  k.set_market(marketText(s.setcode).toStdString());
  k.set_stkcode(s.code.toStdString());
  k.set_date(qint32(bar.time));
  k.set_open(money(bar.open));
  k.set_high(money(bar.high));
  k.set_low(money(bar.low));
  k.set_close(money(bar.close));
  // The previous bar's close; with a single bar there is none, and its own open stands in.
  k.set_preclose(money(bars.size() > 1 ? bars[bars.size() - 2].close : bar.open));
  k.set_amt(double(bar.amount));
  k.set_vol(bar.volume);
  return bytesOf(k);
}

// Builds the whole answer from the request and the current market and keeps no state between
// calls, so a changed market shows in the next answer.
MarketDataServer::Answer MarketDataFeed::answer(const MarketDataServer::Request& request) const {
  station::message::RequestParam param;
  param.ParseFromArray(request.param.constData(), request.param.size());
  // An absent key reads as an empty array, which toInt() turns into 0. The message builders below
  // are written to accept that 0.
  auto value = [&param](const char* key) {
    const auto it = param.param().find(key);
    return it == param.param().end() ? QByteArray() : QByteArray::fromStdString(it->second);
  };
  const QVector<MarketStock> stocks = named(value("stkcode"), value("market"));
  MarketDataServer::Answer out;
  // The answer goes out under the raised id, 10001 becoming 11001, whereas the pushes keep the id
  // that was subscribed to.
  out.funcid = request.funcid + 1000;
  const bool subscribing = param.type() == "add" || param.type() == "reset";
  switch (request.funcid) {
    case 10001:
    case 10002:
    case 10004:
    case 10005:
      for (const MarketStock& s : stocks) {
        // Leaves the loop, not the switch. Any type other than "add" or "reset" therefore gets an
        // empty answer with errorcode 0 and no pushes.
        if (!subscribing) break;
        const QByteArray data = request.funcid == 10001   ? snapshot(s)
                                : request.funcid == 10002 ? deepMarket(s)
                                : request.funcid == 10004 ? kcb(s)
                                                          : stockDataEx(s);
        out.pushes.append({request.funcid, data});
      }
      return out;
    case 10003:
      // One push holds the prices of all named stocks here, while the other subscriptions send one
      // push per stock.
      if (subscribing && !stocks.isEmpty()) out.pushes.append({10003, lastPrices(stocks)});
      return out;
    // The list and market queries return before the check for an empty selection, so naming
    // nothing known gives them an empty message and not an error.
    case 40007:
      out.data = stockDataExList(stocks);
      return out;
    case 60002:
      out.data = codeChain(value("market"));
      return out;
    case 60003:
      out.data = marketInfo(value("market"));
      return out;
    default:
      break;
  }
  if (stocks.isEmpty()) {
    out.errorcode = 3;
    out.data = "no such security";
    return out;
  }
  // The remaining queries concern one security; when several are named, only the first is
  // answered.
  const MarketStock& s = stocks.first();
  switch (request.funcid) {
    case 40001:
      out.data = timeChart(s, value("days").toInt());
      break;
    case 40002:
      out.data = hisTimeChart(s, value("date").toInt());
      break;
    case 40008:
      out.data = auction(s);
      break;
    case 40009:
      out.data = priceVolumes(s);
      break;
    default:  // 40010
      out.data = ticks(s, value("startxh").toInt(), value("num").toInt());
      break;
  }
  return out;
}

void serveMarketData(MarketDataServer& server, std::shared_ptr<MarketDataFeed> feed) {
  // One answerer serves all the ids, since answer() chooses by the request's function id. Each
  // lambda holds its own reference to the feed, which keeps it alive as long as the server holds
  // the answerers.
  for (qint32 funcid : {10001, 10002, 10003, 10004, 10005, 40001, 40002, 40007, 40008, 40009, 40010, 60002, 60003})
    server.setAnswerer(funcid, [feed](const MarketDataServer::Request& r) { return feed->answer(r); });
}

}  // namespace orvex::testing
