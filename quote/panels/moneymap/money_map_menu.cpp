// The bar under the money map: the direction button, the block-domain
// button (block mode) and, when room is left, the colour legend.
#include <QMouseEvent>
#include <QPainter>

#include "quote/panels/moneymap/money_map_panel.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// These percentages are the thresholds CMoneyMapNode::colorKey uses, 0.8 and 0.4 for block
// indices, 5 and 2 for stocks. They have to change together, or the legend misstates the colours.
const char* const kBlockLabels[7] = {"0.8%", "0.4%", "", "0%", "", "-0.4%", "-0.8%"};
const char* const kStockLabels[7] = {"5%", "2%", "", "0%", "", "-2%", "-5%"};
// Label k is centred on x0 + kLabelCentre[k].
const int kLabelCentre[7] = {40, 80, 120, 140, 160, 200, 240};

}  // namespace

CMoneyMapPanel::CMoneyMapMenuWidget::CMoneyMapMenuWidget(CMoneyMapPanel* panel, QWidget* parent)
    : QWidget(parent), panel_(panel) {}

int CMoneyMapPanel::CMoneyMapMenuWidget::buttonWidth(const QString& label) const {
  OrvexSkin::CSkinImplement* skin = panel_->context().skin();
  // The text width plus 10 units of padding, or the padding alone without a skin. Painting and hit
  // testing both use this width, which keeps clicks in line with what is drawn.
  return skin ? int(skin->textSize(this, QStringLiteral("Stock"), label).width()) + 10 : 10;
}

int CMoneyMapPanel::CMoneyMapMenuWidget::moneyButtonWidth() const {
  return buttonWidth(CMoneyMapPanel::tr("资金流向"));
}

int CMoneyMapPanel::CMoneyMapMenuWidget::blockButtonWidth() const {
  // Zero outside block mode, since the button is not drawn then.
  return panel_->blockMode() ? buttonWidth(CMoneyMapPanel::tr("板块")) : 0;
}

void CMoneyMapPanel::CMoneyMapMenuWidget::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkinImplement* skin = panel_->context().skin();
  if (!skin)
    return;
  QPainter painter(this);
  const int h = height();
  int x = 0;
  int rest = width();
  auto button = [&](const QString& label, int w) {
    const QRectF box(x, 0, w, h);
    skin->drawRect(painter, box, QStringLiteral("BORDER"), Qt::SolidLine, 1);
    skin->drawText(painter, box, Qt::AlignCenter, QStringLiteral("TXT"), QStringLiteral("Stock"), label);
    // Each button moves x on and uses up rest, so the next item starts where this one ends.
    // mousePressEvent assumes the same order.
    x += w;
    rest -= w;
  };
  button(CMoneyMapPanel::tr("资金流向"), moneyButtonWidth());
  if (panel_->blockMode())
    button(CMoneyMapPanel::tr("板块"), blockButtonWidth());
  // The legend's boxes and gaps need about 286 units; what is beyond that goes to its texts.
  if (rest > 300)
    drawLegend(painter, x, rest);
}

void CMoneyMapPanel::CMoneyMapMenuWidget::drawLegend(QPainter& painter, int x, int rest) {
  OrvexSkin::CSkinImplement* skin = panel_->context().skin();
  const int h = height();
  const QString font = QStringLiteral("StockAxis");
  x += 3;
  // With rest 400 the text area is 114 wide. Then 3 + 114 + 1 + 7 * 40 = 398, which leaves 2 units
  // free at the right edge.
  const int l = rest - 286;
  const QRectF text(x, 4, l, h - 7);
  // The two texts share one rectangle, this one at its right end and the title at its left. The
  // title therefore needs more room and is the first to go as the bar narrows.
  if (l > 40)
    skin->drawText(painter, text, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("TXT"), font,
                   CMoneyMapPanel::tr("涨跌幅:"));
  if (l > 100)
    skin->drawText(painter, text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TXT"), font,
                   panel_->blockMode() ? CMoneyMapPanel::tr("板块资金地图") : CMoneyMapPanel::tr("个股资金排行"));
  const int x0 = x + l + 1;
  for (int k = 0; k < 7; ++k)
    skin->fillRect(painter, QRectF(x0 + 40 * k, 4, 40, h - 7), QStringLiteral("MoneyMapColor%1").arg(7 - k));
  const char* const* labels = panel_->blockMode() ? kBlockLabels : kStockLabels;
  for (int k = 0; k < 7; ++k) {
    const QRectF box(x0 + kLabelCentre[k] - 20, 4, 40, h - 7);
    skin->drawText(painter, box, Qt::AlignCenter, QStringLiteral("WHITE"), font,
                   CMoneyMapPanel::tr(labels[k]));
  }
}

void CMoneyMapPanel::CMoneyMapMenuWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // Positions are local to the bar. With buttons 70 and 50 wide, a press at 100 gives 100 - 70 =
  // 30 and hits the block button; one at 130 hits neither. The handler is told the global position
  // of the button's top left corner.
  const int px = event->pos().x();
  const int b1 = moneyButtonWidth();
  if (px < b1)
    panel_->clickMoneyButton(mapToGlobal(QPoint(0, 0)));
  else if (panel_->blockMode() && px - b1 < blockButtonWidth())
    panel_->clickBlockButton(mapToGlobal(QPoint(b1, 0)));
}

}  // namespace Orvex
