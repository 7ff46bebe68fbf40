// The K-line chart's indicator combinations: saving the current windows,
// loading, deleting and applying a stored combination.
#include <QDebug>
#include <QVariant>

#include <algorithm>

#include "quote/kline/load_zh_dlg.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"

namespace Orvex {

// Entries are collected window by window, and only type 0 objects that report isZbObject are
// recorded. Window ids are stored from 1, so region 0 is saved as window 1, and OnCommandSetZbzh
// subtracts the 1 again.
void CPTChart::OnCommandSaveZBZH() {
  ZBZHInfo info;
  info.winNum = regionCount;
  info.curWin = selectedRegion + 1;
  info.period = int(period);
  info.useTimes = 1;
  // Both loops also stop at kMaxWindows entries, which keeps the writes inside info.wins.
  for (int i = 0; i < regionCount && i < kMaxRegions && info.count < kMaxWindows; ++i) {
    const ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount && info.count < kMaxWindows; ++j) {
      IChartObject* o = r.objects[j];
      auto* f = o && o->type() == 0 ? static_cast<CChartSelfIndexObject*>(o) : nullptr;
      if (f && f->isZbObject())
        info.wins[info.count++] = ZBZHInfo::Window{i + 1, fromGBK(f->zbcode())};
    }
  }
  // The save dialog names the combination and stores it.
  CDialogOpener opener("Orvex::CSaveZHDlg");
  opener.exec({{QStringLiteral("combination"), QVariant::fromValue(info)}}, host());
}

void CPTChart::OnCommandLoadZbzh() {
  CLoadZHDlg dialog(context(), false, host());
  if (dialog.exec() == QDialog::Accepted)
    OnCommandSetZbzh(dialog.chosenRow());
}

void CPTChart::OnCommandDelZbzh() {
  CLoadZHDlg dialog(context(), true, host());
  dialog.exec();
}

void CPTChart::OnCommandSetZbzh(int index) {
  const QVector<ZBZHInfo>& list = context().config().getAllZbZh();
  if (index < 0 || index >= list.size())
    return;
  currentCombination = index;
  // Taken as a copy, so the calls below work on fixed values whatever happens to the configured
  // list.
  const ZBZHInfo z = list[index];
  // The intraday series would replace the chart: a stored combination
  // keeps the period then.
  if (z.period != PERIOD_TIMESHARE)
    OnSetPeriod(z.period);
  OnSelNum(z.winNum);
  // The stored count is clamped before it bounds the index into wins.
  const int entries = std::clamp(z.count, 0, kMaxWindows);
  for (int k = 0; k < entries; ++k) {
    // An id below 1 counts as the main window; an id above regionCount is skipped.
    const int window = std::max(z.wins[k].id, 1);
    if (window > regionCount)
      continue;
    const int formula = formulaIndex(0, toGBK(z.wins[k].name));
    if (window == 1) {
      // The main window gets the formula only if it does not show it already.
      if (!mainWindowShows(OBJECT_TYPE(0), formula))
        ChangGS(0, formula, OBJECT_TYPE(0), true);
    } else {
      ChangGS(window - 1, formula, OBJECT_TYPE(0), true);
    }
  }
  // curWin counts from 1: a stored 3 with two regions gives clamp(2, 0, 1), so region 1 is
  // selected.
  selectedRegion = int16_t(std::clamp(z.curWin - 1, 0, regionCount - 1));
  repaint();
}

}  // namespace Orvex
