#pragma once
// Attribute dispatch: one panel attribute, from its JSON value to the panel
// overload of its kind (see panel_types.h for the forms by id). Values of
// the wrong JSON type become defaults (false, 0, empty text, the invalid
// stock, empty lists); a formula the catalogue lacks, and ids outside every
// range, reach no overload. 6006 reaches the panel as 6003. Stocks are
// looked up in the context's code list. GUI thread.

#include <quote/facade/host/panel_types.h>
#include <quote/orvex_global.h>
#include <quote/services/context/stock_json.h>

#include <QJsonArray>
#include <QJsonValue>
#include <QVector>

namespace Orvex {

class CBasePanel;
class COrvexGlobal;

ORVEX_EXPORT void _setPanelAttribute(CBasePanel* panel, PanelAttibute id, const QJsonValue& value);
ORVEX_EXPORT void _setPanelAttribute(const COrvexGlobal& context, CBasePanel* panel,
                                     PanelAttibute id, const QJsonValue& value);

// One element per array entry, in order; an entry that is not an object
// reads as {} (the invalid stock, other fields 0).
template <typename T>
QVector<T> ParseStockArray(const COrvexGlobal& context, const QJsonArray& array) {
  QVector<T> out;
  out.reserve(array.size());
  for (const QJsonValue entry : array) {
    T element{};
    out.append(ParseStock(context, entry.toObject(), element));
  }
  return out;
}
template <typename T>
QVector<T> ParseStockArray(const QJsonArray& array) {
  QVector<T> out;
  out.reserve(array.size());
  for (const QJsonValue entry : array) {
    T element{};
    out.append(ParseStock(entry.toObject(), element));
  }
  return out;
}

}  // namespace Orvex
