// The K-line chart's construction, layouts by panel style, switch bars and
// destruction.
#include "quote/kline/pt_chart.h"

#include <QDebug>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "quote/chart/chart_data_cache.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/draw_trade_dlg.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

// Initialising this constant calls SetPanelMaker at static initialisation, which ties panel kind 8
// to this class. Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(8, &MakePanel<CPTChart>);

// Starting height shares, region 0 twice as tall as each other one. The layouts made in create
// overwrite them for the regions they use.
constexpr double kFirstRatio = 0.125;
constexpr double kOtherRatio = 0.0625;

}  // namespace

CPTChart::CPTChart(COrvexWidget* host) : CBaseChartPanel(host) {
  connect(&endpoint(), &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray body) { onModuleMessage(topic, body); });
  endpoint().subscribe("Global", "SelfIndexModified");
  endpoint().subscribe("Global", "SelfIndexStored");
  endpoint().subscribe("Global", "SelfIndexChanged");

  ratios[0] = kFirstRatio;
  for (int i = 1; i < kMaxRegions; ++i)
    ratios[i] = kOtherRatio;
  axisMode = 3;
  itemCount = firstItem = lastItem = 0;
  selectedRegion = 0;
  mouseCross = keyboardCross = false;
  leftAxisWidth = 0;
  needLayout = needRatio = true;
  for (ChartRegion& r : regions)
    clearRegion(r);
  snapshot_ = CurrStockDataEx{};
  wantedCount = context().ShowNum();

  replayTimer = new QTimer(this);
  connect(replayTimer, &QTimer::timeout, this, &CPTChart::onReplayTick);
  recalcTimer = new QTimer(this);
  recalcTimer->setSingleShot(true);
  connect(recalcTimer, &QTimer::timeout, this, &CPTChart::recalcTick);

  // Without a communicator or a cache the chart is still constructed; it just gets no signals from
  // them.
  if (CQuoteComm* comm = communicator()) {
    // The signal's bool is dropped, so onMarketInit runs whatever the value is.
    connect(comm, &CQuoteComm::complete, this, [this](bool) { onMarketInit(); });
    connect(comm, &CQuoteComm::quoteChanged, this, &CPTChart::quoteChanged);
  }
  if (CChartDataCache* cache = context().ChartCache())
    connect(cache, &CChartDataCache::dataCached, this, &CPTChart::dataChanged);
  if (CQuoteComm* comm = communicator())
    connect(comm, &CQuoteComm::zxgChanged, this, &CPTChart::zxgChanged);
  connect(this, &CBaseChartPanel::SetAxis, this, [this](int kind, QActionGroup*, int) { OnSetAxis(kind); });
}

// The info window and the switch bars are children of the host, so Qt would not delete them
// together with the chart. They are deleted here and their pointers cleared.
CPTChart::~CPTChart() {
  delete replayTimer;
  replayTimer = nullptr;
  delete recalcTimer;
  recalcTimer = nullptr;
  delete tradeTimer;
  tradeTimer = nullptr;
  tradeButtonsShown = true;
  OnShowTrade();
  // Taken by reference to the pointer, so that the null lands in the array and not in a copy.
  for (QPushButton*& b : tradeButtons) {
    delete b;
    b = nullptr;
  }
  deleteLineWidgets();
  // The windows hidden by an enlargement own objects too.
  restoreWindows(false);
  DelObject();
  for (ChartRegion& r : regions)
    r.objectCount = 0;
  delete infoDlg;
  infoDlg = nullptr;
  delete drawTradeDlg;
  drawTradeDlg = nullptr;
  // These items were handed out by periodBar, so the pointers to them are dropped before the bar
  // is deleted.
  watchListItem = nullptr;
  exRightsItem = nullptr;
  periodItems.clear();
  delete indicatorBar;
  indicatorBar = nullptr;
  delete periodBar;
  periodBar = nullptr;
  barTable.clear();
}

