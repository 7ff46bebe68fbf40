/*
 * Lays out buttons in a strip and paints a bar that slides to the clicked one. A click arrives
 * through the button group, which sets the animation's range; each animated value becomes offset_
 * and asks for a repaint, and indicatorRect() turns that offset into the painted rectangle. The
 * layout must exist before buttons are added, and the line height and colour are read while layout
 * and buttons are being set up.
 */
#include "common/controls/button_group.h"

#include <QBoxLayout>
#include <QPainter>

CButtonGroup::CButtonGroup(QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), animation_(new QVariantAnimation(this)) {
  animation_->setDuration(200);
  connect(group_, &QButtonGroup::idClicked, this, &CButtonGroup::onButtonClicked);
  connect(animation_, &QVariantAnimation::valueChanged, this, &CButtonGroup::onValueChanged);
  // Creates the first layout, which addButton() uses without a null check.
  setButtonPosition(3);
}

void CButtonGroup::setButtonPosition(int position) {
  if (QLayout* old = layout()) {
    // The buttons are deleted along with their layout items. The old layout must go too, because a
    // widget accepts no second layout while it still has one.
    while (QLayoutItem* item = old->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    buttons_.clear();
    delete old;
  }
  position_ = position;
  const bool vertical = position == 0 || position == 1;
  QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                             : static_cast<QBoxLayout*>(new QHBoxLayout(this));
  // The margin reserves the strip that indicatorRect() paints in. It takes the line height as it
  // is now, so a later setLineHeight() leaves the margin unchanged until the layout is rebuilt.
  const int h = lineHeight_;
  switch (position) {
    case 0:
      box->setContentsMargins(h, 0, 0, 0);
      break;
    case 1:
      box->setContentsMargins(0, 0, h, 0);
      break;
    case 2:
      box->setContentsMargins(0, h, 0, 0);
      break;
    default:
      box->setContentsMargins(0, 0, 0, h);
      break;
  }
  box->setSpacing(0);
}

void CButtonGroup::addButton(QPushButton* button, int id) {
  group_->addButton(button, id);
  buttons_.append(button);
  layout()->addWidget(button);
  // The button added last decides the step and the indicator size for the whole strip.
  buttonWidth_ = button->width();
  buttonHeight_ = button->height();
  // The line colour is written into the style text here, so a later setLineColor() changes the
  // indicator but not buttons already added.
  button->setStyleSheet(
      QString("QPushButton{background-color:#434343;border:none;color:#d9d9d9;}"
              "QPushButton:hover{background-color:rgb(%1, %2, %3);color:#ffffff;}"
              "QPushButton:pressed, QPushButton:checked{background-color:rgba(%1, %2, %3, "
              "150);color:#ffffff;}")
          .arg(lineColor_.red())
          .arg(lineColor_.green())
          .arg(lineColor_.blue()));
}

void CButtonGroup::setInit() {
  if (buttons_.isEmpty()) return;
  if (QAbstractButton* first = group_->button(0)) first->setChecked(true);
}

void CButtonGroup::onValueChanged(QVariant value) {
  offset_ = value.toInt();
  update();
}

void CButtonGroup::onButtonClicked(int id) {
  if (QAbstractButton* b = group_->button(id)) b->setChecked(true);
  previous_ = current_;
  current_ = id;
  const int step = (position_ == 0 || position_ == 1) ? buttonHeight_ : buttonWidth_;
  animation_->stop();
  // In a row of 120-pixel buttons, going from id 1 to id 3 slides offset_ from 120 to 360. The
  // start is the previous button's slot, even if an earlier slide was stopped halfway.
  animation_->setStartValue(previous_ * step);
  animation_->setEndValue(id * step);
  animation_->start();
  emit signal_changeNavWidgetIndex(id);
}

QRect CButtonGroup::indicatorRect() const {
  switch (position_) {
    case 0:
      return QRect(0, offset_, lineHeight_, buttonHeight_);
    case 1:
      return QRect(width() - lineHeight_, offset_, lineHeight_, buttonHeight_);
    case 2:
      return QRect(offset_, 0, buttonWidth_, lineHeight_);
    default:
      return QRect(offset_, height() - lineHeight_, buttonWidth_, lineHeight_);
  }
}

void CButtonGroup::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(lineColor_);
  p.drawRect(indicatorRect());
}
