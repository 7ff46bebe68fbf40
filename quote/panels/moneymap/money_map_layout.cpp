// The treemap of the money map: its ordered node list and the three
// layouts. A rectangle wider than 1.618 times its height is split left to
// right, any other top to bottom. The recursions end because the nodes are
// in descending order of amount.
#include <QPainter>

#include "quote/panels/moneymap/money_map_node.h"
#include "quote/panels/moneymap/money_map_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orvex {

namespace {

constexpr double kGolden = 1.618;

bool isWide(const QRectF& rect) { return rect.width() / rect.height() > kGolden; }

// The rectangle cut at `share` of its width (wide ones, touching) or of
// its height (the second part one unit lower).
std::pair<QRectF, QRectF> cut(const QRectF& rect, double share) {
  if (isWide(rect)) {
    // At 300 x 100 and share 0.4 the parts are 120 and 180 wide.
    const double w = rect.width() * share;
    return {QRectF(rect.x(), rect.y(), w, rect.height()),
            QRectF(rect.x() + w, rect.y(), rect.width() - w, rect.height())};
  }
  // At 100 x 100 and share 0.4 the first part is 40 high; the second starts 41 down and is 59
  // high, the missing unit being the gap.
  const double h = rect.height() * share;
  return {QRectF(rect.x(), rect.y(), rect.width(), h),
          QRectF(rect.x(), rect.y() + h + 1, rect.width(), rect.height() - h - 1)};
}

// One node takes the whole rectangle; true when the range is done.
bool single(QList<CMoneyMapNode*>& nodes, int first, int last, const QRectF& rect) {
  // An empty range, with first beyond last, also counts as done and touches no node.
  if (first == last)
    nodes[first]->m_rect = rect;
  return first >= last;
}

}  // namespace

void CMoneyMapPanel::addSubNode(double change, double amount, const tagCodeWithMultiNames& stock) {
  auto* node = new CMoneyMapNode(this, change, amount, stock);
  // Keeps nodes_ in descending order, which the layouts depend on. The quick append needs a
  // strictly smaller amount; otherwise the node goes in front of the first one that is not larger.
  // Adding 5 to 9, 5, 2 puts it at index 1, before the older 5. Rectangles are not recalculated
  // here.
  if (nodes_.isEmpty() || nodes_.last()->m_amount > amount) {
    nodes_.append(node);
    return;
  }
  const auto at = std::find_if(nodes_.begin(), nodes_.end(),
                               [amount](const CMoneyMapNode* n) { return n->m_amount <= amount; });
  nodes_.insert(at, node);
}

void CMoneyMapPanel::removeAll() {
  pressed_ = nullptr;
  for (CMoneyMapNode* node : nodes_) {
    node->setParent(nullptr);
    delete node;
  }
  nodes_.clear();
}

double CMoneyMapPanel::getChildrenTotal(int first, int last) const {
  double total = 0;
  // Both ends are included. Negative amounts count as zero, so they cannot shrink the total that
  // the shares are divided by.
  for (int i = first; i <= last; ++i)
    total += std::max(nodes_[i]->m_amount, 0.0);
  return total;
}

void CMoneyMapPanel::recalcLayout() {
  QRectF area = *this;
  // The bar is placed before the early return below, so it follows the panel's size even when
  // there are no nodes.
  if (bar_) {
    bar_->setGeometry(0, int(y() + height() - kBarHeight), int(width()), kBarHeight);
    area.setHeight(height() - kBarHeight);
  }
  if (nodes_.isEmpty() || width() <= 0 || height() <= 0)
    return;
  // A margin of 5 units on each side; with a bar, its height has already been taken off the
  // bottom.
  const QRectF rect = area.adjusted(5, 5, -5, -5);
  const int last = nodes_.size() - 1;
  switch (layoutType_) {
    case Fibonacci:
      recalcFibonacciLayout(0, last, rect);
      break;
    case Slice:
      recalcSliceLayout(0, last, rect, isWide(rect));
      break;
    default:
      recalcSquarifiedLayout(0, last, rect);
      break;
  }
}

void CMoneyMapPanel::recalcSliceLayout(int first, int last, QRectF rect, bool horizontal) {
  if (single(nodes_, first, last, rect))
    return;
  // The direction stays the same for the whole range. Amounts 6, 3 and 1 across a width of 200
  // become 120, 60 and 20.
  const double total = getChildrenTotal(first, last);
  double cursor = horizontal ? rect.x() : rect.y();
  for (int i = first; i <= last; ++i) {
    CMoneyMapNode* node = nodes_[i];
    // Such a node gets an empty rectangle and does not move the cursor. It also never reaches the
    // division, so total is positive wherever it is used.
    if (node->m_amount <= 0) {
      node->m_rect = QRectF();
      continue;
    }
    if (horizontal) {
      const double w = node->m_amount * (rect.width() / total);
      node->m_rect = QRectF(cursor, rect.y(), w, rect.height());
      cursor += w;
    } else {
      const double h = node->m_amount * (rect.height() / total);
      node->m_rect = QRectF(rect.x(), cursor, rect.width(), h);
      cursor += h;
    }
  }
}

void CMoneyMapPanel::recalcSquarifiedLayout(int first, int last, QRectF rect) {
  if (last - first <= 1) {
    recalcSliceLayout(first, last, rect, isWide(rect));
    return;
  }
  const double total = getChildrenTotal(first, last);
  const double half = 0.5 * total;
  double before = 0;
  int k = first;
  // Looks for the node whose amount carries the running sum past half the total; before is the sum
  // without it.
  for (; k <= last; ++k) {
    const double through = before + std::max(nodes_[k]->m_amount, 0.0);
    if (through - half > 0)
      break;
    before = through;
  }
  // With no positive amount the sum never passes half, and there is no share to cut by.
  if (k > last)
    return;
  const double through = before + std::max(nodes_[k]->m_amount, 0.0);
  int split = k;
  double share = through;
  // Picks the sum nearer to half; a tie keeps node k in the first part. For 5, 3, 2 the half is 5
  // and k is 1, with before 5 and through 8. The result is 0 + 3 > 0, so the split falls after
  // node 0 with share 0.5. Descending order leaves at least one node on each side, which ends the
  // recursion.
  if ((before - half) + (through - half) > 0) {
    split = k - 1;
    share = before;
  }
  const auto [one, two] = cut(rect, share / total);
  recalcSquarifiedLayout(first, split, one);
  recalcSquarifiedLayout(split + 1, last, two);
}

void CMoneyMapPanel::recalcFibonacciLayout(int first, int last, QRectF rect) {
  if (single(nodes_, first, last, rect))
    return;
  const double total = getChildrenTotal(first, last);
  double c = 0;
  int k = first;
  for (; k <= last; ++k) {
    c += std::max(nodes_[k]->m_amount, 0.0);
    // Node k, the one that reaches half, belongs to the first part. If the total is zero the
    // quotient is not a number, the test fails throughout and the function returns below.
    if (c / total >= 0.5)
      break;
  }
  if (k > last)
    return;
  // The cap keeps a dominant node from squeezing out the rest: amounts 8, 1, 1 reach 0.8 at node
  // 0, yet it gets 0.618 of the rectangle and the others share 0.382.
  const auto [one, two] = cut(rect, std::min(c / total, 0.618));
  recalcFibonacciLayout(first, k, one);
  recalcFibonacciLayout(k + 1, last, two);
}

}  // namespace Orvex
