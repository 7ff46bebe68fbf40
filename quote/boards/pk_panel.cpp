/*
 * Shows the quote summary of one stock or index, choosing the drawing by market code, index flag
 * and skin style. A stock change swaps the push subscriptions and clears what belonged to the
 * previous stock; pushed snapshots are then stored, run through CalcIt and repainted. For stocks
 * flagged isStar_, a timer also polls after-hours records, with afterHoursLoad_ deciding which
 * answer still counts. Those records feed a strip whose link opens a dialog. The panel's style
 * against the stock's kind decides whether the host widget is shown.
 */
#include "quote/boards/pk_panel.h"

#include <QCursor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVariant>

#include <algorithm>

#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/afterhours/kcb_after_trade_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// The initialiser does the work: it registers the factory for panel type 2 during static
// initialisation, and the constant itself is not read.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(2, &MakePanel<CPTPKPanel>);

constexpr PanelAttibute kAttributeAutoHide = 3010;
constexpr int kAfterHoursType = 10032;
constexpr PanelStyle kStarStyle = 11;
constexpr PanelStyle kPlainStyle = 1;

}  // namespace

CPTPKPanel::CPTPKPanel(COrvexWidget* host)
    : CStockPanel(host), afterHoursTimer_(new QTimer(this)), tooltipTimer_(new QTimer(this)) {
  host->setFocusPolicy(Qt::NoFocus);
  connect(afterHoursTimer_, &QTimer::timeout, this, &CPTPKPanel::OnTimerRequest);
  connect(&afterHoursLoad_, &CPanelLoad::finished, this, [this](bool loaded) { afterHoursFailed_ = !loaded; });
  // Single-shot, and restarted by each move inside the panel, so the tooltip waits until the mouse
  // has rested for kTooltipMs.
  tooltipTimer_->setSingleShot(true);
  connect(tooltipTimer_, &QTimer::timeout, this, &CPTPKPanel::showTooltip);
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CPTPKPanel::onMarketInit);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTPKPanel::quoteChanged);
    connect(comm, &CQuoteComm::sourceTypeChanged, this, &CPTPKPanel::updateVisableState);
    connect(comm, &CQuoteComm::zxgChanged, this, &CPTPKPanel::zxgChanged);
  }
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message) { onModuleMessage(topic, message); });
}

CPTPKPanel::~CPTPKPanel() {
  if (CQuoteComm* comm = communicator()) {
    // QObject would drop these connections only in its own destructor, after this class's members
    // are gone; cutting them first keeps a signal from reaching a half-destroyed panel.
    disconnect(comm, nullptr, this, nullptr);
    if (stock_.nkey != 0)
      comm->PushUnSubscribe(this, stock_.nkey);
  }
}

bool CPTPKPanel::create() {
  updateVisableState();
  return true;
}

void CPTPKPanel::setPanelAttributeValue(PanelAttibute id, bool value) {
  if (id != kAttributeAutoHide)
    return;
  autoHide_ = value;
  repaint();
}

// Builds the list for both unsubscribing and subscribing, so the two match for the same stock. An
// index of market 0 or 1 brings three fixed index codes along with its own key; a zero key adds
// nothing.
QVector<qint64> CPTPKPanel::keysOf(bool index, qint16 market, qint64 own) const {
  QVector<qint64> keys;
  keys.reserve(4);
  if (index && (market == 0 || market == 1)) {
    const char* const codes[2][3] = {{"399001", "399002", "399003"}, {"000001", "000002", "000003"}};
    for (const char* code : codes[market])
      keys.append(CQuoteComm::GetNKey(market, code));
  }
  if (own != 0)
    keys.append(own);
  return keys;
}

void CPTPKPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock || value.nkey == stock_.nkey)
    return;
  CQuoteComm* comm = communicator();
  // Must be worked out before fillStockData replaces the stock and the index flag, or the old keys
  // would stay subscribed.
  const QVector<qint64> old = keysOf(isIndex_, stock_.setcode, stock_.nkey);
  if (comm && !old.isEmpty())
    comm->PushUnSubscribe(this, old);
  fillStockData(value);
  afterHours_.clear();
  linkRect_ = QRectF();
  afterHoursTimer_->stop();
  // Stopping the load makes response() disown an answer still on its way for the previous stock.
  afterHoursLoad_.stop();
  afterHoursFailed_ = false;
  keys_ = keysOf(isIndex_, stock_.setcode, stock_.nkey);
  if (!isIndex_ && isStar_) {
    afterHoursTimer_->start(kAfterHoursMs);
    // The timer first fires after a full interval, so the first request is sent at once.
    OnTimerRequest();
  }
  CalcIt();
  if (comm && !keys_.isEmpty())
    comm->PushSubscribe(this, keys_);
  updateVisableState();
  repaint();
}

void CPTPKPanel::quoteChanged(QByteArray quotes) {
  for (const CurrStockDataEx& snapshot : SnapshotsOf(quotes, stock_.nkey)) {
    snapshotUpdated_ = true;
    snapshot_ = snapshot;
    // CalcIt and IsStockClosed read snapshot_, so it has to be stored first. If a push holds
    // several snapshots, the last one stays.
    CalcIt();
    closed_ = IsStockClosed(stock_, snapshot_);
    repaint();
  }
}

void CPTPKPanel::onMarketInit() {
  afterHours_.clear();
  linkRect_ = QRectF();
  updateVisableState();
  // A link that came back: the strip is asked anew, a load under way too.
  if (!isIndex_ && isStar_) {
    // Without the stop, OnTimerRequest would return early while the old load still counts as
    // running.
    afterHoursLoad_.stop();
    OnTimerRequest();
  }
}

void CPTPKPanel::updateVisableState() {
  // Stocks flagged isStar_ belong to style 11 and the others to style 1. On a mismatch the host is
  // hidden only with autoHide_ set; otherwise its visibility stays as it was.
  const bool shown = panelStyle() == (isStar_ ? kStarStyle : kPlainStyle);
  if (shown)
    host()->show();
  else if (autoHide_)
    host()->hide();
}

void CPTPKPanel::onModuleMessage(QByteArray topic, QByteArray message) {
  tagCodeWithMultiNames stock;
  if (StockChangeFor(*this, topic, message, stock))
    setPanelAttributeValue(kAttributeStock, stock);
}

void CPTPKPanel::zxgChanged(int, QVector<int64_t>) {
  CQuoteComm* comm = communicator();
  // The signal's arguments are ignored and membership is asked anew.
  inWatchList_ = comm && comm->IsInZXG(stock_.nkey, -1);
  repaint();
}

void CPTPKPanel::OnTimerRequest() {
  // A tick during a running load is dropped, so requests don't pile up.
  if (afterHoursLoad_.isLoading())
    return;
  afterHoursLoad_.start([this]() -> CQuoteRequest* {
    CQuoteComm* comm = communicator();
    CQuoteRequest* request = comm ? comm->GetKcbDataEx(stock_) : nullptr;
    if (!request)
      return nullptr;
    // Connected before sending, so that even an immediate answer finds its slot.
    connect(request, &CQuoteRequest::response, this, &CPTPKPanel::response);
    if (comm->SendRequest(request))
      return request;
    delete request;  // refused: still ours
    return nullptr;
  });
}

void CPTPKPanel::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  // Answers of a stopped or replaced load are not owned any more and end here.
  if (!request || !afterHoursLoad_.owns(request))
    return;
  QVector<KCBDataEx> records;
  const CountedAnswer read = ReadCountedRecords(*request, 0, kAfterHoursType, records);
  const bool foreign =
      std::any_of(records.cbegin(), records.cend(), [this](const KCBDataEx& r) { return r.nkey != stock_.nkey; });
  if (read != CountedAnswer::Read || foreign) {
    afterHoursLoad_.failed(foreign ? "records of another stock" : "answer missing or damaged");
    // After failed() the load need not be in its failed state yet; until it is, the earlier
    // records stay on show.
    if (afterHoursLoad_.isFailed())
      afterHours_.clear();  // nothing it did not receive for this poll
    repaint();
    return;
  }
  afterHoursLoad_.succeeded();
  takeAfterHours(records);
  repaint();
}

