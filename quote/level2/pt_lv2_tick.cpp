/*
 * Keeps one stock's list of trades and the page of it on show, fed by requests and by pushed
 * trades. RequestData() empties the list, reads from the start and sets the poll timer going;
 * response() and OnTickChanged() then append only what continues the list, so a record's position
 * is its index in the stream. The timer asks again for what is still lacking. firstVisible_ is the
 * record at the top of the page and cursorRow_ the selected row in it; -1 means no selection, and
 * the page then follows the newest trades.
 */
#include "quote/level2/pt_lv2_tick.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "quote/boards/board_feed.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/level2/panel_support.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(6, &MakePanel<CPTLV2Tick>);

constexpr int kStream = 1732;
constexpr PanelStyle kLarge = 2;
constexpr int kStartAt = 65;  // the start index in sub-request 0

}  // namespace

CPTLV2Tick::CPTLV2Tick(COrvexWidget* host)
    : CStockPanel(host), requestTimer_(new QTimer(this)), load_(new CPanelLoad(this)) {
  connect(requestTimer_, &QTimer::timeout, this, &CPTLV2Tick::OnTimerRequest);
  // A failure has to be repainted here; after a success response() does its own repaint.
  connect(load_, &CPanelLoad::finished, this, [this](bool loaded) {
    failed_ = !loaded;
    if (!loaded)
      RepaintHost(*this);
  });
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CPTLV2Tick::onMarketInit);
    connect(comm, &CQuoteComm::tickChanged, this, &CPTLV2Tick::OnTickChanged);
  }
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message) { onModuleMessage(topic, message); });
}

CPTLV2Tick::~CPTLV2Tick() { LeaveCommunicator(communicator(), this, stock_.nkey); }

bool CPTLV2Tick::create() { return true; }

// Just stores the date: the subscription takes it into account when the next stock is set.
void CPTLV2Tick::OnSetDate(int date) { showDate_ = date; }

void CPTLV2Tick::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  // A day of the past is not pushed: only today's stock is subscribed, and
  // whatever the panel held goes with the old stock.
  CQuoteComm* comm = communicator();
  // The old subscription is dropped while stock_ still holds the old key; the new one therefore
  // takes its key from value.
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  if (comm && showDate_ == 0 && value.nkey != 0)
    comm->PushSubscribe(this, value.nkey);
  fillStockData(value);
  RequestData();
  // Must follow RequestData(): with the cursor back at -1 and the count at 0, CalcIt() moves the
  // page to the start instead of leaving it at the old stock's position.
  CalcIt();
  RepaintHost(*this);
}

// Starts the stream over. The running load is stopped before the list is emptied, and the timer is
// restarted so that a full interval passes before the first poll.
void CPTLV2Tick::RequestData() {
  requestTimer_->stop();
  load_->stop();
  failed_ = false;
  tickCount_ = 0;
  cursorRow_ = -1;
  ticks_.clear();
  ReadData();
  requestTimer_->start(kPollMs);
}

// Each attempt asks from the count held then.
void CPTLV2Tick::ReadData() {
  CQuoteComm* comm = communicator();
  if (!comm || noStream())
    return;
  load_->start([this, comm]() -> CQuoteRequest* {
    CQuoteRequest* request = comm->GetDetailCJTick(stock_, tickCount_);
    if (!request)
      return nullptr;
    // Connected before sending, so that the answer cannot arrive unheard.
    connect(request, &CQuoteRequest::response, this, &CPTLV2Tick::response);
    // A request that was sent is handed to load_; one that could not be sent is deleted here and
    // reported as null.
    if (comm->SendRequest(request))
      return request;
    delete request;
    return nullptr;
  });
}

// With 1000 trades and a capacity of 90 the page starts at 910; a list shorter than a page starts
// at 0.
void CPTLV2Tick::lastPage() { firstVisible_ = std::max(0, tickCount_ - capacity()); }

void CPTLV2Tick::placePage(int before) {
  // A reader with a selection keeps the page if more than one record lay beyond it before the
  // append. With capacity 30 and the page at 100, a count of 200 leaves it alone, while 131 moves
  // it to the end.
  if (cursorRow_ != -1 && firstVisible_ + capacity() + 1 < before)
    return;
  // Uses the list's size because response() brings tickCount_ up to date only after this call.
  firstVisible_ = std::max(0, ticks_.size() - capacity());
}

