#include "trade/credit/common/credit_tooltip.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

CTooltip::CTooltip(QWidget* parent, QWidget* target, const QString& text, Direction direction, int seconds)
    : QWidget(parent), m_direction(direction), m_labelWidth(parent ? parent->width() - 50 : 300) {
  initialize(text);
  startTimer(seconds * 1000, Qt::CoarseTimer);
  place(target);
}

CTooltip::~CTooltip() {
  setGraphicsEffect(nullptr);
  qInfo() << "CTooltip destoryed";
}

void CTooltip::initialize(const QString& text) {
  setWindowFlags(Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  m_shadow = new QGraphicsDropShadowEffect(this);
  m_shadow->setOffset(0, 0);
  m_shadow->setColor(Qt::gray);
  m_shadow->setBlurRadius(10);
  setGraphicsEffect(m_shadow);
  m_label = new QLabel(text, this);
  m_label->setStyleSheet(QStringLiteral("color:black;"));
  // The text may come from the gateway: never read as markup.
  m_label->setTextFormat(Qt::PlainText);
  m_label->setWordWrap(true);
  m_label->setMaximumWidth(m_labelWidth);
  m_label->setFixedWidth(m_labelWidth);
  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_label);
  switch (m_direction) {
    case Left:
      layout->setContentsMargins(5, 5, 10, 5);
      break;
    case Right:
      layout->setContentsMargins(10, 5, 5, 5);
      break;
    case Top:
      layout->setContentsMargins(5, 5, 5, 10);
      break;
    case Bottom:
      layout->setContentsMargins(5, 10, 5, 5);
      break;
  }
  adjustSize();
}

void CTooltip::place(QWidget* target) {
  const int w = width(), h = height();
  const QRect t = target ? target->geometry() : QRect();
  switch (m_direction) {
    case Left:
      m_arrowX = w, m_arrowY = h / 2;
      move(t.x() - w, t.y() + t.height() / 2 - h / 2);
      break;
    case Right:
      m_arrowX = 0, m_arrowY = h / 2;
      move(t.x() + t.width(), t.y() - (h - t.height()) / 2);
      break;
    case Top:
      m_arrowX = w / 2, m_arrowY = h;
      move(t.x() + t.width() / 2 - w / 2, t.y() - h);
      break;
    case Bottom:
      m_arrowX = w / 2, m_arrowY = 0;
      move(t.x() + t.width() / 2 - w / 2, t.y() + t.height());
      break;
    default:
      move(0, 0);
      break;
  }
}

void CTooltip::timerEvent(QTimerEvent*) { close(); }

void CTooltip::mousePressEvent(QMouseEvent*) { close(); }

void CTooltip::paintEvent(QPaintEvent*) {
  const int w = width(), h = height(), ax = m_arrowX, ay = m_arrowY;
  QRect box;
  QPolygon arrow;
  switch (m_direction) {
    case Left:
      box = QRect(0, 0, w - 7, h);
      arrow << QPoint(ax, ay) << QPoint(ax - 7, ay) << QPoint(ax - 7, ay - 10);
      break;
    case Right:
      box = QRect(7, 0, w - 7, h);
      arrow << QPoint(ax, ay) << QPoint(ax + 7, ay) << QPoint(ax + 7, ay - 10);
      break;
    case Top:
      box = QRect(0, 0, w, h - 10);
      arrow << QPoint(ax, ay) << QPoint(ax - 7, ay - 10) << QPoint(ax + 7, ay - 10);
      break;
    case Bottom:
      box = QRect(0, 10, w, h - 10);
      arrow << QPoint(ax, ay) << QPoint(ax - 7, ay + 10) << QPoint(ax + 7, ay + 10);
      break;
    default:
      return;
  }
  QPainterPath path;
  path.addRoundedRect(box, 5, 5, Qt::AbsoluteSize);
  path.addPolygon(arrow);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 200));
  painter.drawPath(path);
}

QValidator::State CDoubleSpinBox::validate(QString& input, int& pos) const {
  if (input.contains(QStringLiteral("。"))) input.replace(QStringLiteral("。"), QStringLiteral("."));
  return QDoubleSpinBox::validate(input, pos);
}
