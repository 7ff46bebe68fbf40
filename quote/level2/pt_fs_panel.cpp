/*
 * Loads the per-minute rows of a stock, extends them from pushed snapshots and handles paging and
 * selection. A new stock, a new date or a market start ends in RequestData, which starts a load
 * and moves the push subscription to match. response() checks the answer, replaces minutes_ and
 * sets lastVolume_, the cumulative volume already counted into the rows. DTWH_currMinute then adds
 * only the growth beyond it; while lastVolume_ is below 0 there is no such base and pushes leave
 * the rows alone. Selection and first visible row are kept as a pair, the selection counted from
 * the top of the page.
 */
#include "quote/level2/pt_fs_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/boards/board_feed.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/period.h"
#include "quote/level2/panel_support.h"
#include "quote/level2/table_support.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

// The initializer runs at program start and enters the class as panel kind 10. The variable exists
// just for that effect.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(10, &MakePanel<CPTFSPanel>);

constexpr int kToday = 1369;
constexpr int kPast = 4068;
// Layout of today's answer: an int16 row count at byte 0, the snapshot at byte 10, then the
// minutes.
constexpr long long kTodayHead = 10 + long(sizeof(CurrStockDataEx));
// Layout of a history answer: an int16 row count, a float reference price at byte 2, then the
// minutes from byte 6.
constexpr long long kPastHead = 6;
constexpr long long kMinute = sizeof(MinuteData);

// The nearest whole number, halves to even.
int64_t nearest(double v) {
  // Converting NaN or an infinity to an integer is undefined, and clamp would let NaN through.
  if (!std::isfinite(v))
    return 0;
  // The bounds lie just inside the int64 range, so the cast cannot overflow. In the default
  // rounding mode 2.5 gives 2 and 3.5 gives 4.
  return int64_t(std::nearbyint(std::clamp(v, -9.2e18, 9.2e18)));
}

// Copies bytes instead of casting the pointer, since a field may be unaligned, such as the float
// at byte 2. It checks no bounds: callers must have tested the length first.
template <typename T>
T fieldAt(const char* body, long long at) {
  T v;
  std::memcpy(&v, body + at, sizeof v);
  return v;
}

}  // namespace

CPTFSPanel::CPTFSPanel(COrvexWidget* host) : CStockPanel(host), load_(new CPanelLoad(this)) {
  connect(load_, &CPanelLoad::finished, this, [this] { RepaintHost(*this); });
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CPTFSPanel::onMarketInit);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTFSPanel::quoteChanged);
  }
}

CPTFSPanel::~CPTFSPanel() { LeaveCommunicator(communicator(), this, subscribed_); }

bool CPTFSPanel::create() {
  ReLayout();
  return true;
}

void CPTFSPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  // The old rows and their volume base go before the stock changes, so a push for the new stock
  // cannot be added to the old one's minutes. RequestData comes last because it reads the new
  // stock_.
  minutes_.clear();
  lastVolume_ = -1;
  fillStockData(value);
  firstVisible_ = 0;
  selectedRow_ = 0;
  RequestData();
}

// Date 0 means today. The old rows stay on show until an answer replaces them; resetting
// lastVolume_ keeps pushes out of them meanwhile.
void CPTFSPanel::OnSetDate(int date) {
  showDate_ = date;
  lastVolume_ = -1;
  RequestData();
}

void CPTFSPanel::RequestData() {
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  loadMinutes(*comm);
  // A history date follows key 0, which drops the subscription, as past minutes take no pushes.
  follow(*comm, showDate_ == 0 ? stock_.nkey : 0);
}

// One subscription at most, of today's stock: asking again keeps it.
void CPTFSPanel::follow(CQuoteComm& comm, qint64 key) {
  if (key == subscribed_)
    return;
  if (subscribed_ != 0)
    comm.PushUnSubscribe(this, subscribed_);
  subscribed_ = key;
  if (key != 0)
    comm.PushSubscribe(this, key);
}

void CPTFSPanel::loadMinutes(CQuoteComm& link) {
  CQuoteComm* comm = &link;
  const int date = showDate_;
  // The date is fixed when the load starts, while stock_ is read each time the function runs. A
  // null result means that no request went out.
  load_->start([this, comm, date]() -> CQuoteRequest* {
    CQuoteRequest* request = date != 0 ? comm->GetHisMinuteData(stock_, date) : comm->GetMinuteData(stock_.nkey, 1);
    if (!request)
      return nullptr;
    // Connected before sending, so that no answer can arrive unheard.
    connect(request, &CQuoteRequest::response, this, &CPTFSPanel::response);
    if (comm->SendRequest(request))
      return request;
    // A request that was not sent is still owned here and must be freed.
    delete request;
    return nullptr;
  });
}

