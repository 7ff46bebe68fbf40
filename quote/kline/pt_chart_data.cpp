// The K-line chart's data road: change of stock, cached bars, snapshots,
// market initialisation, the recalculation tick, module messages, panel
// attributes, the watch list and the containing-blocks command.
#include <QDebug>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "bus/endpoint.h"
#include "formula/compiler/selfface.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/draw_trade_dlg.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/pt_chart.h"
#include "quote/panels/grids/dgtl_panel.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"
#include "quote/services/context/block_changes.h"

namespace Orvex {

namespace {

constexpr uint32_t kMainChartFormula = 0x1;  // draw-mode bit: drawn over the price bars

// Compares at most the whole code field, so a code that fills its array without a closing zero is
// still read within bounds.
bool sameStock(const tagCode& a, const tagCode& b) {
  return a.setcode == b.setcode && std::strncmp(a.code, b.code, sizeof a.code) == 0;
}

// Stops at the first zero or at the end of the field. QByteArray adds its own closing zero, so
// constData() can go to calls that expect a C string.
QByteArray codeOf(const tagCode& stock) {
  return QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

}  // namespace

// Attributes.

void CPTChart::setPanelAttributeValue(PanelAttibute id, bool value) {
  if (id == 3009) {
    OnShowDrawLine();
  } else if (id == 3012) {
    chartMarksEnabled = value;
    InitSwitch();
  }
}

// Ids 4003 and 4024 ignore `value`; the first picks the measuring tool, the second only marks the
// layout stale and repaints. An id not listed changes nothing.
void CPTChart::setPanelAttributeValue(PanelAttibute id, int value) {
  switch (id) {
    case 4003:
      OnDrawLineTools(kMeasureTool);
      break;
    case 4004:
      OnSetPeriod(value);
      break;
    case 4005:
      OnTQ(value);
      break;
    case 4006:
      OnSelNum(value);
      break;
    case 4015:
      specialViewKind = value;
      break;
    case 4024:
      needLayout = true;
      repaint();
      break;
    default:
      break;
  }
}

void CPTChart::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id == 6001)
    changeStock(value);
}

void CPTChart::setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& value) {
  if (id != 6004)
    return;
  if (value.isEmpty())
    DelOverStk();
  else
    OverlapGP();
}

void CPTChart::setPanelAttributeValue(PanelAttibute id, SelfIndex* value) {
  if (id == 6005)
    showFormula(value);
}

// Finds the formula again in the store by set and code and hands ChangGS the index found, not the
// pointer received. A formula the store does not know leaves the chart as it is.
void CPTChart::showFormula(SelfIndex* formula) {
  ISelfFace* store = context().SelfFace();
  if (!formula || !store)
    return;
  // The extra zeroed byte closes the string even when the code fills its whole field.
  char code[sizeof formula->code + 1] = {};
  std::memcpy(code, formula->code, sizeof formula->code);
  const short set = short(formula->nset);
  const int index = store->GetIndexNo(set, code);
  if (index < 0)
    return;
  if ((uint32_t(formula->ndrawmode) & kMainChartFormula) != 0) {
    selectedBar = -1;
    // ChangGS takes a formula region 0 already shows off again.
    if (!mainWindowShows(OBJECT_TYPE(set), index))
      ChangGS(0, index, OBJECT_TYPE(set), true);
  } else {
    // With only the price region open, a second one is opened and selected first, so the formula
    // does not land on the bars. With two or more regions it goes to the selected one.
    if (regionCount < 2) {
      OnSelNum(2);
      selectedRegion = 1;
    }
    selectedBar = -1;
    ChangGS(selectedRegion, index, OBJECT_TYPE(set), true);
  }
  repaint();
}

// Change of stock.

