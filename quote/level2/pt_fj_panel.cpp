/*
 * Shows one stock's traded volume per price, for today or for a past day. RequestData asks for the
 * table through load_, response() checks the answer and has loadToday or loadPast fill rows_ and
 * sums_, and quoteChanged then adds the growth of each new snapshot to today's table. sums_
 * remembers the volumes already counted, so it must be reset whenever a table is asked for anew.
 * firstVisible_ is an index into rows_, while selectedRow_ counts from the top of the visible
 * page, with -1 for no selection.
 */
#include "quote/level2/pt_fj_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "quote/boards/board_feed.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/level2/panel_support.h"
#include "quote/level2/table_support.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

// Initialised at program start for its side effect, which ties this panel class to number 9; the
// value itself is not read.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(9, &MakePanel<CPTFJPanel>);

constexpr int kToday = 1365;
constexpr int kPast = 4024;
// The sizes are long long so that the bounds check in tableRows is done in 64 bits.
constexpr long long kSnapshot = sizeof(CurrStockDataEx);
constexpr long long kRow = sizeof(PriceVolTable);

// A volume as the row keeps it: whole, 0 to the record's limit.
int32_t rowVolume(double v) {
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(v > 0))
    return 0;
  // Tested before the cast, because converting a double beyond the int32_t range is undefined.
  return v >= double(INT32_MAX) ? INT32_MAX : int32_t(v);
}

// Growth since the last snapshot, whole and never below 0.
double growth(double now, double before) { return std::max(0.0, std::nearbyint(now - before)); }

// The row's volume grows by both parts: a row may hold volume of neither
// side, which stays.
void addTo(PriceVolTable& row, double in, double out) {
  row.inVol = rowVolume(double(row.inVol) + in);
  row.outVol = rowVolume(double(row.outVol) + out);
  row.volume = rowVolume(double(row.volume) + in + out);
}

PriceVolTable newRow(double a, double in, double out) {
  PriceVolTable row{};
  row.price = a;
  addTo(row, in, out);
  return row;
}

}  // namespace

// `in` and `out` are running totals, and only their growth goes to the row of price `a`. With 300
// inside and 200 outside already counted, a snapshot of 310 and 205 adds 10 and 5 to that row and
// 15 to its volume. `rows` must be sorted highest price first, or the binary search misses rows.
void AddPriceVolGrowth(QVector<PriceVolTable>& rows, PriceVolSums& sums, double a, double in, double out) {
  // An empty table starts from the whole volumes, later snapshots add growth.
  const bool first = sums.lastTotal == 0;
  const double di = first ? rowVolume(in) : growth(in, sums.lastInside);
  const double dout = first ? rowVolume(out) : growth(out, sums.lastOutside);
  // The row of price a, or the place a new one goes (highest price first).
  const auto at = std::lower_bound(rows.begin(), rows.end(), a,
                                   [](const PriceVolTable& row, double price) { return row.price > price; });
  // Exact comparison works because CalcFj rounds the price to a whole number first. A price
  // without growth gets no new row.
  if (at != rows.end() && at->price == a)
    addTo(*at, di, dout);
  else if (di + dout > 0)
    rows.insert(at, newRow(a, di, dout));
  // The total is summed afresh, but the largest volume starts from its old value and so never
  // shrinks until the sums are reset.
  double total = 0, largest = sums.maxVolume;
  for (const PriceVolTable& row : rows) {
    total += row.volume;
    largest = std::max(largest, double(row.volume));
  }
  sums.totalVolume = total;
  sums.maxVolume = largest;
  // Later calls store the raw totals even when they fell: after 300, a reading of 290 adds
  // nothing, and a following 295 adds 5.
  sums.lastInside = first ? di : in;
  sums.lastOutside = first ? dout : out;
  sums.lastTotal = sums.lastInside + sums.lastOutside;
}

