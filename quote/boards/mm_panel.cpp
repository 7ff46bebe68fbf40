/*
 * Runs the bid/ask board around one snapshot of the current stock. Pushed batches replace that
 * snapshot, a stock change moves the push subscription, and a timer polls after-hours records for
 * STAR stocks. Each poll goes from OnTimerRequest through the load object to response, which keeps
 * the last record. A paint may swap that record in for the snapshot, picks a layout by market,
 * style and skin, and then puts the real snapshot back.
 */
#include "quote/boards/mm_panel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cstring>

#include "common/dialogs/image_button.h"
#include "quote/boards/board_feed.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/services/context/analy_time.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(3, &MakePanel<CPTMMPanel>);

constexpr PanelAttibute kAttributeAutoHide = 3010;
constexpr PanelAttibute kAttributeLevels = 4033;
constexpr int kAfterHoursType = 10032;
constexpr PanelStyle kTwoColumnStyle = 5;
constexpr PanelStyle kLevel2Style = 7;
constexpr int kShenzhenA = 1;  // kind bit of Shenzhen A shares
constexpr int kDetailView = 29;

}  // namespace

CPTMMPanel::CPTMMPanel(COrvexWidget* host) : CStockPanel(host), m_pTimerRequest(new QTimer(this)) {
  host->setFocusPolicy(Qt::NoFocus);
  connect(m_pTimerRequest, &QTimer::timeout, this, &CPTMMPanel::OnTimerRequest);
  connect(&afterHoursLoad_, &CPanelLoad::finished, this, [this](bool loaded) { afterHoursFailed_ = !loaded; });
  host->setAttribute(Qt::WA_MouseTracking);
  if (quoteType() == 2)
    makeDetailButton();
  if (CQuoteComm* comm = communicator()) {
    connect(comm, &CQuoteComm::complete, this, &CPTMMPanel::onMarketInit);
    connect(comm, &CQuoteComm::sourceTypeChanged, this, &CPTMMPanel::updateVisableState);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTMMPanel::GetData);
  }
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message) { onModuleMessage(topic, message); });
}

CPTMMPanel::~CPTMMPanel() {
  if (CQuoteComm* comm = communicator()) {
    disconnect(comm, nullptr, this, nullptr);
    if (stock_.nkey != 0)
      comm->PushUnSubscribe(this, stock_.nkey);
  }
  // The button's parent is the host, not the panel, so destroying the panel alone would leave it
  // behind.
  delete m_pBtnDetailMM;
}

int CPTMMPanel::quoteType() const {
  const CQuoteComm* comm = communicator();
  // Without a communicator the board behaves as for quote type 1.
  return comm ? comm->QuoteType() : 1;
}

void CPTMMPanel::makeDetailButton() {
  m_pBtnDetailMM = new CImageButton(host());
  m_pBtnDetailMM->setImage(QStringLiteral("DetailMM"), QString(), QString(), QString());
  m_pBtnDetailMM->setFlat(true);
  m_pBtnDetailMM->setGeometry(int(width() - 20), 2, 16, 16);
  connect(m_pBtnDetailMM, &CImageButton::clicked, this, &CPTMMPanel::OnDetailMM);
}

bool CPTMMPanel::create() {
  m_nLevelCount = panelStyle() == kLevel2Style ? 10 : 5;
  updateVisableState();
  return true;
}

void CPTMMPanel::setPanelAttributeValue(PanelAttibute id, bool value) {
  if (id != kAttributeAutoHide)
    return;
  autoHide_ = value;
  repaint();
}

void CPTMMPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id != kAttributeLevels)
    return;
  // Values below 1 become 1, then the style sets the upper limit: 20 gives 10 in style 7, and 5
  // elsewhere, or 1 for futures. The limit of 10 also keeps DrawBig inside the ten-entry price and
  // volume arrays.
  int levels = std::max(value, 1);
  if (panelStyle() == kLevel2Style)
    levels = std::min(levels, 10);
  else
    levels = isFutures_ ? 1 : std::min(levels, 5);
  m_nLevelCount = levels;
  repaint();
}

void CPTMMPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock || value.nkey == stock_.nkey)
    return;
  CQuoteComm* comm = communicator();
  // The old subscription is dropped while stock_ still holds the old key; after fillStockData that
  // key is gone and could no longer be unsubscribed.
  if (comm && stock_.nkey != 0)
    comm->PushUnSubscribe(this, stock_.nkey);
  fillStockData(value);
  if (comm && stock_.nkey != 0)
    comm->PushSubscribe(this, stock_.nkey);
  updateVisableState();
  m_pTimerRequest->stop();
  afterHoursLoad_.stop();
  afterHoursFailed_ = false;
  if (isStar_) {
    m_pTimerRequest->start(kAfterHoursMs);
    // Polls at once, since the timer would first fire only after a full interval.
    OnTimerRequest();
  }
  // The scroll positions belong to the previous stock's queues.
  m_nSellQueueRow = 0;
  m_nBuyQueueRow = 0;
  repaint();
}

void CPTMMPanel::updateVisableState() {
  const int type = quoteType();
  const bool level2Style = panelStyle() == kLevel2Style;
  if (level2Style && !m_pBtnDetailMM && type == 2)
    makeDetailButton();
  // The board counts as out of place for an index, for an ordinary style on quote type 2, and for
  // style 7 on quote type 1. With two boards sharing a spot and auto-hide set on both, the quote
  // type thus decides which one shows.
  const bool elsewhere = isIndex_ || (type == 2 && !level2Style) || (type == 1 && level2Style);
  if (autoHide_ && elsewhere)
    host()->hide();
  else
    host()->show();
  if (m_pBtnDetailMM && type == 2)
    m_pBtnDetailMM->setVisible(level2Style && HasKind(stockType_, kShenzhenA));
}

void CPTMMPanel::onMarketInit() {
  snapshot_.tickCount = 0;
  updateVisableState();
  // A link that came back: the after-hours record is asked anew.
  if (isStar_) {
    // OnTimerRequest does nothing while a load is under way, so the old one has to be stopped
    // first.
    afterHoursLoad_.stop();
    OnTimerRequest();
  }
}

void CPTMMPanel::GetData(QByteArray quotes) {
  // Records are taken in batch order, so the last differing one stays. Several repaint calls in
  // one batch are cheap, as Qt merges pending updates into one paint.
  for (const CurrStockDataEx& record : SnapshotsOf(quotes, stock_.nkey)) {
    if (IsSameQuote(record, snapshot_, true))
      continue;
    snapshot_ = record;
    repaint();
  }
}

// Polling and painting share this condition, so the record is shown only during the period in
// which it is also being asked for.
bool CPTMMPanel::afterHoursNow() const {
  const CQuoteComm* comm = communicator();
  return isStar_ && comm && isKcbAfterTradeTime(context()) &&
         comm->IsMarketOpend(stock_.setcode);
}

void CPTMMPanel::OnTimerRequest() {
  // The timer keeps ticking outside the after-hours period and simply finds nothing to do. The
  // loading check stops a slow answer from being overtaken by a second request.
  if (!afterHoursNow() || afterHoursLoad_.isLoading())
    return;
  afterHoursLoad_.start([this]() -> CQuoteRequest* {
    CQuoteComm* comm = communicator();
    CQuoteRequest* request = comm ? comm->GetKcbDataEx(stock_) : nullptr;
    if (!request)
      return nullptr;
    connect(request, &CQuoteRequest::response, this, &CPTMMPanel::response);
    if (comm->SendRequest(request))
      return request;
    delete request;  // refused: still ours
    return nullptr;
  });
}

void CPTMMPanel::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  // A late answer to a request the load no longer owns, such as one for the previous stock, is
  // dropped here.
  if (!request || !afterHoursLoad_.owns(request))
    return;
  QVector<KCBDataEx> records;
  const CountedAnswer read = ReadCountedRecords(*request, 0, kAfterHoursType, records);
  // The answer of this stock's request names this stock only.
  if (read != CountedAnswer::Read || (!records.isEmpty() && records.last().nkey != stock_.nkey)) {
    afterHoursLoad_.failed("after-hours answer missing or damaged");
    // While tries remain the earlier record stays; it is cleared only once the load has finally
    // failed.
    if (afterHoursLoad_.isFailed())
      m_kcbData = KCBDataEx{};  // no record stands in for the snapshot
    repaint();
    return;
  }
  afterHoursLoad_.succeeded();
  // An empty but well-formed answer counts as success and leaves the earlier record in place.
  if (!records.isEmpty())
    m_kcbData = records.last();
  repaint();
}

void CPTMMPanel::OnDetailMM() {
  const QJsonObject view{
      {QStringLiteral("type"), kDetailView},
      {QStringLiteral("attrs"), QJsonArray{BuildPanelAttibute(kAttributeStock, BuildStock(stock_))}}};
  endpoint().sendMessage(screenGroup(), QByteArrayLiteral("SwitchView"),
                         QJsonDocument(view).toJson(QJsonDocument::Compact));
}

