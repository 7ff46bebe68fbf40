/*
 * Drives the intraday chart by turning host attributes, module messages and market signals into
 * loads, layout and repaints. Switching the stock drops the old minutes, requests new ones and
 * then subscribes to pushes. A pushed quote goes from quoteChanged to ProcessUpdate, which derives
 * how many minutes the day has reached and hands the snapshot to DTWH_currMinute; answersExpected
 * and minutesReceived must both be set before it acts. Layout has a fixed order: CalcSize sets the
 * panel's rectangle, then InitRegion divides it into price, volume and indicator areas.
 */
#include "quote/intraday/pt_dyn_panel.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QResizeEvent>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cstring>

#include "formula/compiler/selfface.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/panels/grids/dgtl_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Registers the panel as number 7 while static objects are initialised; the variable exists only
// for that effect.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(7, &MakePanel<CPTDynPanel>);

constexpr int kPriceObject = 34;
constexpr int kAttrSwitch = 3012;
constexpr int kAttrDate = 4001;
constexpr int kAttrDays = 4002;
constexpr int kAttrSelection = 4013;
constexpr int kAttrStock = 6001;
constexpr int kAttrOverlays = 6004;
constexpr int kAttrFormula = 6005;

QJsonObject jsonObject(const QByteArray& message, bool& ok) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  ok = doc.isObject();
  return doc.object();
}

}  // namespace

// CheckLeadLine only asks whether a code is in the list, so the repeated entries change nothing.
const char* const CPTDynPanel::m_LxZsCode[19] = {
    "000010", "000001", "000003", "000001", "000003", "000016", "000300", "399106", "399107", "399108",
    "399001", "399305", "399001", "399002", "399003", "399004", "399005", "399006", "399300"};

CPTDynPanel::CPTDynPanel(COrvexWidget* host) : CBaseChartPanel(host), minutesLoad_(new CPanelLoad(this)) {
  connect(minutesLoad_, &CPanelLoad::finished, this, [this] { this->host()->update(); });
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this, &CPTDynPanel::onModuleMessage);
  endpoint().subscribe(QByteArrayLiteral("Global"), QByteArrayLiteral("SelfIndexModified"));
  endpoint().subscribe(QByteArrayLiteral("Global"), QByteArrayLiteral("SelfIndexStored"));
  endpoint().subscribe(QByteArrayLiteral("Global"), QByteArrayLiteral("SelfIndexChanged"));
  if (!messageGroup().isEmpty() && !outerGroup().isEmpty())
    endpoint().subscribe(messageGroup(), outerGroup());
  // A day of 240 minutes is assumed until onMarketInit takes the real count from the market.
  firstItem = 0;
  lastItem = 239;
  visibleCount = 240;
  itemCount = 240;
  regionCount = 1;
  period = PERIOD_TIMESHARE;
  topMargin = 22;
  leftAxisWidth = leftAxis;
  rightAxisWidth = rightAxis;
  comm_ = communicator();
  if (CQuoteComm* comm = comm_.data()) {
    connect(comm, &CQuoteComm::connected, this, &CPTDynPanel::onConnected);
    connect(comm, &CQuoteComm::complete, this, &CPTDynPanel::onMarketInit);
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTDynPanel::quoteChanged);
  }
  if (CChartDataCache* cache = context().ChartCache())
    connect(cache, &CChartDataCache::dataCached, this,
            static_cast<void (CPTDynPanel::*)(short, QString, Period, int)>(&CPTDynPanel::dataChanged));
}

CPTDynPanel::~CPTDynPanel() {
  // Stops signals from the quote service before the members go, then gives back the subscription
  // changeStock took. The bars exist only in style 2; deleting a null pointer does nothing.
  if (CQuoteComm* comm = comm_.data()) {
    disconnect(comm, nullptr, this, nullptr);
    if (stock_.setcode >= 0 && stock_.nkey != 0)
      comm->PushUnSubscribe(this, stock_.nkey);
  }
  delete infoWindow.data();
  delete periodBar;
  delete indicatorBar;
  delete repaintTimer;
}

