#include "testing/quote_market.h"

#include <QByteArrayList>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvex::testing {

namespace {

// Record sizes and offsets of the protocol's layouts.
constexpr int kMarketRecord = 219;
constexpr int kCodeRecord = 324;
constexpr int kBaseRecord = 169;
constexpr int kCapitalRecord = 29;
constexpr int kSnapshot = 1904;
constexpr int kTagCode = 33;

template <typename T>
void put(QByteArray& b, int offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

template <typename T>
T get(const QByteArray& b, int offset) {
  T v{};
  if (offset >= 0 && offset + int(sizeof v) <= b.size()) std::memcpy(&v, b.constData() + offset, sizeof v);
  return v;
}

void putText(QByteArray& b, int offset, const QByteArray& text, int size) {
  std::memcpy(b.data() + offset, text.constData(), size_t(std::min(text.size(), size)));
}

QByteArray gbk(const QString& text) { return QTextCodec::codecForName("GBK")->fromUnicode(text); }

// The codes of a request payload: a count, then 33-byte market and code records.
QVector<QPair<qint16, QByteArray>> requestedCodes(const QByteArray& payload) {
  QVector<QPair<qint16, QByteArray>> out;
  const int n = get<qint16>(payload, 0);
  for (int i = 0; i < n && 2 + (i + 1) * kTagCode <= payload.size(); ++i) {
    const char* p = payload.constData() + 2 + i * kTagCode;
    out.append({qint16(qint8(p[0])), QByteArray(p + 1, int(strnlen(p + 1, 32)))});
  }
  return out;
}

// A small generator, the same sequence for the same seed.
struct Sequence {
  explicit Sequence(quint32 seed) : state(seed | 1) {}
  int next(int range) {
    state = state * 1103515245u + 12345u;
    return int((state >> 8) % quint32(range));
  }
  quint32 state;
};

qint64 tickOf(const MarketStock& s) { return s.decimals >= 3 ? 1 : 10; }

qint64 toTick(double thousandths, qint64 tick) { return qint64(std::llround(thousandths / double(tick))) * tick; }

// An index whose values the server computes, by the format's rule.
bool serverIndex(qint16 setcode, const QByteArray& code) {
  if (setcode == 0) return code.startsWith("399");
  if (setcode != 1) return false;
  for (const char* p : {"000", "88", "777", "778", "779"})
    if (code.startsWith(p)) return true;
  return code.left(3) > QByteArray("990");
}

QVector<QDate> tradingDays(QDate last, int count) {
  QVector<QDate> days;
  for (QDate d = last; days.size() < count; d = d.addDays(-1))
    if (d.dayOfWeek() <= 5) days.append(d);
  std::reverse(days.begin(), days.end());
  return days;
}

const char* const kBlockXml =
    "<config>\n"
    "  <bigblock code=\"HYBK\">\n"
    "    <block code=\"880471\" setcode=\"SH\"><SH600000/><SH600036/><SH601398/><SZ000001/></block>\n"
    "    <block code=\"880380\" setcode=\"SH\"><SH600519/><SZ000858/></block>\n"
    "  </bigblock>\n"
    "  <bigblock code=\"DYBK\"/>\n"
    "  <bigblock code=\"CONCEPT\">\n"
    "    <block code=\"880952\" setcode=\"SH\"><SZ002415/><SH688001/><SZ300750/></block>\n"
    "  </bigblock>\n"
    "  <bigblock code=\"SYSTEM\"/>\n"
    "</config>\n";

}  // namespace

QuoteMarket QuoteMarket::standard() {
  QuoteMarket m;
  MarketSection sz, sh, bj;
  sz.setcode = 0;
  sz.id = "SZ";
  sh.setcode = 1;
  sh.id = "SH";
  bj.setcode = 2;
  bj.id = "BJ";
  sz.stamp = sh.stamp = bj.stamp = 93000;
  m.markets = {sz, sh, bj};
  auto add = [&m](qint16 setcode, const char* code, const char* name, const char* english, qint64 close,
                  qint16 decimals = 2) {
    MarketStock s;
    s.setcode = setcode;
    s.code = code;
    s.name = QString::fromUtf8(name);
    s.englishName = english;
    s.lastClose = close;
    s.decimals = decimals;
    m.stocks.append(s);
  };
  add(1, "000001", "上证指数", "SSE Composite", 3350000);
  add(1, "600000", "浦发银行", "SPDB", 10250);
  add(1, "600028", "中国石化", "null", 6120);
  add(1, "600036", "招商银行", "CMB", 35600);
  add(1, "600104", "上汽集团", "", 14500);
  add(1, "600519", "贵州茅台", "Kweichow Moutai", 1688000);
  add(1, "600900", "长江电力", "CYPC", 28400);
  add(1, "601318", "中国平安", "Ping An", 45300);
  add(1, "601398", "工商银行", "ICBC", 5800);
  add(1, "601857", "中国石油", "PetroChina", 8050);
  add(1, "688001", "华兴源创", "", 24300);
  add(1, "510050", "上证50ETF", "SSE 50 ETF", 2650, 3);
  add(1, "880380", "酿酒", "", 2300000);
  add(1, "880471", "银行", "", 1250000);
  add(1, "880952", "芯片", "", 1600000);
  add(0, "399001", "深证成指", "SZSE Component", 10500000);
  add(0, "399006", "创业板指", "ChiNext", 2150000);
  add(0, "000001", "平安银行", "Ping An Bank", 11200);
  add(0, "000002", "万科 Ａ", "Vanke", 7850);
  add(0, "000333", "美的集团", "Midea", 65200);
  add(0, "000651", "格力电器", "Gree", 40100);
  add(0, "000858", "五粮液", "Wuliangye", 135500);
  add(0, "002415", "海康威视", "Hikvision", 30800);
  add(0, "002594", "比亚迪", "BYD", 260000);
  add(0, "300059", "东方财富", "East Money", 15600);
  add(0, "300750", "宁德时代", "CATL", 210000);
  add(0, "159915", "创业板ETF", "ChiNext ETF", 2150, 3);
  add(2, "430047", "诺思兰德", "", 12300);
  add(2, "830799", "艾融软件", "", 25600);
  // The index list's other indices.
  add(1, "000010", "上证180", "SSE 180", 9850000);
  add(1, "000016", "上证50", "SSE 50", 2720000);
  add(1, "000009", "上证380", "SSE 380", 5930000);
  add(1, "000012", "国债指数", "Treasury", 212000);
  add(1, "000011", "基金指数", "Fund", 6610000);
  add(1, "000013", "企债指数", "Corporate Bond", 258000);
  add(0, "399002", "深成指R", "SZSE Component R", 12400000);
  add(0, "399003", "成份Ｂ指", "SZSE B", 6350000);
  add(0, "399106", "深证综指", "SZSE Composite", 1980000);
  add(0, "399005", "中小100", "SME 100", 6480000);

  auto change = [&m](qint16 setcode, const char* code, qint32 date, float cash) {
    MarketCapitalChange c;
    c.setcode = setcode;
    c.code = code;
    c.date = date;
    c.type = 1;
    c.values[1] = cash;
    m.capitalChanges.append(c);
  };
  change(1, "600519", 20260620, 30.876f);
  change(1, "600036", 20260711, 1.97f);
  change(0, "000001", 20260612, 0.62f);
  change(0, "000001", 20251015, 0.24f);
  // A cash dividend (8 per ten shares) inside the day bars: its adjusted
  // series differ from the raw one.
  MarketCapitalChange dividend;
  dividend.setcode = 1;
  dividend.code = "600900";
  dividend.date = 20261116;
  dividend.values[0] = 8.0f;
  m.capitalChanges.append(dividend);
  m.blockXml = QString::fromUtf8(kBlockXml);
  return m;
}

QuoteMarket QuoteMarket::withExtraStocks(int count) {
  QuoteMarket m = standard();
  for (int i = 0; i < count; ++i) {
    MarketStock s;
    s.setcode = 1;
    s.code = QByteArray::number(603000 + i);
    s.name = QString::fromUtf8("测试%1").arg(i);
    s.lastClose = 5000 + 10 * (i % 900);
    m.stocks.append(s);
  }
  return m;
}

QVector<MarketStock> QuoteMarket::stocksOf(qint16 setcode) const {
  QVector<MarketStock> out;
  for (const MarketStock& s : stocks)
    if (s.setcode == setcode) out.append(s);
  return out;
}

const MarketStock* QuoteMarket::find(qint16 setcode, const QByteArray& code) const {
  for (const MarketStock& s : stocks)
    if (s.setcode == setcode && s.code == code) return &s;
  return nullptr;
}

qint64 QuoteMarket::stockKey(qint16 setcode, const QByteArray& code) {
  const QByteArray text = QByteArray::number(setcode) + code;
  quint32 high = 0, low = 0;
  for (char c : text) {
    high = high * 131u + quint32(qint32(qint8(c)));
    low = low * 31u + quint32(qint32(qint8(c)));
  }
  return qint64((quint64(high) << 32) | low);
}

QVector<CodedBar> QuoteMarket::dayBars(const MarketStock& stock) const {
  const QVector<QDate> days = tradingDays(tradingDate.addDays(-1), dayBarCount);
  const qint64 tick = tickOf(stock);
  Sequence seq(quint32(stockKey(stock.setcode, stock.code)));
  // Closes backwards from the last one, a step of at most 2% a day.
  QVector<qint64> closes(days.size());
  double close = double(stock.lastClose);
  for (int i = days.size() - 1; i >= 0; --i) {
    closes[i] = std::max(toTick(close, tick), tick);
    close = close * 1000.0 / (1000.0 + (seq.next(41) - 20));
  }
  QVector<CodedBar> bars;
  qint64 previous = closes[0];
  for (int i = 0; i < days.size(); ++i) {
    CodedBar b;
    b.time = quint32(days[i].year() * 10000 + days[i].month() * 100 + days[i].day());
    b.close = closes[i];
    b.open = std::max(toTick(double(previous) * (1000 + seq.next(11) - 5) / 1000.0, tick), tick);
    b.high = std::max(b.open, b.close) + tick * seq.next(5);
    b.low = std::max(std::min(b.open, b.close) - tick * seq.next(5), tick);
    b.volume = qint64(10000 + seq.next(90000)) * 100;
    b.amount = float(double(b.volume) * double(b.close) / 1000.0);
    b.advancing = qint16(seq.next(800));
    b.declining = qint16(seq.next(800));
    bars.append(b);
    previous = b.close;
  }
  return bars;
}

qint64 QuoteMarket::nowPrice(const MarketStock& stock) const {
  const QVector<Minute> minutes = dayMinutes(stock, tradingDate);
  return minutes.isEmpty() ? stock.lastClose : minutes.last().price;
}

qint64 QuoteMarket::sharesPerVolume(const MarketStock& stock) {
  return (stock.setcode == 0 || stock.setcode == 1) && !serverIndex(stock.setcode, stock.code) ? 100 : 1;
}

QuoteMarket::DayFigures QuoteMarket::todayFigures(const MarketStock& stock) const {
  const QVector<Minute> minutes = dayMinutes(stock, tradingDate);
  DayFigures f;
  f.open = f.high = f.low = f.now = minutes.isEmpty() ? stock.lastClose : minutes.first().price;
  for (const Minute& m : minutes) {
    f.high = std::max(f.high, m.price);
    f.low = std::min(f.low, m.price);
    f.now = m.price;
    f.volume += m.volume;
    f.amount += double(m.amount);
  }
  const QVector<Trade> trades = dayTrades(stock, tradingDate);
  f.ticks = trades.size();
  f.current = trades.isEmpty() ? 0 : trades.last().volume;
  for (const PriceRow& r : priceRows(stock, tradingDate)) {
    f.inside += r.inside;
    f.outside += r.outside;
  }
  const Limits limits = limitsOf(stock);
  f.limitUp = limits.up;
  f.limitDown = limits.down;
  return f;
}

QuoteMarket::Limits QuoteMarket::limitsOf(const MarketStock& stock) {
  if (serverIndex(stock.setcode, stock.code)) return {};
  int percent = 10;
  if ((stock.setcode == 0 && stock.code.startsWith("30")) || (stock.setcode == 1 && stock.code.startsWith("68")))
    percent = 20;
  else if (stock.setcode == 2)
    percent = 30;
  // Half up to the tick, in integers: no binary fraction decides a rounding.
  const qint64 tick = tickOf(stock);
  const auto rounded = [&](int hundredths) { return (stock.lastClose * hundredths + 50 * tick) / (100 * tick) * tick; };
  return {rounded(100 + percent), rounded(100 - percent)};
}

QByteArray QuoteMarket::marketAnswer() const {
  QByteArray body;
  for (const MarketSection& m : markets) {
    QByteArray r(kMarketRecord, '\0');
    put<qint16>(r, 1, m.setcode);
    put<qint16>(r, 3, qint16(tradingDate.year()));
    r[5] = char(tradingDate.day());
    r[6] = char(tradingDate.month());
    r[7] = char(serverClock.minute());
    r[8] = char(serverClock.hour());
    r[10] = char(serverClock.second());
    std::memcpy(r.data() + 11, m.sections, sizeof m.sections);
    put<qint16>(r, 27, qint16(stocksOf(m.setcode).size()));
    r[43] = m.closedToday ? 1 : 0;
    put<qint32>(r, 44, tradingDate.year() * 10000 + tradingDate.month() * 100 + tradingDate.day());
    put<qint32>(r, 48, m.stamp);
    body += r;
  }
  return body;
}

QByteArray QuoteMarket::codeListPage(const QByteArray& payload) const {
  const qint16 setcode = get<qint16>(payload, 0);
  const int start = std::max<int>(get<qint16>(payload, 2), 0);
  const QVector<MarketStock> list = stocksOf(setcode);
  const int n = std::max(0, std::min(codePageSize, list.size() - start));
  QByteArray body(2 + n * kCodeRecord, '\0');
  put<qint16>(body, 0, qint16(n));
  for (int i = 0; i < n; ++i) {
    const MarketStock& s = list[start + i];
    const int at = 2 + i * kCodeRecord;
    putText(body, at, s.code, 32);
    putText(body, at + 32, gbk(s.name), 32);
    put<qint32>(body, at + 64, 100);
    put<double>(body, at + 68, 100.0);
    put<qint16>(body, at + 76, s.decimals);
    put<double>(body, at + 80, double(s.lastClose) / 1000.0);
    put<double>(body, at + 96, s.decimals >= 3 ? 0.001 : 0.01);
    put<qint64>(body, at + 104, stockKey(s.setcode, s.code));
    put<qint16>(body, at + 128, s.baseVersion);
    put<qint16>(body, at + 130, s.capitalVersion);
    putText(body, at + 260, s.englishName, 32);
  }
  return body;
}

QByteArray QuoteMarket::baseRecord(const MarketStock& s) const {
  QByteArray r(kBaseRecord, '\0');
  r[0] = char(s.setcode);
  putText(r, 1, s.code, 32);
  // Indices, blocks and funds have no company accounts.
  if (serverIndex(s.setcode, s.code) || s.code.startsWith("51") || s.code.startsWith("15")) return r;
  Sequence seq(quint32(stockKey(s.setcode, s.code)) ^ 0x1234567u);
  auto part = [&seq](double low, double high) { return low + (high - low) * seq.next(1001) / 1000.0; };
  // Shares in 10,000 shares, amounts in thousands of yuan.
  static const int kMonths[] = {3, 6, 9, 12};
  static const qint32 kDates[] = {20260331, 20260630, 20260930, 20251231};
  const int report = seq.next(4);
  const double total = 50000 + seq.next(1950000);
  const bool listedInHongKong = QByteArrayList{"601318", "600028", "601857", "601398", "000002"}.contains(s.code);
  const double circulatingH = listedInHongKong ? total * part(0.15, 0.3) : 0;
  const double circulatingA = (total - circulatingH) * part(0.6, 1.0);
  const double assets = total * 10 * part(5, 50);
  const double equity = assets * part(0.3, 0.6);
  const double income = assets * part(0.2, 0.8) * kMonths[report] / 12;
  const double mainProfit = income * part(0.1, 0.4);
  const double netProfit = mainProfit * part(0.5, 0.8);
  put<float>(r, 33, float(circulatingA));
  put<qint32>(r, 41, kDates[report]);
  put<float>(r, 49, float(total));
  put<float>(r, 65, 0.0f);
  put<float>(r, 69, float(circulatingH));
  put<float>(r, 77, float(assets));
  put<float>(r, 97, float((assets - equity) * part(0.4, 0.8)));
  put<float>(r, 105, float(equity * part(0.1, 0.3)));
  put<float>(r, 109, float(equity));
  put<float>(r, 113, float(income));
  put<float>(r, 117, float(mainProfit));
  put<float>(r, 129, float(netProfit * part(0, 0.1)));
  put<float>(r, 153, float(netProfit));
  put<float>(r, 157, float(equity * part(0.2, 0.5)));
  put<float>(r, 161, float(equity / total / 10));  // net assets per share
  put<float>(r, 165, float(kMonths[report]));
  return r;
}

QByteArray QuoteMarket::baseData(const QByteArray& payload) const {
  QByteArray records;
  int n = 0;
  for (const auto& [setcode, code] : requestedCodes(payload)) {
    const MarketStock* s = find(setcode, code);
    if (!s) continue;
    records += baseRecord(*s);
    ++n;
  }
  QByteArray body(2, '\0');
  put<qint16>(body, 0, qint16(n));
  return body + records;
}

QByteArray QuoteMarket::capitalChangeBlocks(const QByteArray& payload) const {
  const auto codes = requestedCodes(payload);
  QByteArray body(2, '\0');
  put<qint16>(body, 0, qint16(codes.size()));
  for (const auto& [setcode, code] : codes) {
    QByteArray head(35, '\0');
    head[0] = char(setcode);
    putText(head, 1, code, 32);
    QByteArray records;
    for (const MarketCapitalChange& c : capitalChanges) {
      if (c.setcode != setcode || c.code != code) continue;
      QByteArray r(kCapitalRecord, '\0');
      put<qint32>(r, 8, c.date);
      r[12] = char(c.type);
      for (int v = 0; v < 4; ++v) put<float>(r, 13 + 4 * v, c.values[v]);
      records += r;
    }
    put<qint16>(head, 33, qint16(records.size() / kCapitalRecord));
    body += head + records;
  }
  return body;
}

QByteArray QuoteMarket::blockDefinitions() const { return zlibCompressed(gbk(blockXml)); }

double QuoteMarket::riseSpeed(const MarketStock& stock) const {
  const QVector<Minute> minutes = dayMinutes(stock, tradingDate);
  if (minutes.isEmpty())
    return 0;
  const qint64 before = minutes[std::max(0, int(minutes.size()) - 6)].price;
  return before > 0 ? double(minutes.last().price - before) * 100.0 / double(before) : 0;
}

QByteArray QuoteMarket::snapshotRecord(const MarketStock& s) const {
  QByteArray r(kSnapshot, '\0');
  const DayFigures f = todayFigures(s);
  const double unit = 1000.0;
  const qint64 now = f.now;
  const qint64 tick = tickOf(s);
  const qint64 date = tradingDate.year() * 10000 + tradingDate.month() * 100 + tradingDate.day();
  put<qint64>(r, 0, stockKey(s.setcode, s.code));
  put<qint64>(r, 16, date * 1000000000LL + serverClock.hour() * 10000000LL + serverClock.minute() * 100000LL);
  put<qint32>(r, 28, f.ticks);
  put<double>(r, 32, double(s.lastClose) / unit);
  put<double>(r, 40, double(f.open) / unit);
  put<double>(r, 48, double(f.high) / unit);
  put<double>(r, 56, double(f.low) / unit);
  put<double>(r, 64, double(now) / unit);
  put<double>(r, 72, riseSpeed(s));
  put<double>(r, 96, double(f.limitUp) / unit);
  put<double>(r, 104, double(f.limitDown) / unit);
  put<double>(r, 152, double(f.volume));
  put<double>(r, 160, double(f.current));
  put<double>(r, 168, f.amount);
  put<double>(r, 184, double(f.inside));
  put<double>(r, 192, double(f.outside));
  put<qint32>(r, 256, 5);
  put<qint32>(r, 264, 5);
  for (int i = 0; i < 5; ++i) {
    put<double>(r, 272 + 8 * i, double(now - tick * (i + 1)) / unit);
    put<double>(r, 352 + 8 * i, double(100 * (i + 1)));
    put<double>(r, 432 + 8 * i, double(now + tick * i) / unit);
    put<double>(r, 512 + 8 * i, double(200 * (i + 1)));
  }
  const auto breadth = indexBreadth.constFind(stockKey(s.setcode, s.code));
  if (breadth != indexBreadth.constEnd()) {
    put<double>(r, 352, double(breadth->first));
    put<double>(r, 512, double(breadth->second));
  }
  if (s.setcode == 1)
    putBestQueues(r, s);
  return r;
}

QByteArray QuoteMarket::snapshots(const QByteArray& payload) const {
  QByteArray records;
  int n = 0;
  for (const auto& [setcode, code] : requestedCodes(payload))
    if (const MarketStock* s = find(setcode, code)) {
      records += snapshotRecord(*s);
      ++n;
    }
  QByteArray body(2, '\0');
  put<qint16>(body, 0, qint16(n));
  return body + records;
}

QVector<MarketStock> QuoteMarket::blockMembers(const QByteArray& blockCode) const {
  QVector<MarketStock> out;
  const QString xml = blockXml;
  const int at = xml.indexOf(QStringLiteral("<block code=\"%1\"").arg(QString::fromLatin1(blockCode)));
  if (blockCode.isEmpty() || at < 0) return out;
  const int end = xml.indexOf(QStringLiteral("</block>"), at);
  const QStringList parts = xml.mid(at, end - at).split(QLatin1Char('<'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const qint16 setcode = part.startsWith(QLatin1String("SH")) ? 1 : part.startsWith(QLatin1String("SZ")) ? 0 : -1;
    if (setcode < 0 || !part.endsWith(QLatin1String("/>"))) continue;
    if (const MarketStock* s = find(setcode, part.mid(2, part.size() - 4).toLatin1())) out.append(*s);
  }
  return out;
}

QVector<MarketStock> QuoteMarket::sortedPage(QVector<MarketStock> members, qint16 field, qint16 order, int start,
                                             int count) const {
  const auto value = [this, field](const MarketStock& s) -> double {
    const QByteArray r = snapshotRecord(s);
    switch (field) {
      case 6: return get<double>(r, 64);
      case 9: return get<double>(r, 152);
      case 14: return (get<double>(r, 64) - get<double>(r, 32)) / get<double>(r, 32);
      case 133: return moneyFlow(s);
      default: return s.code.toDouble();
    }
  };
  if (order == 1 || order == 2)
    std::stable_sort(members.begin(), members.end(), [&](const MarketStock& a, const MarketStock& b) {
      return order == 1 ? value(a) > value(b) : value(a) < value(b);
    });
  start = std::max(start, 0);
  return members.mid(std::min(start, int(members.size())), std::max(count, 0));
}

int QuoteMarket::extendedSize(qint16 id) {
  switch (id) {
    case 155: case 157: case 158: case 159: case 162: case 164: case 169: case 172:
    case 178: case 180: case 184: case 185: case 225: case 229: case 240: case 247:
      return 2;
    case 156: return 6;
    case 133: case 315: case 390: return 8;
    case 387: case 388: return 16;
    case 278: return 24;
    case 160: case 161: case 170: case 171: case 173: case 174: case 176: case 177:
    case 189: case 237: case 254: case 255:
      return 32;
    case 153: case 154: return 33;
    case 188: case 194: case 204: return 128;
    default:
      if (id >= 293 && id <= 313) return 8;
      return id >= 163 && id <= 280 ? 4 : 0;
  }
}

QByteArray QuoteMarket::extendedRecord(const MarketStock& stock, const QVector<qint16>& ids) const {
  QByteArray out;
  const double seed = double(stock.code.toLongLong() % 97) + 1;
  for (qint16 id : ids) {
    QByteArray v(extendedSize(id), '\0');
    if (v.size() == 2) put<quint16>(v, 0, quint16(seed * 100 + id));
    else if (v.size() == 4) put<float>(v, 0, float(seed + id / 100.0));
    else if (id == 133) put<double>(v, 0, moneyFlow(stock));
    else if (v.size() == 8) put<double>(v, 0, seed + id / 100.0);
    else if (v.size() == 6) {
      put<quint16>(v, 0, quint16(seed)), put<quint16>(v, 2, quint16(id % 7)), put<quint16>(v, 4, quint16(100 - seed));
    } else if (v.size() == 16) {
      put<double>(v, 0, seed), put<double>(v, 8, 100 - seed);
    } else {
      for (int j = 0; j < v.size(); ++j) v[j] = char('A' + (id + j) % 26);
    }
    out += v;
  }
  return out;
}

QByteArray QuoteMarket::calcBlock(const MarketStock& stock) const {
  QByteArray block(154, '\0');
  for (int i = 0; i < 18; ++i) put<double>(block, 10 + 8 * i, double(stock.code.toLongLong() % 100) + i);
  return block;
}

namespace {

QVector<qint16> requestedIds(const QByteArray& payload, int countAt) {
  QVector<qint16> ids;
  const int n = get<qint16>(payload, countAt);
  for (int i = 0; i < n && countAt + 2 + 2 * (i + 1) <= payload.size(); ++i)
    ids.append(get<qint16>(payload, countAt + 2 + 2 * i));
  return ids;
}

// Records, then each record's extended part: the wire form of 2015 and 2008.
QByteArray withExtended(const QByteArray& records, const QByteArray& parts, int n) {
  QByteArray body(8, '\0');
  put<qint16>(body, 2, qint16(n));
  put<qint32>(body, 4, qint32(8 + records.size() + parts.size()));
  return body + records + parts;
}

}  // namespace

QByteArray QuoteMarket::domainPage(const QByteArray& payload) const {
  const QVector<MarketStock> page = sortedPage(domainStocks(get<qint16>(payload, 0)), get<qint16>(payload, 2),
                                               get<qint16>(payload, 8), get<qint16>(payload, 4), get<qint16>(payload, 6));
  QByteArray body(2, '\0');
  put<qint16>(body, 0, qint16(page.size()));
  for (const MarketStock& s : page) body += snapshotRecord(s);
  return body;
}

QByteArray QuoteMarket::domainPageEx(const QByteArray& payload) const {
  const QVector<MarketStock> page = sortedPage(domainStocks(get<qint16>(payload, 0)), get<qint16>(payload, 2),
                                               get<qint16>(payload, 8), get<qint16>(payload, 4), get<qint16>(payload, 6));
  const QVector<qint16> ids = requestedIds(payload, 10);
  QByteArray records, parts;
  for (const MarketStock& s : page) {
    records += snapshotRecord(s);
    parts += extendedRecord(s, ids);
  }
  return withExtended(records, parts, page.size());
}

CodedSnapshot QuoteMarket::codedSnapshotOf(const MarketStock& s) const {
  const QByteArray r = snapshotRecord(s);
  const double scale = std::pow(10.0, s.decimals);
  const auto price = [&](int offset) { return qint64(std::llround(get<double>(r, offset) * scale)); };
  CodedSnapshot c;
  c.setcode = qint8(s.setcode);
  c.code = s.code;
  c.now = price(64), c.preClose = price(32), c.open = price(40), c.high = price(48), c.low = price(56);
  c.tickCount = quint16(get<qint32>(r, 28));
  c.limitUp = price(96), c.limitDown = price(104);
  c.volume = qint64(get<double>(r, 152));
  c.nowVolume = qint64(get<double>(r, 160));
  c.amount = get<double>(r, 168);
  c.inSide = qint64(get<double>(r, 184)), c.outSide = qint64(get<double>(r, 192));
  for (int i = 0; i < 5; ++i)
    c.levels[i] = {price(272 + 8 * i), price(432 + 8 * i), qint64(get<double>(r, 352 + 8 * i)),
                   qint64(get<double>(r, 512 + 8 * i))};
  return c;
}

QByteArray QuoteMarket::blockPage(const QByteArray& payload) const {
  const QByteArray code(payload.constData(), int(strnlen(payload.constData(), std::min(32, int(payload.size())))));
  const QVector<MarketStock> page = sortedPage(blockMembers(code), get<qint16>(payload, 32), get<qint16>(payload, 38),
                                               get<qint16>(payload, 34), get<qint16>(payload, 36));
  const QVector<qint16> ids = requestedIds(payload, 40);
  QByteArray records, parts;
  for (const MarketStock& s : page) {
    records += codedSnapshotEx(codedSnapshotOf(s));
    parts += extendedRecord(s, ids);
  }
  if (page.isEmpty()) return QByteArray(8, '\0');
  return withExtended(records, parts, page.size());
}

QByteArray QuoteMarket::snapshotsWithCalc(const QByteArray& payload) const {
  QByteArray records;
  int n = 0;
  for (const auto& [setcode, code] : requestedCodes(payload))
    if (const MarketStock* s = find(setcode, code)) {
      records += snapshotRecord(*s) + calcBlock(*s);
      ++n;
    }
  QByteArray body(4, '\0');
  put<qint16>(body, 2, qint16(n));
  return body + records;
}

QByteArray QuoteMarket::bars(qint16 type, const QByteArray& payload) const {
  const qint16 setcode = get<qint16>(payload, 0);
  const QByteArray code(payload.constData() + 2, int(strnlen(payload.constData() + 2, 32)));
  const qint16 period = get<qint16>(payload, 34);
  const int start = std::max<int>(get<qint16>(payload, 38), 0);
  const int count = std::max<int>(get<qint16>(payload, 40), 0);
  const MarketStock* s = find(setcode, code);
  // The newest `count` bars after skipping `start` of the newest.
  auto window = [&](const QVector<CodedBar>& all) {
    const int end = std::max(0, all.size() - start);
    return all.mid(std::max(0, end - count), std::min(count, end));
  };
  const QVector<CodedBar> list = s ? window(periodBars(*s, period)) : QVector<CodedBar>();
  const BarKind kind = serverIndex(setcode, code) ? BarKind::ServerIndex : BarKind::Plain;
  QByteArray body(2, '\0');
  put<qint16>(body, 0, qint16(list.size()));
  body += codedBars(list, kind);
  if (type == 1370 && s)  // then the forward- and backward-adjusted runs
    for (Adjust a : {Adjust::Forward, Adjust::Backward}) body += codedBars(window(adjustedBars(*s, period, a)), kind);
  return body;
}

QByteArray QuoteMarket::barsBetween(const QByteArray& payload) const {
  if (payload.size() < 46) return QByteArray(49, '\0');
  const qint16 setcode = get<qint16>(payload, 0);
  const QByteArray code(payload.constData() + 2, int(strnlen(payload.constData() + 2, 32)));
  const qint16 period = get<qint16>(payload, 34);
  const quint32 from = get<quint32>(payload, 38);
  const quint32 to = get<quint32>(payload, 42);
  QVector<CodedBar> list;
  const MarketStock* s = find(setcode, code);
  if (s)
    for (const CodedBar& b : periodBars(*s, period))
      if (b.time >= from && b.time <= to) list.append(b);
  const bool more = list.size() > spanLimit;
  if (more) list.resize(spanLimit);
  // The request echoed (market, code, period, multiplier, from, to), the
  // continuation flag at 46 (255 when more bars follow), the count at 47.
  QByteArray body(49, '\0');
  std::memcpy(body.data(), payload.constData(), 46);
  body[46] = char(more ? 255 : 0);
  put<qint16>(body, 47, qint16(list.size()));
  return body + codedBars(list, serverIndex(setcode, code) ? BarKind::ServerIndex : BarKind::Plain);
}

QByteArray QuoteMarket::subscribed(const QByteArray& payload) const {
  const int n = std::max<int>(get<qint16>(payload, 0), 0);
  QByteArray records;
  qint16 found = 0;
  for (int i = 0; i < n && 2 + 8 * (i + 1) <= payload.size(); ++i) {
    const qint64 key = get<qint64>(payload, 2 + 8 * i);
    for (const MarketStock& s : stocks)
      if (stockKey(s.setcode, s.code) == key) {
        records += snapshotRecord(s);
        ++found;
      }
  }
  QByteArray body(2, '\0');
  put<qint16>(body, 0, found);
  return body + records;
}

// Chart bars of every period, adjusted bars and the strategy records.

namespace {

constexpr long long kDateScale = 1000000000LL;

int dateOf(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
QDate dateFrom(long long yyyymmdd) { return QDate(int(yyyymmdd / 10000), int(yyyymmdd / 100 % 100), int(yyyymmdd % 100)); }

// The trading minutes of a market, each the end minute of its one-minute bar.
QVector<int> tradingMinutes(const MarketSection* market) {
  static const MarketSection standardSections;
  const qint16* s = (market ? market : &standardSections)->sections;
  QVector<int> minutes;
  for (int i = 0; i < 8; i += 2)
    for (int m = s[i] + 1; s[i] != s[i + 1] && m <= s[i + 1]; ++m) minutes.append(m);
  return minutes;
}

// A later bar merged into a group: close and time from it, extremes, sums.
void merge(CodedBar& group, const CodedBar& bar) {
  group.time = bar.time;
  group.close = bar.close;
  group.high = std::max(group.high, bar.high);
  group.low = std::min(group.low, bar.low);
  group.volume += bar.volume;
  group.amount += bar.amount;
}

template <class KeyOf>
QVector<CodedBar> grouped(const QVector<CodedBar>& bars, KeyOf keyOf) {
  QVector<CodedBar> out;
  qint64 current = -1;
  for (const CodedBar& b : bars) {
    const qint64 key = keyOf(b);
    if (!out.isEmpty() && key == current)
      merge(out.last(), b);
    else
      out.append(b);
    current = key;
  }
  return out;
}

int barDateOf(quint32 time, qint16 period) {
  const bool minutes = (period >= 0 && period <= 3) || period == 7 || period == 21;
  return minutes ? int((time >> 27) + 2004) * 10000 + int((time >> 16) & 0x7FF) : int(time);
}

}  // namespace

quint32 QuoteMarket::minuteTime(const QDate& date, int minuteOfDay) {
  const quint32 day = quint32(date.year() - 2004) << 11 | quint32(date.month() * 100 + date.day());
  return day << 16 | quint32(minuteOfDay);
}

QVector<CodedBar> QuoteMarket::periodBars(const MarketStock& stock, qint16 period) const {
  switch (period) {
    case 4:
      return dayBars(stock);
    case 5:
      return grouped(dayBars(stock), [](const CodedBar& b) {
        int year = 0;
        const int week = dateFrom(b.time).weekNumber(&year);
        return qint64(year) * 100 + week;
      });
    case 6:
      return grouped(dayBars(stock), [](const CodedBar& b) { return qint64(b.time / 100); });
    case 10:
      return grouped(dayBars(stock), [](const CodedBar& b) { return qint64(b.time / 10000 * 10 + (b.time / 100 % 100 - 1) / 3); });
    case 11:
      return grouped(dayBars(stock), [](const CodedBar& b) { return qint64(b.time / 10000); });
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
    case 21:
      break;  // from the one-minute bars below
    default:
      return {};
  }
  const MarketSection* market = nullptr;
  for (const MarketSection& m : markets)
    if (m.setcode == stock.setcode) market = &m;
  const QVector<int> minutes = tradingMinutes(market);
  QVector<QDate> days = tradingDays(tradingDate.addDays(-1), minuteDays);
  days.append(tradingDate);
  const int clock = serverClock.hour() * 60 + serverClock.minute();
  const int size = period == 0 ? 5 : period == 1 ? 15 : period == 2 ? 30 : period == 3 ? 60 : 1;
  const qint64 tick = tickOf(stock);
  Sequence seq(quint32(stockKey(stock.setcode, stock.code)) ^ 0x0badcafeu);
  qint64 price = stock.lastClose;
  QVector<CodedBar> bars, earlier;
  for (const QDate& day : days) {
    QVector<CodedBar> session;
    // Today's bars are the time-share minutes, from the last close.
    const QVector<Minute> today = day == tradingDate ? dayMinutes(stock, day) : QVector<Minute>();
    if (day == tradingDate) price = stock.lastClose;
    for (int k = 0; k < minutes.size() && (day != tradingDate || minutes[k] <= clock); ++k) {
      CodedBar b;
      b.time = minuteTime(day, minutes[std::min((k / size + 1) * size, minutes.size()) - 1]);
      b.open = price;
      b.close = std::max(price + tick * (seq.next(7) - 3), tick);
      b.high = std::max(b.open, b.close) + tick * seq.next(3);
      b.low = std::max(std::min(b.open, b.close) - tick * seq.next(3), tick);
      b.volume = qint64(1 + seq.next(50)) * 100;
      b.amount = float(double(b.volume) * double(b.close) / 1000.0);
      b.advancing = qint16(seq.next(800));
      b.declining = qint16(seq.next(800));
      if (k < today.size()) {
        b.close = today[k].price;
        b.high = std::max(b.open, b.close);
        b.low = std::min(b.open, b.close);
        b.volume = today[k].volume;
        b.amount = float(today[k].amount);
      }
      price = b.close;
      session.append(b);
    }
    if (day != tradingDate) {
      earlier += session;
      continue;
    }
    // The earlier days move as a whole so that the last of them closes at
    // the last close, where today starts.
    const qint64 shift = earlier.isEmpty() ? 0 : stock.lastClose - earlier.back().close;
    for (CodedBar& e : earlier) {
      e.open = std::max(e.open + shift, tick);
      e.close = std::max(e.close + shift, tick);
      e.high = std::max(e.high + shift, tick);
      e.low = std::max(e.low + shift, tick);
      e.amount = float(double(e.volume) * double(e.close) / 1000.0);
    }
    bars += grouped(earlier + session, [](const CodedBar& b) { return qint64(b.time); });
  }
  return bars;
}

// Time-share minutes: a walk of one tick at most per minute from the last
// close, seeded by the stock and the day.
QVector<QuoteMarket::Minute> QuoteMarket::dayMinutes(const MarketStock& stock, const QDate& date) const {
  const MarketSection* market = nullptr;
  for (const MarketSection& m : markets)
    if (m.setcode == stock.setcode) market = &m;
  const QVector<int> minutes = tradingMinutes(market);
  const int clock = serverClock.hour() * 60 + serverClock.minute();
  const qint64 tick = tickOf(stock);
  const qint64 shares = sharesPerVolume(stock);
  Sequence seq(quint32(stockKey(stock.setcode, stock.code)) ^ quint32(dateOf(date)) ^ 0x5eedu);
  QVector<Minute> out;
  qint64 price = stock.lastClose, volumes = 0;
  double amounts = 0;
  for (int k = 0; k < minutes.size() && (date != tradingDate || minutes[k] <= clock); ++k) {
    Minute m;
    m.date = date;
    m.minute = minutes[k];
    price = std::max(price + tick * (seq.next(3) - 1), tick);
    m.price = price;
    m.volume = qint64(1 + seq.next(40)) * 100;
    m.amount = qint64(std::llround(double(m.volume * shares) * double(price) / 1000.0));
    volumes += m.volume;
    amounts += double(m.volume) * double(price);
    m.average = qint64(std::llround(amounts / double(volumes)));
    out.append(m);
  }
  return out;
}

// Cash per ten shares, rights price, bonus and rights per ten shares, by
// the usual ex-rights rule, rounded to the stock's price step.
QVector<CodedBar> QuoteMarket::adjustedBars(const MarketStock& stock, qint16 period, Adjust adjust) const {
  QVector<CodedBar> bars = periodBars(stock, period);
  const qint64 tick = tickOf(stock);
  for (const MarketCapitalChange& c : capitalChanges) {
    if (c.setcode != stock.setcode || c.code != stock.code || c.type != 1) continue;
    const double cash = c.values[0] * 1000.0, rightsPrice = c.values[1] * 1000.0;
    const double shares = 10.0 + c.values[2] + c.values[3];
    auto price = [&](qint64 p) {
      const double v = adjust == Adjust::Forward ? (double(p) * 10 - cash + rightsPrice * c.values[3]) / shares
                                                 : (double(p) * shares + cash - rightsPrice * c.values[3]) / 10;
      return std::max(toTick(v, tick), tick);
    };
    for (CodedBar& b : bars) {
      const bool before = barDateOf(b.time, period) < c.date;
      if (before != (adjust == Adjust::Forward)) continue;
      b.open = price(b.open);
      b.close = price(b.close);
      b.high = price(b.high);
      b.low = price(b.low);
    }
  }
  return bars;
}

QByteArray QuoteMarket::rpsRecord(const MarketStock& stock, int date) const {
  QByteArray r(168, '\0');
  put<qint64>(r, 0, date * kDateScale);
  Sequence seq(quint32(stockKey(stock.setcode, stock.code)) ^ quint32(date));
  for (int i = 0; i < 20; ++i) put<double>(r, 8 + 8 * i, double(seq.next(10000)) / 100.0);
  return r;
}

QByteArray QuoteMarket::gskRecord(int group, int date) {
  QByteArray r(72, '\0');
  put<qint64>(r, 0, date * kDateScale);
  Sequence seq(quint32(date) * 7u + quint32(group));
  for (int i = 0; i < 16; ++i) put<qint32>(r, 8 + 4 * i, seq.next(4000));
  return r;
}

// 20201: i32 d, d i32 values (here the record count alone), i32 k, k records.
QByteArray QuoteMarket::relativeStrength(const QByteArray& payload) const {
  if (payload.size() < 54) return QByteArray(8, '\0');
  const qint16 setcode = get<qint16>(payload, 0);
  const QByteArray code(payload.constData() + 2, int(strnlen(payload.constData() + 2, 31)));
  const qint32 period = get<qint32>(payload, 34);
  const long long from = get<qint64>(payload, 38) / kDateScale, to = get<qint64>(payload, 46) / kDateScale;
  QByteArray records;
  const MarketStock* s = find(setcode, code);
  if (s && period == 4)
    for (const CodedBar& b : dayBars(*s))
      if (b.time >= from && b.time <= to) records += rpsRecord(*s, int(b.time));
  const qint32 k = records.size() / 168;
  if (k == 0) return QByteArray(8, '\0');
  QByteArray body(12, '\0');
  put<qint32>(body, 0, 1);
  put<qint32>(body, 4, k);
  put<qint32>(body, 8, k);
  return body + records;
}

// 20202: i32 k, k records, one per weekday of the span before the trading date.
QByteArray QuoteMarket::breadth(const QByteArray& payload) const {
  const QDate from = dateFrom(get<qint64>(payload, 0) / kDateScale);
  const QDate to = dateFrom(get<qint64>(payload, 8) / kDateScale);
  const qint32 group = get<qint32>(payload, 16);
  QByteArray records;
  if (from.isValid() && to.isValid() && group >= 0 && group <= 3)
    for (QDate d = from; d <= to && d < tradingDate && records.size() < 5000 * 72; d = d.addDays(1))
      if (d.dayOfWeek() <= 5) records += gskRecord(group, dateOf(d));
  QByteArray body(4, '\0');
  put<qint32>(body, 0, records.size() / 72);
  return body + records;
}

SnapshotMover::SnapshotMover(LoopbackQuoteServer& server, const QuoteMarket& market, const MarketStock& stock)
    : server_(server), date_(market.tradingDate), record_(market.snapshotRecord(stock)) {}

QByteArray SnapshotMover::move(qint64 price, qint64 addVolume, const QTime& clock) {
  const double now = double(price) / 1000.0;
  put<qint32>(record_, 28, get<qint32>(record_, 28) + 1);
  put<qint64>(record_, 16, qint64(dateOf(date_)) * kDateScale + clock.hour() * 10000000LL +
                               clock.minute() * 100000LL + clock.second() * 1000LL);
  put<double>(record_, 64, now);
  if (price > 0) {
    put<double>(record_, 48, std::max(get<double>(record_, 48), now));
    put<double>(record_, 56, std::min(get<double>(record_, 56), now));
  }
  put<double>(record_, 152, get<double>(record_, 152) + double(addVolume));
  put<double>(record_, 168, get<double>(record_, 168) + double(addVolume) * 100 * now);
  push();
  return record_;
}

void SnapshotMover::setField(int offset, double value) {
  if (offset >= 0 && offset + int(sizeof value) <= record_.size()) put<double>(record_, offset, value);
}

void SnapshotMover::push() {
  QuoteAnswerFrame pushed;
  pushed.type = 1728;
  QByteArray body(2, '\0');
  put<qint16>(body, 0, 1);
  pushed.body = body + record_;
  server_.sendToAll(pushed.encode());
}

// After-hours trades and a strategy's profit days.

QByteArray QuoteMarket::afterHoursRecords() const {
  constexpr int kRecord = 900;
  const MarketStock* s = find(1, afterHoursStock);
  if (!s) return {};
  Sequence seq(quint32(stockKey(s->setcode, s->code)) ^ 0x0ff1ceu);
  const qint64 date = tradingDate.year() * 10000 + tradingDate.month() * 100 + tradingDate.day();
  const double price = double(nowPrice(*s)) / 1000.0;
  QByteArray records;
  qint32 tick = 0;
  double cumulative = 0;
  for (int minute = 15 * 60 + 5; minute < 15 * 60 + 30; minute += 1 + seq.next(2)) {
    const int trades = 1 + seq.next(3);
    for (int t = 0; t < trades; ++t) {
      const double volume = 100.0 * (1 + seq.next(30));
      cumulative += volume;
      const int second = std::min(59, 5 + t * 17 + seq.next(10));
      QByteArray r(kRecord, '\0');
      put<qint64>(r, 0, stockKey(s->setcode, s->code));
      put<qint64>(r, 8, date * 1000000000LL + (minute / 60) * 10000000LL + (minute % 60) * 100000LL + second * 1000LL);
      put<qint32>(r, 20, ++tick);
      put<double>(r, 24, price);
      put<double>(r, 32, cumulative * price);
      put<double>(r, 40, cumulative);
      put<double>(r, 56, volume);
      put<quint32>(r, 80, quint32(t % 2));
      records += r;
      if (tick == 3) records += r;  // sent again: the same tick count
    }
  }
  return records;
}

QByteArray QuoteMarket::afterHours(const QByteArray& payload) const {
  const qint16 setcode = get<qint16>(payload, 0);
  const QByteArray code(payload.constData() + 2, int(strnlen(payload.constData() + 2, 32)));
  const QByteArray records = setcode == 1 && code == afterHoursStock ? afterHoursRecords() : QByteArray();
  QByteArray body(4, '\0');
  put<qint32>(body, 0, qint32(records.size() / 900));
  return body + records;
}

QByteArray QuoteMarket::profitDays() const {
  const QVector<QDate> days = tradingDays(tradingDate, 20);
  Sequence seq(0x5eed5u);
  QByteArray out;
  for (int i = days.size() - 1; i >= 0; --i) {
    QByteArray r(12, '\0');
    put<qint32>(r, 0, days[i].year() * 10000 + days[i].month() * 100 + days[i].day());
    put<double>(r, 4, (seq.next(601) - 300) / 10000.0);  // -3 % to +3 %
    out += r;
  }
  return out;
}

QByteArray QuoteMarket::strategyProfits(const QByteArray& payload) const {
  const QByteArray id(payload.constData(), int(strnlen(payload.constData(), std::min(64, payload.size()))));
  const int start = std::max(get<qint32>(payload, 64), 0);
  const int count = std::clamp(get<qint32>(payload, 68), 0, 1000);
  const QByteArray all = id == profitStrategy ? profitDays() : QByteArray();
  const QByteArray days = all.mid(std::min(start * 12, all.size()), count * 12);
  QByteArray body(4, '\0');
  put<qint32>(body, 0, qint32(days.size() / 12));
  return body + days;
}

QByteArray QuoteMarket::diagnosis(const QByteArray& payload) const {
  if (payload.size() < 34)
    return {};
  const qint16 setcode = get<qint16>(payload, 0);
  const QByteArray code(payload.constData() + 2, int(strnlen(payload.constData() + 2, 32)));
  if (!find(setcode, code))
    return {};
  Sequence seq(quint32(stockKey(setcode, code)) ^ 0x20150u);
  QByteArray out;
  for (int i = 0; i < std::clamp(diagnosisRows, 0, 8); ++i) {
    QByteArray r(12, '\0');
    put<double>(r, 0, 10 + seq.next(9000) / 100.0);
    put<qint32>(r, 8, 1 + seq.next(300));
    out += r;
  }
  return out;
}

void serveDepth(LoopbackQuoteServer& server, const MarketSource& source);

void serveMarket(LoopbackQuoteServer& server, std::shared_ptr<const QuoteMarket> market) {
  serveMarket(server, [market] { return market; });
}

void serveMarket(LoopbackQuoteServer& server, MarketSource source) {
  server.answerMonitor(1, 5000, true);
  server.answerAuthorize("1", "ok");
  auto serve = [&server, source](qint16 type, auto body, bool compress = false) {
    server.onRequest(type, [source, body, compress](const QuoteRequestFrame& r) {
      return QList<QuoteAnswerFrame>{answerTo(r, body(*source(), r), compress)};
    });
  };
  serve(31, [](const QuoteMarket& m, const QuoteRequestFrame&) { return m.marketAnswer(); });
  serve(
      1111, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.codeListPage(r.payload); }, true);
  serve(23, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.baseData(r.payload); });
  serve(22, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.capitalChangeBlocks(r.payload); });
  serve(1360, [](const QuoteMarket& m, const QuoteRequestFrame&) { return m.blockDefinitions(); });
  serve(1728, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.snapshots(r.payload); });
  serve(1366, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.bars(1366, r.payload); });
  serve(1370, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.bars(1370, r.payload); });
  serve(1367, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.barsBetween(r.payload); });
  serve(134, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.subscribed(r.payload); });
  serve(1727, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.domainPage(r.payload); });
  serve(2015, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.domainPageEx(r.payload); });
  serve(2008, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.blockPage(r.payload); });
  serve(1729, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.snapshotsWithCalc(r.payload); });
  serve(1733, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.strategyIndicators(r.payload); });
  serve(20201, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.relativeStrength(r.payload); });
  serve(20202, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.breadth(r.payload); });
  serve(10032, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.afterHours(r.payload); });
  serve(20105, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.strategyProfits(r.payload); });
  serve(20100, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.strategyCentreList(r.payload); });
  serve(20101, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.strategyCentreProfits(r.payload); });
  serve(20102, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.strategyCentreSuccess(r.payload); });
  serve(20107, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.strategyPool(r.payload); });
  serve(20104, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.oneKeyStrategies(r.payload); });
  serve(20106, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.oneKeyPick(r.payload); });
  for (qint16 type : {20111, 20112, 20113})
    serve(type, [type](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.strategyHoldings(type, r.payload); });
  serve(20150, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.diagnosis(r.payload); });
  serve(1369, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.minutesAnswer(r.payload); });
  serve(1362, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.leadAnswer(r.payload); });
  serve(10029, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.auctionAnswer(r.payload); });
  serve(4068, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.historyMinutes(r.payload); });
  serve(1365, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.priceTable(r.payload); });
  serve(4024, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.pastPriceTable(r.payload); });
  serve(4069, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.tickPage(r.payload); });
  serve(4070, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.pastTickPage(r.payload); });
  serve(1732, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.levelTwoTrades(r.payload); });
  serve(10038, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.levelTwoOrders(r.payload); });
  serve(1205, [](const QuoteMarket& m, const QuoteRequestFrame& r) { return m.rankings(r.payload); });
  serveDepth(server, source);
}

bool QuoteMarket::isServerIndex(qint16 setcode, const QByteArray& code) { return serverIndex(setcode, code); }

QVector<QDate> QuoteMarket::earlierDays(int count) const { return tradingDays(tradingDate.addDays(-1), count); }

namespace {

// The trading minutes of the first market after the clock.
QVector<int> minutesAfter(const QuoteMarket& m) {
  const int clock = m.serverClock.hour() * 60 + m.serverClock.minute();
  QVector<int> later;
  for (int minute : tradingMinutes(m.markets.isEmpty() ? nullptr : &m.markets.first()))
    if (minute > clock) later.append(minute);
  return later;
}

}  // namespace

int QuoteMarket::stepsToClose() const { return minutesAfter(*this).size(); }

QuoteMarket QuoteMarket::atStep(int step) const {
  QuoteMarket m = *this;
  const QVector<int> later = minutesAfter(*this);
  if (step <= 0 || later.isEmpty())
    return m;
  const int minute = later[std::min(step, int(later.size())) - 1];
  m.serverClock = QTime(minute / 60, minute % 60);
  if (!indexBreadth.isEmpty())
    m.countIndexBreadth();
  return m;
}

}  // namespace orvex::testing
