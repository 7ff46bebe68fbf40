#include "common/dialogs/phrase_label.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

namespace {

bool opening(QChar c) {
  return c.category() == QChar::Punctuation_Open || c.category() == QChar::Punctuation_InitialQuote;
}

// A mark that may end a line but never begin one: ，。！？、%）」” and the like.
bool trailing(QChar c) { return c.isPunct() && !opening(c); }

// Whether a line may end before text[i] (0 < i < size).
bool mayBreak(const QString& text, int i) {
  const QChar before = text.at(i - 1), after = text.at(i);
  if (after.isSpace()) return false;
  if (before.isSpace()) return true;
  if (opening(after)) return !opening(before);
  if (!trailing(before) || trailing(after)) return false;
  // 10.25, 1,000, 09:30, 2024-01-01 and -150 stay whole.
  if (after.isDigit() && (before.category() == QChar::Punctuation_Dash || (i >= 2 && text.at(i - 2).isDigit())))
    return false;
  return true;
}

QString rightTrimmed(const QString& text) {
  int end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

// How far from `start` the text fits within `width`: the end of the longest
// part that does, one character at least. The part doubles until it is too
// wide, then halves back, so a long paragraph costs no more than its lines.
int fittingEnd(const QString& text, int start, const QFontMetricsF& metrics, qreal width) {
  const auto fits = [&](int end) { return metrics.horizontalAdvance(text.mid(start, end - start)) <= width; };
  int low = start + 1, high = start + 1;
  for (int step = 32; high < text.size() && fits(high); step *= 2) {
    low = high;
    high = std::min<int>(text.size(), start + step);
  }
  if (fits(high)) return high;
  while (low < high - 1) {
    const int mid = (low + high) / 2;
    (fits(mid) ? low : high) = mid;
  }
  return low;
}

// Moves a cut at `end` back to the last whole character after `start`, or
// on to the end of the first one.
int wholeCharacters(const QString& text, int start, int end) {
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  for (int cut = end; cut > start; --cut) {
    graphemes.setPosition(cut);
    if (graphemes.isAtBoundary()) return cut;
  }
  graphemes.setPosition(start);
  const int next = graphemes.toNextBoundary();
  return next > start ? next : start + 1;
}

// The end of the line that starts at `start` of one paragraph: the last
// place to break whose line, without its trailing spaces, fits; else the
// run is cut after its last character that fits.
int lineEnd(const QString& text, int start, const QFontMetricsF& metrics, qreal width) {
  const int reach = fittingEnd(text, start, metrics, width);
  if (reach == text.size()) return reach;
  int beyond = reach;
  while (beyond < text.size() && text.at(beyond).isSpace()) ++beyond;
  if (beyond == text.size()) return beyond;
  for (int i = beyond; i > start; --i)
    if (mayBreak(text, i)) return i;
  return wholeCharacters(text, start, reach);
}

}  // namespace

QStringList phraseLines(const QString& text, const QFontMetricsF& metrics, qreal width) {
  QStringList lines;
  for (QString paragraph : text.split(QLatin1Char('\n'))) {
    if (paragraph.endsWith(QLatin1Char('\r'))) paragraph.chop(1);
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    for (int start = 0; start < paragraph.size();) {
      const int end = lineEnd(paragraph, start, metrics, width);
      lines << rightTrimmed(paragraph.mid(start, end - start));
      start = end;
      while (start < paragraph.size() && paragraph.at(start).isSpace()) ++start;
    }
  }
  return lines;
}

CPhraseLabel::CPhraseLabel(QWidget* parent) : QLabel(parent) {}

bool CPhraseLabel::ownLayout() const {
  if (!wordWrap() || text().isEmpty()) return false;
  return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

int CPhraseLabel::chrome() const {
  const QMargins margins = contentsMargins();
  return margins.left() + margins.right() + 2 * margin();
}

QStringList CPhraseLabel::linesFor(int width) const {
  return phraseLines(text(), QFontMetricsF(font()), std::max(width - chrome(), 1));
}

// A line of Chinese and Latin text may take glyphs of a fallback font that
// is taller than the label's own (a path's "_" sits below the Latin
// font's descent): every line gets the height the tallest one takes.
int CPhraseLabel::pitchFor(const QStringList& lines) const {
  int pitch = fontMetrics().lineSpacing();
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    QTextLayout layout(line, font());
    layout.beginLayout();
    const QTextLine laid = layout.createLine();
    layout.endLayout();
    pitch = std::max(pitch, int(std::ceil(laid.height())));
  }
  return pitch;
}

QSize CPhraseLabel::sizeFor(const QStringList& lines) const {
  const QFontMetricsF metrics(font());
  qreal widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const QMargins margins = contentsMargins();
  const int high = lines.size() * pitchFor(lines);
  return QSize(int(std::ceil(widest)) + chrome(), high + margins.top() + margins.bottom() + 2 * margin());
}

QStringList CPhraseLabel::shownLines() const { return ownLayout() ? linesFor(width()) : QStringList(text()); }

int CPhraseLabel::usedWidth(int width) const {
  return ownLayout() ? sizeFor(linesFor(width)).width() : std::min(width, QLabel::sizeHint().width());
}

int CPhraseLabel::heightForWidth(int width) const {
  return ownLayout() ? sizeFor(linesFor(width)).height() : QLabel::heightForWidth(width);
}

QSize CPhraseLabel::sizeHint() const {
  if (!ownLayout()) return QLabel::sizeHint();
  return sizeFor(linesFor(QLabel::sizeHint().width()));
}

QSize CPhraseLabel::minimumSizeHint() const {
  if (!ownLayout()) return QLabel::minimumSizeHint();
  const int narrow = QLabel::minimumSizeHint().width();
  return QSize(narrow, heightForWidth(narrow));
}

void CPhraseLabel::paintEvent(QPaintEvent* event) {
  if (!ownLayout()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QStringList lines = linesFor(width());
  const int pitch = pitchFor(lines);
  const int high = lines.size() * pitch;
  int top = area.top();
  if (alignment() & Qt::AlignVCenter)
    top += (area.height() - high) / 2;
  else if (alignment() & Qt::AlignBottom)
    top = area.bottom() + 1 - high;
  // Unclipped: a glyph that reaches past its line's box is still drawn
  // whole (the label itself clips to its own area).
  const int across = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextDontClip;
  for (const QString& line : lines) {
    style()->drawItemText(&painter, QRect(area.left(), top, area.width(), pitch), across, palette(), isEnabled(),
                          line, foregroundRole());
    top += pitch;
  }
}
