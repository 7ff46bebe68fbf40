// The K-line chart's indicator windows: their number, the formulas they
// show, the trading-system and colour-K-line indications of the main
// window, special indicator groups and refreshes after formula edits.
#include <QDebug>
#include <QDialog>
#include <QMenu>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "formula/compiler/selfface.h"
#include "quote/chart/formula_list_dialog.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

constexpr uint32_t kMainChartFormula = 0x1;  // draw-mode bit: drawn over the price bars
constexpr uint32_t kInvalidFormula = 0x40;   // status bit: may not be put on a chart
constexpr uint32_t kSkippedByName = 0x80;    // status bit: not found by ChangeZB

// type() 0 is what makes the static_cast valid. Null and objects of other types give null, so
// callers need just one test.
CChartSelfIndexObject* formulaOf(IChartObject* o) {
  return o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
}

}  // namespace

// The main window gets two shares and each other window one, so the sum is 1: three windows get
// 0.5, 0.25 and 0.25. A single window gets the whole height.
void CPTChart::defaultRatios(int count) {
  ratios[0] = 2.0 / (count + 1);
  for (int i = 1; i < count; ++i)
    ratios[i] = 1.0 / (count + 1);
  needLayout = true;
}

// The order matters: the object's data is read first, then its values are calculated, then its own
// range, and last the range of the window that holds it.
void CPTChart::calcNewObject(CChartSelfIndexObject* object, int region) {
  if (object->isStockObject() && bars)
    object->readStockData(bars, adjustMode);
  CalcOne(object);
  CalcOneGSRatio(object, shownFirst());
  CalcOneRegionRatio(region);
  needRatio = true;
}

void CPTChart::emptyWindow(int region) {
  ChartRegion& r = regions[region];
  // The objects are handed to SubObject before the slots are cleared, since afterwards nothing
  // here would point to them.
  for (int j = 0; j < r.objectCount; ++j)
    SubObject(r.objects[j]);
  r.objectCount = 0;
  std::fill(std::begin(r.objects), std::end(r.objects), nullptr);
}

// A snapshot for closeWindowsLeftEmpty, which closes the windows that held something then and hold
// nothing now. The main window stays false, so it is never closed.
std::vector<bool> CPTChart::windowsShowing() const {
  std::vector<bool> showing(kMaxRegions, false);
  for (int i = 1; i < regionCount && i < kMaxRegions; ++i)
    showing[size_t(i)] = regions[i].objectCount > 0;
  return showing;
}

void CPTChart::closeWindowsLeftEmpty(const std::vector<bool>& showing) {
  std::vector<int> emptied;
  // Collected from the highest index down, because closing a window moves the ones below it up;
  // the indexes still to be closed stay right that way.
  for (int i = regionCount - 1; i >= 1; --i)
    if (i < kMaxRegions && showing[size_t(i)] && regions[i].objectCount == 0)
      emptied.push_back(i);
  if (emptied.empty())
    return;
  if (doubleClickZoom != 0 && windowsSaved) {
    // Only the enlarged window (1) was in view: it is the window it stands for.
    const int window = zoomWindow;
    restoreWindows(false);
    // The index found in the enlarged view does not fit the restored layout, so it is replaced by
    // the window remembered before the restore.
    emptied = {window};
  }
  for (const int region : emptied)  // from the bottom up
    closeWindow(region);
  windowCount = regionCount;
  // Closing the last window can leave a selection beyond the end; it then goes to the window that
  // is last now.
  if (selectedRegion < 0 || selectedRegion >= regionCount)
    selectedRegion = int16_t(regionCount - 1);
  if (secondSelectedRegion < 0 || secondSelectedRegion >= regionCount)
    secondSelectedRegion = int16_t(regionCount - 1);
  const int style = panelStyle();
  // The count is remembered per market group, and styles 3 to 6 leave it as it is.
  if (style != 3 && style != 4 && style != 5 && style != 6)
    context().zbWinNum(BigIndexofSetCode(stock_.setcode)) = regionCount;
  needLayout = needRatio = true;
  repaint();
}

