/*
 * Keeps one stock's trades of a day in time order and shows a page of them. Older trades arrive as
 * request pages that are checked and put in front of the list, while each pushed snapshot with a
 * higher trade count can add one trade at the end, its volume usually taken as the growth of a
 * running total. A stock change subscribes anew, clears the list and starts over. Paging, keys and
 * mouse share firstVisible_ and cursorRow_; a cursorRow_ of -1 means no row is selected and the
 * page follows the newest trade.
 */
#include "quote/level2/pt_tick.h"

#include <QDateTime>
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

#include "common/numbers/scaled_price.h"
#include "quote/boards/board_feed.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/level2/panel_support.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Initialising this variable is what registers the panel under kind 5; nothing reads it
// afterwards, hence maybe_unused.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(5, &MakePanel<CPTTick>);

constexpr int kToday = 4069;
constexpr int kPastDay = 4070;
constexpr int kAfterHours = 10032;
constexpr PanelStyle kLarge = 2;

// Earlier in time: minute signed, second part unsigned.
bool earlier(const TickData_new& a, const TickData_new& b) {
  if (a.minute != b.minute)
    return a.minute < b.minute;
  // The second part counts milliseconds within the minute, up to 59999, which a signed 16-bit
  // field cannot hold: 59999 is stored as -5537. Without the cast, the later half of a minute
  // would sort before its start.
  return uint16_t(a.milSec) < uint16_t(b.milSec);
}

// The factor exceeds the largest 16-bit second part, 65535, so the part cannot spill into the
// minute. Minute 570 with part 15250 gives 57015250.
long long timeKey(int minute, uint16_t secondPart) { return minute * 100000LL + secondPart; }

}  // namespace

CPTTick::CPTTick(COrvexWidget* host)
    : CStockPanel(host), afterHoursTimer_(new QTimer(this)), pageLoad_(new CPanelLoad(this)) {
  connect(afterHoursTimer_, &QTimer::timeout, this, &CPTTick::OnTimerRequest);
  // A loaded page has already cleared requestPending_ and repainted in takePage(). After a failure
  // the flag must be released here, or paging up would not ask for older trades again.
  connect(pageLoad_, &CPanelLoad::finished, this, [this](bool loaded) {
    if (loaded)
      return;
    requestPending_ = false;
    RepaintHost(*this);
  });
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CPTTick::onMarketInit);
    connect(comm, &CQuoteComm::sourceTypeChanged, this, &CPTTick::onMarketInit);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTTick::quoteChanged);
  }
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message) { onModuleMessage(topic, message); });
}

CPTTick::~CPTTick() { LeaveCommunicator(communicator(), this, stock_.nkey); }

bool CPTTick::create() { return true; }

void CPTTick::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  // The old subscription is dropped while stock_ still holds the old key; fillStockData() then
  // replaces it. RequestData() has to follow, since its request is built from stock_.
  CQuoteComm* comm = communicator();
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  if (comm && value.nkey != 0)
    comm->PushSubscribe(this, value.nkey);
  fillStockData(value);
  RequestData();
  // Stopped for every change, so that a stock without isStar_ does not inherit the polling of the
  // one before. The direct call spares a star stock the wait for the first interval.
  afterHoursTimer_->stop();
  if (isStar_) {
    afterHoursTimer_->start(kAfterHoursMs);
    OnTimerRequest();
  }
  CalcIt();
  RepaintHost(*this);
}

// Only stores the date, with 0 for today; the trades change at the next load.
void CPTTick::OnSetDate(int date) { showDate_ = date; }

// Prices are held as whole counts of this scale. Two or three decimals both use thousandths, so
// 12.34 is held as 12340.
double CPTTick::priceScale() const {
  const int decimals = hasStkInfo_ ? stkInfo_.precise : 2;
  return decimals == 4 ? 10000 : decimals == 5 ? 100000 : 1000;
}

// The running total whose growth between two snapshots is measured against baseTotal_.
double CPTTick::snapshotTotal() const {
  if (isFutures_)
    return snapshot_.openInterest;
  return isIndex_ ? snapshot_.amount : snapshot_.volume;
}

void CPTTick::reset() {
  pageLoad_->stop();
  requestPending_ = false;
  tickCount_ = 0;
  firstVisible_ = 0;
  cursorRow_ = -1;
  ticks_.clear();
  baseTotal_ = 0;
  lastTickCount_ = 0;
}

