// The bid/ask board's mouse: queue choice and scrolling, the right-button
// menu with quick orders, the block dialogs and the watch list.
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "quote/boards/block_actions.h"
#include "quote/boards/mm_panel.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/block_changes.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr PanelStyle kTwoColumnStyle = 5;
constexpr PanelStyle kLevel2Style = 7;
constexpr int kWatchList = 9002;
constexpr int kAllWatchLists = -1;  // the watch list as AddZXG and IsInZXG name it

// Rows of four entries a queue of `length` entries may scroll by.
int queueRowLimit(int length) {
  length = std::clamp(length, 0, CPTMMPanel::kQueueCapacity);
  // The early 0 keeps short queues from producing a negative limit, such as 3 / 4 - 2 = -2, which
  // wheelEvent must not hand to std::clamp as an upper bound. From 12 entries on, the queue
  // scrolls: 12 give 1 row, 50 give 10.
  return length <= 11 ? 0 : length / 4 - 2;
}

}  // namespace

bool CPTMMPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    QMenu menu(host());
    if (!isIndex_)
      addQuickOrders(menu, event->localPos());
    menu.addAction(tr("所属板块"), this, &CPTMMPanel::OnInBlock);
    menu.addAction(tr("加入到板块"), this, &CPTMMPanel::OnAddToBlock);
    menu.addAction(tr("从板块中删除"), this, &CPTMMPanel::OnDelFromBlock);
    CQuoteComm* comm = communicator();
    // Membership picks the label here, and the two handlers test it again, because the list may
    // change while the menu is open.
    if (comm && comm->IsInZXG(stock_.nkey, kAllWatchLists))
      menu.addAction(tr("从自选股中删除"), this, &CPTMMPanel::OnDelFromZxg);
    else
      menu.addAction(tr("加入到自选股"), this, &CPTMMPanel::OnAddToZxg);
    // exec runs its own event loop until the menu closes, so quotes can still arrive meanwhile.
    menu.exec(event->globalPos());
    return false;
  }
  if (event->button() != Qt::LeftButton)
    return false;
  // A press outside both queues drops the choice, and wheelEvent then passes the wheel on.
  m_focusIn = 0;
  if (panelStyle() == kLevel2Style && !isIndex_) {
    // The queues start below the ladders and share the remaining height. With 10 levels top is
    // 485; in a panel 685 high mid is 585, so y = 500 picks the ask queue (1), y = 600 the bid
    // queue (2), and y = 585 neither.
    const double top = 40.0 * m_nLevelCount + 85;
    const double h = height();
    if (h > top) {
      const double mid = top + (h - top) / 2;
      const int y = int(std::lround(event->localPos().y()));
      if (y > top && y < mid)
        m_focusIn = 1;
      else if (y > mid)
        m_focusIn = 2;
    }
  }
  qDebug("m_focusIn : %i", m_focusIn);
  return false;
}

// DrawSmall and DrawSmall_QVR hand the stored point to drawLadderRow.
bool CPTMMPanel::mouseMoveEvent(QMouseEvent* event) {
  m_ptMouse = event->localPos();
  return true;
}

bool CPTMMPanel::wheelEvent(QWheelEvent* event) {
  if (m_focusIn == 0) {
    event->ignore();
    return false;
  }
  // A usual wheel notch is 120, which makes 8 steps; turning away from the user is positive and
  // moves towards row 0.
  const int steps = event->angleDelta().y() / 15;
  const bool ask = m_focusIn == 1;
  int& row = ask ? m_nSellQueueRow : m_nBuyQueueRow;
  const int length = ask ? snapshot_.sellQueueCount : snapshot_.buyQueueCount;
  // The limit comes from the current snapshot, so a row left over from a longer queue is pulled
  // back too. With 50 entries, row 5 and -8 steps, 13 is cut to 10.
  const int next = std::clamp(row - steps, 0, queueRowLimit(length));
  event->accept();
  const bool changed = next != row;
  row = next;
  return changed;
}

