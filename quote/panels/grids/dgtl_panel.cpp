/*
 * Lays out a grid of chart cells and feeds them consecutive entries of one stock list. Every grid
 * position holds a time-share host and a K-line host, and mode_ decides which of the two is
 * visible. The index first_ ties list and cells together: cell n shows entry first_ + n, wrapping
 * at the end. A stock arriving through attribute 6001 goes to the focused cell if there is one,
 * otherwise it becomes the stock the whole grid starts from. Cells start without a stock, so
 * whoever calls rebuild must feed them afterwards.
 */
#include "quote/panels/grids/dgtl_panel.h"

#include <QGridLayout>
#include <QKeyEvent>

#include <algorithm>

#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/grids/grid_cells.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// The initialiser is run for its side effect: it enters the maker for kind 33 before any panel of
// that kind can be asked for by number.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(33, &MakePanel<CDGTLPanel>);

constexpr PanelAttibute kAttributeCount = 4025;
constexpr PanelAttibute kAttributeDomain = 4008;

bool sameStocks(const QVector<tagCodeWithMultiNames>& a, const QVector<tagCodeWithMultiNames>& b) {
  // Order counts as well as content: the same stocks in another order are a different list.
  // Entries are compared by nkey alone.
  return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                    [](const tagCodeWithMultiNames& x, const tagCodeWithMultiNames& y) {
                      return x.nkey == y.nkey;
                    });
}

}  // namespace

bool CDGTLPanel::m_pKLine = false;

CDGTLPanel::CDGTLPanel(COrvexWidget* host) : CBasePanel(host), grid_(MakeGridLayout(*this)) {}

CDGTLPanel::~CDGTLPanel() {
  // The cells hang on the host widget, not on this panel, so they are deleted here, while the
  // layout can still release them. grid_ is a QPointer and reads null if the layout has already
  // gone.
  DropGridCells(grid_, minuteHosts_);
  DropGridCells(grid_, klineHosts_);
  delete grid_;
}

void CDGTLPanel::passGroup(const QByteArray& group, CellGroupSetter setter) {
  // Hidden cells get the group too, so a later switch with F5 needs no second pass.
  PassGroupToCells(minuteHosts_, setter, group);
  PassGroupToCells(klineHosts_, setter, group);
}

bool CDGTLPanel::setScreenGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setScreenGroup);
  return CBasePanel::setScreenGroup(group);
}

bool CDGTLPanel::setMessageGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setMessageGroup);
  return CBasePanel::setMessageGroup(group);
}

bool CDGTLPanel::setInnerGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setInnerGroup);
  return CBasePanel::setInnerGroup(group);
}

bool CDGTLPanel::setOuterGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setOuterGroup);
  return CBasePanel::setOuterGroup(group);
}

void CDGTLPanel::rebuild() {
  DropGridCells(grid_, minuteHosts_);
  DropGridCells(grid_, klineHosts_);
  if (!grid_)
    return;
  // The shape can hold fewer cells than count_: 5 gives 2 x 2, so four hosts of each kind.
  const GridShape shape = GridShapeOf(count_);
  for (int kind : {kTimeShare, kKLine}) {
    QList<COrvexWidget*>& hosts = kind == kTimeShare ? minuteHosts_ : klineHosts_;
    for (int r = 0; r < shape.rows; ++r) {
      for (int c = 0; c < shape.columns; ++c) {
        COrvexWidget* cell = MakeGridCell(*this, kind);
        // Hosts are appended row by row, so the same index in both lists means the same grid
        // position.
        hosts.append(cell);
        cell->setVisible(mode_ == kind);
        grid_->addWidget(cell, r, c);
      }
    }
  }
}

bool CDGTLPanel::create() {
  // The grid has to exist first, because the stock is handed to the hosts that rebuild makes.
  rebuild();
  setPanelAttributeValue(kAttributeStock, context().currentStock());
  return true;
}

void CDGTLPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  if (id == kAttributeCount) {
    count_ = value;
    rebuild();
    // The new cells are empty. The display restarts at the head of the list, whatever first_ was
    // before.
    if (!stocks_.isEmpty())
      setCurrentStock(stocks_.first());
    return;
  }
  if (id == kAttributeDomain) {
    QVector<tagCodeWithMultiNames> list;
    FilterCode(context(), value, list);
    // An empty or unchanged list leaves first_ and the cells alone, so choosing the same domain
    // again does not jump back to the first stock.
    if (list.isEmpty() || sameStocks(list, stocks_))
      return;
    stocks_ = list;
    setCurrentStock(stocks_.first());
  }
}

void CDGTLPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  // The shared chart kind is taken over before visibleHosts is asked, so the focus test and the
  // feeding below work on the hosts that are now shown.
  mode_ = m_pKLine ? kKLine : kTimeShare;
  showMode();
  const QList<COrvexWidget*>& hosts = visibleHosts();
  // Without a focused panel host the cast gives null, which is in neither list, so the index is -1
  // and the whole grid is set instead.
  const int focused = hosts.indexOf(qobject_cast<COrvexWidget*>(HostWindowFocus(*this)));
  if (focused >= 0) {
    setSelectionStock(focused, value);
    return;
  }
  if (positionOf(value) < 0) {
    // The length is bounded by the array because the code may fill it without a terminator; the
    // QByteArray supplies one.
    const QByteArray code(value.code, int(qstrnlen(value.code, sizeof value.code)));
    context().quoteLink().FilterStockCode(GetStockType(value.setcode, code.constData()), stocks_);
  }
  setCurrentStock(value);
}

void CDGTLPanel::paintEvent(QPainter&) {}

void CDGTLPanel::showMode() {
  for (COrvexWidget* cell : minuteHosts_)
    cell->setVisible(mode_ == kTimeShare);
  for (COrvexWidget* cell : klineHosts_)
    cell->setVisible(mode_ == kKLine);
}

const QList<COrvexWidget*>& CDGTLPanel::visibleHosts() const {
  return mode_ == kKLine ? klineHosts_ : minuteHosts_;
}

int CDGTLPanel::positionOf(const tagCodeWithMultiNames& stock) const {
  // The first entry with the same nkey wins; -1 means the stock is not listed.
  const auto it = std::find_if(stocks_.cbegin(), stocks_.cend(),
                               [&](const tagCodeWithMultiNames& s) { return s.nkey == stock.nkey; });
  return it == stocks_.cend() ? -1 : int(it - stocks_.cbegin());
}

void CDGTLPanel::setCurrentStock(const tagCodeWithMultiNames& stock) {
  // An unlisted stock leaves first_ at -1 and the cells with what they already show.
  first_ = positionOf(stock);
  if (first_ < 0)
    return;
  const QList<COrvexWidget*>& hosts = visibleHosts();
  // With 4 stocks, first_ 3 and 6 cells the entries shown are 3, 0, 1, 2, 3, 0. The divisor cannot
  // be zero, since a position was found.
  for (int n = 0; n < hosts.size(); ++n)
    GiveCellStock(hosts[n], stocks_[(first_ + n) % stocks_.size()]);
  host()->update();
}

void CDGTLPanel::setSelectionStock(int cell, const tagCodeWithMultiNames& stock) {
  const QList<COrvexWidget*>& hosts = visibleHosts();
  if (cell < 0 || cell >= hosts.size())
    return;
  if (!stocks_.isEmpty() && first_ >= 0) {
    // With 6 stocks and first_ 4, cell 3 shows entry (4 + 3) % 6 = 1. A listed stock at 5 then
    // trades places with entry 1, which keeps the list free of a duplicate; an unlisted one
    // overwrites entry 1.
    const int shown = (first_ + cell) % stocks_.size();
    const int at = positionOf(stock);
    if (at < 0)
      stocks_[shown] = stock;
    else
      std::swap(stocks_[shown], stocks_[at]);
  }
  GiveCellStock(hosts[cell], stock);
  host()->update();
}

bool CDGTLPanel::preEvent(QEvent* event) {
  QKeyEvent* key = VisibleKeyPress(*this, event);
  if (!key)
    return false;
  switch (key->key()) {
    case Qt::Key_Escape:
      return RefocusOwnHost(*this);
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (mode_ != kKLine)
        return false;
      // Each K-line cell gets the same key, so the charts react together; their own results are
      // ignored.
      for (COrvexWidget* cell : klineHosts_)
        cell->preEvent(event);
      return true;
    case Qt::Key_F5:
      mode_ = mode_ == kKLine ? kTimeShare : kKLine;
      showMode();
      // Only the visible hosts are fed, so the kind just revealed may hold older stocks or none.
      // It is filled again from the same starting entry.
      if (first_ >= 0 && first_ < stocks_.size())
        setCurrentStock(stocks_[first_]);
      m_pKLine = mode_ == kKLine;
      return true;
    default:
      return false;
  }
}

}  // namespace Orvex