// Takes out one window that is already empty and closes the gap. A window that still holds objects
// is refused, as its objects would be lost from the list when the others move up.
void CPTChart::closeWindow(int region) {
  if (region < 1 || region >= regionCount || region >= kMaxRegions || regions[region].objectCount != 0)
    return;
  const double share = ratios[region];
  for (int i = region; i + 1 < regionCount && i + 1 < kMaxRegions; ++i) {
    regions[i] = regions[i + 1];
    ratios[i] = ratios[i + 1];
  }
  --regionCount;
  // The last slot has been copied one place up, so it must be cleared or two windows would hold
  // the same objects.
  clearRegion(regions[regionCount]);
  ratios[regionCount] = 0;
  const double rest = 1 - share;
  // The rest is scaled back to a sum of 1: from 0.5, 0.25 and 0.25, closing one small window
  // leaves 0.667 and 0.333. If the closed window had practically everything, the others share
  // equally.
  for (int i = 0; i < regionCount; ++i)
    ratios[i] = rest > 1e-9 ? ratios[i] / rest : 1.0 / regionCount;
  // Only selections behind the closed window move. One on the window itself keeps its number and
  // so points to the window that moved into its place.
  for (int16_t* r : {&selectedRegion, &secondSelectedRegion, &selectedObjectRegion})
    if (*r > region)
      --*r;
  // The windows' remembered formulas move up with them; the closed one's
  // goes to the end of the list.
  const int style = panelStyle();
  if (style != 3 && style != 4 && style != 5 && style != 6) {
    const int slot = BigIndexofSetCode(stock_.setcode);
    // Window i has its formula at entry i - 1. Swapping neighbours carries the closed window's
    // entry to place 15 and keeps the order of the others: for window 2 it starts with entries 1
    // and 2.
    for (int i = region - 1; i + 1 < 16; ++i)
      std::swap(context().zbFav(slot, i), context().zbFav(slot, i + 1));
  }
  qInfo().noquote() << QStringLiteral("chart window %1 closed: its formulas left the catalogue").arg(region);
}

// Returns -1 for a missing store or an empty code, so callers can treat any negative result as not
// found.
int CPTChart::formulaIndex(short set, const QByteArray& code) const {
  ISelfFace* store = context().SelfFace();
  if (!store || code.isEmpty())
    return -1;
  // GetIndexNo takes a writable pointer, so it gets a copy and the caller's bytes stay untouched.
  QByteArray name = code;
  return store->GetIndexNo(set, name.data());
}

void CPTChart::popMenuAt(QMenu& menu, CSwitchEx* bar, bool above) {
  const QRectF item = bar->GetCurItemRect();
  // Above the bar the menu's own height plus 2 pixels is taken off: for an item at top 0 and a
  // menu 200 high, y is -202 in the bar's coordinates.
  const int y = above ? qRound(item.top() - (menu.sizeHint().height() + 2)) : qRound(item.bottom());
  menu.exec(bar->mapToGlobal(QPoint(qRound(item.left()), y)));
}

// The window count.

void CPTChart::OnMenuWindowZh() {
  if (!indicatorBar)
    return;
  // QT_TR_NOOP only marks the texts for translation; tr() below looks them up each time the menu
  // opens.
  static const char* const names[kMaxWindows] = {
      QT_TR_NOOP("一个窗口"), QT_TR_NOOP("两个窗口"), QT_TR_NOOP("三个窗口"),   QT_TR_NOOP("四个窗口"),
      QT_TR_NOOP("五个窗口"), QT_TR_NOOP("六个窗口"), QT_TR_NOOP("七个窗口"),   QT_TR_NOOP("八个窗口"),
      QT_TR_NOOP("九个窗口"), QT_TR_NOOP("十个窗口"), QT_TR_NOOP("十一个窗口"), QT_TR_NOOP("十二个窗口")};
  QMenu menu(host());
  QAction* add = menu.addAction(tr("新增窗口"), this, [this] { OnWindowAdd(); });
  add->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
  QAction* dec = menu.addAction(tr("减少窗口"), this, [this] { OnWindowDec(); });
  dec->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
  for (int i = 1; i <= kMaxWindows; ++i) {
    QAction* a = menu.addAction(tr(names[i - 1]), this, [this, i] { OnSelNum(i); });
    a->setShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(i)));
    a->setCheckable(true);
    a->setChecked(i == regionCount);
  }
  popMenuAt(menu, indicatorBar, true);
}

