// The chart panel base: construction, the objects of the regions and the
// per-item buffers. Scales: chart_scale.cpp; calculation and cache upkeep:
// chart_upkeep.cpp; the ruler: chart_y_rule.cpp.
#include "quote/chart/base_chart_panel.h"

#include <QDebug>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "bus/endpoint.h"
#include "formula/compiler/selfface.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

constexpr uint32_t kMainChartFormula = 0x1;  // draw-mode bit: drawn over the price bars

// The comparison stops at the array's size, so a code that fills the array without a terminator is
// still compared within bounds.
bool sameStock(const tagCode& a, const tagCode& b) {
  return a.setcode == b.setcode && std::strncmp(a.code, b.code, sizeof a.code) == 0;
}

// Code of the objects that carry one of their own (UTF-8); null for
// formulas.
const char* objectCode(int kind, int formulaIndex, bool overlay) {
  switch (kind) {
    case 31:
      return "GBBQ";
    case 32:
      return "THUNDER";
    case 33:
      return "GGBW";
    case CBaseChartPanel::kKindPrice:
      return overlay ? "OVERLAPK" : "STANDK";
    case CBaseChartPanel::kKindSpecial:
      // Indices 2 and 3 share one code, and 0 or an index above 6 falls to the default, so the
      // code alone does not identify the formula.
      switch (formulaIndex) {
        case 1:
          return "资金控制";
        case 2:
        case 3:
          return "评分压力";
        case 4:
          return "个股天气";
        case 5:
          return "主力雷达";
        case 6:
          return "主力操盘";
        default:
          return "资金动力";
      }
    default:
      return nullptr;
  }
}

bool isMainChartFormula(const SelfIndex* record) {
  return record && (uint32_t(record->ndrawmode) & kMainChartFormula) != 0;
}

}  // namespace

// The object pointers are overwritten, not deleted, so the objects must be deleted or listed
// elsewhere beforehand.
void clearRegion(ChartRegion& region) { region = ChartRegion{}; }

CBaseChartPanel::CBaseChartPanel(COrvexWidget* host) : CStockPanel(host), axis(this) {
  // objectCount and other plain members of ChartRegion have no initialiser; until this loop has
  // run their values are indeterminate.
  for (ChartRegion& r : regions)
    clearRegion(r);
  for (ChartRegion& r : savedRegions)
    clearRegion(r);
  expertInfo.reset();
  colourKInfo.reset();
  bindChartMarks();
}

CBaseChartPanel::~CBaseChartPanel() {
  // Has to precede clearRegion(), because the objects are found through regionCount and each
  // region's objectCount.
  CBaseChartPanel::DelObject();
  delete[] bars;
  bars = nullptr;
  if (CChartDataCache* cache = context().ChartCache())
    cache->Cleanup();
  for (ChartRegion& r : regions)
    clearRegion(r);
  delete[] points;
  points = nullptr;
}

bool CBaseChartPanel::isPanelAcceptInputEvent() const { return panelStyle() == 2; }

void CBaseChartPanel::SendJZZGMsg() {}

void CBaseChartPanel::InsertZB(int, OBJECT_TYPE, int) {}

int CBaseChartPanel::priceDecimals() const {
  if (hasStkInfo_)
    return stkInfo_.precise;
  return context().quoteLink().GetPrecise(stock_);
}

// With lastItem 99 and visibleCount 50 the first shown bar is 50; with lastItem 9 the result would
// be -40 and becomes 0.
int CBaseChartPanel::firstShownItem() const { return std::max(0, lastItem - visibleCount + 1); }

