// The K-line chart's context menu: delete lines over a selected line, the
// axis kinds over a value axis, else the chart menu (indicators by
// formula group, combinations, quick orders at the pointer's price,
// ex-rights, axis kind, period, window count, containing blocks).
#include <QDebug>
#include <QMap>
#include <QMenu>
#include <QWidget>

#include <cmath>

#include "formula/compiler/selfface.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/text_codec.h"

namespace Orvex {

namespace {

constexpr uint32_t kMainChartFormula = 0x1;  // draw-mode bit: drawn over the price bars
constexpr int kDeleteLinesTool = 21;

QAction* checkable(QMenu& menu, const QString& text, bool checked) {
  QAction* a = menu.addAction(text);
  a->setCheckable(true);
  a->setChecked(checked);
  return a;
}

// Tells whether a formula is on show in a region, which decides the tick in the menu. Type 0 has
// to be checked before the cast, as the region can hold objects of other kinds.
bool regionShows(const ChartRegion& r, int index) {
  for (int j = 0; j < r.objectCount; ++j) {
    IChartObject* o = r.objects[j];
    if (o && o->type() == 0 && static_cast<CChartSelfIndexObject*>(o)->locateObject(OBJECT_TYPE(0), index))
      return true;
  }
  return false;
}

}  // namespace

// Does nothing with Qt's own context event. The menu is opened by RButtonUp through
// popContextMenu, after drags and hits on chart objects have been ruled out.
void CPTChart::contextMenuEvent(QContextMenuEvent*) {}

// Moves the current price up for side 1 and down for other values, by 2% for period codes 0, 1, 2
// and 7 and by 5% otherwise. From 10.00 that gives 10.20 or 9.80, and 10.50 or 9.50.
double CPTChart::CalcYSPrice(int side) {
  const int p = int(period);
  const double f = (p == 0 || p == 1 || p == 2 || p == 7) ? 0.02 : 0.05;
  const double last = GetNowPrice(snapshot_, isFutures_);
  return side == 1 ? last * (1 + f) : last * (1 - f);
}

// The menu lives on the stack and exec blocks until it closes, so the actions and their captures
// last as long as they are needed. A selected line takes precedence over the place of the pointer.
void CPTChart::popContextMenu(QPointF p) {
  QMenu menu;
  if (selfLineIndex >= 0) {
    connect(menu.addAction(tr("删除画线")), &QAction::triggered, this, [this] { OnDrawLineTools(kDeleteLinesTool); });
  } else if (p.x() < leftAxisWidth || p.x() > x() + width() - rightAxisWidth) {
    addAxisEntries(menu);
  } else {
    const int region = regionAt(p, true);
    // addIndicatorMenu uses the store without testing it, so this check has to stay around the
    // call. Its region must likewise be 0 or more, as it indexes regions.
    if (context().SelfFace()) {
      if (region >= 0)
        addIndicatorMenu(menu, region);
      addCombinationMenu(menu);
      menu.addSeparator();
    }
    if (region == 0 && !isIndex_) {
      // The price is read once, when the menu opens, and its text is captured by value. The order
      // therefore carries the price under the original click, whatever the pointer or the chart
      // does while the menu is open.
      const double price = GetValFromY(0, p.y());
      const QString text = QString::number(price, 'f', priceDecimals());
      // A pointer off the price range gives no price to order at.
      const bool valid = std::isfinite(price) && price > 0;
      // Buy (1) comes first, then sell (0); the same number is passed on to quickEntrust.
      for (const int bs : {1, 0}) {
        QAction* a = menu.addAction(bs == 1 ? tr("闪电买入") : tr("闪电卖出"));
        a->setEnabled(valid);
        connect(a, &QAction::triggered, this, [this, valid, text, bs] {
          if (!valid) {
            qWarning() << "CPTChart: no quick order without a price above 0";
            return;
          }
          quickEntrust(text, QStringLiteral("1"), bs, 0, false);
        });
      }
      menu.addSeparator();
    }
    QMenu* tq = menu.addMenu(tr("复权处理"));
    struct Tq {
      const char* text;
      const char* shortcut;
      int mode;
    };
    // QT_TR_NOOP only marks the texts for translation, and tr looks them up when the menu is
    // built. A static table translated at this point would keep the language of its first use.
    static const Tq modes[] = {{QT_TR_NOOP("前复权(&R)"), "Ctrl+V", 1}, {QT_TR_NOOP("不复权(&N)"), nullptr, 0},
                               {QT_TR_NOOP("后复权(&L)"), "Ctrl+B", 2}};
    for (const Tq& m : modes) {
      QAction* a = checkable(*tq, tr(m.text), adjustMode == m.mode);
      if (m.shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(m.shortcut)));
      const int mode = m.mode;
      connect(a, &QAction::triggered, this, [this, mode] { OnTQ(mode); });
    }
    addAxisEntries(*menu.addMenu(tr("K线坐标")));
    addPeriodMenu(menu);
    addWindowMenu(menu);
    connect(menu.addAction(tr("所属板块")), &QAction::triggered, this, [this] { OnInBlock(); });
  }
  QWidget* h = host();
  const QPoint at = p.toPoint();
  // Qt wants a screen position, while p is relative to the host widget. Without a host the point
  // is passed unchanged.
  menu.exec(h ? h->mapToGlobal(at) : at);
}

