// The intraday chart's switch bars: days and custom intraday buttons, the
// watch-list item and the overlay menu above the chart; the call-auction
// switch and the special indicator groups below it; the indicator change
// they lead to.
#include <QMenu>
#include <QTimer>

#include "formula/compiler/selfface.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

constexpr uint32_t kMainChartFormula = 0x1;  // draw-mode bit: drawn over the price line

}  // namespace

// Each bar is filled independently, and one that is missing or not a CSwitchEx is skipped. The
// stored item handles are reset along with ClearAll, so refreshWatchItem and selectDayItem do not
// work with items of the previous fill.
void CPTDynPanel::InitSwitch() {
  auto* days = dynamic_cast<CSwitchEx*>(periodBar.data());
  auto* groups = dynamic_cast<CSwitchEx*>(indicatorBar.data());
  const CConfig& config = context().config();
  if (days) {
    days->ClearAll();
    dayItems.clear();
    watchItem = nullptr;
    if (hasManyDayZst(stock_)) {
      // The id is copied into a local for the lambda, because the click comes long after the loop
      // reference has ended. This loop and the custom one fill the same dayItems, so for an id in
      // both lists selectDayItem finds the custom button.
      for (const ButtonInfo& b : config.getTimeTrendZS()) {
        const int id = b.id;
        dayItems.insert(id, days->AddNormalSwitch(b.title, [this, id] { OnManyDayZST(id); }, b.right));
      }
      for (const ButtonInfo& b : config.getCustomTrendZS()) {
        const int id = b.id;
        dayItems.insert(id, days->AddNormalSwitch(b.title, [this, id] { OnCustomZST(id); }, b.right));
      }
    } else {
      // Only id 0 is registered here. The daily button stays out of dayItems, so selectDayItem(-1)
      // finds no item and passes null.
      dayItems.insert(0, days->AddNormalSwitch(tr("分时"), [this] { OnManyDayZST(0); }));
      days->AddNormalSwitch(tr("日K"), [this] { OnManyDayZST(-1); });
    }
    // Sized by its label when added: a later label keeps that size.
    watchItem = days->AddNormalSwitch(inWatchList() ? tr("-自选") : tr("+自选"), nullptr, true);
    // The item was added without an action; this call gives it the one that matches its label.
    refreshWatchItem();
    if (!IsQHMarket(stock_.setcode))
      days->AddNormalSwitch(tr("品种叠加▼"), [this] { OnMenuOverlap(); }, true);
    loadChartMarksMenu(days);
  }
  if (groups) {
    groups->ClearAll();
    groups->AddNormalSwitch(tr("集合竞价"), [this] { OnZstAution(); });
    for (const QString& title : config.getAllSpecialZBTitle()) {
      // Groups of these two types get no button, whatever the case of the letters: "FXT" is
      // skipped like "fxt".
      const QString type = QString::fromUtf8(config.getSpecialZB(title).type);
      if (type.compare(QLatin1String("fxt"), Qt::CaseInsensitive) == 0 ||
          type.compare(QLatin1String("special"), Qt::CaseInsensitive) == 0)
        continue;
      groups->AddNormalSwitch(title, [this, title] { ChangeToSpecialZB(title); });
    }
  }
}

// Label and action change together, so a click does what the label says. Membership is read at the
// time of the call, so a later change shows only after another call.
void CPTDynPanel::refreshWatchItem() {
  auto* days = dynamic_cast<CSwitchEx*>(periodBar.data());
  if (!days || !watchItem)
    return;
  if (inWatchList()) {
    days->SetItemLabel(watchItem, tr("-自选"));
    days->SetItemAction(watchItem, [this] { OnDelFromZxg(); });
  } else {
    days->SetItemLabel(watchItem, tr("+自选"));
    days->SetItemAction(watchItem, [this] { OnAddZxg(); });
  }
}

void CPTDynPanel::selectDayItem(int days) {
  if (auto* bar = dynamic_cast<CSwitchEx*>(periodBar.data()))
    bar->SetCurSel(dayItems.value(days, nullptr), false);
}

void CPTDynPanel::OnMenuOverlap() {
  auto* bar = dynamic_cast<CSwitchEx*>(periodBar.data());
  if (!bar)
    return;
  // exec() runs until the menu closes, so the menu can live on the stack while its actions use
  // this panel.
  QMenu menu(host());
  menu.addAction(tr("品种叠加"), this, [this] { OnOverlap({}); });
  menu.addAction(tr("删除叠加"), this, [this] { OnUnoverlap(); });
  const QRectF item = bar->GetCurItemRect();
  menu.exec(bar->mapToGlobal(QPoint(qRound(item.left()), qRound(item.bottom()))));
}

// Region counts from 1, and a value outside the open regions, such as 0, leaves the choice to the
// formula: index 0 for one drawn on the main chart, index 1 for the others. An unknown formula
// changes nothing.
void CPTDynPanel::OnChangeZB(int index, int region, OBJECT_TYPE set) {
  ISelfFace* store = context().SelfFace();
  const SelfIndex* formula = store ? store->GetIndexInfo(short(set), index) : nullptr;
  if (!formula)
    return;
  const bool main = set == 2 || (uint32_t(formula->ndrawmode) & kMainChartFormula) != 0;
  int target = 0;
  if (!main) {
    target = 1;
    // Must come before the range check below: with one region open, a request for region 2 first
    // raises regionCount to 2, then passes the check and becomes index 1.
    if (regionCount == 1) {
      regionCount = 2;
      indicatorOpened = true;
      InitRegion();
    }
  }
  const int used = region >= 1 && region <= regionCount ? region - 1 : target;
  ChangGS(used, index, set, true);
  CalcIt();
  // Starting a running timer begins its wait again, so a quick series of changes puts the repaint
  // off.
  if (repaintTimer)
    repaintTimer->start(int(kRepaintDelayMs));
}

// Returns true only when a formula was found and handed to OnChangeZB. A group that lists items is
// refused here.
bool CPTDynPanel::ChangeToSpecialZB(const QString& title) {
  const CConfig& config = context().config();
  if (!config.isSpecialZB(title))
    return false;
  const SpecialZB group = config.getSpecialZB(title);
  if (!group.items.isEmpty())
    return false;
  ISelfFace* store = context().SelfFace();
  if (!store)
    return false;
  QByteArray key = toGBK(QString::fromUtf8(group.key));
  // Set 0 is searched before set 1, so a key present in both resolves to set 0. An empty key gives
  // -1 in both rounds and ends in false.
  for (const short set : {0, 1}) {
    const int index = key.isEmpty() ? -1 : store->GetIndexNo(set, key.data());
    if (index >= 0) {
      OnChangeZB(index, 0, OBJECT_TYPE(set));
      return true;
    }
  }
  return false;
}

}  // namespace Orvex