CPTFJPanel::CPTFJPanel(COrvexWidget* host) : CStockPanel(host), load_(new CPanelLoad(this)) {
  connect(load_, &CPanelLoad::finished, this, [this] { RepaintHost(*this); });
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CPTFJPanel::onMarketInit);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTFJPanel::quoteChanged);
  }
}

CPTFJPanel::~CPTFJPanel() { LeaveCommunicator(communicator(), this, stock_.nkey); }

bool CPTFJPanel::create() { return true; }

void CPTFJPanel::clearTable() {
  rows_.clear();
  firstVisible_ = 0;
  selectedRow_ = 0;
}

void CPTFJPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  // The old key must be unsubscribed before fillStockData replaces stock_, which holds the only
  // copy used here.
  CQuoteComm* comm = communicator();
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  fillStockData(value);
  clearTable();
  basePrice_ = 0;
  RequestData();
  CalcIt();
  // A provisional reference price; a table answer that carries its own replaces it.
  basePrice_ = stkInfo_.close;
  if (comm && stock_.nkey != 0)
    comm->PushSubscribe(this, stock_.nkey);
  RepaintHost(*this);
}

void CPTFJPanel::RequestData() {
  // loadToday and loadPast add onto these sums, so leftovers from an earlier table would be
  // counted twice.
  sums_ = PriceVolSums{};
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  const int date = showDate_;
  // The date is captured by value, so the request keeps the day wanted now; stock_ is read through
  // `this` when the loader runs the function.
  load_->start([this, comm, date]() -> CQuoteRequest* {
    CQuoteRequest* request = date != 0 ? comm->GetHisPriceVolTable(stock_, date) : comm->GetPriceVolTable(stock_);
    if (!request)
      return nullptr;
    connect(request, &CQuoteRequest::response, this, &CPTFJPanel::response);
    if (comm->SendRequest(request))
      return request;
    // A request that could not be sent is deleted here, and null tells the loader there is nothing
    // to wait for.
    delete request;
    return nullptr;
  });
}

void CPTFJPanel::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  StoredAnswer answer;
  // owns() turns away a reply to a request that load_ no longer tracks, which would otherwise
  // overwrite the newer table.
  if (!request || !load_->owns(request) || !FirstAnswer(*request, answer))
    return;
  bool loaded = false;
  if (answer.type == kToday)
    loaded = loadToday(*request, answer.body, answer.length);
  else if (answer.type == kPast)
    loaded = loadPast(*request, answer.body, answer.length);
  if (!loaded) {
    load_->failed(answer.length == 0 ? "empty answer" : "unusable answer");
    return;
  }
  load_->succeeded();
  // Opens at the end of the table with its last row selected: 50 rows at 20 a page give
  // selectedRow_ 19 and firstVisible_ 30. An empty table gives -1 and 0.
  selectedRow_ = std::min(rowCount(), pageRows_) - 1;
  firstVisible_ = std::max(0, rowCount() - pageRows_);
  RepaintHost(*this);
}

namespace {

// The count of a table answer when its rows lie inside the body (rows at
// `head`); -1 otherwise.
int tableRows(const char* body, long long length, long long head) {
  if (length < 2)
    return -1;
  int16_t n = 0;
  std::memcpy(&n, body, 2);
  // The size is checked only for n > 0, so an empty table may be just its two-byte count with
  // nothing after it.
  if (n < 0 || (n > 0 && head + n * kRow > length))
    return -1;
  return n;
}

QVector<PriceVolTable> rowsAt(const char* from, int n, bool index) {
  QVector<PriceVolTable> rows(n);
  if (n > 0)
    std::memcpy(static_cast<void*>(rows.data()), from, size_t(n) * sizeof(PriceVolTable));
  // The copied rows are put in PriceVolTable's own order; the stable sort keeps rows that compare
  // equal in the order received.
  std::stable_sort(rows.begin(), rows.end());
  if (index)
    for (PriceVolTable& row : rows) {
      row.inVol /= 100;
      row.outVol /= 100;
    }
  return rows;
}

}  // namespace

