#include "quote/facade/host/panel_factory.h"

#include <QHash>
#include <QString>

#include <algorithm>

#include "quote/panels/base/standin_panel.h"

namespace Orvex {

namespace {

// Built on first use: panel classes register from static initialisers of
// other files, which may run before this file's.
const QVector<PanelKind>& kinds() {
  static const QVector<PanelKind> table = {
      {1, "CReportGrid", "quote list grid"},
      {2, "CPTPKPanel", "main quote board"},
      {3, "CPTMMPanel", "bid/ask board"},
      {4, "CPTLV2MMPanel", "Level-2 bid/ask ladder"},
      {5, "CPTTick", "trade-by-trade list"},
      {6, "CPTLV2Tick", "Level-2 trade-by-trade stream"},
      {7, "CPTDynPanel", "intraday chart"},
      {8, "CPTChart", "K-line chart"},
      {9, "CPTFJPanel", "price-volume table"},
      {10, "CPTFSPanel", "per-minute trades"},
      {12, "CPTCMPanel", "chip distribution"},
      {17, "CFinancePanel", "financial data"},
      {23, "CPTZSPanel", "index quotes"},
      {26, "CPTRanking", "market ranking boards"},
      {27, "CPTHKPanel", "basic-data board"},
      {28, "CIntelligentKPanel", "similar-K-line panel"},
      {29, "CYJXGStrategyPanel", "one-key stock-pick strategy"},
      {30, "CHisProfitPanel", "historical profit of a strategy"},
      {31, "CXGGrid", "stock-pick result grid"},
      {32, "CStrategyCenterPanel", "strategy centre list"},
      {33, "CDGTLPanel", "several stocks side by side"},
      {34, "CDzqPanel", "one stock in several periods"},
      {35, "CStraGrid", "strategy holdings grid"},
      {36, "CMoneyMapPanel", "money-flow treemap"},
      {37, "CFilterPanel", "quote and indicator filter"},
      {38, "CSimilarKPanel", "similar K-line search"},
      {39, "CStkPool", "strategy stock pools"},
      {40, "CPTLV2PK", "Level-2 full-depth book"},
      {41, "CPTSmallPK", "compact quote board"},
      {42, "CPTLV2Order", "Level-2 order-by-order stream"},
      {43, "CStockExternTitlePanel", "order-by-order extension strip"},
      {58, "CXQNGrid", "server list grid, CXQN form"},
      {59, "JHJJGrid", "server list grid, JHJJ form"},
      {60, "ZTZYGrid", "server list grid, ZTZY form"},
      {61, "GpcGrid", "strategy stock-pool list grid"},
      {64, "CStockDiagnosticPanel", "stock diagnosis"},
      {72, "CTradeSwitch", "automated-trade strategy switch"},
      {74, "CTradeImage", "strategy explanation image"},
      {79, "CStatusQuote", "status-bar index quote strip"},
      {80, "TJInfoTitle", "stage-statistics title strip"},
      {90, "CYzxgBase", "condition stock-picking panel"},
      {640, "CPanoramaGPS", "market panorama"},
  };
  return table;
}

QHash<PanelType, PanelMaker>& makers() {
  static QHash<PanelType, PanelMaker> table;
  return table;
}

}  // namespace

const QVector<PanelKind>& PanelKinds() { return kinds(); }

const PanelKind* FindPanelKind(PanelType type) {
  const QVector<PanelKind>& all = kinds();
  const auto it = std::find_if(all.cbegin(), all.cend(),
                               [type](const PanelKind& k) { return k.type == type; });
  return it == all.cend() ? nullptr : &*it;
}

PanelMaker SetPanelMaker(PanelType type, PanelMaker make) {
  if (!FindPanelKind(type))
    return nullptr;
  PanelMaker old = makers().value(type, nullptr);
  if (make)
    makers().insert(type, make);
  else
    makers().remove(type);
  return old;
}

CBasePanel* NewPanel(PanelType type, COrvexWidget* host) {
  const PanelKind* kind = FindPanelKind(type);
  if (!kind)
    return nullptr;
  if (PanelMaker make = makers().value(type, nullptr))
    return make(host);
  return new CStandInPanel(host, QString::fromLatin1(kind->className));
}

}  // namespace Orvex