CChartSelfIndexObject* CBaseChartPanel::AddObjectByIndex(OBJECT_TYPE kind, int formulaIndex,
                                                         tagCodeWithMultiNames* stock) {
  tagCodeWithMultiNames chosen = stock_;
  // The invalid stock counts as no stock given, so the object then follows the panel's own stock.
  if (stock && !sameStock(*stock, context().invalidStock()))
    chosen = *stock;
  // Index -1 is accepted for the price kind alone, where it means plain price bars without a
  // formula.
  if (kind != kKindPrice && formulaIndex == -1)
    return nullptr;
  // The store spells codes in GBK.
  const char* code = objectCode(kind, formulaIndex, overlayNext);
  // Held in a named local so that the pointer passed to the constructor below stays valid for the
  // whole call.
  const QByteArray gbk = code ? toGBK(QString::fromUtf8(code)) : QByteArray();
  auto* object = new CChartSelfIndexObject(context(), axis, chosen, kind, formulaIndex, period,
                                           code ? gbk.constData() : nullptr);
  ISelfFace* store = context().SelfFace();
  const SelfIndex* record = store ? store->GetIndexInfo(short(kind), formulaIndex) : nullptr;
  // The panel's records point at the new object before it is in any region. A caller that fails to
  // place it must reset them, as appendObject() does.
  if (kind == 3) {
    colourKInfo.object = object;
    colourKOn = true;
    if (record) {
      colourKInfo.title = tr("五彩K线:%1\t%2").arg(fromGBK(record->code), fromGBK(record->name));
      context().systemIndex() = fromGBK(record->code);
    }
  } else if (kind == 2) {
    expertInfo.object = object;
    if (record)
      expertInfo.title = tr("交易系统:%1\t%2").arg(fromGBK(record->code), fromGBK(record->name));
  }
  return object;
}

CChartSelfIndexObject* CBaseChartPanel::AddObjectByName(OBJECT_TYPE kind, const char* formulaCode,
                                                        tagCodeWithMultiNames* stock) {
  const char* code = formulaCode ? formulaCode : "";
  if (kind == kKindPrice && strcasecmp(code, "STANDK") == 0)
    return AddObjectByIndex(kind, -1, stock);
  ISelfFace* store = context().SelfFace();
  if (store && store->GetIt(short(kind), code)) {
    // GetIndexNo() takes a writable buffer, hence the copy of the code.
    QByteArray name(code);
    const int index = store->GetIndexNo(short(kind), name.data());
    if (index >= 0)
      return AddObjectByIndex(kind, index, stock);
  }
  // An unknown code, or no formula store, ends in formula 0 of the same set.
  return AddObjectByIndex(kind, 0, stock);
}

CChartSelfIndexObject* CBaseChartPanel::AddObjectNameCode(OBJECT_TYPE kind, const char* formulaCode,
                                                          const char* stockCode, short setcode) {
  // Starting from the invalid stock makes an empty stockCode mean the panel's own stock, through
  // the test in AddObjectByIndex().
  tagCodeWithMultiNames stock = context().invalidStock();
  if (stockCode && *stockCode)
    context().quoteLink().GetStock(GetNKey(setcode, stockCode), stock);
  const char* code = formulaCode ? formulaCode : "";
  if (kind == kKindPrice && strcasecmp(code, "STANDK") == 0)
    return AddObjectByIndex(kind, -1, &stock);
  ISelfFace* store = context().SelfFace();
  if (store && store->GetIt(short(kind), code)) {
    QByteArray name(code);
    const int index = store->GetIndexNo(short(kind), name.data());
    if (index >= 0)
      return AddObjectByIndex(kind, index, &stock);
  }
  // Unlike AddObjectByName(), an unknown code here drops the requested kind and stock and yields
  // the volume formula on the panel's stock.
  return AddObjectByName(OBJECT_TYPE(0), "VOL", nullptr);
}

// Takes ownership of the object whether or not it fits, so a caller must not touch it after false.
// The region index is not checked here.
bool CBaseChartPanel::appendObject(int region, IChartObject* object) {
  ChartRegion& r = regions[region];
  if (r.objectCount >= ChartRegion::kMaxObjects) {
    qWarning() << "chart region" << region << "is full: object refused";
    // The object may be one AddObjectByIndex() has just recorded, so the records are cleared
    // before the delete leaves them dangling.
    if (auto* formula = dynamic_cast<CChartSelfIndexObject*>(object)) {
      if (expertInfo.object == formula)
        expertInfo.reset();
      if (colourKInfo.object == formula) {
        colourKInfo.reset();
        colourKOn = false;
      }
    }
    object->deleteObject();
    delete object;
    return false;
  }
  r.objects[r.objectCount++] = object;
  return true;
}

// Only edits the list; deleting the object is the caller's part. Removing position 1 from A, B, C
// leaves A, C, a null slot and a count of 2.
void CBaseChartPanel::removeEntry(ChartRegion& r, int position) {
  for (int k = position; k + 1 < r.objectCount; ++k)
    r.objects[k] = r.objects[k + 1];
  r.objects[r.objectCount - 1] = nullptr;
  --r.objectCount;
}