void CPTChart::changeStock(const tagCodeWithMultiNames& stock) {
  // The same stock sent again ends here, which keeps zoom, cursor and loaded bars untouched.
  if (stock.nkey == stock_.nkey)
    return;
  // Has to be read before fillStockData replaces stock_; the new slot is compared with it further
  // down.
  const int oldSlot = BigIndexofSetCode(stock_.setcode);
  wantedCount = context().ShowNum();
  clearZoomRecords();
  // Tests the stock being left, not the new one.
  const bool valid = !sameStock(stock_, context().invalidStock());
  if (valid)
    CleanupAnalyCache();
  // Objects switched for the similar-K view go back to the standard bars while stock_ still names
  // the old stock. The test for type 0 must come before the casts, since static_cast checks
  // nothing at run time.
  if (similarKMode) {
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
      ChartRegion& r = regions[i];
      for (int j = 0; j < r.objectCount; ++j) {
        IChartObject* o = r.objects[j];
        if (o && o->type() == 0 && static_cast<CChartSelfIndexObject*>(o)->isStockObject())
          static_cast<CChartSelfIndexObject*>(o)->restoreToStandK();
      }
    }
    similarKMode = false;
  }
  // From here on stock_ is the new stock, and each later step reads it.
  fillStockData(stock);
  // The chart's own subscription (from a market initialisation) was the
  // old stock's; the cache subscribes what the chart now reads.
  if (CQuoteComm* comm = communicator())
    comm->PushUnSubscribeAll(this);
  // A change to the invalid stock stops once the old subscription is gone; no layout or bars are
  // prepared for it.
  if (sameStock(stock_, context().invalidStock()))
    return;
  // The cache may announce known bars while the stock is registered.
  cbMessage = 5;
  if (isFullChart())
    CDGTLPanel::m_pKLine = true;
  InitSwitch();

  const int m = BigIndexofSetCode(stock_.setcode);
  // Styles 3 and 4 force two regions and style 5 one. The full chart takes the count configured
  // for the market, but only when the market slot changes, so a count set by hand survives a
  // change of stock within one market.
  const int style = panelStyle();
  if (style == 3 || style == 4)
    OnSelNum(2);
  else if (style == 5)
    OnSelNum(1);
  else if (isFullChart() && m != oldSlot)
    OnSelNum(context().zbWinNum(m));

  // Slots whose main indicator has the same name count as alike, and the indicators on show then
  // stay.
  if (style != 3 && style != 5 && context().zbMain(m).name != context().zbMain(oldSlot).name)
    showMarketIndicators(m);

  // Reset comes first because it zeroes the counts and ranges that the following steps fill, and
  // reloads wantedCount, which the request length below uses. That length can grow here but not
  // shrink.
  Reset();
  ReadData(0);
  CacheStockAnalyData();
  requestLength = std::max(requestLength, wantedCount);
  UpdateCacheRequestLength();

  // The range must be set before ReadData(1), which uses firstItem and lastItem for its labels and
  // info box. When nothing is cached this is skipped, and the bars come in later through
  // dataChanged with kind 0.
  if (readCachedBars()) {
    lastItem = itemCount - 1;
    firstItem = std::max(0, itemCount - visibleCount);
    ReadData(1);
    ReCalcMinMaxValue();
  }
  recalcTick();
}

// Region 0 gets the slot's main indicator and region i its favourite i - 1, so region 2 takes
// favourite 1. A name the store does not know leaves that region as it was.
void CPTChart::showMarketIndicators(int slot) {
  ISelfFace* store = context().SelfFace();
  if (!store)
    return;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    const IndicatorEntry entry = i == 0 ? context().zbMain(slot) : context().zbFav(slot, i - 1);
    QByteArray name = toGBK(entry.name);
    const int index = store->GetIndexNo(short(entry.set), name.data());
    if (index >= 0)
      ChangGS(i, index, OBJECT_TYPE(entry.set), true);
  }
}

// Only the number of bars is kept here; the list itself is dropped on return. Without a cache the
// count becomes 0 and the result is false.
bool CPTChart::readCachedBars() {
  CChartDataCache* cache = context().ChartCache();
  std::vector<AnalyData> list;
  if (cache) {
    const QByteArray code = codeOf(stock_);
    if (customPeriodOn)
      cache->GetCacheData(stock_.setcode, code.constData(), customPeriod, adjustMode, list);
    else
      cache->GetCacheData(stock_.setcode, code.constData(), period, adjustMode, similarKMode, list);
  }
  itemCount = int(list.size());
  return itemCount > 0;
}

// Clears what is tied to the old bars: indices, x positions, zoom records, crosshair and
// selection. stock_ and cbMessage stay, and so does cursorItem, which ReadData(1) brings back into
// range.
void CPTChart::Reset() {
  infoShown = false;
  // Hidden also while the host is not on screen, or it would come back
  // with the host.
  if (infoDlg && !infoDlg->isHidden())
    infoDlg->hide();
  xPositions.clear();
  itemX.clear();
  visibleCount = 0;
  itemCount = 0;
  wantedCount = context().ShowNum();
  clearZoomRecords();
  firstItem = lastItem = 0;
  needLayout = true;
  periodKey = false;
  mouseCross = false;
  selectedBar = -1;
  intervalFirst = intervalLast = -1;
  for (int& s : selectionState)
    s = 0;
}

