// CViewContainerImplement: composite and enlarged views. A command for an
// open view reshapes it: quote lists take a new block, sort column, sort
// direction or column set; stock views (type 2) swap their main panel.
#include <QApplication>

#include "app/views/json_codec.h"
#include "app/views/layout_implement.h"
#include "app/views/layout_view.h"
#include "app/views/view_container_implement.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/quote_time.h"

using namespace orvex::views;

namespace {

constexpr PanelAttibute kSortAscending = 3005;
constexpr PanelAttibute kDrawTools = 3009;
constexpr PanelAttibute kPeriod = 4004;
constexpr PanelAttibute kSortColumn = 4007;
constexpr PanelAttibute kDomain = 4008;
constexpr PanelAttibute kColumnSet = 4009;
constexpr PanelAttibute kType27Value = 4022;
constexpr PanelAttibute kType17Value = 4028;

enum PanelKind : PanelType {
  Level2Ladder = 4,
  TickList = 5,
  Level2Ticks = 6,
  Intraday = 7,
  KLine = 8,
  PriceVolume = 9,
};
constexpr PanelStyle kMainStyle = 2;
constexpr PanelStyle kAltMainStyle = 10;
constexpr int kLastSortColumn = 395;

// Sub-view codes 101 to 120 that show an index's intraday chart.
struct IndexChart {
  int code;
  short market;
  const char* stock;
};
// The gaps 105, 106, 112 and 113 are listed in keepsPanels(), so those commands leave the panels
// alone.
constexpr IndexChart kIndexCharts[] = {
    {101, 1, "000010"}, {102, 1, "000001"}, {103, 1, "000002"}, {104, 1, "000003"},
    {107, 0, "399004"}, {108, 0, "399001"}, {109, 0, "399106"}, {110, 0, "399002"},
    {111, 0, "399003"}, {114, 1, "000016"}, {115, 1, "000011"}, {116, 0, "399006"},
    {117, 0, "399005"}, {118, 1, "000015"}, {119, 1, "000300"}, {120, 1, "000905"},
};

const IndexChart* indexChart(int code) {
  for (const IndexChart& c : kIndexCharts)
    if (c.code == code) return &c;
  return nullptr;
}

// Codes that only store the command.
bool keepsPanels(int code) {
  auto in = [code](int from, int to) { return code >= from && code <= to; };
  return code == 19 || in(22, 25) || code == 46 || code == 47 || code == 105 || code == 106 ||
         code == 112 || code == 113 || in(301, 322) || in(506, 508) || in(511, 514) ||
         code == 601;
}

}  // namespace

// Null when the view has no such panel, so callers test the result.
QWidget* CViewContainerImplement::mainPanel(CLayoutView* view, bool orStyle10) const {
  QWidget* main = view->panelOfStyle(kMainStyle);
  if (!main && orStyle10) main = view->panelOfStyle(kAltMainStyle);
  return main;
}

// Builds with style 2 even when the old panel was found under style 10. The new panel is given
// just `attributes`, so the caller must first read whatever it wants to keep from the old one.
void CViewContainerImplement::recreate(QWidget* panel, PanelType type,
                                       const PanelAttributes& attributes) {
  // A kind the host cannot make leaves it empty; nothing to report here.
  m_pPanels->createPanel(panel, type, kMainStyle, &attributes);
}

// True when the panel's own stock resolves, false when `stock` was filled with the currently
// visited one instead. Callers take false as the signal to send that stock to the whole view, not
// just to the main panel.
bool CViewContainerImplement::ParseStockInvalid(QWidget* panel,
                                                Orvex::tagCodeWithMultiNames& stock) const {
  ::ParseStock(m_context, m_pPanels->panelAttribute(panel, kAttributeStock).toObject(), stock);
  if (stock.nkey != Orvex::InvalidStock(m_context).nkey) return true;
  stock = Orvex::CurrentVisitStock(m_context);
  return false;
}

