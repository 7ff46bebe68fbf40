/*
 * Shows the orders waiting at one price of a stock as a paged grid and keeps it current from two
 * sources. SetData fixes stock, price and row count and sends a request, which the timer then
 * repeats; response checks each answer against the stock and price now set. quoteChanged takes
 * pushed snapshots, which correct the side and, for market 1, bring the queue. Both routes end in
 * takeQueue, which replaces the orders and recomputes the pages. The paging methods move
 * firstIndex_, from which drawGrid starts.
 */
#include "quote/level2/wt_queue_dlg.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QSpacerItem>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

#include "common/controls/caption_bar.h"
#include "quote/boards/board_feed.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/level2/panel_support.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kQueueType = 1735;
constexpr int kPriceAt = 65;  // the price in sub-request 0
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;

// The code may fill its array without a terminating zero, so the length is bounded by the array
// size.
QString codeOf(const tagCode& stock) {
  return QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

// Taking the array by reference with its size makes a record of another length fail to compile.
// The entries are copied, so the result does not depend on the snapshot's lifetime.
QVector<OrderQueueItem> queueOf(const OrderQueueItem (&entries)[50], int count) {
  // A count past the record's 50 entries would read beyond the queue.
  count = std::clamp(count, 0, 50);
  return QVector<OrderQueueItem>(entries, entries + count);
}

}  // namespace

void Ui_CWtQueueDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CWtQueueDlg"));
  dialog->resize(813, 490);
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  caption = new CCaptionBar(dialog);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The same 30 px as captionHeight_, which CalcIt subtracts, and as the y at which the header is
  // painted.
  caption->setMinimumSize(0, 30);
  verticalLayout->addWidget(caption);
  // Takes up the remaining height so that the caption stays at the top. The area below has no
  // widgets and is painted by paintEvent.
  spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout->addItem(spacer);
  retranslateUi(dialog);
}

void Ui_CWtQueueDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CWtQueueDlg::tr("CWtQueueDlg"));
}

CWtQueueDlg::CWtQueueDlg(QWidget* parent) : CWtQueueDlg(COrvexGlobal::Instance(), parent) {}

CWtQueueDlg::CWtQueueDlg(COrvexGlobal& context, QWidget* parent) : CMovableUI<QDialog>(parent), context_(context) {
  // The caption bar reads the window's flags when it is built.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  setWindowTitle(tr("委托队列"));
  timerId_ = startTimer(kRefreshMs, Qt::CoarseTimer);
  if (CQuoteComm* comm = communicator())
    connect(comm, &CQuoteComm::quoteChanged, this, &CWtQueueDlg::quoteChanged);
}

CWtQueueDlg::~CWtQueueDlg() { LeaveCommunicator(communicator(), this, stock_.nkey); }

// Looked up at each use and possibly null, so callers test it before they use it.
CQuoteComm* CWtQueueDlg::communicator() const { return context_.quoteLink().communicator(); }

void CWtQueueDlg::SetData(const tagCodeWithMultiNames& stock, double price, int side) {
  CQuoteComm* comm = communicator();
  side_ = side;
  // The old subscription must go before stock_ is overwritten, because its key is read from there.
  // A key of 0 means there is nothing to unsubscribe.
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  stock_ = stock;
  price_ = price;
  if (comm && stock_.nkey != 0)
    comm->PushSubscribe(this, stock_.nkey);
  setWindowTitle(tr("%1(%2) 委托队列").arg(GetStockNameByLocale(stock_, QLocale()), codeOf(stock_)));
  // Sets rows_ before an answer can arrive, since takeQueue needs it to count the pages.
  CalcIt();
  requestQueue();
}

// Works from the height at the time of the call, so it must run again after a resize for the rows
// to follow. At a height of 490 it gives 420 / 30 = 14.
void CWtQueueDlg::CalcIt() { rows_ = std::max(0, int((height() - headerHeight_ - captionHeight_) / cellHeight_)); }

void CWtQueueDlg::requestQueue() {
  CQuoteComm* comm = communicator();
  if (!comm || stock_.setcode != 0)
    return;
  // The request's flag runs the other way round from side_: side 0 is sent as 1, while sides 1 and
  // -1 are sent as 0.
  CQuoteRequest* request = comm->GetMMPTickEx(stock_, price_, side_ == 0 ? 1 : 0);
  if (!request)
    return;
  // Connected before sending, so the answer cannot come before its receiver is in place.
  connect(request, &CQuoteRequest::response, this, &CWtQueueDlg::response);
  comm->SendRequest(request);
}