void CPTLV2Tick::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request)
    return;
  if (!load_->owns(request) || !RequestNames(*request, 31, 33, stock_, true))
    return;
  QVector<TickDataB> records;
  const CountedAnswer read = ReadCountedRecords(*request, 0, kStream, records);
  if (read != CountedAnswer::Read) {
    if (read == CountedAnswer::Broken)
      qWarning("trade stream answer dropped: its count does not fit its body");
    load_->failed(read == CountedAnswer::Broken ? "count does not fit its body" : "no answer");
    return;
  }
  // Pushes may have lengthened the list since the request went out. With 110 held, an answer from
  // 100 with 50 records overlaps by 10, so the loop below starts at i = 10. An answer from 120
  // would leave a gap, and one from 100 with 5 records ends before the held list does; both are
  // refused.
  const int start = RequestInt32(*request, kStartAt);
  const int n = records.size();
  // A stream that would leave a gap is asked again from the count held.
  if (tickCount_ < start || start + n < tickCount_) {
    load_->failed("not the stream's continuation");
    return;
  }
  // Closes this load before ReadData() below can start the next one.
  load_->succeeded();
  failed_ = false;
  if (records.isEmpty()) {
    RepaintHost(*this);
    return;
  }
  const int before = tickCount_;
  for (int i = tickCount_ - start; i < n; ++i)
    ticks_.append(records[i]);
  placePage(before);
  tickCount_ = ticks_.size();
  // A full chunk suggests that more is waiting, so the next read follows at once. tickCount_ must
  // already be updated, as the request starts from it.
  if (n == kChunk)
    ReadData();
  RepaintHost(*this);
}

void CPTLV2Tick::OnTickChanged(QByteArray bytes) {
  constexpr int size = int(sizeof(Push_TickB));
  bool grew = false;
  // Bytes at the end that do not make up a whole record are ignored. Each record is copied out
  // because the buffer need not be aligned for the struct.
  for (int at = 0; at + size <= bytes.size(); at += size) {
    Push_TickB push;
    std::memcpy(static_cast<void*>(&push), bytes.constData() + at, sizeof push);
    // Each pushed trade goes by its own stream index, so a batch of several
    // stocks or one after a lost packet cannot shift the list.
    if (stock_.nkey == 0 || push.stockKey != stock_.nkey || push.streamIndex != ticks_.size())
      continue;
    ticks_.append(push.tick);
    grew = true;
  }
  if (!grew)
    return;
  tickCount_ = ticks_.size();
  // The same test as in placePage(), but made with the count after the append.
  if (!(cursorRow_ != -1 && firstVisible_ + capacity() + 1 < tickCount_))
    lastPage();
  RepaintHost(*this);
}

void CPTLV2Tick::OnTimerRequest() {
  CQuoteComm* comm = communicator();
  CurrStockDataEx snapshot{};
  // A load under way (or awaiting its next attempt) is not started anew;
  // a failed one is asked again.
  if (load_->isLoading())
    return;
  // A failed load is retried whatever the snapshot says; otherwise polling needs a snapshot whose
  // status is not 4.
  if (failed_ || (comm && comm->GetCurrStockDataEx(stock_.nkey, snapshot) && snapshot.status != 4))
    ReadData();
}

// After a start-up or a reconnect the stream is read anew.
void CPTLV2Tick::onMarketInit() {
  // Unlike RequestData() this leaves the timer alone, so a panel that has not been given a stock
  // does not begin to poll.
  load_->stop();
  failed_ = false;
  tickCount_ = 0;
  firstVisible_ = 0;
  cursorRow_ = -1;
  ticks_.clear();
  OnlyfillStockData();
  if (stock_.nkey != 0)
    ReadData();
}

void CPTLV2Tick::onModuleMessage(QByteArray topic, QByteArray message) {
  tagCodeWithMultiNames stock;
  if (StockChangeOf(*this, topic, message, stock))
    setPanelAttributeValue(kAttributeStock, stock);
}

