/*
 * Shows a short message with an icon in a strip sized after its parent, then fades it out. The
 * constructor displays its text as given, while SetMessageLabel converts the text first and fits
 * the strip to it. SetAutoHide starts the fade and ends by hiding the widget, not deleting it, so
 * the owner can show it again.
 */
#include "trade/credit/orders/message_tooltip.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

#include "skin/skin.h"
#include "trade/credit/common/credit_func.h"

CMessageToolTip::CMessageToolTip(int kind, QString text, QWidget* parent) : QWidget(parent) {
  // Without a parent this is -40, hence the clamps to 0 below. A parent 300 wide gives a strip of
  // 260 and a label of 244 beside the icon.
  const int width = (parent ? parent->width() : 0) - 40;
  setFixedSize(qMax(width, 0), 35);
  auto* icon = new QLabel(this);
  icon->setGeometry(0, 5, 16, 16);
  icon->setStyleSheet(QStringLiteral("border-image:url(%1);").arg(iconOf(kind)));
  m_msgLabel = new QLabel(text, this);
  // Markup in a message is shown as typed, not interpreted.
  m_msgLabel->setTextFormat(Qt::PlainText);
  m_msgLabel->setWordWrap(true);
  m_msgLabel->setFixedWidth(qMax(this->width() - 16, 0));
  m_msgLabel->move(16, 0);
}

QString CMessageToolTip::iconOf(int kind) {
  switch (kind) {
    case 0:
      return QStringLiteral(":/images/images/toast_succeed.png");
    case 1:
      return QStringLiteral(":/images/images/toast_error.png");
    case 2:
      return QStringLiteral(":/images/images/toast_warn.png");
    default:
      return QStringLiteral(":/images/images/toast_hint.png");
  }
}

void CMessageToolTip::SetMessageLabel(QString text) {
  m_msgLabel->setText(CreditFunc::getToolTipMsg(text));
  // As wide as the parent is now (it may have been narrower when the strip
  // was made), and as high as the wrapped text: no line is cut off.
  const int wide = parentWidget() ? qMax(parentWidget()->width() - 40, 0) : width();
  m_msgLabel->setFixedWidth(qMax(wide - 16, 0));
  const int high = qMax(m_msgLabel->heightForWidth(m_msgLabel->width()), m_msgLabel->sizeHint().height());
  m_msgLabel->setFixedHeight(high);
  // Text 20 high keeps the minimum of 35; text 50 high makes the strip 54.
  setFixedSize(wide, qMax(35, high + 4));
}

void CMessageToolTip::SetAutoHide() {
  // Installing a new effect destroys the one of an earlier call.
  auto* effect = new QGraphicsOpacityEffect(this);
  effect->setOpacity(1.0);
  setGraphicsEffect(effect);
  auto* fade = new QPropertyAnimation(effect, "opacity", this);
  fade->setDuration(kFadeMs);
  fade->setStartValue(1.0);
  // Opacity stays full for 60% of the time, 1.5 of the 2.5 seconds, and drops to nothing in the
  // last second.
  fade->setKeyValueAt(0.6, 1.0);
  fade->setEndValue(0.0);
  connect(fade, &QPropertyAnimation::finished, this, &QWidget::hide);
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CMessageToolTip::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.save();
  QPen pen(Qt::DashLine);
  pen.setWidth(1);
  pen.setColor(QColor(172, 172, 172, 255));
  const QWidget* top = window();
  const bool modal = top && top->windowModality() != Qt::NonModal;
  // Without a skin the background is left unfilled and the frame is drawn alone.
  if (auto* skin = OrvexSkin::CSkin::Instance())
    skin->fillRect(painter, QRectF(0, 0, width(), height()),
                   modal ? QStringLiteral("PopupCaption") : QStringLiteral("FrameCaption"));
  painter.setPen(pen);
  // An outline one pixel wide reaches one past the given size, so 1 is taken off to keep the right
  // and bottom edges inside.
  painter.drawRect(0, 0, width() - 1, height() - 1);
  painter.restore();
  QWidget::paintEvent(event);
}
