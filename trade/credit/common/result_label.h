#pragma once
// CResultLabel: the one-line result of a query above a credit grid
// ("正在查询...", a record count, a time-out, the gateway's message). On the
// screen a text wider than the label ends in "…" where the label ends, and
// the whole text is the label's tooltip, wrapped, so a long message of the
// gateway stays readable. Texts are never read as markup. GUI thread only.

#include <QLabel>
#include <QString>

class CResultLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CResultLabel(QWidget* parent = nullptr);

  // Hides QLabel::setText: the text shown is fitted to the width.
  void setText(const QString& text);
  const QString& fullText() const { return m_text; }
  // The whole text is wider than the label shows.
  bool elided() const;

  // As wide as the whole text, but any width down to a few characters.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void showFitted();
  // The text on one line: its line breaks as blanks.
  QString oneLine() const;

  QString m_text;
  bool m_fitQueued = false;
};