void CPTLV2Tick::CalcIt() {
  // The large style has three columns of 30 px rows below 62 px of headings: height 962 gives 30
  // rows each. Otherwise there is one column of 20 px rows.
  if (panelStyle() == kLarge) {
    columnCount_ = 3;
    rowsPerColumn_ = int((height() - 62) / 30);
  } else {
    columnCount_ = 1;
    rowsPerColumn_ = int(height() / 20);
  }
  const int cap = capacity();
  if (cursorRow_ == -1) {
    lastPage();
  } else if (cursorRow_ >= cap) {
    // When the page shrinks, the same record stays selected. With the page at 100, row 25 and a
    // new capacity of 20, the page moves to 106 and the cursor to row 19, which is still record
    // 125.
    firstVisible_ = std::max(0, firstVisible_ + cursorRow_ - (cap - 1));
    cursorRow_ = cap - 1;
  }
}

void CPTLV2Tick::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  CalcIt();
}

void CPTLV2Tick::OnPageUp() {
  // The first page up leaves following mode: it starts from the newest page, and setting the
  // cursor to 0 stops new trades from pulling the page back.
  if (cursorRow_ < 0) {
    lastPage();
    cursorRow_ = 0;
  }
  firstVisible_ = std::max(0, firstVisible_ - capacity());
  RepaintHost(*this);
}

void CPTLV2Tick::OnPageDown() {
  if (cursorRow_ < 0) {
    lastPage();
    // Selects the newest record: 1000 trades with the page at 970 give row 29. An empty list gives
    // -1, so following goes on.
    cursorRow_ = tickCount_ - firstVisible_ - 1;
  }
  if (firstVisible_ + capacity() < tickCount_) {
    firstVisible_ += capacity();
    RepaintHost(*this);
  }
}

bool CPTLV2Tick::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      if (cursorRow_ < 0) {
        lastPage();
        cursorRow_ = tickCount_ - firstVisible_ - 1;
      } else if (cursorRow_ > 0) {
        --cursorRow_;
      } else if (firstVisible_ > 0) {
        --firstVisible_;
      } else {
        // Going up from the very first record clears the selection, which puts the panel back into
        // following mode.
        cursorRow_ = -1;
      }
      break;
    case Qt::Key_Down:
      if (firstVisible_ + cursorRow_ + 1 < tickCount_) {
        if (cursorRow_ < 0) {
          // Without a selection, Down starts at the oldest record, while Up starts at the newest.
          firstVisible_ = 0;
          cursorRow_ = 0;
        } else if (cursorRow_ + 1 >= capacity()) {
          // On the bottom row the page scrolls by one and the cursor stays where it is.
          ++firstVisible_;
        } else {
          ++cursorRow_;
        }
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
  event->accept();
  return true;
}

bool CPTLV2Tick::preEvent(QEvent* event) {
  return PageKeyPreEvent(*this, event, [this] { OnPageUp(); }, [this] { OnPageDown(); });
}

bool CPTLV2Tick::wheelEvent(QWheelEvent* event) {
  return PageByWheel(event, [this] { OnPageUp(); }, [this] { OnPageDown(); });
}

bool CPTLV2Tick::mousePressEvent(QMouseEvent* event) {
  if (event->localPos().y() > (panelStyle() == kLarge ? 62 : 0))
    RepaintHost(*this);
  return true;
}

bool CPTLV2Tick::mouseDoubleClickEvent(QMouseEvent* event) {
  CQuoteComm* comm = communicator();
  if (event->button() == Qt::LeftButton && comm && comm->QuoteType() == 2)
    SendSwitchView(*this, panelStyle() == kLarge ? 501 : 504);
  return true;
}

bool CPTLV2Tick::noStream() const {
  CQuoteComm* comm = communicator();
  // A missing communicator counts as no stream; it is tested before QuoteType() is called on it.
  return isIndex_ || !comm || comm->QuoteType() == 1;
}

void CPTLV2Tick::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  // The background is painted even without stock info, so nothing of an earlier picture remains;
  // the border is drawn last, over the rows.
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (!hasStkInfo_)
    return;
  DrawIt(painter);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

}  // namespace Orvex
