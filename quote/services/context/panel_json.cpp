/*
 * Turns panel attributes and fonts into JSON and back. The list builder makes its entries with the
 * single-attribute builder, and the list parser undoes it, taking ids through a checked integer
 * read. Parsing reports no failure: wrong or missing ids and font members fall back to defaults.
 */
#include "quote/services/context/panel_json.h"

#include <cmath>
#include <limits>

namespace Orvex {

namespace {

// An integral JSON number in the int range, else 0.
int integral(const QJsonValue& value) {
  if (!value.isDouble())
    return 0;
  const double d = value.toDouble();
  // The negated test also turns away NaN, and the range has to hold before the cast, since
  // converting an out-of-range double to int is undefined. 7.0 gives 7, while 7.5 gives 0.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
      std::trunc(d) != d)
    return 0;
  return int(d);
}

}  // namespace

QJsonObject BuildPanelAttibute(PanelAttibute id, QJsonValue value) {
  return QJsonObject{{QLatin1String("key"), id}, {QLatin1String("value"), value}};
}

QJsonArray BuildPanelAttibutes(QHash<PanelAttibute, QJsonValue> attributes) {
  QJsonArray array;
  for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
    array.append(BuildPanelAttibute(it.key(), it.value()));
  return array;
}

QHash<PanelAttibute, QJsonValue> ParsePanelAttibutes(QJsonArray array) {
  QHash<PanelAttibute, QJsonValue> attributes;
  for (const QJsonValue element : array) {
    const QJsonObject object = element.toObject();
    // Elements with an unusable key share id 0, so of several such elements just the last
    // survives.
    attributes.insert(integral(object.value(QLatin1String("key"))),
                      object.value(QLatin1String("value")));
  }
  return attributes;
}

QJsonObject BuildFont(QFont font) {
  return QJsonObject{{QLatin1String("family"), font.family()},
                     {QLatin1String("size"), font.pointSize()},
                     {QLatin1String("weight"), font.weight()},
                     {QLatin1String("italic"), font.style() != QFont::StyleNormal}};
}

QFont ParseFont(QJsonObject object) {
  return QFont(object.value(QLatin1String("family")).toString(),
               object.value(QLatin1String("size")).toInt(0),
               object.value(QLatin1String("weight")).toInt(0),
               object.value(QLatin1String("italic")).toBool(false));
}

}  // namespace Orvex