// Compares the identity stored in the request with the panel's present one: the key for today, the
// date and names for history. Other types pass here but match neither branch in response(), where
// they count as a failed load.
bool CPTFSPanel::answerIsCurrent(CQuoteRequest& request, int type) {
  if (type == kToday)
    return SubRequestField<int64_t>(request, 31) == stock_.nkey;
  if (type == kPast)
    return SubRequestField<int32_t>(request, 31) == showDate_ && SubRequestNames(request, 35, false, 36, 32, stock_);
  return true;
}

// The count comes from the answer, so it is held against the bytes present before anything is
// copied. minutes_ is replaced only on success; a count of 0 succeeds with an empty table.
bool CPTFSPanel::readMinutes(const char* from, long long room, int n) {
  if (n < 0 || n * kMinute > room) {
    qWarning("per-minute answer dropped: its count does not fit its body");
    return false;
  }
  QVector<MinuteData> read(n);
  if (n > 0)
    std::memcpy(static_cast<void*>(read.data()), from, size_t(n) * sizeof(MinuteData));
  minutes_ = read;
  return true;
}

void CPTFSPanel::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  StoredAnswer answer;
  // Answers asked for a stock or date the panel has left are dropped whole.
  if (!request || !load_->owns(request) || !FirstAnswer(*request, answer) || !answerIsCurrent(*request, answer.type))
    return;
  bool taken = false;
  if (showDate_ != 0 && answer.type == kPast && answer.length >= kPastHead) {
    taken = readMinutes(answer.body + kPastHead, answer.length - kPastHead, fieldAt<int16_t>(answer.body, 0));
    if (taken) {
      referencePrice_ = fieldAt<float>(answer.body, 2);
      lastVolume_ = -1;
    }
  } else if (showDate_ == 0 && answer.type == kToday && answer.length >= kTodayHead) {
    taken = readMinutes(answer.body + kTodayHead, answer.length - kTodayHead, fieldAt<int16_t>(answer.body, 0));
    if (taken) {
      CurrStockDataEx snapshot;
      std::memcpy(static_cast<void*>(&snapshot), answer.body + 10, sizeof snapshot);
      // The snapshot sent with the rows gives the base, so the first push adds only what was
      // traded since. For an index the base is the amount in units of 10000.
      lastVolume_ = isIndex_ ? snapshot.amount / 10000 : snapshot.volume;
    }
  }
  if (!taken) {
    load_->failed(answer.length == 0 ? "empty answer" : "unusable answer");
    return;
  }
  load_->succeeded();
  // The latest minutes in view, the last one selected.
  firstVisible_ = std::max(0, rowCount() - pageRows_);
  // With 240 rows and a page of 50, the first visible row is 190 and the selection 49. An empty
  // table gives 0 and -1, no selection.
  selectedRow_ = rowCount() - 1 - firstVisible_;
  RepaintHost(*this);
}

void CPTFSPanel::quoteChanged(QByteArray quotes) {
  for (const CurrStockDataEx& snapshot : SnapshotsOf(quotes, stock_.nkey)) {
    // After a failed load there are no dependable rows to extend, so the push starts a new load
    // and the rest of the batch is dropped.
    if (load_->isFailed()) {
      if (CQuoteComm* comm = communicator())
        loadMinutes(*comm);
      return;
    }
    DTWH_currMinute(snapshot);
    RepaintHost(*this);
  }
}

