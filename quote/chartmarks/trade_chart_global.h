#pragma once
// TradeChart: the vocabulary the chart marks share with the trade module
// over the bus (topics, keys, commands, sides, order states), market names,
// and the date, rounding and bar-time helpers. Dates and times are decimal
// digits in 64-bit integers: yyyymmdd, yyyymmddhhmmss; times from the trade
// module are hhmmsscc. Stateless apart from the test date; any thread.

#include <QDate>
#include <QTime>
#include <QString>

#include <quote/facade/period.h>
#include <quote/services/quote_time.h>

#include "quote/chartmarks/chartmarks_global.h"

namespace TradeChart {

namespace Topic {
CHARTMARKS_EXPORT extern const char* const TRADEQUERY;
CHARTMARKS_EXPORT extern const char* const TRADENOTIFY;
CHARTMARKS_EXPORT extern const char* const ENTRUSTQUERY;
}  // namespace Topic

namespace TradeKeyFields {
CHARTMARKS_EXPORT extern const char* const ALGORITHMTYPE;
CHARTMARKS_EXPORT extern const char* const AUTOREFRESHTIME;
CHARTMARKS_EXPORT extern const char* const PARAM;
CHARTMARKS_EXPORT extern const char* const CMD;
CHARTMARKS_EXPORT extern const char* const SCREENID;
CHARTMARKS_EXPORT extern const char* const STKCODE;
CHARTMARKS_EXPORT extern const char* const DATA;
CHARTMARKS_EXPORT extern const char* const MARKET;
CHARTMARKS_EXPORT extern const char* const OBJECTID;
CHARTMARKS_EXPORT extern const char* const START;
CHARTMARKS_EXPORT extern const char* const END;
CHARTMARKS_EXPORT extern const char* const BUY;
CHARTMARKS_EXPORT extern const char* const DATE;
CHARTMARKS_EXPORT extern const char* const PRICE;
CHARTMARKS_EXPORT extern const char* const VOL;
CHARTMARKS_EXPORT extern const char* const COSTPRICE;
CHARTMARKS_EXPORT extern const char* const STKNAME;
CHARTMARKS_EXPORT extern const char* const RTSBSFLAG;
CHARTMARKS_EXPORT extern const char* const RTSMATCHTIME;
CHARTMARKS_EXPORT extern const char* const RTSMATCHPRICE;
CHARTMARKS_EXPORT extern const char* const RTSMATCHQTY;
CHARTMARKS_EXPORT extern const char* const RTSMATCHAMT;
CHARTMARKS_EXPORT extern const char* const RTSDATE;
CHARTMARKS_EXPORT extern const char* const RTSORDERNO;
CHARTMARKS_EXPORT extern const char* const RTSORDERDATE;
CHARTMARKS_EXPORT extern const char* const RTSORDERSTATUS;
CHARTMARKS_EXPORT extern const char* const RTSCANCELQTY;
CHARTMARKS_EXPORT extern const char* const RTSCANCELFLAG;
CHARTMARKS_EXPORT extern const char* const RTSENTRUSTPRICE;
CHARTMARKS_EXPORT extern const char* const RTSENTRUSTQTY;
CHARTMARKS_EXPORT extern const char* const RTSFUNDID;
CHARTMARKS_EXPORT extern const char* const RTSENTRUSTTIME;
CHARTMARKS_EXPORT extern const char* const RTSENTRUSTDATE;
CHARTMARKS_EXPORT extern const char* const ERRCODE;
CHARTMARKS_EXPORT extern const char* const SUCCESS;
CHARTMARKS_EXPORT extern const char* const MSG;
CHARTMARKS_EXPORT extern const char* const MSGOK;
}  // namespace TradeKeyFields

namespace CmdType {
CHARTMARKS_EXPORT extern const char* const TODAYTRADE;
CHARTMARKS_EXPORT extern const char* const HISTORYTRADE;
CHARTMARKS_EXPORT extern const char* const HOLDERCOSTPRICE;
CHARTMARKS_EXPORT extern const char* const ENTRUSTTODAYTRADE;
CHARTMARKS_EXPORT extern const char* const ENTRUSTHISTORYTRADE;
CHARTMARKS_EXPORT extern const char* const ENTRUSTCANCEL;
}  // namespace CmdType

namespace BSFlag {
CHARTMARKS_EXPORT extern const char* const BUY;
CHARTMARKS_EXPORT extern const char* const SELL;
}  // namespace BSFlag

namespace OrderStatus {
CHARTMARKS_EXPORT extern const char* const None;
CHARTMARKS_EXPORT extern const char* const Quoting;
CHARTMARKS_EXPORT extern const char* const Quoted;
CHARTMARKS_EXPORT extern const char* const QuotedWaittingCancel;
CHARTMARKS_EXPORT extern const char* const PartDealWaittingCancel;
CHARTMARKS_EXPORT extern const char* const PartCanceled;
CHARTMARKS_EXPORT extern const char* const Canceled;
CHARTMARKS_EXPORT extern const char* const PartDeal;
CHARTMARKS_EXPORT extern const char* const Dealed;
CHARTMARKS_EXPORT extern const char* const AbolishedOrder;
CHARTMARKS_EXPORT extern const char* const WaittingQuote;
CHARTMARKS_EXPORT extern const char* const QuotingB;
CHARTMARKS_EXPORT extern const char* const Conformed;
// The UTF-8 text of a status code (letters in either case); null for any
// other code.
CHARTMARKS_EXPORT const char* getOrderStatusTxt(const QString& code);
}  // namespace OrderStatus

// One trade fill.
struct trade_cj {
  bool buy = false;
  long long date = 0;  // yyyymmddhhmmss
  double price = 0;
  double vol = 0;
};
static_assert(sizeof(trade_cj) == 32);

// One order as the order marks file it.
struct EntrustInfo {
  bool buy = false;
  QString orderStatus;
  QString fundId;
  long long orderNo = 0;
  long long orderDate = 0;  // yyyymmdd
  long long orderTime = 0;  // hhmmss
  double orderPrice = 0;
  long long orderQty = 0;
  long long matchQty = 0;
  double matchAvgPrice = 0;
  long long cancelQty = 0;
};

// "SZ", "SH", ... by market code; empty for codes without a name.
CHARTMARKS_EXPORT QString getMarketId(short market);
// Today's local date, yyyymmdd.
CHARTMARKS_EXPORT long long currentDate();
// Tests: the date currentDate gives; an invalid date returns to the clock.
CHARTMARKS_EXPORT void setCurrentDateForTests(const QDate& date);
// The local time of day in milliseconds since midnight.
CHARTMARKS_EXPORT int currentMsecsOfDay();
// Tests: the time currentMsecsOfDay gives; an invalid time returns to the clock.
CHARTMARKS_EXPORT void setCurrentTimeForTests(const QTime& time);
// The value written with `digits` decimals and read back; 0 for NaN and
// infinities.
CHARTMARKS_EXPORT double round(double value, unsigned digits);
// A bar's date-time by the chart period: minute periods yyyymmddhhmm00, day
// to year periods yyyymmdd235959, every other period 0.
CHARTMARKS_EXPORT long long barTimeKey(Orvex::Period period, Orvex::long_short time);

}  // namespace TradeChart
