#include "trade/credit/common/credit_tooltip.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtDebug>

#include <algorithm>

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

namespace {

// The room between the text and the balloon's edge, and how far the arrow
// stands out of the box on its side.
constexpr int kSideRoom = 10;
constexpr int kEndRoom = 7;
constexpr int kArrowAcross = 10;  // the arrow of a balloon above or below its target
constexpr int kArrowBeside = 7;   // of one left or right of it
// The arrow stays this far inside the box's ends.
constexpr int kArrowInset = 12;

// The lines `text` takes at `width`.
int linesAt(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  int lines = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

// At most `widest`: the width at which the text takes the fewest lines it
// can there, made as even as the breaks allow (no word alone on the last).
int evenWidth(const QString& text, const QFont& font, int widest) {
  const QFontMetrics metrics(font);
  const int whole = metrics.horizontalAdvance(text) + 1;
  if (widest <= 0 || whole <= widest) return std::max(whole, 1);
  const int lines = linesAt(text, font, widest);
  int width = std::min(widest, (whole + lines - 1) / lines);
  const int step = std::max(1, metrics.averageCharWidth() / 2);
  while (width < widest && linesAt(text, font, width) > lines) width = std::min(widest, width + step);
  return width;
}

}  // namespace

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
  m_label->setFixedWidth(evenWidth(text, m_label->font(), m_labelWidth));
  m_label->setMaximumWidth(m_label->width());
  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_label);
  switch (m_direction) {
    case Left:
      layout->setContentsMargins(kSideRoom, kEndRoom, kSideRoom + kArrowBeside, kEndRoom);
      break;
    case Right:
      layout->setContentsMargins(kSideRoom + kArrowBeside, kEndRoom, kSideRoom, kEndRoom);
      break;
    case Top:
      layout->setContentsMargins(kSideRoom, kEndRoom, kSideRoom, kEndRoom + kArrowAcross);
      break;
    case Bottom:
      layout->setContentsMargins(kSideRoom, kEndRoom + kArrowAcross, kSideRoom, kEndRoom);
      break;
  }
  adjustSize();
}

void CTooltip::place(QWidget* target) {
  const int w = width(), h = height();
  // The target in the balloon's parent, which may hold it further down.
  QWidget* parent = parentWidget();
  const bool inParent = target && parent && parent->isAncestorOf(target);
  const QRect t = inParent ? QRect(target->mapTo(parent, QPoint()), target->size())
                           : target ? target->geometry() : QRect();
  // A balloon above or below a target of its parent stays inside the
  // parent's width, its arrow still at the target.
  const auto across = [&](int y) {
    const int centre = t.x() + t.width() / 2;
    int x = centre - w / 2;
    if (inParent && w <= parent->width()) x = std::clamp(x, 0, parent->width() - w);
    m_arrowX = std::clamp(centre - x, std::min(kArrowInset, w / 2), std::max(w - kArrowInset, w / 2));
    move(x, y);
  };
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
      m_arrowY = h;
      across(t.y() - h);
      break;
    case Bottom:
      m_arrowY = 0;
      across(t.y() + t.height());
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
      box = QRect(0, 0, w - kArrowBeside, h);
      arrow << QPoint(ax, ay) << QPoint(ax - kArrowBeside, ay) << QPoint(ax - kArrowBeside, ay - 10);
      break;
    case Right:
      box = QRect(kArrowBeside, 0, w - kArrowBeside, h);
      arrow << QPoint(ax, ay) << QPoint(ax + kArrowBeside, ay) << QPoint(ax + kArrowBeside, ay - 10);
      break;
    case Top:
      box = QRect(0, 0, w, h - kArrowAcross);
      arrow << QPoint(ax, ay) << QPoint(ax - 7, ay - kArrowAcross) << QPoint(ax + 7, ay - kArrowAcross);
      break;
    case Bottom:
      box = QRect(0, kArrowAcross, w, h - kArrowAcross);
      arrow << QPoint(ax, ay) << QPoint(ax - 7, ay + kArrowAcross) << QPoint(ax + 7, ay + kArrowAcross);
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