// Sets the number of windows, the main one included. Surplus windows are emptied, and new ones are
// filled with the formulas remembered for the stock's market group. Styles 3 and 6 refuse, so
// callers must look at regionCount afterwards.
void CPTChart::OnSelNum(int count) {
  const int style = panelStyle();
  if (style == 3 || style == 6)
    return;
  count = std::clamp(count, 1, kMaxWindows);
  // Counts are of the real windows, not of the enlarged view.
  restoreWindows(false);
  defaultRatios(count);
  const int old = regionCount;
  // Only the windows beyond the new count are emptied; the ones that stay keep their formulas,
  // though all heights go back to the default shares.
  for (int i = count; i < old; ++i)
    emptyWindow(i);
  const int slot = BigIndexofSetCode(stock_.setcode);
  for (int i = std::max(old, 1); i < count; ++i) {
    emptyWindow(i);
    // Entry 0 belongs to window 1, as the main window has no place in this list.
    const IndicatorEntry entry = context().zbFav(slot, i - 1);
    const QByteArray gbk = toGBK(entry.name);
    IChartObject* made = layoutObject(AddObjectByName(OBJECT_TYPE(entry.set), gbk.constData(), nullptr));
    // A remembered formula that cannot be made leaves its window empty, but the window still
    // counts.
    if (!made || !appendObject(i, made))
      continue;
    if (CChartSelfIndexObject* f = formulaOf(made))
      calcNewObject(f, i);
  }
  regionCount = int16_t(count);
  windowCount = count;
  if (selectedRegion < 0 || selectedRegion >= regionCount)
    selectedRegion = int16_t(count - 1);
  if (secondSelectedRegion < 0 || secondSelectedRegion >= regionCount)
    secondSelectedRegion = int16_t(count - 1);
  // The compact and the similar-K styles keep the user's count of the
  // market as it is.
  if (style != 4 && style != 5)
    context().zbWinNum(slot) = regionCount;
  needRatio = true;
  repaint();
}

// At the limit the present count is passed on, which adds no window but still resets the heights
// through OnSelNum.
void CPTChart::OnWindowAdd() { OnSelNum(regionCount < kMaxWindows ? regionCount + 1 : regionCount); }
void CPTChart::OnWindowDec() { OnSelNum(regionCount > 1 ? regionCount - 1 : regionCount); }

// Formulas in windows.

bool CPTChart::isMainZB(OBJECT_TYPE set, int index) {
  if (set == 2)
    return true;
  ISelfFace* store = context().SelfFace();
  const SelfIndex* record = store ? store->GetIndexInfo(short(set), index) : nullptr;
  return record && (uint32_t(record->ndrawmode) & kMainChartFormula) != 0;
}

// Finds the window for a formula and puts it there. window counts from 1 for the main window, so 3
// means region 2; a number out of range means the selected window. A main-chart formula goes to
// region 0 whatever window says.
void CPTChart::OnChangeZB(OBJECT_TYPE set, int index, int window) {
  int target = selectedRegion;
  if (isMainZB(set, index)) {
    target = 0;
  } else if (regionCount >= 2) {
    if (window >= 1 && window <= regionCount)
      target = window - 1;
  } else if (window > 1) {
    // With only the main window open, the wanted number is opened first. OnSelNum may refuse,
    // hence the second test before the target is used.
    OnSelNum(window);
    if (window <= regionCount)
      target = window - 1;
  } else if (window == 1) {
    // A formula that does not belong over the price bars gets a second window here, even though
    // window 1 was asked for.
    OnSelNum(2);
    if (regionCount >= 2)
      target = 1;
  } else {
    OnSelNum(2);
    if (regionCount >= 2)
      selectedRegion = 1;
    target = selectedRegion;
  }
  selectedBar = -1;
  ChangGS(target, index, set, true);
  repaint();
}

