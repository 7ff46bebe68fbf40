/*
 * Connects a mark object to the trade bus, builds and publishes its requests, and reads values out
 * of the answers. A mark joins first, then passes the result of tradeRequest to
 * publishTradeRequest, and reads answer items through the string converters and the side lookup.
 * Unreadable values come back as 0 or Side::Unknown instead of an error. No state is kept here
 * beyond a constant group name.
 */
#include "quote/chartmarks/trade_mark_bus.h"

#include <QJsonDocument>

#include <cstring>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "quote/chartmarks/trade_chart_global.h"

namespace TradeChart {

namespace {

const QByteArray kGlobal = QByteArrayLiteral("Global");

}  // namespace

void joinTradeBus(LocalCommunication::EndPoint& endPoint, const Orvex::IChartAxis& axis) {
  // The application folder the trade module joins the bus with.
  endPoint.connect(orvex::platform::applicationDirPath());
  // A null screen id becomes an empty group name, matching the empty "screenId" tradeRequest
  // writes.
  const QByteArray screen(axis.getScreenId() ? axis.getScreenId() : "");
  endPoint.subscribe(screen, QList<QByteArray>{Topic::TRADENOTIFY, Topic::TRADEQUERY});
  // Requests go out on "Global"/"TradeQuery", a pair not subscribed here; "TradeQuery" is listened
  // for in the screen's own group.
  endPoint.subscribe(kGlobal, QByteArray(Topic::TRADENOTIFY));
}

QString stockCode(const Orvex::tagCodeWithMultiNames& stock) {
  // The length is bounded by the array, so a code that fills it without a closing NUL is still
  // read correctly.
  return QString::fromUtf8(stock.code, int(strnlen(stock.code, sizeof stock.code)));
}

bool sameCode(const QJsonValue& code, const Orvex::tagCodeWithMultiNames& stock) {
  // A JSON number doesn't match even with the same digits, and the market is not compared.
  return code.isString() && code.toString().compare(stockCode(stock), Qt::CaseInsensitive) == 0;
}

QJsonObject tradeRequest(const Orvex::IChartAxis& axis, const char* cmd, const Orvex::tagCodeWithMultiNames& stock) {
  QJsonObject request;
  request.insert(QLatin1String(TradeKeyFields::SCREENID), QString::fromUtf8(axis.getScreenId() ? axis.getScreenId() : ""));
  request.insert(QLatin1String(TradeKeyFields::CMD), QLatin1String(cmd));
  request.insert(QLatin1String(TradeKeyFields::STKCODE), stockCode(stock));
  // A market without a name is sent as an empty string.
  request.insert(QLatin1String(TradeKeyFields::MARKET), getMarketId(stock.setcode));
  return request;
}

bool publishTradeRequest(LocalCommunication::EndPoint& endPoint, const QJsonObject& request, QByteArray* text) {
  const QByteArray json = QJsonDocument(request).toJson(QJsonDocument::Compact);
  // The text is handed out before sending, so the caller has it even when the send returns false.
  if (text) *text = json;
  return endPoint.sendMessage(kGlobal, QByteArray(Topic::TRADEQUERY), json);
}

long long stringInteger(const QJsonObject& item, const char* key) {
  const QJsonValue value = item.value(QLatin1String(key));
  // A JSON number reads 0 like a missing key, so callers can't tell a real "0" from a failed read.
  // " 12 " gives 12, "12.5" gives 0.
  if (!value.isString()) return 0;
  bool ok = false;
  const long long n = value.toString().trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

double stringNumber(const QJsonObject& item, const char* key) {
  const QJsonValue value = item.value(QLatin1String(key));
  if (!value.isString()) return 0;
  bool ok = false;
  const double d = value.toString().trimmed().toDouble(&ok);
  return ok ? d : 0;
}

Side sideOfFlag(const QString& flag) {
  static const char* const buys[] = {"0B", "0b", "0c", "0d", "0e", "0a", "0q", "0w", "0y", "0.", "0l"};
  static const char* const sells[] = {"0S", "0g", "0h", "0i", "0j", "0r", "0v", "0x", "0z", "0`", "0m", "0o", "0f"};
  // Comparison is case-sensitive throughout: "0S" is a sell, while "0s" is in neither list and
  // gives Unknown.
  if (flag == QLatin1String(BSFlag::BUY)) return Side::Buy;
  if (flag == QLatin1String(BSFlag::SELL)) return Side::Sell;
  for (const char* b : buys)
    if (flag == QLatin1String(b)) return Side::Buy;
  for (const char* s : sells)
    if (flag == QLatin1String(s)) return Side::Sell;
  return Side::Unknown;
}

Side sideOfItem(const QJsonObject& item) {
  const QJsonValue flag2 = item.value(QLatin1String(TradeKeyFields::RTSBSFLAG));
  // A non-empty "bsflag2" decides alone: if its flag is not recognised the side is Unknown, and
  // "bsflag" is not consulted.
  if (flag2.isString() && !flag2.toString().isEmpty()) return sideOfFlag(flag2.toString());
  return sideOfFlag(item.value(QLatin1String("bsflag")).toString());
}

}  // namespace TradeChart