// Picks a region r and a slot p, makes room there, then creates the object. A main-chart formula
// goes to region 0 whatever region was asked for, after the drawable formulas there are removed;
// choosing the one already shown only removes it, except in the intraday period. Other drawn
// formulas replace the first drawable one of their window.
void CBaseChartPanel::ChangGS(int region, int formulaIndex, OBJECT_TYPE kind, bool calc) {
  if (formulaIndex < 0 || region < 0 || region >= kMaxRegions)
    return;
  ISelfFace* store = context().SelfFace();
  const SelfIndex* record = store ? store->GetIndexInfo(short(kind), formulaIndex) : nullptr;
  const bool mainFormula = isMainChartFormula(record);
  int r = region;
  int p = 0;
  if (isDrawFormular(short(kind))) {
    if (mainFormula) {
      ChartRegion& main = regions[0];
      for (int j = 0; j < main.objectCount;) {
        IChartObject* o = main.objects[j];
        // The cast is valid only for type 0, the formula objects; other objects, such as chart
        // marks, are passed over.
        auto* formula = o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
        if (!formula || !formula->isDrawableObject()) {
          ++j;
          continue;
        }
        if (formula->locateObject(kind, formulaIndex)) {
          if (period != kIntradayPeriod)
            RegionSubOne(0, formula);
          return;
        }
        // RegionSubOne() reports nothing, so the count tells whether the entry went. If it did,
        // the next entry has moved into j; if not, j must advance or the loop would never end.
        const int before = main.objectCount;
        RegionSubOne(0, formula);
        if (main.objectCount == before)
          ++j;  // refused: it stays
      }
      r = 0;
    } else if (r != 0 && zoomRegion != 0) {
      // While a region is zoomed, a window formula goes to the zoomed one. With no regions laid
      // out this gives -1, caught below.
      r = std::min(zoomRegion, regionCount - 1);
    }
    if (r < 0)
      return;
    ChartRegion& target = regions[r];
    p = target.objectCount;
    for (int j = 0; j < target.objectCount; ++j) {
      IChartObject* o = target.objects[j];
      auto* formula = o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
      if (!formula || !formula->isDrawableObject())
        continue;
      if (formula->locateObject(kind, formulaIndex))
        return;
      if (r > 0) {
        RegionSubOne(r, formula);
        p = j;
        break;
      }
    }
  } else if (r == 0) {
    // Would replace the main price object.
    qWarning() << "formula of set" << int(kind) << "refused for the price region";
    return;
  }
  ChartRegion& target = regions[r];
  if (p < target.objectCount && SubObject(target.objects[p])) {
    removeEntry(target, p);
    // The later entries have moved down, so writing at the old p would overwrite a neighbour. In a
    // region of three with p = 0, the new object takes slot 2.
    p = target.objectCount;
  }
  // Tested before the object is made, because creating a kind 2 or 3 object already changes
  // expertInfo or colourKInfo.
  if (p >= ChartRegion::kMaxObjects) {
    qWarning() << "chart region" << r << "is full: formula refused";
    return;
  }
  CChartSelfIndexObject* object = AddObjectByIndex(kind, formulaIndex, nullptr);
  if (!object)
    return;
  if (p < target.objectCount && target.objects[p]) {
    // The entry stays (its object was refused): the new one goes to the end.
    if (!appendObject(r, object))
      return;
  } else {
    target.objects[p] = object;
    if (p >= target.objectCount)
      target.objectCount = int16_t(p + 1);
  }
  if (period != kIntradayPeriod && record) {
    const int market = BigIndexofSetCode(stock_.setcode);
    const QString code = fromGBK(record->code);
    if (r == 0 && mainFormula) {
      context().zbMain(market) = IndicatorEntry{code, int(kind)};
    } else if (r > 0 && !mainFormula) {
      // Windows count from 1 and saved slots from 0: region 3 is stored in slot 2. When zoomed,
      // the window number from before the zoom is used, so the choice returns to its own window.
      const int w = zoomRegion != 0 ? zoomWindow : r;
      if (w >= 1 && w <= 16)
        context().zbFav(market, w - 1) = IndicatorEntry{code, int(kind)};
    }
  }
  if (calc) {
    // The order matters: the object's values come first, then its range over the shown bars, then
    // the region's range.
    CalcOne(object);
    CalcOneGSRatio(object, firstShownItem());
    CalcOneRegionRatio(r);
  }
  needRatio = true;
}

