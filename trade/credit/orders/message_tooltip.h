#pragma once
// CMessageToolTip: the order form's hint strip, a child of the form shown
// under its code field: a kind icon (0 success, 1 error, 2 warning, any
// other value a hint), a word-wrapped message and a dashed grey frame over
// the skin's caption colour. Its size is fixed at construction (the
// parent's width then, minus 40, by 35) and again at each message (the
// parent's width now, minus 40, by the wrapped text's height, 35 at
// least). SetAutoHide fades it out over 2.5 s and hides it. GUI thread only.

#include <QString>
#include <QWidget>

class QLabel;

class CMessageToolTip : public QWidget {
  Q_OBJECT
 public:
  CMessageToolTip(int kind, QString text, QWidget* parent);

  // Shows the displayed form of a gateway message (CreditFunc::getToolTipMsg).
  void SetMessageLabel(QString text);
  void SetAutoHide();

  QLabel* messageLabel() const { return m_msgLabel; }
  static QString iconOf(int kind);

  static constexpr int kFadeMs = 2500;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* m_msgLabel = nullptr;
};
