// The K-line chart's periods (standard, custom, the swap to the intraday
// chart) and its ex-rights modes.
#include <QDebug>
#include <QJsonArray>
#include <QMenu>

#include <algorithm>

#include "quote/chart/chart_data_cache.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"

namespace Orvex {

namespace {

// Changes the period of the bars and their ex-rights mode. OnSetPeriod routes a request three
// ways: the intraday period replaces the whole panel, 120 minutes becomes a custom period, and the
// rest go to SetPeriod. Both setters drop and request cached data when the period really changes,
// then showPeriodBars puts whatever the cache already holds on screen. An ex-rights change keeps
// the period and refills the existing bars in the new mode.
constexpr int kIntradayKind = 7;
constexpr int kFullStyle = 2;

// The range test relies on the numeric order of the period values from PERIOD_MIN5 to PERIOD_YEAR.
bool isStandardPeriod(int p) { return p >= PERIOD_MIN5 && p <= PERIOD_YEAR; }

}  // namespace

void CPTChart::OnSetPeriod(int p) {
  if (p == PERIOD_TIMESHARE) {
    swapToIntraday();
    return;
  }
  if (p == PERIOD_MIN120) {
    // Two 60-minute bars make one 120-minute bar. SetDiyPeriod recognises this pair and sets
    // period to PERIOD_MIN120, so the period bar can still select the matching item.
    SetDiyPeriod(CustomPeriod{PERIOD_MIN60, 2, tr("120分钟")}, true);
    recalcTick();
    return;
  }
  if (!isStandardPeriod(p)) {
    qWarning() << "CPTChart: unknown period" << p << "ignored";
    return;
  }
  SetPeriod(Period(p), true);
  if (embeddedHidden())
    return;
  CalcAllGS();
  CalcAllRatio(true, true);
  repaint();
}

void CPTChart::swapToIntraday() {
  auto* h = qobject_cast<COrvexWidget*>(host());
  if (!h)
    return;
  PanelAttibutes attributes;
  attributes.insert(3012, chartMarksEnabled);
  attributes.insert(4002, 0);
  attributes.insert(6001, BuildStock(stock_));
  attributes.insert(6003, h->panelAttribute(6003).toArray());
  // The host deletes this panel from the event loop; the groups are ours
  // until then.
  const QByteArray screen = screenGroup(), message = messageGroup();
  const QByteArray inner = innerGroup(), outer = outerGroup();
  // The group names were copied beforehand and are given to the host once the new panel exists;
  // the change is announced last, with the groups in place.
  h->createPanel(kIntradayKind, kFullStyle, &attributes);
  h->setScreenGroup(screen);
  h->setMessageGroup(message);
  h->setInnerGroup(inner);
  h->setOuterGroup(outer);
  notifyPanelChanged();
}

void CPTChart::SetPeriod(Period p, bool reload) {
  // Under a custom period such as 3 times 5 minutes, period keeps its earlier value, so an equal p
  // does not prove that its bars are loaded. customPeriodOn therefore forces the switch.
  if (customPeriodOn || p != period) {
    CleanupAnalyCache();
    customPeriodOn = false;
    period = p;
    cbMessage = 5;
    CacheStockAnalyData();
  }
  selectPeriodItem();
  // A market of -1 means no stock is set: the new period is kept, but there are no bars to read.
  if (!reload || stock_.setcode == -1)
    return;
  showPeriodBars(true);
}

void CPTChart::SetDiyPeriod(const CustomPeriod& cp, bool reload) {
  // The base may run from 5 to 60 minutes and the factor must be at least 1; anything else leaves
  // the current period untouched.
  if (cp.period < PERIOD_MIN5 || cp.period > PERIOD_MIN60 || cp.factor < 1) {
    qWarning() << "CPTChart: custom period of base" << cp.period << "and factor" << cp.factor << "ignored";
    return;
  }
  if (!customPeriodOn || !(cp == customPeriod)) {
    CleanupAnalyCache();
    customPeriodOn = true;
    customPeriod = cp;
    cbMessage = 5;
    CacheStockAnalyData();
    UpdateCacheRequestLength();
  }
  // This stands outside the change test, so choosing 120 minutes again also restores the selected
  // item.
  if (customPeriod.period == PERIOD_MIN60 && customPeriod.factor == 2) {
    period = PERIOD_MIN120;
    selectPeriodItem();
  }
  if (!reload)
    return;
  showPeriodBars(false);
}

void CPTChart::OnDiyPeriod(CustomPeriod* cp, bool reload) {
  if (!cp)
    return;
  SetDiyPeriod(*cp, reload);
  recalcTick();
}

void CPTChart::OnSetFXPeriod(Period p) { period = p; }

void CPTChart::OnCustomPeriod(int id) {
  if (auto* h = qobject_cast<COrvexWidget*>(host()))
    emit h->customKLineClicked(id);
}

void CPTChart::selectPeriodItem() {
  // A period without an item of its own passes a null item.
  if (periodBar)
    periodBar->SetCurSel(periodItems.value(int(period), nullptr), false);
}

void CPTChart::showPeriodBars(bool minMax) {
  Reset();
  ReadData(0);
  if (readCachedBars()) {
    // With 500 bars and 120 visible, the view runs from 380 to 499. With 50 bars the start would
    // be -70 and is held at 0. The second ReadData follows because these indexes must describe the
    // new bars first.
    lastItem = itemCount - 1;
    firstItem = std::max(0, itemCount - visibleCount);
    ReadData(1);
    if (minMax)
      ReCalcMinMaxValue();
  }
  FillCbInfo(int(height()), lastItem);
  repaint();
}

// Ex-rights.

void CPTChart::OnMenuTq() {
  if (!periodBar)
    return;
  QMenu menu(host());
  struct Entry {
    const char* text;
    const char* shortcut;
    int mode;
  };
  static const Entry entries[] = {{"前复权(&R)", "Ctrl+V", 1}, {"不复权(&N)", nullptr, 0}, {"后复权(&L)", "Ctrl+B", 2}};
  for (const Entry& e : entries) {
    QAction* action = menu.addAction(tr(e.text));
    if (e.shortcut)
      action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
    action->setCheckable(true);
    action->setChecked(adjustMode == e.mode);
    // The lambda captures this copy by value, so each action keeps its own mode.
    const int mode = e.mode;
    connect(action, &QAction::triggered, this, [this, mode] { OnTQ(mode); });
  }
  const QRectF item = periodBar->GetCurItemRect();
  menu.exec(periodBar->mapToGlobal(QPoint(qRound(item.left()), qRound(item.bottom()))));
}

void CPTChart::OnTQ(int mode) {
  if (mode < 0 || mode > 2) {
    qWarning() << "CPTChart: unknown ex-rights mode" << mode << "ignored";
    return;
  }
  if (mode == adjustMode)
    return;
  TQdata(mode);
  // Without bars the mode stays, and so does its label.
  SetTQSwitchLabel(adjustMode);
  repaint();
}

void CPTChart::TQdata(int mode) {
  if (itemCount <= 0 || !bars)
    return;
  // FillRegionData is not given the mode, so it has to be stored before the refill.
  adjustMode = mode;
  // The cache's series of the new mode, written over the bars without
  // changing their number, then everything recalculated.
  FillRegionData(true);
}

void CPTChart::SetTQSwitchLabel(int mode) {
  if (!periodBar || !exRightsItem)
    return;
  const QString label = mode == 0 ? tr("不复权▼") : mode == 2 ? tr("后复权▼") : tr("前复权▼");
  periodBar->SetItemLabel(exRightsItem, label);
}

}  // namespace Orvex
