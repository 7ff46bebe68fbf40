/*
 * Defines the strings the chart marks use to talk to the trade module, and turns market codes,
 * order states, dates, prices and bar times into the forms the marks compare or show. The
 * constants are plain C strings that callers wrap in QLatin1String or QByteArray. The date and
 * time helpers share two test overrides, which win over the system clock while they hold a valid
 * value. Rounding and bar keys depend on their arguments alone.
 */
#include "quote/chartmarks/trade_chart_global.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace TradeChart {

namespace Topic {
// A const at namespace scope has internal linkage by default; the header's earlier extern
// declarations are what let other files link to these, so a constant added here needs its
// declaration there too.
const char* const TRADEQUERY = "TradeQuery";
const char* const TRADENOTIFY = "TradeNotify";
const char* const ENTRUSTQUERY = "EntrustQuery";
}  // namespace Topic

namespace TradeKeyFields {
const char* const ALGORITHMTYPE = "type";
const char* const AUTOREFRESHTIME = "auto_refresh_time";
const char* const PARAM = "param";
const char* const CMD = "cmd";
const char* const SCREENID = "screenId";
const char* const STKCODE = "stkcode";
const char* const DATA = "data";
const char* const MARKET = "market";
const char* const OBJECTID = "objectId";
const char* const START = "start";
const char* const END = "end";
const char* const BUY = "buy";
const char* const DATE = "date";
const char* const PRICE = "price";
const char* const VOL = "vol";
const char* const COSTPRICE = "costprice";
const char* const STKNAME = "stkname";
// sideOfItem reads this key first and turns to "bsflag" when it is missing or empty.
const char* const RTSBSFLAG = "bsflag2";
const char* const RTSMATCHTIME = "matchtime";
const char* const RTSMATCHPRICE = "matchprice";
const char* const RTSMATCHQTY = "matchqty";
const char* const RTSMATCHAMT = "matchamt";
const char* const RTSDATE = "bizdate";
const char* const RTSORDERNO = "ordersno";
const char* const RTSORDERDATE = "orderdate";
const char* const RTSORDERSTATUS = "orderstatus";
const char* const RTSCANCELQTY = "cancelqty";
const char* const RTSCANCELFLAG = "cancelflag";
const char* const RTSENTRUSTPRICE = "orderprice";
const char* const RTSENTRUSTQTY = "orderqty";
const char* const RTSFUNDID = "fundid";
const char* const RTSENTRUSTTIME = "opertime";
const char* const RTSENTRUSTDATE = "operdate";
const char* const ERRCODE = "errcode";
const char* const SUCCESS = "success";
const char* const MSG = "msg";
const char* const MSGOK = "msgok ";
}  // namespace TradeKeyFields

namespace CmdType {
const char* const TODAYTRADE = "TodayTrade";
const char* const HISTORYTRADE = "HistoryTrade";
const char* const HOLDERCOSTPRICE = "HolderCostPrice";
const char* const ENTRUSTTODAYTRADE = "EntrustTodayTrade";
const char* const ENTRUSTHISTORYTRADE = "EntrustHistoryTrade";
const char* const ENTRUSTCANCEL = "EntrustCancel";
}  // namespace CmdType

namespace BSFlag {
const char* const BUY = "B";
const char* const SELL = "S";
}  // namespace BSFlag

namespace OrderStatus {
const char* const None = "0";
const char* const Quoting = "1";
const char* const Quoted = "2";
const char* const QuotedWaittingCancel = "3";
const char* const PartDealWaittingCancel = "4";
const char* const PartCanceled = "5";
const char* const Canceled = "6";
const char* const PartDeal = "7";
const char* const Dealed = "8";
const char* const AbolishedOrder = "9";
const char* const WaittingQuote = "A";
const char* const QuotingB = "B";
const char* const Conformed = "G";

// Scans the table for the code, so "a" finds the same text as "A". Codes "1" and "B" share one
// text, so the text can't be turned back into a code. An empty or unlisted code gives null, which
// callers must test before building a string.
const char* getOrderStatusTxt(const QString& code) {
  static const struct {
    const char* code;
    const char* text;
  } kTexts[] = {{None, "未报"},         {Quoting, "正报"},        {Quoted, "已报"},
                {QuotedWaittingCancel, "已报待撤"}, {PartDealWaittingCancel, "部成待撤"},
                {PartCanceled, "部撤"}, {Canceled, "已撤"},       {PartDeal, "部成"},
                {Dealed, "已成"},       {AbolishedOrder, "废单"}, {WaittingQuote, "待报"},
                {QuotingB, "正报"},     {Conformed, "已确认"}};
  for (const auto& t : kTexts)
    if (code.compare(QLatin1String(t.code), Qt::CaseInsensitive) == 0) return t.text;
  return nullptr;
}
}  // namespace OrderStatus

