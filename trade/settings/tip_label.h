#pragma once
// CTipLabel: a small label telling why a value was refused (red) or that
// it was taken (green). SetAutoHide shows it fully for 1.5 s and fades it
// out during the following second, then hides it. GUI thread only.

#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>


class CTipLabel : public QLabel {
  Q_OBJECT
 public:
  static constexpr int kFadeMs = 2500;

  CTipLabel(QString text, bool error, QWidget* parent);

  void SetMessageLabel(QString text);
  // A new opacity effect and animation each time; an earlier fade stops.
  void SetAutoHide();
  QPropertyAnimation* animation() const { return animation_; }

 private:
  QPointer<QPropertyAnimation> animation_;
};