void CWtQueueDlg::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timerId_)
    requestQueue();
}

// Works only as a slot, since it gets the request from sender(). Every check comes before
// takeQueue, so a refused answer leaves the queue and the page on screen.
void CWtQueueDlg::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request || stock_.setcode != 0)
    return;
  QVector<OrderQueueItem> orders;
  const CountedAnswer read = ReadCountedRecords(*request, 0, kQueueType, orders);
  if (read == CountedAnswer::Broken)
    qWarning("order queue answer dropped: its count does not fit its body");
  if (read != CountedAnswer::Read || !RequestNames(*request, 31, 33, stock_, true))
    return;
  double asked = 0;
  // Offset 65 is not aligned for a double, hence the copy. The price is read from the request as
  // it was sent, which may differ from price_ if SetData has run since.
  std::memcpy(&asked, request->request(0) + kPriceAt, sizeof asked);
  if (!IsEquals(asked, price_))
    return;
  takeQueue(std::move(orders));
}

void CWtQueueDlg::takeQueue(QVector<OrderQueueItem> queue) {
  queue_ = std::move(queue);
  if (rows_ > 0) {
    // Rounds up: 140 orders at 14 rows give 139 / 140 + 1 = 1 page and 141 give 2. An empty queue
    // gives 1, because -1 / 140 truncates to 0. The check on rows_ keeps the divisor above zero.
    pageCount_ = (queue_.size() - 1) / (rows_ * columns_) + 1;
    if (currentPage_ > pageCount_) {
      // The first order goes back with the page, so the two stay in step.
      currentPage_ = 1;
      firstIndex_ = 0;
    }
  }
  update();
}

int CWtQueueDlg::sideAt(double price, double b1, double a1, int side) {
  if (IsDoubleZero(b1))
    return price > a1 || IsEquals(price, a1) ? 0 : -1;
  // Without this case every positive price would count as past an ask of 0 and be taken for side
  // 0.
  if (IsDoubleZero(a1))
    return price < b1 || IsEquals(price, b1) ? 1 : -1;
  if (price < b1 || IsEquals(price, b1))
    return 1;
  if (price > a1 || IsEquals(price, a1))
    return 0;
  return side;
}

void CWtQueueDlg::quoteChanged(QByteArray quotes) {
  for (const CurrStockDataEx& s : SnapshotsOf(quotes, stock_.nkey)) {
    snapshot_ = s;
    const double b1 = s.buyPriceArray[0], a1 = s.sellPriceArray[0];
    // While IsStockClosed holds, the side is left as it was.
    if (!IsStockClosed(stock_, s))
      side_ = sideAt(price_, b1, a1, side_);
    if (stock_.setcode == 1) {
      if (IsEquals(price_, b1))
        takeQueue(queueOf(s.buyQueue, s.buyQueueCount));
      else if (IsEquals(price_, a1))
        takeQueue(queueOf(s.sellQueue, s.sellQueueCount));
    }
    update();
  }
}

void CWtQueueDlg::OnPageDown() {
  // Paging is measured against the queue itself: with 140 orders the next index, 140, is refused,
  // and with 141 it opens page 2.
  const int next = firstIndex_ + columns_ * rows_;
  if (rows_ <= 0 || next >= queue_.size())
    return;
  firstIndex_ = next;
  ++currentPage_;
  update();
}

void CWtQueueDlg::OnPageUp() {
  const int prev = firstIndex_ - rows_ * columns_;
  // On page 1 the result is negative, so the index stays at 0 and the page number is not lowered.
  if (prev < 0) {
    firstIndex_ = 0;
  } else {
    firstIndex_ = prev;
    --currentPage_;
  }
  update();
}

void CWtQueueDlg::keyPressEvent(QKeyEvent* event) {
  // Runs first because QDialog handles Escape and marks unused keys as ignored; accepting
  // afterwards overrides that for the two paging keys.
  QDialog::keyPressEvent(event);
  if (event->key() == Qt::Key_PageUp) {
    OnPageUp();
    event->accept();
  } else if (event->key() == Qt::Key_PageDown) {
    OnPageDown();
    event->accept();
  }
}