bool CPTDynPanel::create() {
  if (panelStyle() == 2) {
    auto* days = new CSwitchEx(context(), host(), Qt::Horizontal, QMargins());
    days->setObjectName(QStringLiteral("switchPeriod"));
    days->changeMode(CSwitchEx::ModeButton);
    auto* groups = new CSwitchEx(context(), host(), Qt::Horizontal, QMargins());
    groups->changeMode(CSwitchEx::ModeButton);
    periodBar = days;
    indicatorBar = groups;
    InitSwitch();
    days->show();
    groups->show();
  }
  repaintTimer = new QTimer;
  repaintTimer->setSingleShot(true);
  connect(repaintTimer, &QTimer::timeout, this, &CPTDynPanel::OnCalCandPaint);
  if (CQuoteComm* comm = communicator())
    connect(comm, &CQuoteComm::zxgChanged, this, &CPTDynPanel::zxgChanged);
  createInfoWindow();
  regionCount = 1;
  if (CChartSelfIndexObject* price = AddObjectByIndex(OBJECT_TYPE(kPriceObject), -1, nullptr))
    appendObject(0, price);
  CalcSize();  // the host may not resize after a swap
  InitRegion();
  return true;
}

// The information window is a dialog of another subsystem, made by class
// name from the context's dialog registry.
void CPTDynPanel::createInfoWindow() {
  for (const QMetaObject* meta : COrvexGlobal::layoutDialogClasses()) {
    if (qstrcmp(meta->className(), "Orvex::CZstInfoDlg") != 0 && qstrcmp(meta->className(), "CZstInfoDlg") != 0)
      continue;
    QObject* made = meta->newInstance(Q_ARG(QWidget*, host()));
    // newInstance gives null when no invokable constructor matches. An object that is not a widget
    // is deleted, and both cases end in the warning below.
    infoWindow = qobject_cast<QWidget*>(made);
    if (!infoWindow) {
      delete made;
      break;
    }
    infoWindow->setGeometry(int(leftAxis), 20, 180, 178);
    infoWindow->hide();
    return;
  }
  qWarning("intraday chart: no information window registered (CZstInfoDlg)");
}

bool CPTDynPanel::isPanelMultiSmall() const { return panelStyle() == 1 || panelStyle() == 6; }

void CPTDynPanel::InitRegion() {
  const double w = width(), h = height();
  chartTop = 22 + (panelStyle() == 6 ? 28 : 0);
  plotLeft = leftAxis;
  chartBottom = std::max(chartTop, h - timeAxis);
  plotRight = std::max(70.0, w - rightAxis);
  const double span = chartBottom - chartTop;
  const bool noVolume = market_ == 10;
  // With chartTop 22 and a span of 300, two regions put price down to 172, volume to 247 and the
  // indicator to 322; one region puts price to 222 and volume to 322. Market 10 gets no volume
  // strip: its height is 0, DrawIt then draws no bars, and an indicator starts right below the
  // price.
  if (regionCount >= 2) {
    priceBottom = chartTop + 0.5 * span;
    volumeBottom = noVolume ? priceBottom : priceBottom + 0.25 * span;
    indicatorTop = volumeBottom;
  } else {
    priceBottom = chartTop + 2.0 / 3.0 * span;
    volumeBottom = noVolume ? priceBottom : chartBottom;
    indicatorTop = chartBottom;
  }
  OrvexSkin::CSkinImplement* skin = context().skin();
  const bool infoLine = skin && skin->DynamicShowPriceInfo();
  // Leaves 22 pixels under the curve for the skin's information line; priceBottom itself stays
  // put, so the volume area does not move.
  pricePlotBottom = priceBottom - (infoLine ? 22 : 0);
  priceMiddle = chartTop + 0.5 * (pricePlotBottom - chartTop);
  // One row per whole 50 pixels, or 30 in style 1: a height of 200 gives 4 or 6. At least one row
  // remains in a flat panel.
  priceRows = std::max(1, int((pricePlotBottom - chartTop) / (panelStyle() == 1 ? 30 : 50)));
  volumeRows = std::max(1, int((volumeBottom - priceBottom) / 24));
  indicatorRows = std::max(1, int((chartBottom - indicatorTop) / 24));
  regions[0].rect = QRectF(0, chartTop, w, pricePlotBottom - chartTop);
  regions[0].plotRect = QRectF(plotLeft, chartTop, plotRight - plotLeft, pricePlotBottom - chartTop);
  if (regionCount >= 2) {
    regions[1].rect = QRectF(0, indicatorTop, w, chartBottom - indicatorTop);
    regions[1].plotRect = QRectF(plotLeft, indicatorTop + 22, plotRight - plotLeft, chartBottom - indicatorTop - 22);
    closeButton = QRectF(plotRight - 15, indicatorTop, 15, 15);
  } else {
    // An empty rectangle is what tells DrawIt to draw no button.
    closeButton = QRectF();
  }
}

