#pragma once
// CTableLineEdit: the key editor of one row of a shortcut table. A key
// press (with Shift, Control or Alt) becomes the editor's text in the
// platform's native key-sequence form and is reported with the row;
// modifiers alone, unknown keys and presses with Meta are ignored, and
// typing never edits the text. GUI thread only.

#include <QLineEdit>

class CTableLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  CTableLineEdit(int row, QWidget* parent);
  int row() const { return m_row; }

 signals:
  void signal_editFinished(int row, QString keyText);

 public slots:
  void EditFinished() {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int m_row;
};
