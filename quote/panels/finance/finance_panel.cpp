/*
 * Shows a stock's financial figures as a scrollable table. A stock change, the end of the
 * communicator's start-up or a pushed snapshot updates the inherited stock data and asks the host
 * to repaint; paintEvent then rebuilds the texts with readData and draws the visible ones with
 * DrawBB. The shown window is firstRow_ up to but not including endRow_. fitRows sizes it from the
 * panel height, and scrollBy, pageUp and pageDown move it within the table.
 */
#include "quote/panels/finance/finance_panel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Initialising this constant is what registers the class for kind 17; its value is not read here.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(17, &MakePanel<CFinancePanel>);

const QString kDash = QStringLiteral("--");

// A ratio of the total share capital; "--" without one.
QString perShare(double amount, double total) {
  // Amounts are in thousands and shares in ten thousands, which leaves a division by 10: an equity
  // of 5,000,000 over 100,000 is 50, so 5 per share.
  return IsDoubleZero(total) ? kDash : MakeJE4(amount / total / 10);
}

}  // namespace

CFinancePanel::CFinancePanel(COrvexWidget* host) : CStockPanel(host) {
  // Without a communicator the panel gets no signals and shows what the stock attribute brings.
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CFinancePanel::onMarketInit);
    connect(comm, &CQuoteComm::quoteChanged, this, &CFinancePanel::quoteChanged);
  }
}

bool CFinancePanel::create() {
  // A panel made in a host that already has its size gets no resize.
  fitRows();
  return true;
}

void CFinancePanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  // A new stock starts at the top, whatever the scroll position was.
  firstRow_ = 0;
  endRow_ = std::min(visibleRows_, kRows);
  fillStockData(value);
  repaint();
}

void CFinancePanel::onMarketInit() {
  fillStockData(stock_);
  repaint();
}

void CFinancePanel::quoteChanged(QByteArray quotes) {
  constexpr int size = int(sizeof(CurrStockDataEx));
  // The bound drops an incomplete record at the end: 4000 bytes hold two records of 1904, and the
  // last 192 are ignored.
  for (int at = 0; at + size <= quotes.size(); at += size) {
    CurrStockDataEx snapshot;
    // Copied out because a position in the byte array need not be aligned for the structure.
    std::memcpy(&snapshot, quotes.constData() + at, sizeof snapshot);
    // Key 0 is skipped explicitly, or it would match a panel whose own stock has key 0.
    if (snapshot.nkey == 0 || snapshot.nkey != stock_.nkey)
      continue;
    fillQuoteData(snapshot);
    repaint();
  }
}

void CFinancePanel::readData() {
  if (!hasStkInfo_)
    return;
  const BaseInfo& b = baseInfo_;
  const double total = b.totalShares();
  const double circulating = double(b.circulatingA()) + b.circulatingB() + b.circulatingH();
  const double equity = b.shareholdersEquity();
  const double profit = b.netProfit();
  // A missing date must become "--" in the table, because DrawBB takes an empty value for a
  // section title.
  const QString date = b.reportDate() == 0 ? QString() : GetCPTDateStr(b.reportDate(), DateFormatType(6));
  const double price = GetNowPrice(snapshot_, isFutures_);
  // The array has exactly kRows entries, so a new row needs a larger kRows. P/E scales the profit
  // to twelve months: price 20, profit 300,000 over 6 months and 60,000 total shares give 600,000
  // / 600,000 = 1 per share, so 20. Liabilities are total assets less equity.
  const QString rows[kRows][2] = {
      {tr("时间"), date.isEmpty() ? kDash : date},
      {tr("基本财务数据(单位: 元)"), QString()},
      {tr("总股本"), MakeVol3(total * 10000)},
      {tr("流通股本A/B/H"), MakeVol3(circulating * 10000)},
      {tr("流通比例"),
       IsDoubleZero(total) ? kDash : QString::number(circulating / total * 100, 'f', 2) + "%"},
      {tr("每股收益"), perShare(profit, total)},
      {tr("每股净资产"), perShare(equity, total)},
      {tr("每股未分配利润"), perShare(b.undistributedProfit(), total)},
      {tr("资产总计"), MakeJE(double(b.totalAssets()) * 1000)},
      {tr("流动负债"), MakeJE(double(b.currentLiabilities()) * 1000)},
      {tr("负债总计"), MakeJE((double(b.totalAssets()) - equity) * 1000)},
      {tr("股东权益合计"), MakeJE(equity * 1000)},
      {tr("资本公积金"), MakeJE(double(b.capitalReserve()) * 1000)},
      {tr("主营业务收入"), MakeJE(double(b.mainIncome()) * 1000)},
      {tr("主营业务利润"), MakeJE(double(b.mainProfit()) * 1000)},
      {tr("净利润"), MakeJE(profit * 1000)},
      {tr("投资收益"), MakeJE(double(b.investmentIncome()) * 1000)},
      {tr("财务指标"), QString()},
      {tr("市盈率"), MakeJE4(price / (profit * 12 / b.reportMonths() / (total * 10)))},
      {tr("净益率"), MakeJE4(profit / equity * 100)},
  };
  for (int i = 0; i < kRows; ++i) {
    labels_[i] = rows[i][0];
    values_[i] = rows[i][1];
  }
}

void CFinancePanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  skin->drawRect(painter, adjusted(0, 0, -1, -1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
  if (!hasStkInfo_ || height() < 40 || width() < 180)
    return;
  const QRectF area(x() + 5, y() + 1, width() - 10, height());
  if (!IsHasCw(stockType_)) {
    skin->drawText(painter, area, 132, QStringLiteral("CWSmallTitle"), QStringLiteral("Stock"),
                   tr("无财务数据"));
    return;
  }
  // Rebuilt on each paint, so handlers only update the stored data and ask for a repaint.
  readData();
  painter.save();
  // The last visible row may be only partly inside the panel; the clip cuts it off.
  painter.setClipRect(area);
  DrawBB(painter, area);
  QColor mark = skin->GetColor(QStringLiteral("CWSmallTitle"));
  mark.setAlphaF(0.3);
  painter.setPen(mark);
  // The marks tell that rows are hidden above or below the window.
  if (firstRow_ > 0)
    painter.drawText(area, 36, QStringLiteral("▲"));
  if (endRow_ <= kRows - 1)
    painter.drawText(area, 68, QStringLiteral("▼"));
  painter.restore();
}

void CFinancePanel::DrawBB(QPainter& painter, QRectF area) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const QString font = QStringLiteral("Stock");
  for (int i = firstRow_; i < endRow_ && i < kRows; ++i) {
    const QRectF row(area.x(), area.y() + kRowHeight * (i - firstRow_), area.width(), kRowHeight);
    if (values_[i].isEmpty()) {
      skin->drawText(painter, row, 384, QStringLiteral("CWSmallTitle"), font, labels_[i]);
      continue;
    }
    skin->drawText(painter, row, 384, QStringLiteral("CWDataTitle"), font, labels_[i]);
    skin->drawText(painter, row, 386, QStringLiteral("CWDataValue"), font, values_[i]);
  }
}

void CFinancePanel::fitRows() {
  // Counts a partly visible row too: a height of 110 gives int(5.35 + 1) = 6, the sixth row being
  // cut.
  visibleRows_ = int((height() - 3) / kRowHeight + 1);
  if (visibleRows_ >= kRows) {
    firstRow_ = 0;
    endRow_ = kRows;
  } else if (firstRow_ + visibleRows_ != endRow_) {
    // The first row is kept unless the window would pass the end, and then it moves back: first
    // row 12 with 10 visible gives rows 10 to 19.
    endRow_ = std::min(firstRow_ + visibleRows_, kRows);
    firstRow_ = endRow_ - visibleRows_;
  }
}

void CFinancePanel::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  fitRows();
  repaint();
}

bool CFinancePanel::scrollBy(int step) {
  // Moves by the whole step or not at all, so the window keeps its size; the page methods handle a
  // shorter last step themselves.
  if (firstRow_ + step < 0 || endRow_ + step > kRows)
    return false;
  firstRow_ += step;
  endRow_ += step;
  return true;
}

bool CFinancePanel::pageUp() {
  // With 8 visible rows, first row 12 goes to 4 and then to 0.
  if (visibleRows_ < firstRow_)
    return scrollBy(-visibleRows_);
  if (firstRow_ < 1)
    return false;
  firstRow_ = 0;
  endRow_ = visibleRows_;
  return true;
}

bool CFinancePanel::pageDown() {
  // With 8 visible rows the window goes from 0-8 to 8-16 and then to 12-20, so the last page
  // overlaps the one before and stays full.
  if (endRow_ + visibleRows_ <= kRows - 1)
    return scrollBy(visibleRows_);
  if (endRow_ > kRows - 1)
    return false;
  firstRow_ = kRows - visibleRows_;
  endRow_ = kRows;
  return true;
}

bool CFinancePanel::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if ((dy > 0 && scrollBy(-1)) || (dy < 0 && scrollBy(1)))
    repaint();
  // Accepted even at either end of the table, where nothing moves.
  event->accept();
  return true;
}

bool CFinancePanel::keyPressEvent(QKeyEvent* event) {
  bool moved = false;
  switch (event->key()) {
    case Qt::Key_Up:
      moved = scrollBy(-1);
      break;
    case Qt::Key_Down:
      moved = scrollBy(1);
      break;
    case Qt::Key_PageUp:
      moved = pageUp();
      break;
    case Qt::Key_PageDown:
      moved = pageDown();
      break;
    default:
      // Other keys are left unaccepted and reported as not handled; the four scroll keys count as
      // handled even when the window cannot move.
      return false;
  }
  if (moved)
    repaint();
  event->accept();
  return true;
}

void CFinancePanel::repaint() { host()->update(); }

}  // namespace Orvex