// An empty answer keeps the records already shown.
void CPTPKPanel::takeAfterHours(const QVector<KCBDataEx>& records) {
  if (records.isEmpty())
    return;
  // A late answer for an earlier stock must not fill this one's strip.
  for (const KCBDataEx& r : records)
    if (r.nkey != stock_.nkey)
      return;
  afterHours_ = records;
}

void CPTPKPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (hasStkInfo_)
    DrawIt(painter);
  // The border comes last so that the content can't paint over it.
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CPTPKPanel::DrawIt(QPainter& painter) {
  // These three cases return early, so the skin style and the after-hours strip concern the
  // remaining stocks only.
  if (stock_.setcode == 8)
    return DrawBaseInfoWH(painter);
  if (stock_.setcode == 2)
    return DrawBaseInfoHK(painter);
  if (isIndex_)
    return DrawBaseInfoZs(painter);
  OrvexSkin::CSkinImplement* skin = context().skin();
  switch (skin ? skin->GetStockInfoStyle() : 0) {
    case 1:
      DrawBaseInfo_QVR(painter);
      break;
    case 2:
      DrawBaseInfo_WBN(painter);
      break;
    case 3:
      DrawBaseInfo_YRK(painter);
      break;
    default:
      DrawBaseInfo(painter);
      break;
  }
  if (panelStyle() == kStarStyle && isStar_)
    DrawBaseInfoKcb(painter);
}

void CPTPKPanel::CalcIt() {
  if (!isIndex_)
    return;
  const CurrStockDataEx& s = snapshot_;
  index_.preClose = s.preClosePrice;
  index_.open = s.openPrice;
  index_.high = s.highPrice;
  index_.low = s.lowPrice;
  index_.volume = s.volume;
  index_.amount = s.amount;
  index_.last = GetNowPrice(s, isFutures_);
  index_.change = index_.last - index_.preClose;
  // In percent: a previous close of 3000 and a last price of 3030 give 1. A high of 3060 and a low
  // of 2970 make the amplitude 90 * 100 / 3000 = 3.
  index_.changePercent = index_.change / index_.preClose * 100;
  index_.amplitude = (index_.high - index_.low) * 100 / index_.preClose;
}

bool CPTPKPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->localPos().toPoint();
  // An empty text hides the tooltip on show, so a move takes it away before the wait starts again.
  QToolTip::showText(QPoint(), QString());
  if (contains(pos)) {
    tooltipPos_ = host()->mapToGlobal(pos);
    tooltipTimer_->start(kTooltipMs);
  }
  return CStockPanel::mouseMoveEvent(event);
}

void CPTPKPanel::showTooltip() {
  // The mouse may have left the panel during the wait, so its present position is checked before
  // the text appears.
  const QPoint at = host()->mapFromGlobal(QCursor::pos());
  if (!contains(at))
    return;
  QToolTip::showText(tooltipPos_,
                     tr("<h4 style='background-color:#ccc'>免责声明：</h4><p>本程序竭力追求盘口数据准确，"
                        "<br/>为您提供极致专业的服务体验。<br/>但因数据源、计算口径、网络传输等原因，"
                        "<br/>可能与其他平台数据存在差异，请您理解。</p>"),
                     host());
}

bool CPTPKPanel::mousePressEvent(QMouseEvent* event) {
  // The link works only while the strip has records; a stock change resets linkRect_ as well, so
  // an old rectangle can't catch the click.
  if (event->button() == Qt::LeftButton && panelStyle() == kStarStyle && isStar_ &&
      !afterHours_.isEmpty() && linkRect_.contains(event->localPos().toPoint()))
    OnKcbAfterTrade();
  return true;
}

void CPTPKPanel::OnKcbAfterTrade() {
  CKcbAfterTradeDlg popup(context(), stock_, nullptr);
  // exec blocks until the dialog closes, which is why it can live on the stack.
  popup.exec();
}

void CPTPKPanel::repaint() {
  // update() just schedules a paint, so several calls in a row, as in a stock change, end in one
  // paint event.
  if (QWidget* h = host())
    h->update();
}

}  // namespace Orvex
