/*
 * Keeps two parallel colour tables, skin keys and fixed colours, indexed by role, with m_useKeys
 * telling which one paints. Fallbacks are settled once in storeRoles(), so painting only looks up
 * a role. Mouse, focus and enabled state choose the role at paint time, and the handlers here just
 * record a flag and ask for a repaint.
 */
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

namespace {

// The two overloads let storeRoles() apply one set of fallbacks to keys and colours alike.
bool given(const QString& key) {
  return !key.isEmpty();
}
bool given(const QColor& color) {
  return color.isValid();
}

}  // namespace

template <typename T>
void CColorButton::storeRoles(T (&roles)[RoleCount], const T& text, const T& back,
                              const T& border, const T& focusBorder, const T& hoverBack,
                              const T& pressedBack, const T& disabledBack) {
  roles[Text] = text;
  roles[Normal] = back;
  roles[Border] = border;
  roles[FocusBorder] = given(focusBorder) ? focusBorder : border;
  roles[Hover] = given(hoverBack) ? hoverBack : back;
  // Reads roles[Hover], so it must follow the line that fills it. With back "A", hover "B" and no
  // other state colours, pressed becomes "B" while disabled becomes "A".
  roles[Pressed] = given(pressedBack) ? pressedBack : roles[Hover];
  roles[Disabled] = given(disabledBack) ? disabledBack : back;
}

void CColorButton::setColor(QString text, QString back, QString border, QString focusBorder,
                            QString hoverBack, QString pressedBack, QString disabledBack) {
  storeRoles(m_keys, text, back, border, focusBorder, hoverBack, pressedBack, disabledBack);
  // The fixed colours stay stored but are ignored until the colour form of setColor() clears the
  // flag.
  m_useKeys = true;
  update();
}

void CColorButton::setColor(QColor text, QColor back, QColor border, QColor focusBorder,
                            QColor hoverBack, QColor pressedBack, QColor disabledBack) {
  storeRoles(m_colors, text, back, border, focusBorder, hoverBack, pressedBack, disabledBack);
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
  // Qt also emits released() when the held mouse is dragged off the button, so the pressed colour
  // goes then too.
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
  // One pixel is left free on each side for the border line: a button of 100 by 30 gets a shape of
  // 98 by 28.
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
  // A QRect made from two points includes both corners, hence the - 1. With an indent of 20 and a
  // width of 100 the text is centred in columns 20 to 99.
  p.drawText(QRect(QPoint(m_textIndent, 0), QPoint(width() - 1, height() - 1)), Qt::AlignCenter,
             text());
}
