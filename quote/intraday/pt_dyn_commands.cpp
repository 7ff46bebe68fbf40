// Commands of the intraday chart: the day count and the swap to the K-line
// chart, interval statistics, quick trading, the block lookup, history-day
// paging and overlaid stocks.
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "bus/endpoint.h"
#include "common/dialogs/message_box.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/stock_type.h"
#include "quote/services/context/block_changes.h"

namespace Orvex {

namespace {

constexpr int kKLineKind = 8;
constexpr int kFullStyle = 2;
constexpr int kDayPeriod = 4;
constexpr int kSingleSelection = 0;
constexpr int kOverlayPurpose = 1;
constexpr int kWatchBlock = 9002;

bool sameStock(const tagCode& a, const tagCode& b) {
  return a.setcode == b.setcode && std::strncmp(a.code, b.code, sizeof a.code) == 0;
}

}  // namespace

void CPTDynPanel::OnManyDayZST(int days) {
  if (showDate_ != 0)
    return;
  if (days < 0) {
    swapToKLine();
    return;
  }
  selectDayItem(days);
  multiDay = days != 0;
  totalItems = minutesPerDay;
  if (days > 0) {
    previousDays = std::min(days, int(kMaxDays)) - 1;
    totalItems = minutesPerDay * (previousDays + 1);
    auctionView = false;
  } else {
    previousDays = 0;
  }
  RejustAllObject(totalItems);
  OnReadData();
}

void CPTDynPanel::swapToKLine() {
  auto* h = qobject_cast<COrvexWidget*>(host());
  if (!h)
    return;
  PanelAttibutes attributes;
  attributes.insert(3012, chartMarksEnabled);
  attributes.insert(4004, kDayPeriod);
  attributes.insert(6001, BuildStock(stock_));
  attributes.insert(6003, h->panelAttribute(6003).toArray());
  const QByteArray screen = screenGroup(), message = messageGroup();
  const QByteArray inner = innerGroup(), outer = outerGroup();
  h->createPanel(kKLineKind, kFullStyle, &attributes);
  h->setScreenGroup(screen);
  h->setMessageGroup(message);
  h->setInnerGroup(inner);
  h->setOuterGroup(outer);
  notifyPanelChanged();
}

bool CPTDynPanel::OnSectionCount() {
  if (multiDay) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("多日走势图不支持区间统计!"));
    return false;
  }
  CQuoteComm* comm = communicator();
  if (!comm || !comm->IsConnected()) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("请先连接行情主站!"));
    return false;
  }
  return true;
}

bool CPTDynPanel::OnFastTrade(bool buy) {
  // A price the chart could not place (no range, no reference) orders nothing.
  if (!std::isfinite(quickPrice) || quickPrice <= 0)
    return false;
  const QString price = QString::number(quickPrice, 'f', priceDecimals());
  return quickEntrust(price, QStringLiteral("1"), buy ? 1 : 0, 0, false);
}

void CPTDynPanel::OnPageUpOrDown(int key) {
  if (showDate_ == 0)
    return;
  CChartDataCache* cache = context().ChartCache();
  auto* h = qobject_cast<COrvexWidget*>(host());
  if (!cache || !h)
    return;
  std::vector<AnalyData> bars;
  const QByteArray code = codeOf(stock_);
  if (!cache->GetCacheData(stock_.setcode, code.constData(), Period(kDayPeriod), adjustMode, false, bars))
    return;
  std::set<int> dates;
  for (const AnalyData& bar : bars)
    dates.insert(int(bar.time));
  if (dates.empty())
    return;
  int chosen = 0;
  if (key == Qt::Key_PageUp) {
    if (showDate_ <= *dates.begin())
      return;
    auto at = dates.lower_bound(showDate_);
    chosen = at == dates.end() ? *dates.rbegin() : *std::prev(at);
  } else if (key == Qt::Key_PageDown) {
    auto after = dates.upper_bound(showDate_);
    if (after == dates.end())
      return;
    chosen = *after;
  } else {
    return;
  }
  h->setPanelAttribute(4001, chosen);
}