void CPTChart::SelectMany(int set) {
  // Looks for the indication now on the main window, so that the dialog can be given its code as
  // the current choice.
  QString current;
  const ChartRegion& main = regions[0];
  for (int j = 0; j < main.objectCount; ++j) {
    const CChartSelfIndexObject* f = formulaOf(main.objects[j]);
    if (f && (f->isExpertObject() || f->isKlineObject())) {
      current = fromGBK(f->zbcode());
      break;
    }
  }
  CAllZSDlg dialog(context(), host());
  dialog.Init(set, int(period), current, true);
  if (dialog.exec() != QDialog::Accepted)
    return;
  const int index = dialog.chosenIndex();
  ISelfFace* store = context().SelfFace();
  const SelfIndex* record = store ? store->GetIndexInfo(short(set), index) : nullptr;
  if (!record)
    return;
  // A formula marked as invalid is refused with a message before anything on the chart is changed.
  if ((uint32_t(record->ndelstatus) & kInvalidFormula) != 0) {
    CMessageBox::message(host(), QMessageBox::Warning, tr("您的公式不合法，请换其他公式!"));
    return;
  }
  // Set 0 goes to the selected window, while sets 2 and 3 are indications of the main window and
  // replace the one shown there.
  if (set == 0)
    ChangGS(selectedRegion, index, OBJECT_TYPE(0), true);
  else if (set == 2 || set == 3)
    showIndication(OBJECT_TYPE(set), index);
  repaint();
}

bool CPTChart::mainWindowShows(OBJECT_TYPE set, int index) const {
  const ChartRegion& main = regions[0];
  for (int j = 0; j < main.objectCount; ++j) {
    const CChartSelfIndexObject* f = formulaOf(main.objects[j]);
    if (f && f->locateObject(set, index))
      return true;
  }
  return false;
}

// Replaces the main window's indication of the same kind: set 2 looks for an expert object, other
// sets for a K-line object. The old one goes first, so the two do not stand side by side.
void CPTChart::showIndication(OBJECT_TYPE set, int index) {
  const ChartRegion& main = regions[0];
  for (int j = 0; j < main.objectCount; ++j) {
    CChartSelfIndexObject* f = formulaOf(main.objects[j]);
    if (f && (set == 2 ? f->isExpertObject() : f->isKlineObject())) {
      RegionSubOne(0, f);
      break;
    }
  }
  // If the indication is still there after the removal, a second copy is not added.
  if (mainWindowShows(set, index))
    return;
  CChartSelfIndexObject* made = AddObjectByIndex(set, index, nullptr);
  if (made && appendObject(0, made))
    calcNewObject(made, 0);
}

// Deleting.

void CPTChart::OnCommandDelZb() {
  IChartObject* object = selectedObject;
  if (!object)
    return;
  if (object == colourKInfo.object) {
    colourKOn = false;
    colourKInfo.reset();
  } else if (object == expertInfo.object) {
    expertInfo.reset();
  } else if (selfLineIndex >= 0) {
    // A drawn line is only an entry of the configuration's list; it is removed there and the
    // method ends without touching the chart objects or the window heights.
    QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
    if (selfLineIndex < lines.size())
      lines.remove(selfLineIndex);
    selfLineIndex = -1;
    repaint();
    return;
  }
  if (CChartSelfIndexObject* f = formulaOf(object); f && f->isOverlapObject()) {
    // The list keeps the shown overlays first, in the order they came.
    const auto* own = reinterpret_cast<const tagCode*>(f->stock());
    for (int i = 0; i < overlayCount && i < kMaxOverlays; ++i) {
      if (overlays[i].market != own->setcode || qstrncmp(overlays[i].code, own->code, sizeof own->code) != 0)
        continue;
      // Moves the later overlays up and clears the last place: deleting B from A, B, C leaves A, C
      // and an empty entry, so the shown ones stay together at the front.
      std::move(overlays + i + 1, overlays + kMaxOverlays, overlays + i);
      overlays[kMaxOverlays - 1] = OverlayStock{};
      break;
    }
    if (overlayCount > 0)
      --overlayCount;
  }
  RegionSubOne(selectedObjectRegion, object);
  axisMode = 3;
  defaultRatios(regionCount);
  selectedObject = nullptr;
  selfLineIndex = -1;
  needRatio = true;
  repaint();
}