// Fills whichever menu it is given: the top menu over an axis, a submenu elsewhere. The kind is
// stored with its text because the order shown, 0, 2, 1, 3, differs from the numbering.
void CPTChart::addAxisEntries(QMenu& menu) {
  struct Axis {
    const char* text;
    int kind;
  };
  static const Axis kinds[] = {{QT_TR_NOOP("普通坐标(&N)"), 0},
                               {QT_TR_NOOP("百分比坐标(&B)"), 2},
                               {QT_TR_NOOP("对数坐标(&L)"), 1},
                               {QT_TR_NOOP("等比坐标"), 3}};
  for (const Axis& a : kinds) {
    const int kind = a.kind;
    connect(checkable(menu, tr(a.text), axisMode == kind), &QAction::triggered, this, [this, kind] { OnSetAxis(kind); });
  }
}

// Lists the formulas that suit the region: those drawn over the price bars for region 0, the rest
// for the regions below.
void CPTChart::addIndicatorMenu(QMenu& menu, int region) {
  ISelfFace* store = context().SelfFace();
  QMenu* list = menu.addMenu(region == 0 ? tr("主图指标") : tr("副图指标"));
  QMap<uint32_t, QString> groupNames;
  int groupCount = 0;
  // If no groups are returned, the map stays empty and the formulas land in the submenu for
  // others.
  if (const FGroupInfo* groups = GetGroupInfo(0, &groupCount)) {
    for (int g = 0; g < groupCount; ++g)
      groupNames.insert(groups[g].nkey, fromGBK(groups[g].szgrp));
  }
  // Submenus are made when their first formula turns up, so a group with nothing for this region
  // does not appear empty.
  QMap<uint32_t, QMenu*> made;
  QMenu* others = nullptr;
  const int n = store->GetSelfNum(0);
  for (int i = 0; i < n; ++i) {
    const SelfIndex* record = store->GetIndexInfo(0, i);
    if (!record)
      continue;
    const bool main = (uint32_t(record->ndrawmode) & kMainChartFormula) != 0;
    if (main != (region == 0))
      continue;
    // A copy: the record is packed.
    const uint32_t key = record->ngrp;
    QMenu* group;
    if (groupNames.contains(key)) {
      group = made.value(key);
      if (!group)
        group = made[key] = list->addMenu(groupNames.value(key));
    } else {
      if (!others)
        others = list->addMenu(tr("其他"));
      group = others;
    }
    // The fields may lack a terminating zero. The bounded copy into a QByteArray supplies one,
    // which constData then passes on to the conversion.
    const QString code = fromGBK(QByteArray(record->code, int(qstrnlen(record->code, sizeof record->code))).constData());
    const QString name = fromGBK(QByteArray(record->name, int(qstrnlen(record->name, sizeof record->name))).constData());
    // Qt shows the text after a tab in the menu's shortcut column, so codes and names line up in
    // two columns.
    QAction* a = checkable(*group, code + QLatin1Char('\t') + name, regionShows(regions[region], i));
    connect(a, &QAction::triggered, this, [this, i] { OnChangeZB(OBJECT_TYPE(0), i, 0); });
  }
}

