#include "trade/credit/common/result_label.h"

#include <QFontMetrics>

#include <cmath>

namespace {

// Room for about four characters and the ellipsis.
constexpr int kLeastCharacters = 5;

}  // namespace

CResultLabel::CResultLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CResultLabel::setText(const QString& text) {
  m_text = text;
  QLabel::setText(oneLine());
  setToolTip(QString());
  updateGeometry();
  // Fitted once the layout has given the label its width for this text
  // (the layout's request is already queued).
  if (m_fitQueued) return;
  m_fitQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_fitQueued = false;
        showFitted();
      },
      Qt::QueuedConnection);
}

QSize CResultLabel::sizeHint() const {
  // Fractional advances add up past the integer one: a pixel more keeps
  // a text that fits from being elided.
  const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(oneLine()))) + 1;
  const QMargins margins = contentsMargins();
  return {text + margins.left() + margins.right() + 2 * margin(), QLabel::sizeHint().height()};
}

QSize CResultLabel::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.averageCharWidth() * kLeastCharacters, QLabel::minimumSizeHint().height()};
}

void CResultLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  showFitted();
}

QString CResultLabel::oneLine() const {
  QString line = m_text;
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

bool CResultLabel::elided() const { return QLabel::text() != oneLine(); }

void CResultLabel::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  showFitted();
}

void CResultLabel::showFitted() {
  const QString line = oneLine();
  // A label not on the screen has no width yet to fit.
  const int room = contentsRect().width() - 2 * margin();
  const QString shown = isVisible() ? fontMetrics().elidedText(line, Qt::ElideRight, std::max(room, 0)) : line;
  QLabel::setText(shown);
  // The tooltip is rich text only to wrap: the message itself is escaped.
  setToolTip(shown == line ? QString()
                           : QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(m_text.toHtmlEscaped()));
}