namespace {
// A default-constructed QDate or QTime is invalid, so the clock is in use until a test sets a
// value. Access is unlocked: set these before other threads read them.
QDate g_testDate;
QTime g_testTime;
}  // namespace

// The position in the table is the market code, so an insertion in the middle would rename the
// markets after it. Code 1 gives "SH", code 24 is handled apart, and 12 or -1 gives an empty
// string.
QString getMarketId(short market) {
  static const char* const kNames[] = {"SZ", "SH", "HK", "SF", "SC", "DC", "ZC", "BH", "SJ", "LDJ", "TJ", "WH"};
  if (market >= 0 && market < short(sizeof kNames / sizeof kNames[0])) return QLatin1String(kNames[market]);
  if (market == 24) return QStringLiteral("OIL");
  return QString();
}

void setCurrentDateForTests(const QDate& date) { g_testDate = date; }

long long currentDate() {
  // 5 March 2024 becomes 20240000 + 300 + 5 = 20240305, so plain integer comparison orders dates.
  const QDate today = g_testDate.isValid() ? g_testDate : QDate::currentDate();
  return today.year() * 10000LL + today.month() * 100 + today.day();
}

void setCurrentTimeForTests(const QTime& time) { g_testTime = time; }

int currentMsecsOfDay() { return (g_testTime.isValid() ? g_testTime : QTime::currentTime()).msecsSinceStartOfDay(); }

double round(double value, unsigned digits) {
  std::ostringstream out;
  // Rounding works on the binary value, not on the decimal the source shows: 1.005 with 2 digits
  // is stored slightly below 1.005 and gives 1.0.
  out << std::fixed << std::setprecision(static_cast<int>(digits)) << value;
  std::istringstream in(out.str());
  double back = 0;
  // NaN and infinity are written as words that don't read back as a number, so the extraction
  // fails and 0 is returned.
  if (!(in >> back) || !std::isfinite(back)) return 0;
  return back;
}

long long barTimeKey(Orvex::Period period, Orvex::long_short time) {
  switch (period) {
    case Orvex::PERIOD_MIN5:
    case Orvex::PERIOD_MIN15:
    case Orvex::PERIOD_MIN30:
    case Orvex::PERIOD_MIN60:
    case Orvex::PERIOD_MIN1:
    case Orvex::PERIOD_TIMESHARE: {
      // The packed time holds years since 2004 from bit 27, month and day as mmdd in the 11 bits
      // below, and the minute of the day in the low 16. Year 20, 315 and minute 571 give
      // 20240315093100.
      const long long year = time >> 27;
      const long long monthDay = (time >> 16) & 0x7FF;
      const long long minute = time & 0xFFFF;
      return year * 10000000000LL + monthDay * 1000000LL + minute / 60 * 10000 + minute % 60 * 100 +
             20040000000000LL;
    }
    case Orvex::PERIOD_DAY:
    case Orvex::PERIOD_WEEK:
    case Orvex::PERIOD_MONTH:
    case Orvex::PERIOD_QUARTER:
    case Orvex::PERIOD_YEAR:
      // Here the time is already yyyymmdd. The 235959 ending sorts a day's bar after any fill of
      // that day: 20240315 becomes 20240315235959.
      return static_cast<long long>(time) * 1000000LL + 235959;
    default:
      return 0;
  }
}

}  // namespace TradeChart
