/*
 * Reads a mark's settings from JSON, with a fallback for each field on its own, so one unusable
 * value does not affect the other.
 */
#include "quote/chartmarks/chart_mark_params.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

#include "quote/chartmarks/trade_chart_global.h"

namespace TradeChart {

namespace {

int integerOr(const QJsonValue& value, int fallback) {
  if (!value.isDouble()) return fallback;
  const double d = value.toDouble();
  // 2.0 passes as 2, while 2.5 takes the fallback. The range is tested before the cast because
  // converting a double outside int's range is undefined.
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(d);
}

}  // namespace

MarkParams readMarkParams(const char* json) {
  MarkParams params;
  if (!json) return params;
  return readMarkParams(QJsonDocument::fromJson(QByteArray(json)).object());
}

MarkParams readMarkParams(const QJsonObject& object) {
  MarkParams params;
  params.object = object;
  params.type = integerOr(params.object.value(QLatin1String(TradeKeyFields::ALGORITHMTYPE)), -1);
  params.autoRefreshSeconds = integerOr(params.object.value(QLatin1String(TradeKeyFields::AUTOREFRESHTIME)), 10);
  return params;
}

}  // namespace TradeChart
