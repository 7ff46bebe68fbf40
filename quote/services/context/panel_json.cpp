#include "quote/services/context/panel_json.h"

#include <QJsonValue>

namespace Orvex {

QFont ParseFont(QJsonObject object) {
  return QFont(object.value(QLatin1String("family")).toString(),
               object.value(QLatin1String("size")).toInt(0),
               object.value(QLatin1String("weight")).toInt(0),
               object.value(QLatin1String("italic")).toBool(false));
}

}  // namespace Orvex