// Other styles showing today do not read here: their list is empty and nothing is pending, so the
// first pushed snapshot starts the load in quoteChanged().
void CPTTick::RequestData() {
  reset();
  if (showDate_ != 0 || panelStyle() == kLarge)
    ReadData();
}

void CPTTick::ReadData() {
  requestPending_ = true;
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  // The position counts back from the newest trade, so the number held is where the next older
  // page starts. It is captured by value with the date, which makes every try ask for the same
  // page.
  const short start = short(tickCount_);
  const int date = showDate_;
  pageLoad_->start([this, comm, start, date]() -> CQuoteRequest* {
    CQuoteRequest* request = date != 0 ? comm->GetHisTickData(stock_, date, start, kPageTicks)
                                       : comm->GetTickData(stock_, start, kPageTicks);
    if (!request)
      return nullptr;
    connect(request, &CQuoteRequest::response, this, &CPTTick::response);
    if (comm->SendRequest(request))
      return request;
    // A request that could not be sent is still owned here; the null result tells the load that
    // this try has nothing to wait for.
    delete request;
    return nullptr;
  });
}

void CPTTick::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request)
    return;
  const char* answer = request->answer(0);
  const int bytes = request->answerSize(0);
  if (!answer || bytes < kAnswerHeaderSize)
    return;
  const int type = StoredAnswerType(answer, bytes);
  // After-hours answers are requested outside pageLoad_, so they must be handled before the
  // ownership test below, which would drop them.
  if (type == kAfterHours) {
    // A late answer for the stock shown before must not fill this list.
    if (!RequestNames(*request, 31, 33, stock_, false))
      return;
    QVector<KCBDataEx> records;
    if (ReadCountedRecords(*request, 0, kAfterHours, records) == CountedAnswer::Read)
      mergeAfterHours(records);
    RepaintHost(*this);
    return;
  }
  if ((type != kToday && type != kPastDay) || !pageLoad_->owns(request))
    return;
  // takePage() returns false for a page it did not merge; if the page was damaged, it has already
  // reported the failure to the load itself.
  if (takePage(*request, type))
    pageLoad_->succeeded();
}

bool CPTTick::takePage(CQuoteRequest& request, int type) {
  const char* answer = request.answer(0);
  const int bytes = request.answerSize(0);
  const bool past = type == kPastDay;
  // The two requests carry the stock at different offsets, 35 and 37 for a past day, 31 and 33 for
  // today. A past-day page is also dropped once the panel is back on today.
  if (past ? showDate_ == 0 || !RequestNames(request, 35, 37, stock_, false)
           : !RequestNames(request, 31, 33, stock_, false))
    return false;
  const auto* header = reinterpret_cast<const tagAnsHeader*>(answer);
  // The length in the header is capped by the bytes that arrived. The body starts with a 2-byte
  // count, followed for a past day by a 4-byte reference price, hence 2 or 6 bytes before the
  // records. A body too short for the count gives -1 and fails the check below.
  const long long body = std::min<long long>(header->rawLength, bytes - kAnswerHeaderSize);
  const long long head = past ? 6 : 2;
  const int16_t n = body >= 2 ? BodyField<int16_t>(header, 0) : int16_t(-1);
  // No body, or a count the body cannot hold: asked again, the list kept.
  if (n < 0 || body < head || head + static_cast<long long>(n) * long(sizeof(TickData_new)) > body) {
    qWarning("tick answer %d of %lld bytes does not hold its count; asked again", type, body);
    pageLoad_->failed(body == 0 ? "empty answer" : "count does not fit its body");
    return false;
  }
  if (past)
    referencePrice_ = double(BodyField<float>(header, 2));
  // Copied as bytes, because records starting 2 or 6 bytes into the body need not be aligned for
  // their type.
  QVector<TickData_new> records(n);
  if (n > 0)
    std::memcpy(static_cast<void*>(records.data()), AnswerBody(header) + head, size_t(n) * sizeof(TickData_new));
  // A page that is not full means there are no older trades left to ask for.
  allLoaded_ = n < kPageTicks;
  const bool first = ticks_.isEmpty();
  mergePage(records.constData(), n);
  if (first && n > 0) {
    const TickData_new& newest = records.last();
    qInfo("trade list of %s loaded: newest trade %02d:%02d:%02d", stock_.code, newest.minute / 60, newest.minute % 60,
          uint16_t(newest.milSec) / 1000);
  }
  requestPending_ = false;
  // The totals restart from the current snapshot, so the next trade added gets only the growth
  // since this page, and a snapshot with the same trade count adds nothing.
  baseTotal_ = snapshotTotal();
  lastTickCount_ = snapshot_.tickCount;
  RepaintHost(*this);
  return true;
}

