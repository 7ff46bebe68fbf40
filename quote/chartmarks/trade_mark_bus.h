#pragma once
// What every mark object shares on the bus: joining it with the chart's
// screen subscriptions, the request envelope, and reading the trade
// module's answer items (string values, fill sides). GUI thread.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "quote/chart/chart_object.h"

namespace LocalCommunication {
class EndPoint;
}

namespace TradeChart {

// Connects with the application folder's bus (ORVEX_APPDIR when set) and subscribes the screen's
// group to "TradeNotify" and "TradeQuery", "Global" to "TradeNotify".
void joinTradeBus(LocalCommunication::EndPoint& endPoint, const Orvex::IChartAxis& axis);

// {"screenId", "cmd", "stkcode", "market"} of the stock.
QJsonObject tradeRequest(const Orvex::IChartAxis& axis, const char* cmd, const Orvex::tagCodeWithMultiNames& stock);

// Publishes on "Global"/"TradeQuery"; `text` receives the compact JSON.
bool publishTradeRequest(LocalCommunication::EndPoint& endPoint, const QJsonObject& request, QByteArray* text);

// The stock's code text, at most 32 characters.
QString stockCode(const Orvex::tagCodeWithMultiNames& stock);
bool sameCode(const QJsonValue& code, const Orvex::tagCodeWithMultiNames& stock);

// A value read as a JSON string and converted; anything else reads 0.
long long stringInteger(const QJsonObject& item, const char* key);
double stringNumber(const QJsonObject& item, const char* key);

enum class Side { Buy, Sell, Unknown };
// "B"/"S" as they are, else the broker's business flag ("0B", "0S", ...).
Side sideOfFlag(const QString& flag);
// A fill's side: "bsflag2", else "bsflag".
Side sideOfItem(const QJsonObject& item);

// A fill's date-time of a yyyymmdd date and a hhmmsscc time.
inline long long fillDateTime(long long date, long long time) { return date * 1000000 + time / 100; }

}  // namespace TradeChart