void CPTDynPanel::CalcSize() {
  QWidget* h = host();
  const int hw = h->width(), hh = h->height();
  if (periodBar)
    periodBar->setGeometry(QRect(QPoint(0, 0), QPoint(hw - 1, 19)));
  if (indicatorBar)
    indicatorBar->setGeometry(QRect(QPoint(0, hh - 20), QPoint(int(width()) - 1, hh - 1)));
  // Each bar takes 20 pixels: a host 400 high with both leaves the panel 360, starting at 20. The
  // corners above are inclusive, hence 19 and the - 1 terms.
  const int bars = (periodBar ? 1 : 0) + (indicatorBar ? 1 : 0);
  setRect(0, periodBar ? 20 : 0, hw, std::max(0, hh - 20 * bars));
}

void CPTDynPanel::resizeEvent(QResizeEvent* event) {
  CBaseChartPanel::resizeEvent(event);
  CalcSize();
  needRatio = true;
  needLayout = true;
  InitRegion();
  CalcIt();
}

void CPTDynPanel::onModuleMessage(QByteArray topic, QByteArray message) {
  bool ok = false;
  const QJsonObject json = jsonObject(message, ok);
  if (!ok)
    return;
  const auto stockOf = [&] {
    tagCodeWithMultiNames s;
    ParseStock(context(), json.value(QStringLiteral("stock")).toObject(), s);
    return s;
  };
  if (topic == "SelfIndexChanged") {
    if (panelStyle() != 2)
      return;
    ISelfFace* face = context().SelfFace();
    const QByteArray key = toGBK(json.value(QStringLiteral("key")).toString());
    if (SelfIndex* f = face ? face->GetIt(short(json.value(QStringLiteral("set")).toInt(0)), key.constData()) : nullptr)
      setPanelAttributeValue(kAttrFormula, f);
    return;
  }
  if (topic == "SelfIndexModified" || topic == "SelfIndexStored") {
    followFormulaStore(short(json.value(QStringLiteral("set")).toInt(0)),
                       toGBK(json.value(QStringLiteral("key")).toString()));
    return;
  }
  const bool changed = json.value(QStringLiteral("cmd")).toString() == QLatin1String("StockChanged");
  // The inner group accepts a stock only from senders named in the host's __event__ property; the
  // outer group has no such filter. Returning here keeps a message from being handled twice when
  // both groups share a name.
  if (!innerGroup().isEmpty() && topic == innerGroup()) {
    const QStringList senders = host()->property("__event__").toStringList();
    if (changed && senders.contains(json.value(QStringLiteral("sender")).toString(), Qt::CaseSensitive))
      setPanelAttributeValue(kAttrStock, stockOf());
    return;
  }
  if (!outerGroup().isEmpty() && topic == outerGroup() && changed)
    setPanelAttributeValue(kAttrStock, stockOf());
}

void CPTDynPanel::onConnected() {
  // ProcessUpdate ignores pushes until this is set again, as quoteChanged does when a quote for
  // this stock arrives.
  answersExpected = false;
  ReadData(nullptr);
  OnCalCandPaint();
}

void CPTDynPanel::onMarketInit(bool) {
  minutes.clear();
  minutesReceived = false;
  parkedLead.clear();
  xPositions.clear();
  itemX.clear();
  auction.clear();
  auctionEx.clear();
  loadedMinutes = 0;
  cursorItem = 0;
  leadLine = false;
  infoShown = infoDrawn = false;
  wholeDayAxis = true;
  selection = false;
  // The lookups below use the stock's details, so these are refreshed first.
  fillStockData(stock_);
  CQuoteComm* comm = communicator();
  // Held at 1 or more, because the last item and later day offsets are computed from it.
  minutesPerDay = comm ? std::max(1, comm->GetMinuteCountByMarket(stock_, PERIOD_TIMESHARE)) : 240;
  totalItems = minutesPerDay;
  RejustAllObject(totalItems);
  marketClosed_ = !(comm && comm->IsMarketOpend(market_));
  sectionCount = 1;
  answersExpected = false;
  firstItem = 0;
  lastItem = minutesPerDay - 1;
  visibleCount = itemCount = minutesPerDay;
  selectedObject = nullptr;
  selfLineIndex = -1;
  indicatorMax = indicatorMin = 0;
  workBuffer.assign(kWorkBufferSize, 0);
  std::memset(axisSections, 0, sizeof axisSections);
  multiDay = false;
  previousDays = 0;
  std::fill(dayMinutes.begin(), dayMinutes.end(), MinuteData{});
  ReadData(nullptr);
  OnCalCandPaint();
}

