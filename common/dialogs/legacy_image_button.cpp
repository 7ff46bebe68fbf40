/*
 * Paints a push button from skin images, choosing the picture from the enabled, pressed and hover
 * state. The two image setters store the names and fix the mode in type_; slots and event handlers
 * flip flags or ask for a repaint, and paintEvent turns the result of currentLook into a picture.
 * Until a setter has run, type_ is 0 and only the text can appear.
 */
#include "common/dialogs/legacy_image_button.h"

#include <QEvent>
#include <QPainter>

#include "skin/skin.h"

namespace Legacy {

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent) {
  setMouseTracking(true);
  connect(this, &QPushButton::pressed, this, &CImageButton::onPressed);
  connect(this, &QPushButton::released, this, &CImageButton::onReleased);
}

void CImageButton::setSingleImage(const QString& imageName, int frames, bool vertical,
                                  bool fromResourceRoot) {
  type_ = frames;
  normal_ = imageName;
  vertical_ = vertical;
  fromResourceRoot_ = fromResourceRoot;
  update();
}

void CImageButton::setImage(const QString& normal, const QString& hover, const QString& pressed,
                            const QString& disabled) {
  Q_ASSERT(!normal.isEmpty());
  type_ = 5;
  normal_ = normal;
  hover_ = hover.isEmpty() ? normal : hover;
  // Uses hover_ as resolved just above, so the order matters: given only normal and hover, a
  // pressed button keeps the hover image.
  pressed_ = pressed.isEmpty() ? hover_ : pressed;
  disabled_ = disabled.isEmpty() ? normal : disabled;
  update();
}

void CImageButton::setTextIndent(int indent) {
  textIndent_ = indent;
  update();
}

void CImageButton::setShowText(bool show) {
  showText_ = show;
  update();
}

// Disabled outranks pressed, and pressed outranks hover. A four-frame strip that is pressed and
// hovered gives index 2, and a disabled one gives 3.
CImageButton::Look CImageButton::currentLook() const {
  const bool disabled = !isEnabled();
  switch (type_) {
    case 1:
      return {normal_, 1, 0};
    case 2:
      return {normal_, 2, isPressed_ ? 1 : 0};
    case 3:
      return {normal_, 3, isPressed_ ? 2 : isHover_ ? 1 : 0};
    case 4:
      return {normal_, 4, disabled ? 3 : isPressed_ ? 2 : isHover_ ? 1 : 0};
    case 5:
      return {disabled ? disabled_ : isPressed_ ? pressed_ : isHover_ ? hover_ : normal_, 1, 0};
    default:
      // The empty image name makes paintEvent skip the skin drawing.
      return {};
  }
}

void CImageButton::onPressed() {
  isPressed_ = true;
  update();
}

void CImageButton::onReleased() {
  isPressed_ = false;
  update();
}

void CImageButton::enterEvent(QEvent* event) {
  QPushButton::enterEvent(event);
  isHover_ = true;
  update();
}

void CImageButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  isHover_ = false;
  update();
}

void CImageButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

void CImageButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r = rect();
  const Look look = currentLook();
  if (!look.image.isEmpty())
    OrvexSkin::CSkin::Instance()->drawImage(p, r, look.image, look.frames, look.index, vertical_,
                                            fromResourceRoot_);
  if (!showText_ || text().isEmpty()) return;
  p.setFont(font());
  // Only the left edge moves, so an indent of 20 shifts the centred text by 10.
  p.drawText(r.adjusted(textIndent_, 0, 0, 0), Qt::AlignCenter, text());
}

}  // namespace Legacy