// Finds the ladder row under a point by repeating the row arithmetic of the drawing code, so a
// change to a layout's rows must be made here as well. `out.index` counts from 0 for level 1, and
// `out` is left untouched when the result is false.
bool CPTMMPanel::levelAt(QPointF at, Level& out) const {
  if (isIndex_)
    return false;
  const double x = std::lround(at.x());
  const double y = std::lround(at.y());
  const int n = m_nLevelCount;
  const double w = width();
  const double h = height();
  if (panelStyle() == kLevel2Style && !isFutures_) {
    if (quoteType() != 2)
      return false;
    const double u = y - 40;
    if (y > 40 && u < 20.0 * n) {
      // Asks run from level n downwards: with n = 10, y = 65 gives u = 25, row 1 and index 8,
      // which is level 9.
      out = {true, n - 1 - int(u / 20)};
      return true;
    }
    if (u > 20.0 * n + 5 && u < 40.0 * n + 5) {
      out = {false, int((u - 20.0 * n - 5) / 20)};
      return true;
    }
    return false;
  }
  if (panelStyle() == kTwoColumnStyle && !isFutures_) {
    const double r = h / (n + 2);
    const double m = y - r;
    if (m <= 0 || m >= n * r)
      return false;
    // DrawSpecial puts asks in the left half and bids in the right, level 1 on top in both. With h
    // = 420 and n = 5, r is 60, so y = 150 gives m = 90 and index 1.
    out = {x < w / 2, int(m / r)};
    return true;
  }
  // The small and futures layouts: asks from level n down, then bids. The
  // futures layout keeps 5 pixels spare at the bottom, and the YRK layout
  // has no header row.
  const double r = (isFutures_ ? h - 5 : h) / (2 * n + 1);
  const OrvexSkin::CSkinImplement* skin = context().skin();
  const bool noHeader = !isFutures_ && skin && skin->GetStockInfoStyle() == 3;
  const double m = noHeader ? y : y - r;
  if (m > 0 && m < n * r) {
    out = {true, n - 1 - int(m / r)};
    return true;
  }
  if (m > n * r && m < 2 * n * r) {
    // With n = 5 and r = 20 under a header, y = 130 gives m = 110, row 5 and bid index 0.
    out = {false, int(m / r) - n};
    return true;
  }
  return false;
}

void CPTMMPanel::addQuickOrders(QMenu& menu, QPointF at) {
  Level level;
  if (!levelAt(at, level) || level.index < 0 || level.index >= 10)
    return;
  const CurrStockDataEx& s = snapshot_;
  // The index was held to 0..9 above, before it reaches these arrays.
  const double price = (level.ask ? s.sellPriceArray : s.buyPriceArray)[level.index];
  const double volume = (level.ask ? s.sellVolumeArray : s.buyVolumeArray)[level.index];
  // An order form pre-filled at no price is never what the user wants.
  if (!(price > 0))
    return;
  const QString priceText = QString::number(price, 'f', stkInfo_.precise);
  const QString volumeText = QString::number(volume, 'f', 0);
  // Both entries carry the clicked level's price and volume, whichever side it is on; just the 1
  // or 0 tells buy from sell. The texts are captured by value, so a quote arriving while the menu
  // is open can't change the order.
  menu.addAction(tr("闪电买入"), this, [this, priceText, volumeText] { quickEntrust(priceText, volumeText, 1, 0, false); });
  menu.addAction(tr("闪电卖出"), this, [this, priceText, volumeText] { quickEntrust(priceText, volumeText, 0, 0, false); });
  menu.addSeparator();
}

void CPTMMPanel::OnInBlock() { OpenInBlockDialog(*this, stock_); }
void CPTMMPanel::OnAddToBlock() { OpenAddToBlockDialog(*this, stock_); }
void CPTMMPanel::OnDelFromBlock() { OpenDelFromBlockDialog(*this, stock_); }

void CPTMMPanel::OnAddToZxg() {
  CQuoteComm* comm = communicator();
  if (comm && stock_.nkey != 0 && !comm->IsInZXG(stock_.nkey, kAllWatchLists))
    addStocksToBlock(comm, &stock_, 1, kAllWatchLists, host());
  repaint();
}

void CPTMMPanel::OnDelFromZxg() {
  CQuoteComm* comm = communicator();
  if (comm && comm->IsInZXG(stock_.nkey, kAllWatchLists))
    comm->DeleteZXG(stock_.nkey, kWatchList);
  repaint();
}

}  // namespace Orvex