// Stage 0 prepares for a load, stage 1 rebuilds everything from the bars at hand. Both end by
// settling lastItem and marking the ratio stale.
void CPTChart::ReadData(int full) {
  if (full == 0) {
    CQuoteComm* comm = communicator();
    if (comm && comm->IsConnected())
      homeKeyCount = endKeyCount = 0;
  } else if (full == 1) {
    // Room for the bars plus the extra slots after them, where a negative setting counts as none:
    // 500 bars and 20 slots give 520. The objects and barTable must get the same size.
    const int size = itemCount + std::max(0, context().RecentNum());
    RejustAllObject(size);
    barTable.assign(size_t(size), 0);
    FillRegionData(true);
    // The 5 set by changeStock survives this rebuild; other values become 4.
    if (cbMessage != 5)
      cbMessage = 4;
    FillCbInfo(int(height()), lastItem);
    CalcAllGS();
    CalcAllRatio(true, true);
    if (lastItem > 0)
      FillInfoDlg(firstItem + cursorItem);
    // A cursor outside the visible bars moves to the last one: with 100 visible, 120 becomes 99.
    // With none visible it becomes 0.
    if (cursorItem < 0 || cursorItem > visibleCount - 1)
      cursorItem = std::max(visibleCount, 1) - 1;
    // The bounds test is needed because an empty chart still gives index 0 here.
    const int at = firstItem + cursorItem;
    if (bars && at >= 0 && at < itemCount)
      cursorBarTime = int(bars[at].time);
  }
  // Without a crosshair the chart follows the newest bar. The max keeps lastItem at 0, not -1,
  // when there are no bars.
  if (!mouseCross && !keyboardCross)
    lastItem = std::max(itemCount, 1) - 1;
  needRatio = true;
}

// Formulas are computed before the ratios, the order ReadData and ReCalcAll keep too. A hidden
// embedded chart skips the work.
void CPTChart::recalcTick() {
  if (embeddedHidden())
    return;
  CalcAllGS();
  CalcAllRatio(true, true);
  repaint();
}

// Without `full` the ratio is only marked stale and nothing is computed.
void CPTChart::ReCalcAll(bool full) {
  needRatio = true;
  if (full) {
    CalcAllGS();
    CalcAllRatio(true, false);
  }
}

// Kind 2 concerns every chart, kind 1 only the chart of the named stock, and kind 0 announces
// bars, for this stock or for one laid over it.
void CPTChart::dataChanged(short market, QString code, Period p, int kind) {
  const bool current = market == stock_.setcode && code == QString::fromLatin1(codeOf(stock_));
  if (kind == CChartDataCache::kLoadFailed) {
    if (current)
      repaint();
  } else if (kind == 2) {
    // Starting a running QTimer begins its delay again, so a burst of notices does not cause a
    // recalculation for each one.
    recalcTimer->start(kRecalcDelayMs);
    repaint();
  } else if (kind == 1) {
    if (current) {
      recalcTimer->start(kRecalcDelayMs);
      repaint();
    }
  } else if (kind == 0) {
    // With a custom period on, the period in the notice is not compared, so bars of any period
    // cause a reload.
    if (current && (p == period || customPeriodOn)) {
      readCachedBars();
      ReadData(1);
      recalcTimer->start(kRecalcDelayMs);
      CalcAllRatio(true, false);
      repaint();
    } else if (!current && hasOverlapedStock) {
      const QByteArray wanted = code.toLatin1();
      for (int i = 0; i < overlayCount && i < kMaxOverlays; ++i) {
        const OverlayStock& s = overlays[i];
        if (s.market != market || wanted != QByteArray(s.code, int(qstrnlen(s.code, sizeof s.code))))
          continue;
        ChartRegion& main = regions[0];
        // Starts at 1, so the region's first object is never taken for an overlay.
        for (int j = 1; j < main.objectCount; ++j) {
          IChartObject* o = main.objects[j];
          if (!o || o->type() != 0)
            continue;
          auto* f = static_cast<CChartSelfIndexObject*>(o);
          // Reads the object's stock as a tagCode, which holds only while that record begins with
          // the same fields.
          const auto* own = reinterpret_cast<const tagCode*>(f->stock());
          if (f->isOverlapObject() && own->setcode == market && codeOf(*own) == wanted) {
            f->readStockData(bars, adjustMode);
            break;
          }
        }
        CalcAllRatio(true, false);
        repaint();
        // The first overlay entry that matches ends the search.
        break;
      }
    }
  }
}