bool CPTFJPanel::loadToday(CQuoteRequest& request, const char* body, long long length) {
  // Answers asked for a stock the panel has left must not fill its table.
  if (showDate_ != 0 || !SubRequestNames(request, 31, true, 33, 32, stock_))
    return false;
  const int n = tableRows(body, length, 2 + kSnapshot);
  if (n < 0) {
    qWarning("price-volume answer dropped: its count does not fit its body");
    return false;
  }
  // An empty table comes without a decoded snapshot.
  if (n > 0) {
    // Copied to a local, since the snapshot starts at byte 2 of the body and may be misaligned for
    // direct access.
    CurrStockDataEx snapshot;
    std::memcpy(static_cast<void*>(&snapshot), body + 2, sizeof snapshot);
    fillQuoteData(snapshot);
    // Futures are measured against the settlement price, unless it is zero; then, as for
    // everything else, the previous close is used.
    basePrice_ = isFutures_ && !IsDoubleZero(snapshot.settle) ? snapshot.settle : snapshot.preClosePrice;
  }
  rows_ = rowsAt(body + 2 + kSnapshot, n, isIndex_);
  for (const PriceVolTable& row : rows_) {
    sums_.totalVolume += row.volume;
    sums_.lastInside += row.inVol;
    sums_.lastOutside += row.outVol;
    sums_.maxVolume = std::max(sums_.maxVolume, double(row.volume));
  }
  // A non-zero value makes the next AddPriceVolGrowth call add differences. After an empty table
  // it stays 0, and the next snapshot is entered whole.
  sums_.lastTotal = sums_.totalVolume;
  return true;
}

bool CPTFJPanel::loadPast(CQuoteRequest& request, const char* body, long long length) {
  // The date sent with the request must equal the day shown, so an answer for another day is
  // refused even when the stock matches.
  if (showDate_ == 0 || SubRequestField<int32_t>(request, 31) != showDate_ ||
      !SubRequestNames(request, 35, true, 37, 6, stock_))
    return false;
  // The rows follow a two-byte count and a four-byte float. The length is tested here as well
  // because tableRows lets an empty table pass with two bytes, while the float is read in any
  // case.
  const int n = length >= 6 ? tableRows(body, length, 6) : -1;
  if (n < 0) {
    qWarning("past price-volume answer dropped: its count does not fit its body");
    return false;
  }
  float reference = 0;
  std::memcpy(&reference, body + 2, sizeof reference);
  basePrice_ = reference;
  rows_ = rowsAt(body + 6, n, isIndex_);
  for (const PriceVolTable& row : rows_) {
    sums_.maxVolume = std::max(sums_.maxVolume, double(row.volume));
    sums_.totalVolume += row.volume;
  }
  return true;
}

void CPTFJPanel::quoteChanged(QByteArray quotes) {
  for (const CurrStockDataEx& snapshot : SnapshotsOf(quotes, stock_.nkey)) {
    snapshot_ = snapshot;
    // A failed load is tried again when the next quote of this stock arrives, so no timer is
    // needed.
    if (load_->isFailed())
      RequestData();
    // Growth goes only into a table that was received.
    if (load_->isLoaded())
      CalcFj(snapshot);
  }
}

void CPTFJPanel::CalcFj(const CurrStockDataEx& snapshot) {
  // A past day's table never changes.
  if (!snapshotUpdated_ || showDate_ != 0)
    return;
  // Brings the price to the whole thousandths used as row keys, so 10.5 becomes 10500; without
  // rounding, floating-point noise would split one price into several rows.
  const double a = std::round(GetNowPrice(snapshot, isFutures_) * 1000);
  // An index has no two sides here: its amount counts as inside volume and the outside stays 0.
  const double in = isIndex_ ? snapshot.amount : snapshot.inSide;
  const double out = isIndex_ ? 0 : snapshot.outSide;
  AddPriceVolGrowth(rows_, sums_, a, in, out);
  RepaintHost(*this);
}

