/*
 * Builds the coloured tip and its fade; each SetAutoHide makes a fresh effect and animation, and
 * showing the label is left to the caller.
 */
#include "trade/settings/tip_label.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

CTipLabel::CTipLabel(QString text, bool error, QWidget* parent) : QLabel(parent) {
  resize(160, 20);
  setText(text);
  setStyleSheet(error ? "color:red;" : "color:green;");
}

void CTipLabel::SetMessageLabel(QString text) { setText(text); }

void CTipLabel::SetAutoHide() {
  // Stopped midway, the old fade emits no finished signal and so cannot hide the new message.
  if (animation_) animation_->stop();  // deletes itself
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(1);
  setGraphicsEffect(effect);  // deletes the earlier effect
  auto* animation = new QPropertyAnimation(effect, "opacity", this);
  animation->setDuration(kFadeMs);
  animation->setStartValue(1.0);
  // 0.6 of 2500 ms is the 1500 ms of full opacity.
  animation->setKeyValueAt(0.6, 1.0);
  animation->setEndValue(0.0);
  connect(animation, &QPropertyAnimation::finished, this, &QWidget::hide);
  animation_ = animation;
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}