void CBaseChartPanel::RegionSubOne(int region, IChartObject* object) {
  if (region < 0 || region >= kMaxRegions)
    return;
  ChartRegion& r = regions[region];
  for (int j = 0; j < r.objectCount;) {
    if (r.objects[j] != object) {
      ++j;
      continue;
    }
    // A refused object leaves the list as it was, which ChangGS() detects by the unchanged count.
    if (!SubObject(object))
      return;
    removeEntry(r, j);
  }
  needRatio = true;
  // Worked out afresh from region 0, as the removed object may have been the last overlaid stock.
  // Entry 0 is the main price object and does not count.
  hasOverlapedStock = false;
  const ChartRegion& main = regions[0];
  for (int j = 1; j < main.objectCount; ++j) {
    IChartObject* o = main.objects[j];
    if (o && o->type() == 0 && static_cast<CChartSelfIndexObject*>(o)->isStockObject())
      hasOverlapedStock = true;
  }
}

// Clears the panel's references to the object and deletes it, but leaves the region's list alone;
// after true the caller must remove the entry at once.
bool CBaseChartPanel::SubObject(IChartObject* object) {
  if (!object || object == regions[0].objects[0])
    return false;
  for (auto it = activeMarks.begin(); it != activeMarks.end(); ++it) {
    if (it.value() == object) {
      // Removing a mark also saves the shorter selection, so it stays off for later charts. The
      // erase invalidates the iterator, hence the break.
      activeMarks.erase(it);
      saveChartMarks();
      break;
    }
  }
  if (expertInfo.object == object)
    expertInfo.reset();
  if (colourKInfo.object == object) {
    colourKInfo.reset();
    colourKOn = false;
  }
  if (selectedObject == object)
    selectedObject = nullptr;
  object->deleteObject();
  delete object;
  return true;
}

// The counts stay while the slots become null, so code walking a region must test each pointer.
void CBaseChartPanel::DelObject() {
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount; ++j) {
      delete r.objects[j];
      r.objects[j] = nullptr;
    }
  }
  expertInfo.object = nullptr;
  colourKInfo.object = nullptr;
  selectedObject = nullptr;
  // Cleared without saving, unlike in SubObject(), so that closing a chart does not wipe the
  // user's stored marks.
  activeMarks.clear();
  delete[] xGridLines;
  xGridLines = nullptr;
}

// Drops all bar data and replaces the buffers, so pointers taken from bars or xGridLines earlier
// are dangling afterwards and the bars must be filled again. A negative count is treated as 0.
void CBaseChartPanel::RejustAllObject(int items) {
  items = std::max(0, items);
  itemX.resize(0);
  itemX.fill(0.0, items);
  xPositions = itemX;
  delete[] xGridLines;
  delete[] bars;
  xGridCount = 0;
  xGridLines = new double[size_t(items)]();
  bars = new AnalyData[size_t(items)];
  // The new array is not zeroed like the grid lines, so the bars are marked invalid before
  // anything reads them.
  SetInvalidAnalyData(bars, items);
}

void CBaseChartPanel::OnInBlock() {
  CDialogOpener opener("Orvex::CInBlockDlg");
  if (opener.exec({{QStringLiteral("stock"), QVariant::fromValue(stock_)}}, host()) != QDialog::Accepted)
    return;
  // A result that is not a number leaves ok false, and no view switch is sent.
  bool ok = false;
  const int block = opener.result("selectedBlock").toInt(&ok);
  LocalCommunication::EndPoint* bus = context().endpoint();
  if (!ok || !bus)
    return;
  const QJsonObject message{{QStringLiteral("type"), 1},
                            {QStringLiteral("param1"), block},
                            {QStringLiteral("param2"), 14},
                            {QStringLiteral("param3"), 1}};
  bus->sendMessage(screenGroup(), "SwitchView", QJsonDocument(message).toJson(QJsonDocument::Compact));
}

}  // namespace Orvex