// Makes the bars and the info window first, then the objects of the panel style, and runs CalcSize
// last, when regions, ratios and overlays are in place. It returns true in every case.
bool CPTChart::create() {
  CreateToolbar();
  CreateButton();
  if (panelStyle() == 2) {
    periodBar = new CSwitchEx(context(), host(), Qt::Horizontal, QMargins());
    periodBar->changeMode(CSwitchEx::ModeButton);
    indicatorBar = new CSwitchEx(context(), host(), Qt::Horizontal, QMargins());
    indicatorBar->changeMode(CSwitchEx::ModeButton);
    InitSwitch();
  }
  infoDlg = new CFxtInfoDlg(host());
  infoDlg->setGeometry(int(leftAxisWidth), 40, CFxtInfoDlg::kWidth, CFxtInfoDlg::kHeight);
  infoDlg->hide();
  switch (panelStyle()) {
    case 3:
      CreateNormalChart();
      break;
    case 4:
      CreateSimpleChart();
      break;
    case 5:
      CreateSpecialChart();
      break;
    // Unlike styles 3 and 4 this layout also sets the axis mode, and it leaves windowCount as it
    // was.
    case 6: {
      wantedCount = context().ShowNum();
      clearZoomRecords();
      visibleCount = 0;
      regionCount = 2;
      ratios[0] = 0.6;
      ratios[1] = 0.4;
      axisMode = 0;
      appendObject(0, AddObjectByIndex(OBJECT_TYPE(kKindPrice), -1, nullptr));
      appendObject(0, layoutObject(AddObjectByName(OBJECT_TYPE(0), "MA", nullptr)));
      appendObject(1, layoutObject(AddObjectByName(OBJECT_TYPE(0), "VOL", nullptr)));
      break;
    }
    default:
      buildMarketLayout();
      break;
  }
  // Selects the bottom window: with two regions that is index 1. The max keeps the index at 0 when
  // there is no region.
  selectedRegion = secondSelectedRegion = int16_t(std::max(0, regionCount - 1));
  // Without bars this gives 0 instead of -1; with 240 bars it gives 239.
  lastItem = std::max(itemCount, 1) - 1;
  const int style = panelStyle();
  // These styles have a fixed layout, so their window count is simply the region count, and they
  // take no overlaid stocks.
  if (style == 3 || style == 4 || style == 5) {
    windowCount = regionCount;
  } else {
    addOverlayObjects();
  }
  CalcSize();
  return true;
}

// Styles 3 and 4 share one layout.
bool CPTChart::CreateNormalChart() { return CreateSimpleChart(); }

bool CPTChart::CreateSimpleChart() {
  wantedCount = context().ShowNum();
  clearZoomRecords();
  visibleCount = 0;
  regionCount = 2;
  ratios[0] = 2.0 / 3.0;
  ratios[1] = 1.0 / 3.0;
  appendObject(0, AddObjectByIndex(OBJECT_TYPE(kKindPrice), -1, nullptr));
  appendObject(0, layoutObject(AddObjectByName(OBJECT_TYPE(0), "MA", nullptr)));
  appendObject(1, layoutObject(AddObjectByName(OBJECT_TYPE(0), "VOL", nullptr)));
  return true;
}

// The view kind chooses which configured bar count applies. The single region takes the whole
// height.
bool CPTChart::CreateSpecialChart() {
  wantedCount = specialViewKind == 1 ? context().SkMatchNum() : context().SkShowNum();
  clearZoomRecords();
  visibleCount = 0;
  regionCount = 1;
  ratios[0] = 1.0;
  appendObject(0, AddObjectByIndex(OBJECT_TYPE(kKindPrice), -1, nullptr));
  return true;
}

// Takes over the object passed in. One without a formula is released with deleteObject and
// deleted, so callers must go on with the returned pointer only. That pointer can be null when
// "KDJ" cannot be made either.
IChartObject* CPTChart::layoutObject(CChartSelfIndexObject* made) {
  if (made && made->selfindex())
    return made;
  if (made) {
    made->deleteObject();
    delete made;
  }
  return AddObjectByName(OBJECT_TYPE(0), "KDJ", nullptr);
}

