#pragma once
// The parameter object a chart hands to CreateChartObject: "type" (the kind
// of mark, -1 when missing) and "auto_refresh_time" (seconds, 10 when
// missing). A value that is not an integral number takes the default; text
// that is no JSON object gives every default. Any thread.

#include <QJsonObject>

namespace TradeChart {

struct MarkParams {
  int type = -1;
  int autoRefreshSeconds = 10;
  QJsonObject object;  // the whole parameter object
};

MarkParams readMarkParams(const char* json);
MarkParams readMarkParams(const QJsonObject& object);
// "auto_refresh_time" of a parameter object, 10 when missing.
inline int refreshSeconds(const QJsonObject& object) { return readMarkParams(object).autoRefreshSeconds; }

}  // namespace TradeChart