// A `period` of -1 sets no period. An open K-line panel keeps its stock and is given at most a new
// period; another kind is replaced by a K-line with the old stock and range. `nextPeriod` and
// `drawTools` act last, on the chart that then stands there.
void CViewContainerImplement::switchToBigChart(CLayoutView* view, int period, bool nextPeriod,
                                               bool drawTools) {
  QWidget* main = mainPanel(view, true);
  if (!main) return;
  PanelAttributes set;
  if (period != -1) set.insert(kPeriod, period);
  if (m_pPanels->panelType(main) == KLine) {
    view->setPanelAttributes(set);
  } else {
    // Read before recreate(), which replaces the panel these attributes come from.
    const QVector<Orvex::tagCodeWithMultiNames> range =
        ParseStockArray(m_context, m_pPanels->panelAttribute(main, kAttributeRange).toArray());
    Orvex::tagCodeWithMultiNames stock;
    const bool own = ParseStockInvalid(main, stock);
    set.insert(kAttributeStock, Orvex::BuildStock(stock));
    set.insert(kAttributeRange, Orvex::BuildStockArray(range));
    recreate(main, KLine, set);
    if (!own) view->setPanelAttributes(set);
  }
  if (nextPeriod) {
    // Read after the switch, so a newly made chart steps on from the period it starts with.
    const int now = jsonToInt(m_pPanels->panelAttribute(main, kPeriod), 0);
    m_pPanels->setPanelAttribute(main, kPeriod, int(Orvex::NextPeriod(Orvex::Period(now))));
  }
  if (drawTools) m_pPanels->setPanelAttribute(main, kDrawTools, true);
}

// A null `code` keeps the stock: a panel of another kind is replaced by an intraday one with its
// stock and range copied over. With a code, the index goes to the main panel without a range, then
// to the whole view, even when there is no style 2 panel.
void CViewContainerImplement::switchToBigDynamic(CLayoutView* view, short market, const char* code) {
  const QJsonObject index = code ? BuildStock(market, code) : QJsonObject();
  if (QWidget* main = mainPanel(view, false)) {
    PanelAttributes set;
    if (code) set.insert(kAttributeStock, index);
    if (m_pPanels->panelType(main) == Intraday) {
      m_pPanels->setPanelAttributes(main, set);
    } else {
      if (!code) {
        set.insert(kAttributeStock, m_pPanels->panelAttribute(main, kAttributeStock));
        set.insert(kAttributeRange, m_pPanels->panelAttribute(main, kAttributeRange));
      }
      recreate(main, Intraday, set);
    }
  }
  if (code) view->setPanelAttribute(kAttributeStock, index);
}

// Carries over the stock but not the range; a panel already of this kind is not rebuilt.
void CViewContainerImplement::switchToBigOther(CLayoutView* view, PanelType type) {
  QWidget* main = mainPanel(view, true);
  if (!main) return;
  if (m_pPanels->panelType(main) != type) {
    Orvex::tagCodeWithMultiNames stock;
    const bool own = ParseStockInvalid(main, stock);
    const PanelAttributes set{{kAttributeStock, Orvex::BuildStock(stock)}};
    recreate(main, type, set);
    if (!own) view->setPanelAttributes(set);
  }
  view->activeView();
}

// A K-line or intraday chart stays as it is; other kinds give way to an intraday chart of the same
// stock.
void CViewContainerImplement::switchToDefalutComView(CLayoutView* view) {
  QWidget* main = mainPanel(view, false);
  if (!main) return;
  const PanelType type = m_pPanels->panelType(main);
  if (type == KLine || type == Intraday) return;
  Orvex::tagCodeWithMultiNames stock;
  const bool own = ParseStockInvalid(main, stock);
  const PanelAttributes set{{kAttributeStock, Orvex::BuildStock(stock)}};
  recreate(main, Intraday, set);
  if (!own) view->setPanelAttributes(set);
}

void CViewContainerImplement::switchStockView(CLayoutView* view, const Orvex::ViewCommand& c) {
  const QJsonObject visited = Orvex::BuildStock(Orvex::CurrentVisitStock(m_context));
  switch (c.param1) {
    case 5:
      // Works as a toggle: an intraday main panel becomes a day K-line, and a K-line under style 2
      // becomes intraday. A style 10 panel also leads to the K-line, since switchToBigDynamic()
      // looks for style 2 only.
      if (view->panel(Intraday, kMainStyle) || view->panelOfStyle(kAltMainStyle))
        switchToBigChart(view, Orvex::PERIOD_DAY, false, false);
      else
        switchToBigDynamic(view, 0, nullptr);
      return;
    case 8:
      // Set before the switch, because switchToBigChart() takes the stock for a new chart from the
      // main panel.
      view->setPanelAttribute(kAttributeStock, visited);
      switchToBigChart(view, -1, true, false);
      return;
    case 9:
      view->setPanelAttribute(kAttributeStock, visited);
      switchToBigChart(view, -1, false, true);
      return;
    case 300: switchToBigChart(view, c.param2, false, false); return;
    case 501: switchToBigDynamic(view, 0, nullptr); return;
    case 502: switchToBigOther(view, TickList); return;
    case 503: switchToBigOther(view, PriceVolume); return;
    case 504: switchToBigOther(view, Level2Ticks); return;
    case 505: switchToBigOther(view, Level2Ladder); return;
    default: break;
  }
  // For example, 107 is in the table and shows market 0, "399004"; 105 is in keepsPanels() and
  // changes nothing; 1 is in neither and gets the default view.
  if (const IndexChart* chart = indexChart(c.param1))
    switchToBigDynamic(view, chart->market, chart->stock);
  else if (!keepsPanels(c.param1))
    switchToDefalutComView(view);
}