// The bytes are records laid end to end, and an incomplete last one is ignored: with records of
// 100 bytes, 250 bytes give two. The key must be the first field of the record; memcpy reads it
// without relying on alignment. While showDate_ is set, live quotes are dropped.
void CPTChart::quoteChanged(QByteArray records) {
  if (showDate_ != 0)
    return;
  constexpr int size = int(sizeof(CurrStockDataEx));
  for (int at = 0; at + size <= records.size(); at += size) {
    int64_t key = 0;
    std::memcpy(&key, records.constData() + at, sizeof key);
    if (key == stock_.nkey) {
      ProcessUpdate();
      repaint();
    }
  }
}

// UpdateData runs first so that the price used below comes from the refreshed snapshot.
void CPTChart::ProcessUpdate() {
  UpdateData();
  // The reference line follows this stock's last price.
  if (drawTradeDlg && snapshot_.nowPrice > 0) {
    // Both ends get the same price, which keeps the line level. A price of 0 or less does not
    // reach it.
    DRAWLINE* now = CDrawTradeDlg::GetNowLine(context().config().getAllDrawLineData());
    if (now && now->SetCode == stock_.setcode && qstrncmp(now->Code, stock_.code, sizeof now->Code) == 0)
      now->fPriceS = now->fPriceE = snapshot_.nowPrice;
  }
  repaint();
}

// Remembers the tick count before the refresh; if it is the same afterwards, nothing has been
// traded and the bars stay as they are.
void CPTChart::UpdateData() {
  const int ticks = snapshot_.tickCount;
  OnlyfillStockData();
  if (itemCount <= 0 || IsStockClosed(stock_, snapshot_) || snapshot_.tickCount == ticks)
    return;
  // The info box follows the newest bar when there is no crosshair or the cursor stands on that
  // bar, as with firstItem 400, cursorItem 99 and 500 bars. A cursor on an older bar is left
  // alone.
  if ((!mouseCross && !keyboardCross) || firstItem + cursorItem == itemCount - 1) {
    FillInfoDlg(itemCount - 1);
    if (bars && itemCount > 0)
      cursorBarTime = int(bars[itemCount - 1].time);
  }
  FillRegionData(false);
  recalcTimer->start(kRecalcDelayMs);
}

// Drops the subscription, the chart's state and the cache, in that order. Reset has set itemCount
// to 0, so ReadData(1) rebuilds an empty chart; bars return through dataChanged. Subscribing comes
// last, when the state is consistent again.
void CPTChart::onMarketInit() {
  CQuoteComm* comm = communicator();
  if (comm)
    comm->PushUnSubscribeAll(this);
  qDebug() << "CPTChart::onMarketInit" << sender();
  Reset();
  ReadData(0);
  if (CChartDataCache* cache = context().ChartCache())
    cache->ResetCache();
  ReadData(1);
  if (comm)
    comm->PushSubscribe(this, stock_.nkey);
}

void CPTChart::OnSetAxis(int kind) {
  if (kind < 0 || kind > 3)
    return;
  // Kind 1 is refused while the visible low, the visible high or the price region's bottom is
  // negative; the axis in use then stays.
  if (kind == 1 && (visibleLow < 0 || visibleHigh < 0 || regions[0].scaleBottom < 0))
    return;
  axisMode = kind;
  needRatio = true;
  repaint();
}

// Module messages.

