/*
 * Runs the state and input side of a one-stock bid/ask ladder, leaving painting to the Draw
 * methods. A stock change moves the subscription, picks full-depth or ten-level mode and resets
 * scrolling. In full-depth mode bids_ and asks_ come from polled book answers through response;
 * otherwise quoteChanged rebuilds them from each snapshot. ReLayout fixes row count and height,
 * OnScroll shifts scrollPos_, and rowIndexAt turns a mouse position back into a level index from
 * those same three values. A level index holds only against the present bids_ and asks_, so
 * namesLevel must be asked before level.
 */
#include "quote/level2/pt_lv2_mm_panel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "common/dialogs/image_button.h"
#include "quote/boards/block_actions.h"
#include "quote/boards/board_feed.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/level2/panel_support.h"
#include "quote/level2/wt_queue_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "quote/services/context/block_changes.h"

namespace Orvex {

const QString PKFlag[2] = {QStringLiteral("◣"), QStringLiteral("◢")};

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(4, &MakePanel<CPTLV2MMPanel>);

constexpr PanelAttibute kAttributeAutoHide = 3010;
constexpr int kShenzhenA = 1;    // kind bit, first word
constexpr int kShanghaiA = 104;  // kind bit 40 of the second word
constexpr int kWatchList = 9002;
constexpr int kAllWatchLists = -1;

}  // namespace

CPTLV2MMPanel::CPTLV2MMPanel(COrvexWidget* host)
    : CStockPanel(host), detailButton_(new CImageButton(host)), requestTimer_(new QTimer(this)) {
  detailButton_->setImage(QStringLiteral("DetailMM"), QString(), QString(), QString());
  detailButton_->setFlat(true);
  detailButton_->resize(16, 16);
  detailButton_->hide();
  connect(detailButton_, &CImageButton::clicked, this, &CPTLV2MMPanel::OnHome);
  connect(requestTimer_, &QTimer::timeout, this, &CPTLV2MMPanel::OnTimerRequestMmp);
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTLV2MMPanel::quoteChanged);
    connect(comm, &CQuoteComm::complete, this, &CPTLV2MMPanel::updateVisableState);
    connect(comm, &CQuoteComm::sourceTypeChanged, this, &CPTLV2MMPanel::updateVisableState);
  }
}

CPTLV2MMPanel::~CPTLV2MMPanel() {
  LeaveCommunicator(communicator(), this, stock_.nkey);
  // The button's parent is the host widget, so destroying this panel alone would leave it behind;
  // the timer is a child of the panel and goes with it.
  delete detailButton_;
}

bool CPTLV2MMPanel::create() {
  updateVisableState();
  return true;
}

void CPTLV2MMPanel::setPanelAttributeValue(PanelAttibute id, bool value) {
  if (id != kAttributeAutoHide)
    return;
  autoHide_ = value;
  RepaintHost(*this);
}

void CPTLV2MMPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock || value.nkey == stock_.nkey)
    return;
  CQuoteComm* comm = communicator();
  // The old key must be unsubscribed before fillStockData replaces stock_; key 0 stands for no
  // stock and is not subscribed.
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  fillStockData(value);
  if (comm && stock_.nkey != 0)
    comm->PushSubscribe(this, stock_.nkey);
  updateVisableState();
  fullDepth_ = HasKind(stockType_, kShenzhenA) || HasKind(stockType_, kShanghaiA);
  if (fullDepth_) {
    OnTimerRequestMmp();
    requestTimer_->start(kPollMs);
    detailButton_->show();
  } else {
    requestTimer_->stop();
    detailButton_->hide();
  }
  scrollPos_ = 0;
  selectedRow_ = kNoRow;
  RepaintHost(*this);
}

void CPTLV2MMPanel::OnTimerRequestMmp() { AskBook(communicator(), stock_, this, &CPTLV2MMPanel::response); }

void CPTLV2MMPanel::response() {
  if (TakeBookAnswer(sender(), stock_, bids_, asks_))
    RepaintHost(*this);
}

void CPTLV2MMPanel::quoteChanged(QByteArray quotes) {
  const QVector<CurrStockDataEx> records = SnapshotsOf(quotes, stock_.nkey);
  for (const CurrStockDataEx& s : records) {
    snapshot_ = s;
    closed_ = IsStockClosed(stock_, snapshot_);
    // Full-depth books come from response. The snapshot still updates the closed flag, limits and
    // averages, but must not replace the book with its ten levels.
    if (fullDepth_)
      continue;
    bids_.clear();
    asks_.clear();
    // Levels with zero volume are left out, so the lists may hold fewer than ten. An order count
    // is given to the best level alone; deeper ones get 0, drawn as "--".
    for (int j = 0; j < 10; ++j) {
      if (!IsDoubleZero(s.buyVolumeArray[j]))
        bids_.append({s.buyPriceArray[j], s.buyVolumeArray[j], j == 0 ? s.buyOrderCount : 0});
      if (!IsDoubleZero(s.sellVolumeArray[j]))
        asks_.append({s.sellPriceArray[j], s.sellVolumeArray[j], j == 0 ? s.sellOrderCount : 0});
    }
  }
  if (!records.isEmpty())
    RepaintHost(*this);
}

