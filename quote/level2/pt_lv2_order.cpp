/*
 * Keeps a growing list of one stock's order records and the window of it that is on show.
 * RequestData empties the list and starts a load; response appends what is new, asks again at once
 * after a full batch, and the timer picks up later records. Each request starts at the count
 * already held, so records_ must stay an unbroken run from the first record. While followLatest_
 * is set the window sticks to the newest records; paging or stepping up releases it, and moving
 * down past the end sets it again.
 */
#include "quote/level2/pt_lv2_order.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "quote/boards/board_feed.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/level2/panel_support.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(42, &MakePanel<CPTLV2Order>);

constexpr int kOrders = 10038;
constexpr PanelStyle kWide = 2;
constexpr int kStartAt = 65;  // the start index in sub-request 0

}  // namespace

CPTLV2Order::CPTLV2Order(COrvexWidget* host)
    : CStockPanel(host), requestTimer_(new QTimer(this)), load_(new CPanelLoad(this)) {
  connect(requestTimer_, &QTimer::timeout, this, &CPTLV2Order::OnTimerRequest);
  // A successful load is repainted by response, so only failure needs a repaint here; failed_
  // makes the timer ask again.
  connect(load_, &CPanelLoad::finished, this, [this](bool loaded) {
    failed_ = !loaded;
    if (!loaded)
      RepaintHost(*this);
  });
  if (CQuoteComm* comm = communicator())
    connect(comm, &CQuoteComm::complete, this, &CPTLV2Order::onMarketInit);
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message) { onModuleMessage(topic, message); });
}

CPTLV2Order::~CPTLV2Order() { LeaveCommunicator(communicator(), this, stock_.nkey); }

bool CPTLV2Order::create() {
  updateVisableState();
  return true;
}

// There is no test for an unchanged key: naming the same stock again drops the records and reads
// the stream from its start.
void CPTLV2Order::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  fillStockData(value);
  updateVisableState();
  RequestData();
  CalcIt();
  RepaintHost(*this);
}

void CPTLV2Order::RequestData() {
  requestTimer_->stop();
  load_->stop();
  failed_ = false;
  selectedRow_ = -1;
  followLatest_.store(true);
  records_.clear();
  ReadData();
  requestTimer_->start(kPollMs);
}

void CPTLV2Order::ReadData() {
  if (!externShown_.load())
    return;
  CQuoteComm* comm = communicator();
  if (!comm || comm->QuoteType() != 2)
    return;
  // Each attempt asks from the count held then.
  load_->start([this, comm]() -> CQuoteRequest* {
    CQuoteRequest* request = comm->GetDetailOrder(stock_, records_.size());
    if (!request)
      return nullptr;
    connect(request, &CQuoteRequest::response, this, &CPTLV2Order::response);
    if (comm->SendRequest(request))
      return request;
    // A request that could not be sent is deleted here rather than handed over; null tells the
    // load that this attempt has no request.
    delete request;
    return nullptr;
  });
}

void CPTLV2Order::OnTimerRequest() {
  CQuoteComm* comm = communicator();
  CurrStockDataEx snapshot{};
  // A load under way is not started anew; a failed one is asked again.
  if (load_->isLoading())
    return;
  // failed_ comes first, so a broken load is repeated whatever the snapshot says; otherwise new
  // records are asked for while the status is not 4.
  if (failed_ || (comm && comm->GetCurrStockDataEx(stock_.nkey, snapshot) && snapshot.status != 4))
    ReadData();
}

// With 100 records and a page of 30 the window starts at 70; a list shorter than a page starts at
// 0.
void CPTLV2Order::follow() { firstRow_ = std::max(0, records_.size() - pageSize_); }

void CPTLV2Order::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request)
    return;
  if (!load_->owns(request) || !RequestNames(*request, 31, 33, stock_, true))
    return;
  QVector<OrderDataB> batch;
  const CountedAnswer read = ReadCountedRecords(*request, 0, kOrders, batch);
  if (read != CountedAnswer::Read) {
    if (read == CountedAnswer::Broken)
      qWarning("order stream answer dropped: its count does not fit its body");
    load_->failed(read == CountedAnswer::Broken ? "count does not fit its body" : "no answer");
    return;
  }
  // The batch must overlap or touch what is held. With 100 held, a batch of 30 from 90 is taken
  // and its first 10 are skipped, giving 120; one from 101 would leave a gap, and one from 60 ends
  // at 90, short of the list.
  const int have = records_.size();
  const int start = RequestInt32(*request, kStartAt);
  const int n = batch.size();
  // A stream that would leave a gap is asked again from the count held.
  if (have < start || have > start + n) {
    load_->failed("not the stream's continuation");
    return;
  }
  load_->succeeded();
  failed_ = false;
  if (batch.isEmpty()) {
    RepaintHost(*this);
    return;
  }
  for (int i = have - start; i < n; ++i)
    records_.append(batch[i]);
  if (followLatest_.load())
    follow();
  // A full batch means more may be waiting, so the next is read without the timer; a shorter one
  // ends the chain.
  if (n >= kBatch)
    ReadData();
  RepaintHost(*this);
}