void CPTFSPanel::DTWH_currMinute(const CurrStockDataEx& snapshot) {
  CQuoteComm* comm = communicator();
  if (!comm || minutes_.isEmpty() || lastVolume_ < 0 || marketClosed_)
    return;
  // The last nine digits are read as HHMMSSmmm: 093105000 gives 9 * 60 + 31 = 571 minutes after
  // midnight.
  const int64_t clock = snapshot.quoteTime % 1000000000;
  const int m = int(clock / 10000000 * 60 + clock / 100000 % 100);
  // i is used as a count: the snapshot's minute is row i - 1. Passing the next test with rows
  // present means i is at least 1, so that index is valid.
  const int i = comm->GetMinuteIdxByMarket(stock_, PERIOD_TIMESHARE, short(m));
  if (rowCount() > i)
    return;  // a minute already passed
  // With 3 rows and i 5, two rows are appended and the second becomes the current one. Gap rows
  // repeat the last price, average and lead with no volume.
  while (rowCount() < i) {
    MinuteData gap = minutes_.last();
    gap.minute = int16_t(comm->GetMinuteByMarket(stock_, PERIOD_MIN1, short(rowCount())));
    gap.volume = 0;
    gap.buyVol = 0;
    gap.sellVol = 0;
    minutes_.append(gap);
  }
  MinuteData& last = minutes_[i - 1];
  last.price = snapshot.nowPrice;
  // Without a current price the row takes the previous minute's, or the previous close in the
  // first minute.
  if (IsDoubleZero(snapshot.nowPrice))
    last.price = i > 1 ? double(minutes_[i - 2].price) : snapshot.preClosePrice;
  last.lead = snapshot.lead;
  last.average = cal_averagetmp(stock_.setcode, stock_.code, snapshot, stkInfo_.unit);
  if (isIndex_) {
    last.buyVol = snapshot.indexUpCount;
    last.sellVol = snapshot.indexDownCount;
    // Rescales an index's average to the level of its previous close; the test avoids dividing by
    // a value near zero.
    if (snapshot.preYield > 0.0001)
      last.average = last.average * snapshot.preClosePrice / snapshot.preYield;
    // From a base of 500, an amount of 5020000 adds 502 - 500 = 2. A falling amount adds nothing
    // but still becomes the new base.
    last.volume += std::max<int64_t>(0, nearest(snapshot.amount / 10000 - lastVolume_));
    lastVolume_ = snapshot.amount / 10000;
    return;
  }
  // For a stock, buyVol and sellVol hold the volumes summed over the ten order levels, replaced on
  // each snapshot and not accumulated.
  double bids = 0, asks = 0;
  for (int k = 0; k < 10; ++k) {
    bids += snapshot.buyVolumeArray[k];
    asks += snapshot.sellVolumeArray[k];
  }
  last.buyVol = nearest(bids);
  last.sellVol = nearest(asks);
  last.volume += std::max<int64_t>(0, nearest(snapshot.volume - lastVolume_));
  lastVolume_ = snapshot.volume;
}

void CPTFSPanel::onMarketInit() {
  OnlyfillStockData();
  minutes_.clear();
  lastVolume_ = -1;
  firstVisible_ = 0;
  selectedRow_ = 0;
  RequestData();
}

// At least one block, since blockWidth() divides by the result: 1200 px gives two blocks of 600,
// and 400 px one of 400.
int CPTFSPanel::blocks() const { return std::max(1, int(width() / kBlock)); }

int CPTFSPanel::blockWidth() const { return int(width() / blocks()); }

void CPTFSPanel::ReLayout() {
  // Title and headers take 51 px of the large layout: 1200 by 651 px holds 2 blocks of 30 rows, a
  // page of 60.
  pageRows_ = compact() ? int(height() / 20) : blocks() * int((height() - 51) / 20);
  FitPage(firstVisible_, selectedRow_, pageRows_, rowCount());
}

void CPTFSPanel::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  ReLayout();
}

bool CPTFSPanel::ProcessKeyDown(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      return StepRowUp(firstVisible_, selectedRow_);
    case Qt::Key_Down:
    case Qt::Key_PageDown:
      return StepRowDown(firstVisible_, selectedRow_, pageRows_, rowCount());
    default:
      return false;
  }
}

bool CPTFSPanel::keyPressEvent(QKeyEvent* event) {
  if (!ProcessKeyDown(event->key()))
    return false;
  event->accept();
  return true;
}

bool CPTFSPanel::preEvent(QEvent* event) {
  const auto page = [this](int key) {
    if (ProcessKeyDown(key))
      RepaintHost(*this);
  };
  if (!PageKeyPreEvent(*this, event, [&] { page(Qt::Key_PageUp); }, [&] { page(Qt::Key_PageDown); }))
    return false;
  // The event counts as handled once PageKeyPreEvent has taken it, even if the selection could not
  // move.
  event->accept();
  return true;
}

bool CPTFSPanel::mousePressEvent(QMouseEvent* event) {
  return event->button() == Qt::LeftButton && LButtonDown(event->localPos());
}

bool CPTFSPanel::LButtonDown(const QPointF& point) {
  const double W = width(), H = height();
  if (point.x() < 0 || point.y() < 0 || point.x() >= W || point.y() >= H)
    return false;
  int row = 0;
  if (compact()) {
    row = int(point.y() / 20);
  } else {
    // Title and headers hold no row.
    const double y = point.y() - 51;
    const int bw = blockWidth();
    // Reverses the layout of drawLarge: at height 651 with blocks of 600 px, point (650, 111)
    // gives 60 / 20 + 30 * 1 = row 33 of the page.
    row = y < 0 ? -1 : int(y / 20) + int((H - 51) / 20) * (bw > 0 ? int(point.x() / bw) : 0);
  }
  // A click on the title, the headers or below the last minute clears the selection, and still
  // counts as handled.
  selectedRow_ = row < 0 || row + firstVisible_ >= rowCount() ? -1 : row;
  RepaintHost(*this);
  return true;
}

}  // namespace Orvex