void CPTMMPanel::onModuleMessage(QByteArray topic, QByteArray message) {
  tagCodeWithMultiNames stock;
  // Goes through the attribute setter, so a message naming the current stock is ignored there.
  if (StockChangeFor(*this, topic, message, stock))
    setPanelAttributeValue(kAttributeStock, stock);
}

void CPTMMPanel::substituteAfterHours() {
  m_bQuoteSwapped = true;
  m_savedQuote = snapshot_;
  const KCBDataEx& k = m_kcbData;
  // Starts from an empty snapshot and carries over only the key and the previous close, so no
  // level or queue of the regular session shows through.
  CurrStockDataEx s{};
  s.nkey = m_savedQuote.nkey;
  s.quoteTime = k.time;
  s.status = int32_t(k.status);
  s.tickCount = k.tickCount;
  s.preClosePrice = m_savedQuote.preClosePrice;
  if (quoteType() == 2) {
    const bool bid = k.side == 0;
    // Side 0 fills the bid and side 1 the ask; with any other value both sides stay empty.
    if (k.side == 0 || k.side == 1) {
      // The received count is not used as it comes: 80 becomes 50 and -1 becomes 0, which keeps
      // the loop below within the snapshot's queue.
      const int entries = std::clamp(int(k.queueCount), 0, kQueueCapacity);
      (bid ? s.buyPriceCount : s.sellPriceCount) = 1;
      (bid ? s.buyPriceArray : s.sellPriceArray)[0] = k.price;
      (bid ? s.buyAveragePrice : s.sellAveragePrice) = k.price;
      (bid ? s.buyVolumeArray : s.sellVolumeArray)[0] = k.l2Volume / 100;
      (bid ? s.totalBuyVolume : s.totalSellVolume) = k.l2Volume / 100;
      (bid ? s.buyOrderCount : s.sellOrderCount) = int32_t(k.orderCount);
      (bid ? s.buyQueueCount : s.sellQueueCount) = entries;
      OrderQueueItem* queue = bid ? s.buyQueue : s.sellQueue;
      for (int i = 0; i < entries; ++i)
        queue[i].volume = k.queue[i] / 100;
    }
  } else if (!IsDoubleZero(k.bidVolume)) {
    // Outside quote type 2 the bid goes first: the ask is looked at only when the bid volume is
    // zero, so one side at most is filled. Volumes are taken over undivided here, unlike the
    // division by 100 above.
    s.buyPriceCount = 1;
    s.buyPriceArray[0] = k.price;
    s.buyVolumeArray[0] = k.bidVolume;
  } else if (!IsDoubleZero(k.askVolume)) {
    s.sellPriceCount = 1;
    s.sellPriceArray[0] = k.price;
    s.sellVolumeArray[0] = k.askVolume;
  }
  snapshot_ = s;
}

void CPTMMPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  // The record kept from an earlier stock must never stand in for this one.
  if (afterHoursNow() && m_kcbData.nkey == stock_.nkey && stock_.nkey != 0)
    substituteAfterHours();
  if (hasStkInfo_ && !isIndex_)
    drawLayout(painter);
  // Done here rather than in the layouts, so an early return in one of them cannot skip it.
  // GetData compares new records with snapshot_, which must be the real one again by then.
  if (m_bQuoteSwapped) {
    snapshot_ = m_savedQuote;
    m_bQuoteSwapped = false;
  }
  if (afterHoursNow() && afterHoursFailed_)
    drawLoadFailed(painter, QRectF(x(), y(), width(), height()));
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CPTMMPanel::drawLayout(QPainter& painter) {
  // Tested before the panel style, so a futures market gets its own layout even in style 5 or 7.
  if (isFutures_)
    return DrawQH(painter);
  if (panelStyle() == kTwoColumnStyle)
    return DrawSpecial(painter);
  if (panelStyle() == kLevel2Style)
    return DrawBig(painter);
  OrvexSkin::CSkinImplement* skin = context().skin();
  switch (skin ? skin->GetStockInfoStyle() : 0) {
    case 1:
      return DrawSmall_QVR(painter);
    case 2:
      return DrawSmall_WBN(painter);
    case 3:
      return DrawSmall_YRK(painter);
    default:
      return DrawSmall(painter);
  }
}

void CPTMMPanel::repaint() {
  if (QWidget* h = host())
    h->update();
}

}  // namespace Orvex