void CPTLV2MMPanel::updateVisableState() {
  CQuoteComm* comm = communicator();
  if (comm && comm->QuoteType() == 2 && !isIndex_)
    host()->show();
  else if (autoHide_)
    host()->hide();
}

void CPTLV2MMPanel::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  ReLayout();
}

// Fits an even number of rows between the strips, so that the centre line has as many slots above
// as below, then stretches them to fill the space. A height of 640 leaves 640 - 104 - 33 = 503;
// 503 / 26 gives 19, lowered to 18 rows of about 27.9 each. Ten-level mode stops at 20 rows, ten a
// side.
void CPTLV2MMPanel::ReLayout() {
  const double avail = height() - 2 * kStrip - kHeader;
  rowsPerPage_ = avail > 0 ? int(avail / kRow) : 0;
  if (rowsPerPage_ >= 21 && !fullDepth_)
    rowsPerPage_ = 20;
  else if (rowsPerPage_ % 2 != 0)
    rowsPerPage_ -= 1;
  rowHeight_ = rowsPerPage_ > 0 ? avail / rowsPerPage_ : kRow;
  detailButton_->setGeometry(int(width() - 20), 62, 16, 16);
  RepaintHost(*this);
}

// Stops the last level of a side at the ladder's edge. With 30 asks and 20 rows, half is 10 and
// scrollPos_ may fall to -20, where the top slot shows index -30, the deepest ask. A side that
// fits in its half cannot be scrolled into, only back to 0. A step past the limit is dropped
// whole, not shortened.
void CPTLV2MMPanel::OnScroll(int delta) {
  const int half = rowsPerPage_ / 2;
  const int next = scrollPos_ + delta;
  if (delta < 0) {
    const int n = asks_.size();
    if (n <= half)
      scrollPos_ = std::max(next, 0);
    else if (n + next >= half)
      scrollPos_ = next;
  } else if (delta > 0) {
    const int n = bids_.size();
    if (n <= half)
      scrollPos_ = std::min(next, 0);
    else if (half + next <= n)
      scrollPos_ = next;
  }
  RepaintHost(*this);
}

void CPTLV2MMPanel::OnPageDown() { OnScroll(rowsPerPage_); }
void CPTLV2MMPanel::OnPageUp() { OnScroll(-rowsPerPage_); }
void CPTLV2MMPanel::OnLineUp() { OnScroll(-1); }
void CPTLV2MMPanel::OnLineDown() { OnScroll(1); }

void CPTLV2MMPanel::OnHome() {
  scrollPos_ = 0;
  RepaintHost(*this);
}

bool CPTLV2MMPanel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      OnLineUp();
      break;
    case Qt::Key_Down:
      OnLineDown();
      break;
    case Qt::Key_PageUp:
      OnPageUp();
      break;
    case Qt::Key_PageDown:
      OnPageDown();
      break;
    default:
      return false;
  }
  event->accept();
  return true;
}

bool CPTLV2MMPanel::wheelEvent(QWheelEvent* event) {
  // One wheel notch is 120 units and moves one row; the sign is turned because a positive delta
  // must move towards the asks, which lie at negative indexes.
  OnScroll(-(event->angleDelta().y() / 120));
  event->accept();
  return true;
}

bool CPTLV2MMPanel::preEvent(QEvent* event) {
  if (PageKeyPreEvent(*this, event, [this] { OnPageUp(); }, [this] { OnPageDown(); }))
    return true;
  return CStockPanel::preEvent(event);
}

// With three asks and two bids the valid indexes run from -3 to 1; slots beyond them are neither
// drawn as levels nor clickable.
bool CPTLV2MMPanel::namesLevel(int index) const { return index >= -asks_.size() && index < bids_.size(); }

// Call only after namesLevel has agreed. Index -1 maps to asks_[0] and -3 to asks_[2], so both
// lists must run from the best price outwards.
const PKData& CPTLV2MMPanel::level(int index) const { return index >= 0 ? bids_[index] : asks_[-index - 1]; }