void CPTChart::DelZs() {
  ChartRegion& main = regions[0];
  // j moves on only when an object is kept, because a removal brings the next object to the same
  // place.
  for (int j = 0; j < main.objectCount;) {
    CChartSelfIndexObject* f = formulaOf(main.objects[j]);
    const bool colourK = f && f->isKlineObject();
    if (!f || (!colourK && !f->isExpertObject())) {
      ++j;
      continue;
    }
    if (colourK) {
      colourKOn = false;
      colourKInfo.reset();
    } else {
      expertInfo.reset();
    }
    const int before = main.objectCount;
    RegionSubOne(0, f);
    // If RegionSubOne took nothing out, the object is stepped over; otherwise the loop would meet
    // it for ever.
    if (main.objectCount == before)
      ++j;
    repaint();
  }
}

void CPTChart::OnDelZS() {
  DelZs();
  repaint();
}

// what 0 removes both indications, 1 shows a formula of set 2 and 2 one of set 3. Other values, or
// a formula the store does not know, leave the chart as it is.
void CPTChart::OnChangeZS(int what, int index) {
  ISelfFace* store = context().SelfFace();
  if (what == 0) {
    DelZs();
  } else if (what == 1 || what == 2) {
    const OBJECT_TYPE set = OBJECT_TYPE(what == 1 ? 2 : 3);
    const SelfIndex* record = store ? store->GetIndexInfo(short(set), index) : nullptr;
    if (!record || (what == 1 && (uint32_t(record->ndelstatus) & kInvalidFormula) != 0))
      return;
    showIndication(set, index);
  } else {
    return;
  }
  repaint();
}

// Special indicator groups.

bool CPTChart::ChangeToSpecialZB(const QString& title) {
  const CConfig& config = context().config();
  if (!config.isSpecialZB(title))
    return false;
  const SpecialZB group = config.getSpecialZB(title);
  if (title == tr("默认指标")) {
    ChangeToZBZH(std::vector<ZBItem>(group.items.cbegin(), group.items.cend()));
    return true;
  }
  if (!group.items.isEmpty())
    return false;
  const QByteArray key = toGBK(QString::fromUtf8(group.key));
  // Set 0 is searched before set 1, so a key found in both takes the formula of set 0.
  for (const short set : {0, 1}) {
    const int index = formulaIndex(set, key);
    if (index >= 0) {
      OnChangeZB(OBJECT_TYPE(set), index, 0);
      return false;
    }
  }
  return true;
}

// The first item is for the main window and item k for window k. With three items the windows 1 to
// 3 are filled; items beyond kMaxWindows are dropped, and an unknown key leaves its window as it
// is.
bool CPTChart::ChangeToZBZH(const std::vector<ZBItem>& items) {
  if (items.empty())
    return true;
  const int slot = BigIndexofSetCode(stock_.setcode);
  const int n = std::min(int(items.size()), kMaxWindows);
  // Called only when the remembered count differs, as OnSelNum would also reset the heights.
  if (context().zbWinNum(slot) != n)
    OnSelNum(n);
  const auto indexOf = [this](const ZBItem& item) { return formulaIndex(0, toGBK(QString::fromUtf8(item.key))); };
  // The main formula is changed only if its name differs, without regard to case.
  if (context().zbMain(slot).name.compare(QString::fromUtf8(items[0].key), Qt::CaseInsensitive) != 0) {
    const int index = indexOf(items[0]);
    if (index >= 0)
      OnChangeZB(OBJECT_TYPE(0), index, 1);
  }
  for (int k = 2; k <= n; ++k) {
    const int index = indexOf(items[size_t(k - 1)]);
    if (index >= 0)
      OnChangeZB(OBJECT_TYPE(0), index, k);
  }
  return true;
}

