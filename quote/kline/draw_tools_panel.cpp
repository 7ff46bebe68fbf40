/*
 * Shows a two-column palette of drawing tools and emits the kind of the one pressed. The
 * constructor makes one item for each kind, the resize handler gives the items their places, and
 * painting and hit testing both read those places. Mouse events move each item between three
 * states, 0 at rest, 1 under the pointer and 2 pressed, and the state picks the image. No item can
 * be hit before the first resize, as its rectangle is still empty.
 */
#include "quote/kline/draw_tools_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <iterator>

#include "skin/skin.h"

namespace Orvex {

namespace {

// Tooltips in palette order.
const char* const kTips[std::size(drawtools)] = {
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "两点线段"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "两点直线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "平行直线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "价格通道线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "黄金分割"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "百分比线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "波段线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "线形回归带"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "延长线形回归带"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "线形回归线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "周期线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "费波拉契线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "阻速线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "上升甘氏线"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "矩形"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "圆弧形"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "文字注释"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "涨标记"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "跌标记"),
    QT_TRANSLATE_NOOP("Orvex::CPTDrawToolsPanel", "删除画线"),
};

const char* imageOf(int state) {
  switch (state) {
    case 1:
      return "LineToolHot";
    case 2:
      return "LineToolSel";
    default:
      return "LineToolNor";
  }
}

}  // namespace

CPTDrawToolsPanel::CPTDrawToolsPanel(QWidget* parent) : QWidget(parent) {
  for (const int kind : drawtools)
    items_.insert(kind, DrawToolItem{kind, 0, QRectF()});
  // Without tracking, move events come only while a button is held, and nothing would light up
  // under a hovering pointer.
  setMouseTracking(true);
}

// Tips are matched to kinds by position, so a tool added to or moved in drawtools needs the same
// change in kTips. An unknown kind gives an empty string.
QString CPTDrawToolsPanel::toolTipOf(int kind) {
  for (size_t i = 0; i < std::size(drawtools); ++i) {
    if (drawtools[i] == kind)
      return tr(kTips[i]);
  }
  return QString();
}

void CPTDrawToolsPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  skin->fillRect(painter, QRectF(0, 0, width(), height()), QStringLiteral("FrameClient"));
  // The top edge falls outside: the palette hangs below the period bar.
  skin->drawRect(painter, QRectF(0, -1, width(), height() + 1), QStringLiteral("BORDER"), Qt::SolidLine, 1);
  // The image is divided into one frame more than there are items. Frames are taken in the
  // container's order, the same order in which resizeEvent places the items, so picture and place
  // agree.
  const int frames = items_.size() + 1;
  int i = 0;
  for (const DrawToolItem& item : items_)
    skin->drawImage(painter, item.rect, QString::fromLatin1(imageOf(item.state)), frames, i++, false, false);
}

void CPTDrawToolsPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Centres the two columns. The fourth item, i = 3, lands in the right column of the second row.
  const int left = (width() - 2 * kItemSize) / 2;
  int i = 0;
  for (DrawToolItem& item : items_) {
    item.state = 0;
    item.rect = QRectF(left + (i % 2) * kItemSize, (i / 2) * kItemSize + kTop, kItemSize, kItemSize);
    ++i;
  }
}

int CPTDrawToolsPanel::kindAt(QPointF p) const {
  // Neighbours share an edge: the first one takes it.
  for (const DrawToolItem& item : items_) {
    if (item.rect.contains(p))
      return item.kind;
  }
  // 0 stands for no hit, so it cannot serve as the kind of a tool.
  return 0;
}

void CPTDrawToolsPanel::mouseMoveEvent(QMouseEvent* event) {
  const int hit = kindAt(event->localPos());
  // The item left goes first: from one button straight onto its left
  // neighbour the new tooltip must not be hidden by the old one's leaving.
  bool left = false;
  for (DrawToolItem& item : items_) {
    // A pressed item, state 2, is left alone here and stays pressed while the pointer moves off
    // it.
    if (item.kind != hit && item.state == 1) {
      item.state = 0;
      left = true;
    }
  }
  // An empty text hides the tooltip that is showing.
  if (left)
    QToolTip::showText(event->globalPos(), QString(), this);
  auto it = items_.find(hit);
  // Only an item at rest lights up, so its tooltip is shown once on entering and not again with
  // each move. A hit of 0 finds no item.
  if (it != items_.end() && it->state == 0) {
    it->state = 1;
    QToolTip::showText(event->globalPos(), toolTipOf(hit), this);
  }
  update();
}

void CPTDrawToolsPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    update();
    return;
  }
  const int chosen = kindAt(event->localPos());
  // A press beside the items gives 0, which matches none of them and so puts them all at rest.
  for (DrawToolItem& item : items_)
    item.state = item.kind == chosen ? 2 : 0;
  update();
  // Last: the chart may ask a question (delete all lines) before it returns.
  if (chosen)
    emit OnDrawLineTools(chosen);
}

// The item under the pointer goes back to rest as well and lights up again only with the next
// move.
void CPTDrawToolsPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    for (DrawToolItem& item : items_)
      item.state = 0;
  }
  update();
}

}  // namespace Orvex
