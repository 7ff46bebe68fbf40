#pragma once
// CTooltip: a hint balloon, a half-transparent white box with an arrow at
// a target widget (the target's parent must be the balloon's parent),
// holding one word-wrapped plain text. It closes after `seconds` or on a
// click and deletes itself; nobody keeps a pointer to it. GUI thread only.
//
// CDoubleSpinBox: the order form's decimal spin box; the ideographic full
// stop "。" is taken as the decimal point.

#include <QDoubleSpinBox>
#include <QWidget>

class QGraphicsDropShadowEffect;
class QLabel;

class CTooltip : public QWidget {
  Q_OBJECT
 public:
  // Any other value places the balloon at (0, 0) and paints only the label.
  enum Direction : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  CTooltip(QWidget* parent, QWidget* target, const QString& text, Direction direction, int seconds);
  ~CTooltip() override;

  void initialize(const QString& text);
  QPoint arrowTip() const { return QPoint(m_arrowX, m_arrowY); }
  QLabel* label() const { return m_label; }

 protected:
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place(QWidget* target);

  QGraphicsDropShadowEffect* m_shadow = nullptr;
  QLabel* m_label = nullptr;
  Direction m_direction;
  int m_arrowX = 0;
  int m_arrowY = 0;
  int m_labelWidth;
};

class CDoubleSpinBox : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit CDoubleSpinBox(QWidget* parent = nullptr) : QDoubleSpinBox(parent) {}

  QValidator::State validate(QString& input, int& pos) const override;
};