void CPTChart::buildMarketLayout() {
  const int m = BigIndexofSetCode(stock_.setcode);
  wantedCount = context().ShowNum();
  clearZoomRecords();
  visibleCount = 0;
  // A configured count outside 1..12 would lay out no window or too many.
  const int n = std::clamp(context().zbWinNum(m), 1, kMaxWindows);
  regionCount = int16_t(n);
  // The main window counts as two shares and each other window as one, so the heights add up to 1.
  // With n = 4, region 0 gets 2/5 and the three others 1/5 each; with n = 1 it gets 2/2, the whole
  // height.
  ratios[0] = 2.0 / (n + 1);
  if (n > 1) {
    for (int i = 1; i < n; ++i)
      ratios[i] = 1.0 / (n + 1);
  }
  windowCount = n;

  appendObject(0, AddObjectByIndex(OBJECT_TYPE(kKindPrice), -1, nullptr));
  const IndicatorEntry main = context().zbMain(m);
  if (!main.name.isEmpty()) {
    // The converted name needs a named variable because constData points into it and must stay
    // valid during the call.
    const QByteArray gbk = toGBK(main.name);
    if (CChartSelfIndexObject* o = AddObjectByName(OBJECT_TYPE(main.set), gbk.constData(), nullptr))
      appendObject(0, o);
  }
  // The objects are appended in this order; a kind for which none is made is skipped.
  for (const int kind : {31, 33, 32}) {
    if (CChartSelfIndexObject* o = AddObjectByIndex(OBJECT_TYPE(kind), 0, nullptr))
      appendObject(0, o);
  }
  if (!context().systemIndex().isEmpty()) {
    const QByteArray gbk = toGBK(context().systemIndex());
    CChartSelfIndexObject* o = AddObjectByName(OBJECT_TYPE(3), gbk.constData(), nullptr);
    // The flag goes up only when the object was both made and accepted by region 0.
    if (o && appendObject(0, o))
      colourKOn = true;
  }
  // Region 0 is the main window, so region i takes entry i - 1: region 1 shows entry 0. An entry
  // whose formula cannot be made falls back to "KDJ" through layoutObject.
  for (int i = 1; i < n; ++i) {
    const IndicatorEntry entry = context().zbFav(m, i - 1);
    const QByteArray gbk = toGBK(entry.name);
    CChartSelfIndexObject* made =
        i == 1 ? AddObjectNameCode(OBJECT_TYPE(entry.set), gbk.constData(), nullptr, 0)
               : AddObjectByName(OBJECT_TYPE(entry.set), gbk.constData(), nullptr);
    if (IChartObject* o = layoutObject(made))
      appendObject(i, o);
  }
}

void CPTChart::addOverlayObjects() {
  int added = 0;
  // The index is held below the array size as well as the count, so a count above eight reads
  // nothing past the array.
  for (int i = 0; i < overlayCount && i < kMaxOverlays && added < kMaxOverlays; ++i) {
    const OverlayStock& s = overlays[i];
    // A market of -1 marks an empty slot. It is passed over without ending the loop: with three
    // slots and the middle one empty, the first and third are still added.
    if (s.market == -1)
      continue;
    // Raised for this one call and lowered straight after, so that objects made later are not
    // created under it.
    overlayNext = true;
    CChartSelfIndexObject* o =
        AddObjectNameCode(OBJECT_TYPE(kKindPrice), "STANDK", s.code, short(s.market));
    overlayNext = false;
    if (!o || !appendObject(0, o))
      continue;
    ++added;
    // The object needs its bars before it can be calculated, and its ratio comes after the
    // calculation. The ratio is skipped while the chart has no bars.
    o->readStockData(bars, adjustMode);
    CalcOne(o);
    if (itemCount > 0)
      CalcOneGSRatio(o, firstItem);
    hasOverlapedStock = true;
  }
}

// Closes the info window and the mouse cross before a tool starts. The window pointer is tested
// because it is null until create has run.
void CPTChart::OnDrawLineTools(int kind) {
  if (infoShown) {
    infoShown = false;
    mouseCross = false;
    if (infoDlg)
      infoDlg->hide();
  }
  SetSelfLine(unsigned(kind));
}

void CPTChart::OnMeterMsg(int) { OnDrawLineTools(kMeasureTool); }

