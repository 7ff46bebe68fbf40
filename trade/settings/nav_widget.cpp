#include "trade/settings/nav_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "skin/skin.h"

CNavWidget::CNavWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void CNavWidget::SetBtnList(QStringList list) {
  m_btnList = list;
  m_count = list.size();
  update();
}

int CNavWidget::rowAt(int y) const {
  if (y <= 0 || y >= m_count * kRowHeight) return -1;
  return y / kRowHeight;
}

// The selected row and the rightmost pixel column stay unpainted.
void CNavWidget::paintEvent(QPaintEvent*) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  QPainter p(this);
  const int top = m_current * kRowHeight;
  if (m_current != 0) skin->fillRect(p, QRectF(0, 0, width() - 1, top), "NavSwitchBorder");
  skin->fillRect(p, QRectF(0, top + kRowHeight, width() - 1, height() - top - kRowHeight),
                 "NavSwitchBorder");
  if (m_hover != m_current)
    skin->fillRect(p, QRectF(0, m_hover * kRowHeight, width(), kRowHeight), "NavSwitchBgHover");
  for (int i = 0; i < m_count && i < m_btnList.size(); ++i) {
    const bool selected = i == m_current;
    skin->drawText(p, QRectF(20, i * kRowHeight + 15, width(), 20), Qt::AlignLeft,
                   selected ? "NavSwitchFgSelect" : "NavSwitchFgNormal",
                   selected ? "NavSwitchSel" : "NavSwitch", m_btnList.at(i));
  }
}

void CNavWidget::mousePressEvent(QMouseEvent* event) {
  const int row = rowAt(event->pos().y());
  if (row < 0) return;
  m_current = row;
  emit signal_onclicked(m_current);
  update();
}

void CNavWidget::mouseMoveEvent(QMouseEvent* event) {
  const int row = rowAt(event->pos().y());
  if (row < 0) return;
  m_hover = row;
  update();
}

void CNavWidget::leaveEvent(QEvent*) {
  m_hover = m_current;
  update();
}