void CWtQueueDlg::wheelEvent(QWheelEvent* event) {
  // Only the sign of the vertical delta counts, so one event moves one page however large its
  // delta is.
  if (event->angleDelta().y() > 0)
    OnPageUp();
  else if (event->angleDelta().y() < 0)
    OnPageDown();
  event->accept();
}

void CWtQueueDlg::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  if (!skin)
    return;
  QPainter painter(this);
  const double w = width(), h = height();
  skin->fillRect(painter, QRectF(0, 0, w, h), QStringLiteral("PopupClient"));
  skin->drawRect(painter, QRectF(0, 0, w - 1, h - 1), QStringLiteral("PopupBorder"), Qt::SolidLine, 1);
  // Must come before the grid: the header may still settle an unknown side, and the grid's colour
  // depends on it.
  drawHeader(painter);
  drawGrid(painter);
}

void CWtQueueDlg::drawHeader(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context_.skin();
  const double w = width();
  const QString txt = QStringLiteral("TXT"), font = QStringLiteral("StockText");
  const auto band = [&](double x) { return QRectF(x, 30, w - 30, headerHeight_); };
  double x = 30;
  x += skin->drawText(painter, band(x), kLeft, txt, font, GetStockNameByLocale(stock_, QLocale())).width() + 30;
  CurrStockDataEx cached{};
  CQuoteComm* comm = communicator();
  const bool known = comm && stock_.nkey != 0 && comm->GetCurrStockDataEx(stock_, cached);
  // Painting can change side_ here: a side still unknown is worked out from the cached snapshot
  // without waiting for the next push.
  if (known && side_ == -1)
    side_ = sideAt(price_, cached.buyPriceArray[0], cached.sellPriceArray[0], side_);
  const QString sideText = side_ == 1 ? tr("委买") : side_ == 0 ? tr("委卖") : tr("--");
  x += skin->drawText(painter, band(x), kLeft, txt, font, sideText).width() + 5;
  const QString colour = known ? GetPriceColor(price_, cached.preClosePrice) : QStringLiteral("LEVEL");
  x += skin->drawPrice(painter, band(x), kLeft, colour, QStringLiteral("StockPrice"), price_, 2, false, false).width() +
       30;
  skin->drawText(painter, band(x), kLeft, txt, font, tr("%1笔").arg(queue_.size()));
  // The rectangle runs from -30 to w - 60, so the right-aligned page text ends 60 px before the
  // right edge, at 753 in a width of 813.
  if (pageCount_ >= 2)
    skin->drawText(painter, QRectF(-30, 30, w - 30, headerHeight_), kRight, txt, font,
                   tr("%1/%2").arg(currentPage_).arg(pageCount_));
}

void CWtQueueDlg::drawGrid(QPainter& painter) {
  if (rows_ <= 0)
    return;
  OrvexSkin::CSkinImplement* skin = context_.skin();
  const int cw = (width() - 40) / columns_;
  const QString colour = side_ == 1 ? QStringLiteral("RED") : side_ == 0 ? QStringLiteral("GREEN") : QStringLiteral("WHITE");
  for (int r = 0; r < rows_; ++r) {
    // The first row starts at y 60. With 14 rows the last one runs from 450 to 480, inside the
    // height of 490.
    const double top = (r + 1) * cellHeight_ + 30;
    for (int c = 0; c < columns_; ++c) {
      const int i = firstIndex_ + r * columns_ + c;
      // Indexes only grow from cell to cell, so the first one past the end finishes the whole
      // grid, not just its row.
      if (i >= queue_.size())
        return;
      skin->drawText(painter, QRectF(c * cw, top, cw, cellHeight_), kRight, colour, QStringLiteral("StockText"),
                     QString::number(queue_[i].volume, 'g', 6));
    }
  }
}

void RunQueueDialog(COrvexGlobal& context, const tagCodeWithMultiNames& stock, double price) {
  CWtQueueDlg dialog(context, nullptr);
  dialog.SetData(stock, price, 0);
  // exec runs its own event loop, so polls, answers and snapshots go on while the caller waits
  // here.
  dialog.exec();
}

}  // namespace Orvex
