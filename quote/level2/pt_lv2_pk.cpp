/*
 * Polls for one stock's order book, holds its two sides and lays their price levels out in columns
 * for painting and clicking. The timer and a stock change both lead to requestBook(); response()
 * then replaces both sides together and runs ReLayout(). Pushed snapshots take a separate path
 * through quoteChanged(), which refreshes the price state without touching the layout. Rows per
 * column, column counts, the middle line and the first visible column are set in ReLayout(), and
 * queueDotAt() relies on them to turn a click into a level.
 */
#include "quote/level2/pt_lv2_pk.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "quote/boards/board_feed.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/level2/panel_support.h"
#include "quote/level2/wt_queue_dlg.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Nothing refers to this constant: it exists so that its initialiser registers the maker for kind
// 40.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(40, &MakePanel<CPTLV2PK>);

constexpr int kScrollBar = 16;
constexpr int kDetailView = 501;

// Columns `count` levels fill at `rows` a column: an empty side still
// takes one when `emptyTakesOne`.
int columnsFor(int count, int rows, bool emptyTakesOne) {
  if (rows <= 0)
    return 0;
  // With 20 rows, 21 levels need 2 columns by either formula. No levels give 1 by the first, as -1
  // / 20 truncates to 0, and 0 by the second.
  return emptyTakesOne ? (count - 1) / rows + 1 : (count + rows - 1) / rows;
}

}  // namespace

CPTLV2PK::CPTLV2PK(COrvexWidget* host) : CStockPanel(host), scrollBar_(new QScrollBar(Qt::Horizontal, host)) {
  requestTimerId_ = startTimer(kPollMs, Qt::CoarseTimer);
  connect(scrollBar_, &QScrollBar::valueChanged, this, &CPTLV2PK::OnHscrollBarMoved);
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTLV2PK::quoteChanged);
    connect(comm, &CQuoteComm::complete, this, &CPTLV2PK::onMarketInit);
  }
}

CPTLV2PK::~CPTLV2PK() {
  LeaveCommunicator(communicator(), this, stock_.nkey);
  // The bar is a child of the host, not of the panel, so it would outlive the panel if it were not
  // deleted here.
  delete scrollBar_;
}

bool CPTLV2PK::create() {
  ReLayout();
  return true;
}

void CPTLV2PK::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock || value.nkey == stock_.nkey)
    return;
  CQuoteComm* comm = communicator();
  // Has to run before fillStockData(), while stock_ still names the old stock.
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  fillStockData(value);
  if (comm && stock_.nkey != 0)
    comm->PushSubscribe(this, stock_.nkey);
  // Emptied at once so that the old stock's levels never appear under the new name while the
  // answer is awaited.
  bids_.clear();
  asks_.clear();
  requestBook();
  RepaintHost(*this);
}

void CPTLV2PK::timerEvent(QTimerEvent* event) {
  if (event->timerId() == requestTimerId_)
    requestBook();
}

void CPTLV2PK::requestBook() { AskBook(communicator(), stock_, this, &CPTLV2PK::response); }

void CPTLV2PK::response() {
  QVector<PKData> bids, asks;
  // A book without a level leaves the one shown.
  if (!TakeBookAnswer(sender(), stock_, bids, asks) || bids.size() + asks.size() <= 0)
    return;
  bids_ = std::move(bids);
  asks_ = std::move(asks);
  ReLayout();
}

void CPTLV2PK::quoteChanged(QByteArray quotes) {
  const QVector<CurrStockDataEx> records = SnapshotsOf(quotes, stock_.nkey);
  // When a batch holds several snapshots of the stock, the last one wins.
  for (const CurrStockDataEx& s : records) {
    snapshot_ = s;
    closed_ = IsStockClosed(stock_, snapshot_);
  }
  if (!records.isEmpty())
    RepaintHost(*this);
}

void CPTLV2PK::onMarketInit() {
  // No request is made here; the next tick of the timer fetches the book again.
  bids_.clear();
  asks_.clear();
  RepaintHost(*this);
}

void CPTLV2PK::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  ReLayout();
}

void CPTLV2PK::countColumns(double levelsHeight) {
  // Both sides share the height equally. A panel 600 high leaves 510 after three 30 px bands, and
  // 510 / 40 gives 12 rows a side.
  rowsPerColumn_ = levelsHeight > 0 ? int(levelsHeight / (2 * rowHeight_)) : 0;
}