// Starts over for the same stock: rows and sums are emptied, the stock's data is looked up again
// and the table is requested anew.
void CPTFJPanel::onMarketInit() {
  clearTable();
  sums_ = PriceVolSums{};
  CQuoteComm* comm = communicator();
  hasStkInfo_ = comm && comm->GetStockCode(stock_, stkInfo_);
  basePrice_ = stkInfo_.close;
  RequestData();
}

void CPTFJPanel::CalcIt() {
  // Compact rows are 20 high in one column. Otherwise two columns of rows 30 high lie below a 66
  // high header: a height of 366 gives 2 * 10 = 20 rows. Truncating before doubling keeps both
  // columns to the same number of whole rows.
  pageRows_ = compact() ? int(height() / 20) : 2 * int((height() - 66) / 30);
  FitPage(firstVisible_, selectedRow_, pageRows_, rowCount());
}

void CPTFJPanel::resizeEvent(QResizeEvent* event) {
  CStockPanel::resizeEvent(event);
  CalcIt();
}

bool CPTFJPanel::KeyDownProc(int key) {
  switch (key) {
    case Qt::Key_Up:
      return StepRowUp(firstVisible_, selectedRow_);
    case Qt::Key_Down:
      return StepRowDown(firstVisible_, selectedRow_, pageRows_, rowCount());
    case Qt::Key_PageUp:
      firstVisible_ = std::max(0, firstVisible_ - pageRows_);
      RepaintHost(*this);
      return true;
    case Qt::Key_PageDown:
      // Stops at the last full page: with 50 rows, 20 a page and the first at 25, it goes to 30,
      // not 45. The outer max covers tables shorter than a page. selectedRow_ is left alone, so
      // the highlight keeps its place on the page.
      firstVisible_ = std::max(0, std::min(firstVisible_ + pageRows_, rowCount() - pageRows_));
      RepaintHost(*this);
      return true;
    default:
      return false;
  }
}

bool CPTFJPanel::keyPressEvent(QKeyEvent* event) {
  if (!KeyDownProc(event->key()))
    return false;
  event->accept();
  return true;
}

// Handles just the page keys ahead of normal delivery; the arrow keys reach KeyDownProc through
// keyPressEvent.
bool CPTFJPanel::preEvent(QEvent* event) {
  if (!PageKeyPreEvent(*this, event, [this] { KeyDownProc(Qt::Key_PageUp); },
                       [this] { KeyDownProc(Qt::Key_PageDown); }))
    return false;
  event->accept();
  return true;
}

bool CPTFJPanel::wheelEvent(QWheelEvent* event) {
  return PageByWheel(event, [this] { KeyDownProc(Qt::Key_PageUp); }, [this] { KeyDownProc(Qt::Key_PageDown); });
}

bool CPTFJPanel::mousePressEvent(QMouseEvent* event) {
  return event->button() == Qt::LeftButton && LButtonDown(event->localPos());
}

bool CPTFJPanel::LButtonDown(const QPointF& point) {
  const double W = width(), H = height();
  if (point.x() < 0 || point.y() < 0 || point.x() >= W || point.y() >= H)
    return false;
  int row = 0;
  if (compact()) {
    row = int(point.y() / 20);
  } else {
    const double y = point.y() - 66;
    const int half = int(W * 0.5);
    // Rows run down the left column, then the right. At 800 by 366, a click at (500, 150) is 84
    // below the header: row 2 of the right column, so 2 + 10 = 12. The header itself gives -1.
    row = y <= 0 ? -1 : int(y / 30) + int((H - 66) / 30) * (half > 0 ? int(point.x() / half) : 0);
  }
  // Clicking the header or a place past the last row clears the selection, yet the click still
  // counts as handled.
  selectedRow_ = row < 0 || row + firstVisible_ >= rowCount() ? -1 : row;
  RepaintHost(*this);
  return true;
}

bool CPTFJPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only the left button switches the view, but a double click of any button is reported as taken.
  if (event->button() == Qt::LeftButton)
    SendSwitchView(*this, panelStyle() == 2 ? 501 : 503);
  return true;
}

}  // namespace Orvex