void CPTChart::addCombinationMenu(QMenu& menu) {
  QMenu* sub = menu.addMenu(tr("指标组合"));
  const QVector<ZBZHInfo>& list = context().config().getAllZbZh();
  for (int k = 0; k < list.size(); ++k) {
    // Unnamed combinations are skipped but still counted: k stays the position in the
    // configuration list, and currentCombination and OnCommandSetZbzh both rely on that numbering.
    if (list[k].name.isEmpty())
      continue;
    connect(checkable(*sub, list[k].name, k == currentCombination), &QAction::triggered, this,
            [this, k] { OnCommandSetZbzh(k); });
  }
  sub->addSeparator();
  connect(sub->addAction(tr("载入指标组合")), &QAction::triggered, this, [this] { OnCommandLoadZbzh(); });
  connect(sub->addAction(tr("保存指标组合")), &QAction::triggered, this, [this] { OnCommandSaveZBZH(); });
  connect(sub->addAction(tr("删除指标组合")), &QAction::triggered, this, [this] { OnCommandDelZbzh(); });
}

void CPTChart::addPeriodMenu(QMenu& menu) {
  QMenu* sub = menu.addMenu(tr("分析周期"));
  connect(sub->addAction(tr("分时走势")), &QAction::triggered, this, [this] { OnSetPeriod(PERIOD_TIMESHARE); });
  struct Entry {
    const char* text;
    int value;
  };
  static const Entry entries[] = {{QT_TR_NOOP("1分钟"), 7},  {QT_TR_NOOP("5分钟"), 0},   {QT_TR_NOOP("15分钟"), 1},
                                  {QT_TR_NOOP("30分钟"), 2}, {QT_TR_NOOP("60分钟"), 3},  {QT_TR_NOOP("120分钟"), 12},
                                  {nullptr, -1},             {QT_TR_NOOP("日线"), 4},    {QT_TR_NOOP("周线"), 5},
                                  {QT_TR_NOOP("月线"), 6},   {QT_TR_NOOP("季线"), 10},   {QT_TR_NOOP("年线"), 11}};
  for (const Entry& e : entries) {
    // The row without a text stands for the separator between the minute periods and the longer
    // ones.
    if (!e.text) {
      sub->addSeparator();
      continue;
    }
    const int value = e.value;
    // The 120-minute entry is ticked only with a custom period on, the others only with it off.
    // That keeps two entries from being ticked together.
    const bool checked = value == PERIOD_MIN120 ? customPeriodOn && int(period) == value
                                                : !customPeriodOn && int(period) == value;
    connect(checkable(*sub, tr(e.text), checked), &QAction::triggered, this, [this, value] { OnSetPeriod(value); });
  }
}

void CPTChart::addWindowMenu(QMenu& menu) {
  // The loop below reads names[n - 1] for n up to kMaxWindows, so raising that constant calls for
  // more names here. Missing ones would be null pointers passed to tr.
  static const char* const names[kMaxWindows] = {
      QT_TR_NOOP("一个窗口"), QT_TR_NOOP("两个窗口"), QT_TR_NOOP("三个窗口"),   QT_TR_NOOP("四个窗口"),
      QT_TR_NOOP("五个窗口"), QT_TR_NOOP("六个窗口"), QT_TR_NOOP("七个窗口"),   QT_TR_NOOP("八个窗口"),
      QT_TR_NOOP("九个窗口"), QT_TR_NOOP("十个窗口"), QT_TR_NOOP("十一个窗口"), QT_TR_NOOP("十二个窗口")};
  QMenu* sub = menu.addMenu(tr("窗口个数"));
  QAction* add = sub->addAction(tr("新增窗口"));
  add->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
  connect(add, &QAction::triggered, this, [this] { OnWindowAdd(); });
  QAction* dec = sub->addAction(tr("减少窗口"));
  dec->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
  connect(dec, &QAction::triggered, this, [this] { OnWindowDec(); });
  for (int n = 1; n <= kMaxWindows; ++n) {
    // The tick marks the present window count. The names start at index 0 while n starts at 1, so
    // three windows use names[2].
    QAction* a = checkable(*sub, tr(names[n - 1]), n == regionCount);
    a->setShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(n)));
    connect(a, &QAction::triggered, this, [this, n] { OnSelNum(n); });
  }
}

}  // namespace Orvex