void CPTDynPanel::quoteChanged(QByteArray quotes) {
  if (showDate_ != 0)
    return;
  const int size = int(sizeof(CurrStockDataEx));
  // The bytes are packed records; a cut-off one at the end is ignored. Reading the key relies on
  // nkey being the structure's first member, and memcpy avoids an unaligned access.
  for (int at = 0; at + size <= quotes.size(); at += size) {
    int64_t key = 0;
    std::memcpy(&key, quotes.constData() + at, sizeof key);
    if (key != stock_.nkey)
      continue;
    if (minutesLoad_->isFailed()) {
      OnReadData();  // the next snapshot tries a failed load again
      return;
    }
    answersExpected = true;
    ProcessUpdate();
  }
}

void CPTDynPanel::dataChanged(short setcode, QString code, Period p, int flag) {
  if (flag != 0 || setcode != stock_.setcode || code != QString::fromLatin1(codeOf(stock_)) || p != PERIOD_MIN1)
    return;
  ProcessUpdate();
  FillRegionData();
}

void CPTDynPanel::zxgChanged(int, QVector<int64_t> keys) {
  if (!periodBar || !keys.contains(stock_.nkey))
    return;
  refreshWatchItem();
  host()->update();
}

void CPTDynPanel::setPanelAttributeValue(PanelAttibute id, bool value) {
  if (id != kAttrSwitch)
    return;
  // The chart-marks flag, which both charts hand on when they swap.
  chartMarksEnabled = value;
  InitSwitch();
}

void CPTDynPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  switch (id) {
    case kAttrDate: {
      showDate_ = value;
      host()->setFocusPolicy(Qt::NoFocus);
      // A copy is needed because the call replaces stock_ while still reading its argument. A
      // non-zero date gets past changeStock's same-stock exit, so the same stock is loaded again.
      const tagCodeWithMultiNames again = stock_;
      setPanelAttributeValue(kAttrStock, again);
      break;
    }
    case kAttrDays:
      OnManyDayZST(value);
      break;
    case kAttrSelection:
      selection = value != 0;
      break;
    default:
      break;
  }
}

void CPTDynPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id == kAttrStock)
    changeStock(value);
}

void CPTDynPanel::setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& value) {
  if (id != kAttrOverlays)
    return;
  if (value.isEmpty())
    OnUnoverlap();
  else
    OnOverlap(value);
}

void CPTDynPanel::setPanelAttributeValue(PanelAttibute id, SelfIndex* value) {
  if (id != kAttrFormula || !value)
    return;
  ISelfFace* face = context().SelfFace();
  if (!face)
    return;
  const int index = face->GetIndexNo(value->nset, value->code);
  // Formula set 2 or bit 0 of ndrawmode sends a formula to the price region. In another set a draw
  // mode of 3 goes there too, while 4 goes to the second region.
  const bool main = value->nset == 2 || (value->ndrawmode & 1);
  const int region = main ? 0 : 1;
  if (region == 1 && regionCount == 1) {
    regionCount = 2;
    indicatorOpened = true;
    // The second region needs its rectangles before a formula is put into it.
    InitRegion();
  }
  ChangGS(region, index, OBJECT_TYPE(value->nset), true);
}