// Pages run from oldest to newest, so an overlap with the list sits at the page's end. If the list
// starts at 10:00:05 and the page ends with 10:00:03, 10:00:05 and 10:00:06, the last two are
// dropped.
void CPTTick::mergePage(const TickData_new* records, int n) {
  int keep = n;
  if (!ticks_.isEmpty()) {
    const TickData_new& first = ticks_.first();
    while (keep > 0 && !earlier(records[keep - 1], first))
      --keep;
  }
  // Going backwards keeps the order: C, B, A put in front one by one gives A, B, C.
  for (int i = keep - 1; i >= 0; --i)
    ticks_.prepend(records[i]);
  const int old = tickCount_;
  tickCount_ = ticks_.size();
  // With a row selected, the page moves by the number of trades added in front, so the same trades
  // stay in view: 20 becomes 520 after 500 more.
  if (cursorRow_ != -1)
    firstVisible_ += tickCount_ - old;
  else
    firstVisible_ = std::max(0, tickCount_ - capacity());
}

void CPTTick::mergeAfterHours(const QVector<KCBDataEx>& records) {
  if (records.isEmpty() || ticks_.isEmpty())
    return;
  // Each answer rebuilds the trades with flag 3, so repeated polls do not double them. The loop
  // runs from the end because removeAt() shifts the later elements.
  for (int i = ticks_.size() - 1; i >= 0; --i)
    if (ticks_[i].inOutFlag == 3)
      ticks_.removeAt(i);
  int32_t last = 0;
  for (const KCBDataEx& r : records) {
    // Only a rising count with a positive volume is taken: counts 5, 5, 7 add two trades.
    if (r.tickCount <= last || !(r.volume > 0))
      continue;
    const TickClock clock = ClockOf(r.time);
    TickData_new t{};
    t.minute = clock.minute;
    t.milSec = int16_t(clock.secondPart);
    // A whole count of thousandths, as the server's ticks carry: 1.001 × 1000
    // is 1000.9999999999999, which the list would show as 1.000.
    t.nowPrice = double(orvex::numbers::scaledPrice(r.price, 3).value_or(0));
    t.nowVol = r.curVolume;
    t.inOutFlag = 3;
    ticks_.append(t);
    last = r.tickCount;
  }
  const int old = tickCount_;
  tickCount_ = ticks_.size();
  // The rebuilt list can be shorter than before, so the shifted page is held at 0 or above.
  if (cursorRow_ != -1)
    firstVisible_ = std::max(0, firstVisible_ + tickCount_ - old);
  else
    firstVisible_ = std::max(0, tickCount_ - capacity());
}

bool CPTTick::afterHoursDue() const {
  CQuoteComm* comm = communicator();
  if (!comm || !isStar_ || !comm->IsMarketOpend(stock_.setcode))
    return false;
  const QTime clock = QDateTime::fromSecsSinceEpoch(comm->GetServerTime()).time();
  const int hhmm = clock.hour() * 100 + clock.minute();
  // Both ends count, and as seconds are ignored, 15:30:59 is still inside.
  return hhmm >= 1505 && hhmm <= 1530;
}

void CPTTick::OnTimerRequest() {
  if (!afterHoursDue())
    return;
  // afterHoursDue() has already returned false for a null communicator.
  CQuoteComm* comm = communicator();
  CQuoteRequest* request = comm->GetKcbDataEx(stock_);
  if (!request)
    return;
  connect(request, &CQuoteRequest::response, this, &CPTTick::response);
  if (!comm->SendRequest(request))
    delete request;
}