void CPTLV2PK::ReLayout() {
  const double W = width(), H = height();
  countColumns(H - 3 * bandHeight_);
  bidColumns_ = columnsFor(bids_.size(), rowsPerColumn_, true);
  askColumns_ = columnsFor(asks_.size(), rowsPerColumn_, true);
  middleY_ = (H - bandHeight_) / 2 + bandHeight_;
  totalColumns_ = std::max(bidColumns_, askColumns_);
  // A column takes 290 px with its gap, so at width 1000 three columns fit (870) and a fourth
  // (1160) brings in the scroll bar.
  if (totalColumns_ * (columnWidth_ + kGap) > W) {
    scrollBar_->setGeometry(0, int(H - kScrollBar), int(W), kScrollBar);
    // The bar's 16 px can cost a row and so add columns, which is why everything counted above is
    // counted again.
    countColumns(H - 3 * bandHeight_ - kScrollBar);
    bidColumns_ = columnsFor(bids_.size(), rowsPerColumn_, false);
    askColumns_ = columnsFor(asks_.size(), rowsPerColumn_, false);
    totalColumns_ = std::max(bidColumns_, askColumns_);
    middleY_ = (H - bandHeight_ - kScrollBar) / 2 + bandHeight_;
    // Without the blocker, setting the range or value would call OnHscrollBarMoved() in the middle
    // of the layout.
    const QSignalBlocker quiet(scrollBar_);
    // At width 1000 three whole columns show, so 4 columns give a maximum of 1. The clamp below
    // keeps the reader's position unless the book has shrunk past it.
    scrollBar_->setRange(0, std::max(0, totalColumns_ - int(W) / int(columnWidth_)));
    firstColumn_ = std::clamp(firstColumn_, 0, scrollBar_->maximum());
    scrollBar_->setValue(firstColumn_);
  } else {
    firstColumn_ = 0;
    // Zero width takes the bar out of sight when all columns fit.
    scrollBar_->setGeometry(0, int(H - kScrollBar), 0, kScrollBar);
  }
  RepaintHost(*this);
}

void CPTLV2PK::OnHscrollBarMoved(int val) {
  if (val < 0 || val >= totalColumns_)
    return;
  firstColumn_ = val;
  RepaintHost(*this);
}

bool CPTLV2PK::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return false;
  // closeRect_ is set while the title is painted; before the first paint it is empty and contains
  // no point.
  if (closeRect_.contains(event->localPos()))
    closeView();
  else
    LButtonDown(event->localPos());
  return false;
}

void CPTLV2PK::closeView() {
  SendSwitchView(*this, kDetailView, QJsonArray{BuildPanelAttibute(kAttributeStock, BuildStock(stock_))});
}

bool CPTLV2PK::wheelEvent(QWheelEvent* event) { return CStockPanel::wheelEvent(event); }

bool CPTLV2PK::keyPressEvent(QKeyEvent* event) { return CStockPanel::keyPressEvent(event); }

bool CPTLV2PK::queueDotAt(QPointF point, bool& bid, int& index) const {
  if (!contains(point) || rowsPerColumn_ <= 0)
    return false;
  const double S = columnWidth_ + kGap;
  const double q = std::trunc(columnWidth_ / 4);
  const double px = point.x(), py = point.y();
  const int c = int(px / S);
  // The strip is 10 px wide around the dot that drawLevel() paints: columns start every 290 px and
  // the strip covers 190 to 200 within each, so x = 485 hits column 1.
  if (px < c * S + 3 * q - 20 || px > c * S + 3 * q - 10)
    return false;
  int r = 0;
  if (py > middleY_ + bandHeight_ + 2) {
    bid = true;
    r = int((py - middleY_ - bandHeight_ - 2) / rowHeight_);
  } else if (py <= middleY_) {
    bid = false;
    r = int((middleY_ - py) / rowHeight_);
  } else {
    return false;
  }
  // Column c is counted on screen, so the scroll position is added: c 1, firstColumn_ 2, 12 rows
  // and r 3 give index 39. The test on r keeps a click in the space beyond the last row from
  // reaching a level of the next column.
  index = (c + firstColumn_) * rowsPerColumn_ + r;
  return r < rowsPerColumn_ && index < (bid ? bids_.size() : asks_.size());
}

void CPTLV2PK::LButtonDown(QPointF point) {
  bool bid = false;
  int index = 0;
  if (queueDotAt(point, bid, index))
    RunQueueDialog(context(), stock_, (bid ? bids_ : asks_)[index].price);
}

}  // namespace Orvex