// After a start-up or a reconnect the stream is read anew.
void CPTLV2Order::onMarketInit() {
  load_->stop();
  failed_ = false;
  firstRow_ = 0;
  selectedRow_ = -1;
  followLatest_.store(true);
  records_.clear();
  OnlyfillStockData();
  if (stock_.nkey != 0)
    ReadData();
}

// Toggle goes by what is on screen, not by the flag, so a host hidden for another reason is asked
// to show. Other values leave both flag and records alone.
void CPTLV2Order::onSwitchFunctional(int functional) {
  if (functional >= 2 && functional <= 10)
    externShown_.store(true);
  else if (functional == Toggle)
    externShown_.store(!(host() && host()->isVisible()));
  else
    return;
  RequestData();
  updateVisableState();
}

void CPTLV2Order::updateVisableState() {
  CQuoteComm* comm = communicator();
  const bool kind = HasKind(stockType_, 1) || HasKind(stockType_, 104);
  const bool show = externShown_.load() && comm && comm->QuoteType() == 2 && hasStkInfo_ && !isIndex_ && kind;
  QWidget* h = host();
  if (!h)
    return;
  h->setVisible(show);
  // isVisible is sent instead of show, since a widget told to show stays invisible while its
  // parent is hidden.
  sendInnerMsg(QJsonObject{{"cmd", "StockExternVisibleChanged"}, {"visible", h->isVisible()}, {"sender", h->objectName()}});
}

void CPTLV2Order::onModuleMessage(QByteArray topic, QByteArray message) {
  QJsonObject object;
  if (!AcceptedMessage(*this, topic, message, object))
    return;
  const QString cmd = object.value(QStringLiteral("cmd")).toString();
  if (cmd == QLatin1String("StockChanged")) {
    tagCodeWithMultiNames stock;
    ParseStock(context(), object.value(QStringLiteral("stock")).toObject(), stock);
    setPanelAttributeValue(kAttributeStock, stock);
  } else if (cmd == QLatin1String("SwitchStockExtern")) {
    onSwitchFunctional(object.value(QStringLiteral("functional")).toInt(0));
  }
}

// Rows are 20 high and wide-style columns 360 across. A wide panel of 720 by 400 has 2 columns of
// 20 rows and a page of 2 * 20 - 1 = 39; the other styles give 20.
void CPTLV2Order::CalcIt() {
  const bool wide = panelStyle() == kWide;
  rowsPerColumn_ = int(height() / 20);
  columnCount_ = wide ? double2int(width() / 360) : 1;
  pageSize_ = columnCount_ * rowsPerColumn_ - (wide ? 1 : 0);
  if (followLatest_.load()) {
    follow();
  } else if (selectedRow_ >= firstRow_ + pageSize_) {
    // Keeps the selected row in sight after a resize, as the last on the page: row 50 with a page
    // of 20 puts the first at 31.
    firstRow_ = std::max(0, selectedRow_ - pageSize_ + 1);
  }
}

void CPTLV2Order::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  CalcIt();
}

// The first page up only stops following and leaves the newest page in view; the next one moves.
void CPTLV2Order::OnPageUp() {
  if (followLatest_.load()) {
    follow();
    followLatest_.store(false);
  } else if (firstRow_ >= pageSize_) {
    firstRow_ -= pageSize_;
  } else if (firstRow_ > 0) {
    firstRow_ = 0;
  }
  RepaintHost(*this);
}

// When the page already reaches the last record, paging down clears the selection and follows new
// records again.
void CPTLV2Order::OnPageDown() {
  if (!followLatest_.load()) {
    if (firstRow_ + pageSize_ < records_.size()) {
      firstRow_ += pageSize_;
    } else {
      selectedRow_ = -1;
      followLatest_.store(true);
      follow();
    }
  }
  RepaintHost(*this);
}

bool CPTLV2Order::keyPressEvent(QKeyEvent* event) {
  const bool following = followLatest_.load();
  switch (event->key()) {
    case Qt::Key_Up:
      if (following) {
        follow();
        selectedRow_ = records_.size() - 1;
        followLatest_.store(false);
      } else if (selectedRow_ > firstRow_) {
        --selectedRow_;
      } else if (firstRow_ > 0) {
        --firstRow_;
        --selectedRow_;
      }
      break;
    case Qt::Key_Down:
      if (following)
        break;
      if (selectedRow_ < 0) {
        selectedRow_ = 0;
      } else if (selectedRow_ + 1 < records_.size()) {
        ++selectedRow_;
        if (firstRow_ + 1 + pageSize_ < records_.size())
          ++firstRow_;
      } else {
        selectedRow_ = -1;
        followLatest_.store(true);
        follow();
      }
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
  RepaintHost(*this);
  event->accept();
  return true;
}

bool CPTLV2Order::preEvent(QEvent* event) {
  return PageKeyPreEvent(*this, event, [this] { OnPageUp(); }, [this] { OnPageDown(); });
}

bool CPTLV2Order::wheelEvent(QWheelEvent* event) {
  return PageByWheel(event, [this] { OnPageUp(); }, [this] { OnPageDown(); });
}

void CPTLV2Order::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  DrawIt(painter);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

}  // namespace Orvex
