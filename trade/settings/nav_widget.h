#pragma once
// CNavWidget: the painted navigation list of one settings group, rows of
// 50 pixels from the top with skin colours and fonts. A press on a row
// selects it and reports it (also when it was selected already); the row
// under the pointer is highlighted until the pointer leaves. GUI thread only.

#include <QStringList>
#include <QWidget>

class CNavWidget : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 50;

  explicit CNavWidget(QWidget* parent = nullptr);

  void SetBtnList(QStringList list);
  int count() const { return m_count; }
  int current() const { return m_current; }
  int hover() const { return m_hover; }
  QStringList btnList() const { return m_btnList; }

 signals:
  void signal_onclicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The row at y, or -1 outside the rows (y 0 included).
  int rowAt(int y) const;

  QStringList m_btnList;
  int m_count = 0;
  int m_current = 0;
  int m_hover = 0;
};