void CPTTick::quoteChanged(QByteArray quotes) {
  for (const CurrStockDataEx& snapshot : SnapshotsOf(quotes, stock_.nkey)) {
    const int before = snapshot_.tickCount;
    OnlyfillStockData();
    snapshot_ = snapshot;
    // The first snapshot for an empty list starts its load, unless one is already under way.
    if (ticks_.isEmpty() && !requestPending_) {
      baseTotal_ = snapshotTotal();
      ReadData();
    }
    const int after = snapshot_.tickCount;
    // With lastTickCount_ at 120, a snapshot with 121 adds a trade, while a repeated 121 or a late
    // 119 does not. A jump to 123 adds one trade that covers all three.
    if (after != before && after != 0 && after > lastTickCount_) {
      lastTickCount_ = after;
      onUpdate();
      RepaintHost(*this);
    }
  }
}

void CPTTick::onUpdate() {
  if (showDate_ != 0 || ticks_.isEmpty())
    return;
  const CurrStockDataEx& s = snapshot_;
  const TickClock clock = ClockOf(s.quoteTime);
  TickData_new t{};
  t.minute = clock.minute;
  t.milSec = int16_t(clock.secondPart);
  const int decimals = priceScale() == 100000 ? 5 : priceScale() == 10000 ? 4 : 3;
  // Without a last price, the first buy price is used.
  t.nowPrice = double(orvex::numbers::scaledPrice(s.nowPrice != 0 ? s.nowPrice : s.buyPriceArray[0], decimals).value_or(0));
  const TickData_new& newest = ticks_.last();
  // A snapshot older than the newest trade would break the time order mergePage() relies on; an
  // equal time is accepted.
  if (timeKey(t.minute, clock.secondPart) < timeKey(newest.minute, uint16_t(newest.milSec)))
    return;
  if (isFutures_) {
    t.inOutFlag = uint16_t(s.inOutFlag);
    t.nowVol = s.nowVol;
    // Open interest going from 10480 to 10500 is stored as a change of 20; the volume comes
    // straight from the snapshot.
    t.volInStockDif = double2int(s.openInterest - baseTotal_);
    baseTotal_ = s.openInterest;
  } else if (isIndex_) {
    t.inOutFlag = 2;
    t.nowVol = s.amount - baseTotal_;
    baseTotal_ = s.amount;
  } else if (s.openPrice == 0) {
    t.inOutFlag = 2;
    // Before there is an opening price, the first buy volume is shown and baseTotal_ stays as it
    // is.
    t.nowVol = s.buyVolumeArray[0];
  } else {
    t.inOutFlag = uint16_t(s.inOutFlag);
    if (baseTotal_ > s.volume)
      qCritical("lastVol=%.2f,nowVol=%.2f", baseTotal_, s.volume);
    // A total of 5200 over a base of 5000 gives a trade of 200; the base then moves up for the
    // next one.
    t.nowVol = s.volume - baseTotal_;
    baseTotal_ = s.volume;
  }
  ticks_.append(t);
  ++tickCount_;
  // A selected row near the end still lets the page follow. With 101 trades, capacity 20 and
  // firstVisible_ 80, row 5 gives 16 and the page moves to 81; row 0 gives 21 and it stays.
  if (cursorRow_ == -1 || tickCount_ - cursorRow_ - firstVisible_ < capacity())
    firstVisible_ = std::max(0, tickCount_ - capacity());
  RepaintHost(*this);
}

void CPTTick::onMarketInit() {
  reset();
  // With the count at zero, the next snapshot holding trades counts as changed.
  snapshot_.tickCount = 0;
  OnlyfillStockData();
  ReadData();
}

void CPTTick::onModuleMessage(QByteArray topic, QByteArray message) {
  tagCodeWithMultiNames stock;
  if (StockChangeOf(*this, topic, message, stock))
    setPanelAttributeValue(kAttributeStock, stock);
}

// mousePressEvent() subtracts the same band that CalcIt() leaves out of the rows, so a click meets
// the row it points at.
int CPTTick::topBand() const {
  OrvexSkin::CSkinImplement* skin = context().skin();
  return panelStyle() != kLarge && skin && skin->GetStockInfoStyle() == 3 ? 20 : 0;
}

void CPTTick::CalcIt() {
  if (panelStyle() == kLarge) {
    columnCount_ = 3;
    // Title and headers take 62 px: a height of 662 leaves 20 rows, or 60 trades in three columns.
    rowsPerColumn_ = int((height() - 32 - 30) / 30);
  } else {
    columnCount_ = 1;
    rowsPerColumn_ = int((height() - topBand()) / 20);
  }
  const int cap = capacity();
  if (cursorRow_ == -1) {
    firstVisible_ = std::max(0, tickCount_ - cap);
  } else if (cursorRow_ >= cap) {
    // When the page shrinks, the selected trade is kept on its last row. Row 30 from trade 100
    // with capacity 20 becomes row 19 from trade 111, still trade 130.
    firstVisible_ = std::max(0, firstVisible_ + cursorRow_ - (cap - 1));
    cursorRow_ = cap - 1;
  }
}