bool CPTLV2MMPanel::rowIndexAt(QPointF point, int& index) const {
  const double top = y() + kStrip + kHeader;
  if (rowsPerPage_ <= 0 || point.y() < top)
    return false;
  const int slot = int((point.y() - top) / rowHeight_);
  if (slot >= rowsPerPage_)
    return false;
  // Must stay the inverse of DrawMM's slot formula: with 20 rows and no scroll, slot 9 gives -1,
  // the best ask, and slot 10 gives 0, the best bid.
  index = slot + scrollPos_ - rowsPerPage_ / 2;
  return namesLevel(index);
}

// The edges 50, 120 and 160 are the column starts DrawMM uses. A marker counts only on the row's
// own side, so x = 10 gives 1 on a bid row and -1 on an ask row, while zones 2 and 4 answer on
// both sides.
int CPTLV2MMPanel::HitTest(double x, int index) const {
  if ((index > 0 && index >= bids_.size()) || (index < 0 && -index > asks_.size()))
    return -1;
  const bool bid = index >= 0;
  if (x < 5)
    return -1;
  if (x < 17)
    return bid ? 1 : -1;
  if (x < 50)
    return 2;
  if (x < 120)
    return 3;
  if (x < 148)
    return 4;
  if (x < 160)
    return bid ? -1 : 1;
  return 5;
}

// bs is 1 to buy and 0 to sell. The price is written with the stock's own number of decimals and
// the volume with none.
void CPTLV2MMPanel::entrust(int index, int bs) {
  const PKData& l = level(index);
  // A level without a price is no order anyone can mean.
  if (!(l.price > 0))
    return;
  quickEntrust(QString::number(l.price, 'f', stkInfo_.precise), QString::number(l.volume, 'f', 0), bs, 0, false);
}

void CPTLV2MMPanel::LButtonDown(QPointF point) {
  int index = 0;
  if (!rowIndexAt(point, index)) {
    selectedRow_ = kNoRow;
    RepaintHost(*this);
    return;
  }
  selectedRow_ = index;
  switch (HitTest(point.x(), index)) {
    case 4:
      entrust(index, 1);
      break;
    case 2:
      entrust(index, 0);
      break;
    case 1:
      // Outside full-depth mode just the best ask (-1) and best bid (0) carry an order count, so
      // the dialog is kept to them.
      if (fullDepth_ || index == -1 || index == 0)
        OpenWtQueueDlg(level(index).price);
      break;
    default:
      break;
  }
  RepaintHost(*this);
}

void CPTLV2MMPanel::OpenWtQueueDlg(double price) { RunQueueDialog(context(), stock_, price); }

void CPTLV2MMPanel::RButtonDown(QPointF point) {
  QMenu menu(host());
  int index = 0;
  if (rowIndexAt(point, index) && level(index).price > 0) {
    menu.addAction(tr("闪电买入"), this, [this, index] { entrust(index, 1); });
    menu.addAction(tr("闪电卖出"), this, [this, index] { entrust(index, 0); });
    menu.addSeparator();
  }
  menu.addAction(tr("所属板块"), this, &CPTLV2MMPanel::OnInBlock);
  menu.addAction(tr("加入到板块"), this, &CPTLV2MMPanel::OnAddToBlock);
  menu.addAction(tr("从板块中删除"), this, &CPTLV2MMPanel::OnDelFromBlock);
  CQuoteComm* comm = communicator();
  if (comm && comm->IsInZXG(stock_.nkey, kAllWatchLists))
    menu.addAction(tr("从自选股中删除"), this, &CPTLV2MMPanel::OnDelFromZxg);
  else
    menu.addAction(tr("加入到自选股"), this, &CPTLV2MMPanel::OnAddToZxg);
  menu.exec(host()->mapToGlobal(QPoint(qRound(point.x()), qRound(point.y()))));
}

bool CPTLV2MMPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    LButtonDown(event->localPos());
  else if (event->button() == Qt::RightButton)
    RButtonDown(event->localPos());
  return false;
}

void CPTLV2MMPanel::OnInBlock() { OpenInBlockDialog(*this, stock_); }
void CPTLV2MMPanel::OnAddToBlock() { OpenAddToBlockDialog(*this, stock_); }
void CPTLV2MMPanel::OnDelFromBlock() { OpenDelFromBlockDialog(*this, stock_); }

void CPTLV2MMPanel::OnAddToZxg() {
  CQuoteComm* comm = communicator();
  if (comm && stock_.nkey != 0 && !comm->IsInZXG(stock_.nkey, kAllWatchLists))
    addStocksToBlock(comm, &stock_, 1, kAllWatchLists, host());
  RepaintHost(*this);
}

void CPTLV2MMPanel::OnDelFromZxg() {
  CQuoteComm* comm = communicator();
  if (comm && comm->IsInZXG(stock_.nkey, kAllWatchLists))
    comm->DeleteZXG(stock_.nkey, kWatchList);
  RepaintHost(*this);
}

}  // namespace Orvex
