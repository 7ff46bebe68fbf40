#pragma once
// CColorButton: a push button that paints itself: a rounded background in
// the colour of its state (disabled, pressed, hovered, normal; first match
// wins), a rounded border in the focus colour while it has keyboard focus,
// and, when asked, its text centred right of the text indent. Colours are
// skin colour keys, looked up at every paint so the button follows skin
// switches, or fixed colours. GUI thread only.

#include <QColor>
#include <QPushButton>
#include <QString>

class CColorButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CColorButton(QWidget* parent = nullptr);

  // Paints with skin keys. Empty keys fall back: hover to normal, pressed
  // to hover, disabled to normal, focus border to border; an empty text
  // key keeps the painter's pen.
  void setColor(QString text, QString back, QString border, QString focusBorder,
                QString hoverBack = QString(), QString pressedBack = QString(),
                QString disabledBack = QString());
  // Plain key literals pick the key form (QColor also converts from text).
  void setColor(const char* text, const char* back, const char* border, const char* focusBorder,
                const char* hoverBack = "", const char* pressedBack = "",
                const char* disabledBack = "") {
    setColor(QString(text), QString(back), QString(border), QString(focusBorder),
             QString(hoverBack), QString(pressedBack), QString(disabledBack));
  }
  // Paints with fixed colours, same order and fallbacks (invalid = missing).
  void setColor(QColor text, QColor back, QColor border, QColor focusBorder,
                QColor hoverBack = QColor(), QColor pressedBack = QColor(),
                QColor disabledBack = QColor());
  void setTextIndent(int indent);
  void setShowText(bool show);

  void onPressed();
  void onReleased();

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // One colour role: its key and its fixed colour.
  enum Role { Normal, Hover, Pressed, Disabled, Border, FocusBorder, Text, RoleCount };
  Role backgroundRole() const;
  // Stores one set of roles with the fallbacks of setColor().
  template <typename T>
  static void storeRoles(T (&roles)[RoleCount], const T& text, const T& back, const T& border,
                         const T& focusBorder, const T& hoverBack, const T& pressedBack,
                         const T& disabledBack);

  QString m_keys[RoleCount];
  QColor m_colors[RoleCount];
  bool m_pressed = false;
  bool m_hovered = false;
  int m_textIndent = 0;
  bool m_showText = false;
  bool m_useKeys = false;
};