void CPTChart::onModuleMessage(QByteArray topic, QByteArray body) {
  // Text that does not parse gives a document that is no object, so it is dropped before the topic
  // is looked at.
  const QJsonDocument document = QJsonDocument::fromJson(body);
  if (!document.isObject())
    return;
  const QJsonObject object = document.object();
  ISelfFace* store = context().SelfFace();
  if (topic == "SelfIndexChanged") {
    if (!isFullChart() || !store)
      return;
    // The store is searched by GBK bytes, while the message carries Unicode text.
    const QByteArray key = toGBK(object.value(QStringLiteral("key")).toString());
    if (SelfIndex* formula = store->GetIt(short(object.value(QStringLiteral("set")).toInt()), key.constData()))
      setPanelAttributeValue(PanelAttibute(6005), formula);
  } else if (topic == "SelfIndexModified" || topic == "SelfIndexStored") {
    // Every style: a user page's chart shows formulas as the full chart does.
    const std::vector<bool> showing = windowsShowing();
    // The windows' state was recorded above, before this call can empty one; closeWindowsLeftEmpty
    // needs it from before the change.
    followFormulaStore(short(object.value(QStringLiteral("set")).toInt()),
                       toGBK(object.value(QStringLiteral("key")).toString()));
    closeWindowsLeftEmpty(showing);
  } else if (!innerGroup().isEmpty() && topic == innerGroup()) {
    // Inner-group messages count only from senders listed in the host's "__event__" property. The
    // outer group has no such list and passes on only a change of stock.
    const QStringList listed = host()->property("__event__").toStringList();
    if (!listed.contains(object.value(QStringLiteral("sender")).toString()))
      return;
    const QString cmd = object.value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("StockChanged")) {
      tagCodeWithMultiNames stock;
      ParseStock(context(), object.value(QStringLiteral("stock")).toObject(), stock);
      setPanelAttributeValue(PanelAttibute(6001), stock);
    } else if (cmd == QLatin1String("SKMatchStockChanged")) {
      const int key = object.value(QStringLiteral("key")).toInt();
      if (key == 6007) {
        // The receiver gets a pointer to a local record, valid only during the call, so it must
        // copy what it keeps. The forecast below works the same way.
        SKMatchData match{};
        ParseSKMatchData(context(), object.value(QStringLiteral("value")).toObject(), match);
        setPanelAttributeValue(PanelAttibute(6007), &match);
      } else if (key == 6008) {
        SKForeData forecast{};
        ParseSKForeData(object.value(QStringLiteral("value")).toArray(), forecast);
        setPanelAttributeValue(PanelAttibute(6008), &forecast);
      }
    }
  } else if (!outerGroup().isEmpty() && topic == outerGroup()) {
    if (object.value(QStringLiteral("cmd")).toString() == QLatin1String("StockChanged")) {
      tagCodeWithMultiNames stock;
      ParseStock(context(), object.value(QStringLiteral("stock")).toObject(), stock);
      setPanelAttributeValue(PanelAttibute(6001), stock);
    }
  }
}

// Watch list and blocks.

void CPTChart::OnAddZxg() {
  // A stock already listed is not added again. The label is refreshed in either case, also without
  // a connection.
  CQuoteComm* comm = communicator();
  if (comm && !comm->IsInZXG(stock_.nkey, -1))
    addStocksToBlock(comm, &stock_, 1, -1, host());
  relabelWatchList();
}

void CPTChart::OnDelFromZxg() {
  CQuoteComm* comm = communicator();
  if (comm && comm->IsInZXG(stock_.nkey, -1))
    comm->DeleteZXG(stock_.nkey, kWatchListBlock);
  relabelWatchList();
}

void CPTChart::OnCommandADDZXG() {
  CQuoteComm* comm = communicator();
  if (comm && comm->IsInZXG(stock_.nkey, -1))
    OnDelFromZxg();
  else
    OnAddZxg();
  repaint();
}

void CPTChart::zxgChanged(int, QVector<int64_t> keys) {
  if (periodBar && keys.contains(stock_.nkey))
    relabelWatchList();
}

// Label and action change together, so a click does what the label says. Without a connection the
// stock counts as not listed.
void CPTChart::relabelWatchList() {
  if (periodBar && watchListItem) {
    CQuoteComm* comm = communicator();
    if (comm && comm->IsInZXG(stock_.nkey, -1)) {
      periodBar->SetItemLabel(watchListItem, QStringLiteral("-自选"));
      periodBar->SetItemAction(watchListItem, [this] { OnDelFromZxg(); });
    } else {
      periodBar->SetItemLabel(watchListItem, QStringLiteral("+自选"));
      periodBar->SetItemAction(watchListItem, [this] { OnAddZxg(); });
    }
  }
  repaint();
}

// Without a cache nothing counts as failed. The question is asked for the plain period, also when
// a custom one is on.
bool CPTChart::barsFailed() const {
  CChartDataCache* cache = context().ChartCache();
  return cache && cache->BarsFailed(stock_.setcode, codeOf(stock_).constData(), period);
}

}  // namespace Orvex
