#pragma once
// CPhraseLabel: the message label of the shared boxes. A word-wrapped plain
// text wraps only where a line may end in Chinese and Latin text alike:
// after a space or a punctuation mark (never inside a number such as 10.25
// or -150), before an opening bracket, and at a line feed. Qt's own
// wrapping may end a line between any two Chinese characters, which breaks
// a phrase such as 委托确认 in two. Only a run that has no such place and is
// wider than the label on its own is cut, after its last character that
// fits. text() stays the text as set. Rich text, and a label without word
// wrap, are laid out by QLabel as before. GUI thread only.

#include <QLabel>
#include <QStringList>

#include "common/dialogs/zocore_global.h"

class QFontMetricsF;

// The lines `text` is laid out in within `width` pixels under the rules
// above; line feeds always end a line. The spaces at a break are dropped.
ZOCORE_EXPORT QStringList phraseLines(const QString& text, const QFontMetricsF& metrics, qreal width);

class ZOCORE_EXPORT CPhraseLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CPhraseLabel(QWidget* parent = nullptr);

  // The lines shown at the label's present width.
  QStringList shownLines() const;
  // The width of the widest line when the text is laid out within `width`.
  int usedWidth(int width) const;

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool ownLayout() const;
  int chrome() const;
  QStringList linesFor(int width) const;
  int pitchFor(const QStringList& lines) const;
  QSize sizeFor(const QStringList& lines) const;
};
