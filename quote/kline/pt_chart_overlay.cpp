// The K-line chart's overlaid stocks: the overlay menu, adding one stock
// chosen in the choose-stock dialog, removing them all.
#include <QDialog>
#include <QMenu>
#include <QVariant>

#include <cstring>
#include <vector>

#include "common/dialogs/message_box.h"
#include "quote/comm/quote_comm.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Adds other stocks as extra price lines to the main window, region 0, and takes them out again.
// OverlapGP screens the chosen stock, asks for confirmation and hands it to addOverlay, which
// builds the object, calculates it and records it in overlays. DelOverStk walks the same region
// and removes the stock objects above index 0. Adding and deleting both set needRatio and repaint,
// so the scale is worked out again inside the next paint.
constexpr int kOverlayPurpose = 1;

// The market must match too, as the same code can exist in two markets. The comparison stops at
// the field size, so a code that fills its array without a terminator is not read past its end.
bool sameCode(const tagCode& a, const tagCode& b) {
  return a.setcode == b.setcode && qstrncmp(a.code, b.code, sizeof a.code) == 0;
}

}  // namespace

void CPTChart::OnMenuOverlap() {
  if (!periodBar)
    return;
  QMenu menu(host());
  menu.addAction(tr("品种叠加"), this, [this] { OverlapGP(); });
  menu.addAction(tr("删除叠加"), this, [this] { DelOverStk(); });
  popMenuAt(menu, periodBar, false);
}

bool CPTChart::overlayShown(const tagCode& stock) const {
  const ChartRegion& main = regions[0];
  // Index 0 holds the chart's own price object, so the search starts at 1.
  for (int j = 1; j < main.objectCount; ++j) {
    IChartObject* o = main.objects[j];
    auto* f = o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
    if (f && f->isOverlapObject() && sameCode(*reinterpret_cast<const tagCode*>(f->stock()), stock))
      return true;
  }
  return false;
}

void CPTChart::OverlapGP() {
  if (overlayCount >= kMaxOverlays) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("叠加品种个数已达到上限!"));
    return;
  }
  CDialogOpener opener("Orvex::CSelectGPDlg");
  const QVariantMap inputs{{QStringLiteral("purpose"), kOverlayPurpose}, {QStringLiteral("multiSelect"), true}};
  if (opener.exec(inputs, host()) != QDialog::Accepted)
    return;
  const auto chosen = opener.result("selectedStocks").value<QVector<tagCodeWithMultiNames>>();
  if (chosen.isEmpty())
    return;
  const tagCodeWithMultiNames stock = chosen.first();
  // Different markets may be mixed unless one of the two is a market that IsQHMarket accepts.
  if (stock.setcode != stock_.setcode && (IsQHMarket(stock.setcode) || IsQHMarket(stock_.setcode))) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("不同市场的品种不能叠加"));
    return;
  }
  // Only what the main window shows counts: a removed overlay may come
  // back.
  if (sameCode(stock, context().invalidStock()) || overlayShown(stock))
    return;
  std::vector<AnalyData> local;
  // The bars read here only decide whether the warning appears; they are dropped afterwards.
  // Without a communicator the vector stays empty, so the warning shows, and the user can still go
  // on.
  if (CQuoteComm* comm = communicator())
    comm->GetAnalyData(stock, PERIOD_DAY, local, 1);
  if (local.empty())
    CMessageBox::message(host(), QMessageBox::Warning, tr("叠加品种本地K线数据不足,显示可能不准确!"), QMessageBox::Ok);
  if (CMessageBox::question(host(), QMessageBox::Question, tr("是否确认添加?")) != QMessageBox::Yes)
    return;
  // axisMode 2 is the percentage axis, so the offer to switch to it is made in the other modes.
  if (axisMode == 2) {
    addOverlay(stock);
  } else {
    const bool percent = CMessageBox::question(host(), QMessageBox::Question, tr("是否换成百分比坐标 ?")) == QMessageBox::Yes;
    addOverlay(stock);
    if (percent) {
      axisMode = 2;
      needRatio = true;
    }
  }
  UpdateCacheRequestLength();
  repaint();
}

void CPTChart::addOverlay(const tagCodeWithMultiNames& stock) {
  // The flag is up while the object is made and appended, and goes down at the end on the failing
  // path as well.
  overlayNext = true;
  CChartSelfIndexObject* made = AddObjectNameCode(OBJECT_TYPE(kKindPrice), "STANDK", stock.code, stock.setcode);
  if (made && appendObject(0, made)) {
    needRatio = true;
    if (bars)
      made->readStockData(bars, adjustMode);
    CalcOne(made);
    if (itemCount > 0)
      CalcOneGSRatio(made, shownFirst());
    hasOverlapedStock = true;
    ++overlayCount;
    // The count has already grown, so the first overlay (count 0 to 1) goes to overlays[0]. The
    // index stays in range because OverlapGP refuses to start at kMaxOverlays.
    OverlayStock& entry = overlays[overlayCount - 1];
    entry = OverlayStock{};
    entry.market = char(stock.setcode);
    qstrncpy(entry.code, stock.code, sizeof entry.code);
  }
  overlayNext = false;
}

void CPTChart::DelOverStk() {
  ChartRegion& main = regions[0];
  // Counting down keeps the indexes still to visit valid when a removal closes the gap, and
  // stopping at 1 spares the chart's own price object.
  for (int j = main.objectCount - 1; j >= 1; --j) {
    IChartObject* o = main.objects[j];
    if (o && o->type() == 0 && static_cast<CChartSelfIndexObject*>(o)->isStockObject())
      RegionSubOne(0, o);
  }
  // Old entries stay in overlays; addOverlay clears each slot before it fills it.
  overlayCount = 0;
  axisMode = 3;
  needRatio = true;
  repaint();
}

}  // namespace Orvex