void CPTChart::InitSwitch() {
  // The two bars are made as a pair in create, so this test stands for both; periodBar is used
  // below without a test of its own.
  if (!indicatorBar)
    return;
  CConfig& config = context().config();
  indicatorBar->ClearAll();
  for (const QString& title : config.getAllSpecialZBTitle()) {
    if (config.getSpecialZB(title).type == QByteArrayLiteral("special"))
      continue;
    // The title is captured by value because the loop variable is gone by the time the entry is
    // clicked.
    indicatorBar->AddNormalSwitch(title, [this, title] { ChangeToSpecialZB(title); }, false);
  }
  indicatorBar->AddNormalSwitch(QStringLiteral("另存模板"), [this] { OnCommandSaveZBZH(); }, true);
  indicatorBar->AddNormalSwitch(QStringLiteral("窗口组合▲"), [this] { OnMenuWindowZh(); }, true);

  // Both pointers refer to entries of the old bar content and are cleared before ClearAll.
  // exRightsItem stays null for a stock that gets no ex-rights entry.
  watchListItem = nullptr;
  exRightsItem = nullptr;
  periodBar->ClearAll();
  periodItems.clear();
  for (const ButtonInfo& b : config.getTimeTrendK()) {
    const int id = b.id;
    periodItems.insert(id, periodBar->AddNormalSwitch(b.title, [this, id] { OnSetPeriod(id); }, b.right));
  }
  for (const ButtonInfo& b : config.getCustomTrendK()) {
    const int id = b.id;
    // Both lists share one map keyed by id, and insert replaces an existing key, so a custom
    // period with an id already used becomes the entry found for it.
    periodItems.insert(id, periodBar->AddNormalSwitch(b.title, [this, id] { OnCustomPeriod(id); }, b.right));
  }
  // A period with no entry on the bar yields null here.
  periodBar->SetCurSel(periodItems.value(int(period), nullptr), false);

  periodBar->AddNormalSwitch(QStringLiteral("测量"), [this] { OnMeterMsg(0); }, true);
  periodBar->AddNormalSwitch(QStringLiteral("画线"), [this] { OnShowDrawLine(); }, true);
  const bool exRights = (stock_.setcode == 0 || stock_.setcode == 1) && !isIndex_ && !isBond_ && !isFund_;
  if (exRights) {
    exRightsItem = periodBar->AddNormalSwitch(QStringLiteral("前复权▼"), [this] { OnMenuTq(); }, true);
    SetTQSwitchLabel(adjustMode);
  }
  CQuoteComm* comm = communicator();
  // Without a communicator the stock counts as not listed, and the entry offers to add it.
  const bool inList = comm && comm->IsInZXG(stock_.nkey, -1);
  // The state is captured by value, so a click does what the label said when the entry was made.
  watchListItem = periodBar->AddNormalSwitch(inList ? QStringLiteral("-自选") : QStringLiteral("+自选"),
                                             [this, inList] { inList ? OnDelFromZxg() : OnAddZxg(); }, true);
  if (!isFutures_)
    periodBar->AddNormalSwitch(QStringLiteral("品种叠加▼"), [this] { OnMenuOverlap(); }, true);
  loadChartMarksMenu(periodBar);
}

// The size is worked out at once, while the flags leave regions and ratios marked for a fresh
// layout.
void CPTChart::resizeEvent(QResizeEvent* event) {
  CBaseChartPanel::resizeEvent(event);
  CalcSize();
  needLayout = needRatio = true;
}

// Each layout calls this right after setting wantedCount, so the zoom history starts empty with
// the new count.
void CPTChart::clearZoomRecords() {
  zoomInRecord.clear();
  zoomOutRecord.clear();
}

// The panel paints inside its host, so the host is asked to update; Qt merges several requests
// into one paint.
void CPTChart::repaint() {
  if (QWidget* h = host())
    h->update();
}

// Without a host this is false, as it is for every style other than 6.
bool CPTChart::embeddedHidden() const {
  const QWidget* h = host();
  return panelStyle() == 6 && h && !h->isVisible();
}

}  // namespace Orvex