// Refreshes after formula edits and parameter changes.

void CPTChart::ModifyProperty(IChartObject* object) {
  CChartSelfIndexObject* f = formulaOf(object);
  if (!f)
    return;
  f->changeProperty();
  CalcOne(f);
}

void CPTChart::OnAfterFormula() {
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    const ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount; ++j)
      ModifyProperty(r.objects[j]);
  }
  needRatio = true;
}

void CPTChart::OnCommandModifyFormula() {
  const CChartSelfIndexObject* f = formulaOf(selectedObject);
  if (const SelfIndex* record = f ? f->selfindex() : nullptr)
    context().ModifyFormular(short(record->nset), record->code);
}

void CPTChart::OnChangeParam() {
  if (CChartSelfIndexObject* f = formulaOf(selectedObject))
    ChangGS(selectedObjectRegion, f, true);
}

// Recalculates the selected object in place, in the order of calcNewObject but without reading the
// bars again.
void CPTChart::OnDynChgParam() {
  if (!selectedObject)
    return;
  CalcOne(selectedObject);
  CalcOneGSRatio(selectedObject, shownFirst());
  CalcOneRegionRatio(selectedObjectRegion);
  needRatio = true;
}

void CPTChart::OnChangeSpeZB(int index) { ChangGS(selectedRegion, index, OBJECT_TYPE(8), true); }

// Looks through all windows and reports only whether the formula is shown. A null name gives index
// -1 and so false.
bool CPTChart::OnFindZB(OBJECT_TYPE set, const char* name) {
  const int index = name ? formulaIndex(short(set), QByteArray(name)) : -1;
  if (index < 0)
    return false;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    const ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount; ++j) {
      const CChartSelfIndexObject* f = formulaOf(r.objects[j]);
      if (f && f->locateObject(set, index))
        return true;
    }
  }
  return false;
}

// Searches set 0 for an exact, case-sensitive code and puts the first usable match in the selected
// window. Formulas with the skip bit are passed over, so a later one with the same code can still
// be found.
void CPTChart::ChangeZB(char* name) {
  ISelfFace* store = context().SelfFace();
  if (!store || !name)
    return;
  const int n = store->GetSelfNum(0);
  for (int i = 0; i < n; ++i) {
    const SelfIndex* record = store->GetIndexInfo(0, i);
    if (!record || (uint32_t(record->ndelstatus) & kSkippedByName) != 0 ||
        qstrncmp(record->code, name, sizeof record->code) != 0)
      continue;
    // The first formula of the set is never chosen by name.
    if (i != 0)
      ChangGS(selectedRegion, i, OBJECT_TYPE(0), true);
    return;
  }
}

// Adds a window at the given place and moves the following ones down. window may equal
// regionCount, which appends at the end.
void CPTChart::InsertZB(int window, OBJECT_TYPE set, int index) {
  // The price object keeps the main window.
  if (window < 1 || panelStyle() == 6 || regionCount >= kMaxWindows || window > regionCount)
    return;
  // Made first, so that a formula that cannot be made moves no window.
  CChartSelfIndexObject* made = AddObjectByIndex(set, index, nullptr);
  if (!made)
    return;
  // Copies from the end so that no window is overwritten before it has moved: with three windows
  // and place 1, region 2 goes to 3, then 1 to 2.
  for (int i = regionCount; i > window; --i)
    regions[i] = regions[i - 1];
  // Only the slots are cleared. The old objects now belong to the next window, so emptyWindow,
  // which hands them to SubObject, would be wrong here.
  clearRegion(regions[window]);
  regions[window].objects[0] = made;
  regions[window].objectCount = 1;
  calcNewObject(made, window);
  selectedRegion = int16_t(window);
  ++regionCount;
  windowCount = regionCount;
  context().zbWinNum(BigIndexofSetCode(stock_.setcode)) = regionCount;
  // Must follow the new count: the heights are shared out afresh, so going from three to four
  // windows gives 0.4 and three times 0.2.
  defaultRatios(regionCount);
  repaint();
}

}  // namespace Orvex