// Copies into `stored` and `set` just the fields that are valid and differ from `stored`; the rest
// of `stored`, its type included, stays. True means `set` holds something to apply, so callers
// pass it in empty.
bool CViewContainerImplement::reshapeList(const Orvex::ViewCommand& c,
                                          bool withColumnSet, Orvex::ViewCommand& stored,
                                          PanelAttributes& set) {
  if (c.param1 != -1 && c.param1 != stored.param1) {
    stored.param1 = c.param1;
    set.insert(kDomain, c.param1);
  }
  // The cast turns negative numbers into huge ones, so -1 fails the same test as 396.
  if (uint32_t(c.param2) <= kLastSortColumn && c.param2 != stored.param2) {
    stored.param2 = c.param2;
    set.insert(kSortColumn, c.param2);
  }
  // 1 is ascending, 2 descending; other values leave the direction alone. With 1 stored, a 2 puts
  // false under kSortAscending.
  if ((c.param3 == 1 || c.param3 == 2) && c.param3 != stored.param3) {
    stored.param3 = c.param3;
    set.insert(kSortAscending, c.param3 == 1);
  }
  if (withColumnSet && c.param4 != 0 && c.param4 != stored.param4) {
    stored.param4 = c.param4;
    set.insert(kColumnSet, c.param4);
  }
  return !set.isEmpty();
}

void CViewContainerImplement::buildComView(CLayoutView* view, const Orvex::ViewCommand& c) {
  // A working copy: the early returns below leave the view's own command, focus and title
  // untouched.
  Orvex::ViewCommand stored = view->viewCommand();
  PanelAttributes set;
  switch (c.type) {
    case 1:
    case 33:
      // Nothing new for the list: the view stays exactly as it is.
      if (!reshapeList(c, c.type != 33, stored, set)) return;
      break;
    case 37:
      // A calculation shows its own range, also when the user moved the
      // list to another block since the last one.
      reshapeList(c, true, stored, set);
      if (c.param1 != -1) set.insert(kDomain, c.param1);
      break;
    case 2:
      switchStockView(view, c);
      stored = c;
      break;
    case 5:
    case 18:
    case 35:
      set.insert(kAttributeStock, Orvex::BuildStock(Orvex::CurrentVisitStock(m_context)));
      stored = c;
      break;
    case 8:
      if (c.param1 == -1 || c.param1 == stored.param1) return;
      set.insert(kDomain, c.param1);
      stored = c;
      break;
    case 17:
      // `stored` is not updated here, so the view keeps its earlier command.
      if (c.param1 != -1) set.insert(kType17Value, c.param1);
      break;
    case 27:
      // Other values of param1 change neither the panels nor the stored command, yet focus and
      // title are still handled below.
      if (c.param1 == 1) {
        set.insert(kType27Value, c.param2);
        stored = c;
      }
      break;
    default:
      stored = c;
  }
  view->builder()->setViewCommand(stored);
  if (!set.isEmpty()) view->setPanelAttributes(set);
  // Focus moves only when it lies outside the view, so a panel in use keeps it. isAncestorOf() is
  // false for the view itself, hence the separate test; a view without panels takes the focus
  // itself.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || (focus != view && !view->isAncestorOf(focus))) {
    const QList<QWidget*> panels = view->panels();
    (panels.isEmpty() ? static_cast<QWidget*>(view) : panels.first())->setFocus(Qt::OtherFocusReason);
  }
  view->updateTitle();
}
