#include "quote/facade/host/panel_attribute.h"

#include <QColor>
#include <QJsonObject>

#include <cmath>

#include "formula/compiler/selfface.h"
#include "quote/panels/base/base_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

bool within(PanelAttibute id, PanelAttibute first, PanelAttibute last) {
  return id >= first && id <= last;
}

// 0xRRGGBB; anything that is not such a number is black. Alpha is opaque.
QColor colourOf(const QJsonValue& value) {
  const double n = value.toDouble(0);
  const bool usable = std::isfinite(n) && n >= 0 && n < 4294967296.0;
  return QColor(QRgb(usable ? quint32(n) & 0xFFFFFFu : 0u));
}

// Colours, fonts, flags, numbers and texts; false for other ids.
bool deliverPlain(CBasePanel* panel, PanelAttibute id, const QJsonValue& value) {
  if (id == 1000 || id == 1001)
    panel->setPanelAttributeValue(id, colourOf(value));
  else if (id == 2000 || id == 2001)
    panel->setPanelAttributeValue(id, ParseFont(value.toObject()));
  else if (within(id, 3000, 3018))
    panel->setPanelAttributeValue(id, value.toBool(false));
  else if (within(id, 4000, 4035))
    panel->setPanelAttributeValue(id, value.toInt(0));
  else if (within(id, 5000, 5008))
    panel->setPanelAttributeValue(id, value.toString());
  else
    return false;
  return true;
}

void deliverFormula(const COrvexGlobal& context, CBasePanel* panel, const QJsonObject& object) {
  ISelfFace* catalogue = context.SelfFace();
  if (!catalogue)
    return;
  const QByteArray name = toGBK(object.value(QLatin1String("code")).toString());
  const short set = short(object.value(QLatin1String("set")).toInt(0));
  if (SelfIndex* formula = catalogue->GetIt(set, name.constData()))
    panel->setPanelAttributeValue(6005, formula);
}

template <typename T>
void deliverList(const COrvexGlobal& context, CBasePanel* panel, PanelAttibute id,
                 const QJsonValue& value) {
  panel->setPanelAttributeValue(id, ParseStockArray<T>(context, value.toArray()));
}

void deliverRecord(const COrvexGlobal& context, CBasePanel* panel, PanelAttibute id,
                   const QJsonValue& value) {
  switch (id) {
    case 6001:
    case 6002: {
      tagCodeWithMultiNames stock;
      panel->setPanelAttributeValue(id, ParseStock(context, value.toObject(), stock));
      break;
    }
    case 6003:
    case 6004:
    case 6013:
      deliverList<tagCodeWithMultiNames>(context, panel, id, value);
      break;
    case 6006:
      deliverList<tagCodeWithMultiNames>(context, panel, kAttributeStockList, value);
      break;
    case 6005:
      deliverFormula(context, panel, value.toObject());
      break;
    case 6007: {
      SKMatchData match{};
      panel->setPanelAttributeValue(id, &ParseSKMatchData(context, value.toObject(), match));
      break;
    }
    case 6008: {
      SKForeData forecast{};
      panel->setPanelAttributeValue(id, &ParseSKForeData(value.toArray(), forecast));
      break;
    }
    case 6009:
      deliverList<CXQNtagExnKey>(context, panel, id, value);
      break;
    case 6010:
    case 6011:
      deliverList<JHJJtagExnKey>(context, panel, id, value);
      break;
    case 6012:
      deliverList<ZTZYtagExnKey>(context, panel, id, value);
      break;
    case 6014:
      deliverList<StrategyPool_listnKey>(context, panel, id, value);
      break;
    case 6015: {
      TJInfo statistics;
      const TJInfo& parsed = ParseTJInfo(value.toObject(), statistics);
      panel->setPanelAttributeValue(id, &parsed);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void _setPanelAttribute(const COrvexGlobal& context, CBasePanel* panel, PanelAttibute id,
                        const QJsonValue& value) {
  if (!panel || deliverPlain(panel, id, value))
    return;
  deliverRecord(context, panel, id, value);
}

void _setPanelAttribute(CBasePanel* panel, PanelAttibute id, const QJsonValue& value) {
  _setPanelAttribute(COrvexGlobal::Instance(), panel, id, value);
}

}  // namespace Orvex