void CPTTick::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  CalcIt();
}

void CPTTick::followNewest() { firstVisible_ = std::max(0, tickCount_ - capacity()); }

void CPTTick::OnPageUp() {
  if (cursorRow_ == -1) {
    followNewest();
    cursorRow_ = 0;
  }
  int next = firstVisible_ - capacity();
  // At the top of the list an older page is requested; since a row is now selected, mergePage()
  // shifts the view when it arrives.
  if (next < 0) {
    next = 0;
    if (!allLoaded_ && !requestPending_)
      ReadData();
  }
  firstVisible_ = next;
  RepaintHost(*this);
}

void CPTTick::OnPageDown() {
  if (cursorRow_ == -1) {
    followNewest();
    cursorRow_ = tickCount_ - firstVisible_ - 1;
  }
  // The last page may be only partly filled: with 50 trades and capacity 20, trade 20 is followed
  // by trade 40 and ten rows.
  if (firstVisible_ + capacity() < tickCount_) {
    firstVisible_ += capacity();
    RepaintHost(*this);
  }
}

bool CPTTick::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // The selection moves up first, then the page. At the oldest trade the key either asks for
    // more or, when all are loaded, clears the selection so that the page follows the newest
    // again.
    case Qt::Key_Up:
      if (cursorRow_ == -1) {
        followNewest();
        cursorRow_ = tickCount_ - firstVisible_ - 1;
      } else if (cursorRow_ > 0) {
        --cursorRow_;
      } else if (firstVisible_ > 0) {
        --firstVisible_;
      } else if (allLoaded_) {
        cursorRow_ = -1;
      } else if (!requestPending_) {
        ReadData();
      }
      break;
    case Qt::Key_Down:
      if (firstVisible_ + cursorRow_ + 1 < tickCount_) {
        // With no row selected, Down starts at the oldest trade held, whereas Up starts at the
        // newest.
        if (cursorRow_ == -1) {
          firstVisible_ = 0;
          cursorRow_ = 0;
        } else if (cursorRow_ + 1 >= capacity()) {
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

bool CPTTick::preEvent(QEvent* event) {
  return PageKeyPreEvent(*this, event, [this] { OnPageUp(); }, [this] { OnPageDown(); });
}

bool CPTTick::wheelEvent(QWheelEvent* event) {
  return PageByWheel(event, [this] { OnPageUp(); }, [this] { OnPageDown(); });
}

bool CPTTick::mousePressEvent(QMouseEvent* event) {
  const QPointF pos = event->localPos();
  double y = pos.y();
  double rowHeight = 20;
  if (panelStyle() == kLarge) {
    // Leaves out the title and headers, so a click on them gives y of 0 or less and selects
    // nothing.
    y -= 62;
    rowHeight = 30;
  } else {
    y -= topBand();
  }
  const int columnWidth = columnCount_ > 0 ? int(width() / columnCount_) : 0;
  if (y > 0 && columnWidth > 0) {
    // A click 100 px below the headers in the second of three columns, with 20 rows each, gives 3
    // + 20 = row 23.
    cursorRow_ = int(y / rowHeight) + int(pos.x() / columnWidth) * rowsPerColumn_;
    RepaintHost(*this);
  }
  return true;
}

bool CPTTick::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    SendSwitchView(*this, panelStyle() == kLarge ? 501 : 502);
  return true;
}

void CPTTick::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  // Filled first, as it covers the whole panel; the border comes last so that no row paints over
  // it.
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (hasStkInfo_) {
    switch (skin->GetStockInfoStyle()) {
      case 1:
        DrawIt_QVR(painter);
        break;
      case 2:
        DrawIt_WBN(painter);
        break;
      case 3:
        DrawIt_YRK(painter);
        break;
      default:
        DrawIt(painter);
        break;
    }
  }
  // A failed request for older trades leaves the loaded ones on view; the failure text is only for
  // an empty list.
  if (pageLoad_->isFailed() && ticks_.isEmpty())
    drawLoadFailed(painter, *this);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

}  // namespace Orvex