void CPTDynPanel::OnOverlap(const QVector<tagCodeWithMultiNames>& /*stocks*/) {
  if (overlays.size() >= kMaxOverlays) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("叠加品种个数已达到上限!"));
    return;
  }
  if (!showsToday()) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("历史分时图不允许叠加"));
    return;
  }
  if (multiDay) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("多日分时图不允许叠加"));
    return;
  }
  CDialogOpener opener("Orvex::CSelectGPDlg");
  const QVariantMap inputs{{QStringLiteral("purpose"), kOverlayPurpose},
                           {QStringLiteral("multiSelect"), kSingleSelection != 0}};
  if (opener.exec(inputs, host()) != QDialog::Accepted)
    return;
  const auto chosen = opener.result("selectedStocks").value<QVector<tagCodeWithMultiNames>>();
  if (chosen.isEmpty())
    return;
  if (!IsSameOpenCloseTimer(chosen.first(), stock_)) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("不同市场的品种不能叠加"));
    return;
  }
  OverlapStk(chosen.first());
}

bool CPTDynPanel::OverlapStk(const tagCodeWithMultiNames& stock) {
  for (const tagCodeWithMultiNames& o : overlays)
    if (sameStock(o, stock))
      return false;
  overlays.append(stock);
  if (CQuoteComm* comm = communicator()) {
    comm->PushSubscribe(this, stock.nkey);
    send(comm->GetMinuteData(stock.nkey, 1));
  }
  return true;
}

void CPTDynPanel::OnUnoverlap() {
  if (overlays.isEmpty())
    return;
  // The chart holds each stock once: the one it shows itself stays.
  if (CQuoteComm* comm = communicator())
    for (const tagCodeWithMultiNames& o : overlays)
      if (o.nkey != stock_.nkey)
        comm->PushUnSubscribe(this, o.nkey);
  overlays.clear();
  overlayMinutes.clear();
  if (QWidget* h = host())
    h->update();
}

bool CPTDynPanel::IsSameOpenCloseTimer(const tagCode& a, const tagCode& b) {
  if (IsQHMarket(a.setcode))
    return sameStock(a, b);
  return !IsQHMarket(b.setcode);
}

void CPTDynPanel::OnCustomZST(int id) {
  if (auto* h = qobject_cast<COrvexWidget*>(host()))
    emit h->customMinuteDataClicked(id);
}

bool CPTDynPanel::inWatchList() const {
  CQuoteComm* comm = communicator();
  return comm && comm->IsInZXG(stock_.nkey, -1);
}

void CPTDynPanel::OnAddZxg() {
  CQuoteComm* comm = communicator();
  if (comm && !inWatchList())
    addStocksToBlock(comm, &stock_, 1, -1, host());
  zxgChanged(-1, {stock_.nkey});
  if (QWidget* h = host())
    h->update();
}

void CPTDynPanel::OnDelFromZxg() {
  if (CQuoteComm* comm = communicator(); comm && inWatchList())
    comm->DeleteZXG(stock_.nkey, kWatchBlock);
  zxgChanged(-1, {stock_.nkey});
  if (QWidget* h = host())
    h->update();
}

void CPTDynPanel::OnRightAddZXG() {
  if (CQuoteComm* comm = communicator()) {
    if (inWatchList())
      comm->DeleteZXG(stock_.nkey, kWatchBlock);
    else
      addStocksToBlock(comm, &stock_, 1, -1, host());
  }
  if (QWidget* h = host())
    h->update();
}

void CPTDynPanel::OnDelFromZXG() {
  if (CQuoteComm* comm = communicator(); comm && inWatchList())
    comm->DeleteZXG(stock_.nkey, kWatchBlock);
  if (QWidget* h = host())
    h->update();
}

void CPTDynPanel::OnZstAution() {
  if (multiDay) {
    auctionView = false;
  } else {
    auctionEx.clear();
    auctionView = !auctionView;
    CQuoteComm* comm = communicator();
    if (auctionView && comm && !IsStockClosed(stock_, snapshot_)) {
      send(comm->GetAuctionDataEx(stock_));
      previousDays = 0;
    }
  }
  if (QWidget* h = host())
    h->update();
}

}  // namespace Orvex
