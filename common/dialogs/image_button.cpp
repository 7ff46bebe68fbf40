/*
 * Chooses an image for the button's state at paint time and draws background, image and text in
 * that order. The setters store names and options and ask for a repaint; paintEvent() then gets
 * the image, frame count and frame index from currentLook(). Hover is not stored but read from the
 * cursor position, so the mouse handlers mainly trigger repaints. Entering and leaving also switch
 * the background between opaque and the opacity that was set.
 */
#include "common/dialogs/image_button.h"

#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

#include "skin/skin.h"

namespace {
// NaN stands for "no opacity given". It compares unequal even to itself, so paintEvent() tests it
// with std::isfinite().
constexpr double kNoAlpha = std::numeric_limits<double>::quiet_NaN();
}

CImageButton::CImageButton(QWidget* parent)
    : QPushButton(parent), alpha_(kNoAlpha), currentAlpha_(kNoAlpha) {}

void CImageButton::setSingleImage(QString imageName, ImageType frames, bool vertical,
                                  bool fromResourceRoot) {
  type_ = frames;
  imageFiles_ = false;
  normal_ = imageName;
  vertical_ = vertical;
  fromResourceRoot_ = fromResourceRoot;
  update();
}

// The order matters because pressed falls back to the already resolved hover_. Names "a", "b" and
// two empty ones give normal a, hover b, pressed b, disabled a.
void CImageButton::storeNames(QString normal, QString hover, QString pressed, QString disabled) {
  type_ = Separate;
  normal_ = normal;
  hover_ = hover.isEmpty() ? normal : hover;
  pressed_ = pressed.isEmpty() ? hover_ : pressed;
  disabled_ = disabled.isEmpty() ? normal : disabled;
  update();
}

void CImageButton::setImage(QString normal, QString hover, QString pressed, QString disabled) {
  imageFiles_ = false;
  storeNames(normal, hover, pressed, disabled);
}

void CImageButton::setImageFile(QString normal, QString hover, QString pressed, QString disabled) {
  imageFiles_ = true;
  storeNames(normal, hover, pressed, disabled);
}

void CImageButton::setTextIndent(int indent) {
  textIndent_ = indent;
  update();
}

void CImageButton::setShowText(bool show) {
  showText_ = show;
  update();
}

void CImageButton::setTextColor(QString textColorKey, QString backgroundColorKey) {
  textColorKey_ = textColorKey;
  backgroundKey_ = backgroundColorKey;
  update();
}

// Setting both values makes the change show at once, even under the cursor, until the next enter
// event.
void CImageButton::setAlpha(double opacity) {
  alpha_ = opacity;
  currentAlpha_ = opacity;
  update();
}

// geometry() is in the parent's coordinates, so the cursor is mapped there too; without a parent
// it is already in screen coordinates.
bool CImageButton::isHover() const {
  const QWidget* parent = parentWidget();
  const QPoint pos = parent ? parent->mapFromGlobal(QCursor::pos()) : QCursor::pos();
  return geometry().contains(pos);
}

// Pressed or checked wins over hover, and in Four and Separate disabled wins over both. A checked,
// enabled Four button under the cursor thus shows frame 2, and a disabled one frame 3. One, Two
// and Three have no disabled look.
CImageButton::Look CImageButton::currentLook() const {
  const bool down = isDown();
  const bool checked = isChecked();
  const bool disabled = !isEnabled();
  switch (type_) {
    case One:
      return {normal_, 1, 0};
    case Two:
      return {normal_, 2, down ? 1 : 0};
    case Three:
      return {normal_, 3, (down || checked) ? 2 : isHover() ? 1 : 0};
    case Four:
      return {normal_, 4, disabled ? 3 : (down || checked) ? 2 : isHover() ? 1 : 0};
    case Separate:
      return {disabled            ? disabled_
              : (down || checked) ? pressed_
              : isHover()         ? hover_
                                  : normal_,
              1, 0};
    default:
      return {};
  }
}

void CImageButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  const QRectF r = rect();
  if (!backgroundKey_.isEmpty()) {
    if (std::isfinite(currentAlpha_))
      skin->fillRectAlpha(p, r, backgroundKey_, currentAlpha_);
    else
      skin->fillRect(p, r, backgroundKey_);
  }
  const Look look = currentLook();
  if (imageFiles_) {
    const QImage image(look.image);
    if (!image.isNull()) p.drawImage(r, image);
  } else if (!look.image.isEmpty()) {
    skin->drawImage(p, r, look.image, look.frames, look.index, vertical_, fromResourceRoot_);
  }
  if (!showText_ || text().isEmpty()) return;
  if (!backgroundKey_.isEmpty()) skin->fillRect(p, r, backgroundKey_);
  if (!textColorKey_.isEmpty()) p.setPen(skin->GetColor(textColorKey_));
  p.setFont(font());
  p.drawText(r.adjusted(textIndent_, 0, 0, 0), Qt::AlignCenter, text());
}

void CImageButton::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  update();
}

void CImageButton::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  // Without a finite opacity, paintEvent() takes the opaque fill; leaveEvent() puts alpha_ back.
  currentAlpha_ = kNoAlpha;
  update();
}

void CImageButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  currentAlpha_ = alpha_;
  update();
}

void CImageButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

void CImageButton::checkStateSet() {
  QPushButton::checkStateSet();
  update();
}
