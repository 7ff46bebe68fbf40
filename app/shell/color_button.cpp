#include "app/shell/color_button.h"

#include <QEvent>
#include <QPainter>

#include "skin/skin.h"

using OrvexSkin::CSkin;

CColorButton::CColorButton(QWidget* parent) : QPushButton(parent) {
  setMouseTracking(true);
  connect(this, &QPushButton::pressed, this, &CColorButton::onPressed);
  connect(this, &QPushButton::released, this, &CColorButton::onReleased);
}

void CColorButton::setColor(QString text, QString back, QString border, QString focusBorder,
                            QString hoverBack, QString pressedBack, QString disabledBack) {
  m_keys[Text] = text;
  m_keys[Normal] = back;
  m_keys[Border] = border;
  m_keys[FocusBorder] = focusBorder.isEmpty() ? border : focusBorder;
  m_keys[Hover] = hoverBack.isEmpty() ? back : hoverBack;
  m_keys[Pressed] = pressedBack.isEmpty() ? m_keys[Hover] : pressedBack;
  m_keys[Disabled] = disabledBack.isEmpty() ? back : disabledBack;
  m_useKeys = true;
  update();
}

void CColorButton::setColor(QColor text, QColor back, QColor border, QColor focusBorder,
                            QColor hoverBack, QColor pressedBack, QColor disabledBack) {
  m_colors[Text] = text;
  m_colors[Normal] = back;
  m_colors[Border] = border;
  m_colors[FocusBorder] = focusBorder.isValid() ? focusBorder : border;
  m_colors[Hover] = hoverBack.isValid() ? hoverBack : back;
  m_colors[Pressed] = pressedBack.isValid() ? pressedBack : m_colors[Hover];
  m_colors[Disabled] = disabledBack.isValid() ? disabledBack : back;
  m_useKeys = false;
  update();
}

void CColorButton::setTextIndent(int indent) {
  m_textIndent = indent;
  update();
}

void CColorButton::setShowText(bool show) {
  m_showText = show;
  update();
}

void CColorButton::onPressed() {
  m_pressed = true;
  update();
}

void CColorButton::onReleased() {
  m_pressed = false;
  update();
}

void CColorButton::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  m_hovered = true;
  update();
}

void CColorButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  m_hovered = false;
  update();
}

void CColorButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange)
    update();
}

CColorButton::Role CColorButton::backgroundRole() const {
  if (!isEnabled())
    return Disabled;
  if (m_pressed)
    return Pressed;
  return m_hovered ? Hover : Normal;
}

void CColorButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  CSkin* skin = CSkin::Instance();
  const QRectF area(1, 1, width() - 2, height() - 2);
  const Role back = backgroundRole();
  const Role border = hasFocus() ? FocusBorder : Border;
  // The shapes set their own pens; the text keeps the painter's default.
  p.save();
  if (m_useKeys) {
    skin->fillRoundRect(p, area, 3, m_keys[back]);
    skin->drawRoundRect(p, area, 3, m_keys[border]);
  } else {
    skin->fillRoundRect(p, area, 3, m_colors[back]);
    skin->drawRoundRect(p, area, 3, m_colors[border]);
  }
  p.restore();
  if (!m_showText || text().isEmpty())
    return;
  if (m_useKeys && !m_keys[Text].isEmpty())
    p.setPen(skin->GetColor(m_keys[Text]));
  else if (!m_useKeys && m_colors[Text].isValid())
    p.setPen(m_colors[Text]);
  p.drawText(QRect(QPoint(m_textIndent, 0), QPoint(width() - 1, height() - 1)), Qt::AlignCenter,
             text());
}