void CPTDynPanel::changeStock(const tagCodeWithMultiNames& stock) {
  if (stock.nkey == stock_.nkey && showDate_ == 0)
    return;
  CQuoteComm* comm = communicator();
  const bool overlaid = std::any_of(overlays.begin(), overlays.end(),
                                    [this](const tagCodeWithMultiNames& o) { return o.nkey == stock_.nkey; });
  // Must run while stock_ still names the old stock. The subscription is kept when that stock is
  // also an overlay, since the overlay still needs its quotes.
  if (comm && stock_.setcode >= 0 && stock_.nkey != 0 && !overlaid)
    comm->PushUnSubscribe(this, stock_.nkey);
  CleanupAnalyCache();
  fillStockData(stock);
  if (comm) {
    comm->GetStockOpenClose(stock_, sections);
    minutesPerDay = std::max(1, comm->GetMinuteCountByMarket(stock_, PERIOD_TIMESHARE));
  }
  totalItems = minutesPerDay;
  if (multiDay && !hasManyDayZst(stock_))
    multiDay = false;
  // Four earlier days of 240 minutes give 960 + 240 = 1200 items.
  if (multiDay)
    totalItems += previousDays * minutesPerDay;
  if (panelStyle() == 2) {
    CDGTLPanel::m_pKLine = false;
    InitSwitch();
  } else if (indicatorOpened) {
    InitSwitch();
  }
  marketClosed_ = !(comm && comm->IsMarketOpend(market_));
  minutes.clear();
  // Cleared before the new request, so a push for the new stock cannot be drawn over the old one's
  // minutes.
  minutesReceived = false;
  xPositions.clear();
  itemX.clear();
  CheckLeadLine();
  CalcSize();
  RejustAllObject(totalItems);
  CacheStockAnalyData();
  OnReadData();
  if (comm && stock_.setcode >= 0)
    comm->PushSubscribe(this, stock_.nkey);
  // Several days or an index leave no auction strip; otherwise the old entries are dropped before
  // today's are requested, or those of two stocks would mix.
  if (multiDay || isIndex_) {
    auctionView = false;
  } else if (auctionView && comm && showsToday()) {
    auctionEx.clear();
    if (CQuoteRequest* r = comm->GetAuctionDataEx(stock_))
      send(r);
  }
}

void CPTDynPanel::OnCalCandPaint() {
  CalcIt();
  CalcAllGS();
  CalcIt();
  host()->update();
}

void CPTDynPanel::ProcessUpdate() {
  CQuoteComm* comm = communicator();
  if (!comm || !comm->IsMarketOpend(market_) || !answersExpected || !minutesReceived || showDate_ != 0)
    return;
  CurrStockDataEx snapshot{};
  if (!comm->GetCurrStockDataEx(stock_.nkey, snapshot))
    return;
  int minute = 0;
  if (IsStockClosed(snapshot)) {
    // When the snapshot counts as closed, the server clock gives the minute instead of the quote
    // time: 9:45 is 585.
    const QTime t = QDateTime::fromSecsSinceEpoch(comm->GetServerTime()).time();
    minute = t.hour() * 60 + t.minute();
  } else {
    minute = GetMinutesFromQuoteTime(snapshot.quoteTime);
  }
  // The lookup gives an index and the chart needs a count: index 14 means 15 minutes loaded. The
  // result is held between 0 and the day's length, and 0 makes DTWH_currMinute stop early.
  const int index = comm->GetMinuteIdxByMarket(stock_, PERIOD_TIMESHARE, short(minute)) + 1;
  loadedMinutes = std::min(std::max(index, 0), minutesPerDay);
  OnlyfillStockData();
  DTWH_currMinute(snapshot);
  visibleCount = loadedMinutes + (multiDay ? minutesPerDay * previousDays : 0);
  if (snapshotUpdated_)
    startRepaint();
  host()->update();
}

void CPTDynPanel::timerEvent(QTimerEvent*) { OnReadData(); }

void CPTDynPanel::CheckLeadLine() {
  leadLine = false;
  if (!isIndex_)
    return;
  const QByteArray code = codeOf(stock_).left(32);
  for (const char* c : m_LxZsCode)
    if (code == c)
      leadLine = true;
}

void CPTDynPanel::OnActivate() {
  if (infoWindow && infoWindow->isVisible() && !isPanelMultiSmall()) {
    infoShown = false;
    infoWindow->hide();
  }
}

void CPTDynPanel::startRepaint() {
  // Starting a running timer restarts it, so a burst of pushes leads to one recalculation,
  // kRepaintDelayMs after the last.
  if (repaintTimer)
    repaintTimer->start(int(kRepaintDelayMs));
}

bool CPTDynPanel::showsToday() const {
  if (showDate_ == 0)
    return true;
  CQuoteComm* comm = communicator();
  // A chosen date that is the market's current one counts as today; without a quote service it
  // does not.
  return comm && comm->GetMarketOpenDate(market_) == showDate_;
}

QByteArray CPTDynPanel::codeOf(const tagCode& stock) {
  // The bounded length copes with a code that fills its field without a terminating zero.
  return QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

// Earlier days count in full: 2 days of 240 with 30 minutes today give 510.
int CPTDynPanel::shownMinutes() const { return loadedMinutes + (multiDay ? minutesPerDay * previousDays : 0); }

}  // namespace Orvex
